#pragma once
// Test helper: the physics world as the player loop drives it. A time
// manager on a fixed clock of 1/60 s frames (fixed step 0.02 s), the fixed
// behaviour manager and the physics manager are installed; game objects
// with transforms and physics components are made through the fixture and
// destroyed afterwards, so the active scene is empty again between tests.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/LogCapture.h"

class PhysicsWorldTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_Time = static_cast<TimeManager*>(InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
		m_Time->SetCaptureFramerate(60);
		m_Time->ResetTime();
		InstallManager(ManagerContext::kFixedBehaviourManager, ClassID::kFixedBehaviourManager);
		m_Physics = static_cast<PhysicsManager*>(InstallManager(ManagerContext::kPhysicsManager, ClassID::kPhysicsManager));
		m_Physics->AwakeFromLoad(kDefaultAwakeFromLoad);
	}

	void TearDown() override
	{
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		for (auto it = m_Installed.rbegin(); it != m_Installed.rend(); ++it)
		{
			DestroyObject(Object::IDToPointer(it->instanceID));
			GetManagerContext().m_Managers[it->slot] = it->previous;
		}
		m_Installed.clear();
	}

	Object* InstallManager(int slot, int classID)
	{
		Object* manager = Object::Produce(classID);
		m_Installed.push_back(Installed{slot, GetManagerContext().m_Managers[slot], manager->GetInstanceID()});
		GetManagerContext().m_Managers[slot] = manager;
		return manager;
	}

	Vorlan::GameObject& MakeGameObject(const std::string& name, const Vector3f& position = Vector3f())
	{
		Vorlan::GameObject& go = ProduceTestGameObject(name, true, m_Owned);
		TransformOf(go).SetPosition(position);
		return go;
	}

	static Transform& TransformOf(Vorlan::GameObject& go)
	{
		return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	}

	template<class T>
	T& Add(Vorlan::GameObject& go)
	{
		T* component = static_cast<T*>(Object::Produce(T::kClassID));
		component->Reset();
		go.AddComponent(component);
		component->AwakeFromLoad(kDefaultAwakeFromLoad);
		return *component;
	}

	Rigidbody& Body(const std::string& name, const Vector3f& position)
	{
		return Add<Rigidbody>(MakeGameObject(name, position));
	}

	PhysicMaterial& Material()
	{
		PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(ClassID::kPhysicMaterial));
		m_Owned.push_back(material->GetInstanceID());
		return *material;
	}

	// One player-loop frame of 1/60 s: its fixed steps (fixed behaviours,
	// then the physics step), then interpolation. Returns the fixed steps taken.
	int Frame()
	{
		m_Time->Update();
		int steps = 0;
		while (m_Time->StepFixedTime())
		{
			if (steps == 0)
				m_Physics->ResetInterpolatedTransformPosition();
			GetFixedBehaviourManager()->Update();
			m_Physics->FixedUpdate();
			++steps;
		}
		m_Physics->DynamicUpdate();
		return steps;
	}

	// Frames until `count` fixed steps with a time step have run.
	void FixedSteps(int count)
	{
		int done = 0;
		while (done < count)
		{
			m_Time->Update();
			while (done < count && m_Time->StepFixedTime())
			{
				if (m_Time->GetFixedDeltaTime() <= 0.0f)
					continue;
				GetFixedBehaviourManager()->Update();
				m_Physics->FixedUpdate();
				++done;
			}
		}
	}

	struct Installed
	{
		int slot;
		Object* previous;
		int instanceID;
	};
	std::vector<Installed> m_Installed;
	std::vector<int> m_Owned;
	TimeManager* m_Time = nullptr;
	PhysicsManager* m_Physics = nullptr;
};

// Mesh bounds as a mesh filter would give them, for the components' Reset
// (installed with ScopedService<GameObjectBoundsInterface>).
class FixedMeshBounds : public GameObjectBoundsInterface
{
public:
	explicit FixedMeshBounds(const AABB& bounds) : m_Bounds(bounds) {}
	bool GetMeshFilterLocalAABB(Vorlan::Component&, AABB& out) override
	{
		out = m_Bounds;
		return true;
	}

private:
	AABB m_Bounds;
};
