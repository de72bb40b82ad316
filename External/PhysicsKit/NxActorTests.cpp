/*
 * Tests of a dynamic NxActor run through the PhysicsKitTest fixture. They cover mass taken from
 * shapes, the six force modes, body flags, the angular velocity cap and damping, kinematic move
 * targets, sleep and wake, copying a body through a descriptor, and forces given in actor space.
 * Each test builds actors in the fixture's scene, calls Step to advance it (0.02 s per step, as
 * the force-mode cases assume), and compares velocities and poses with numbers worked out by hand.
 */
#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include <cmath>

TEST_F(PhysicsKitTest, MassFromShapesCountsSolidShapesOnly)
{
	NxActor* actor = TwoBoxBody(NxVec3(0, 10, 0), NxVec3(0, 0, 0), NxVec3(2, 0, 0));
	ASSERT_NE(actor, nullptr);

	// Density is 0 and the total mass is 2, so the mass comes from the total. The centre is the
	// mean of the two box centres, (0 + 2) / 2 = 1 along local x.
	ASSERT_TRUE(actor->updateMassFromShapes(0, 2));
	EXPECT_FLOAT_EQ(actor->getMass(), 2.0f);
	EXPECT_NEAR(actor->getCMassLocalPosition().x, 1.0f, 1e-5f);
	// The centre moves only along x, so its world height stays at the actor's y of 10.
	EXPECT_NEAR(actor->getCMassGlobalPosition().y, 10.0f, 1e-5f);
	// Each box: I = m/3 (e² + e²) about its centre, 1 kg each; the x axis
	// passes through both centres, the others gain m r² with r = 1.
	const NxVec3 inertia = actor->getMassSpaceInertiaTensor();
	// With half-extent e = 0.5, own = 1/3 · 0.5 ≈ 0.1667. So x ≈ 0.333, and y and z ≈ 2 · 1.1667 ≈
	// 2.333.
	const float own = 1.0f / 3.0f * (0.25f + 0.25f);
	EXPECT_NEAR(inertia.x, 2 * own, 1e-4f);
	EXPECT_NEAR(inertia.y, 2 * (own + 1.0f), 1e-4f);
	EXPECT_NEAR(inertia.z, 2 * (own + 1.0f), 1e-4f);
	// The actor's pose is unchanged by the new mass frame.
	EXPECT_NEAR(actor->getGlobalPosition().x, 0.0f, 1e-5f);

	// A trigger shape changes neither mass nor centre.
	NxSphereShapeDesc trigger;
	trigger.radius = 3.0f;
	trigger.localPose.t = NxVec3(-5, 0, 0);
	trigger.shapeFlags = NX_TRIGGER_ENABLE;
	// A sphere of radius 3 at x = -5 would drag the centre well below 1 if it were counted.
	ASSERT_NE(actor->createShape(trigger), nullptr);
	ASSERT_TRUE(actor->updateMassFromShapes(0, 2));
	EXPECT_FLOAT_EQ(actor->getMass(), 2.0f);
	EXPECT_NEAR(actor->getCMassLocalPosition().x, 1.0f, 1e-5f);

	// Without solid shapes nothing changes.
	NxActor* shapeless = ShapelessBody(NxVec3(0, 0, 0), 4.0f);
	// The body was made with mass 4, and the false return must leave that 4 in place.
	EXPECT_FALSE(shapeless->updateMassFromShapes(0, 2));
	EXPECT_FLOAT_EQ(shapeless->getMass(), 4.0f);
}

