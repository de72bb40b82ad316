/*
 * Google Test cases for the physics kit, run against the PhysicsKitTest fixture from the support
 * header, which supplies sdk, scene, the recording output stream and helpers such as Step, Ground,
 * StaticBox, DynamicBox and Reset. They cover SDK creation and parameters, falling, resting and
 * sleeping bodies, fixed and variable timing, descriptor validation, counting, determinism, and
 * waking when support goes away. Several checks compare floats with EXPECT_EQ, so those results
 * must match bit for bit, not just closely.
 */
#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include <cmath>
#include <limits>

TEST(PhysicsKitSDK, OnlyItsOwnVersionMakesAKit)
{
	RecordingOutputStream output;
	int error = -1;
	// A version number other than the kit's own gives no SDK, sets the error out-parameter to 1
	// and writes exactly one error to the stream.
	EXPECT_EQ(NxCreatePhysicsSDK(0x02050000, nullptr, &output, NxPhysicsSDKDesc(), &error), nullptr);
	EXPECT_EQ(error, 1);
	EXPECT_EQ(output.errors.size(), 1u);
	// The same call with the matching version succeeds and sets the error back to 0.
	NxPhysicsSDK* sdk = NxCreatePhysicsSDK(0x02060100, nullptr, &output, NxPhysicsSDKDesc(), &error);
	ASSERT_NE(sdk, nullptr);
	EXPECT_EQ(error, 0);
	// Cooking must initialise with a null first argument and only the output stream.
	EXPECT_TRUE(NxInitCooking(nullptr, &output));
	sdk->release();
}

TEST_F(PhysicsKitTest, ParametersHaveTheKitDefaultsAndReadBackAsSet)
{
	// The two sleep thresholds are kept squared, so 0.15 and 0.14 m/s read back as 0.0225 and
	// 0.0196.
	EXPECT_FLOAT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.025f);
	EXPECT_FLOAT_EQ(sdk->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.15f * 0.15f);
	EXPECT_FLOAT_EQ(sdk->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 0.14f * 0.14f);
	EXPECT_FLOAT_EQ(sdk->getParameter(NX_BOUNCE_THRESHOLD), -2.0f);
	EXPECT_FLOAT_EQ(sdk->getParameter(NX_MAX_ANGULAR_VELOCITY), 7.0f);

	// The same value is written to each listed parameter, including one named only by its index.
	const NxParameter indices[] = { NX_SKIN_WIDTH, NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, NX_BOUNCE_THRESHOLD, NX_MAX_ANGULAR_VELOCITY, NxParameter(20) };
	for (NxParameter p : indices)
	{
		// 0.3125 is 5/16, exact in binary, so the read-back can be compared with EXPECT_EQ.
		EXPECT_TRUE(sdk->setParameter(p, 0.3125f));
		EXPECT_EQ(sdk->getParameter(p), 0.3125f) << p;
	}
	// The count sentinel is out of range and a NaN is refused; the refused NaN leaves the earlier
	// 0.3125 in place, as the next check shows.
	EXPECT_FALSE(sdk->setParameter(NX_PARAMS_NUM_VALUES, 1.0f));
	EXPECT_FALSE(sdk->setParameter(NX_SKIN_WIDTH, std::numeric_limits<float>::quiet_NaN()));
	EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.3125f);
}

TEST_F(PhysicsKitTest, SleepParametersReachBodiesThatFollowThem)
{
	NxActor* box = DynamicBox(NxVec3(0, 5, 0));
	// A new body reports the square root of the squared default, 0.15 m/s.
	EXPECT_NEAR(box->getSleepLinearVelocity(), 0.15f, 1e-6f);
	sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.04f);
	// Bodies without their own value follow later changes of the default: sqrt(0.04) = 0.2.
	EXPECT_NEAR(box->getSleepLinearVelocity(), 0.2f, 1e-6f);
	// Once the body has its own angular threshold, a changed default no longer reaches it.
	box->setSleepAngularVelocity(0.5f);
	sdk->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0.09f);
	EXPECT_FLOAT_EQ(box->getSleepAngularVelocity(), 0.5f);
}

