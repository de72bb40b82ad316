// Joints: what each kind hands the kit, the frames, when a kit joint is
// refreshed or rebuilt, how joints hold their bodies, and breaking.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Utilities/Service.h"

namespace
{
using namespace Vorlan;

// Degrees to radians, for comparing kit values with settings given in degrees: 30 * kRad is about
// 0.5236.
const float kRad = 3.1415927f / 180.0f;
// Used to check how an infinite break force and a non-finite anchor are handled.
const float kInf = std::numeric_limits<float>::infinity();

// Adds joint helpers to PhysicsWorldTest, whose Body, Add, TransformOf, FixedSteps and
// GetDynamicsScene the tests call.
class JointTest : public PhysicsWorldTest
{
protected:
	// A body of mass `mass` at `position` with its joint of kind T.
	template<class T>
	T& Jointed(const Vector3f& position, float mass = 1.0f, const char* name = "jointed")
	{
		// The joint goes on the body's own game object, so that body is its first side;
		// SetConnectedBody supplies the second.
		Rigidbody& body = Body(name, position);
		body.SetMass(mass);
		return Add<T>(*body.GetGameObject());
	}

	// Reads back what the kit joint now holds through saveToDesc. With no kit joint, EXPECT_NE
	// records a failure without stopping the test; with a kit joint of another kind, the default
	// desc comes back.
	static NxD6JointDesc D6(Joint& joint)
	{
		NxD6JointDesc desc;
		EXPECT_NE(joint.GetNxJoint(), nullptr);
		if (joint.GetNxJoint() && joint.GetNxJoint()->isD6Joint())
			joint.GetNxJoint()->isD6Joint()->saveToDesc(desc);
		return desc;
	}

	// Same as D6, for hinge joints, whose kit joint is revolute.
	static NxRevoluteJointDesc Revolute(Joint& joint)
	{
		NxRevoluteJointDesc desc;
		EXPECT_NE(joint.GetNxJoint(), nullptr);
		if (joint.GetNxJoint() && joint.GetNxJoint()->isRevoluteJoint())
			joint.GetNxJoint()->isRevoluteJoint()->saveToDesc(desc);
		return desc;
	}