TEST_F(PhysicsKitTest, ForceModesChangeVelocityAsTheirKindSays)
{
	struct Case
	{
		NxForceMode mode;
		// Worked values: force 10 / 2 · 0.02 = 0.1, impulse 10 / 2 = 5, velocity change 10,
		// acceleration 10 · 0.02 = 0.2. The two smooth modes match their plain kinds after one
		// step.
		float expectedVelocity;   // after one step of 0.02 s, force 10 on mass 2
	};
	const Case cases[] = {
		{ NX_FORCE, 10.0f / 2.0f * 0.02f },
		{ NX_IMPULSE, 10.0f / 2.0f },
		{ NX_VELOCITY_CHANGE, 10.0f },
		{ NX_SMOOTH_IMPULSE, 10.0f / 2.0f },
		{ NX_SMOOTH_VELOCITY_CHANGE, 10.0f },
		{ NX_ACCELERATION, 10.0f * 0.02f },
	};
	for (const Case& c : cases)
	{
		NxActor* body = ShapelessBody(NxVec3(0, 0, 0), 2.0f);
		body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
		// With damping at 0, the velocity after the step is exactly the change the mode makes.
		body->setLinearDamping(0.0f);
		body->addForce(NxVec3(10, 0, 0), c.mode);
		Step();
		EXPECT_NEAR(body->getLinearVelocity().x, c.expectedVelocity, 1e-4f) << "mode " << c.mode;
		// A second step must not add the force again. If pending forces were not cleared, NX_FORCE
		// would reach 0.2 here.
		Step();
		EXPECT_NEAR(body->getLinearVelocity().x, c.expectedVelocity, 1e-4f) << "mode " << c.mode << " acts once";
		// Each case releases its body, so the next mode starts from a fresh body at rest.
		scene->releaseActor(*body);
	}

	// Torques: through the inverse inertia (unit here, then 4 about z).
	NxActor* body = ShapelessBody(NxVec3(0, 0, 0), 2.0f);
	body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	body->setAngularDamping(0.0f);
	body->setMassSpaceInertiaTensor(NxVec3(1, 1, 4));
	// The impulse is read back before any step, so it takes effect at once: 2 / 4 = 0.5 about z.
	body->addTorque(NxVec3(0, 0, 2), NX_IMPULSE);
	EXPECT_NEAR(body->getAngularVelocity().z, 0.5f, 1e-5f);
	// A velocity change ignores inertia: 0.5 + 1 = 1.5.
	body->addTorque(NxVec3(0, 0, 1), NX_VELOCITY_CHANGE);
	EXPECT_NEAR(body->getAngularVelocity().z, 1.5f, 1e-5f);
	// A torque waits for the step: 40 / 4 · 0.02 = 0.2, giving 1.7.
	body->addTorque(NxVec3(0, 0, 40), NX_FORCE);
	Step();
	EXPECT_NEAR(body->getAngularVelocity().z, 1.5f + 40.0f / 4.0f * 0.02f, 1e-4f);

	// A force off the centre adds a torque.
	NxActor* lever = ShapelessBody(NxVec3(0, 0, 0), 2.0f);
	lever->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	lever->setAngularDamping(0.0f);
	// The impulse (0,1,0) at (1,0,0) gives a linear velocity of 1 / 2 = 0.5. It also gives a
	// torque r × F = (0,0,1), which a unit inertia turns into ω.z = 1.
	lever->addForceAtPos(NxVec3(0, 1, 0), NxVec3(1, 0, 0), NX_IMPULSE);
	EXPECT_NEAR(lever->getLinearVelocity().y, 0.5f, 1e-5f);
	EXPECT_NEAR(lever->getAngularVelocity().z, 1.0f, 1e-5f);
	// The point velocity is v + ω × r = 0.5 + 1 = 1.5 along y.
	EXPECT_NEAR(lever->getPointVelocity(NxVec3(1, 0, 0)).y, 1.5f, 1e-5f);
}

