using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// What a coroutine may yield; the engine tells them apart by class name.
	public partial class YieldInstruction
	{
	}

	// Resumes the coroutine once the seconds of game time have passed, after
	// the scripts' Update. The engine reads the seconds as the first field.
	[StructLayout(LayoutKind.Sequential)]
	public class WaitForSeconds : YieldInstruction
	{
		internal float m_Seconds;

		public WaitForSeconds(float seconds)
		{
			m_Seconds = seconds;
		}
	}

	// Resumes the coroutine after the next fixed time step.
	public class WaitForFixedUpdate : YieldInstruction
	{
	}

	// Resumes the coroutine at the end of the frame, after rendering.
	public class WaitForEndOfFrame : YieldInstruction
	{
	}

	// A running coroutine, as StartCoroutine hands it out: yielding it waits
	// until that coroutine finishes. Only the engine makes them (with the
	// native record as the first field); the record is released when the
	// handle is finalized.
	[StructLayout(LayoutKind.Sequential)]
	public partial class Coroutine : YieldInstruction
	{
#pragma warning disable 169 // written by the engine
		private IntPtr m_Ptr;
#pragma warning restore 169

		private Coroutine()
		{
		}

		private void ReleaseCoroutine()
		{
			INTERNAL_CALL_ReleaseCoroutine();
		}

		~Coroutine()
		{
			ReleaseCoroutine();
		}
	}
}
