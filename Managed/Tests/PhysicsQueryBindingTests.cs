using System;
using System.IO;
using VorlanEngine;

namespace VorlanTests
{
	// The scene queries, the collider's own ray cast and the collider
	// properties as scripts reach them. Everything lies 20 below the first
	// scene's street, whose houses have colliders.
	public static class PhysicsQueryBindingTests
	{
		static readonly Vector3 kOrigin = new Vector3(0, -20, 0);

		static Vector3 Below(Vector3 v)
		{
			return v + kOrigin;
		}

		static BoxCollider Box(TestScene scene, string name, Vector3 position, Vector3 size)
		{
			GameObject go = scene.Create(name);
			go.transform.position = Below(position);
			BoxCollider box = (BoxCollider)Native.AddComponent(go, "BoxCollider");
			box.size = size;
			return box;
		}

		static void Near(Vector3 expected, Vector3 actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected.x - actual.x) < 1e-4f && Math.Abs(expected.y - actual.y) < 1e-4f && Math.Abs(expected.z - actual.z) < 1e-4f,
				what + ": expected " + expected + ", got " + actual);
		}

		static readonly Vector3 kZero = new Vector3(0, 0, 0);

		static Ray MakeRay(Vector3 origin, Vector3 direction)
		{
			Ray ray = new Ray();
			ray.m_Origin = origin;
			ray.m_Direction = direction;
			return ray;
		}

		static void Near(float expected, float actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected - actual) < 1e-4f, what + ": expected " + expected + ", got " + actual);
		}

		[Test]
		public static void SceneRayCastsNormaliseTheDirectionAndHandBackTheCollidersWrapper()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider box = Box(scene, "Target", new Vector3(0, 0, 4.5f), new Vector3(1, 1, 1));
				Vector3 origin = kOrigin;
				Vector3 longDirection = new Vector3(0, 0, 10);
				RaycastHit hit;
				// Distances are world units whatever the direction's length.
				Assert.IsTrue(Physics.INTERNAL_CALL_Internal_Raycast(ref origin, ref longDirection, out hit, 5, -1), "(0, 0, 10) within 5");
				Near(4, hit.distance, "distance");
				Near(Below(new Vector3(0, 0, 4)), hit.point, "point");
				Near(new Vector3(0, 0, -1), hit.normal, "normal");
				Assert.AreSame(box, hit.collider);
				Assert.AreSame(box.transform, hit.transform);
				Assert.IsNull(hit.rigidbody);
				Assert.AreEqual(Vector2.zero, hit.textureCoord);
				Assert.AreEqual(Vector2.zero, hit.textureCoord2);

				// Too short: false, no stale collider, the rest of the record as it was.
				Vector3 zero = kZero;
				Assert.IsFalse(Physics.INTERNAL_CALL_Internal_Raycast(ref origin, ref zero, out hit, 100, -1), "zero direction");
				Assert.IsNull(hit.collider);
				Near(4, hit.distance, "distance kept");
				Vector3 tiny = new Vector3(0, 0, 1e-5f);
				Assert.IsFalse(Physics.INTERNAL_CALL_Internal_RaycastTest(ref origin, ref tiny, 100, -1), "length 1e-5");
				Vector3 nan = new Vector3(float.NaN, 0, 1);
				Assert.IsFalse(Physics.INTERNAL_CALL_Internal_RaycastTest(ref origin, ref nan, 100, -1), "NaN direction");
				Vector3 small = new Vector3(0, 0, 2e-5f);
				Assert.IsTrue(Physics.INTERNAL_CALL_Internal_Raycast(ref origin, ref small, out hit, 100, -1), "length 2e-5");
				Near(4, hit.distance, "distance of the short direction");
				Assert.IsTrue(Physics.INTERNAL_CALL_Internal_RaycastTest(ref origin, ref small, float.PositiveInfinity, -1), "infinite distance");
				Assert.IsFalse(Physics.INTERNAL_CALL_Internal_RaycastTest(ref origin, ref longDirection, 3.9f, -1), "short of the box");

				// A miss leaves a null collider.
				Vector3 up = new Vector3(0, 1, 0);
				Assert.IsFalse(Physics.INTERNAL_CALL_Internal_Raycast(ref origin, ref up, out hit, 100, -1), "miss");
				Assert.IsNull(hit.collider);
				Assert.IsNull(hit.transform);
				Assert.AreEqual(0, Physics.INTERNAL_CALL_RaycastAll(ref origin, ref zero, 100, -1).Length);
			}
		}

		[Test]
		public static void LayerMasksChooseWhatRaysMeet()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider ignored = Box(scene, "Ignored", new Vector3(0, 0, 3), new Vector3(1, 1, 1));
				ignored.gameObject.layer = 2;
				BoxCollider behind = Box(scene, "Behind", new Vector3(0, 0, 6), new Vector3(1, 1, 1));
				Ray ray = MakeRay(kOrigin, new Vector3(0, 0, 1));
				RaycastHit hit;
				Assert.IsTrue(Physics.Raycast(ray, out hit, 100), "default mask");
				Assert.AreSame(behind, hit.collider);
				Assert.IsTrue(Physics.Raycast(ray, out hit, 100, -1), "every layer");
				Assert.AreSame(ignored, hit.collider);
				Assert.IsFalse(Physics.Raycast(ray, out hit, 100, 0), "mask 0");
				Assert.IsNull(hit.collider);
				Assert.IsFalse(Physics.Raycast(ray, out hit, 4, -5), "only the ignored box within 4");
			}
		}

		[Test]
		public static void RaycastAllListsEveryHitAsItsOwnArray()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider[] boxes = {
					Box(scene, "Near", new Vector3(0, 0, 3), new Vector3(1, 1, 1)),
					Box(scene, "Middle", new Vector3(0, 0, 6), new Vector3(1, 1, 1)),
					Box(scene, "Far", new Vector3(0, 0, 9), new Vector3(1, 1, 1)),
				};
				Vector3 origin = kOrigin;
				Vector3 forward = new Vector3(0, 0, 1);
				RaycastHit[] all = Physics.INTERNAL_CALL_RaycastAll(ref origin, ref forward, 100, -1);
				Assert.AreEqual(3, all.Length);
				foreach (BoxCollider box in boxes)
				{
					int found = 0;
					foreach (RaycastHit hit in all)
					{
						if (object.ReferenceEquals(hit.collider, box))
						{
							++found;
							Near(box.transform.position.z - 0.5f, hit.distance, box.name);
						}
					}
					Assert.AreEqual(1, found);
				}
				// The next query does not change the array already returned.
				Vector3 fromMiddle = Below(new Vector3(0, 0, 7));
				RaycastHit[] fewer = Physics.INTERNAL_CALL_RaycastAll(ref fromMiddle, ref forward, 100, -1);
				Assert.AreEqual(1, fewer.Length);
				Assert.AreSame(boxes[2], fewer[0].collider);
				Assert.AreEqual(3, all.Length);
				Assert.IsNotNull(all[2].collider);
			}
		}

		[Test]
		public static void OverlapAndCheckQueriesUseTheExactShapes()
		{
			using (TestScene scene = new TestScene())
			{
				// Its corner (1, 1, 0) lies within the sphere's bounds, not within the sphere.
				Box(scene, "Corner", new Vector3(2, 2, 0), new Vector3(2, 2, 2));
				BoxCollider face = Box(scene, "Face", new Vector3(0, 0, 1.9f), new Vector3(2, 2, 2));
				Vector3 centre = kOrigin;
				Collider[] found = Physics.INTERNAL_CALL_OverlapSphere(ref centre, 1.2f, -1);
				Assert.AreEqual(1, found.Length);
				Assert.AreSame(face, found[0]);
				Assert.AreEqual(0, Physics.INTERNAL_CALL_OverlapSphere(ref centre, 1.2f, 0).Length);
				Assert.IsTrue(Physics.INTERNAL_CALL_CheckSphere(ref centre, 1.2f, -1), "sphere meets the face");
				Assert.IsFalse(Physics.INTERNAL_CALL_CheckSphere(ref centre, 0.8f, -1), "smaller sphere");
				Vector3 start = Below(new Vector3(-3, 0, -0.5f));
				Vector3 end = Below(new Vector3(3, 0, -0.5f));
				Assert.IsFalse(Physics.INTERNAL_CALL_CheckCapsule(ref start, ref end, 0.5f, -1), "capsule in front");
				Assert.IsTrue(Physics.INTERNAL_CALL_CheckCapsule(ref start, ref end, 1.5f, -1), "thicker capsule");
			}
		}

		[Test]
		public static void AColliderCastsOnlyAgainstItself()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider box = Box(scene, "Own", new Vector3(0, 0, 4.5f), new Vector3(1, 1, 1));
				Box(scene, "InFront", new Vector3(0, 0, 2), new Vector3(1, 1, 1));
				Ray ray = MakeRay(kOrigin, new Vector3(0, 0, 1));
				ray.m_Direction = new Vector3(0, 0, 10);
				RaycastHit hit;
				Assert.IsTrue(Collider.INTERNAL_CALL_Internal_Raycast(box, ref ray, out hit, 5), "unnormalised ray");
				Near(4, hit.distance, "distance");
				Assert.AreSame(box, hit.collider);
				Ray none = new Ray();
				Assert.IsFalse(Collider.INTERNAL_CALL_Internal_Raycast(box, ref none, out hit, 100), "a default ray");
				Assert.IsNull(hit.collider);

				// The collider in the way of the scene's ray is not its own.
				Vector3 origin = kOrigin;
				Vector3 forward = new Vector3(0, 0, 1);
				Assert.IsTrue(Physics.INTERNAL_CALL_Internal_Raycast(ref origin, ref forward, out hit, 100, -1), "scene");
				Assert.AreEqual("InFront", hit.collider.name);

				Native.DestroyImmediate(box);
				Assert.Throws<NullReferenceException>(delegate { Collider.INTERNAL_CALL_Internal_Raycast(box, ref ray, out hit, 5); });
				Assert.IsNull(hit.collider);
				Vector2 uv = new Vector2(0.5f, 0.5f);
				Vector3 point = kZero;
				Vector2 result;
				RaycastHit.INTERNAL_CALL_CalculateRaycastTexCoord(out result, box, ref uv, ref point, 0, 0);
				Assert.AreEqual(Vector2.zero, result);
				RaycastHit.INTERNAL_CALL_CalculateRaycastTexCoord(out result, null, ref uv, ref point, 0, 1);
				Assert.AreEqual(Vector2.zero, result);
			}
		}

		[Test]
		public static void AHitOnABodysColliderNamesTheBodysTransform()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject parent = scene.Create("Body");
				parent.transform.position = kOrigin;
				Rigidbody body = (Rigidbody)Native.AddComponent(parent, "Rigidbody");
				body.useGravity = false;
				GameObject child = scene.Create("Part");
				child.transform.parent = parent.transform;
				child.transform.position = Below(new Vector3(0, 0, 5));
				BoxCollider part = (BoxCollider)Native.AddComponent(child, "BoxCollider");
				Assert.AreSame(body, part.attachedRigidbody);
				RaycastHit hit;
				Assert.IsTrue(Physics.Raycast(MakeRay(kOrigin, new Vector3(0, 0, 1)), out hit, 100), "hit");
				Assert.AreSame(part, hit.collider);
				Assert.AreSame(body, hit.rigidbody);
				Assert.AreSame(parent.transform, hit.transform);
			}
		}

		[Test]
		public static void IgnoreCollisionResolvesBothCollidersFirst()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider a = Box(scene, "A", kZero, new Vector3(1, 1, 1));
				BoxCollider b = Box(scene, "B", new Vector3(3, 0, 0), new Vector3(1, 1, 1));
				Physics.INTERNAL_CALL_IgnoreCollision(a, b, true);
				Physics.INTERNAL_CALL_IgnoreCollision(a, b, false);
				Assert.Throws<NullReferenceException>(delegate { Physics.INTERNAL_CALL_IgnoreCollision(a, null, true); });
				Assert.Throws<NullReferenceException>(delegate { Physics.INTERNAL_CALL_IgnoreCollision(null, b, true); });
			}
		}

		[Test]
		public static void ColliderPropertiesRoundTrip()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider box = Box(scene, "Box", new Vector3(1, 2, 3), new Vector3(2, 4, 6));
				box.center = new Vector3(0, 1, 0);
				Near(new Vector3(0, 1, 0), box.center, "box center");
				Near(new Vector3(2, 4, 6), box.size, "box size");
				Bounds bounds = box.bounds;
				Near(Below(new Vector3(1, 3, 3)), bounds.m_Center, "bounds center");
				Near(new Vector3(1, 2, 3), bounds.m_Extents, "bounds extents");
				Vector3 far = Below(new Vector3(10, 3, 3));
				Near(Below(new Vector3(2, 3, 3)), box.INTERNAL_CALL_ClosestPointOnBounds(ref far), "closest point");
				box.isTrigger = true;
				Assert.IsTrue(box.isTrigger, "isTrigger");
				box.isTrigger = false;
				Assert.IsNull(box.attachedRigidbody);

				SphereCollider sphere = (SphereCollider)Native.AddComponent(scene.Create("Sphere"), "SphereCollider");
				sphere.transform.localScale = new Vector3(2, 2, 2);
				sphere.radius = 0.75f;
				sphere.center = new Vector3(1, 0, 0);
				Assert.AreEqual(0.75f, sphere.radius);
				Near(new Vector3(1, 0, 0), sphere.center, "sphere center");

				CapsuleCollider capsule = (CapsuleCollider)Native.AddComponent(scene.Create("Capsule"), "CapsuleCollider");
				capsule.transform.localScale = new Vector3(3, 3, 3);
				capsule.radius = 0.25f;
				capsule.height = 3;
				capsule.direction = 2;
				capsule.center = new Vector3(0, 0, 1);
				// Stored values, not the scaled ones.
				Assert.AreEqual(0.25f, capsule.radius);
				Assert.AreEqual(3.0f, capsule.height);
				Assert.AreEqual(2, capsule.direction);
				Near(new Vector3(0, 0, 1), capsule.center, "capsule center");

				RaycastCollider segment = (RaycastCollider)Native.AddComponent(scene.Create("Segment"), "RaycastCollider");
				segment.length = 2.5f;
				segment.center = new Vector3(0, 0.5f, 0);
				Assert.AreEqual(2.5f, segment.length);
				Near(new Vector3(0, 0.5f, 0), segment.center, "segment center");
			}
		}

		[Test]
		public static void AColliderGetsItsOwnMaterialOnItsFirstRead()
		{
			using (TestScene scene = new TestScene())
			{
				BoxCollider plain = Box(scene, "Plain", kZero, new Vector3(1, 1, 1));
				PhysicMaterial own = plain.material;
				Assert.AreEqual("Default (Instance)", own.name);
				Assert.AreSame(own, plain.material);
				Assert.AreSame(own, plain.sharedMaterial);

				PhysicMaterial ice = new PhysicMaterial();
				PhysicMaterial.INTERNAL_CALL_Internal_CreateDynamicsMaterial(ice, "Ice");
				try
				{
					BoxCollider first = Box(scene, "First", new Vector3(3, 0, 0), new Vector3(1, 1, 1));
					BoxCollider second = Box(scene, "Second", new Vector3(6, 0, 0), new Vector3(1, 1, 1));
					first.sharedMaterial = ice;
					second.sharedMaterial = ice;
					Assert.AreSame(ice, first.sharedMaterial);
					PhysicMaterial firstOwn = first.material;
					PhysicMaterial secondOwn = second.material;
					Assert.AreEqual("Ice (Instance)", firstOwn.name);
					Assert.IsFalse(object.ReferenceEquals(firstOwn, secondOwn), "two colliders, two copies");
					Assert.AreSame(firstOwn, first.sharedMaterial);
					first.material = null;
					Assert.IsNull(first.sharedMaterial);
				}
				finally
				{
					Native.DestroyImmediate(ice);
				}
			}
		}

		[Test]
		public static void ADestroyedColliderRaisesNullReference()
		{
			BoxCollider box;
			using (TestScene scene = new TestScene())
				box = Box(scene, "Gone", kZero, new Vector3(1, 1, 1));
			NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { box.size = new Vector3(1, 1, 1); });
			Assert.AreEqual("", raised.Message);
			Assert.Throws<NullReferenceException>(delegate { bool unused = box.isTrigger; });
		}

		// The game's use: a finger on each house of the first scene, cast
		// from the main camera, names that house's walls; the box on layer
		// 2 in front of the left house is passed over.
		[Test]
		public static void ATouchOnEachHouseNamesItsWalls()
		{
			Transform street = GameObject.Find("Street").transform;
			GameObject blocker = GameObject.Find("Raycast Blocker");
			Assert.IsNotNull(blocker);
			Assert.AreEqual(2, blocker.layer);
			int houses = 0;
			foreach (Transform house in street)
			{
				if (house.name != "House")
					continue;
				++houses;
				float x = house.position.x;
				// A point of the walls' front, toward the middle of the street, clear of the door.
				Vector3 front = new Vector3(x + (x > 0.1f ? -1.2f : 1.2f), 2.2f, house.position.z - 2.0f);
				Vector3 screen = Camera.main.INTERNAL_CALL_WorldToScreenPoint(ref front);
				Assert.IsTrue(screen.x > 0 && screen.x < 320 && screen.y > 0 && screen.y < 480, "on screen: " + screen);
				string touchFile = Path.GetTempFileName();
				try
				{
					// The script's Y runs down from the window's top.
					File.WriteAllText(touchFile, string.Format(System.Globalization.CultureInfo.InvariantCulture,
						"# TIME FINGER PHASE X Y\n2 1 began {0} {1}\n3 1 ended {0} {1}\n", (int)screen.x, 480 - (int)screen.y));
					Native.PlayInputScripts(touchFile, null);
					Native.RunFrames(2);
					Assert.AreEqual(1, iPhoneInput.touchCount);
					Vector2 finger = iPhoneInput.GetTouch(0).position;
					Ray ray = Camera.main.ScreenPointToRay(new Vector3(finger.x, finger.y, 0));
					RaycastHit hit;
					Assert.IsTrue(Physics.Raycast(ray, out hit, 100), "a hit on the house at " + x);
					Assert.AreEqual("Walls", hit.transform.name);
					Assert.AreSame(house, hit.transform.parent);
					if (x < -0.1f)
					{
						Assert.IsTrue(Physics.Raycast(ray, out hit, 100, -1), "every layer");
						Assert.AreSame(blocker.transform, hit.transform);
					}
					// The finger leaves at the script's own end, so the next
					// test starts with no touch down.
					Native.RunFrames(2);
					Assert.AreEqual(0, iPhoneInput.touchCount);
				}
				finally
				{
					Native.StopInputScripts();
					Native.RunFrames(2);
					File.Delete(touchFile);
				}
			}
			Assert.AreEqual(3, houses);
		}
	}
}