TEST_F(PhysicsKitTest, BodyFlagsFreezeRotationAndTurnGravityOff)
{
	NxActor* frozen = DynamicBox(NxVec3(0, 10, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, 0, NX_BF_FROZEN_ROT);
	frozen->addTorque(NxVec3(3, 2, 1), NX_IMPULSE);
	Step(5);
	EXPECT_EQ(Magnitude(frozen->getAngularVelocity()), 0.0f);
	// Raising NX_BF_FROZEN_ROT also reads back as the per-axis bit for y.
	EXPECT_TRUE(frozen->readBodyFlag(NX_BF_FROZEN_ROT_Y));

	NxActor* floating = DynamicBox(NxVec3(5, 10, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, 0, NX_BF_DISABLE_GRAVITY);
	Step(50);
	// The check is an exact equality, because with gravity off the box must not drift at all.
	EXPECT_EQ(floating->getGlobalPosition().y, 10.0f);
	floating->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
	Step(10);
	EXPECT_LT(floating->getGlobalPosition().y, 10.0f);
}

TEST_F(PhysicsKitTest, AngularVelocityIsCappedAndDampingSlowsBodies)
{
	NxActor* spinner = ShapelessBody(NxVec3(0, 0, 0));
	spinner->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	spinner->setAngularVelocity(NxVec3(100, 0, 0));
	// The body's own limit is still below 0, so the kit parameter (7 in this fixture, restored at
	// the end) caps the set value of 100.
	EXPECT_NEAR(Magnitude(spinner->getAngularVelocity()), 7.0f, 1e-4f);
	spinner->setAngularDamping(0.0f);
	spinner->setMaxAngularVelocity(20.0f);
	// A change of 1000 ends at the body's own limit of 20 after the step.
	spinner->addTorque(NxVec3(0, 1000, 0), NX_VELOCITY_CHANGE);
	Step();
	EXPECT_NEAR(Magnitude(spinner->getAngularVelocity()), 20.0f, 1e-3f);

	// A negative limit lets no spin through: it never turns a body backwards.
	sdk->setParameter(NX_MAX_ANGULAR_VELOCITY, -7.0f);
	NxActor* reversed = ShapelessBody(NxVec3(0, 10, 0));
	reversed->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	reversed->setAngularVelocity(NxVec3(10, 0, 0));
	EXPECT_GE(reversed->getAngularVelocity().x, 0.0f);
	Step();
	EXPECT_GE(reversed->getAngularVelocity().x, 0.0f);
	EXPECT_LE(Magnitude(reversed->getAngularVelocity()), 1e-6f);
	sdk->setParameter(NX_MAX_ANGULAR_VELOCITY, 7.0f);

	NxActor* drifting = ShapelessBody(NxVec3(0, 5, 0));
	drifting->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	drifting->setLinearDamping(1.0f);
	drifting->setLinearVelocity(NxVec3(10, 0, 0));
	Step(50);
	// Each step scales the velocity by 1 - 0.02 · 1, so after 50 steps it is 10 · 0.98^50 ≈ 3.64.
	EXPECT_NEAR(drifting->getLinearVelocity().x, 10.0f * std::pow(1.0f - 0.02f, 50.0f), 1e-3f);
}

TEST_F(PhysicsKitTest, AKinematicTargetIsReachedInTheNextStepAndPushesABox)
{
	Ground();
	NxActor* pusher = DynamicBox(NxVec3(-3, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 10.0f, 0, 0, NX_BF_KINEMATIC);
	NxActor* box = DynamicBox(NxVec3(0, 0.5f, 0));
	Step(10);
	// A kinematic body takes no gravity, so after ten steps it is still resting at 0.5.
	EXPECT_NEAR(pusher->getGlobalPosition().y, 0.5f, 1e-6f);   // no gravity on a kinematic body

	pusher->moveGlobalPosition(NxVec3(-2.5f, 0.5f, 0));
	// A move target only takes effect in the next step, so the pose has not moved yet.
	EXPECT_NEAR(pusher->getGlobalPosition().x, -3.0f, 1e-6f);
	Step();
	EXPECT_NEAR(pusher->getGlobalPosition().x, -2.5f, 1e-5f);
	for (int i = 1; i <= 60; ++i)
	{
		// Each frame pushes the target 0.05 further: at i = 60 it reaches -2.5 + 3 = 0.5.
		pusher->moveGlobalPosition(NxVec3(-2.5f + 0.05f * i, 0.5f, 0));
		Step();
	}
	EXPECT_NEAR(pusher->getGlobalPosition().x, 0.5f, 1e-4f);
	EXPECT_GT(box->getGlobalPosition().x, 0.9f);   // pushed ahead of it

	// Forces do not move a kinematic body; a velocity set on it is kept until the step.
	const NxVec3 derived = pusher->getLinearVelocity();   // from the last move
	// The derived velocity is the last move's 0.05 over the 0.02 s step, which is 2.5.
	EXPECT_NEAR(derived.x, 0.05f / 0.02f, 1e-3f);
	pusher->addForce(NxVec3(1000, 0, 0), NX_IMPULSE);
	EXPECT_EQ(pusher->getLinearVelocity().x, derived.x);
	pusher->setLinearVelocity(NxVec3(0, 0, 4));
	EXPECT_EQ(pusher->getLinearVelocity().z, 4.0f);
	// A target on a body that is not kinematic is refused.
	box->moveGlobalPosition(NxVec3(9, 9, 9));
	// The refused target is reported through the fixture's error output.
	EXPECT_FALSE(output.errors.empty());
}

TEST_F(PhysicsKitTest, SleepingBodiesTakeForcesOnlyWhenWoken)
{
	NxActor* body = ShapelessBody(NxVec3(0, 0, 0));
	body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	body->putToSleep();
	EXPECT_TRUE(body->isSleeping());
	// With wakeup false, a sleeping body drops the velocity change entirely and does not queue it.
	body->addForce(NxVec3(5, 0, 0), NX_VELOCITY_CHANGE, false);
	EXPECT_TRUE(body->isSleeping());
	EXPECT_EQ(body->getLinearVelocity().x, 0.0f);
	// With wakeup true, the body wakes and the velocity change shows at once, without a step.
	body->addForce(NxVec3(5, 0, 0), NX_VELOCITY_CHANGE, true);
	EXPECT_FALSE(body->isSleeping());
	EXPECT_EQ(body->getLinearVelocity().x, 5.0f);
	body->putToSleep();
	body->wakeUp(0.4f);
	EXPECT_FALSE(body->isSleeping());
}

TEST_F(PhysicsKitTest, SaveBodyToDescRecreatesTheSameBody)
{
	NxActor* original = DynamicBox(NxVec3(1, 2, 3), NxVec3(0.5f, 1, 0.25f), 3.0f, 0, 0, NX_BF_FROZEN_ROT_X | NX_BF_DISABLE_GRAVITY);
	original->setMassSpaceInertiaTensor(NxVec3(1, 2, 3));
	original->setCMassOffsetLocalPosition(NxVec3(0, 0.25f, 0));
	original->setLinearVelocity(NxVec3(1, 2, 3));
	original->setAngularVelocity(NxVec3(0, 1, 2));
	original->setLinearDamping(0.3f);
	original->setAngularDamping(0.7f);
	original->setMaxAngularVelocity(12.0f);
	original->setSleepLinearVelocity(0.5f);
	original->setSolverIterationCount(9);

	NxBodyDesc body;
	ASSERT_TRUE(original->saveBodyToDesc(body));
	NxBodyDesc unused;
	// Ground is static, so it has no body to save.
	EXPECT_FALSE(Ground()->saveBodyToDesc(unused));
	NxBoxShapeDesc box;
	box.dimensions = NxVec3(0.5f, 1, 0.25f);
	NxActorDesc desc;
	desc.shapes.push_back(&box);
	desc.body = &body;
	desc.globalPose = original->getGlobalPose();
	NxActor* copy = scene->createActor(desc);
	ASSERT_NE(copy, nullptr);

	// The copy keeps the saved mass of 3 rather than working one out from the box.
	EXPECT_EQ(copy->getMass(), 3.0f);
	EXPECT_EQ(copy->getMassSpaceInertiaTensor().z, 3.0f);
	EXPECT_EQ(copy->getCMassLocalPosition().y, 0.25f);
	EXPECT_EQ(copy->getLinearVelocity().y, 2.0f);
	EXPECT_EQ(copy->getAngularVelocity().z, 2.0f);
	EXPECT_EQ(copy->getAngularVelocity().x, 0.0f);   // frozen about x
	EXPECT_FLOAT_EQ(copy->getLinearDamping(), 0.3f);
	EXPECT_FLOAT_EQ(copy->getAngularDamping(), 0.7f);
	EXPECT_FLOAT_EQ(copy->getMaxAngularVelocity(), 12.0f);
	EXPECT_FLOAT_EQ(copy->getSleepLinearVelocity(), 0.5f);
	EXPECT_EQ(copy->getSolverIterationCount(), 9u);
	EXPECT_TRUE(copy->readBodyFlag(NX_BF_FROZEN_ROT_X));
	EXPECT_TRUE(copy->readBodyFlag(NX_BF_DISABLE_GRAVITY));
	EXPECT_FALSE(copy->isSleeping());

	// A sleeping body comes back asleep.
	original->putToSleep();
	ASSERT_TRUE(original->saveBodyToDesc(body));
	// The descriptor still points at `body`, which now holds the asleep state.
	NxActor* sleeper = scene->createActor(desc);
	ASSERT_NE(sleeper, nullptr);
	EXPECT_TRUE(sleeper->isSleeping());
}

TEST_F(PhysicsKitTest, LocalForcesAndPointVelocitiesFollowTheActorPose)
{
	NxActor* body = ShapelessBody(NxVec3(0, 0, 0));
	body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	// Turned 90 degrees about y: local x is world -z.
	body->setGlobalOrientationQuat(NxQuat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
	body->addLocalForce(NxVec3(2, 0, 0), NX_IMPULSE);
	// The -1 along world z is an impulse of 2 over a mass of 2, turned onto local x, which is
	// world -z.
	EXPECT_NEAR(body->getLinearVelocity().z, -1.0f, 1e-5f);
	EXPECT_NEAR(body->getLinearVelocity().x, 0.0f, 1e-5f);
	EXPECT_NEAR(body->getLocalPointVelocity(NxVec3(0, 0, 0)).z, -1.0f, 1e-5f);
}
