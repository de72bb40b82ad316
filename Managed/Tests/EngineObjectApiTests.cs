using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using VorlanEngine;

namespace VorlanTests
{
	// The managed members of the engine-object classes that do work of their
	// own (equality of handles, relative movement and rotation, enumerating
	// children).
	public static class EngineObjectApiTests
	{
		static readonly FieldInfo nativePointerField = typeof(RefCounted).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic);

		static void SetNativePointer(RefCounted handle, long pointer)
		{
			nativePointerField.SetValue(handle, new IntPtr(pointer));
		}

		[Test]
		public static void ReferenceCountedHandlesCompareByTheirNativePointer()
		{
			AnimationState a = new AnimationState(), b = new AnimationState();
			try
			{
				Assert.IsTrue(a.Equals(null), "a handle without a native object equals null");
				Assert.IsTrue(a.Equals("state"), "a string counts as null");
				Assert.IsTrue(a.Equals(b), "two empty handles");
				Assert.AreEqual(0, a.GetHashCode());

				SetNativePointer(a, 0x1234);
				SetNativePointer(b, 0x1234);
				Assert.IsFalse(a.Equals(null), "a live handle is not null");
				Assert.IsFalse(a.Equals("state"), "a live handle is not a string");
				Assert.IsTrue(a.Equals(b), "two handles of one native object");
				Assert.IsFalse(object.ReferenceEquals(a, b), "handles are not cached");
				Assert.AreEqual(0x1234, a.GetHashCode());

				SetNativePointer(b, 0x5678);
				Assert.IsFalse(a.Equals(b), "handles of different native objects");

				// A pointer above 32 bits hashes to its low 32 bits.
				SetNativePointer(a, 0x700000002L);
				Assert.AreEqual(2, a.GetHashCode());
			}
			finally
			{
				// Nothing for the finalisers to release.
				SetNativePointer(a, 0);
				SetNativePointer(b, 0);
			}
		}

		// New game objects with their transforms; destroyed at the end.
		sealed class Scene : IDisposable
		{
			readonly List<GameObject> made = new List<GameObject>();

			public Transform Create(string name)
			{
				GameObject go = Native.CreateGameObject(name);
				made.Add(go);
				return go.transform;
			}

			public Transform Create(string name, Transform parent)
			{
				Transform t = Create(name);
				t.parent = parent;
				return t;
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

		static void AreNear(Vector3 expected, Vector3 actual)
		{
			if (Math.Abs(expected.x - actual.x) > 1e-4f || Math.Abs(expected.y - actual.y) > 1e-4f || Math.Abs(expected.z - actual.z) > 1e-4f)
				Assert.Fail("Expected " + expected + " but was " + actual);
		}

		// q and -q are the same rotation.
		static void AreNear(Quaternion expected, Quaternion actual)
		{
			float dot = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
			if (Math.Abs(Math.Abs(dot) - 1.0f) > 1e-4f)
				Assert.Fail("Expected " + expected + " but was " + actual);
		}

		[Test]
		public static void TranslateMovesAlongTheTransformsOwnAxesOrTheWorlds()
		{
			using (Scene scene = new Scene())
			{
				Transform t = scene.Create("Mover");
				t.position = new Vector3(1.0f, 2.0f, 3.0f);
				t.rotation = Quaternion.Euler(0.0f, 0.0f, 90.0f); // own up is world -x
				t.Translate(0.0f, 1.0f, 0.0f);
				AreNear(new Vector3(0.0f, 2.0f, 3.0f), t.position);
				t.Translate(new Vector3(0.0f, 1.0f, 0.0f), Space.World);
				AreNear(new Vector3(0.0f, 3.0f, 3.0f), t.position);
				t.Translate(2.0f, 0.0f, 0.0f, Space.World);
				AreNear(new Vector3(2.0f, 3.0f, 3.0f), t.position);
				t.Translate(new Vector3(2.0f, 0.0f, 0.0f), Space.Self); // own x is world y
				AreNear(new Vector3(2.0f, 5.0f, 3.0f), t.position);
			}
		}

		[Test]
		public static void RotateTurnsAboutTheOwnAxesOrTheWorlds()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				parent.rotation = Quaternion.Euler(90.0f, 0.0f, 0.0f);
				Transform child = scene.Create("Child", parent);
				child.localRotation = Quaternion.identity;

				child.Rotate(0.0f, 90.0f, 0.0f);
				AreNear(Quaternion.Euler(0.0f, 90.0f, 0.0f), child.localRotation);
				AreNear(Quaternion.Euler(90.0f, 0.0f, 0.0f) * Quaternion.Euler(0.0f, 90.0f, 0.0f), child.rotation);

				Quaternion before = child.rotation;
				child.Rotate(new Vector3(0.0f, 90.0f, 0.0f), Space.World);
				AreNear(Quaternion.Euler(0.0f, 90.0f, 0.0f) * before, child.rotation);

				child.localEulerAngles = new Vector3(0.0f, 0.0f, 45.0f);
				AreNear(new Vector3(0.0f, 0.0f, 45.0f), child.localEulerAngles);
				child.Rotate(0.0f, 0.0f, 45.0f, Space.Self);
				AreNear(new Vector3(0.0f, 0.0f, 90.0f), child.localEulerAngles);
			}
		}

		[Test]
		public static void EnumeratingATransformGivesItsChildrenAndSeesNewOnes()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				scene.Create("A", parent);
				scene.Create("B", parent);
				List<string> names = new List<string>();
				foreach (Transform child in parent)
				{
					names.Add(child.name);
					if (names.Count == 1)
						scene.Create("C", parent);
				}
				Assert.AreEqual("A, B, C", string.Join(", ", names.ToArray()));

				IEnumerator loop = parent.GetEnumerator();
				Assert.IsTrue(loop.MoveNext(), "a first child");
				Assert.AreEqual("A", ((Transform)loop.Current).name);
				loop.Reset();
				Assert.IsTrue(loop.MoveNext(), "from the start again");
				Assert.AreEqual("A", ((Transform)loop.Current).name);

				Assert.AreEqual("B", parent.Find("B").name);
				Assert.IsNull(parent.Find("D"));
				Assert.AreEqual("C", parent.GetChild(2).name);
				Assert.IsFalse(scene.Create("Leaf").GetEnumerator().MoveNext(), "no children");
			}
		}

		[Test]
		public static void ComponentGetComponentLooksOnItsGameObject()
		{
			using (Scene scene = new Scene())
			{
				Transform t = scene.Create("Holder");
				Assert.AreEqual(t, t.GetComponent(typeof(Transform)));
				Assert.AreEqual(t, t.GetComponent("Transform"));
				Assert.IsNull(t.GetComponent(typeof(Camera)));
				Assert.IsNull(t.GetComponent("Camera"));
				Native.DestroyImmediate(t.gameObject);
				Assert.Throws<NullReferenceException>(delegate { t.GetComponent("Transform"); });
			}
		}
	}
}