	// World position of the component's game object, read through its transform.
	static Vector3f PositionOf(Component& c) { return TransformOf(*c.GetGameObject()).GetPosition(); }
};

// Unset arguments are zero, so Limit(c) sets only the angle or distance.
SoftJointLimit Limit(float limit, float bounce = 0.0f, float spring = 0.0f, float damper = 0.0f)
{
	SoftJointLimit l;
	l.limit = limit;
	l.bouncyness = bounce;
	l.spring = spring;
	l.damper = damper;
	return l;
}

TEST_F(JointTest, HingeSettingsReachTheKitInRadians)
{
	HingeJoint& hinge = Jointed<HingeJoint>(Vector3f(0, 5, 0));
	JointLimits limits;
	// Min is set above max so the test can show the kit joint getting them sorted while the getter
	// returns them unchanged.
	limits.min = 30.0f;
	limits.minBounce = 0.25f;
	limits.minHardness = 0.5f;
	limits.max = -30.0f;
	limits.maxBounce = 0.75f;
	limits.maxHardness = 0.125f;
	hinge.SetLimits(limits);
	JointMotor motor;
	motor.targetVelocity = 180.0f;
	motor.force = 7.0f;
	motor.freeSpin = 1;
	hinge.SetMotor(motor);
	JointSpring spring;
	spring.spring = 3.0f;
	spring.damper = 0.5f;
	spring.targetPosition = 90.0f;
	hinge.SetSpring(spring);
	hinge.SetUseLimits(true);
	hinge.SetUseMotor(true);
	hinge.SetUseSpring(true);

	NxRevoluteJointDesc d = Revolute(hinge);
	// Low comes from max (-30) with max's bounce 0.75 and hardness 0.125; high comes from min.
	EXPECT_FLOAT_EQ(d.limit.low.value, -30.0f * kRad);
	EXPECT_EQ(d.limit.low.restitution, 0.75f);
	EXPECT_EQ(d.limit.low.hardness, 0.125f);
	EXPECT_FLOAT_EQ(d.limit.high.value, 30.0f * kRad);
	EXPECT_EQ(d.limit.high.restitution, 0.25f);
	EXPECT_EQ(d.limit.high.hardness, 0.5f);
	EXPECT_EQ(hinge.GetLimits().min, 30.0f);
	EXPECT_EQ(hinge.GetLimits().max, -30.0f);
	// 180 degrees per second becomes π, which matches exactly in float, so an exact compare is
	// used.
	EXPECT_EQ(d.motor.velTarget, 3.1415927f);
	EXPECT_EQ(d.motor.maxForce, 7.0f);
	EXPECT_TRUE(d.motor.freeSpin);
	EXPECT_FLOAT_EQ(d.spring.targetValue, 3.1415927f / 2.0f);
	EXPECT_EQ(d.spring.spring, 3.0f);
	// All three switches on; turning the spring off drops 4, and turning the other two off leaves
	// 0.
	EXPECT_EQ(d.flags, 7u);

	hinge.SetUseSpring(false);
	EXPECT_EQ(Revolute(hinge).flags, 3u);
	hinge.SetUseMotor(false);
	hinge.SetUseLimits(false);
	EXPECT_EQ(Revolute(hinge).flags, 0u);
	// Rebuilt from the switches, the flags stay 0.
	hinge.Create();
	EXPECT_EQ(Revolute(hinge).flags, 0u);
	// A rebuilt hinge that has not been stepped has angle 0.
	EXPECT_EQ(hinge.GetAngle(), 0.0f);
}

TEST_F(JointTest, AnInactiveJointStoresAndAnswersZero)
{
	HingeJoint& hinge = Jointed<HingeJoint>(Vector3f(0, 5, 0));
	// Deactivation releases the kit joint, as the next check shows.
	hinge.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(hinge.GetNxJoint(), nullptr);
	JointMotor motor;
	motor.targetVelocity = 90.0f;
	// With no kit joint these calls only store, and the angle and velocity getters answer 0.
	hinge.SetMotor(motor);
	hinge.SetUseMotor(true);
	hinge.SetBreakForce(5.0f);
	EXPECT_EQ(hinge.GetAngle(), 0.0f);
	EXPECT_EQ(hinge.GetVelocity(), 0.0f);
	// Activation builds the kit joint from what was stored: 90 degrees per second as π/2 radians,
	// only the motor flag, and a break force of 5.
	hinge.GetGameObject()->Activate();
	const NxRevoluteJointDesc d = Revolute(hinge);
	EXPECT_FLOAT_EQ(d.motor.velTarget, 90.0f * kRad);
	EXPECT_EQ(d.flags, static_cast<NxU32>(NX_RJF_MOTOR_ENABLED));
	EXPECT_EQ(d.maxForce, 5.0f);
}

TEST_F(JointTest, BreakLimitsReachTheKitFinite)
{
	FixedJoint& joint = Jointed<FixedJoint>(Vector3f(0, 5, 0));
	joint.SetBreakForce(100.0f);
	// Infinity replaces the earlier 100.
	joint.SetBreakForce(kInf);
	joint.SetBreakTorque(50.0f);
	NxReal force, torque;
	joint.GetNxJoint()->getBreakable(force, torque);
	// The kit gets the largest finite float in place of infinity, while the getter below still
	// answers infinity.
	EXPECT_EQ(force, 3.4028235e38f);
	EXPECT_EQ(torque, 50.0f);
	EXPECT_EQ(joint.GetBreakForce(), kInf);
	EXPECT_EQ(D6(joint).maxForce, 3.4028235e38f);
}

TEST_F(JointTest, SpringJointDistancesAndResetValues)
{
	SpringJoint& spring = Jointed<SpringJoint>(Vector3f(0, 5, 0));
	// Values after Add, while the joint is live.
	EXPECT_EQ(spring.GetMinDistance(), 0.0f);
	EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
	EXPECT_EQ(spring.GetSpring(), 2.0f);
	EXPECT_EQ(spring.GetDamper(), 0.2f);
	spring.SetMinDistance(2.0f);
	// Min above max: stored reversed, sent to the kit sorted.
	spring.SetMaxDistance(1.0f);
	spring.SetSpring(4.0f);
	NxDistanceJointDesc d;
	spring.GetNxJoint()->isDistanceJoint()->saveToDesc(d);
	EXPECT_EQ(d.minDistance, 1.0f);
	EXPECT_EQ(d.maxDistance, 2.0f);
	EXPECT_EQ(d.spring.spring, 4.0f);
	EXPECT_EQ(d.spring.damper, 0.2f);
	EXPECT_EQ(d.flags, 7u);
	EXPECT_EQ(spring.GetMinDistance(), 2.0f);
	EXPECT_EQ(spring.GetMaxDistance(), 1.0f);

	// Construction gives the four values zero, never garbage.
	SpringJoint* fresh = static_cast<SpringJoint*>(Object::Produce(ClassID::kSpringJoint));
	// Produced but never added or reset, so these are the constructor's values.
	EXPECT_EQ(fresh->GetMinDistance(), 0.0f);
	EXPECT_EQ(fresh->GetMaxDistance(), 0.0f);
	EXPECT_EQ(fresh->GetSpring(), 0.0f);
	EXPECT_EQ(fresh->GetDamper(), 0.0f);
	DestroyObject(fresh);
}

TEST_F(JointTest, FieldsNeitherConstructionNorResetSetStartAtZero)
{
	// Left unset they could reach the kit as garbage, and a stray world-space
	// flag would exchange the actors.
	CharacterJoint* character = static_cast<CharacterJoint*>(Object::Produce(ClassID::kCharacterJoint));
	// Reset must leave the target angular velocity and the drive mode defined at zero.
	character->Reset();
	EXPECT_EQ(character->GetTargetAngularVelocity(), Vector3f(0, 0, 0));
	EXPECT_EQ(character->GetRotationDrive().mode, 0);
	DestroyObject(character);
	ConfigurableJoint* configurable = static_cast<ConfigurableJoint*>(Object::Produce(ClassID::kConfigurableJoint));
	// Checked before Reset as well as after, because construction alone must already give false.
	EXPECT_FALSE(configurable->GetConfiguredInWorldSpace());
	configurable->Reset();
	EXPECT_FALSE(configurable->GetConfiguredInWorldSpace());
	DestroyObject(configurable);
}

TEST_F(JointTest, CharacterJointLimitsDrivesAndConsistency)
{
	CharacterJoint& joint = Jointed<CharacterJoint>(Vector3f(0, 5, 0));
	// Defaults after Add: twist -20 to 70, swing1 40, drive spring 50.
	EXPECT_EQ(joint.GetLowTwistLimit().limit, -20.0f);
	EXPECT_EQ(joint.GetHighTwistLimit().limit, 70.0f);
	EXPECT_EQ(joint.GetSwing1Limit().limit, 40.0f);
	EXPECT_EQ(joint.GetRotationDrive().positionSpring, 50.0f);
	EXPECT_EQ(joint.GetRotationDrive().mode, 0);   // defined, not garbage
	EXPECT_EQ(joint.GetTargetAngularVelocity(), Vector3f(0, 0, 0));
	// Low is given above high; each keeps its bounce, spring and damper through the sort.
	joint.SetLowTwistLimit(Limit(30.0f, 0.1f, 1.0f, 2.0f));
	joint.SetHighTwistLimit(Limit(-10.0f, 0.3f, 3.0f, 4.0f));
	JointDrive drive;
	drive.mode = 3;
	drive.positionSpring = 9.0f;
	drive.positionDamper = 8.0f;
	drive.maximumForce = 7.0f;
	joint.SetRotationDrive(drive);
	NxD6JointDesc d = D6(joint);
	EXPECT_FLOAT_EQ(d.twistLimit.low.value, -10.0f * kRad);
	EXPECT_EQ(d.twistLimit.low.restitution, 0.3f);
	EXPECT_EQ(d.twistLimit.low.spring, 3.0f);
	EXPECT_EQ(d.twistLimit.low.damping, 4.0f);
	EXPECT_FLOAT_EQ(d.twistLimit.high.value, 30.0f * kRad);
	EXPECT_EQ(d.twistLimit.high.restitution, 0.1f);
	EXPECT_FLOAT_EQ(d.swing1Limit.value, 40.0f * kRad);
	// One rotation drive fills all three kit drives, with drive type 0 although mode 3 was set.
	for (const NxD6JointDrive* k : { &d.slerpDrive, &d.twistDrive, &d.swingDrive })
	{
		EXPECT_EQ(k->driveType, 0u);
		EXPECT_EQ(k->spring, 9.0f);
		EXPECT_EQ(k->damping, 8.0f);
		EXPECT_EQ(k->forceLimit, 7.0f);
	}
	// Flags 1 with the drive set; x motion locked and twist limited for a character joint.
	EXPECT_EQ(d.flags, 1u);
	EXPECT_EQ(d.xMotion, NX_D6JOINT_MOTION_LOCKED);
	EXPECT_EQ(d.twistMotion, NX_D6JOINT_MOTION_LIMITED);
	EXPECT_EQ(joint.GetRotationDrive().mode, 3);

	// A target rotation of length 0 is stored as the identity.
	joint.SetTargetRotation(Quaternionf(0, 0, 0, 0));
	// Each case sets four limits, then checks the four values expected after CheckConsistency.
	EXPECT_EQ(joint.GetTargetRotation(), Quaternionf::identity());

	struct Case { float low, high, swing1, swing2, low2, high2, s1, s2; };
	// The first case clamps -200 to -180, 190 to 180 and -5 to 0; the second clamps 250 to 180 and
	// keeps the rest.
	const Case cases[] = { { -200, 30, 190, -5, -180, 30, 180, 0 }, { 10, 250, 90, 45, 10, 180, 90, 45 } };
	for (const Case& c : cases)
	{
		joint.SetLowTwistLimit(Limit(c.low));
		joint.SetHighTwistLimit(Limit(c.high));
		joint.SetSwing1Limit(Limit(c.swing1));
		joint.SetSwing2Limit(Limit(c.swing2));
		joint.CheckConsistency();
		EXPECT_EQ(joint.GetLowTwistLimit().limit, c.low2);
		EXPECT_EQ(joint.GetHighTwistLimit().limit, c.high2);
		EXPECT_EQ(joint.GetSwing1Limit().limit, c.s1);
		EXPECT_EQ(joint.GetSwing2Limit().limit, c.s2);
	}
}

TEST_F(JointTest, AnInactiveCharacterJointKeepsItsTargetRotation)
{
	CharacterJoint& joint = Jointed<CharacterJoint>(Vector3f(0, 5, 0));
	Vorlan::GameObject& go = *joint.GetGameObject();
	go.Deactivate(Vorlan::kNormalDeactivate);
	// Set while inactive, the getter answers identity, not the value given.
	joint.SetTargetRotation(Quaternionf(0, 0.7071068f, 0, 0.7071068f));
	EXPECT_EQ(joint.GetTargetRotation(), Quaternionf::identity());
	// The body is turned 90° about Z before activation.
	TransformOf(go).SetRotation(Quaternionf(0, 0, 0.7071068f, 0.7071068f));
	go.Activate();
	const Quaternionf q = joint.GetTargetRotation();
	// After activation the getter answers that same 90° turn about Z.
	EXPECT_NEAR(q.z, 0.7071068f, 1e-5f);
	EXPECT_NEAR(q.w, 0.7071068f, 1e-5f);
}

TEST_F(JointTest, ConfigurableJointSettings)
{
	ConfigurableJoint& joint = Jointed<ConfigurableJoint>(Vector3f(0, 5, 0));
	// Defaults of a fresh configurable joint as the kit holds them: every motion free, every limit
	// 0, every drive type 0 with force limit 0.
	EXPECT_FALSE(joint.GetConfiguredInWorldSpace());
	NxD6JointDesc d = D6(joint);
	for (NxD6JointMotion m : { d.xMotion, d.yMotion, d.zMotion, d.swing1Motion, d.swing2Motion, d.twistMotion })
		EXPECT_EQ(m, NX_D6JOINT_MOTION_FREE);
	for (const NxJointLimitSoftDesc* l : { &d.linearLimit, &d.swing1Limit, &d.swing2Limit, &d.twistLimit.low, &d.twistLimit.high })
		EXPECT_EQ(l->value, 0.0f);
	for (const NxD6JointDrive* k : { &d.xDrive, &d.yDrive, &d.zDrive, &d.twistDrive, &d.swingDrive, &d.slerpDrive })
	{
		EXPECT_EQ(k->driveType, 0u);
		EXPECT_EQ(k->forceLimit, 0.0f);
	}
	EXPECT_FLOAT_EQ(d.projectionDistance, 0.1f);
	// 5 degrees in radians.
	EXPECT_FLOAT_EQ(d.projectionAngle, 0.0872665f);
	EXPECT_EQ(d.flags, 0u);

	// Low X limit above high, with the bounce on the low one.
	joint.SetLowAngularXLimit(Limit(20.0f, 0.5f));
	joint.SetHighAngularXLimit(Limit(-20.0f));
	joint.SetLinearLimit(Limit(2.5f, 0.25f, 1.0f, 2.0f));
	joint.SetAngularYLimit(Limit(45.0f));
	joint.SetRotationDriveMode(3);
	JointDrive drive;
	drive.mode = 2;
	drive.positionSpring = 1.5f;
	drive.maximumForce = 9.0f;
	joint.SetXDrive(drive);
	joint.SetAngularYMotion(NX_D6JOINT_MOTION_LIMITED);
	// A quaternion of length 2, left unnormalized on its way to the kit.
	joint.SetTargetRotation(Quaternionf(0, 0, 2, 0));
	d = D6(joint);
	EXPECT_FLOAT_EQ(d.twistLimit.low.value, -20.0f * kRad);
	// Sorted into the kit's twist limit; the 0.5 bounce follows the 20 to the high side.
	EXPECT_FLOAT_EQ(d.twistLimit.high.value, 20.0f * kRad);
	EXPECT_EQ(d.twistLimit.high.restitution, 0.5f);
	// Distance limits are not converted to radians.
	EXPECT_EQ(d.linearLimit.value, 2.5f);
	EXPECT_EQ(d.linearLimit.spring, 1.0f);
	EXPECT_FLOAT_EQ(d.swing1Limit.value, 45.0f * kRad);
	EXPECT_EQ(d.swing1Motion, NX_D6JOINT_MOTION_LIMITED);
	EXPECT_EQ(d.flags, 1u);
	EXPECT_EQ(d.xDrive.driveType, 2u);
	EXPECT_EQ(d.xDrive.forceLimit, 9.0f);
	EXPECT_EQ(d.driveOrientation.z, 2.0f);
	EXPECT_EQ(d.driveOrientation.w, 0.0f);
	joint.SetRotationDriveMode(0);
	// Rotation drive mode 0 clears the flag that mode 3 set.
	EXPECT_EQ(D6(joint).flags, 0u);
}

TEST_F(JointTest, WithoutAConnectedBodyTheWorldSideIsInWorldSpace)
{
	HingeJoint& hinge = Jointed<HingeJoint>(Vector3f(3, 5, 0));
	// Turned 90° about Z, so local x maps to world y and local y to world -x.
	TransformOf(*hinge.GetGameObject()).SetRotation(Quaternionf(0, 0, 0.7071068f, 0.7071068f));
	hinge.SetAnchor(Vector3f(0, 1, 0));
	hinge.SetAxis(Vector3f(1, 0, 0));
	hinge.Create();
	const NxRevoluteJointDesc d = Revolute(hinge);
	// With no connected body the kit joint's second actor is null, so that side's frame is world
	// space.
	EXPECT_EQ(d.actor[1], nullptr);
	// Turned 90° about Z: local (0,1,0) lies at world (-1,0,0) from the body.
	EXPECT_NEAR(d.localAnchor[1].x, 2.0f, 1e-5f);
	// World anchor = body position (3,5,0) plus the turned anchor (-1,0,0) = (2,5,0).
	EXPECT_NEAR(d.localAnchor[1].y, 5.0f, 1e-5f);
	// The local axis (1,0,0) turned 90° about Z points along world y.
	EXPECT_NEAR(d.localAxis[1].y, 1.0f, 1e-5f);
	// The body's own side keeps anchor and axis in body space.
	EXPECT_NEAR(d.localAnchor[0].y, 1.0f, 1e-5f);
	EXPECT_NEAR(d.localAxis[0].x, 1.0f, 1e-5f);
}

TEST_F(JointTest, ResetPutsTheAnchorOnTopOfTheBounds)
{
	// A box centred at (0,1,0) with half-size 1 in y, so its top is at y 2.
	FixedMeshBounds bounds(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)));
	// Installs these bounds for the rest of the test only.
	ScopedService<GameObjectBoundsInterface> installed(&bounds);
	Vorlan::GameObject& go = MakeGameObject("meshed");
	// A mesh filter gives the object something whose bounds Reset can look up.
	go.AddComponent(static_cast<Component*>(Object::Produce(ClassID::kMeshFilter)));
	HingeJoint& hinge = Add<HingeJoint>(go);
	hinge.SetAxis(Vector3f(0, 0, 1));
	hinge.Reset();
	EXPECT_EQ(hinge.GetAnchor(), Vector3f(0, 2, 0));
	// Reset also replaced the (0,0,1) axis with (1,0,0).
	EXPECT_EQ(hinge.GetAxis(), Vector3f(1, 0, 0));
}

