// Rigid bodies without colliders: falling, gravity, drag, kinematic bodies
// following their transforms, forces, explosions, deactivation, the
// interpolation node, and the constant force.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Dynamics/DynamicsTestSupport.h"

namespace
{
class RigidbodyTest : public PhysicsWorldTest
{
};

// 50 steps of 0.02 s make one second: the velocity reaches about -9.81 and the fall is near 4.9,
// within the 4.85 to 5.05 window.
TEST_F(RigidbodyTest, ABodyFallsWithGravityAndStaysWithoutIt)
{
	Rigidbody& falling = Body("falling", Vector3f(0, 100, 0));
	Rigidbody& floating = Body("floating", Vector3f(5, 100, 0));
	floating.SetUseGravity(false);
	Rigidbody& dragged = Body("dragged", Vector3f(10, 100, 0));
	dragged.SetDrag(2.0f);
	FixedSteps(50);
	EXPECT_NEAR(falling.GetVelocity().y, -9.81f, 0.02f);
	const float fallen = 100.0f - TransformOf(*falling.GetGameObject()).GetPosition().y;
	EXPECT_GE(fallen, 4.85f);
	EXPECT_LE(fallen, 5.05f);
	EXPECT_EQ(TransformOf(*floating.GetGameObject()).GetPosition().y, 100.0f);
	EXPECT_FALSE(floating.GetUseGravity());
	// Drag 2 keeps the falling speed well under free fall.
	EXPECT_GT(dragged.GetVelocity().y, -9.81f * 0.7f);   // drag slows it
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndTakesNoForces)
{
	Rigidbody& body = Body("kinematic", Vector3f(0, 5, 0));
	body.SetIsKinematic(true);
	EXPECT_TRUE(body.GetIsKinematic());
	FixedSteps(10);
	// Kinematic bodies ignore gravity.
	EXPECT_EQ(TransformOf(*body.GetGameObject()).GetPosition().y, 5.0f);

	// The transform change reaches TransformChanged, which moves the kinematic actor and marks it
	// transform driven.
	TransformOf(*body.GetGameObject()).SetPosition(Vector3f(3, 5, 0));
	FixedSteps(1);
	EXPECT_NEAR(body.GetPosition().x, 3.0f, 1e-5f);
	EXPECT_TRUE(body.IsTransformDriven());

	// Forces do nothing; a velocity still reaches the kit.
	body.AddForce(Vector3f(0, 1000, 0), NX_IMPULSE);
	// AddForce is skipped for kinematic actors.
	EXPECT_EQ(body.GetActor()->getLinearVelocity().y, 0.0f);
	body.SetVelocity(Vector3f(0, 0, 7));
	EXPECT_EQ(body.GetActor()->getLinearVelocity().z, 7.0f);
}

TEST_F(RigidbodyTest, AnAnimatedKinematicBodyIsSweptNotTeleported)
{
	Rigidbody& body = Body("kinematic", Vector3f(0, 5, 0));
	body.SetIsKinematic(true);
	FixedSteps(2);
	Transform& transform = TransformOf(*body.GetGameObject());
	transform.SetPositionAndRotationSafeWithoutNotification(Vector3f(1, 5, 0), Quaternionf::identity());
	// 0x10 is the animated-physics bit, so the pose is only a move target.
	body.TransformChanged(Transform::kChangedPosition | 0x10);
	EXPECT_EQ(body.GetPosition().x, 0.0f);   // not teleported: reached during the next step
	FixedSteps(1);
	EXPECT_NEAR(body.GetPosition().x, 1.0f, 1e-5f);
	// One unit in one 0.02 s step gives a velocity of 50.
	EXPECT_NEAR(body.GetActor()->getLinearVelocity().x, 1.0f / 0.02f, 0.01f);   // swept

	transform.SetPositionAndRotationSafeWithoutNotification(Vector3f(2, 5, 0), Quaternionf::identity());
	body.TransformChanged(Transform::kChangedPosition);
	// Without that bit the pose is set at once as well as targeted.
	EXPECT_EQ(body.GetPosition().x, 2.0f);   // a script's move teleports first
}

TEST_F(RigidbodyTest, DeactivationKeepsTheVelocityForTheNextActivation)
{
	Rigidbody& body = Body("moving", Vector3f(0, 50, 0));
	body.SetUseGravity(false);
	body.SetVelocity(Vector3f(2, 0, 0));
	FixedSteps(1);
	// Deactivation keeps the actor in the inactive scene.
	body.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_FALSE(body.IsInActiveScene());
	ASSERT_NE(body.GetActor(), nullptr);
	FixedSteps(5);
	EXPECT_EQ(body.GetVelocity().x, 2.0f);
	body.GetGameObject()->Activate();
	EXPECT_TRUE(body.IsInActiveScene());
	// Moving back to the active scene carries the saved velocity over.
	EXPECT_EQ(body.GetVelocity().x, 2.0f);
	FixedSteps(5);
	EXPECT_NEAR(body.GetVelocity().x, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffWithDistanceAndPushesUpFromTheCentre)
{
	struct Case
	{
		const char* name;
		Vector3f bodyPosition;
		float radius;
		Vector3f expectedVelocity;   // impulse 10 on mass 1
	};
	// Mass 1 turns impulse 10 into velocity 10 times the falloff factor: distance 2.5 over radius
	// 5 gives 5, and a body at the centre goes straight up.
	const Case cases[] = {
		{ "radius 0: the full force", Vector3f(3, 0, 0), 0.0f, Vector3f(10, 0, 0) },
		{ "beyond the radius: none", Vector3f(6, 0, 0), 5.0f, Vector3f(0, 0, 0) },
		{ "half the radius: half", Vector3f(2.5f, 0, 0), 5.0f, Vector3f(5, 0, 0) },
		{ "at the centre: straight up", Vector3f(0, 0, 0), 5.0f, Vector3f(0, 10, 0) },
	};
	for (const Case& c : cases)
	{
		Rigidbody& body = Body(c.name, c.bodyPosition);
		body.SetUseGravity(false);
		body.AddExplosionForce(10.0f, Vector3f(0, 0, 0), c.radius, 0.0f, NX_IMPULSE);
		const Vector3f v = body.GetVelocity();
		EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.name;
		EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << c.name;
		EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f) << c.name;
		// Each case's body leaves the active scene before the next case.
		body.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	}
}

TEST_F(RigidbodyTest, WithoutAnActorGettersAnswerFieldsAndSettersOnlyStore)
{
	Rigidbody& body = Body("body", Vector3f(0, 0, 0));
	body.SetMass(3.0f);
	// Cleanup drops the actor, so later calls use the fields.
	body.Cleanup();
	ASSERT_EQ(body.GetActor(), nullptr);
	EXPECT_EQ(body.GetMass(), 3.0f);
	EXPECT_EQ(body.GetVelocity().y, 0.0f);
	EXPECT_TRUE(body.GetDetectCollisions());
	EXPECT_TRUE(body.GetUseConeFriction());
	body.SetMass(4.0f);
	body.SetVelocity(Vector3f(1, 1, 1));
	body.AddForce(Vector3f(1, 0, 0), 0);
	// The field takes the flag, so GetIsKinematic reads back true.
	body.SetIsKinematic(true);
	EXPECT_EQ(body.GetMass(), 4.0f);
	EXPECT_TRUE(body.GetIsKinematic());
}

TEST_F(RigidbodyTest, SetMassIsStoredEvenWhenTheKitScalesItFromShapes)
{
	Rigidbody& body = Body("body", Vector3f(0, 0, 0));
	NxBoxShapeDesc box;
	box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
	// A box made directly on the actor counts as a solid shape for SetMass.
	ASSERT_NE(body.GetActor()->createShape(box), nullptr);
	body.SetMass(5.0f);
	EXPECT_FLOAT_EQ(body.GetMass(), 5.0f);
	// A unit cube of mass 5 has inertia 5 times (1 + 1) over 12, which is 5/6.
	EXPECT_NEAR(body.GetInertiaTensor().x, 5.0f / 6.0f, 1e-4f);   // scaled from the box
	body.Cleanup();
	EXPECT_EQ(body.GetMass(), 5.0f);   // the field kept it

	Rigidbody& set = Body("set", Vector3f(0, 0, 0));
	// SetCenterOfMass turns automatic inertia off, so SetMass leaves the unit inertia from Create.
	set.SetCenterOfMass(Vector3f(0, 1, 0));
	set.SetMass(7.0f);
	EXPECT_EQ(set.GetMass(), 7.0f);
	EXPECT_EQ(set.GetInertiaTensor().x, 1.0f);   // automatic inertia off: only the mass
}

TEST_F(RigidbodyTest, ConeFrictionAndDetectCollisionsAreActorFlags)
{
	Rigidbody& body = Body("body", Vector3f(0, 0, 0));
	EXPECT_TRUE(body.GetUseConeFriction());
	body.SetUseConeFriction(false);
	// Turning cone friction off raises the force flag.
	EXPECT_TRUE(body.GetActor()->readActorFlag(NX_AF_FORCE_CONE_FRICTION));
	body.SetUseConeFriction(true);
	EXPECT_FALSE(body.GetActor()->readActorFlag(NX_AF_FORCE_CONE_FRICTION));
	body.SetDetectCollisions(false);
	EXPECT_FALSE(body.GetDetectCollisions());
	body.SetFreezeRotation(true);
	// The all-axes freeze flag covers Y.
	EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_FROZEN_ROT_Y));
}

