using System;

namespace VorlanEngine
{
	// The project's loadable resources, by path (case does not matter), and
	// the engine's built-in resources, by name.
	public partial class Resources
	{
		// The first asset stored under the path that is of the type; for a
		// prefab, its component of the type. Null when there is none.
		public static Object Load(string path, Type type)
		{
			return INTERNAL_CALL_Load(path, type);
		}

		public static Object Load(string path)
		{
			return INTERNAL_CALL_Load(path, typeof(Object));
		}

		// Every asset of the type stored in the folder or below it, and the
		// prefabs' components of the type.
		public static Object[] LoadAll(string path, Type type)
		{
			return INTERNAL_CALL_LoadAll(path, type);
		}

		public static Object[] LoadAll(string path)
		{
			return INTERNAL_CALL_LoadAll(path, typeof(Object));
		}

		// The built-in resource of the type and name, with the hide flags set
		// on it.
		public static Object GetBuiltinResource(Type type, string path, int hideFlags)
		{
			return INTERNAL_CALL_GetBuiltinResource(type, path, hideFlags);
		}

		// Only an editor loads assets by their project path: always null.
		public static Object LoadAssetAtPath(string assetPath, Type type)
		{
			return INTERNAL_CALL_LoadAssetAtPath(assetPath, type);
		}
	}
}
