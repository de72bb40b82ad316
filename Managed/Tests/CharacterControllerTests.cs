using System;
using VorlanEngine;

namespace VorlanTests
{
	// Character controllers as scripts move them: the collision flags, the
	// "OnControllerColliderHit" messages sent before Move returns, pushing,
	// and what scripts may destroy from inside those messages.
	public static class CharacterControllerTests
	{
		static BoxCollider Box(TestScene scene, string name, Vector3 position, Vector3 size)
		{
			GameObject go = scene.Create(name);
			go.transform.position = position;
			BoxCollider box = (BoxCollider)Native.AddComponent(go, "BoxCollider");
			box.size = size;
			return box;
		}

		static CharacterController Controller(TestScene scene, string name, Vector3 position)
		{
			GameObject go = scene.Create(name);
			go.transform.position = position;
			scene.Add<ControllerHitRecorder>(go);
			return (CharacterController)Native.AddComponent(go, "CharacterController");
		}

		static int Move(CharacterController controller, Vector3 motion)
		{
			return controller.INTERNAL_CALL_Move(ref motion);
		}

		static void Clear()
		{
			ControllerHitRecorder.received.Clear();
			ControllerHitRecorder.names.Clear();
			ControllerHitRecorder.push = false;
			ControllerHitRecorder.destroy = null;
		}

		[Test]
		public static void AWallIsReportedBeforeMoveReturns()
		{
			Clear();
			using (TestScene scene = new TestScene())
			{
				Box(scene, "Floor", new Vector3(0, -0.5f, 0), new Vector3(20, 1, 20));
				BoxCollider wall = Box(scene, "Wall", new Vector3(3, 1, 0), new Vector3(1, 4, 4));
				CharacterController controller = Controller(scene, "Walker", new Vector3(0, 1.2f, 0));
				Assert.AreEqual(1, Move(controller, new Vector3(5, 0, 0)));
				Assert.AreEqual("Wall", string.Join(", ", ControllerHitRecorder.names.ToArray()));
				ControllerColliderHit hit = ControllerHitRecorder.received[0];
				Assert.AreSame(controller, hit.controller);
				Assert.AreSame(wall, hit.collider);
				Assert.IsTrue(Math.Abs(hit.normal.x + 1) < 1e-3f, "normal " + hit.normal);
				Assert.IsTrue(Math.Abs(hit.moveDirection.x - 1) < 1e-5f, "direction " + hit.moveDirection);
				Assert.IsTrue(Math.Abs(hit.moveLength - 5) < 1e-5f, "length " + hit.moveLength);
				Assert.IsTrue(Math.Abs(hit.point.x - 2.5f) < 0.01f, "point " + hit.point);
				Assert.AreEqual(1, controller.collisionFlags);
				Assert.IsFalse(controller.isGrounded, "grounded after the wall");

				// Landing on the floor.
				Clear();
				Assert.AreEqual(4, Move(controller, new Vector3(0, -1, 0)));
				Assert.IsTrue(controller.isGrounded, "grounded after landing");
				Assert.AreEqual("Floor", string.Join(", ", ControllerHitRecorder.names.ToArray()));
			}
			Clear();
		}

		[Test]
		public static void APushMovesADynamicBox()
		{
			Clear();
			using (TestScene scene = new TestScene())
			{
				Box(scene, "Floor", new Vector3(0, -0.5f, 0), new Vector3(20, 1, 20));
				BoxCollider crate = Box(scene, "Crate", new Vector3(1.5f, 0.5f, 0), new Vector3(1, 1, 1));
				Native.AddComponent(crate.gameObject, "Rigidbody");
				CharacterController controller = Controller(scene, "Pusher", new Vector3(0, 1.1f, 0));
				Native.RunFrames(10);
				float before = crate.transform.position.x;
				ControllerHitRecorder.push = true;
				Move(controller, new Vector3(0.5f, 0, 0));
				Assert.AreEqual("Crate", string.Join(", ", ControllerHitRecorder.names.ToArray()));
				Native.RunFrames(5);
				Assert.IsTrue(crate.transform.position.x > before + 0.05f, "pushed from " + before + " to " + crate.transform.position.x);
			}
			Clear();
		}

