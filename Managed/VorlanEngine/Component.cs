using System;

namespace VorlanEngine
{
	// A part of one game object.
	public partial class Component
	{
		// The first component of the type (or a type derived from it) on the
		// same game object, or null.
		public Component GetComponent(Type type)
		{
			return INTERNAL_CALL_GetComponent(type);
		}

		// The game object's component of that name (GameObject.GetComponent).
		public Component GetComponent(string type)
		{
			return gameObject.GetComponent(type);
		}
	}
}