TEST_F(PhysicsKitTest, AFreelyFallingBoxFollowsGravity)
{
	NxActor* box = DynamicBox(NxVec3(0, 100, 0));
	// The velocity check implies that 50 steps make one second, so each step is 0.02 s.
	Step(50);
	EXPECT_NEAR(box->getLinearVelocity().y, -9.81f, 0.02f);
	// With velocity updated before position, the drop is g·dt²·(1+2+…+50) = 9.81·0.0004·1275 ≈
	// 5.003 m, inside the bounds below.
	const float fallen = 100.0f - box->getGlobalPosition().y;
	// 4.905 m plus one step of the integrator (velocity first, then position).
	EXPECT_GE(fallen, 4.85f);
	EXPECT_LE(fallen, 5.05f);
}

TEST_F(PhysicsKitTest, ADroppedBoxComesToRestOnTheGroundAndSleeps)
{
	// 0.5 is the height at which the box's centre rests on the ground in these tests; 150 steps
	// let it settle from 5 m.
	Ground();
	NxActor* box = DynamicBox(NxVec3(0, 5, 0));
	Step(150);
	EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.02f);
	EXPECT_LT(Magnitude(box->getLinearVelocity()), 0.05f);
	// 100 more steps at rest let the sleep timer run out; sleeping must not let the box sink.
	Step(100);
	EXPECT_TRUE(box->isSleeping());
	EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsKitTest, ASceneMakesItsWorldForItsFirstActorAndStepsAsIfItHadOneAllAlong)
{
	// Boxes dropped into a scene that was stepped and had its gravity set
	// while it had no world, and into a fresh scene given the same gravity
	// once its world was there: the same poses, bit for bit.
	std::vector<NxVec3> positions[2];
	for (int run = 0; run < 2; ++run)
	{
		// Reset leaves a scene that has no world until an actor is added.
		Reset();
		EXPECT_FALSE(scene->hasWorld());
		if (run == 0)
		{
			// Run 0 changes gravity and steps, including 7 steps of 0.013 s, before any world
			// exists; none of this may leave a trace once the world is made.
			scene->setGravity(NxVec3(0, -20, 0));
			Step(30);
			scene->setGravity(NxVec3(0, -4, 0));
			Step(7, 0.013f);
			EXPECT_FALSE(scene->hasWorld());
		}
		// The first actor makes the world; run 1 sets the final gravity only now.
		Ground();
		EXPECT_TRUE(scene->hasWorld());
		if (run == 1)
			scene->setGravity(NxVec3(0, -4, 0));
		for (int i = 0; i < 3; ++i)
			DynamicBox(NxVec3(0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0));
		Step(60);
		// Ground plus three boxes gives four poses per run, taken in the scene's actor order.
		for (NxU32 i = 0; i < scene->getNbActors(); ++i)
			positions[run].push_back(scene->getActors()[i]->getGlobalPosition());
	}
	ASSERT_EQ(positions[0].size(), 4u);
	ASSERT_EQ(positions[1].size(), 4u);
	for (size_t i = 0; i < positions[0].size(); ++i)
	{
		// Exact float equality: the two runs must be the same bit for bit.
		EXPECT_EQ(positions[0][i].x, positions[1][i].x) << i;
		EXPECT_EQ(positions[0][i].y, positions[1][i].y) << i;
		EXPECT_EQ(positions[0][i].z, positions[1][i].z) << i;
	}
}

TEST_F(PhysicsKitTest, TouchingPairsBeyondBulletsPoolsCollideAlike)
{
	// 300 boxes on the ground: several times the pairs and contact
	// manifolds that the world's pools hold.
	Ground();
	std::vector<NxActor*> boxes;
	// A 20 by 15 grid 3 m apart, each box starting 0.1 above its resting height of 0.5.
	for (int i = 0; i < 300; ++i)
		boxes.push_back(DynamicBox(NxVec3(-30.0f + 3.0f * static_cast<float>(i % 20), 0.6f, -30.0f + 3.0f * static_cast<float>(i / 20))));
	Step(100);
	for (NxActor* box : boxes)
		EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsKitTest, VariableTimingAdvancesByExactlyTheTimeGivenAndFixedTimingBySteps)
{
	NxActor* box = DynamicBox(NxVec3(0, 100, 0));
	// One call of 0.05 s under variable timing makes exactly one 0.05 s step, so v = -9.81·0.05 =
	// -0.4905.
	scene->simulate(0.05f);
	scene->fetchResults(NX_RIGID_BODY_FINISHED);
	EXPECT_NEAR(box->getLinearVelocity().y, -9.81f * 0.05f, 1e-5f);

	// Fixed steps of 0.02 s, at most 8 per call; the velocity is zeroed so that only the steps
	// after this count.
	scene->setTiming(0.02f, 8, NX_TIMESTEP_FIXED);
	box->setLinearVelocity(NxVec3(0, 0, 0));
	scene->simulate(0.05f);   // two steps, 0.01 s carried
	scene->fetchResults(NX_RIGID_BODY_FINISHED);
	EXPECT_NEAR(box->getLinearVelocity().y, -9.81f * 0.04f, 1e-5f);
	scene->simulate(0.01f);   // with the carried time, one more step
	scene->fetchResults(NX_RIGID_BODY_FINISHED);
	// Three fixed steps since the velocity was zeroed: -9.81·0.06 = -0.5886.
	EXPECT_NEAR(box->getLinearVelocity().y, -9.81f * 0.06f, 1e-5f);
}

