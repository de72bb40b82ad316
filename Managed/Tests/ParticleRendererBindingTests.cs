using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The particle renderer bindings (frames and curves cross as copies) and
	// the collision messages of the world particle collider, with scripts that
	// destroy or deactivate things from inside them.
	public static class ParticleRendererBindingTests
	{
		[Test]
		public static void TheFrameTableRoundTripsAndTheTileSettersLeaveIt()
		{
			GameObject go = Native.CreateGameObject("Particles");
			try
			{
				ParticleRenderer renderer = (ParticleRenderer)Native.AddComponent(go, "ParticleRenderer");
				Assert.AreEqual(0, renderer.uvTiles.Length);
				Rect[] frames = { new Rect(0, 0.5f, 0.25f, 0.5f), new Rect(0.25f, 0.5f, 0.25f, 0.5f), new Rect(0.5f, 0, 0.5f, 0.5f) };
				renderer.uvTiles = frames;
				Rect[] read = renderer.uvTiles;
				Assert.AreEqual(3, read.Length);
				for (int i = 0; i < 3; ++i)
					Assert.AreEqual(frames[i], read[i]);
				Assert.IsTrue(!System.Object.ReferenceEquals(read, renderer.uvTiles), "a new array each read");

				renderer.uvAnimationXTile = 4;
				renderer.uvAnimationYTile = 4;
				Assert.AreEqual(4, renderer.uvAnimationXTile);
				Assert.AreEqual(3, renderer.uvTiles.Length);
				Assert.Throws<NullReferenceException>(delegate { renderer.uvTiles = null; });
				Assert.AreEqual(3, renderer.uvTiles.Length);
				renderer.uvTiles = new Rect[0];
				Assert.AreEqual(0, renderer.uvTiles.Length);

				renderer.particleRenderMode = 3;
				renderer.lengthScale = 4.0f;
				renderer.velocityScale = 0.5f;
				renderer.cameraVelocityScale = 0.25f;
				renderer.maxParticleSize = 0.75f;
				renderer.uvAnimationCycles = 2.0f;
				Assert.AreEqual(3, renderer.particleRenderMode);
				Assert.AreEqual(4.0f, renderer.lengthScale);
				Assert.AreEqual(0.5f, renderer.velocityScale);
				Assert.AreEqual(0.25f, renderer.cameraVelocityScale);
				Assert.AreEqual(0.75f, renderer.maxParticleSize);
				Assert.AreEqual(2.0f, renderer.uvAnimationCycles);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void CurvesAreCopiesEitherWayAndNullClears()
		{
			GameObject go = Native.CreateGameObject("Particles");
			try
			{
				ParticleRenderer renderer = (ParticleRenderer)Native.AddComponent(go, "ParticleRenderer");
				AnimationCurve first = renderer.widthCurve;
				Assert.IsNotNull(first);
				Assert.AreEqual(0, first.length);
				Assert.IsTrue(!System.Object.ReferenceEquals(first, renderer.widthCurve), "a new curve each read");

				// A read curve changed applies only once assigned back.
				first.INTERNAL_CALL_AddKey(0, 1);
				first.INTERNAL_CALL_AddKey(1, 3);
				Assert.AreEqual(0, renderer.widthCurve.length);
				renderer.widthCurve = first;
				AnimationCurve width = renderer.widthCurve;
				Assert.AreEqual(2, width.length);
				Assert.AreEqual(3.0f, width.INTERNAL_CALL_Evaluate(1));
				first.INTERNAL_CALL_AddKey(2, 5);
				Assert.AreEqual(2, renderer.widthCurve.length);

				AnimationCurve turn = new AnimationCurve();
				turn.INTERNAL_CALL_AddKey(0, 90);
				turn.INTERNAL_CALL_AddKey(1, 90);
				renderer.rotationCurve = turn;
				renderer.heightCurve = turn;
				Assert.AreEqual(2, renderer.rotationCurve.length);
				Assert.AreEqual(2, renderer.heightCurve.length);
				renderer.widthCurve = null;
				renderer.rotationCurve = null;
				Assert.AreEqual(0, renderer.widthCurve.length);
				Assert.AreEqual(0, renderer.rotationCurve.length);
				Assert.AreEqual(2, renderer.heightCurve.length);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		static List<string> Received
		{
			get { return ParticleCollisionRecorder.received; }
		}

		// A static floor, its top at y = 0.
		static GameObject Floor(TestScene scene, bool destroyer)
		{
			GameObject floor = scene.Create("Floor");
			if (destroyer)
				scene.Add<ParticleCollisionDestroyer>(floor);
			else
				scene.Add<ParticleCollisionRecorder>(floor);
			floor.transform.position = new Vector3(0, -0.5f, 0);
			BoxCollider box = (BoxCollider)Native.AddComponent(floor, "BoxCollider");
			box.size = new Vector3(20, 1, 20);
			return floor;
		}

		// A system whose collider sends messages, with one particle that crosses
		// the floor in the next frame of 1/60 s.
		static GameObject FallingSystem(TestScene scene, string name, float x, bool destroyer, bool messages)
		{
			GameObject go = scene.Create(name);
			if (destroyer)
				scene.Add<ParticleCollisionDestroyer>(go);
			else
				scene.Add<ParticleCollisionRecorder>(go);
			ParticleEmitter emitter = (ParticleEmitter)Native.AddComponent(go, "EllipsoidParticleEmitter");
			emitter.emit = false;
			Native.AddComponent(go, "ParticleAnimator");
			Native.SetParticleCollisionMessages(Native.AddComponent(go, "WorldParticleCollider"), messages);
			emitter.Emit(new Vector3(x, 0.2f, 0), new Vector3(0, -30, 0), 0.5f, 10.0f, Color.white);
			return go;
		}

		[Test]
		public static void TheSystemAndTheObjectHitEachHearOfTheOther()
		{
			Received.Clear();
			using (TestScene scene = new TestScene())
			{
				Floor(scene, false);
				FallingSystem(scene, "Quiet", 2, false, false);
				GameObject system = FallingSystem(scene, "System", 0, false, true);
				Native.RunFrames(1);
				Assert.AreEqual("System < Floor, Floor < System", string.Join(", ", Received.ToArray()));
				ParticleEmitter emitter = (ParticleEmitter)system.GetComponent(typeof(ParticleEmitter));
				Assert.AreEqual(1, emitter.particleCount);
				Assert.IsTrue(emitter.particles[0].velocity.y > 14.9f, "bounced up at half the speed");
				Native.RunFrames(3);
				Assert.AreEqual(2, Received.Count);
			}
			Received.Clear();
		}

		// Two systems hit the floor in the same frame; a handler on the first
		// system or on the floor destroys or deactivates its own game object,
		// the other one or the second system. The updates go on safely.
		[Test]
		public static void HandlersMayDestroyOrDeactivateAnythingFromInsideTheMessage()
		{
			string[] whats = { "destroy own", "destroy other", "destroy next", "deactivate own", "deactivate other", "deactivate next" };
			foreach (bool onFloor in new bool[] { false, true })
			{
				foreach (string what in whats)
				{
					foreach (bool immediately in new bool[] { false, true })
					{
						Received.Clear();
						ParticleCollisionDestroyer.what = what;
						ParticleCollisionDestroyer.immediately = immediately;
						string name = (onFloor ? "floor: " : "system: ") + what + (immediately ? " immediately" : "");
						using (TestScene scene = new TestScene())
						{
							Floor(scene, onFloor);
							FallingSystem(scene, "First", 0, !onFloor, true);
							ParticleCollisionDestroyer.next = FallingSystem(scene, "Second", 1, false, true);
							Native.RunFrames(1);
							// The system hears first; what follows depends on what
							// the handler took away.
							Assert.IsTrue(Received.Count >= 1, name);
							Assert.AreEqual("First < Floor", Received[0]);
							if (what == "destroy next" && immediately)
								Assert.IsTrue(!Received.Contains("Second < Floor"), name + ": the second system was gone before its update");
							Native.RunFrames(3);
						}
					}
				}
			}
			ParticleCollisionDestroyer.next = null;
			Received.Clear();
		}
	}
}
