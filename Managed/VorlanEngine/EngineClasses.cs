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

	// What a character controller met during a move, handed to
	// "OnControllerColliderHit". The engine fills the fields in this order;
	// a handler that sets push has the touched body pushed along the move.
	[StructLayout(LayoutKind.Sequential)]
	public class ControllerColliderHit
	{
#pragma warning disable 649 // written by the engine
		internal CharacterController m_Controller;
		internal Collider m_Collider;
		internal Vector3 m_Point;
		internal Vector3 m_Normal;
		internal Vector3 m_MoveDirection;
		internal float m_MoveLength;
		internal short m_Push;
#pragma warning restore 649

		public CharacterController controller { get { return m_Controller; } }
		public Collider collider { get { return m_Collider; } }
		public Vector3 point { get { return m_Point; } }
		public Vector3 normal { get { return m_Normal; } }
		public Vector3 moveDirection { get { return m_MoveDirection; } }
		public float moveLength { get { return m_MoveLength; } }
		public bool push { get { return m_Push != 0; } set { m_Push = (short)(value ? 1 : 0); } }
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
