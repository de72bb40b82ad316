using System;

namespace VorlanEngine
{
	// What a coroutine may yield; the engine tells them apart by class name.
	public partial class YieldInstruction
	{
	}

	public class WaitForSeconds : YieldInstruction
	{
		internal float m_Seconds;

		public WaitForSeconds(float seconds)
		{
			m_Seconds = seconds;
		}
	}

	public class WaitForFixedUpdate : YieldInstruction
	{
	}

	public class WaitForEndOfFrame : YieldInstruction
	{
	}

	// A running coroutine; the native record is the first field.
	public partial class Coroutine
	{
#pragma warning disable 169 // written by the engine
		private IntPtr m_Ptr;
#pragma warning restore 169
	}
}