		[Test]
		public static void TouchingAnotherControllerSendsNothing()
		{
			Clear();
			using (TestScene scene = new TestScene())
			{
				CharacterController mover = Controller(scene, "Mover", new Vector3(0, 5, 0));
				Controller(scene, "Standing", new Vector3(2, 5, 0));
				Assert.AreEqual(1, Move(mover, new Vector3(3, 0, 0)));
				Assert.AreEqual(0, ControllerHitRecorder.received.Count);
			}
			Clear();
		}

		[Test]
		public static void ScriptsMayDestroyAnythingImmediatelyFromTheHit()
		{
			foreach (string what in new string[] { "own game object", "controller", "hit game object", "hit collider" })
			{
				Clear();
				using (TestScene scene = new TestScene())
				{
					Box(scene, "Floor", new Vector3(0, -0.5f, 0), new Vector3(20, 1, 20));
					Box(scene, "Wall", new Vector3(1.2f, 1, 0), new Vector3(1, 4, 4));
					CharacterController controller = Controller(scene, "Walker", new Vector3(0, 1.2f, 0));
					ControllerHitRecorder.destroy = what;
					// The wall (sideways), then the floor (down): the first hit destroys.
					int flags = Move(controller, new Vector3(1, -0.5f, 0));
					Assert.AreEqual(5, flags, what);
					if (what == "own game object" || what == "controller")
					{
						Assert.AreEqual(1, ControllerHitRecorder.received.Count, what);
						Assert.IsTrue(controller == null, what + ": the controller is gone");
					}
					else
					{
						Assert.AreEqual("Wall, Floor", string.Join(", ", ControllerHitRecorder.names.ToArray()), what);
						Assert.IsTrue(controller.isGrounded, what);
						if (what == "hit game object")
							Assert.IsNull(GameObject.Find("Wall"));
					}
					Native.RunFrames(1);
				}
			}
			Clear();
		}

		[Test]
		public static void AnInactiveControllerDoesNotMove()
		{
			Clear();
			using (TestScene scene = new TestScene())
			{
				CharacterController controller = Controller(scene, "Sleeper", new Vector3(0, 5, 0));
				controller.gameObject.active = false;
				Assert.AreEqual(0, Move(controller, new Vector3(3, 0, 0)));
				Assert.AreEqual(new Vector3(0, 5, 0), controller.transform.position);
			}
			Clear();
		}

		[Test]
		public static void PropertiesRoundTrip()
		{
			using (TestScene scene = new TestScene())
			{
				CharacterController controller = Controller(scene, "Settings", new Vector3(0, 5, 0));
				Assert.AreEqual(0.3f, controller.radius);
				Assert.AreEqual(2.0f, controller.height);
				Assert.AreEqual(90.0f, controller.slopeLimit);
				Assert.AreEqual(0.3f, controller.stepOffset);
				Assert.IsTrue(controller.detectCollisions, "detects collisions");
				controller.radius = 0.4f;
				controller.height = 3.0f;
				controller.center = new Vector3(0, 1, 0);
				controller.slopeLimit = 45.0f;
				controller.stepOffset = 0.2f;
				controller.detectCollisions = false;
				Assert.AreEqual(0.4f, controller.radius);
				Assert.AreEqual(3.0f, controller.height);
				Assert.AreEqual(new Vector3(0, 1, 0), controller.center);
				Assert.AreEqual(45.0f, controller.slopeLimit);
				Assert.AreEqual(0.2f, controller.stepOffset);
				Assert.IsFalse(controller.detectCollisions, "detects no collisions");
				Vector3 speed = new Vector3(0, 0, 0);
				Assert.IsFalse(controller.INTERNAL_CALL_SimpleMove(ref speed), "grounded in the air");
				Assert.IsTrue(controller.velocity.y < 0, "falling: " + controller.velocity);
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(controller, false);
				Assert.Throws<NullReferenceException>(delegate { controller.radius = 1.0f; });
			}
		}
	}
}
