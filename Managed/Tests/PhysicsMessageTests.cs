using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// Collision and trigger messages as scripts receive them after a physics
	// step, and what scripts may do from inside them.
	public static class PhysicsMessageTests
	{
		static List<PhysicsMessage> Received
		{
			get { return PhysicsMessageRecorder.received; }
		}

		static void Near(Vector3 expected, Vector3 actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected.x - actual.x) < 1e-4f && Math.Abs(expected.y - actual.y) < 1e-4f && Math.Abs(expected.z - actual.z) < 1e-4f,
				what + ": expected " + expected + ", got " + actual);
		}

		static Vector3 Negated(Vector3 v)
		{
			return new Vector3(-v.x, -v.y, -v.z);
		}

		static BoxCollider Box(GameObject go, Vector3 position, Vector3 size)
		{
			go.transform.position = position;
			BoxCollider box = (BoxCollider)Native.AddComponent(go, "BoxCollider");
			box.size = size;
			return box;
		}

		// A static floor, its top at y = 0, made first.
		static BoxCollider Floor(TestScene scene)
		{
			GameObject floor = scene.Create("Floor");
			scene.Add<PhysicsMessageRecorder>(floor);
			return Box(floor, new Vector3(0, -0.5f, 0), new Vector3(6, 1, 6));
		}

		// A body whose own box is first and whose child "Foot" lands 0.1 below it.
		static Rigidbody Faller<T>(TestScene scene) where T : PhysicsMessageRecorder
		{
			GameObject faller = scene.Create("Faller");
			scene.Add<T>(faller);
			Rigidbody body = (Rigidbody)Native.AddComponent(faller, "Rigidbody");
			Box(faller, new Vector3(0, 2.1f, 0), new Vector3(1, 1, 1));
			GameObject foot = scene.Create("Foot");
			foot.transform.parent = faller.transform;
			Box(foot, new Vector3(0, 0.6f, 0), new Vector3(1, 1, 1));
			return body;
		}

		// Runs frames until a message arrives (one step per frame at most).
		static void RunUntilReceived()
		{
			for (int frame = 0; frame < 120 && Received.Count == 0; ++frame)
				Native.RunFrames(1);
			Assert.IsTrue(Received.Count > 0, "a message within 2 s");
		}

		static string Names()
		{
			List<string> names = new List<string>();
			foreach (PhysicsMessage m in Received)
				names.Add(m.ToString());
			return string.Join(", ", names.ToArray());
		}

		[Test]
		public static void BothSidesGetEnterThenStayInTheLandingStepAndSeeEachOther()
		{
			Received.Clear();
			using (TestScene scene = new TestScene())
			{
				BoxCollider floor = Floor(scene);
				Rigidbody body = Faller<PhysicsMessageRecorder>(scene);
				RunUntilReceived();
				Assert.AreEqual("OnCollisionEnter Floor<-Faller, OnCollisionEnter Faller<-Floor, OnCollisionStay Floor<-Faller, OnCollisionStay Faller<-Floor", Names());

				Collision toFloor = Received[0].collision;
				Collision toBody = Received[1].collision;
				// The body's message names its first collider, though its foot touches.
				Assert.AreSame(body.collider, toFloor.collider);
				Assert.AreSame(body, toFloor.rigidbody);
				Assert.AreSame(floor, toBody.collider);
				Assert.IsNull(toBody.rigidbody);
				Near(Negated(toFloor.relativeVelocity), toBody.relativeVelocity, "relative velocities");

				Assert.IsTrue(toFloor.contacts.Length > 0, "contacts");
				Assert.AreEqual(toFloor.contacts.Length, toBody.contacts.Length);
				Collider foot = GameObject.Find("Foot").transform.collider;
				for (int i = 0; i < toFloor.contacts.Length; ++i)
				{
					ContactPoint floorSide = toFloor.contacts[i];
					ContactPoint bodySide = toBody.contacts[i];
					Near(floorSide.point, bodySide.point, "points");
					Near(Negated(floorSide.normal), bodySide.normal, "normals");
					Assert.AreSame(floor, floorSide.thisCollider);
					Assert.AreSame(foot, floorSide.otherCollider);
					Assert.AreSame(foot, bodySide.thisCollider);
					Assert.AreSame(floor, bodySide.otherCollider);
					Assert.IsTrue(Math.Abs(floorSide.point.y) < 0.05f, "on the floor's top: " + floorSide.point);
				}
				int counted = 0;
				foreach (ContactPoint unused in toFloor)
					++counted;
				Assert.AreEqual(toFloor.contacts.Length, counted);
				// Each receiver has its own object.
				Assert.IsFalse(object.ReferenceEquals(Received[0].collision, Received[2].collision), "a new Collision per call");

				// Lifted off: Exit to both sides.
				Received.Clear();
				body.isKinematic = true;
				body.transform.position = new Vector3(0, 5, 0);
				Native.RunFrames(3);
				Assert.Contains("OnCollisionExit Floor<-Faller, OnCollisionExit Faller<-Floor", Names());
			}
			Received.Clear();
		}

		[Test]
		public static void TriggersTellTheTriggerFirstThenTheOthersBody()
		{
			Received.Clear();
			using (TestScene scene = new TestScene())
			{
				GameObject gate = scene.Create("Gate");
				scene.Add<PhysicsMessageRecorder>(gate);
				BoxCollider gateBox = Box(gate, new Vector3(0, 0, 0), new Vector3(2, 2, 2));
				gateBox.isTrigger = true;
				GameObject ball = scene.Create("Ball");
				scene.Add<PhysicsMessageRecorder>(ball);
				ball.transform.position = new Vector3(0, 1.4f, 0);
				Native.AddComponent(ball, "Rigidbody");
				SphereCollider ballShape = (SphereCollider)Native.AddComponent(ball, "SphereCollider");
				ballShape.radius = 0.25f;
				RunUntilReceived();
				Assert.AreEqual("OnTriggerEnter Gate<-Ball, OnTriggerEnter Ball<-Gate", Names());
				Assert.AreSame(ballShape, Received[0].collider);
				Assert.AreSame(gateBox, Received[1].collider);
				// It falls through: stays, then leaves, never collides.
				Native.RunFrames(90);
				string all = Names();
				Assert.Contains("OnTriggerStay Gate<-Ball, OnTriggerStay Ball<-Gate", all);
				Assert.Contains("OnTriggerExit Gate<-Ball, OnTriggerExit Ball<-Gate", all);
				Assert.IsFalse(all.Contains("OnCollision"), all);
				Assert.IsTrue(ball.transform.position.y < -1.5f, "fell through: " + ball.transform.position);
			}
			Received.Clear();
		}

		[Test]
		public static void ScriptsMayDestroyEitherSideFromInsideAMessage()
		{
			string[] cases = { "other game object", "other collider", "own game object", "own collider", "own body" };
			foreach (string what in cases)
			{
				Received.Clear();
				PhysicsDestroyer.what = what;
				PhysicsDestroyer.immediately = false;
				using (TestScene scene = new TestScene())
				{
					BoxCollider floor = Floor(scene);
					Rigidbody body = Faller<PhysicsDestroyer>(scene);
					Collider bodyBox = body.collider;
					GameObject bodyObject = body.gameObject;
					GameObject floorObject = floor.gameObject;
					RunUntilReceived();
					// Every record of the step was still delivered.
					Assert.AreEqual(4, Received.Count);
					Native.RunFrames(2);
					VorlanEngine.Object gone = what == "other game object" ? (VorlanEngine.Object)floorObject
						: what == "other collider" ? (VorlanEngine.Object)floor
						: what == "own game object" ? (VorlanEngine.Object)bodyObject
						: what == "own collider" ? (VorlanEngine.Object)bodyBox : body;
					Assert.IsFalse(Native.IsAlive(gone), what + " destroyed");
					Native.RunFrames(5);
				}
			}
			// The floor destroys the body that is about to receive the same record.
			Received.Clear();
			using (TestScene scene = new TestScene())
			{
				GameObject floor = scene.Create("Floor");
				scene.Add<PhysicsDestroyer>(floor);
				PhysicsDestroyer.what = "other body";
				Box(floor, new Vector3(0, -0.5f, 0), new Vector3(6, 1, 6));
				Rigidbody body = Faller<PhysicsMessageRecorder>(scene);
				RunUntilReceived();
				Assert.AreEqual("OnCollisionEnter Floor<-Faller, OnCollisionEnter Faller<-Floor, OnCollisionStay Floor<-Faller, OnCollisionStay Faller<-Floor", Names());
				Native.RunFrames(2);
				Assert.IsFalse(Native.IsAlive(body), "body destroyed");
				Native.RunFrames(5);
			}
			Received.Clear();
		}

		[Test]
		public static void DestroyImmediateInsideAMessageIsRefused()
		{
			Received.Clear();
			PhysicsDestroyer.what = "own game object";
			PhysicsDestroyer.immediately = true;
			try
			{
				using (TestScene scene = new TestScene())
				{
					Floor(scene);
					Rigidbody body = Faller<PhysicsDestroyer>(scene);
					Native.BeginConsoleCapture();
					RunUntilReceived();
					string console = Native.EndConsoleCapture();
					Assert.Contains("Destroying object immediately is not permitted during physics trigger and contact callbacks. You must use Destroy instead.", console);
					// The later records of the step still reached it.
					Assert.AreEqual("OnCollisionEnter Floor<-Faller, OnCollisionEnter Faller<-Floor, OnCollisionStay Floor<-Faller, OnCollisionStay Faller<-Floor", Names());
					Assert.IsTrue(Native.IsAlive(body), "still alive");
				}
			}
			finally
			{
				PhysicsDestroyer.immediately = false;
			}
			Received.Clear();
		}
	}
}
