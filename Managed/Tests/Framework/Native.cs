using System.Runtime.CompilerServices;

namespace VorlanTests
{
	// The native fixtures of the engine host (Tests/ScriptHost/
	// ScriptTestFixtures.cpp).
	public static class Native
	{
		// A new engine object of the registered class; its instance ID.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int CreateEngineObject(string className);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void DestroyEngineObject(int instanceID);
		// The engine's wrapper of the live object of that instance ID.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static object WrapperOf(int instanceID);
		// A full collection of the managed heap, started by the engine.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void CollectGarbage();

		// Raises VorlanException("Raised by a binding: " + message) from a
		// binding that holds a std::string and a guard object; each guard
		// destroyed is counted.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RaiseWithLocals(string message);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int DestroyedGuards();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RaiseNull();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RaiseOutOfRange(string message);

		// Called by finalizers: hands a call to the main thread.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void QueueFromFinalizer();
		// Calls handed over and not yet run; calls run, and how many of them
		// ran off the main thread.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int QueuedCallsPending();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int QueuedCallsRun();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int QueuedCallsRunOffMainThread();

		// Runs player frames (input, then the player loop) on a clock that
		// advances 1/60 s per frame.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RunFrames(int count);

		// Gives the game object of that instance ID a tag number, registered
		// or not.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetTagNumber(int instanceID, int tag);

		// Records the messages the engine logs from now on (they are still
		// printed); StopLogCapture ends the recording and returns them, in
		// order.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void StartLogCapture();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string[] StopLogCapture();
	}
}