TEST_F(JointTest, ConnectingABodyRebuildsTheSameBodyRefreshes)
{
	HingeJoint& hinge = Jointed<HingeJoint>(Vector3f(0, 5, 0));
	Rigidbody& other = Body("other", Vector3f(0, 7, 0));
	Rigidbody& third = Body("third", Vector3f(4, 7, 0));
	// A frame the kit holds that anchor and axis would not give.
	NxRevoluteJointDesc d = Revolute(hinge);
	// Planting an odd frame in the kit joint shows below whether a call rebuilt the frame or kept
	// it.
	d.localAnchor[0] = Vector3f(0, 0, 9);
	hinge.GetNxJoint()->isRevoluteJoint()->loadFromDesc(d);

	hinge.SetConnectedBody(&other);
	d = Revolute(hinge);
	EXPECT_EQ(d.actor[1], other.GetActor());
	// Connecting a new body rebuilt the frame. The anchor is back at the body centre, which lies 2
	// below the other body at y 7.
	EXPECT_EQ(d.localAnchor[0], Vector3f(0, 0, 0));
	EXPECT_NEAR(d.localAnchor[1].y, -2.0f, 1e-5f);

	d.localAnchor[0] = Vector3f(0, 0, 9);
	hinge.GetNxJoint()->isRevoluteJoint()->loadFromDesc(d);
	NxJoint* kit = hinge.GetNxJoint();
	// The change bits are cleared so the same-body call below can be seen to set none.
	hinge.SetChangeTrackingBits(0);
	hinge.SetUseLimits(false);   // marks it changed; cleared again below
	hinge.SetChangeTrackingBits(0);
	JointLimits limits;
	limits.max = 10.0f;
	// Stored without reaching the kit, then refreshed by the same body again.
	const_cast<JointLimits&>(hinge.GetLimits()) = limits;
	hinge.SetConnectedBody(&other);
	// Same body: no change bits and the same kit joint object. The planted frame is kept, yet the
	// limit stored behind the joint's back reaches the kit in radians.
	EXPECT_EQ(hinge.GetChangeTrackingBits(), 0);
	EXPECT_EQ(hinge.GetNxJoint(), kit);
	d = Revolute(hinge);
	EXPECT_EQ(d.localAnchor[0], Vector3f(0, 0, 9));   // the kit's frame kept
	EXPECT_FLOAT_EQ(d.limit.high.value, 10.0f * kRad);

	// A different body sets change bits and rebuilds the frame for the new actor.
	hinge.SetConnectedBody(&third);
	EXPECT_NE(hinge.GetChangeTrackingBits(), 0);
	EXPECT_EQ(Revolute(hinge).actor[1], third.GetActor());
	EXPECT_EQ(Revolute(hinge).localAnchor[0], Vector3f(0, 0, 0));

	// An empty PPtr disconnects, and the second actor goes back to null.
	hinge.SetConnectedBody(PPtr<Rigidbody>());
	EXPECT_EQ(Revolute(hinge).actor[1], nullptr);
}

