using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// The managed wrapper of an engine object. The engine binds a wrapper to
	// its object by writing the two fields, in this order right after the
	// object header: the object's instance ID and its native pointer, which
	// is zero once the engine object is gone.
	//
	// Engine objects compare by the engine's rule, never by reference: a
	// wrapper whose engine object is gone counts as null, and two wrappers of
	// one engine object are equal.
	[StructLayout(LayoutKind.Sequential)]
	public partial class Object
	{
#pragma warning disable 169, 649 // written by the engine
		private int m_InstanceID;
		private IntPtr m_CachedPtr;
#pragma warning restore 169, 649

		public override bool Equals(object other)
		{
			return CompareBaseObjects(this, other as Object);
		}

		public override int GetHashCode()
		{
			return m_InstanceID;
		}

		// Null, or a wrapper whose engine object is gone, counts as null; two
		// live objects are equal when they are the same engine object.
		static bool CompareBaseObjects(Object lhs, Object rhs)
		{
			return INTERNAL_CALL_CompareBaseObjects(lhs, rhs);
		}

		// A clone of the original (with its hierarchy, for a game object or a
		// component), placed at the position and rotation.
		public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
		{
			return INTERNAL_CALL_Internal_InstantiateSingle(original, ref position, ref rotation);
		}

		// Destroys the object when the delayed calls next run, not at once.
		public static void Destroy(Object obj)
		{
			INTERNAL_CALL_Destroy(obj, 0.0f);
		}

		// True when x is a live engine object.
		public static implicit operator bool(Object x)
		{
			return !CompareBaseObjects(x, null);
		}

		public static bool operator ==(Object x, Object y)
		{
			return CompareBaseObjects(x, y);
		}

		public static bool operator !=(Object x, Object y)
		{
			return !CompareBaseObjects(x, y);
		}
	}
}
