using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The bindings of VorlanEngine.Object, GameObject and ScriptableObject
	// that reach the script API services: destruction, equality, searches,
	// components, messages and scriptable objects.
	public static class ObjectBindingTests
	{
		// Game objects made by a test, destroyed at once at its end.
		sealed class Scene : IDisposable
		{
			readonly List<VorlanEngine.Object> made = new List<VorlanEngine.Object>();

			public GameObject Create(string name)
			{
				GameObject go = new GameObject(name);
				made.Add(go);
				return go;
			}

			public T Add<T>(GameObject go) where T : MonoBehaviour
			{
				Native.RegisterScript(typeof(T).Name);
				return (T)go.INTERNAL_CALL_AddComponent(typeof(T).Name);
			}

			public void Keep(VorlanEngine.Object obj)
			{
				made.Add(obj);
			}

			public void Dispose()
			{
				foreach (VorlanEngine.Object obj in made)
					VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(obj, false);
			}
		}

		[Test]
		public static void DestroyTakesEffectWhenTheDelayedCallsRun()
		{
			GameObject go = new GameObject("Doomed");
			int id = go.GetHashCode();
			VorlanEngine.Object.Destroy(go);
			// The rest of the script still sees it.
			Assert.IsTrue(go, "alive within the frame");
			Assert.AreEqual("Doomed", go.name);
			Native.RunFrames(1);
			Assert.IsFalse(go, "gone after the frame");
			Assert.IsTrue(go == null, "a destroyed object equals null");
			Assert.AreEqual(id, go.GetHashCode());
			NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { string unused = go.name; });
			Assert.AreEqual("", raised.Message);
			// Destroying what is gone, or null, is no error.
			VorlanEngine.Object.Destroy(go);
			VorlanEngine.Object.Destroy(null);
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(go, false);
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(null, false);
		}

		[Test]
		public static void DestroyObjectWaitsForItsDelay()
		{
			GameObject go = new GameObject("Doomed later");
			VorlanEngine.Object.INTERNAL_CALL_DestroyObject(go, 0.1f);
			Native.RunFrames(3);
			Assert.IsTrue(go, "alive before the delay");
			Native.RunFrames(6);
			Assert.IsFalse(go, "gone after the delay");
		}

		[Test]
		public static void ADestroyDelayThatIsNotANumberNeverComesDueAndHoldsUpNothing()
		{
			GameObject kept = new GameObject("Never doomed");
			GameObject doomed = new GameObject("Doomed after it");
			VorlanEngine.Object.INTERNAL_CALL_DestroyObject(kept, float.NaN);
			VorlanEngine.Object.Destroy(doomed);
			Native.RunFrames(2);
			Assert.IsFalse(doomed, "the destruction queued after it");
			Assert.IsTrue(kept, "a delay that is not a number never comes due");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(kept, false);
		}

		[Test]
		public static void DestroyImmediateDestroysAtOnce()
		{
			GameObject go = new GameObject("Doomed now");
			Transform transform = go.transform;
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(go, false);
			Assert.IsFalse(go, "gone at once");
			Assert.IsFalse(transform, "with its components");
			Assert.Throws<NullReferenceException>(delegate { Vector3 unused = transform.position; });
		}

		[Test]
		public static void ADestroyedComponentLeavesItsGameObject()
		{
			using (Scene scene = new Scene())
			{
				GameObject go = scene.Create("Holder");
				SearchedScript script = scene.Add<SearchedScript>(go);
				VorlanEngine.Object.Destroy(script);
				Assert.AreSame(script, go.GetComponent(typeof(SearchedScript)));
				Native.RunFrames(1);
				Assert.IsNull(go.GetComponent(typeof(SearchedScript)));
				Assert.IsTrue(go, "the game object stays");
			}
		}

		[Test]
		public static void EngineObjectsCompareByTheEngineObjectTheyStandFor()
		{
			GameObject go = new GameObject("Compared");
			GameObject other = new GameObject("Other");
			GameObject sameObject = GameObject.Find("Compared");
			Assert.IsTrue(go == sameObject, "one engine object");
			Assert.IsTrue(go.Equals(sameObject), "Equals");
			Assert.IsTrue(go != other, "two engine objects");
			Assert.IsFalse(go.Equals("Compared"), "a live object is no string");
			Assert.IsTrue(go != null, "a live object is not null");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(go, false);
			Assert.IsTrue(go.Equals("Compared"), "a destroyed object counts as null, so does the string");
			Assert.IsTrue(go == null, "destroyed");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(other, false);
			Assert.IsTrue(go == other, "two destroyed objects are both null");
		}

		[Test]
		public static void FindObjectsOfTypeSearchesByModes()
		{
			using (Scene scene = new Scene())
			{
				SearchedScript active = scene.Add<SearchedScript>(scene.Create("Active"));
				SearchedScript sub = scene.Add<SearchedSubScript>(scene.Create("Subclass"));
				GameObject hidden = scene.Create("Inactive");
				SearchedScript inactive = scene.Add<SearchedScript>(hidden);
				hidden.active = false;

				VorlanEngine.Object[] found = VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfType(typeof(SearchedScript));
				Assert.AreEqual(typeof(SearchedScript[]), found.GetType());
				List<VorlanEngine.Object> list = new List<VorlanEngine.Object>(found);
				Assert.AreEqual(2, list.Count);
				Assert.IsTrue(list.Contains(active) && list.Contains(sub), "the active ones, subclasses included");
				Assert.AreEqual(2, VorlanEngine.Object.INTERNAL_CALL_FindSceneObjectsOfType(typeof(SearchedScript)).Length);
				Assert.AreEqual(1, VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfType(typeof(SearchedSubScript)).Length);
				List<VorlanEngine.Object> all = new List<VorlanEngine.Object>(VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfTypeAll(typeof(SearchedScript)));
				Assert.AreEqual(3, all.Count);
				Assert.IsTrue(all.Contains(inactive), "every loaded one");
				Assert.AreEqual(3, VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfTypeIncludingAssets(typeof(SearchedScript)).Length);

				// A class of the script API that no engine object has is
				// found nowhere: the objects of the engine class below it
				// (every behaviour, every texture) are not its own.
				foreach (System.Type type in new System.Type[] { typeof(NetworkView), typeof(MovieTexture) })
				{
					Assert.AreEqual(0, VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfTypeAll(type).Length, type.Name);
					Assert.AreEqual(0, VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfType(type).Length, type.Name);
				}

				Native.BeginConsoleCapture();
				Assert.IsNull(VorlanEngine.Object.INTERNAL_CALL_FindObjectsOfType(typeof(string)));
				Assert.Contains("FindAllObjectsOfType: The type has to be derived from Object. Type is String.", Native.EndConsoleCapture());
			}
		}

		[Test]
		public static void AddComponentAddsOrLogsWhyNot()
		{
			using (Scene scene = new Scene())
			{
				GameObject go = scene.Create("Holder");
				SearchedScript script = scene.Add<SearchedScript>(go);
				Assert.IsNotNull(script);
				Assert.AreSame(go, script.gameObject);

				string[] names = { "NoSuchClass19", "TimeManager", "Transform" };
				string[] errors = {
					"Can't add component because class 'NoSuchClass19' doesn't exist!",
					"Can't add component because 'TimeManager' is not derived from Component.",
					"Can't add component 'Transform' to Holder because such a component is already added to the game object!",
				};
				for (int i = 0; i < names.Length; ++i)
				{
					Native.BeginConsoleCapture();
					Assert.IsNull(go.INTERNAL_CALL_AddComponent(names[i]));
					Assert.Contains(errors[i], Native.EndConsoleCapture());
				}
			}
		}

		[Test]
		public static void GetComponentFindsByTypeOrNameAndNothingSilently()
		{
			using (Scene scene = new Scene())
			{
				GameObject go = scene.Create("Holder");
				SearchedScript script = scene.Add<SearchedScript>(go);
				Transform transform = go.transform;
				Assert.AreSame(script, go.GetComponent(typeof(SearchedScript)));
				Assert.AreSame(script, go.GetComponent(typeof(MonoBehaviour)));
				Assert.AreSame(transform, go.GetComponent(typeof(Transform)));
				Assert.AreSame(transform, go.GetComponent("Transform"));
				Assert.AreSame(script, go.GetComponent("SearchedScript"));

				Native.BeginConsoleCapture();
				Assert.IsNull(go.GetComponent(typeof(Light)));
				Assert.IsNull(go.GetComponent(typeof(SearchedSubScript)));
				Assert.IsNull(go.GetComponent("NoSuchThing"));
				Assert.IsNull(go.GetComponent((Type)null));
				Assert.IsNull(go.INTERNAL_CALL_GetComponents(null));
				Assert.AreEqual("", Native.EndConsoleCapture());

				Component[] components = go.INTERNAL_CALL_GetComponents(typeof(Component));
				Assert.AreEqual(typeof(Component[]), components.GetType());
				Assert.AreEqual(2, components.Length);
				Assert.AreSame(transform, components[0]);
				Assert.AreSame(script, components[1]);
				Assert.AreEqual(0, go.INTERNAL_CALL_GetComponents(typeof(Light)).Length);

				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(script, false);
				Assert.IsNull(go.GetComponent(typeof(SearchedScript)));
			}
		}

		[Test]
		public static void MessagesReachTheScriptsOfTheGameObjectItsAncestorsOrItsChildren()
		{
			using (Scene scene = new Scene())
			{
				GameObject root = scene.Create("Root");
				GameObject child = scene.Create("Child");
				Native.SetParent(child, root);
				scene.Add<ReceiverScript>(root).label = "root";
				scene.Add<ReceiverScript>(child).label = "child";
				ReceiverScript.received.Clear();
				child.INTERNAL_CALL_SendMessage("Hit", 2.5f, 0);
				child.INTERNAL_CALL_SendMessageUpwards("Ping", null, 0);
				root.INTERNAL_CALL_BroadcastMessage("Count", 7, 0);
				Assert.AreEqual("child.Hit 2.5, child.Ping, root.Ping, root.Count 7, child.Count 7", string.Join(", ", ReceiverScript.received.ToArray()));
			}
		}

		[Test]
		public static void ScriptableObjectsAreMadeByNameOrByTheirConstructor()
		{
			using (Scene scene = new Scene())
			{
				Native.RegisterScript("BindingAsset");
				Native.RegisterScript("SearchedScript");
				BindingAsset made = (BindingAsset)ScriptableObject.INTERNAL_CALL_CreateInstance("BindingAsset");
				scene.Keep(made);
				Assert.IsTrue(made, "a live engine object");
				Assert.AreEqual(19, made.value);
				made.INTERNAL_CALL_SetDirty();

				BindingAsset constructed = new BindingAsset();
				scene.Keep(constructed);
				Assert.IsTrue(constructed, "bound to a new engine object");
				Assert.IsTrue(constructed != made, "another one");

				Native.BeginConsoleCapture();
				Assert.IsNull(ScriptableObject.INTERNAL_CALL_CreateInstance("SearchedScript"));
				UnlistedAsset unlisted = new UnlistedAsset();
				string console = Native.EndConsoleCapture();
				Assert.Contains("Instance of SearchedScript couldn't be created. The the script class needs to derive from ScriptableObject.", console);
				Assert.Contains("Instance of UnlistedAsset couldn't be created because there is no script with that name.", console);
				Assert.IsFalse(unlisted, "no engine object");
				Assert.Throws<NullReferenceException>(delegate { unlisted.INTERNAL_CALL_SetDirty(); });
			}
		}

		[Test]
		public static void DontDestroyOnLoadIgnoresWhatIsNotThere()
		{
			GameObject go = new GameObject("Gone");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(go, false);
			VorlanEngine.Object.INTERNAL_CALL_DontDestroyOnLoad(go);
			VorlanEngine.Object.INTERNAL_CALL_DontDestroyOnLoad(null);
		}

		[Test]
		public static void CreatePrimitiveMakesTheNamedShape()
		{
			GameObject cube = GameObject.INTERNAL_CALL_CreatePrimitive(3);
			Assert.AreEqual("Cube", cube.name);
			Assert.IsNotNull(cube.collider);
			Assert.IsNotNull(cube.renderer);
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(cube, false);
			Assert.IsNull(GameObject.INTERNAL_CALL_CreatePrimitive(99));
		}
	}
}
