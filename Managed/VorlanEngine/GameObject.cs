using System;

namespace VorlanEngine
{
	// A named, tagged, layered list of components.
	public partial class GameObject
	{
		// A new active game object with a Transform, named "New Game Object".
		public GameObject()
		{
			INTERNAL_CALL_Internal_CreateGameObject(this, null);
		}

		// A new active game object with a Transform and the name.
		public GameObject(string name)
		{
			INTERNAL_CALL_Internal_CreateGameObject(this, name);
		}

		// The first component of the type (or a type derived from it), or null.
		public Component GetComponent(Type type)
		{
			return INTERNAL_CALL_GetComponent(type);
		}

		// The first component of the engine class named type, else of the
		// script class of that name; null when there is none.
		public Component GetComponent(string type)
		{
			return INTERNAL_CALL_GetComponentByName(type);
		}

		// An active game object with the tag, or null.
		public static GameObject FindGameObjectWithTag(string tag)
		{
			return INTERNAL_CALL_FindGameObjectWithTag(tag);
		}

		public static GameObject FindWithTag(string tag)
		{
			return FindGameObjectWithTag(tag);
		}

		// Every active game object with the tag (an empty array when none).
		public static GameObject[] FindGameObjectsWithTag(string tag)
		{
			return INTERNAL_CALL_FindGameObjectsWithTag(tag);
		}

		// The active game object at the slash-separated path of names from a
		// root ("Street/House 2"), or null.
		public static GameObject Find(string name)
		{
			return INTERNAL_CALL_Find(name);
		}
	}
}
