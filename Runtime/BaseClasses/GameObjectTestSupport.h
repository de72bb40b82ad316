#pragma once
// Test helpers for game objects and transforms: a probe component that
// records every call it receives, message handlers that record every message
// it gets, and a fixture that installs those handlers in the engine's
// dispatch table for the length of a test.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/LogCapture.h"

namespace GameObjectTesting
{
// Every recorded call, as "<label>.<call>", in order.
inline std::vector<std::string>& Events()
{
	static std::vector<std::string> gEvents;
	return gEvents;
}

// The probe's class: handlers are registered for it; kSilentClassID has none.
const int kProbeClassID = ClassID::kRigidbody;
const int kSilentClassID = ClassID::kAudioSource;

class ProbeComponent : public Vorlan::Component
{
public:
	ProbeComponent(const std::string& label, int classID = kProbeClassID, int supportedMessages = 0)
		: Vorlan::Component(kCreateObjectDefault), m_Label(label), m_ClassID(classID), m_Supported(supportedMessages)
	{
	}
	~ProbeComponent() override { Events().push_back(m_Label + ".Destroyed"); }

	int GetClassID() const override { return m_ClassID; }
	int CalculateSupportedMessages() override { return m_Supported; }
	void SupportedMessagesDidChange(int mask) override { Record("SupportedMessagesDidChange(" + std::to_string(mask) + ")"); }
	void Activate() override { Record("Activate"); }
	void Deactivate(Vorlan::DeactivateOperation operation) override { Record("Deactivate(" + std::to_string(operation) + ")"); }
	void AwakeFromLoad(AwakeFromLoadMode mode) override { Record("AwakeFromLoad(" + std::to_string(mode) + ")"); }
	void SetGameObject(const Vorlan::GameObject* go) override
	{
		Vorlan::Component::SetGameObject(go);
		Record(go != nullptr ? "SetGameObject(" + go->GetName() + ")" : "SetGameObject(null)");
	}

	void Record(const std::string& call)
	{
		if (m_Recording)
			Events().push_back(m_Label + "." + call);
	}

	std::string m_Label;
	int m_ClassID;
	int m_Supported;
	bool m_Recording = true;
};

inline std::string Label(const Vorlan::Component* component)
{
	const ProbeComponent* probe = dynamic_cast<const ProbeComponent*>(component);
	return probe != nullptr ? probe->m_Label : component != nullptr ? component->GetClassName() : "null";
}

// Called with the receiving probe and the message name after every recorded
// message; tests use it to change the world from inside a handler.
inline std::function<void(ProbeComponent&, const std::string&)>& OnMessage()
{
	static std::function<void(ProbeComponent&, const std::string&)> gOnMessage;
	return gOnMessage;
}

inline ProbeComponent& Receiver(void* receiver)
{
	return *static_cast<ProbeComponent*>(static_cast<Object*>(receiver));
}

inline void Deliver(ProbeComponent& probe, const std::string& message, const std::string& argument)
{
	probe.Record(message + "(" + argument + ")");
	if (OnMessage())
		OnMessage()(probe, message);
}

inline void HandleDidAdd(void* r, int, MessageData& d) { Deliver(Receiver(r), "OnDidAddComponent", Label(d.GetData<Vorlan::Component*>())); }
inline void HandleWillRemove(void* r, int, MessageData& d) { Deliver(Receiver(r), "OnDidRemoveComponent", Label(d.GetData<Vorlan::Component*>())); }
inline void HandleLayers(void* r, int, MessageData&) { Deliver(Receiver(r), "OnLayersChanged", ""); }
inline void HandleTransformChanged(void* r, int, MessageData& d) { Deliver(Receiver(r), "OnTransformChanged", std::to_string(d.GetData<int>())); }

// Installs the probe handlers in the engine's table for one test and puts the
// table back afterwards; starts every test with the default tags and layers.
class GameObjectFixture : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_SavedHandler = Vorlan::gMessageHandler;
		Vorlan::RegisterMessageHandler(kProbeClassID, Vorlan::kDidAddComponent, HandleDidAdd, typeid(Vorlan::Component*).name());
		Vorlan::RegisterMessageHandler(kProbeClassID, Vorlan::kWillRemoveComponent, HandleWillRemove, typeid(Vorlan::Component*).name());
		Vorlan::RegisterMessageHandler(kProbeClassID, Vorlan::kLayerChanged, HandleLayers, nullptr);
		Vorlan::RegisterMessageHandler(kProbeClassID, kTransformChanged, HandleTransformChanged, typeid(int).name());
		Vorlan::InitializeMessageHandlers();
		RegisterDefaultTagsAndLayerMasks();
		Events().clear();
		OnMessage() = nullptr;
	}

	void TearDown() override
	{
		OnMessage() = nullptr;
		for (int id : m_Owned)
			DestroyObject(Object::IDToPointer(id));
		Vorlan::gMessageHandler = m_SavedHandler;
		Events().clear();
	}

	Vorlan::GameObject& MakeGameObject(const std::string& name, bool withTransform = false)
	{
		return ProduceTestGameObject(name, withTransform, m_Owned);
	}

	// A game object with a transform and a probe (which records messages).
	Transform& MakeNode(const std::string& name, Transform* parent = nullptr)
	{
		Vorlan::GameObject& go = MakeGameObject(name, true);
		go.AddComponent(new ProbeComponent(name));
		Transform& transform = TransformOf(go);
		if (parent != nullptr)
			transform.SetParent(parent, 0);
		return transform;
	}

	MessageHandler m_SavedHandler;
	std::vector<int> m_Owned;
};
}
