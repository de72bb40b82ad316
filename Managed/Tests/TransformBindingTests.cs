using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The transform bindings as scripts reach them: placement in world and
	// local space, Euler angles, the hierarchy (parents, children, paths,
	// detaching) and the failures scripts see.
	public static class TransformBindingTests
	{
		// New game objects (each with its transform); the test destroys what
		// it made.
		sealed class Scene : IDisposable
		{
			readonly List<GameObject> made = new List<GameObject>();

			public Transform Create(string name)
			{
				GameObject go = Native.CreateGameObject(name);
				made.Add(go);
				return Native.GetComponent(go, typeof(Transform)) as Transform;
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

		const float kTolerance = 0.0001f;
		const float kDegreeTolerance = 0.01f;

		static void Near(Vector3 expected, Vector3 actual)
		{
			Near(expected, actual, kTolerance);
		}

		static void Near(Vector3 expected, Vector3 actual, float tolerance)
		{
			if (Math.Abs(expected.x - actual.x) > tolerance || Math.Abs(expected.y - actual.y) > tolerance || Math.Abs(expected.z - actual.z) > tolerance)
				Assert.Fail("expected " + Text(expected) + ", got " + Text(actual));
		}

		// q and -q are the same rotation.
		static void Near(Quaternion expected, Quaternion actual)
		{
			float dot = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
			if (Math.Abs(Math.Abs(dot) - 1.0f) > kTolerance)
				Assert.Fail("expected " + Text(expected) + ", got " + Text(actual));
		}

		static string Text(Vector3 v)
		{
			return "(" + v.x + ", " + v.y + ", " + v.z + ")";
		}

		static string Text(Quaternion q)
		{
			return "(" + q.x + ", " + q.y + ", " + q.z + ", " + q.w + ")";
		}

		static string Names(Transform parent)
		{
			List<string> names = new List<string>();
			for (int i = 0; i < parent.childCount; ++i)
				names.Add(parent.GetChild(i).name);
			return string.Join(", ", names.ToArray());
		}

		static readonly Quaternion kQuarterTurnAboutY = new Quaternion(0.0f, 0.70710678f, 0.0f, 0.70710678f);

		[Test]
		public static void PositionRotationAndScaleInWorldAndLocalSpace()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				Transform child = scene.Create("Child", parent);
				parent.position = new Vector3(1, 2, 3);
				parent.rotation = kQuarterTurnAboutY;
				parent.localScale = new Vector3(2, 2, 2);
				child.localPosition = new Vector3(1, 0, 0);

				// The parent's x axis points along world -z, two units long.
				Near(new Vector3(1, 2, 1), child.position);
				Near(new Vector3(1, 0, 0), child.localPosition);
				Near(new Vector3(2, 2, 2), child.lossyScale);
				child.position = new Vector3(1, 4, 3);
				Near(new Vector3(0, 1, 0), child.localPosition);

				// The world rotation combines the parent's; a quaternion that is
				// not of unit length is normalised first.
				child.localRotation = kQuarterTurnAboutY;
				Near(new Quaternion(0, 1, 0, 0), child.rotation);
				child.rotation = new Quaternion(0, 0, 0, 2);
				Near(new Quaternion(0, 0, 0, 1), child.rotation);
				Near(new Quaternion(0, -0.70710678f, 0, 0.70710678f), child.localRotation);
				parent.localRotation = new Quaternion(0, 0, 0, 3);
				Near(new Quaternion(0, 0, 0, 1), parent.localRotation);

				// Points and directions between the spaces.
				Vector3 local = new Vector3(0.5f, 1, 0);
				Vector3 world = parent.INTERNAL_CALL_TransformPoint(ref local);
				Near(new Vector3(2, 4, 3), world);
				Near(local, parent.INTERNAL_CALL_InverseTransformPoint(ref world));
				parent.rotation = kQuarterTurnAboutY;
				Near(new Vector3(0, 0, -1), parent.TransformDirection(new Vector3(1, 0, 0)));
				Vector3 back = new Vector3(0, 0, -1);
				Near(new Vector3(1, 0, 0), parent.INTERNAL_CALL_InverseTransformDirection(ref back));

				// The matrices: local to world maps the local origin to the
				// position, world to local back.
				Matrix4x4 toWorld = parent.localToWorldMatrix;
				Near(new Vector3(1, 2, 3), new Vector3(toWorld.m03, toWorld.m13, toWorld.m23));
				Matrix4x4 toLocal = parent.worldToLocalMatrix;
				Vector3 origin = new Vector3(toLocal.m00 * 1 + toLocal.m01 * 2 + toLocal.m02 * 3 + toLocal.m03, toLocal.m10 * 1 + toLocal.m11 * 2 + toLocal.m12 * 3 + toLocal.m13, toLocal.m20 * 1 + toLocal.m21 * 2 + toLocal.m22 * 3 + toLocal.m23);
				Near(new Vector3(0, 0, 0), origin);
			}
		}

		[Test]
		public static void EulerAnglesInDegrees()
		{
			using (Scene scene = new Scene())
			{
				Transform t = scene.Create("Turned");
				t.localEulerAngles = new Vector3(0, 90, 0);
				Near(kQuarterTurnAboutY, t.localRotation);
				Near(new Vector3(1, 0, 0), t.TransformDirection(new Vector3(0, 0, 1)));

				// Angles come back in 0 to 360 degrees.
				Vector3[] cases = { new Vector3(10, 20, 30), new Vector3(0, 270, 0), new Vector3(45, 0, 300) };
				foreach (Vector3 angles in cases)
				{
					t.localEulerAngles = angles;
					Near(angles, t.localEulerAngles, kDegreeTolerance);
				}
				t.localEulerAngles = new Vector3(0, -90, 0);
				Near(new Vector3(0, 270, 0), t.localEulerAngles, kDegreeTolerance);
				Near(Quaternion.Euler(0, -90, 0), t.localRotation);
			}
		}

		[Test]
		public static void RotatingAboutAxesAndLookingAtTargets()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				Transform t = scene.Create("Turning", parent);
				parent.rotation = kQuarterTurnAboutY;

				// About a world axis, and about an axis of the parent's space
				// (the parent's x axis is world -z).
				Vector3 up = new Vector3(0, 1, 0);
				t.INTERNAL_CALL_RotateAround(ref up, (float)Math.PI / 2);
				Near(new Quaternion(0, 1, 0, 0), t.rotation);
				t.localRotation = new Quaternion(0, 0, 0, 1);
				t.RotateAroundLocal(new Vector3(1, 0, 0), (float)Math.PI / 2);
				Near(new Vector3(0, -1, 0), t.TransformDirection(new Vector3(0, 0, 1)));

				// LookAt turns the z axis to the target; the position stays.
				t.parent = null;
				t.position = new Vector3(1, 1, 1);
				Vector3 target = new Vector3(1, 1, 5);
				t.INTERNAL_CALL_LookAt(ref target, ref up);
				Near(new Quaternion(0, 0, 0, 1), t.rotation);
				target = new Vector3(3, 1, 1);
				t.INTERNAL_CALL_LookAt(ref target, ref up);
				Near(new Vector3(1, 0, 0), t.TransformDirection(new Vector3(0, 0, 1)));
				Near(new Vector3(1, 1, 1), t.position);

				// Straight up along up itself: the z axis is turned onto it.
				target = new Vector3(1, 9, 1);
				t.INTERNAL_CALL_LookAt(ref target, ref up);
				Near(new Vector3(0, 1, 0), t.TransformDirection(new Vector3(0, 0, 1)));

				// At its own position: nothing changes.
				Quaternion before = t.rotation;
				target = t.position;
				t.INTERNAL_CALL_LookAt(ref target, ref up);
				Near(before, t.rotation);
			}
		}

		[Test]
		public static void ReparentingKeepsTheWorldPlacement()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				parent.position = new Vector3(1, 2, 3);
				parent.rotation = kQuarterTurnAboutY;
				parent.localScale = new Vector3(2, 2, 2);
				Transform child = scene.Create("Child");
				child.position = new Vector3(5, 0, 0);

				child.parent = parent;
				Assert.AreEqual(parent, child.parent);
				Assert.AreEqual(parent, child.root);
				Near(new Vector3(5, 0, 0), child.position);
				Near(new Vector3(1.5f, -1, 2), child.localPosition);
				Near(new Quaternion(0, -0.70710678f, 0, 0.70710678f), child.localRotation);
				Near(new Vector3(0.5f, 0.5f, 0.5f), child.localScale);
				Near(new Vector3(1, 1, 1), child.lossyScale);

				// Back to a root: the local values are the world values again.
				child.parent = null;
				Assert.IsNull(child.parent);
				Assert.AreEqual(child, child.root);
				Near(new Vector3(5, 0, 0), child.localPosition);
				Near(new Vector3(1, 1, 1), child.localScale);

				// A parent inside the transform's own subtree is refused quietly.
				Transform grandchild = scene.Create("Grandchild", child);
				child.parent = parent;
				parent.parent = grandchild;
				Assert.IsNull(parent.parent);
				child.parent = child;
				Assert.AreEqual(parent, child.parent);
				Assert.AreEqual(parent, grandchild.root);

				// A destroyed transform as parent makes a root, without raising.
				Transform gone = scene.Create("Gone");
				Native.DestroyImmediate(gone.gameObject);
				child.parent = gone;
				Assert.IsNull(child.parent);
				Assert.AreEqual("", Names(parent));
			}
		}

		[Test]
		public static void ChildrenByIndexAndByPath()
		{
			using (Scene scene = new Scene())
			{
				Transform root = scene.Create("Root");
				Transform arm = scene.Create("Arm", root);
				scene.Create("Leg", root);
				Transform hand = scene.Create("Hand", arm);
				scene.Create("Arm", root);

				Assert.AreEqual(3, root.childCount);
				Assert.AreEqual(3, root.INTERNAL_CALL_GetChildCount());
				Assert.AreEqual("Arm, Leg, Arm", Names(root));
				Assert.AreEqual(arm, root.GetChild(0));

				// Paths of child names; the first child of a name is taken.
				Assert.AreEqual(arm, root.Find("Arm"));
				Assert.AreEqual(hand, root.Find("Arm/Hand"));
				Assert.IsNull(root.Find("Hand"));
				Assert.IsNull(root.Find("Arm/Foot"));
				Assert.AreEqual(hand, arm.Find("Hand"));

				// Out of range on either side.
				foreach (int index in new int[] { 3, -1, int.MaxValue, int.MinValue })
				{
					VorlanException raised = Assert.Throws<VorlanException>(delegate { root.GetChild(index); });
					Assert.AreEqual("Transform child out of bounds", raised.Message);
				}
				VorlanException leaf = Assert.Throws<VorlanException>(delegate { hand.GetChild(0); });
				Assert.AreEqual("Transform child out of bounds", leaf.Message);

				// A transform is its own child; descendants are children of
				// their ancestors, never the other way round.
				Assert.IsTrue(hand.INTERNAL_CALL_IsChildOf(hand), "IsChildOf(self)");
				Assert.IsTrue(hand.INTERNAL_CALL_IsChildOf(root), "grandchild of root");
				Assert.IsFalse(root.INTERNAL_CALL_IsChildOf(hand), "root of hand");
				Assert.Throws<NullReferenceException>(delegate { hand.INTERNAL_CALL_IsChildOf(null); });
			}
		}

		[Test]
		public static void DetachChildrenMakesEachChildARootAtItsPlace()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				Transform[] children = { scene.Create("A", parent), scene.Create("B", parent), scene.Create("C", parent) };
				parent.position = new Vector3(0, 10, 0);
				parent.rotation = kQuarterTurnAboutY;
				for (int i = 0; i < children.Length; ++i)
					children[i].localPosition = new Vector3(i, 0, 0);

				parent.INTERNAL_CALL_DetachChildren();
				Assert.AreEqual(0, parent.childCount);
				for (int i = 0; i < children.Length; ++i)
				{
					Assert.IsNull(children[i].parent);
					Near(new Vector3(0, 10, -i), children[i].position);
					Near(kQuarterTurnAboutY, children[i].rotation);
				}
				parent.INTERNAL_CALL_DetachChildren();
				Assert.AreEqual(0, parent.childCount);
			}
		}

		// A child that belongs to a file refuses its new parent: it is
		// visited once, stays, and the others are detached all the same.
		[Test]
		public static void DetachChildrenPassesAChildThatRefusesToMove()
		{
			using (Scene scene = new Scene())
			{
				Transform parent = scene.Create("Parent");
				Transform first = scene.Create("First", parent);
				Transform asset = scene.Create("Asset", parent);
				Transform last = scene.Create("Last", parent);
				Native.SetPersistent(asset, true);
				try
				{
					Native.BeginConsoleCapture();
					parent.INTERNAL_CALL_DetachChildren();
					string console = Native.EndConsoleCapture();
					Assert.AreEqual("Asset", Names(parent));
					Assert.IsNull(first.parent);
					Assert.IsNull(last.parent);
					const string refusal = "Setting the parent of a transform which resides in a prefab is disabled to prevent data corruption.";
					int at = console.IndexOf(refusal, StringComparison.Ordinal);
					Assert.IsTrue(at >= 0, "the refusal is logged: " + console);
					Assert.IsTrue(console.IndexOf(refusal, at + 1, StringComparison.Ordinal) < 0, "once: " + console);
				}
				finally
				{
					Native.SetPersistent(asset, false);
				}
			}
		}

		[Test]
		public static void ADestroyedTransformRaisesTheNullReferenceException()
		{
			using (Scene scene = new Scene())
			{
				Transform t = scene.Create("Gone");
				Transform other = scene.Create("Other");
				Native.DestroyImmediate(t.gameObject);
				Action[] calls = {
					delegate { Vector3 p = t.position; },
					delegate { t.localPosition = new Vector3(); },
					delegate { Quaternion q = t.rotation; },
					delegate { Transform p = t.parent; },
					delegate { t.parent = other; },
					delegate { int n = t.childCount; },
					delegate { t.Find("x"); },
					delegate { t.INTERNAL_CALL_DetachChildren(); },
					delegate { other.INTERNAL_CALL_IsChildOf(t); },
				};
				foreach (Action call in calls)
				{
					NullReferenceException raised = Assert.Throws<NullReferenceException>(call);
					Assert.AreEqual("", raised.Message);
				}
				Assert.IsNull(other.parent);
			}
		}
	}
}
