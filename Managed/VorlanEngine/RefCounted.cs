using System;

namespace VorlanEngine
{
	// A handle of a reference-counted native object (m_Ptr). Handles are not
	// cached: two handles of one native object are equal.
	public partial class RefCounted
	{
		// Drops the script side's reference to the native object, once.
		~RefCounted()
		{
			if (m_Ptr != IntPtr.Zero)
				INTERNAL_CALL_Internal_ReleaseRefCounted();
		}

		// Against null (or an object that is no handle): whether this handle
		// holds no native object; otherwise whether both hold the same one.
		public override bool Equals(object other)
		{
			RefCounted that = other as RefCounted;
			if (object.ReferenceEquals(that, null))
				return m_Ptr == IntPtr.Zero;
			return m_Ptr == that.m_Ptr;
		}

		// The native pointer's low 32 bits.
		public override int GetHashCode()
		{
			return unchecked((int)m_Ptr.ToInt64());
		}
	}
}
