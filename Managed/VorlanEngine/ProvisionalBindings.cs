using System;
using System.Runtime.CompilerServices;

// PROVISIONAL: the few internal calls registered by hand in
// Runtime/Mono/ProvisionalInternalCalls.cpp, with the managed members that
// use them, until the generated internal-call table declares them.
namespace VorlanEngine
{
	public partial class Object
	{
		public extern string name
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}
	}

	public partial class Component
	{
		public extern GameObject gameObject
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		public extern Transform transform
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}
	}

	public partial class Transform
	{
		public extern Quaternion localRotation
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		// Turns the transform by angle radians about an axis of its parent's
		// space.
		public void RotateAroundLocal(Vector3 axis, float angle)
		{
			INTERNAL_CALL_RotateAroundLocal(this, ref axis, angle);
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		static extern void INTERNAL_CALL_RotateAroundLocal(Transform self, ref Vector3 axis, float angle);
	}

	public sealed partial class Time
	{
		public static extern float time
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		public static extern float deltaTime
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		public static extern int frameCount
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}
	}

	public sealed partial class Debug
	{
		public static void Log(object message)
		{
			INTERNAL_CALL_Internal_Log(0, message != null ? message.ToString() : "Null", null);
		}

		public static void Log(object message, Object context)
		{
			INTERNAL_CALL_Internal_Log(0, message != null ? message.ToString() : "Null", context);
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		static extern void INTERNAL_CALL_Internal_Log(int level, string message, Object context);
	}
}
