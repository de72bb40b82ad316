using System;
using VorlanEngine;

namespace VorlanTests
{
	// The bindings of VorlanEngine.GameObject and VorlanEngine.LayerMask.
	public static class GameObjectBindingTests
	{
		// Destroys at once, whatever the bindings of Destroy do.
		static void DestroyNow(VorlanEngine.Object obj)
		{
			Native.DestroyEngineObject(obj.GetHashCode());
		}

		[Test]
		public static void ANewGameObjectIsNamedActiveAndHasATransform()
		{
			GameObject named = new GameObject("Lamp post");
			GameObject unnamed = new GameObject();
			Assert.AreEqual("Lamp post", named.name);
			Assert.AreEqual("New Game Object", unnamed.name);
			Assert.IsTrue(named.active, "a new game object is active");
			Transform transform = named.transform;
			Assert.IsNotNull(transform);
			Assert.AreSame(transform, named.transform);
			Assert.IsNull(named.camera);
			Assert.IsNull(named.rigidbody);
			DestroyNow(named);
			DestroyNow(unnamed);
		}

		[Test]
		public static void ManagedBooleansReachTheEngineAsOneByte()
		{
			GameObject go = new GameObject("Switch");
			bool[] values = { false, true, false, false, true, true };
			foreach (bool value in values)
			{
				go.active = value;
				Assert.AreEqual(value, go.active);
			}
			go.isStatic = true;
			Assert.IsFalse(go.isStatic, "isStatic has no effect");
			DestroyNow(go);
		}

		[Test]
		public static void NamesLayersAndHideFlagsAreStored()
		{
			GameObject go = new GameObject("Before");
			go.name = "After";
			Assert.AreEqual("After", go.name);
			go.name = null;
			Assert.AreEqual("", go.name);
			go.layer = 8;
			Assert.AreEqual(8, go.layer);
			// A layer outside 0-31 is refused with an error; the layer stays.
			foreach (int outside in new int[] { 32, -1, 0x40000000 })
			{
				Native.BeginConsoleCapture();
				go.layer = outside;
				Assert.Contains("A game object can only be in one layer. The layer needs to be in the range [0...32]", Native.EndConsoleCapture());
				Assert.AreEqual(8, go.layer);
			}
			go.hideFlags = 5;
			Assert.AreEqual(5, go.hideFlags);
			DestroyNow(go);

			Assert.AreEqual(2, LayerMask.INTERNAL_CALL_NameToLayer("Ignore Raycast"));
			Assert.AreEqual("Ignore Raycast", LayerMask.INTERNAL_CALL_LayerToName(2));
			Assert.AreEqual(-1, LayerMask.INTERNAL_CALL_NameToLayer("No such layer"));
			Assert.AreEqual("", LayerMask.INTERNAL_CALL_LayerToName(40));
		}

		[Test]
		public static void TagsAreSetComparedAndSearchedByName()
		{
			GameObject go = new GameObject("Tagged");
			Assert.AreEqual("Untagged", go.tag);
			go.tag = "Respawn";
			Assert.AreEqual("Respawn", go.tag);
			Assert.IsTrue(go.INTERNAL_CALL_CompareTag("Respawn"), "same tag");
			Assert.IsFalse(go.INTERNAL_CALL_CompareTag("Finish"), "other tag");
			Assert.AreSame(go, GameObject.FindGameObjectWithTag("Respawn"));
			Assert.AreSame(go, GameObject.FindWithTag("Respawn"));
			GameObject[] found = GameObject.FindGameObjectsWithTag("Respawn");
			Assert.AreEqual(1, found.Length);
			Assert.AreSame(go, found[0]);
			Assert.AreEqual(typeof(GameObject[]), found.GetType());

			// Inactive game objects are not found.
			go.active = false;
			Assert.IsNull(GameObject.FindGameObjectWithTag("Respawn"));
			Assert.AreEqual(0, GameObject.FindGameObjectsWithTag("Respawn").Length);
			DestroyNow(go);
		}

		[Test]
		public static void AnUndefinedTagRaises()
		{
			GameObject go = new GameObject("Tagged");
			go.tag = "Finish";
			Action[] calls = {
				delegate { go.tag = "Nonsense"; },
				// Even where the game object's own tag could not match it.
				delegate { go.INTERNAL_CALL_CompareTag("Nonsense"); },
				delegate { GameObject.FindGameObjectWithTag("Nonsense"); },
				delegate { GameObject.FindGameObjectsWithTag("Nonsense"); },
			};
			foreach (Action call in calls)
			{
				VorlanException raised = Assert.Throws<VorlanException>(call);
				Assert.AreEqual("Tag: Nonsense is not defined!", raised.Message);
			}
			Assert.AreEqual("Finish", go.tag);

			Native.SetTagNumber(go.GetHashCode(), 12345);
			VorlanException undefined = Assert.Throws<VorlanException>(delegate { string unused = go.tag; });
			Assert.AreEqual("GameObject has undefined tag!", undefined.Message);
			DestroyNow(go);
		}

		[Test]
		public static void FindTakesThePathOfAnActiveGameObject()
		{
			GameObject go = new GameObject("Find me 19");
			Assert.AreSame(go, GameObject.Find("Find me 19"));
			Assert.IsNull(GameObject.Find("Find me not"));
			go.active = false;
			Assert.IsNull(GameObject.Find("Find me 19"));
			DestroyNow(go);
		}

		[Test]
		public static void InstantiatePlacesANamedCloneOfTheHierarchy()
		{
			GameObject original = new GameObject("Zombie");
			GameObject clone = (GameObject)VorlanEngine.Object.Instantiate(original, new Vector3(1, 2, 3), new Quaternion(0, 0, 0, 1));
			Assert.IsNotNull(clone);
			Assert.IsFalse(object.ReferenceEquals(original, clone), "a new game object");
			Assert.AreEqual("Zombie(Clone)", clone.name);
			Vector3 position = clone.transform.position;
			Assert.AreEqual(1.0f, position.x);
			Assert.AreEqual(2.0f, position.y);
			Assert.AreEqual(3.0f, position.z);
			GameObject copy = (GameObject)VorlanEngine.Object.INTERNAL_CALL_Internal_CloneSingle(original);
			Assert.AreEqual("Zombie(Clone)", copy.name);
			DestroyNow(original);
			DestroyNow(clone);
			DestroyNow(copy);
			Assert.Throws<NullReferenceException>(delegate { VorlanEngine.Object.Instantiate(null, new Vector3(), new Quaternion(0, 0, 0, 1)); });
		}
	}
}
