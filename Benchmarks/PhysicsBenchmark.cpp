// The physics world in the engine against raw Bullet, on the physics kit
// benchmark's scene: 3,000 boxes of 1 m in a 10 x 30 x 10 grid, 2 m apart,
// falling onto a ground box, 200 steps of 0.02 s. The engine's boxes are
// game objects with a Rigidbody and a BoxCollider stepped by
// PhysicsManager::FixedUpdate, poses written back into their transforms (no
// script handles collisions). The reference steps the same bodies in raw
// Bullet and writes each awake body's pose into the transforms of the same
// number of game objects by the same call. Both use the same broadphase,
// solver iterations, masses, inertia, sleep thresholds, no friction, no
// bounce, no angular cap or damping, and the same insertion order; each
// reports the mean and worst step, the sleeping bodies and the mean height.
#include <vector>

#include "Benchmarks/FallingBoxes.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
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

Outcome RunEngine()
{
	PhysicsManager& physics = Physics();
	std::vector<int> owned;
	Vorlan::GameObject& ground = ProduceTestGameObject("ground", true, owned);
	TransformOf(ground).SetPosition(Vector3f(0, -0.5f, 0));
	BoxCollider* groundBox = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
	groundBox->Reset();
	ground.AddComponent(groundBox);
	groundBox->SetSize(Vector3f(100, 1, 100));

	std::vector<Rigidbody*> bodies;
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

	Outcome outcome;
	TimeSteps([&physics]() { physics.FixedUpdate(); }, outcome);
	for (Rigidbody* body : bodies)
	{
		outcome.sleeping += body->IsSleeping() ? 1 : 0;
		outcome.meanHeight += body->GetPosition().y / bodies.size();
	}
	DestroyAll(owned);
	return outcome;
}

Outcome RunRawBullet()
{
	// The kit's process-wide settings (contact callbacks, sleep delay) stand for both sides.
	Physics();
	std::vector<int> owned;
	std::vector<Transform*> transforms;
	for (int i = 0; i < kBoxes; ++i)
	{
		Vorlan::GameObject& go = ProduceTestGameObject("box", true, owned);
		TransformOf(go).SetPosition(ToVector(StartPosition(i)));
		transforms.push_back(&TransformOf(go));
	}

	RawWorld world;
	Outcome outcome;
	TimeSteps([&]() {
		world.Step();
		for (size_t i = 0; i < world.Boxes().size(); ++i)
		{
			const btRigidBody& body = *world.Boxes()[i];
			if (body.getActivationState() == ISLAND_SLEEPING)
				continue;
			const btTransform& t = body.getWorldTransform();
			const btQuaternion q = t.getRotation();
			transforms[i]->SetPositionAndRotationSafe(ToVector(t.getOrigin()), Quaternionf(q.x(), q.y(), q.z(), q.w()));
		}
	}, outcome);
	world.Measure(outcome);
	DestroyAll(owned);
	return outcome;
}
}

// The time of one iteration is the mean step of one whole run.
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunRawBullet)->Name("FallingBoxes/RawBullet")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FallingBoxes, RunEngine)->Name("FallingBoxes/Engine")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