TEST_F(PhysicsKitTest, InvalidDescriptorsGiveNoActor)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	// Each case spoils one value and keeps the rest valid; a zero density next to a valid mass is
	// allowed.
	struct Case
	{
		const char* name;
		NxVec3 boxHalf;
		float sphereRadius;
		float capsuleRadius;
		float capsuleHeight;
		float mass;
		float density;
		NxVec3 position;
	};
	const NxVec3 ok(0.5f, 0.5f, 0.5f);
	const Case cases[] = {
		{ "NaN box size", NxVec3(nan, 1, 1), 1, 1, 1, 1, 0, NxVec3() },
		{ "infinite box size", NxVec3(1, inf, 1), 1, 1, 1, 1, 0, NxVec3() },
		{ "negative box size", NxVec3(1, 1, -1), 1, 1, 1, 1, 0, NxVec3() },
		{ "zero box size", NxVec3(0, 1, 1), 1, 1, 1, 1, 0, NxVec3() },
		{ "NaN sphere radius", ok, nan, 1, 1, 1, 0, NxVec3() },
		{ "zero sphere radius", ok, 0, 1, 1, 1, 0, NxVec3() },
		{ "negative capsule radius", ok, 1, -1, 1, 1, 0, NxVec3() },
		{ "infinite capsule height", ok, 1, 1, inf, 1, 0, NxVec3() },
		{ "negative capsule height", ok, 1, 1, -1, 1, 0, NxVec3() },
		{ "zero mass without density", ok, 1, 1, 1, 0, 0, NxVec3() },
		{ "negative mass", ok, 1, 1, 1, -1, 0, NxVec3() },
		{ "NaN mass", ok, 1, 1, 1, nan, 0, NxVec3() },
		{ "infinite mass", ok, 1, 1, 1, inf, 0, NxVec3() },
		{ "negative density", ok, 1, 1, 1, 0, -1, NxVec3() },
		{ "NaN position", ok, 1, 1, 1, 1, 0, NxVec3(nan, 0, 0) },
	};
	for (const Case& c : cases)
	{
		NxBoxShapeDesc box;
		box.dimensions = c.boxHalf;
		NxSphereShapeDesc sphere;
		sphere.radius = c.sphereRadius;
		NxCapsuleShapeDesc capsule;
		capsule.radius = c.capsuleRadius;
		capsule.height = c.capsuleHeight;
		NxBodyDesc body;
		body.mass = c.mass;
		NxActorDesc actor;
		// All three shapes go into one actor, so one bad shape or body value must refuse the whole
		// actor.
		actor.shapes = { &box, &sphere, &capsule };
		actor.body = &body;
		actor.density = c.density;
		actor.globalPose.t = c.position;
		EXPECT_EQ(scene->createActor(actor), nullptr) << c.name;
	}
	// Refused descriptors leave nothing behind in the scene.
	EXPECT_EQ(scene->getNbActors(), 0u);

	// Shapes added later are checked the same way and leave the actor as it was.
	NxActor* body = ShapelessBody(NxVec3(0, 0, 0));
	ASSERT_NE(body, nullptr);
	NxSphereShapeDesc bad;
	bad.radius = -2;
	// A negative radius is refused and the shapeless body stays shapeless.
	EXPECT_EQ(body->createShape(bad), nullptr);
	EXPECT_EQ(body->getNbShapes(), 0u);

	// A zero mass with a density takes its mass from the shapes.
	NxBoxShapeDesc box;
	box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
	NxBodyDesc zeroMass;
	NxActorDesc byDensity;
	byDensity.shapes.push_back(&box);
	byDensity.body = &zeroMass;
	byDensity.density = 3.0f;
	NxActor* dense = scene->createActor(byDensity);
	ASSERT_NE(dense, nullptr);
	// Density 3 times the box's volume 8·0.5³ = 1 gives a mass of 3.
	EXPECT_FLOAT_EQ(dense->getMass(), 3.0f);
}