TEST_F(JointTest, WorldSpaceConfigurationExchangesActorsAndFrames)
{
	ConfigurableJoint& joint = Jointed<ConfigurableJoint>(Vector3f(0, 5, 0));
	// The joint's own body, looked up by class ID.
	Rigidbody& own = *static_cast<Rigidbody*>(joint.GetGameObject()->QueryComponentImplementation(ClassID::kRigidbody));
	TransformOf(*joint.GetGameObject()).SetRotation(Quaternionf(0, 0, 0.7071068f, 0.7071068f));
	joint.SetAxis(Vector3f(0, 0, 1));
	joint.SetAnchor(Vector3f(1, 0, 0));
	// Built in local configuration first, with the own body as actor 0.
	joint.Create();
	NxD6JointDesc local = D6(joint);
	EXPECT_EQ(local.actor[0], own.GetActor());
	EXPECT_NEAR(local.localAxis[0].z, 1.0f, 1e-5f);

	NxJoint* before = joint.GetNxJoint();
	joint.SetConfiguredInWorldSpace(true);
	(void)before;
	NxD6JointDesc world = D6(joint);
	// World-space configuration exchanges the actors: the own body moves to actor 1 and actor 0
	// becomes the world.
	EXPECT_EQ(world.actor[0], nullptr);
	EXPECT_EQ(world.actor[1], own.GetActor());
	// The axis is a world direction; the anchor still a local point.
	EXPECT_NEAR(world.localAxis[0].z, 1.0f, 1e-5f);
	// Anchor (1,0,0) turned 90° about Z is (0,1,0); adding the position (0,5,0) gives world y 6.
	// The body side keeps local x 1.
	EXPECT_NEAR(world.localAnchor[0].y, 6.0f, 1e-5f);
	EXPECT_NEAR(world.localAnchor[1].x, 1.0f, 1e-5f);
	// A live axis change keeps the exchange.
	joint.SetSecondaryAxis(Vector3f(1, 0, 0));
	joint.SetAxis(Vector3f(0, 1, 0));
	world = D6(joint);
	EXPECT_NEAR(world.localAxis[0].y, 1.0f, 1e-5f);
	EXPECT_EQ(world.actor[1], own.GetActor());
	// Inactive, the flag is only stored.
	joint.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	joint.SetConfiguredInWorldSpace(false);
	// While inactive, the flag change creates no kit joint.
	EXPECT_EQ(joint.GetNxJoint(), nullptr);
}

