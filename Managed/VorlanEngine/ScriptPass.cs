using System;
using System.Reflection;

namespace VorlanEngine
{
	// One behaviour manager's pass over its entries, run in managed code: the
	// engine enters Run once per pass, and Run calls each script's method
	// through a delegate, so a pass costs one native-to-managed transition
	// instead of one per script. The engine fills the two arrays, in the
	// manager's order, whenever the manager's set changes, and changes an
	// entry's state while a pass runs (a script that stops running is
	// skipped at once).
	internal sealed class ScriptPass
	{
		// Entry states.
		internal const byte kCall = 0;   // call the entry's delegate
		internal const byte kSkip = 1;   // not running: pass over it
		internal const byte kEngine = 2; // the engine runs this entry itself

#pragma warning disable 649 // written by the engine
		Action[] m_Calls;
		byte[] m_States;
#pragma warning restore 649
		// The exception of the entry whose call threw; the engine takes it.
#pragma warning disable 414 // read by the engine
		Exception m_Thrown;
#pragma warning restore 414

		// Runs the entries from start on and returns the index of the first
		// one the engine must handle (state kEngine, or a call that threw,
		// its exception in m_Thrown), or the entry count when the pass is
		// done. An exception never leaves: the engine logs it and goes on
		// with the next entry.
		int Run(int start)
		{
			Action[] calls = m_Calls;
			byte[] states = m_States;
			int count = calls.Length;
			int i = start;
			try
			{
				for (; i < count; ++i)
				{
					byte state = states[i];
					if (state == kCall)
						calls[i]();
					else if (state == kEngine)
						return i;
				}
			}
			catch (Exception exception)
			{
				m_Thrown = exception;
				return i;
			}
			return count;
		}

		// A delegate that calls method (parameterless, returning nothing) on
		// instance; null when the method cannot be bound to one.
		static Action CreateCall(object instance, MethodInfo method)
		{
			return (Action)Delegate.CreateDelegate(typeof(Action), instance, method, false);
		}
	}
}