TEST_F(PhysicsKitTest, CountsActorsStaticShapesAndJoints)
{
	Ground();
	StaticBox(NxVec3(5, 1, 0), NxVec3(1, 1, 1));
	NxActor* box = DynamicBox(NxVec3(0, 3, 0));
	EXPECT_EQ(scene->getNbActors(), 3u);
	// The ground and the static box count as static shapes, and the dynamic box's one shape counts
	// as dynamic.
	EXPECT_EQ(scene->getNbStaticShapes(), 2u);
	EXPECT_EQ(scene->getNbDynamicShapes(), 1u);
	EXPECT_EQ(scene->getNbJoints(), 0u);
	// Releasing the dynamic box drops the actor count back to 2.
	scene->releaseActor(*box);
	EXPECT_EQ(scene->getNbActors(), 2u);
}

TEST_F(PhysicsKitTest, ABodyInASceneNeverSteppedNeitherMovesNorIsHit)
{
	NxSceneDesc desc;
	desc.gravity = NxVec3(0, -9.81f, 0);
	// A second scene created directly from the SDK, which the fixture's Step never advances.
	NxScene* inactive = sdk->createScene(desc);
	NxBoxShapeDesc box;
	box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
	NxBodyDesc body;
	body.mass = 1.0f;
	NxActorDesc actorDesc;
	actorDesc.shapes.push_back(&box);
	actorDesc.body = &body;
	actorDesc.globalPose.t = NxVec3(0, 5, 0);
	NxActor* waiting = inactive->createActor(actorDesc);
	ASSERT_NE(waiting, nullptr);
	waiting->setLinearVelocity(NxVec3(0, 3, 0));

	// Only the fixture's scene is stepped, so the waiting body keeps its pose and velocity
	// exactly.
	Step(20);
	EXPECT_EQ(waiting->getGlobalPosition().y, 5.0f);
	EXPECT_EQ(waiting->getLinearVelocity().y, 3.0f);
	NxRaycastHit hit;
	// Scenes share no geometry: a ray down over the waiting box's position, cast in the fixture
	// scene, which has no actors, hits nothing.
	EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 10, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit), nullptr);
	EXPECT_EQ(sdk->getNbScenes(), 2u);
	sdk->releaseScene(*inactive);
	EXPECT_EQ(sdk->getNbScenes(), 1u);
}

TEST_F(PhysicsKitTest, StepsAreDeterministic)
{
	// Each run releases the current scene and builds a fresh one with variable timing, so both
	// runs start from the same empty state.
	auto run = [this]() {
		sdk->releaseScene(*scene);
		NxSceneDesc desc;
		desc.gravity = NxVec3(0, -9.81f, 0);
		desc.maxTimestep = 1.0f;
		desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
		scene = sdk->createScene(desc);
		Ground();
		std::vector<NxActor*> boxes;
		for (int i = 0; i < 20; ++i)
			boxes.push_back(DynamicBox(NxVec3(0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2))));
		Step(200);
		std::vector<float> state;
		for (NxActor* b : boxes)
		{
			const NxMat34 pose = b->getGlobalPose();
			// Six values per box (position, two rotation entries, vertical velocity), 120 in all.
			state.insert(state.end(), { pose.t.x, pose.t.y, pose.t.z, pose.M.m[0][0], pose.M.m[1][2], b->getLinearVelocity().y });
		}
		return state;
	};
	const std::vector<float> first = run();
	const std::vector<float> second = run();
	// Vector equality compares the floats exactly, so the runs must agree bit for bit.
	EXPECT_EQ(first, second);
}