TEST_F(JointTest, ABodyJoinedToItselfOrToNonFiniteValuesGetsNoKitJoint)
{
	HingeJoint& hinge = Jointed<HingeJoint>(Vector3f(0, 5, 0));
	Rigidbody& own = *static_cast<Rigidbody*>(hinge.GetGameObject()->QueryComponentImplementation(ClassID::kRigidbody));
	// Connecting the joint's body to itself leaves no kit joint; clearing the connection brings
	// one back.
	hinge.SetConnectedBody(&own);
	EXPECT_EQ(hinge.GetNxJoint(), nullptr);
	hinge.SetConnectedBody(PPtr<Rigidbody>());
	EXPECT_NE(hinge.GetNxJoint(), nullptr);

	JointLimits limits;
	// A NaN limit, and then an infinite anchor, each stop Create from building a kit joint.
	limits.max = std::nanf("");
	hinge.SetLimits(limits);
	hinge.Create();
	EXPECT_EQ(hinge.GetNxJoint(), nullptr);
	hinge.SetLimits(JointLimits());
	hinge.SetAnchor(Vector3f(kInf, 0, 0));
	hinge.Create();
	EXPECT_EQ(hinge.GetNxJoint(), nullptr);
	hinge.SetAnchor(Vector3f(0, 0, 0));
	hinge.Create();
	EXPECT_NE(hinge.GetNxJoint(), nullptr);
	// After stepping, the scene holds exactly one kit joint, with none left over from the refused
	// builds.
	FixedSteps(5);
	EXPECT_EQ(GetDynamicsScene()->getNbJoints(), 1u);
}

