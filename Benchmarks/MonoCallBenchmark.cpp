// One call of a managed method from native code, the ways the engine can
// make it, against a plain native virtual call in the same binary:
// mono_runtime_invoke, and the method's unmanaged thunk, each on an object
// fetched from its GC handle per call (how the engine holds script
// instances), and the thunk on objects held by pinned handles (no fetch).
// The managed method is VorlanTests.BenchmarkTarget.Update (counter++).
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

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/File.h"
#include "Benchmarks/MonoBenchmarkSupport.h"

namespace
{
const int kObjectCount = 1000;

typedef void (*UpdateThunk)(MonoObject* self, MonoException** exception);

struct ManagedTargets
{
	MonoMethod* update = nullptr;
	UpdateThunk thunk = nullptr;
	std::vector<uint32_t> handles;       // strong, unpinned
	std::vector<uint32_t> pinnedHandles; // pinned: their raw pointers stay valid
	std::vector<MonoObject*> pinned;
};

ManagedTargets& Targets()
{
	static ManagedTargets targets;
	if (targets.update != nullptr)
		return targets;
	MonoManager* manager = StartMonoForBenchmark();
	MonoClass* klass = manager->GetMonoClass("BenchmarkTarget", "VorlanTests");
	if (klass == nullptr)
		abort();
	targets.update = mono_class_get_method_from_name(klass, "Update", 0);
	targets.thunk = reinterpret_cast<UpdateThunk>(mono_method_get_unmanaged_thunk(targets.update));
	for (int i = 0; i < kObjectCount; ++i)
	{
		MonoObject* object = mono_object_new(mono_domain_get(), klass);
		targets.handles.push_back(mono_gchandle_new(object, 0));
		MonoObject* pinned = mono_object_new(mono_domain_get(), klass);
		targets.pinnedHandles.push_back(mono_gchandle_new(pinned, 1));
		targets.pinned.push_back(pinned);
	}
	return targets;
}

void BM_RuntimeInvoke(benchmark::State& state)
{
	ManagedTargets& targets = Targets();
	for (auto _ : state)
	{
		for (uint32_t handle : targets.handles)
		{
			MonoObject* exception = nullptr;
			mono_runtime_invoke(targets.update, mono_gchandle_get_target(handle), nullptr, &exception);
			benchmark::DoNotOptimize(exception);
		}
	}
	state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_RuntimeInvoke);

void BM_UnmanagedThunk(benchmark::State& state)
{
	ManagedTargets& targets = Targets();
	for (auto _ : state)
	{
		for (uint32_t handle : targets.handles)
		{
			MonoException* exception = nullptr;
			targets.thunk(mono_gchandle_get_target(handle), &exception);
			benchmark::DoNotOptimize(exception);
		}
	}
	state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_UnmanagedThunk);

void BM_UnmanagedThunkPinned(benchmark::State& state)
{
	ManagedTargets& targets = Targets();
	for (auto _ : state)
	{
		for (MonoObject* object : targets.pinned)
		{
			MonoException* exception = nullptr;
			targets.thunk(object, &exception);
			benchmark::DoNotOptimize(exception);
		}
	}
	state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_UnmanagedThunkPinned);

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
	for (int i = 0; i < kObjectCount; ++i)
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
	state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_NativeVirtualCall);
}
