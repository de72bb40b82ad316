using System;
using VorlanEngine;

namespace VorlanTests
{
	// The joint classes' properties as scripts see them, and "OnJointBreak".
	public static class JointTests
	{
		static void Same(Vector3 expected, Vector3 actual, string what)
		{
			Assert.IsTrue(expected.x == actual.x && expected.y == actual.y && expected.z == actual.z, what + ": expected " + expected + ", got " + actual);
		}

		static void Near(Vector3 expected, Vector3 actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected.x - actual.x) < 1e-4f && Math.Abs(expected.y - actual.y) < 1e-4f && Math.Abs(expected.z - actual.z) < 1e-4f,
				what + ": expected " + expected + ", got " + actual);
		}

		static void Same(SoftJointLimit expected, SoftJointLimit actual, string what)
		{
			Assert.IsTrue(expected.limit == actual.limit && expected.bouncyness == actual.bouncyness && expected.spring == actual.spring && expected.damper == actual.damper, what);
		}

		// Bit for bit: the getter returns the stored drive.
		static void Same(JointDrive expected, JointDrive actual, string what)
		{
			Assert.IsTrue(object.Equals(expected.mode, actual.mode), what + ": expected " + (expected.mode) + ", got " + (actual.mode));
			Assert.IsTrue(object.Equals(Bits(expected.positionSpring), Bits(actual.positionSpring)), what + ": expected " + (Bits(expected.positionSpring)) + ", got " + (Bits(actual.positionSpring)));
			Assert.IsTrue(object.Equals(Bits(expected.positionDamper), Bits(actual.positionDamper)), what + ": expected " + (Bits(expected.positionDamper)) + ", got " + (Bits(actual.positionDamper)));
			Assert.IsTrue(object.Equals(Bits(expected.maximumForce), Bits(actual.maximumForce)), what + ": expected " + (Bits(expected.maximumForce)) + ", got " + (Bits(actual.maximumForce)));
		}

		static int Bits(float f)
		{
			return BitConverter.ToInt32(BitConverter.GetBytes(f), 0);
		}

		static SoftJointLimit Limit(float limit, float bounce, float spring, float damper)
		{
			SoftJointLimit l = new SoftJointLimit();
			l.limit = limit;
			l.bouncyness = bounce;
			l.spring = spring;
			l.damper = damper;
			return l;
		}

		static JointDrive Drive(int mode, float spring, float damper, float force)
		{
			JointDrive d = new JointDrive();
			d.mode = mode;
			d.positionSpring = spring;
			d.positionDamper = damper;
			d.maximumForce = force;
			return d;
		}

		static T AddJoint<T>(GameObject go, string kind) where T : Joint
		{
			T joint = (T)Native.AddComponent(go, kind);
			Assert.IsTrue(joint != null, kind);
			Assert.IsTrue(go.GetComponent(typeof(Rigidbody)) != null, "a joint brings its rigid body");
			return joint;
		}

		[Test]
		public static void JointAndHingePropertiesRoundTrip()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Hinged");
				go.transform.position = new Vector3(0, 10, 0);
				HingeJoint hinge = AddJoint<HingeJoint>(go, "HingeJoint");
				GameObject other = scene.Create("Other");
				Rigidbody otherBody = (Rigidbody)Native.AddComponent(other, "Rigidbody");

				hinge.axis = new Vector3(0, 0, 2);
				Same(new Vector3(0, 0, 2), hinge.axis, "axis");
				hinge.anchor = new Vector3(1, 2, 3);
				Same(new Vector3(1, 2, 3), hinge.anchor, "anchor");
				hinge.breakForce = 12.5f;
				Assert.AreEqual(12.5f, hinge.breakForce);
				hinge.breakForce = float.PositiveInfinity;
				Assert.IsTrue(float.IsPositiveInfinity(hinge.breakForce), "break force +inf");
				hinge.breakTorque = 3.25f;
				Assert.AreEqual(3.25f, hinge.breakTorque);
				hinge.connectedBody = otherBody;
				Assert.AreSame(otherBody, hinge.connectedBody);
				hinge.connectedBody = null;
				Assert.IsNull(hinge.connectedBody);

				JointMotor motor = new JointMotor();
				motor.targetVelocity = 90.0f;
				motor.force = 4.0f;
				motor.freeSpin = true;
				hinge.motor = motor;
				Assert.AreEqual(90.0f, hinge.motor.targetVelocity);
				Assert.AreEqual(4.0f, hinge.motor.force);
				Assert.IsTrue(hinge.motor.freeSpin, "freeSpin");
				Assert.AreEqual(1, Native.HingeMotorFreeSpin(hinge));
				motor.freeSpin = false;
				hinge.motor = motor;
				Assert.AreEqual(0, Native.HingeMotorFreeSpin(hinge));

				JointLimits limits = new JointLimits();
				limits.min = 30;
				limits.minBounce = 0.25f;
				limits.m_MinHardness = 0.5f;
				limits.max = -30;
				limits.maxBounce = 0.75f;
				limits.m_MaxHardness = 0.125f;
				hinge.limits = limits;
				JointLimits read = hinge.limits;
				Assert.AreEqual(30.0f, read.min);
				Assert.AreEqual(0.25f, read.minBounce);
				Assert.AreEqual(0.5f, read.m_MinHardness);
				Assert.AreEqual(-30.0f, read.max);
				Assert.AreEqual(0.75f, read.maxBounce);
				Assert.AreEqual(0.125f, read.m_MaxHardness);

				JointSpring spring = new JointSpring();
				spring.spring = 5;
				spring.damper = 6;
				spring.targetPosition = 7;
				hinge.spring = spring;
				Assert.AreEqual(5.0f, hinge.spring.spring);
				Assert.AreEqual(6.0f, hinge.spring.damper);
				Assert.AreEqual(7.0f, hinge.spring.targetPosition);
				foreach (bool on in new bool[] { true, false })
				{
					hinge.useMotor = on;
					hinge.useLimits = on;
					hinge.useSpring = on;
					Assert.AreEqual(on, hinge.useMotor);
					Assert.AreEqual(on, hinge.useLimits);
					Assert.AreEqual(on, hinge.useSpring);
				}
				Assert.AreEqual(0.0f, hinge.angle);
				Assert.AreEqual(0.0f, hinge.velocity);
			}
		}

		[Test]
		public static void SpringCharacterAndConfigurablePropertiesRoundTrip()
		{
			using (TestScene scene = new TestScene())
			{
				SpringJoint spring = AddJoint<SpringJoint>(scene.Create("Spring"), "SpringJoint");
				spring.spring = 1.5f;
				spring.damper = 2.5f;
				spring.minDistance = 3.5f;
				spring.maxDistance = 0.5f;
				Assert.AreEqual(1.5f, spring.spring);
				Assert.AreEqual(2.5f, spring.damper);
				Assert.AreEqual(3.5f, spring.minDistance);
				Assert.AreEqual(0.5f, spring.maxDistance);

				CharacterJoint character = AddJoint<CharacterJoint>(scene.Create("Character"), "CharacterJoint");
				character.swingAxis = new Vector3(0, 0, 1);
				Same(new Vector3(0, 0, 1), character.swingAxis, "swingAxis");
				character.lowTwistLimit = Limit(-15, 0.1f, 0.2f, 0.3f);
				Same(Limit(-15, 0.1f, 0.2f, 0.3f), character.lowTwistLimit, "lowTwistLimit");
				character.highTwistLimit = Limit(25, 0.4f, 0.5f, 0.6f);
				Same(Limit(25, 0.4f, 0.5f, 0.6f), character.highTwistLimit, "highTwistLimit");
				character.swing1Limit = Limit(35, 0, 1, 2);
				Same(Limit(35, 0, 1, 2), character.swing1Limit, "swing1Limit");
				character.swing2Limit = Limit(45, 3, 4, 5);
				Same(Limit(45, 3, 4, 5), character.swing2Limit, "swing2Limit");
				character.targetAngularVelocity = new Vector3(1, 2, 3);
				Same(new Vector3(1, 2, 3), character.targetAngularVelocity, "targetAngularVelocity");
				character.rotationDrive = Drive(3, 10, 11, 12);
				Same(Drive(3, 10, 11, 12), character.rotationDrive, "rotationDrive");
				Quaternion turned = new Quaternion(0, 0.6f, 0, 0.8f);
				character.targetRotation = turned;
				Assert.IsTrue(Math.Abs(character.targetRotation.y - 0.6f) < 1e-6f && Math.Abs(character.targetRotation.w - 0.8f) < 1e-6f, "targetRotation");

				ConfigurableJoint joint = AddJoint<ConfigurableJoint>(scene.Create("Configurable"), "ConfigurableJoint");
				joint.xMotion = 0;
				joint.yMotion = 1;
				joint.zMotion = 2;
				joint.angularXMotion = 1;
				joint.angularYMotion = 0;
				joint.angularZMotion = 1;
				Assert.AreEqual("0 1 2 1 0 1", joint.xMotion + " " + joint.yMotion + " " + joint.zMotion + " " + joint.angularXMotion + " " + joint.angularYMotion + " " + joint.angularZMotion);
				joint.linearLimit = Limit(2, 0.1f, 0.2f, 0.3f);
				Same(Limit(2, 0.1f, 0.2f, 0.3f), joint.linearLimit, "linearLimit");
				joint.lowAngularXLimit = Limit(20, 1, 2, 3);
				Same(Limit(20, 1, 2, 3), joint.lowAngularXLimit, "lowAngularXLimit");
				joint.highAngularXLimit = Limit(-20, 4, 5, 6);
				Same(Limit(-20, 4, 5, 6), joint.highAngularXLimit, "highAngularXLimit");
				joint.angularYLimit = Limit(30, 0, 0, 1);
				Same(Limit(30, 0, 0, 1), joint.angularYLimit, "angularYLimit");
				joint.angularZLimit = Limit(40, 0, 1, 0);
				Same(Limit(40, 0, 1, 0), joint.angularZLimit, "angularZLimit");
				joint.targetPosition = new Vector3(1, 2, 3);
				Same(new Vector3(1, 2, 3), joint.targetPosition, "targetPosition");
				joint.targetVelocity = new Vector3(4, 5, 6);
				Same(new Vector3(4, 5, 6), joint.targetVelocity, "targetVelocity");
				joint.targetAngularVelocity = new Vector3(7, 8, 9);
				Same(new Vector3(7, 8, 9), joint.targetAngularVelocity, "targetAngularVelocity");
				Quaternion unnormalized = new Quaternion(0, 0, 2, 0);
				joint.targetRotation = unnormalized;
				Assert.IsTrue(object.Equals(2.0f, joint.targetRotation.z), "targetRotation kept as given" + ": expected " + (2.0f) + ", got " + (joint.targetRotation.z));
				JointDrive x = Drive(1, 0.1f, 0.2f, 0.3f);
				joint.xDrive = x;
				Same(x, joint.xDrive, "xDrive");
				joint.yDrive = Drive(2, 1.1f, 1.2f, 1.3f);
				Same(Drive(2, 1.1f, 1.2f, 1.3f), joint.yDrive, "yDrive");
				joint.zDrive = Drive(3, 2.1f, 2.2f, 2.3f);
				Same(Drive(3, 2.1f, 2.2f, 2.3f), joint.zDrive, "zDrive");
				joint.angularXDrive = Drive(1, 3.1f, 3.2f, 3.3f);
				Same(Drive(1, 3.1f, 3.2f, 3.3f), joint.angularXDrive, "angularXDrive");
				joint.angularYZDrive = Drive(2, 4.1f, 4.2f, 4.3f);
				Same(Drive(2, 4.1f, 4.2f, 4.3f), joint.angularYZDrive, "angularYZDrive");
				joint.slerpDrive = Drive(3, 5.1f, 5.2f, 5.3f);
				Same(Drive(3, 5.1f, 5.2f, 5.3f), joint.slerpDrive, "slerpDrive");
				joint.rotationDriveMode = 3;
				Assert.AreEqual(3, joint.rotationDriveMode);
				joint.projectionMode = 1;
				Assert.AreEqual(1, joint.projectionMode);
				joint.projectionDistance = 0.25f;
				Assert.AreEqual(0.25f, joint.projectionDistance);
				joint.projectionAngle = 12.5f;
				Assert.AreEqual(12.5f, joint.projectionAngle);
				joint.configuredInWorldSpace = true;
				Assert.IsTrue(joint.configuredInWorldSpace, "configuredInWorldSpace");
				joint.configuredInWorldSpace = false;
				Assert.IsFalse(joint.configuredInWorldSpace, "configuredInWorldSpace off");
			}
		}

		[Test]
		public static void AxisOnACharacterJointIsTheCharactersOwnUpdate()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Limb");
				go.transform.position = new Vector3(0, 3, 0);
				CharacterJoint character = AddJoint<CharacterJoint>(go, "CharacterJoint");
				character.anchor = new Vector3(0, 1, 0);
				character.swingAxis = new Vector3(0, 1, 0);
				// Through the base class's property: the normal comes from the
				// swing axis (0,1,0), not from the anchor's offset, which would
				// give (0,0,1).
				Joint asJoint = character;
				asJoint.axis = new Vector3(1, 0, 0);
				Near(new Vector3(0, 1, 0), Native.JointKitNormal(character), "kit normal");
			}
		}

		[Test]
		public static void ADestroyedJointRaisesNullReference()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Gone");
				HingeJoint hinge = AddJoint<HingeJoint>(go, "HingeJoint");
				Native.DestroyImmediate(hinge);
				NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { hinge.axis = new Vector3(1, 0, 0); });
				Assert.AreEqual("", raised.Message);
				Assert.Throws<NullReferenceException>(delegate { float unused = hinge.angle; });
				Assert.Throws<NullReferenceException>(delegate { JointMotor unused = hinge.motor; });
			}
		}

		// A 5 kg body hanging from a kinematic hook by a fixed joint of break
		// force 10, with the recorder on the body.
		static Joint Hanging(TestScene scene, string name, float x)
		{
			GameObject hook = scene.Create(name + " Hook");
			hook.transform.position = new Vector3(x, 6, 0);
			Rigidbody hookBody = (Rigidbody)Native.AddComponent(hook, "Rigidbody");
			hookBody.isKinematic = true;
			GameObject go = scene.Create(name);
			go.transform.position = new Vector3(x, 5, 0);
			scene.Add<JointBreakRecorder>(go);
			Joint joint = AddJoint<Joint>(go, "FixedJoint");
			((Rigidbody)go.GetComponent(typeof(Rigidbody))).mass = 5;
			joint.connectedBody = hookBody;
			joint.breakForce = 10;
			return joint;
		}

		static void ClearRecorder()
		{
			JointBreakRecorder.forces.Clear();
			JointBreakRecorder.receivers.Clear();
			JointBreakRecorder.destroy = null;
			JointBreakRecorder.deactivate = null;
		}

		[Test]
		public static void AJointBreaksOnceAndIsGone()
		{
			ClearRecorder();
			using (TestScene scene = new TestScene())
			{
				Joint joint = Hanging(scene, "Weight", 0);
				GameObject go = joint.gameObject;
				Native.RunFrames(3);
				Assert.IsTrue(object.Equals(1, JointBreakRecorder.forces.Count), "one OnJointBreak" + ": expected " + (1) + ", got " + (JointBreakRecorder.forces.Count));
				Assert.IsTrue(JointBreakRecorder.forces[0] > 10.0f, "force " + JointBreakRecorder.forces[0]);
				Assert.IsFalse(Native.IsAlive(joint), "the joint is gone");
				Assert.IsNull(go.GetComponent(typeof(Joint)));
				Native.RunFrames(10);
				Assert.AreEqual(1, JointBreakRecorder.forces.Count);
				Assert.IsTrue(go.transform.position.y < 4.9f, "it fell");
			}
		}

		[Test]
		public static void AJointWhoseGameObjectWentInactiveGoesWithoutTheMessage()
		{
			ClearRecorder();
			using (TestScene scene = new TestScene())
			{
				Joint first = Hanging(scene, "First", 0);
				Joint second = Hanging(scene, "Second", 3);
				JointBreakRecorder.deactivate = second.gameObject;
				Native.RunFrames(3);
				Assert.AreEqual("First", string.Join(",", JointBreakRecorder.receivers.ToArray()));
				Assert.IsFalse(Native.IsAlive(first), "first removed");
				Assert.IsFalse(Native.IsAlive(second), "removed without the message");
			}
		}

		[Test]
		public static void ScriptsMayDestroyAnythingInsideOnJointBreak()
		{
			foreach (string what in new string[] { "joint", "own body", "connected body", "own game object", "connected game object" })
			{
				ClearRecorder();
				using (TestScene scene = new TestScene())
				{
					Joint joint = Hanging(scene, "Weight", 0);
					Joint later = Hanging(scene, "Later", 3);
					JointBreakRecorder.destroy = what;
					Native.RunFrames(3);
					Assert.IsTrue(object.Equals(2, JointBreakRecorder.forces.Count), what + ": expected " + (2) + ", got " + (JointBreakRecorder.forces.Count));
					Assert.IsFalse(Native.IsAlive(joint), what + ": joint removed");
					Assert.IsFalse(Native.IsAlive(later), what);
					Native.RunFrames(2);
				}
			}
		}
	}
}