TEST_F(JointTest, ADoorOnALimitedHingeStaysWithinItsLimits)
{
	// Mass 10 at (1,1,0), hinged at local (-1,0,0), that is at world x 0, about the vertical axis.
	HingeJoint& door = Jointed<HingeJoint>(Vector3f(1, 1, 0), 10.0f, "door");
	Rigidbody& body = *static_cast<Rigidbody*>(door.GetGameObject()->QueryComponentImplementation(ClassID::kRigidbody));
	door.SetAnchor(Vector3f(-1, 0, 0));
	door.SetAxis(Vector3f(0, 1, 0));
	JointLimits limits;
	limits.min = -30.0f;
	limits.max = 30.0f;
	door.SetLimits(limits);
	door.SetUseLimits(true);
	float widest = 0.0f;
	for (int i = 0; i < 150; ++i)
	{
		// Torque is +40 for steps 0-49 and 100-149 and -40 for steps 50-99, pushing the door
		// against each limit in turn.
		body.AddTorque(Vector3f(0, (i / 50) % 2 == 0 ? 40.0f : -40.0f, 0), NX_FORCE);
		FixedSteps(1);
		widest = std::max(widest, std::fabs(door.GetAngle()));
		// Two degrees of slack over the 30-degree limit.
		ASSERT_LT(std::fabs(door.GetAngle()), 32.0f) << "step " << i;
	}
	// Over 25 shows the torque actually drove the door out to the limits.
	EXPECT_GT(widest, 25.0f);
}

