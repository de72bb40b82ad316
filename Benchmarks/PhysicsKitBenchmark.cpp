// The physics kit against raw Bullet on the same scene: 3,000 boxes of 1 m
// in a 10 x 30 x 10 grid, 2 m apart, falling onto a ground box, 200 steps of
// 0.02 s. Both sides use the same broadphase, solver iterations, shapes,
// masses and inertia, sleep thresholds and delay, materials (no friction,
// no bounce) and start poses, in the same insertion order. Each reports the
// mean and worst step, the sleeping bodies and the mean height at the end.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include "External/PhysicsKit/NxPhysicsSDK.h"

namespace
{
	const int kSteps = 200;
	const float kStep = 0.02f;
	const float kInertia = 1.0f / 6.0f;   // a 1 m box of 1 kg

	NxVec3 StartPosition(int i)
	{
		const int x = i % 10, z = (i / 10) % 10, y = i / 100;
		return NxVec3(2.0f * x - 9.0f, 2.0f + 2.0f * y, 2.0f * z - 9.0f);
	}

	struct Outcome
	{
		double totalSeconds = 0.0;
		double worstSeconds = 0.0;
		int sleeping = 0;
		double meanHeight = 0.0;
	};

	template<class StepFunction>
	void TimeSteps(StepFunction step, Outcome& outcome)
	{
		for (int s = 0; s < kSteps; ++s)
		{
			const auto start = std::chrono::steady_clock::now();
			step();
			const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			outcome.totalSeconds += seconds;
			outcome.worstSeconds = std::max(outcome.worstSeconds, seconds);
		}
	}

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
		for (int i = 0; i < 3000; ++i)
		{
			boxDesc.globalPose.t = StartPosition(i);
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
		btDefaultCollisionConfiguration configuration;
		btCollisionDispatcher dispatcher(&configuration);
		btDbvtBroadphase broadphase;
		btSequentialImpulseConstraintSolver solver;
		btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
		world.setGravity(btVector3(0, -9.81f, 0));
		world.setForceUpdateAllAabbs(false);
		world.getSolverInfo().m_numIterations = 4;

		btBoxShape groundShape(btVector3(50, 0.5f, 50));
		btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape);
		groundInfo.m_friction = 0.0f;
		btRigidBody ground(groundInfo);
		ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
		world.addRigidBody(&ground);

		btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
		std::vector<std::unique_ptr<btRigidBody>> boxes;
		for (int i = 0; i < 3000; ++i)
		{
			btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, btVector3(kInertia, kInertia, kInertia));
			info.m_friction = 0.0f;
			boxes.emplace_back(new btRigidBody(info));
			const NxVec3 p = StartPosition(i);
			boxes.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
			boxes.back()->setSleepingThresholds(0.15f, 0.14f);
			world.addRigidBody(boxes.back().get());
		}

		Outcome outcome;
		TimeSteps([&world]() { world.stepSimulation(kStep, 0, kStep); }, outcome);
		for (const auto& b : boxes)
		{
			outcome.sleeping += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
			outcome.meanHeight += b->getWorldTransform().getOrigin().y() / boxes.size();
		}
		for (const auto& b : boxes)
			world.removeRigidBody(b.get());
		world.removeRigidBody(&ground);
		return outcome;
	}

	template<Outcome (*Run)()>
	void BM_FallingBoxes(benchmark::State& state)
	{
		Outcome last;
		double total = 0.0, worst = 0.0;
		for (auto _ : state)
		{
			last = Run();
			state.SetIterationTime(last.totalSeconds / kSteps);
			total += last.totalSeconds;
			worst = std::max(worst, last.worstSeconds);
		}
		state.counters["mean_step_ms"] = total / (kSteps * state.iterations()) * 1e3;
		state.counters["worst_step_ms"] = worst * 1e3;
		state.counters["sleeping"] = last.sleeping;
		state.counters["mean_height"] = last.meanHeight;
	}
}

// The time of one iteration is the mean step of one whole run.
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunRawBullet)->Name("FallingBoxes/RawBullet")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunKit)->Name("FallingBoxes/PhysicsKit")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
