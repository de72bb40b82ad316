using System;
using VorlanEngine;

namespace VorlanTests
{
	// A rigid body asleep on a floor falls as soon as the floor stops holding
	// it, whatever takes the floor away. Everything lies far from the first
	// scene's street.
	public static class PhysicsWakeTests
	{
		static readonly Vector3 kOrigin = new Vector3(300, -40, 0);

		delegate void Change(BoxCollider floor, BoxCollider box, BoxCollider lower);

		sealed class Case
		{
			public string what;
			public bool stacked;   // the box stands on a lower box instead
			public Change change;

			public Case(string what, bool stacked, Change change)
			{
				this.what = what;
				this.stacked = stacked;
				this.change = change;
			}
		}

		static BoxCollider Box(TestScene scene, string name, Vector3 position, Vector3 size, bool body)
		{
			GameObject go = scene.Create(name);
			go.transform.position = kOrigin + position;
			if (body)
				Native.AddComponent(go, "Rigidbody");
			BoxCollider box = (BoxCollider)Native.AddComponent(go, "BoxCollider");
			box.size = size;
			return box;
		}

		[Test]
		public static void ABodyAsleepOnAFloorFallsWhenTheFloorStopsHoldingIt()
		{
			Case[] cases = {
				new Case("floor destroyed", false, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { VorlanEngine.Object.Destroy(floor.gameObject); }),
				new Case("floor deactivated", false, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { floor.gameObject.active = false; }),
				new Case("floor moved away", false, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { floor.transform.position = kOrigin + new Vector3(0, -0.5f, 30); }),
				new Case("floor made a trigger", false, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { floor.isTrigger = true; }),
				// Layer 3 does not collide with itself.
				new Case("floor put on the box's layer 3", false, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { floor.gameObject.layer = 3; }),
				new Case("collision ignored", false, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { Physics.INTERNAL_CALL_IgnoreCollision(box, floor, true); }),
				new Case("lower box destroyed", true, delegate(BoxCollider floor, BoxCollider box, BoxCollider lower) { VorlanEngine.Object.Destroy(lower.gameObject); }),
			};
			foreach (Case c in cases)
			{
				using (TestScene scene = new TestScene())
				{
					BoxCollider floor = Box(scene, "Floor", new Vector3(0, -0.5f, 0), new Vector3(6, 1, 6), false);
					BoxCollider lower = c.stacked ? Box(scene, "Lower", new Vector3(0, 0.5f, 0), new Vector3(1, 1, 1), true) : null;
					BoxCollider box = Box(scene, "Box", new Vector3(0, c.stacked ? 1.5f : 0.5f, 0), new Vector3(1, 1, 1), true);
					box.gameObject.layer = 3;
					Rigidbody body = box.rigidbody;
					for (int frame = 0; frame < 180 && !body.INTERNAL_CALL_IsSleeping(); ++frame)
						Native.RunFrames(1);
					Assert.IsTrue(body.INTERNAL_CALL_IsSleeping(), c.what + ": asleep on its floor within 3 s");
					float before = body.position.y;

					c.change(floor, box, lower);
					Native.RunFrames(30);
					Assert.IsTrue(body.position.y < before - 0.5f, c.what + ": fell from " + before + " to " + body.position.y);
				}
			}
		}
	}
}
