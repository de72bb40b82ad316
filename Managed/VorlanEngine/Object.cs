using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// The managed wrapper of an engine object. The engine binds a wrapper to
	// its object by writing the two fields, in this order right after the
	// object header: the object's instance ID and its native pointer, which
	// is zero once the engine object is gone.
	[StructLayout(LayoutKind.Sequential)]
	public partial class Object
	{
#pragma warning disable 169, 649 // written by the engine
		private int m_InstanceID;
		private IntPtr m_CachedPtr;
#pragma warning restore 169, 649
	}
}
