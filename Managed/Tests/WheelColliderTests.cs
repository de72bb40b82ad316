using System;
using VorlanEngine;

namespace VorlanTests
{
	// Wheel colliders as scripts use them: the settings round trip through
	// the bindings, the drive inputs, and the ground hit of a wheel on the
	// floor and in the air.
	public static class WheelColliderTests
	{
		static WheelCollider Wheel(TestScene scene, Vector3 position)
		{
			GameObject go = scene.Create("Wheel");
			go.transform.position = position;
			return (WheelCollider)Native.AddComponent(go, "WheelCollider");
		}

		[Test]
		public static void SettingsRoundTripAndSteerInDegrees()
		{
			using (TestScene scene = new TestScene())
			{
				WheelCollider wheel = Wheel(scene, new Vector3(0, 5, 0));
				Assert.AreEqual(1.0f, wheel.radius);
				Assert.AreEqual(0.1f, wheel.suspensionDistance);
				Assert.AreEqual(20000.0f, wheel.forwardFriction.extremumValue);
				Assert.AreEqual(1.0f, wheel.sidewaysFriction.stiffnessFactor);
				wheel.radius = 0.5f;
				wheel.center = new Vector3(0, 1, 0);
				wheel.suspensionDistance = 0.3f;
				JointSpring spring = new JointSpring();
				spring.spring = 100;
				spring.damper = 10;
				spring.targetPosition = 0.5f;
				wheel.suspensionSpring = spring;
				wheel.mass = 0;
				WheelFrictionCurve curve = new WheelFrictionCurve();
				curve.extremumSlip = 2;
				curve.stiffnessFactor = 7;
				wheel.forwardFriction = curve;
				Assert.AreEqual(0.5f, wheel.radius);
				Assert.AreEqual(new Vector3(0, 1, 0), wheel.center);
				Assert.AreEqual(0.3f, wheel.suspensionDistance);
				Assert.AreEqual(10.0f, wheel.suspensionSpring.damper);
				Assert.AreEqual(0.5f, wheel.suspensionSpring.targetPosition);
				Assert.AreEqual(0.00001f, wheel.mass);
				Assert.AreEqual(7.0f, wheel.forwardFriction.stiffnessFactor);
				Assert.AreEqual(2.0f, wheel.forwardFriction.extremumSlip);

				wheel.steerAngle = 90;
				Assert.AreEqual(90.0f, wheel.steerAngle);
				wheel.motorTorque = 12;
				wheel.brakeTorque = 3;
				Assert.AreEqual(12.0f, wheel.motorTorque);
				Assert.AreEqual(3.0f, wheel.brakeTorque);
				Assert.IsFalse(wheel.isGrounded, "a wheel in the air");
			}
		}

		[Test]
		public static void AGroundedWheelNamesTheFloorAndInTheAirTheHitIsKept()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject floor = scene.Create("Floor");
				floor.transform.position = new Vector3(0, -0.5f, 0);
				BoxCollider floorBox = (BoxCollider)Native.AddComponent(floor, "BoxCollider");
				floorBox.size = new Vector3(20, 1, 20);
				WheelCollider wheel = Wheel(scene, new Vector3(0, 1.05f, 0));
				Native.RunFrames(2);
				Assert.IsTrue(wheel.isGrounded, "on the floor");
				WheelHit hit;
				Assert.IsTrue(wheel.INTERNAL_CALL_GetGroundHit(out hit), "a ground hit");
				Assert.AreSame(floorBox, hit.collider);
				Assert.IsTrue(Math.Abs(hit.point.y) < 1e-3f, "point " + hit.point);
				Assert.IsTrue(Math.Abs(hit.forwardDir.x - hit.sidewaysDir.x) + Math.Abs(hit.forwardDir.z - hit.sidewaysDir.z) > 1, "two directions: " + hit.forwardDir + " " + hit.sidewaysDir);

				wheel.transform.position = new Vector3(0, 30, 0);
				Native.RunFrames(2);
				Assert.IsFalse(wheel.isGrounded, "lifted");
				Assert.IsFalse(wheel.INTERNAL_CALL_GetGroundHit(out hit), "no hit in the air");
				Assert.AreSame(floorBox, hit.collider);
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(wheel, false);
				Assert.Throws<NullReferenceException>(delegate { wheel.radius = 1; });
			}
		}
	}
}