TEST_F(JointTest, AHingeMotorTurnsAtItsTargetSpeed)
{
	HingeJoint& hinge = Jointed<HingeJoint>(Vector3f(0, 5, 0));
	JointMotor motor;
	motor.targetVelocity = 180.0f;
	motor.force = 1000.0f;
	hinge.SetMotor(motor);
	hinge.SetUseMotor(true);
	FixedSteps(25);
	// Within 10 degrees per second of the 180 target after 25 steps.
	EXPECT_NEAR(hinge.GetVelocity(), 180.0f, 10.0f);
	const float before = hinge.GetAngle();
	FixedSteps(10);
	// 36 degrees in ten steps at 180 degrees per second means ten steps span 0.2 s.
	EXPECT_NEAR(hinge.GetAngle() - before, 36.0f, 4.0f);
}

TEST_F(JointTest, ASpringJointKeepsItsAnchorsWithinItsRange)
{
	Rigidbody& hook = Body("hook", Vector3f(0, 10, 0));
	hook.SetIsKinematic(true);
	// Both anchors start at the body's centre, the hook's fixed at (0,10,0);
	// then the body is moved away from it.
	SpringJoint& spring = Jointed<SpringJoint>(Vector3f(0, 10, 0), 2.0f);
	spring.SetMinDistance(1.0f);
	spring.SetMaxDistance(2.0f);
	spring.SetConnectedBody(&hook);
	// Moved to (0.5,8.6,0), which is sqrt(0.25 + 1.96) ≈ 1.49 from the hook, inside the 1 to 2
	// range.
	TransformOf(*spring.GetGameObject()).SetPosition(Vector3f(0.5f, 8.6f, 0));
	float longest = 0.0f;
	for (int i = 0; i < 150; ++i)
	{
		FixedSteps(1);
		const float d = Magnitude(PositionOf(spring) - Vector3f(0, 10, 0));
		longest = std::max(longest, d);
		// A 0.05 margin on each bound allows for the spring's give.
		ASSERT_GE(d, 0.95f) << "step " << i;
		ASSERT_LE(d, 2.05f) << "step " << i;
	}
	// Over 1.9 shows the maximum distance was actually reached.
	EXPECT_GT(longest, 1.9f);
}

TEST_F(JointTest, AFixedJointHoldsItsRelativePose)
{
	Rigidbody& top = Body("top", Vector3f(0, 5, 0));
	// The top body is set moving and spinning before the joint is made, so the pose is held under
	// motion.
	top.SetAngularVelocity(Vector3f(0, 0, 2));
	top.SetVelocity(Vector3f(1, 3, 0));
	FixedJoint& fixed = Jointed<FixedJoint>(Vector3f(0.5f, 4.0f, 0.2f));
	fixed.SetConnectedBody(&top);
	Transform& a = TransformOf(*top.GetGameObject());
	Transform& b = TransformOf(*fixed.GetGameObject());
	// Offset of the jointed body in the top body's local frame, which a fixed joint must keep.
	const Vector3f offset = a.InverseTransformPoint(b.GetPosition());
	for (int i = 0; i < 100; ++i)
	{
		FixedSteps(1);
		ASSERT_LT(Magnitude(a.InverseTransformPoint(b.GetPosition()) - offset), 0.01f) << "step " << i;
		// Checked below through |w|, which treats q and -q, the same rotation, alike; |w| >
		// cos(0.005) means a half angle under 0.005.
		const Quaternionf relative = Conjugate(a.GetRotation()) * b.GetRotation();
		// Turned by less than 0.01 rad.
		ASSERT_GT(std::fabs(relative.w), std::cos(0.005f)) << "step " << i;
	}
}

