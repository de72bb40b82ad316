// The physics world in the engine against raw Bullet, on the physics kit
// benchmark's scene: 3,000 boxes of 1 m in a 10 x 30 x 10 grid, 2 m apart,
// falling onto a ground box, 200 steps of 0.02 s. The engine's boxes are
// game objects with a Rigidbody and a BoxCollider stepped by
// PhysicsManager::FixedUpdate, poses written back into their transforms (no
// script handles collisions). The reference steps the same bodies in raw
// Bullet and writes each awake body's pose into the transforms of the same
// game objects by the same call, with the physics components' transform
// handlers off as during the engine's write-back. Both use the same
// broadphase, solver iterations, masses, inertia, sleep thresholds, no
// friction, no bounce, no angular cap or damping, and the same insertion
// order into a fresh world, so that both runs are the same simulation (the
// check below compares the poses bit for bit); each reports the mean and
// worst step, the sleeping bodies and the mean height.
#include <vector>

#include "Benchmarks/FallingBoxes.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"

using namespace FallingBoxes;

namespace
{
Vector3f ToVector(const btVector3& v)
{
	return Vector3f(v.x(), v.y(), v.z());
}

// The object model with the time, fixed-behaviour and physics managers,
// made once for the process.
PhysicsManager& Physics()
{
	static PhysicsManager* physics = [] {
		InitializeObjectModelForTests();
		ManagerContext& context = GetManagerContext();
		TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		time->SetFixedDeltaTime(kStep);
		context.m_Managers[ManagerContext::kTimeManager] = time;
		context.m_Managers[ManagerContext::kFixedBehaviourManager] = Object::Produce(ClassID::kFixedBehaviourManager);
		PhysicsManager* manager = static_cast<PhysicsManager*>(Object::Produce(ClassID::kPhysicsManager));
		context.m_Managers[ManagerContext::kPhysicsManager] = manager;
		manager->AwakeFromLoad(kDefaultAwakeFromLoad);
		manager->SetGravity(Vector3f(0, -9.81f, 0));
		manager->SetSolverIterationCount(4);
		PhysicMaterial* slippery = static_cast<PhysicMaterial*>(Object::Produce(ClassID::kPhysicMaterial));
		slippery->Reset();
		slippery->SetDynamicFriction(0.0f);
		slippery->SetStaticFriction(0.0f);
		slippery->SetBouncyness(0.0f);
		slippery->AwakeFromLoad(kDefaultAwakeFromLoad);
		manager->SetDefaultMaterial(slippery);
		return manager;
	}();
	return *physics;
}

void DestroyAll(std::vector<int>& owned)
{
	for (auto it = owned.rbegin(); it != owned.rend(); ++it)
		DestroyObject(Object::IDToPointer(*it));
	owned.clear();
}

// The scene as game objects: the ground with a BoxCollider, the boxes each
// with a Rigidbody and a BoxCollider, in a fresh physics world (as after
// loading an empty level), so that every run starts from the same state.
struct EngineScene
{
	std::vector<int> owned;
	std::vector<Rigidbody*> bodies;

	EngineScene()
	{
		Physics().RecreateScene();
		Vorlan::GameObject& ground = ProduceTestGameObject("ground", true, owned);
		TransformOf(ground).SetPosition(Vector3f(0, -0.5f, 0));
		BoxCollider* groundBox = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
		groundBox->Reset();
		ground.AddComponent(groundBox);
		groundBox->SetSize(Vector3f(100, 1, 100));
		for (int i = 0; i < kBoxes; ++i)
		{
			Vorlan::GameObject& go = ProduceTestGameObject("box", true, owned);
			TransformOf(go).SetPosition(ToVector(StartPosition(i)));
			Rigidbody* body = static_cast<Rigidbody*>(Object::Produce(ClassID::kRigidbody));
			body->Reset();
			go.AddComponent(body);
			body->SetAngularDrag(0.0f);
			body->SetMaxAngularVelocity(1e6f); // raw Bullet has no cap
			BoxCollider* box = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
			box->Reset();
			go.AddComponent(box);
			box->SetSize(Vector3f(1, 1, 1));
			bodies.push_back(body);
		}
	}

	~EngineScene() { DestroyAll(owned); }
};

// Rigidbody's and the colliders' transform handlers, on or off.
void EnablePhysicsTransformHandlers(bool enable)
{
	static const std::vector<int> classes = [] {
		std::vector<int> found;
		Object::FindAllDerivedClasses(ClassID::kCollider, &found, true);
		found.push_back(ClassID::kRigidbody);
		return found;
	}();
	MessageHandler& handler = Vorlan::GameObject::GetMessageHandler();
	for (int classID : classes)
		handler.SetMessageEnabled(classID, kTransformChanged.messageID, enable);
}

Outcome RunEngine()
{
	PhysicsManager& physics = Physics();
	EngineScene scene;
	Outcome outcome;
	TimeSteps([&physics]() { physics.FixedUpdate(); }, outcome);
	for (Rigidbody* body : scene.bodies)
	{
		const NxMat34 pose = body->GetActor()->getGlobalPose();
		outcome.sleeping += body->IsSleeping() ? 1 : 0;
		outcome.meanHeight += pose.t.y / scene.bodies.size();
		outcome.poses.push_back(Pose{ pose.M.m[0][0], pose.M.m[0][1], pose.M.m[0][2], pose.M.m[1][0], pose.M.m[1][1], pose.M.m[1][2],
			pose.M.m[2][0], pose.M.m[2][1], pose.M.m[2][2], pose.t.x, pose.t.y, pose.t.z });
	}
	return outcome;
}

Outcome RunRawBullet()
{
	// The same game objects, whose transforms the reference writes; their
	// bodies stay unstepped in the engine's world.
	EngineScene scene;
	std::vector<Transform*> transforms;
	for (Rigidbody* body : scene.bodies)
		transforms.push_back(body->GetTransformPtr());

	RawWorld world;
	Outcome outcome;
	TimeSteps([&]() {
		world.Step();
		EnablePhysicsTransformHandlers(false);
		for (size_t i = 0; i < world.Boxes().size(); ++i)
		{
			const btRigidBody& body = *world.Boxes()[i];
			if (body.getActivationState() == ISLAND_SLEEPING)
				continue;
			const btTransform& t = body.getWorldTransform();
			const btQuaternion q = t.getRotation();
			transforms[i]->SetPositionAndRotationSafe(ToVector(t.getOrigin()), Quaternionf(q.x(), q.y(), q.z(), q.w()));
		}
		EnablePhysicsTransformHandlers(true);
	}, outcome);
	world.Measure(outcome);
	return outcome;
}

// Both runs must be the same simulation: every box's pose after the last
// step bit for bit the same.
void BM_SameSimulation(benchmark::State& state)
{
	for (auto _ : state)
	{
		const Outcome raw = RunRawBullet();
		const Outcome engine = RunEngine();
		if (engine.poses != raw.poses)
		{
			state.SkipWithError("the engine's run is not the same simulation as raw Bullet's");
			return;
		}
		state.counters["mean_height"] = engine.meanHeight;
	}
}
}

// The time of one iteration is the mean step of one whole run.
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunRawBullet, RunEngine)->Name("FallingBoxes/RawBullet")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunEngine, RunRawBullet)->Name("FallingBoxes/Engine")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSimulation)->Name("FallingBoxes/SameSimulation")->Iterations(1)->Unit(benchmark::kMillisecond);
