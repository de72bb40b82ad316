// The physics kit against raw Bullet on the same scene: 3,000 boxes of 1 m
// in a 10 x 30 x 10 grid, 2 m apart, falling onto a ground box, 200 steps of
// 0.02 s. Both sides use the same broadphase, solver iterations, shapes,
// masses and inertia, sleep thresholds and delay, materials (no friction,
// no bounce) and start poses, in the same insertion order. Each reports the
// mean and worst step, the sleeping bodies and the mean height at the end.
#include <vector>

#include "Benchmarks/FallingBoxes.h"
#include "External/PhysicsKit/NxPhysicsSDK.h"

using namespace FallingBoxes;

namespace
{
	Outcome RunKit()
	{
		NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr);
		NxSceneDesc sceneDesc;
		sceneDesc.gravity = NxVec3(0, -9.81f, 0);
		sceneDesc.maxTimestep = 1.0f;
		sceneDesc.timeStepMethod = NX_TIMESTEP_VARIABLE;
		NxScene* scene = sdk->createScene(sceneDesc);

		NxBoxShapeDesc ground;
		ground.dimensions = NxVec3(50, 0.5f, 50);
		NxActorDesc groundDesc;
		groundDesc.shapes.push_back(&ground);
		groundDesc.globalPose.t = NxVec3(0, -0.5f, 0);
		scene->createActor(groundDesc);

		NxBoxShapeDesc box;
		box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
		NxBodyDesc body;
		body.mass = 1.0f;
		body.massSpaceInertia = NxVec3(kInertia, kInertia, kInertia);
		body.angularDamping = 0.0f;
		body.maxAngularVelocity = 1e6f;   // raw Bullet has no cap
		NxActorDesc boxDesc;
		boxDesc.shapes.push_back(&box);
		boxDesc.body = &body;
		std::vector<NxActor*> boxes;
		for (int i = 0; i < kBoxes; ++i)
		{
			const btVector3 p = StartPosition(i);
			boxDesc.globalPose.t = NxVec3(p.x(), p.y(), p.z());
			boxes.push_back(scene->createActor(boxDesc));
		}

		Outcome outcome;
		TimeSteps([scene]() {
			scene->simulate(kStep);
			scene->flushStream();
			scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
		}, outcome);
		for (NxActor* b : boxes)
		{
			outcome.sleeping += b->isSleeping() ? 1 : 0;
			outcome.meanHeight += b->getGlobalPosition().y / boxes.size();
		}
		sdk->release();
		return outcome;
	}

	Outcome RunRawBullet()
	{
		// The kit's process-wide settings stand for both sides.
		NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr)->release();
		RawWorld world;
		Outcome outcome;
		TimeSteps([&world]() { world.Step(); }, outcome);
		world.Measure(outcome);
		return outcome;
	}
}

// The time of one iteration is the mean step of one whole run.
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunRawBullet, RunKit)->Name("FallingBoxes/RawBullet")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunKit, RunRawBullet)->Name("FallingBoxes/PhysicsKit")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