TEST_F(JointTest, ACharacterJointTwistStaysWithinItsLimits)
{
	CharacterJoint& joint = Jointed<CharacterJoint>(Vector3f(0, 5, 0));
	Rigidbody& limb = *static_cast<Rigidbody*>(joint.GetGameObject()->QueryComponentImplementation(ClassID::kRigidbody));
	// Without gravity, only the applied torque twists the limb.
	limb.SetUseGravity(false);
	joint.SetLowTwistLimit(Limit(-10.0f));
	joint.SetHighTwistLimit(Limit(30.0f));
	JointDrive none;
	// A default drive, so nothing pulls the limb back between the limits.
	joint.SetRotationDrive(none);
	float lowest = 0.0f, highest = 0.0f;
	for (int i = 0; i < 180; ++i)
	{
		// Torque is +3 about x for steps 0-59 and 120-179 and -3 for steps 60-119.
		limb.AddTorque(Vector3f((i / 60) % 2 == 0 ? 3.0f : -3.0f, 0, 0), NX_FORCE);
		FixedSteps(1);
		const Quaternionf q = TransformOf(*joint.GetGameObject()).GetRotation();
		// Twist in degrees for a rotation about x: 2·atan2(x, w). For example, a 30° turn has x =
		// sin 15° and w = cos 15°.
		const float twist = 2.0f * std::atan2(q.x, q.w) / kRad;
		lowest = std::min(lowest, twist);
		highest = std::max(highest, twist);
		// Two degrees of slack past each limit.
		ASSERT_LT(twist, 32.0f);
		ASSERT_GT(twist, -12.0f);
	}
	// Both limits were approached, not merely stayed short of.
	EXPECT_GT(highest, 25.0f);
	EXPECT_LT(lowest, -7.0f);
}

TEST_F(JointTest, AJointThatBreaksIsRemoved)
{
	FixedJoint& joint = Jointed<FixedJoint>(Vector3f(0, 5, 0), 5.0f);
	// A break force of 10 is low enough that one step already breaks the joint.
	joint.SetBreakForce(10.0f);
	const int id = joint.GetInstanceID();
	Vorlan::GameObject& go = *joint.GetGameObject();
	FixedSteps(1);
	// The broken joint component is destroyed and gone from its game object, and the scene holds
	// no kit joints.
	EXPECT_EQ(Object::IDToPointer(id), nullptr);
	EXPECT_EQ(go.QueryComponentImplementation(ClassID::kFixedJoint), nullptr);
	EXPECT_EQ(GetDynamicsScene()->getNbJoints(), 0u);
	FixedSteps(10);
	// No longer held, the body falls below its start height of 5.
	EXPECT_LT(TransformOf(go).GetPosition().y, 4.9f);
}

TEST_F(JointTest, ABreakReportedForAnInactiveOrVanishedJointIsHarmless)
{
	// A joint whose game object was deactivated by a script earlier in the
	// same dispatch: no message, still removed.
	FixedJoint& joint = Jointed<FixedJoint>(Vector3f(0, 5, 0));
	FixedJoint& gone = Jointed<FixedJoint>(Vector3f(3, 5, 0));
	const int id = joint.GetInstanceID();
	Vorlan::GameObject& go = *joint.GetGameObject();
	NxJoint* kit = joint.GetNxJoint();
	NxJoint* goneKit = gone.GetNxJoint();
	PhysicsReports& reports = m_Physics->GetReports();
	// Break reports are fed in directly, as the kit would deliver them.
	reports.onJointBreak(12.0f, *kit);
	reports.onJointBreak(13.0f, *goneKit);
	// Reporting a break already detaches the kit joint from the component.
	EXPECT_EQ(joint.GetNxJoint(), nullptr);
	ASSERT_EQ(reports.GetJointBreaks().size(), 2u);
	EXPECT_EQ(reports.GetJointBreaks()[0].force, 12.0f);
	// The test releases both kit joints itself.
	GetDynamicsScene()->releaseJoint(*kit);
	GetDynamicsScene()->releaseJoint(*goneKit);
	// Before dispatch, one joint's game object is deactivated and the other joint is destroyed.
	go.Deactivate(Vorlan::kNormalDeactivate);
	DestroyObject(&gone);
	// Dispatch still removes the inactive joint, passes over the destroyed one and empties the
	// queue.
	reports.Dispatch();
	EXPECT_EQ(Object::IDToPointer(id), nullptr);
	EXPECT_EQ(go.QueryComponentImplementation(ClassID::kFixedJoint), nullptr);
	EXPECT_TRUE(reports.GetJointBreaks().empty());
}
}
