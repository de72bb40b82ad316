using System;
using System.Runtime.CompilerServices;

namespace VorlanTests
{
	// Finalizers run on the runtime's finalizer thread; what they hand to the
	// engine runs on the main thread, in the next player frame.
	public static class FinalizerTests
	{
		class Probe
		{
			~Probe()
			{
				Native.QueueFromFinalizer();
			}
		}

		[Test]
		public static void FinalizerCallsRunOnTheMainThreadInTheNextFrame()
		{
			int ran = Native.QueuedCallsRun();
			MakeProbes(200);
			GC.Collect();
			GC.WaitForPendingFinalizers();
			int pending = Native.QueuedCallsPending();
			Assert.IsTrue(pending > 0, "some finalizers ran and handed their calls over");
			Assert.AreEqual(ran, Native.QueuedCallsRun());

			Native.RunFrames(1);
			Assert.AreEqual(ran + pending, Native.QueuedCallsRun());
			Assert.AreEqual(0, Native.QueuedCallsPending());
			Assert.AreEqual(0, Native.QueuedCallsRunOffMainThread());
		}

		[MethodImpl(MethodImplOptions.NoInlining)]
		static void MakeProbes(int count)
		{
			for (int i = 0; i < count; ++i)
				new Probe();
		}
	}
}
