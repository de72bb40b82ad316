#pragma once
// Test helpers for behaviours, their managers and delayed calls: a behaviour
// that records its hooks and per-pass calls, a way to make the registry
// produce it (so it can be loaded, cloned and added by class), and a fixture
// that fills the manager slots for the length of a test.
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Tests/LogCapture.h"

namespace BehaviourTesting
{
// Every recorded call, as "<label>.<call>", in order.
inline std::vector<std::string>& Calls()
{
	static std::vector<std::string> gCalls;
	return gCalls;
}

// A concrete behaviour under the class ID of Animation (a behaviour class
// with no stored fields of its own), with one stored reference.
class TestBehaviour : public Behaviour
{
public:
	static constexpr int kTestClassID = ClassID::kAnimation;
	static const char* GetTypeString() { return "Animation"; }

	explicit TestBehaviour(ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(mode) {}
	static Object* Produce(ObjectCreationMode mode) { return new TestBehaviour(mode); }

	int GetClassID() const override { return kTestClassID; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		Behaviour::Transfer(transfer);
		transfer.Transfer(m_Target, "m_Target", 0);
	}
	DEFINE_VIRTUAL_REDIRECT_TRANSFER_INLINE()

	void Update() override { Called("Update"); }
	void FixedUpdate() override { Called("FixedUpdate"); }
	void LateUpdate() override { Called("LateUpdate"); }
	void AddToManager() override
	{
		Record("Add");
		Behaviour::AddToManager();
	}
	void RemoveFromManager() override
	{
		Record("Remove");
		Behaviour::RemoveFromManager();
	}

	std::string Label() const { return m_Label.empty() ? "#" + std::to_string(GetInstanceID()) : m_Label; }
	void Record(const std::string& call) { Calls().push_back(Label() + "." + call); }

	std::string m_Label;
	// Runs after each per-pass call was recorded.
	std::function<void(TestBehaviour&)> m_OnCall;
	PPtr<Object> m_Target;

private:
	void Called(const std::string& call)
	{
		Record(call);
		if (m_OnCall)
			m_OnCall(*this);
	}
};

// Makes the registry produce `factory` for a class ID while it lives.
class ScopedFactory
{
public:
	ScopedFactory(int classID, Object::FactoryFunction factory) : m_RTTI(Object::ClassIDToRTTI(classID)), m_Saved(m_RTTI->factory) { m_RTTI->factory = factory; }
	~ScopedFactory() { m_RTTI->factory = m_Saved; }
	ScopedFactory(const ScopedFactory&) = delete;
	ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
	Object::RTTI* m_RTTI;
	Object::FactoryFunction m_Saved;
};

// Puts a new manager of each behaviour-manager slot into the manager context
// for one test, and the previous ones back afterwards; destroys what the
// test made through the helpers. Unlike GameObjectTesting's fixture it
// installs no probe handlers, so every engine class can be used as itself.
class BehaviourFixture : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		Calls().clear();
		InstallManager(ManagerContext::kBehaviourManager, ClassID::kBehaviourManager);
		InstallManager(ManagerContext::kFixedBehaviourManager, ClassID::kFixedBehaviourManager);
		InstallManager(ManagerContext::kLateBehaviourManager, ClassID::kLateBehaviourManager);
		InstallManager(ManagerContext::kUpdateManager, ClassID::kUpdateManager);
	}

	void TearDown() override
	{
		for (int id : m_OwnedObjects)
			DestroyObject(Object::IDToPointer(id));
		m_OwnedObjects.clear();
		// Destroying a manager empties its slot.
		for (const Installed& installed : m_Installed)
		{
			DestroyObject(Object::IDToPointer(installed.instanceID));
			GetManagerContext().m_Managers[installed.slot] = installed.previous;
		}
		m_Installed.clear();
		Calls().clear();
	}

	Vorlan::GameObject& MakeGameObject(const std::string& name, bool withTransform = false)
	{
		return ProduceTestGameObject(name, withTransform, m_OwnedObjects);
	}

	Object* InstallManager(int slot, int classID)
	{
		Object* manager = Object::Produce(classID);
		m_Installed.push_back(Installed { slot, GetManagerContext().m_Managers[slot], manager->GetInstanceID() });
		GetManagerContext().m_Managers[slot] = manager;
		return manager;
	}

	// A behaviour on no game object, destroyed after the test.
	TestBehaviour& MakeBehaviour(const std::string& label)
	{
		TestBehaviour* behaviour = new TestBehaviour();
		behaviour->m_Label = label;
		m_OwnedObjects.push_back(behaviour->GetInstanceID());
		return *behaviour;
	}

	// An enabled behaviour on its own active game object (running, joined at
	// the next pass).
	TestBehaviour& MakeRunning(const std::string& label)
	{
		Vorlan::GameObject& go = MakeGameObject(label);
		TestBehaviour* behaviour = new TestBehaviour();
		behaviour->m_Label = label;
		go.AddComponent(behaviour);
		behaviour->SetEnabled(true);
		return *behaviour;
	}

	struct Installed
	{
		int slot;
		Object* previous;
		int instanceID;
	};
	std::vector<Installed> m_Installed;
	std::vector<int> m_OwnedObjects;
};
}
