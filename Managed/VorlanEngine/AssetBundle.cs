using System;

namespace VorlanEngine
{
	// The assets of a downloaded bundle, by name (case does not matter),
	// loaded when asked for.
	public partial class AssetBundle
	{
		// The first asset of the type stored under the name; for a prefab,
		// its component of the type. Null when there is none.
		public Object Load(string name, Type type)
		{
			return INTERNAL_CALL_Load(name, type);
		}

		public Object Load(string name)
		{
			return INTERNAL_CALL_Load(name, typeof(Object));
		}

		// Every asset of the type, and the prefabs' components of the type.
		public Object[] LoadAll(Type type)
		{
			return INTERNAL_CALL_LoadAll(type);
		}

		public Object[] LoadAll()
		{
			return INTERNAL_CALL_LoadAll(typeof(Object));
		}

		// Closes the bundle; with unloadAllLoadedObjects the assets loaded
		// from it are destroyed too.
		public void Unload(bool unloadAllLoadedObjects)
		{
			INTERNAL_CALL_Unload(unloadAllLoadedObjects);
		}
	}
}
