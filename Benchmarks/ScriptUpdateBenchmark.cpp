// One "Update" pass of the behaviour manager over 10,000 script components
// (VorlanTests.BenchmarkScript: counter++), per script:
// - the engine's pass: the script pass runner enters managed code once and
//   calls every script from a managed loop;
// - the manager's own walk, which calls each script component's Update, and
//   through it the script with mono_runtime_invoke;
// - each script's method through its unmanaged thunk, the instance fetched
//   from its GC handle per call (the cheapest one-call-per-script way that
//   holds instances the engine's way);
// and, for reference in the same binary, a native virtual call on 10,000
// objects, and the manager's walk over 10,000 native behaviours.
//
// The runtime's thread-suspend mode changes every transition's cost: run
// once as it is (the engine's preemptive default) and once with
// MONO_THREADS_SUSPEND=hybrid (Mono's own default).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Benchmarks/MonoBenchmarkSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/File.h"

namespace
{
const int kScriptCount = 10000;

typedef void (*UpdateThunk)(MonoObject* self, MonoException** exception);

// A native behaviour of the update manager with the cheapest Update.
class CountingBehaviour : public Behaviour
{
public:
	CountingBehaviour() : Behaviour(kCreateObjectDefault) {}
	int GetClassID() const override { return ClassID::kAnimation; }
	void Update() override { benchmark::DoNotOptimize(++m_Counter); }
	int m_Counter = 0;
};

struct Scene
{
	std::vector<int> scriptObjects;        // game objects with a script each
	std::vector<UInt32> instanceHandles;   // the scripts' instances
	UpdateThunk thunk = nullptr;
	BehaviourManager* scripts = nullptr;   // the update manager of the scripts
	BehaviourManager* natives = nullptr;   // another, of native behaviours
};

Scene& GetScene()
{
	static Scene scene;
	if (scene.scripts != nullptr)
		return scene;
	MonoManager* manager = StartMonoForBenchmark();
	ManagerContext& context = GetManagerContext();
	context.m_Managers[ManagerContext::kDelayedCallManager] = Object::Produce(ClassID::kDelayedCallManager);
	scene.natives = static_cast<BehaviourManager*>(Object::Produce(ClassID::kBehaviourManager));
	scene.scripts = static_cast<BehaviourManager*>(Object::Produce(ClassID::kBehaviourManager));
	context.m_Managers[ManagerContext::kBehaviourManager] = scene.scripts;

	MonoClass* klass = manager->GetMonoClass("BenchmarkScript", "VorlanTests");
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	script->Init("", 0, "BenchmarkScript", "VorlanTests.dll", false);
	if (klass == nullptr || !script->Rebuild(klass, nullptr, *manager))
		abort();
	scene.thunk = reinterpret_cast<UpdateThunk>(mono_method_get_unmanaged_thunk(script->GetMethods()[kSlotUpdate]));

	for (int i = 0; i < kScriptCount; ++i)
	{
		Vorlan::GameObject* go = CreateGameObject("Scripted", "Transform", nullptr);
		std::string error;
		MonoBehaviour* component = static_cast<MonoBehaviour*>(AddComponent(*go, ClassID::kMonoBehaviour, script, &error));
		if (component == nullptr || !component->HasInstance())
			abort();
		scene.scriptObjects.push_back(go->GetInstanceID());
		scene.instanceHandles.push_back(component->GetCachedMonoReference());
	}
	// The first pass joins and starts them all.
	scene.scripts->Update();

	// The native behaviours join the other manager (behaviours join the
	// manager of the context).
	context.m_Managers[ManagerContext::kBehaviourManager] = scene.natives;
	for (int i = 0; i < kScriptCount; ++i)
	{
		Vorlan::GameObject* go = CreateGameObject("Native", "Transform", nullptr);
		go->AddComponent(new CountingBehaviour());
	}
	scene.natives->Update();
	context.m_Managers[ManagerContext::kBehaviourManager] = scene.scripts;
	return scene;
}

// The engine's pass: one call into the managed loop.
void BM_ScriptUpdatePass(benchmark::State& state)
{
	Scene& scene = GetScene();
	for (auto _ : state)
		scene.scripts->Update();
	state.SetItemsProcessed(state.iterations() * kScriptCount);
}
BENCHMARK(BM_ScriptUpdatePass);

// The manager's own walk: each script component's Update, which invokes
// the script with mono_runtime_invoke.
void BM_ScriptUpdatePerComponentInvoke(benchmark::State& state)
{
	Scene& scene = GetScene();
	BehaviourPassInterface managersOwnWalk;
	ScopedService<BehaviourPassInterface> installed(&managersOwnWalk);
	for (auto _ : state)
		scene.scripts->Update();
	state.SetItemsProcessed(state.iterations() * kScriptCount);
}
BENCHMARK(BM_ScriptUpdatePerComponentInvoke);

// One thunk call per script, the instance fetched from its GC handle.
void BM_ScriptUpdatePerScriptThunk(benchmark::State& state)
{
	Scene& scene = GetScene();
	for (auto _ : state)
	{
		for (UInt32 handle : scene.instanceHandles)
		{
			MonoException* exception = nullptr;
			scene.thunk(mono_gchandle_get_target(handle), &exception);
			benchmark::DoNotOptimize(exception);
		}
	}
	state.SetItemsProcessed(state.iterations() * kScriptCount);
}
BENCHMARK(BM_ScriptUpdatePerScriptThunk);

// The reference: a virtual call on two interleaved types.
class Receiver
{
public:
	virtual ~Receiver() {}
	virtual void Update() = 0;
};

class CountingReceiver : public Receiver
{
public:
	void Update() override { benchmark::DoNotOptimize(++m_Counter); }
	int m_Counter = 0;
};

class OtherReceiver : public Receiver
{
public:
	void Update() override { benchmark::DoNotOptimize(m_Counter += 2); }
	int m_Counter = 0;
};

void BM_NativeVirtualCall(benchmark::State& state)
{
	std::vector<std::unique_ptr<Receiver>> receivers;
	for (int i = 0; i < kScriptCount; ++i)
	{
		if (i % 2 == 0)
			receivers.push_back(std::make_unique<CountingReceiver>());
		else
			receivers.push_back(std::make_unique<OtherReceiver>());
	}
	for (auto _ : state)
	{
		for (const std::unique_ptr<Receiver>& receiver : receivers)
			receiver->Update();
	}
	state.SetItemsProcessed(state.iterations() * kScriptCount);
}
BENCHMARK(BM_NativeVirtualCall);

// The manager's walk over native behaviours: its own cost per entry.
void BM_NativeBehaviourPass(benchmark::State& state)
{
	Scene& scene = GetScene();
	for (auto _ : state)
		scene.natives->Update();
	state.SetItemsProcessed(state.iterations() * kScriptCount);
}
BENCHMARK(BM_NativeBehaviourPass);
}
