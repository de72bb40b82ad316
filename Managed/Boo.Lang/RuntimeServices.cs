using System;
using System.Collections;
using System.Collections.Generic;

namespace Boo.Lang.Runtime
{
	// The dynamic runtime's services that the script language's runtime
	// library calls: the classes of extension members, and enumerating what
	// a for-in loop is given.
	public static class RuntimeServices
	{
		static readonly List<Type> s_ExtensionTypes = new List<Type>();

		// Adds a class whose static members extend other types (string
		// members for the script language); registering one twice keeps one
		// entry.
		public static void RegisterExtensions(Type extensions)
		{
			if (extensions == null)
				throw new ArgumentNullException("extensions");
			lock (s_ExtensionTypes)
			{
				if (!s_ExtensionTypes.Contains(extensions))
					s_ExtensionTypes.Add(extensions);
			}
		}

		internal static bool IsExtensionType(Type type)
		{
			lock (s_ExtensionTypes)
				return s_ExtensionTypes.Contains(type);
		}

		// What a for-in loop enumerates for obj: an enumerable as it is;
		// anything else cannot be enumerated.
		public static IEnumerable GetEnumerable(object obj)
		{
			if (obj == null)
				throw new ArgumentNullException("obj");
			IEnumerable enumerable = obj as IEnumerable;
			if (enumerable == null)
				throw new ArgumentException("Cannot enumerate an object of type " + obj.GetType() + ".", "obj");
			return enumerable;
		}
	}
}
