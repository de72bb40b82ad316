using System;
using System.Collections;
using Boo.Lang.Runtime;

namespace VorlanScript.Lang
{
	// The runtime services the compiled scripts call around for-in loops.
	public static class VorlanRuntimeServices
	{
		static bool s_Initialized;

		static VorlanRuntimeServices()
		{
			RuntimeServices.RegisterExtensions(typeof(Extensions));
			s_Initialized = true;
		}

		internal static bool initialized
		{
			get { return s_Initialized; }
		}

		// The enumerator of a for-in loop over obj. A dynamic array or an
		// array of values gets one through which the loop can replace
		// elements (UpdateEnumerator); an enumerator is used as it is.
		public static IEnumerator GetEnumerator(object obj)
		{
			if (obj == null)
				throw new ArgumentNullException("obj");
			if (IsValueTypeArray(obj) || obj is Array)
				return new ListUpdateableEnumerator((IList)obj);
			IEnumerator enumerator = obj as IEnumerator;
			if (enumerator != null)
				return enumerator;
			return RuntimeServices.GetEnumerable(obj).GetEnumerator();
		}

		// Replaces the loop's current element when its enumerator allows it;
		// does nothing for other enumerators.
		public static void UpdateEnumerator(IEnumerator e, object newValue)
		{
			if (e == null)
				throw new ArgumentNullException("e");
			ListUpdateableEnumerator updateable = e as ListUpdateableEnumerator;
			if (updateable != null)
				updateable.Update(newValue);
		}

		public static bool IsValueTypeArray(object obj)
		{
			System.Array array = obj as System.Array;
			return array != null && array.GetType().GetElementType().IsValueType;
		}
	}
}