TEST_F(RigidbodyTest, InterpolationStaysBetweenTheLastTwoStepPoses)
{
	Rigidbody& body = Body("interpolated", Vector3f(0, 100, 0));
	body.SetInterpolation(kInterpolate);
	ASSERT_NE(body.GetInterpolationNode(), nullptr);
	Transform& transform = TransformOf(*body.GetGameObject());
	float previousHeight = transform.GetPosition().y;
	for (int frame = 0; frame < 30; ++frame)
	{
		Frame();
		const float height = transform.GetPosition().y;
		EXPECT_LE(height, previousHeight + 1e-5f) << "frame " << frame;
		// While the node is not disabled, the falling body's drawn height lies between the node's
		// stored position and the actor's current position.
		if (!body.GetInterpolationNode()->disabled)
		{
			EXPECT_LE(height, body.GetInterpolationNode()->position.y + 1e-4f) << "frame " << frame;
			EXPECT_GE(height, body.GetPosition().y - 1e-4f) << "frame " << frame;
		}
		previousHeight = height;
	}

	// A teleported body is not interpolated until the next step.
	transform.SetPosition(Vector3f(0, 200, 0));
	// Setting a dynamic body's transform disables its node.
	EXPECT_TRUE(body.GetInterpolationNode()->disabled);
	m_Physics->DynamicUpdate();
	// The update leaves the teleported height at 200.
	EXPECT_EQ(transform.GetPosition().y, 200.0f);
}

