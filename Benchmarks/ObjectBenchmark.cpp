// Object-model hot paths against their references in the same binary:
// IsDerivedFrom against a plain virtual call and dynamic_cast; message
// dispatch through the supported-bit table against a virtual call per
// receiver; the instance-table lookup.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsClasses.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

namespace
{
void InitializeOnce()
{
	InitializeObjectModel();
}

// A mix of component classes, as on a typical game object.
const int kMixedClasses[] = {ClassID::kTransform, ClassID::kMeshRenderer, ClassID::kBoxCollider, ClassID::kRigidbody, ClassID::kAudioSource, ClassID::kMonoBehaviour, ClassID::kCamera, ClassID::kMeshFilter};
const size_t kObjectCount = 64;

std::vector<Object*> MakeObjects()
{
	std::vector<Object*> objects;
	for (size_t i = 0; i < kObjectCount; ++i)
		objects.push_back(Object::Produce(kMixedClasses[i % std::size(kMixedClasses)]));
	return objects;
}

void DestroyObjects(std::vector<Object*>& objects)
{
	for (Object* object : objects)
		DestroyObject(object);
	objects.clear();
}

void BM_IsDerivedFrom(benchmark::State& state)
{
	InitializeOnce();
	std::vector<Object*> objects = MakeObjects();
	for (auto _ : state)
	{
		int count = 0;
		for (Object* object : objects)
			count += object->IsDerivedFrom(ClassID::kCollider) ? 1 : 0;
		benchmark::DoNotOptimize(count);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects.size()));
	DestroyObjects(objects);
}
BENCHMARK(BM_IsDerivedFrom);

// Reference: one virtual call per object, the floor under IsDerivedFrom.
void BM_DirectVirtualCall(benchmark::State& state)
{
	InitializeOnce();
	std::vector<Object*> objects = MakeObjects();
	for (auto _ : state)
	{
		int count = 0;
		for (Object* object : objects)
			count += object->GetClassID() == ClassID::kBoxCollider ? 1 : 0;
		benchmark::DoNotOptimize(count);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects.size()));
	DestroyObjects(objects);
}
BENCHMARK(BM_DirectVirtualCall);

// Reference: the language's own derived-from test.
void BM_DynamicCast(benchmark::State& state)
{
	InitializeOnce();
	std::vector<Object*> objects = MakeObjects();
	for (auto _ : state)
	{
		int count = 0;
		for (Object* object : objects)
			count += dynamic_cast<Collider*>(object) != nullptr ? 1 : 0;
		benchmark::DoNotOptimize(count);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects.size()));
	DestroyObjects(objects);
}
BENCHMARK(BM_DynamicCast);

intptr_t gSum = 0;
void AddArgument(void*, int, MessageData& data) { gSum += data.data; }

// Dispatch of "OnTransformChanged" to every object: one bit test per object,
// one indexed call for each of the five classes that handle it.
void BM_MessageDispatch(benchmark::State& state)
{
	InitializeOnce();
	std::vector<MessageForwarder> forwarders(ClassID::kMonoBehaviour + 1);
	const int handlingClasses[] = {ClassID::kRenderer, ClassID::kMeshRenderer, ClassID::kBoxCollider, ClassID::kRigidbody, ClassID::kCamera};
	for (int classID : handlingClasses)
		forwarders[static_cast<size_t>(classID)].RegisterMessageCallback(kTransformChanged.messageID, AddArgument, nullptr);
	Vorlan::AddBaseClassMessages(forwarders);
	MessageHandler handler;
	handler.InitializeMessageIdentifiers();
	handler.Initialize(forwarders);

	std::vector<Object*> objects = MakeObjects();
	std::vector<int> classIDs;
	for (Object* object : objects)
		classIDs.push_back(object->GetClassID());

	const int messageID = kTransformChanged.messageID;
	for (auto _ : state)
	{
		MessageData data(1, "i");
		for (size_t i = 0; i < objects.size(); ++i)
			handler.HandleMessage(objects[i], classIDs[i], messageID, data);
		benchmark::DoNotOptimize(gSum);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects.size()));
	DestroyObjects(objects);
}
BENCHMARK(BM_MessageDispatch);

// Reference: the same delivery as a virtual call on every receiver, the
// receivers that do not handle the message having an empty override.
struct VirtualReceiver
{
	virtual ~VirtualReceiver() {}
	virtual void OnTransformChanged(intptr_t argument) = 0;
};
struct HandlingReceiver : VirtualReceiver
{
	void OnTransformChanged(intptr_t argument) override { gSum += argument; }
};
struct IgnoringReceiver : VirtualReceiver
{
	void OnTransformChanged(intptr_t) override {}
};

void BM_DirectVirtualDispatch(benchmark::State& state)
{
	// The same pattern as the mix above: five of eight handle the message.
	const bool handles[] = {false, true, true, true, false, false, true, false};
	std::vector<std::unique_ptr<VirtualReceiver>> receivers;
	for (size_t i = 0; i < kObjectCount; ++i)
	{
		if (handles[i % std::size(handles)])
			receivers.push_back(std::make_unique<HandlingReceiver>());
		else
			receivers.push_back(std::make_unique<IgnoringReceiver>());
	}
	for (auto _ : state)
	{
		for (const std::unique_ptr<VirtualReceiver>& receiver : receivers)
			receiver->OnTransformChanged(1);
		benchmark::DoNotOptimize(gSum);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * receivers.size()));
}
BENCHMARK(BM_DirectVirtualDispatch);

void BM_IDToPointer(benchmark::State& state)
{
	InitializeOnce();
	std::vector<Object*> objects = MakeObjects();
	std::vector<int> ids;
	for (Object* object : objects)
		ids.push_back(object->GetInstanceID());
	for (auto _ : state)
	{
		for (int id : ids)
			benchmark::DoNotOptimize(Object::IDToPointer(id));
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ids.size()));
	DestroyObjects(objects);
}
BENCHMARK(BM_IDToPointer);
}
