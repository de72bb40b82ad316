/*
 * Google Test cases for the kit's joints, run on the PhysicsKitTest fixture, whose scene, output,
 * Step and actor helpers the tests use directly. Each test builds actors, places a joint's frames
 * with Place, steps the scene, and checks poses, angles, velocities, loads or break notifications
 * against tolerances of a few degrees or centimetres. AngleAboutX reads a body's rotation about
 * world X from its orientation matrix. BreakRecorder captures the scene's break callbacks, so a
 * test can count them and choose whether the scene releases the broken joint.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "External/PhysicsKit/PhysicsKitTestSupport.h"

namespace
{
	const float kPi = 3.1415927f;
	// Multiply radians by this to get degrees, divide degrees by it to get radians: 30.0f /
	// kDegrees is about 0.5236 rad.
	const float kDegrees = 180.0f / kPi;

	// Frames of a joint whose side 0 is `body` (anchor given in world space,
	// the body unrotated) and side 1 `other` or the world; axis and normal are
	// world directions.
	template<class Desc>
	void Place(Desc& desc, NxActor* body, NxActor* other, const NxVec3& worldAnchor, const NxVec3& axis, const NxVec3& normal)
	{
		desc.actor[0] = body;
		desc.actor[1] = other;
		NxActor* actors[2] = { body, other };
		for (int i = 0; i < 2; ++i)
		{
			// The local anchor is just the world anchor minus the actor's position, and the world
			// side has origin zero. Example: body at (0, 2, 0) and anchor (0, 3, 0) give side 0
			// (0, 1, 0) and side 1 (0, 3, 0), as the read-back test expects.
			const NxVec3 origin = actors[i] ? actors[i]->getGlobalPosition() : NxVec3(0, 0, 0);
			desc.localAnchor[i] = worldAnchor - origin;
			// Axis and normal are copied unconverted because both frames start with no rotation
			// relative to the world.
			desc.localAxis[i] = axis;
			desc.localNormal[i] = normal;
		}
	}

	class BreakRecorder : public NxUserNotify
	{
	public:
		bool onJointBreak(NxReal force, NxJoint& joint) override
		{
			forces.push_back(force);
			joints.push_back(&joint);
			// The tests vary this flag. With true, the scene is expected to release the broken
			// joint and the joint count drops. With false, the joint stays in the scene in state
			// NX_JS_BROKEN.
			return release;
		}
		void onWake(NxActor**, NxU32) override {}
		void onSleep(NxActor**, NxU32) override {}
		bool release = true;
		std::vector<float> forces;
		std::vector<NxJoint*> joints;
	};

	float AngleAboutX(const NxActor& actor)
	{
		const NxMat33 m = actor.getGlobalOrientation();
		// For a rotation purely about X, the matrix holds the sine at [2][1] and the cosine at
		// [1][1], so atan2 gives the angle. Example: 30 degrees gives 0.5 and 0.866, and atan2
		// returns 30.
		return std::atan2(m.m[2][1], m.m[1][1]) * kDegrees;
	}
}

class NxJointTest : public PhysicsKitTest
{
};

TEST_F(NxJointTest, InvalidDescriptorsMakeNoJoint)
{
	NxActor* a = DynamicBox(NxVec3(0, 2, 0));
	NxActor* b = DynamicBox(NxVec3(0, 4, 0));
	NxActor* ground = Ground();
	const float nan = std::nanf("");
	struct Case { const char* name; void (*spoil)(NxD6JointDesc&, NxActor*, NxActor*, NxActor*); };
	// Each case spoils one field of an otherwise valid descriptor, so a null from createJoint
	// points at that single rule. The lambdas receive the two bodies and the static ground actor.
	const Case cases[] = {
		{ "own body twice", [](NxD6JointDesc& d, NxActor* a, NxActor*, NxActor*) { d.actor[1] = a; } },
		{ "both sides the world", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.actor[0] = d.actor[1] = nullptr; } },
		{ "a static actor", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor* g) { d.actor[1] = g; } },
		{ "NaN anchor", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.localAnchor[1].y = std::nanf(""); } },
		{ "zero axis", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.localAxis[0] = NxVec3(0, 0, 0); } },
		{ "normal along the axis", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.localNormal[1] = d.localAxis[1] * 2.0f; } },
		{ "infinite normal", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.localNormal[0].x = INFINITY; } },
		{ "negative break force", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.maxForce = -1.0f; } },
		{ "NaN break torque", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.maxTorque = std::nanf(""); } },
		{ "NaN swing limit", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.swing1Limit.value = std::nanf(""); } },
		{ "motion 3", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.xMotion = static_cast<NxD6JointMotion>(3); } },
		{ "infinite drive target", [](NxD6JointDesc& d, NxActor*, NxActor*, NxActor*) { d.drivePosition.z = -INFINITY; } },
	};
	for (const Case& c : cases)
	{
		// A fresh descriptor per case keeps earlier spoilings out of later cases. The ASSERT
		// confirms the baseline is valid before the one change.
		NxD6JointDesc desc;
		Place(desc, a, b, NxVec3(0, 3, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
		ASSERT_TRUE(desc.isValid());
		c.spoil(desc, a, b, ground);
		EXPECT_EQ(scene->createJoint(desc), nullptr) << c.name;
	}
	// The revolute and distance descriptors check each type's own rules: a NaN limit and a
	// negative minimum distance.
	NxRevoluteJointDesc revolute;
	Place(revolute, a, nullptr, NxVec3(0, 3, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	revolute.limit.high.value = nan;
	EXPECT_EQ(scene->createJoint(revolute), nullptr);
	NxDistanceJointDesc distance;
	Place(distance, a, b, NxVec3(0, 3, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	distance.minDistance = -1.0f;
	EXPECT_EQ(scene->createJoint(distance), nullptr);
	// No refused descriptor may leave a joint behind, and the refusals must have reported errors
	// to the fixture's output. Stepping afterwards checks that the scene still runs.
	EXPECT_EQ(scene->getNbJoints(), 0u);
	EXPECT_FALSE(output.errors.empty());
	Step(5);
}

TEST_F(NxJointTest, DescriptorsReadBackAndTheWorldSideStaysInWorldSpace)
{
	NxActor* body = DynamicBox(NxVec3(0, 2, 0));
	NxD6JointDesc desc;
	Place(desc, body, nullptr, NxVec3(0, 3, 0), NxVec3(0, 0, 1), NxVec3(0, 1, 0));
	desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
	desc.twistLimit.low.value = -0.5f;
	desc.slerpDrive.spring = 7.0f;
	desc.driveOrientation = NxQuat(0, 0, 2, 0);
	desc.gearRatio = 3.0f;
	desc.flags = NX_D6JOINT_SLERP_DRIVE;
	desc.userData = this;
	NxJoint* joint = scene->createJoint(desc);
	ASSERT_NE(joint, nullptr);
	EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
	EXPECT_EQ(joint->userData, this);
	ASSERT_NE(joint->isD6Joint(), nullptr);
	EXPECT_EQ(joint->isRevoluteJoint(), nullptr);
	Step(10);
	NxD6JointDesc saved;
	joint->isD6Joint()->saveToDesc(saved);
	EXPECT_EQ(saved.actor[0], body);
	EXPECT_EQ(saved.actor[1], nullptr);
	// The world side keeps the world anchor (0, 3, 0), while the body side holds it relative to
	// the body at (0, 2, 0). Ten steps in between leave the stored frames unchanged.
	EXPECT_EQ(saved.localAnchor[1], NxVec3(0, 3, 0));
	EXPECT_EQ(saved.localAnchor[0], NxVec3(0, 1, 0));
	EXPECT_EQ(saved.twistLimit.low.value, -0.5f);
	EXPECT_EQ(saved.slerpDrive.spring, 7.0f);
	EXPECT_EQ(saved.driveOrientation.z, 2.0f);   // kept as given
	EXPECT_EQ(saved.gearRatio, 3.0f);
	EXPECT_EQ(saved.flags, 1u);
	saved.twistLimit.high.value = 0.25f;
	// Reloading a changed, valid descriptor takes the new twist limit and leaves the joint
	// simulating.
	joint->isD6Joint()->loadFromDesc(saved);
	joint->isD6Joint()->saveToDesc(desc);
	EXPECT_EQ(desc.twistLimit.high.value, 0.25f);
	EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
	// A descriptor the kit refuses changes nothing.
	saved.localAxis[0] = NxVec3(0, 0, 0);
	joint->isD6Joint()->loadFromDesc(saved);
	joint->isD6Joint()->saveToDesc(desc);
	// The zero axis made the descriptor invalid, so the joint still reports the axis (0, 0, 1) it
	// was created with.
	EXPECT_EQ(desc.localAxis[0], NxVec3(0, 0, 1));
}

TEST_F(NxJointTest, ALimitedHingeKeepsTheDoorWithinItsLimits)
{
	// A door 2 m wide hinged to the world along its left edge (axis Y),
	// pushed hard both ways.
	NxActor* door = DynamicBox(NxVec3(1, 1, 0), NxVec3(1, 1, 0.05f), 10.0f);
	NxRevoluteJointDesc desc;
	// The door's centre (1, 1, 0) lies 1 m from the hinge point (0, 1, 0). The push at (2, 1, 0)
	// acts on the far edge, 2 m from the axis.
	Place(desc, door, nullptr, NxVec3(0, 1, 0), NxVec3(0, 1, 0), NxVec3(1, 0, 0));
	desc.limit.low.value = -30.0f / kDegrees;
	desc.limit.high.value = 30.0f / kDegrees;
	desc.flags = NX_RJF_LIMIT_ENABLED;
	NxRevoluteJoint* joint = scene->createJoint(desc)->isRevoluteJoint();
	ASSERT_NE(joint, nullptr);
	float lowest = 0.0f, highest = 0.0f;
	for (int i = 0; i < 150; ++i)
	{
		// The push changes sign every 50 steps: steps 0-49 push +Z, 50-99 push -Z, and 100-149
		// push +Z again. This drives the door into each limit in turn.
		const float push = (i / 50) % 2 == 0 ? 400.0f : -400.0f;
		door->addForceAtPos(NxVec3(0, 0, push), NxVec3(2, 1, 0));
		Step();
		lowest = std::min(lowest, joint->getAngle() * kDegrees);
		highest = std::max(highest, joint->getAngle() * kDegrees);
		// The bound is the 30-degree limit plus 2 degrees of slack. The later checks for more than
		// 25 degrees show that both limits were actually reached.
		ASSERT_LT(std::fabs(joint->getAngle() * kDegrees), 32.0f) << "step " << i;
	}
	EXPECT_GT(highest, 25.0f);
	EXPECT_LT(lowest, -25.0f);
	// The door stays on its hinge.
	EXPECT_NEAR(Magnitude(door->getGlobalPosition() - NxVec3(0, 1, 0)), 1.0f, 0.02f);
}

TEST_F(NxJointTest, AHingeMotorTurnsAtItsTargetVelocity)
{
	NxActor* wheel = DynamicBox(NxVec3(0, 5, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f);
	NxRevoluteJointDesc desc;
	Place(desc, wheel, nullptr, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	// kPi rad/s is 180 degrees per second. The check of 36 degrees per ten steps takes each step
	// as 0.02 s.
	desc.motor.velTarget = kPi;
	desc.motor.maxForce = 1000.0f;
	desc.flags = NX_RJF_MOTOR_ENABLED;
	NxRevoluteJoint* joint = scene->createJoint(desc)->isRevoluteJoint();
	ASSERT_NE(joint, nullptr);
	// The first ten steps let the motor spin the wheel up before the angle is sampled.
	Step(10);
	const float before = AngleAboutX(*wheel);
	Step(10);
	EXPECT_NEAR(joint->getVelocity() * kDegrees, 180.0f, 10.0f);
	EXPECT_NEAR(wheel->getAngularVelocity().x * kDegrees, 180.0f, 10.0f);
	EXPECT_NEAR(AngleAboutX(*wheel) - before, 36.0f, 2.0f);
	// Side 1 is the world and the axis is world X, so the joint angle should match the wheel's own
	// rotation about X.
	EXPECT_NEAR(joint->getAngle() * kDegrees, AngleAboutX(*wheel), 0.5f);
	// Switched off, the motor lets the wheel spin on.
	joint->setFlags(0);
	EXPECT_EQ(joint->getFlags(), 0u);
	// With the motor off and nothing braking it, the wheel must keep more than 150 of its 180
	// degrees per second.
	Step(5);
	EXPECT_GT(joint->getVelocity() * kDegrees, 150.0f);
}

TEST_F(NxJointTest, AFreeSpinningMotorDoesNotBrake)
{
	NxActor* wheel = DynamicBox(NxVec3(0, 5, 0));
	NxRevoluteJointDesc desc;
	Place(desc, wheel, nullptr, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	desc.motor.velTarget = 1.0f;
	desc.motor.maxForce = 1000.0f;
	desc.flags = NX_RJF_MOTOR_ENABLED;
	for (bool freeSpin : { false, true })
	{
		desc.motor.freeSpin = freeSpin;
		// Each round starts the wheel at 5 rad/s, above the motor's target of 1. A motor without
		// free spin brakes it to about 1; a free-spinning one lets it keep nearly 5.
		wheel->setAngularVelocity(NxVec3(5, 0, 0));   // below the kit's largest angular velocity
		NxJoint* joint = scene->createJoint(desc);
		Step(5);
		if (freeSpin)
			EXPECT_GT(wheel->getAngularVelocity().x, 4.9f);
		else
			EXPECT_NEAR(wheel->getAngularVelocity().x, 1.0f, 0.1f);
		// The joint is released before the next round, so only one motor acts on the wheel at a
		// time.
		scene->releaseJoint(*joint);
	}
}

TEST_F(NxJointTest, AFixedJointHoldsTheRelativePose)
{
	NxActor* top = DynamicBox(NxVec3(0, 5, 0));
	NxActor* bottom = DynamicBox(NxVec3(0.5f, 3.5f, 0));
	NxD6JointDesc hang;
	// This joint locks translation but frees all rotation. Its anchor sits at the top box's corner
	// (-0.5, 5.5, 0), not above its centre, so gravity swings the pair.
	Place(hang, top, nullptr, NxVec3(-0.5f, 5.5f, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	hang.twistMotion = hang.swing1Motion = hang.swing2Motion = NX_D6JOINT_MOTION_FREE;
	hang.xMotion = hang.yMotion = hang.zMotion = NX_D6JOINT_MOTION_LOCKED;
	ASSERT_NE(scene->createJoint(hang), nullptr);
	NxD6JointDesc fixed;
	Place(fixed, bottom, top, NxVec3(0.25f, 4.5f, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	fixed.xMotion = fixed.yMotion = fixed.zMotion = NX_D6JOINT_MOTION_LOCKED;
	fixed.swing1Motion = fixed.swing2Motion = fixed.twistMotion = NX_D6JOINT_MOTION_LOCKED;
	ASSERT_NE(scene->createJoint(fixed), nullptr);
	// This is the pose of bottom in top's frame. At each step, its translation and each rotation
	// column must stay within 0.01 of this start.
	const NxMat34 start = top->getGlobalPose().inverseRT() * bottom->getGlobalPose();
	for (int i = 0; i < 100; ++i)
	{
		Step();
		const NxMat34 now = top->getGlobalPose().inverseRT() * bottom->getGlobalPose();
		ASSERT_LT(Magnitude(now.t - start.t), 0.01f) << "step " << i;
		for (int c = 0; c < 3; ++c)
			ASSERT_LT(Magnitude(now.M.getColumn(c) - start.M.getColumn(c)), 0.01f) << "step " << i;
	}
	// The pair swung: the test held something that moved.
	EXPECT_GT(Magnitude(top->getGlobalPosition() - NxVec3(0, 5, 0)), 0.1f);
}

TEST_F(NxJointTest, ADistanceJointKeepsItsAnchorsWithinItsRange)
{
	NxActor* weight = DynamicSphere(NxVec3(0.5f, 8, 0), 0.25f, 2.0f);
	NxDistanceJointDesc desc;
	Place(desc, weight, nullptr, NxVec3(0.5f, 8, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	// Side 1 is overwritten with the hook point (0, 10, 0), which stays in world space because
	// side 1 is the world. The distance checked below runs from the sphere's centre to the hook.
	desc.localAnchor[1] = NxVec3(0, 10, 0);
	desc.minDistance = 1.0f;
	desc.maxDistance = 2.0f;
	desc.spring.spring = 2.0f;
	desc.spring.damper = 0.2f;
	desc.flags = NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
	ASSERT_NE(scene->createJoint(desc), nullptr);
	float longest = 0.0f;
	for (int i = 0; i < 200; ++i)
	{
		// At step 100 the sphere is thrown up at 20 m/s toward the hook. The 1 m minimum distance
		// must keep it at least 0.95 m away, allowing 0.05 of slack.
		if (i == 100)
			weight->setLinearVelocity(NxVec3(0, 20, 0));   // thrown up past the hook
		Step();
		const float d = Magnitude(weight->getGlobalPosition() - NxVec3(0, 10, 0));
		longest = std::max(longest, d);
		ASSERT_GE(d, 0.95f) << "step " << i;
		ASSERT_LE(d, 2.05f) << "step " << i;
	}
	// A longest distance over 1.9 shows that the 2 m maximum was reached, not just kept.
	EXPECT_GT(longest, 1.9f);
}

TEST_F(NxJointTest, TwistStaysWithinItsLimits)
{
	// With no gravity, only the applied torque turns the limb.
	scene->setGravity(NxVec3(0, 0, 0));
	// Turned gently the limb reaches its limits; turned hard it never passes them.
	for (float torque : { 0.5f, 20.0f })
	{
		NxActor* limb = DynamicBox(NxVec3(0, 5, 0), NxVec3(0.5f, 0.2f, 0.2f), 1.0f);
		NxD6JointDesc desc;
		// The anchor is 0.5 m from the limb's centre along X, and the axis is world X. Twist is
		// therefore the limb's roll about X, which AngleAboutX measures.
		Place(desc, limb, nullptr, NxVec3(-0.5f, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
		desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
		desc.twistMotion = desc.swing1Motion = desc.swing2Motion = NX_D6JOINT_MOTION_LIMITED;
		desc.twistLimit.low.value = -10.0f / kDegrees;
		desc.twistLimit.high.value = 30.0f / kDegrees;
		desc.swing1Limit.value = desc.swing2Limit.value = 20.0f / kDegrees;
		ASSERT_NE(scene->createJoint(desc), nullptr);
		float lowest = 0.0f, highest = 0.0f;
		for (int i = 0; i < 120; ++i)
		{
			// The torque changes sign every 40 steps: 0-39 positive, 40-79 negative, 80-119
			// positive.
			limb->addTorque(NxVec3((i / 40) % 2 == 0 ? torque : -torque, 0, 0));
			Step();
			const float twist = AngleAboutX(*limb);
			// The bounds are the -10 and 30 degree limits with 2 degrees of slack. Only the gentle
			// round must also come within 2 degrees of each limit.
			ASSERT_LT(twist, 32.0f) << torque;
			ASSERT_GT(twist, -12.0f) << torque;
			lowest = std::min(lowest, twist);
			highest = std::max(highest, twist);
		}
		if (torque < 1.0f)
		{
			EXPECT_GT(highest, 28.0f);
			EXPECT_LT(lowest, -8.0f);
		}
		// Releasing the limb unbinds this round's joint, so the next limb is held by its own joint
		// alone.
		scene->releaseActor(*limb);
	}
}

TEST_F(NxJointTest, AJointBreaksUnderMoreThanItsBreakForce)
{
	BreakRecorder notify;
	scene->setUserNotify(&notify);
	// Round one lets the callback release the broken joint. Round two keeps it, so it must stay
	// counted, report NX_JS_BROKEN and be released by the test.
	for (bool release : { true, false })
	{
		notify.release = release;
		notify.forces.clear();
		// The first round's joint is freed: its address may come back.
		notify.joints.clear();
		NxActor* weight = DynamicBox(NxVec3(0, 4, 0), NxVec3(0.5f, 0.5f, 0.5f), 5.0f);
		NxD6JointDesc desc;
		Place(desc, weight, nullptr, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
		desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
		// The hanging load is about 5 × 9.81 ≈ 49, the value checked below for the unbreakable
		// joint. That is well above the break force of 10, so the first step breaks the joint.
		desc.maxForce = 10.0f;
		NxJoint* joint = scene->createJoint(desc);
		ASSERT_NE(joint, nullptr);
		Step();
		ASSERT_EQ(notify.forces.size(), 1u);
		EXPECT_GT(notify.forces[0], 10.0f);
		EXPECT_EQ(notify.joints[0], joint);
		EXPECT_EQ(scene->getNbJoints(), release ? 0u : 1u);
		if (!release)
		{
			EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
			scene->releaseJoint(*joint);
		}
		Step(10);
		// Ten more steps bring no second notification. The weight, no longer held, falls below
		// 3.9.
		EXPECT_EQ(notify.forces.size(), 1u);
		EXPECT_LT(weight->getGlobalPosition().y, 3.9f);   // it fell
		scene->releaseActor(*weight);
	}
	// Unbreakable, the same weight hangs, carrying about its weight.
	NxActor* weight = DynamicBox(NxVec3(0, 4, 0), NxVec3(0.5f, 0.5f, 0.5f), 5.0f);
	NxD6JointDesc desc;
	Place(desc, weight, nullptr, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
	NxJoint* joint = scene->createJoint(desc);
	Step(20);
	float force, torque;
	joint->getLastLoad(force, torque);
	// The hanging load should be mass times gravity, 5 × 9.81 ≈ 49, within 2.
	EXPECT_NEAR(force, 5.0f * 9.81f, 2.0f);
	EXPECT_TRUE(notify.forces.empty() || notify.forces.size() == 1u);
	EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
	// A break torque: the weight hangs off-centre from a locked joint.
	joint->setBreakable(NX_MAX_REAL, 1.0f);
	NxReal maxForce, maxTorque;
	joint->getBreakable(maxForce, maxTorque);
	EXPECT_EQ(maxForce, NX_MAX_REAL);
	EXPECT_EQ(maxTorque, 1.0f);
	weight->setGlobalPosition(NxVec3(0, 4, 0));
	NxD6JointDesc bent;
	// The new anchor (1, 4, 0) is 1 m beside the weight's centre, and all six motions are locked.
	// Gravity then gives about 5 × 9.81 × 1 ≈ 49 of torque about the anchor, far over the break
	// torque of 1, so one step breaks the joint.
	Place(bent, weight, nullptr, NxVec3(1, 4, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	bent.xMotion = bent.yMotion = bent.zMotion = NX_D6JOINT_MOTION_LOCKED;
	bent.swing1Motion = bent.swing2Motion = bent.twistMotion = NX_D6JOINT_MOTION_LOCKED;
	bent.maxTorque = 1.0f;
	// The old joint is released first, so the joint count afterwards reflects only the bent one.
	scene->releaseJoint(*joint);
	notify.release = true;
	notify.forces.clear();
	ASSERT_NE(scene->createJoint(bent), nullptr);
	Step();
	EXPECT_EQ(notify.forces.size(), 1u);
	EXPECT_EQ(scene->getNbJoints(), 0u);
}

TEST_F(NxJointTest, AJointOutlivesItsActorsWithoutEffect)
{
	NxActor* a = DynamicBox(NxVec3(0, 4, 0));
	NxActor* b = DynamicBox(NxVec3(0, 6, 0));
	NxRevoluteJointDesc desc;
	Place(desc, a, b, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	NxRevoluteJoint* joint = scene->createJoint(desc)->isRevoluteJoint();
	ASSERT_NE(joint, nullptr);
	Step(2);
	// Releasing side 1's actor unbinds the joint. The joint then goes to NX_JS_UNBOUND, reports
	// null for that side and an angle of 0.
	scene->releaseActor(*b);
	EXPECT_EQ(joint->getState(), NX_JS_UNBOUND);
	NxActor* actors[2];
	joint->getActors(&actors[0], &actors[1]);
	EXPECT_EQ(actors[0], a);
	EXPECT_EQ(actors[1], nullptr);
	EXPECT_EQ(joint->getAngle(), 0.0f);
	// Settings still reach the object, the joint stays without effect.
	NxRevoluteJointDesc saved;
	joint->saveToDesc(saved);
	// Loading a descriptor and setting a motor on an unbound joint must be accepted without
	// restoring its effect. Body a must still fall freely below 3.9.
	saved.flags = NX_RJF_LIMIT_ENABLED;
	joint->loadFromDesc(saved);
	joint->setMotor(NxMotorDesc());
	Step(10);
	EXPECT_LT(a->getGlobalPosition().y, 3.9f);
	scene->releaseActor(*a);
	Step();
	// Releasing the last actor does not remove the joint; only releaseJoint does.
	EXPECT_EQ(scene->getNbJoints(), 1u);
	scene->releaseJoint(*joint);
	EXPECT_EQ(scene->getNbJoints(), 0u);
}

TEST_F(NxJointTest, AJointFollowsAChangeOfItsActorsMassFrame)
{
	// The anchor is a point of the actor; moving the centre of mass must not move it.
	NxActor* body = DynamicBox(NxVec3(0, 4, 0));
	NxD6JointDesc desc;
	Place(desc, body, nullptr, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 1, 0));
	desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
	ASSERT_NE(scene->createJoint(desc), nullptr);
	// After the centre of mass moves 1 m down, the anchor is recomputed as the body-local point
	// (0, 1, 0) through the body's pose. That point must stay within 0.01 of the world anchor (0,
	// 5, 0).
	body->setCMassOffsetLocalPosition(NxVec3(0, -1, 0));
	Step(50);
	const NxVec3 anchor = body->getGlobalPose() * NxVec3(0, 1, 0);
	EXPECT_LT(Magnitude(anchor - NxVec3(0, 5, 0)), 0.01f);
}
