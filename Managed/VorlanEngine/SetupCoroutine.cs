using System;
using System.Reflection;

namespace VorlanEngine
{
	// Calls by method name for the engine, with the runtime's own argument
	// conversions: the engine uses them when an argument does not match the
	// parameter exactly. Failures propagate to the caller as reflection
	// raises them.
	public class SetupCoroutine
	{
		public static object InvokeMember(object behaviour, string name, object variable)
		{
			object[] arguments = null;
			if (variable != null)
			{
				arguments = new object[1];
				arguments[0] = variable;
			}
			const BindingFlags flags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.InvokeMethod;
			return behaviour.GetType().InvokeMember(name, flags, null, behaviour, arguments, null, null, null);
		}

		public static object InvokeStatic(Type klass, string name, object variable)
		{
			object[] arguments = null;
			if (variable != null)
			{
				arguments = new object[1];
				arguments[0] = variable;
			}
			const BindingFlags flags = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.InvokeMethod;
			return klass.InvokeMember(name, flags, null, null, arguments, null, null, null);
		}
	}
}
