using System;

namespace VorlanEngine
{
	// The managed classes of engine classes. An engine object's wrapper is of
	// the class named like the object's class, or of its nearest base's.

	public partial class GameObject : Object
	{
	}

	public partial class Component : Object
	{
	}

	public partial class Transform : Component
	{
	}

	public partial class Behaviour : Component
	{
	}

	// The base of script components.
	public partial class MonoBehaviour : Behaviour
	{
	}

	// The base of scripts that are not components; the engine keeps them as
	// script components all the same.
	public class ScriptableObject : Object
	{
	}

	public class Camera : Behaviour
	{
	}

	public class Collider : Component
	{
	}

	public class Texture : Object
	{
	}

	public class RenderTexture : Texture
	{
	}

	public class Mesh : Object
	{
	}

	// The managed handles of reference-counted engine records: the native
	// pointer is the first field.
	public class RefCounted
	{
#pragma warning disable 169 // written by the engine
		private IntPtr m_Ptr;
#pragma warning restore 169
	}

	public class AnimationState : RefCounted
	{
	}

	public class AnimationCurve
	{
	}

	public class AnimationEvent
	{
	}

	public class WWW
	{
	}

	public class Collision
	{
	}

	public class ControllerColliderHit
	{
	}

	public class ControllerControllerHit
	{
	}

	public class Event
	{
	}

	public class GUIStyle
	{
	}

	public class HostData
	{
	}

	public class BitStream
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