TEST_F(PhysicsKitTest, ASleepingBodyWakesWhenWhatHoldsItGoesAway)
{
	// The floor (group 0) holds the box (group 3), asleep; a bystander box
	// rests asleep on a floor of its own. Each change takes the floor's
	// contact away: the box falls at once, the bystander sleeps on.
	struct Case
	{
		const char* what;
		// lower is null unless the case is stacked.
		void (*change)(NxScene& scene, NxActor& floor, NxActor& box, NxActor* lower);
		bool stacked;   // the box stands on a lower box, which the change takes away
	};
	// Shrinking the floor to half width 2 around x = 4.5 leaves it covering x from 2.5 to 6.5, so
	// the box at x = 0 loses its support. Moving the floor to z = 30 keeps it clear of the
	// bystander at x = 30, z = 0.
	const Case cases[] = {
		{ "floor released", [](NxScene& scene, NxActor& floor, NxActor&, NxActor*) { scene.releaseActor(floor); }, false },
		{ "floor's shape released", [](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.releaseShape(*floor.getShapes()[0]); }, false },
		{ "floor moved away", [](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.setGlobalPosition(NxVec3(0, -0.5f, 30)); }, false },
		{ "floor's shape moved away", [](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.getShapes()[0]->setLocalPosition(NxVec3(0, -5, 0)); }, false },
		{ "floor shrunk from under it", [](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.getShapes()[0]->isBox()->setDimensions(NxVec3(2, 0.5f, 5)); }, false },
		{ "floor made a trigger", [](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.getShapes()[0]->setFlag(NX_TRIGGER_ENABLE, true); }, false },
		{ "floor put in a group the box's does not collide with",
			[](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.getShapes()[0]->setGroup(3); }, false },
		{ "box put in a group the floor's does not collide with",
			[](NxScene& scene, NxActor&, NxActor& box, NxActor*) { scene.setGroupCollisionFlag(0, 4, false); box.getShapes()[0]->setGroup(4); }, false },
		{ "pair ignored", [](NxScene& scene, NxActor& floor, NxActor& box, NxActor*) { scene.setShapePairFlags(*floor.getShapes()[0], *box.getShapes()[0], NX_IGNORE_PAIR); }, false },
		{ "floor stops colliding", [](NxScene&, NxActor& floor, NxActor&, NxActor*) { floor.raiseActorFlag(NX_AF_DISABLE_COLLISION); }, false },
		{ "lower box released", [](NxScene& scene, NxActor&, NxActor&, NxActor* lower) { scene.releaseActor(*lower); }, true },
	};
	for (const Case& c : cases)
	{
		Reset();
		// Group 3 shapes do not collide with each other; the case that moves the floor into group
		// 3 relies on this.
		scene->setGroupCollisionFlag(3, 3, false);
		// The box stands near the floor's edge (x from -0.5 to 9.5); the
		// floor's second shape lies far off, so that the actor outlives its first.
		NxActor* floor = StaticBox(NxVec3(4.5f, -0.5f, 0), NxVec3(5, 0.5f, 5));
		// The floor's extra shape lies 50 below, out of the box's reach, and keeps the actor alive
		// with a shape after its first one is released.
		NxBoxShapeDesc far;
		far.dimensions = NxVec3(1, 1, 1);
		far.localPose.t = NxVec3(0, -50, 0);
		ASSERT_NE(floor->createShape(far), nullptr);
		StaticBox(NxVec3(30, -0.5f, 0), NxVec3(2, 0.5f, 2));
		NxActor* bystander = DynamicBox(NxVec3(30, 0.5f, 0));
		NxActor* lower = c.stacked ? DynamicBox(NxVec3(0, 0.5f, 0)) : nullptr;
		// The box goes in group 3 with half extents 0.5 and mass 1, either on the floor or on top
		// of the lower box.
		NxActor* box = DynamicBox(NxVec3(0, c.stacked ? 1.5f : 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 3);
		// 100 steps put everything to sleep, which the two asserts require before any change.
		Step(100);
		ASSERT_TRUE(box->isSleeping()) << c.what;
		ASSERT_TRUE(bystander->isSleeping()) << c.what;
		const float before = box->getGlobalPosition().y;

		// The change alone, before any step, must wake the box.
		c.change(*scene, *floor, *box, lower);
		EXPECT_FALSE(box->isSleeping()) << c.what;
		Step(30);
		// A drop of more than 0.5 in 30 steps shows that the box fell, not just woke; no change
		// may report an error.
		EXPECT_LT(box->getGlobalPosition().y, before - 0.5f) << c.what;
		EXPECT_TRUE(bystander->isSleeping()) << c.what;
		EXPECT_TRUE(output.errors.empty()) << c.what;
	}
}
