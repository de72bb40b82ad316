using System;

namespace VorlanEngine
{
	// A part of a game object.
	public partial class Component
	{
		// The first component of the type (or a type derived from it) on the
		// same game object, or null.
		public Component GetComponent(Type type)
		{
			return INTERNAL_CALL_GetComponent(type);
		}

		// The game object's component of the engine class named type, else of
		// the script class of that name; null when there is none.
		public Component GetComponent(string type)
		{
			return gameObject.GetComponent(type);
		}
	}
}
