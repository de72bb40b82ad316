using System;
using System.Collections;
using System.Runtime.CompilerServices;

// PROVISIONAL: the managed declarations of the internal calls registered by
// hand (Runtime/Mono/ProvisionalInternalCalls.cpp and the bindings files it
// registers), with the managed members that use them, until the generated
// internal-call table declares them.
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

		internal extern bool active
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		public extern Transform transform
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		public extern Camera camera
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		internal extern Collider collider
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Component INTERNAL_CALL_GetComponent(Type type);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Component[] INTERNAL_CALL_GetComponents(Type type);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_SendMessage(string methodName, object value, int options);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_SendMessageUpwards(string methodName, object value, int options);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_BroadcastMessage(string methodName, object parameter, int options);

		internal extern string tag
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern bool INTERNAL_CALL_CompareTag(string tag);
	}

	public partial class Behaviour
	{
		public extern bool enabled
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}
	}

	public partial class MonoBehaviour
	{
		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_Invoke(string methodName, float time);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_InvokeRepeating(string methodName, float time, float repeatRate);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_CancelInvoke(string methodName);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_Internal_CancelInvokeAll();

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern bool INTERNAL_CALL_IsInvoking(string methodName);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern bool INTERNAL_CALL_Internal_IsInvokingAll();

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Coroutine INTERNAL_CALL_StartCoroutine_Auto(IEnumerator routine);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Coroutine INTERNAL_CALL_StartCoroutine(string methodName, object value);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_StopCoroutine(string methodName);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_StopAllCoroutines();

		internal extern bool useGUILayout
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}
	}

	public partial class Coroutine
	{
		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_ReleaseCoroutine();
	}

	public partial class Transform
	{
		public extern Vector3 position
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		public extern Vector3 localPosition
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		public extern Quaternion rotation
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		public extern Quaternion localRotation
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		public extern Vector3 localScale
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		internal extern Vector3 lossyScale
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		internal extern Matrix4x4 localToWorldMatrix
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		internal extern Matrix4x4 worldToLocalMatrix
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Vector3 INTERNAL_CALL_TransformDirection(ref Vector3 direction);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Vector3 INTERNAL_CALL_InverseTransformDirection(ref Vector3 direction);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Vector3 INTERNAL_CALL_TransformPoint(ref Vector3 position);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Vector3 INTERNAL_CALL_InverseTransformPoint(ref Vector3 position);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_RotateAround(ref Vector3 axis, float angle);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_RotateAroundLocal(ref Vector3 axis, float angle);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_LookAt(ref Vector3 worldPosition, ref Vector3 worldUp);

		public extern Transform parent
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
			[MethodImpl(MethodImplOptions.InternalCall)]
			set;
		}

		internal extern Transform root
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		public extern int childCount
		{
			[MethodImpl(MethodImplOptions.InternalCall)]
			get;
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern int INTERNAL_CALL_GetChildCount();

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Transform INTERNAL_CALL_GetChild(int index);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern Transform INTERNAL_CALL_Find(string name);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern bool INTERNAL_CALL_IsChildOf(Transform parent);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal extern void INTERNAL_CALL_DetachChildren();
	}

	public partial struct Quaternion
	{
		[MethodImpl(MethodImplOptions.InternalCall)]
		internal static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);

		[MethodImpl(MethodImplOptions.InternalCall)]
		internal static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation);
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
