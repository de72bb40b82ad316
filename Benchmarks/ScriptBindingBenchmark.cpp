// Scripts reaching the engine through the bindings, against the same work
// done natively in the same binary:
// - coroutines: one frame pass resuming 1,000 coroutines that each yield
//   null (every step runs MoveNext and the current-value getter and queues
//   the next continuation), against 1,000 native delayed calls that each
//   queue themselves again in the same pass;
// - transforms: a managed loop reading and writing the world position of
//   1,000 transforms through the internal calls, against the native loop
//   calling GetPosition and SetPosition.
//
// The runtime's thread-suspend mode changes every transition's cost: run
// once as it is (the engine's preemptive default) and once with
// MONO_THREADS_SUSPEND=hybrid (Mono's own default).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Benchmarks/MonoBenchmarkSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/File.h"

namespace
{
const int kCount = 1000;
const int kNextFrame = DelayedCallManager::kPassFrame | DelayedCallManager::kNotThisFrame;

struct Scene
{
	TimeManager* time = nullptr;
	DelayedCallManager* delayed = nullptr;
	std::vector<Transform*> transforms;
	UInt32 transformArray = 0; // GC handle of the managed Transform[]
	MonoMethod* moveAll = nullptr;
	// A native object the reference delayed calls are queued for.
	Vorlan::GameObject* nativeTarget = nullptr;
	int nativeSteps = 0;
};

Scene& GetScene()
{
	static Scene scene;
	if (scene.delayed != nullptr)
		return scene;
	MonoManager* manager = StartMonoForBenchmark();
	ManagerContext& context = GetManagerContext();
	scene.delayed = static_cast<DelayedCallManager*>(Object::Produce(ClassID::kDelayedCallManager));
	context.m_Managers[ManagerContext::kDelayedCallManager] = scene.delayed;
	scene.time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
	scene.time->SetCaptureFramerate(60);
	context.m_Managers[ManagerContext::kTimeManager] = scene.time;

	MonoClass* scriptClass = manager->GetMonoClass("BenchmarkCoroutineScript", "VorlanTests");
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	script->Init("", 0, "BenchmarkCoroutineScript", "VorlanTests.dll", false);
	if (scriptClass == nullptr || !script->Rebuild(scriptClass, nullptr, *manager))
		abort();
	MonoClass* transformClass = manager->GetMonoClass("Transform", "VorlanEngine");
	MonoArray* array = mono_array_new(mono_domain_get(), transformClass, kCount);
	scene.transformArray = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), false);
	for (int i = 0; i < kCount; ++i)
	{
		Vorlan::GameObject* go = CreateGameObject("Scripted", "Transform", nullptr);
		std::string error;
		MonoBehaviour* component = static_cast<MonoBehaviour*>(AddComponent(*go, ClassID::kMonoBehaviour, script, &error));
		if (component == nullptr || !component->HasInstance() || component->StartCoroutine("Loop", nullptr) == nullptr)
			abort();
		Transform* transform = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
		scene.transforms.push_back(transform);
		mono_array_setref(array, i, ObjectToMonoObjectImpl(transform));
	}
	MonoClass* bindings = manager->GetMonoClass("BenchmarkBindings", "VorlanTests");
	scene.moveAll = bindings != nullptr ? mono_class_get_method_from_name(bindings, "MoveAll", 1) : nullptr;
	if (scene.moveAll == nullptr)
		abort();
	scene.nativeTarget = CreateGameObject("Native", "Transform", nullptr);
	return scene;
}

// One frame: the clock advances, then the pass after the scripts' Update.
void RunFramePass(Scene& scene)
{
	scene.time->Update();
	scene.delayed->Update(DelayedCallManager::kPassFrame);
}

void BM_CoroutinesYieldingNull(benchmark::State& state)
{
	Scene& scene = GetScene();
	for (auto _ : state)
		RunFramePass(scene);
	state.SetItemsProcessed(state.iterations() * kCount);
	state.counters["records"] = Coroutine::GetLiveCount();
}
BENCHMARK(BM_CoroutinesYieldingNull);

// The reference: a native delayed call that queues itself again, as a
// coroutine's continuation does.
void NativeStep(Object* object, void* userData)
{
	Scene& scene = *static_cast<Scene*>(userData);
	++scene.nativeSteps;
	CallDelayed(&NativeStep, PPtr<Object>(object), 0.0F, userData, 0.0F, nullptr, kNextFrame);
}

void BM_NativeDelayedCallsRequeuing(benchmark::State& state)
{
	Scene& scene = GetScene();
	// The pass runs only the native calls: the coroutines are stopped here
	// and started again afterwards.
	for (Transform* transform : scene.transforms)
	{
		Vorlan::GameObject* go = transform->GetGameObjectPtr();
		MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(go->QueryComponentImplementation(ClassID::kMonoBehaviour));
		behaviour->StopAllCoroutines();
	}
	for (int i = 0; i < kCount; ++i)
		CallDelayed(&NativeStep, PPtr<Object>(scene.nativeTarget), 0.0F, &scene, 0.0F, nullptr, kNextFrame);
	for (auto _ : state)
		RunFramePass(scene);
	state.SetItemsProcessed(state.iterations() * kCount);
	scene.delayed->CancelCallDelayed(PPtr<Object>(scene.nativeTarget), &NativeStep, nullptr, nullptr);
	for (Transform* transform : scene.transforms)
	{
		Vorlan::GameObject* go = transform->GetGameObjectPtr();
		MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(go->QueryComponentImplementation(ClassID::kMonoBehaviour));
		behaviour->StartCoroutine("Loop", nullptr);
	}
}
BENCHMARK(BM_NativeDelayedCallsRequeuing);

void BM_ScriptTransformPositions(benchmark::State& state)
{
	Scene& scene = GetScene();
	void* arguments[1] = {mono_gchandle_get_target(scene.transformArray)};
	for (auto _ : state)
	{
		MonoObject* exception = nullptr;
		mono_runtime_invoke(scene.moveAll, nullptr, arguments, &exception);
		if (exception != nullptr)
			abort();
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ScriptTransformPositions);

// The reference: the same reads and writes, natively.
void BM_NativeTransformPositions(benchmark::State& state)
{
	Scene& scene = GetScene();
	for (auto _ : state)
	{
		for (Transform* transform : scene.transforms)
		{
			Vector3f p = transform->GetPosition();
			p.x += 0.001F;
			transform->SetPosition(p);
		}
	}
	state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_NativeTransformPositions);
}