TEST_F(RigidbodyTest, ExtrapolationAddsVelocityTimesTheElapsedTime)
{
	Rigidbody& body = Body("extrapolated", Vector3f(0, 0, 0));
	body.SetUseGravity(false);
	body.SetVelocity(Vector3f(3, 0, 0));
	body.SetInterpolation(kExtrapolate);
	Transform& transform = TransformOf(*body.GetGameObject());
	for (int frame = 0; frame < 10; ++frame)
	{
		Frame();
		// Time since the last fixed step; for example 0.01 s puts the drawn position 0.03 ahead of
		// the actor.
		const float elapsed = static_cast<float>(m_Time->GetCurTime()) - static_cast<float>(m_Time->GetFixedTime());
		if (!body.GetInterpolationNode()->disabled)
		{
			EXPECT_NEAR(transform.GetPosition().x, body.GetPosition().x + 3.0f * elapsed, 1e-4f) << "frame " << frame;
		}
	}
}

TEST_F(RigidbodyTest, AnInactiveBodyGetsNoInterpolationNodeUntilActivated)
{
	Rigidbody& body = Body("body", Vector3f(0, 0, 0));
	body.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	body.SetInterpolation(kInterpolate);
	// No node is created while the actor is in the inactive scene; activation makes one.
	EXPECT_EQ(body.GetInterpolationNode(), nullptr);
	body.GetGameObject()->Activate();
	EXPECT_NE(body.GetInterpolationNode(), nullptr);
}

TEST_F(RigidbodyTest, NestedBodiesAreWrittenParentsFirstAndDeepOnesShareTheLastList)
{
	Vorlan::GameObject& parent = MakeGameObject("parent", Vector3f(0, 10, 0));
	Vorlan::GameObject& child = MakeGameObject("child", Vector3f(1, 10, 0));
	TransformOf(child).SetParent(&TransformOf(parent), Transform::kSetParentKeepWorld);
	// The child's body is added before its parent's.
	Rigidbody& childBody = Add<Rigidbody>(child);
	Rigidbody& parentBody = Add<Rigidbody>(parent);
	FixedSteps(25);
	// Both fell the same: the child's world pose was written after its parent moved.
	EXPECT_NEAR(TransformOf(child).GetPosition().y, childBody.GetPosition().y, 1e-4f);
	EXPECT_NEAR(TransformOf(parent).GetPosition().y, parentBody.GetPosition().y, 1e-4f);

	// The log shows the ordering warning for chains 63 and 70 links deep alike.
	for (int depth : { 70, 63 })
	{
		Vorlan::GameObject* top = &MakeGameObject("chain");
		Vorlan::GameObject* last = top;
		for (int i = 0; i < depth; ++i)
		{
			Vorlan::GameObject& next = MakeGameObject("link");
			TransformOf(next).SetParent(&TransformOf(*last), Transform::kSetParentKeepWorld);
			last = &next;
		}
		m_Log.Clear();
		Add<Rigidbody>(*last);
		EXPECT_TRUE(m_Log.Contains("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange")) << depth;
	}
}

TEST_F(RigidbodyTest, AConstantForceLiftsItsBodyUntilDisabled)
{
	Vorlan::GameObject& go = MakeGameObject("lifted", Vector3f(0, 0, 0));
	Rigidbody& body = Add<Rigidbody>(go);
	ConstantForce& force = Add<ConstantForce>(go);
	force.m_Force = Vector3f(0, 10, 0);
	FixedSteps(50);
	// Net upward force 10 - 9.81 on mass 1 over one second lifts the body about 0.5 times 0.19,
	// which is 0.095.
	EXPECT_NEAR(body.GetPosition().y, 0.095f, 0.01f);

	force.SetEnabled(false);
	const float velocity = body.GetVelocity().y;
	FixedSteps(1);
	// Only gravity acts after disabling: 9.81 times 0.02 s is lost per step.
	EXPECT_NEAR(body.GetVelocity().y, velocity - 9.81f * 0.02f, 1e-3f);

	// Without a body (removed by a script) the force does nothing.
	force.SetEnabled(true);
	body.Cleanup();
	// Runs with no actor left on the body.
	force.FixedUpdate();
}
}
