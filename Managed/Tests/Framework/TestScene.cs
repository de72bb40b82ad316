using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// Game objects a test makes, with scripts added through the host's
	// fixtures; disposing destroys those still alive.
	public sealed class TestScene : IDisposable
	{
		readonly List<GameObject> made = new List<GameObject>();

		public GameObject Create(string name)
		{
			GameObject go = Native.CreateGameObject(name);
			made.Add(go);
			return go;
		}

		// Adds a script of class T (registered on first use) to go.
		public T Add<T>(GameObject go) where T : MonoBehaviour
		{
			Native.RegisterScript(typeof(T).Name);
			T script = (T)Native.AddComponent(go, typeof(T).Name);
			Assert.IsNotNull(script);
			return script;
		}

		// A new game object carrying a script of class T.
		public T Create<T>(string name) where T : MonoBehaviour
		{
			return Add<T>(Create(name));
		}

		public void Dispose()
		{
			foreach (GameObject go in made)
			{
				if (Native.IsAlive(go))
					Native.DestroyImmediate(go);
			}
		}
	}
}
