using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// Managed classes that declare no internal call of their own (the classes
	// that do are declared with their bases in Runtime/Export/InternalCalls.txt).
	// An engine object's wrapper is of the class named like the object's
	// class, or of its nearest base's.

	// The managed handles of reference-counted engine records: the native
	// pointer is the first field.
	public partial class RefCounted
	{
#pragma warning disable 169 // written by the engine
		private IntPtr m_Ptr;
#pragma warning restore 169
	}

	public class ControllerColliderHit
	{
	}

	public class ControllerControllerHit
	{
	}

	public class DetailPrototype
	{
	}

	public class TreePrototype
	{
	}

	public class SplatPrototype
	{
	}
}
