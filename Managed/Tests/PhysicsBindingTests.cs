using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The world settings, rigid-body, constant-force and physic-material
	// bindings: every property round-trips through the engine, booleans
	// cross as one byte, and destroyed objects raise NullReferenceException.
	public static class PhysicsBindingTests
	{
		sealed class Made : IDisposable
		{
			readonly List<GameObject> made = new List<GameObject>();

			public Component Create(string name, params string[] components)
			{
				GameObject go = Native.CreateGameObject(name);
				made.Add(go);
				Component last = null;
				foreach (string component in components)
					last = Native.AddComponent(go, component);
				return last;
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

		static void AreEqual(Vector3 expected, Vector3 actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected.x - actual.x) < 1e-5f && Math.Abs(expected.y - actual.y) < 1e-5f && Math.Abs(expected.z - actual.z) < 1e-5f,
				what + ": expected " + expected + ", got " + actual);
		}

		static void AreEqual(Quaternion expected, Quaternion actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w) > 0.99999f, what + ": expected " + expected + ", got " + actual);
		}

		[Test]
		public static void EveryRigidbodyPropertyRoundTrips()
		{
			using (Made made = new Made())
			{
				Rigidbody body = (Rigidbody)made.Create("Body", "Rigidbody");
				body.useGravity = false;
				Assert.IsFalse(body.useGravity, "useGravity");
				body.useGravity = true;
				Assert.IsTrue(body.useGravity, "useGravity");
				body.velocity = new Vector3(1, 2, 3);
				AreEqual(new Vector3(1, 2, 3), body.velocity, "velocity");
				body.angularVelocity = new Vector3(0.5f, -1, 2);
				AreEqual(new Vector3(0.5f, -1, 2), body.angularVelocity, "angularVelocity");
				body.drag = 0.75f;
				Assert.AreEqual(0.75f, body.drag);
				body.angularDrag = 0.125f;
				Assert.AreEqual(0.125f, body.angularDrag);
				body.mass = 4.5f;
				Assert.AreEqual(4.5f, body.mass);
				body.freezeRotation = true;
				Assert.IsTrue(body.freezeRotation, "freezeRotation");
				body.freezeRotation = false;
				body.centerOfMass = new Vector3(0, 0.25f, 0);
				AreEqual(new Vector3(0, 0.25f, 0), body.centerOfMass, "centerOfMass");
				body.inertiaTensor = new Vector3(1, 2, 3);
				AreEqual(new Vector3(1, 2, 3), body.inertiaTensor, "inertiaTensor");
				Quaternion turned = new Quaternion(0, (float)Math.Sin(Math.PI / 12), 0, (float)Math.Cos(Math.PI / 12));   // 30 degrees about y
				body.inertiaTensorRotation = turned;
				AreEqual(turned, body.inertiaTensorRotation, "inertiaTensorRotation");
				body.detectCollisions = false;
				Assert.IsFalse(body.detectCollisions, "detectCollisions");
				body.useConeFriction = false;
				Assert.IsFalse(body.useConeFriction, "useConeFriction");
				body.position = new Vector3(4, 5, 6);
				AreEqual(new Vector3(4, 5, 6), body.position, "position");
				body.rotation = turned;
				AreEqual(turned, body.rotation, "rotation");
				AreEqual(new Vector3(4, 5.25f, 6), body.worldCenterOfMass, "worldCenterOfMass");
				body.solverIterationCount = 9;
				Assert.AreEqual(9, body.solverIterationCount);
				body.sleepVelocity = 0.3f;
				Assert.AreEqual(0.3f, body.sleepVelocity);
				body.sleepAngularVelocity = 0.4f;
				Assert.AreEqual(0.4f, body.sleepAngularVelocity);
				body.maxAngularVelocity = 11;
				Assert.AreEqual(11.0f, body.maxAngularVelocity);
				// Stored in 8 bits.
				body.interpolation = 258;
				Assert.AreEqual(2, body.interpolation);
				body.isKinematic = true;
				Assert.IsTrue(body.isKinematic, "isKinematic");
				body.isKinematic = false;
				Assert.IsFalse(body.isKinematic, "isKinematic");
			}
		}

		[Test]
		public static void RigidbodyMethodsReachTheBody()
		{
			using (Made made = new Made())
			{
				Rigidbody body = (Rigidbody)made.Create("Pushed", "Rigidbody");
				body.useGravity = false;
				body.mass = 2;
				Vector3 push = new Vector3(10, 0, 0);
				body.INTERNAL_CALL_AddForce(ref push, 1);
				AreEqual(new Vector3(5, 0, 0), body.velocity, "an impulse");
				Vector3 point = body.position;
				point.z += 1;
				AreEqual(body.velocity, body.INTERNAL_CALL_GetPointVelocity(ref point), "point velocity without spin");
				body.INTERNAL_CALL_Sleep();
				Assert.IsTrue(body.INTERNAL_CALL_IsSleeping(), "asleep");
				body.INTERNAL_CALL_WakeUp();
				Assert.IsFalse(body.INTERNAL_CALL_IsSleeping(), "awake");
				Vector3 far = new Vector3(100, 0, 0);
				AreEqual(body.worldCenterOfMass, body.INTERNAL_CALL_ClosestPointOnBounds(ref far), "no shapes: the centre of mass");

				// A kinematic body takes no force; its velocity still reaches the kit.
				body.isKinematic = true;
				body.INTERNAL_CALL_AddForce(ref push, 2);
				AreEqual(new Vector3(0, 0, 0), body.velocity, "kinematic");
				body.velocity = new Vector3(0, 1, 0);
				AreEqual(new Vector3(0, 1, 0), body.velocity, "kinematic velocity");
			}
		}

		[Test]
		public static void ConstantForceVectorsRoundTripBitForBit()
		{
			using (Made made = new Made())
			{
				ConstantForce force = (ConstantForce)made.Create("Pushed", "Rigidbody", "ConstantForce");
				Vector3 odd = new Vector3(0.1f, -3.5e-38f, 1e38f);
				force.force = odd;
				force.relativeForce = odd;
				force.torque = new Vector3(1, 2, 3);
				force.relativeTorque = new Vector3(-1, -2, -3);
				Vector3 back = force.relativeForce;
				Assert.AreEqual(BitConverter.ToInt32(BitConverter.GetBytes(odd.x), 0), BitConverter.ToInt32(BitConverter.GetBytes(back.x), 0));
				Assert.AreEqual(BitConverter.ToInt32(BitConverter.GetBytes(odd.y), 0), BitConverter.ToInt32(BitConverter.GetBytes(back.y), 0));
				Assert.AreEqual(BitConverter.ToInt32(BitConverter.GetBytes(odd.z), 0), BitConverter.ToInt32(BitConverter.GetBytes(back.z), 0));
				AreEqual(odd, force.force, "force");
				AreEqual(new Vector3(1, 2, 3), force.torque, "torque");
				AreEqual(new Vector3(-1, -2, -3), force.relativeTorque, "relativeTorque");
			}
		}

		[Test]
		public static void ADestroyedBodyRaisesNullReferenceWithAnEmptyMessage()
		{
			Rigidbody body;
			using (Made made = new Made())
				body = (Rigidbody)made.Create("Gone", "Rigidbody");
			Vector3 up = new Vector3(0, 1, 0);
			NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { body.INTERNAL_CALL_AddForce(ref up, 0); });
			Assert.AreEqual("", raised.Message);
			Assert.Throws<NullReferenceException>(delegate { body.mass = body.mass; });
		}

		[Test]
		public static void WorldSettingsGoThroughThePhysicsManager()
		{
			int iterations = Physics.solverIterationCount;
			float bounce = Physics.bounceThreshold;
			Vector3 gravity = Physics.gravity;
			try
			{
				Physics.solverIterationCount = 0;
				Assert.AreEqual(1, Physics.solverIterationCount);
				Physics.solverIterationCount = 500;
				Assert.AreEqual(100, Physics.solverIterationCount);
				Physics.bounceThreshold = 3;
				Assert.AreEqual(3.0f, Physics.bounceThreshold);
				Physics.sleepVelocity = 0.2f;
				Assert.AreEqual(0.2f, Physics.sleepVelocity);
				Physics.gravity = new Vector3(0, -5, 0);
				AreEqual(new Vector3(0, -5, 0), Physics.gravity, "gravity");
				Physics.penetrationPenaltyForce = 7;
				Assert.AreEqual(0.0f, Physics.penetrationPenaltyForce);
			}
			finally
			{
				Physics.solverIterationCount = iterations;
				Physics.bounceThreshold = bounce;
				Physics.sleepVelocity = 0.15f;
				Physics.gravity = gravity;
			}
		}

		[Test]
		public static void PhysicMaterialsAreMadeResetAndNamed()
		{
			PhysicMaterial unnamed = new PhysicMaterial();
			PhysicMaterial.INTERNAL_CALL_Internal_CreateDynamicsMaterial(unnamed, null);
			PhysicMaterial named = new PhysicMaterial();
			PhysicMaterial.INTERNAL_CALL_Internal_CreateDynamicsMaterial(named, "Ice");
			try
			{
				Assert.AreEqual("", unnamed.name);
				Assert.AreEqual("Ice", named.name);
				Assert.AreEqual(0.4f, unnamed.dynamicFriction);
				Assert.AreEqual(0.4f, unnamed.staticFriction);
				named.dynamicFriction = 0.05f;
				named.staticFriction = 0.1f;
				named.bouncyness = 0.5f;
				named.dynamicFriction2 = 0.2f;
				named.staticFriction2 = 0.3f;
				named.frictionCombine = 1;
				named.bounceCombine = 3;
				named.frictionDirection2 = new Vector3(0, 0, 3);
				Assert.AreEqual(0.05f, named.dynamicFriction);
				Assert.AreEqual(0.1f, named.staticFriction);
				Assert.AreEqual(0.5f, named.bouncyness);
				Assert.AreEqual(0.2f, named.dynamicFriction2);
				Assert.AreEqual(0.3f, named.staticFriction2);
				Assert.AreEqual(1, named.frictionCombine);
				Assert.AreEqual(3, named.bounceCombine);
				AreEqual(new Vector3(0, 0, 3), named.frictionDirection2, "frictionDirection2");
				// Outside 0..3: average.
				named.frictionCombine = 9;
				Assert.AreEqual(0, named.frictionCombine);
			}
			finally
			{
				Native.DestroyImmediate(unnamed);
				Native.DestroyImmediate(named);
			}
		}
	}
}
