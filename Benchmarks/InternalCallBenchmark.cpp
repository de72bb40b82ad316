// One internal call from a script: Transform.position read in a C# loop
// (VorlanTests.BenchmarkTarget.ReadPositions), against the same binding
// (Transform_GetPosition) called from native code, and the engine's own
// getter called directly. The difference between the first two is the
// managed-to-native transition of an internal call; between the last two,
// resolving the wrapper.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/File.h"
#include "Benchmarks/MonoBenchmarkSupport.h"

namespace
{
const int kReads = 1000;

typedef float (*ReadPositionsThunk)(MonoObject* transform, int count, MonoException** exception);

struct Target
{
	Transform* transform = nullptr;
	uint32_t wrapperHandle = 0; // pinned: the raw wrapper pointer stays valid
	MonoObject* wrapper = nullptr;
	ReadPositionsThunk readPositions = nullptr;
};

Target& GetTarget()
{
	static Target target;
	if (target.transform != nullptr)
		return target;
	MonoManager* manager = StartMonoForBenchmark();
	MonoClass* klass = manager->GetMonoClass("BenchmarkTarget", "VorlanTests");
	if (klass == nullptr)
		abort();
	target.readPositions = reinterpret_cast<ReadPositionsThunk>(mono_method_get_unmanaged_thunk(mono_class_get_method_from_name(klass, "ReadPositions", 2)));
	target.transform = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	target.transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
	MonoObject* wrapper = ObjectToMonoObjectImpl(target.transform);
	target.wrapperHandle = mono_gchandle_new(wrapper, 1);
	target.wrapper = wrapper;
	return target;
}

void BM_TransformPositionFromScript(benchmark::State& state)
{
	Target& target = GetTarget();
	for (auto _ : state)
	{
		MonoException* exception = nullptr;
		benchmark::DoNotOptimize(target.readPositions(target.wrapper, kReads, &exception));
		if (exception != nullptr)
			abort();
	}
	state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_TransformPositionFromScript);

void BM_TransformPositionBindingCalledNatively(benchmark::State& state)
{
	Target& target = GetTarget();
	for (auto _ : state)
	{
		float sum = 0.0f;
		for (int i = 0; i < kReads; ++i)
		{
			Reference<Transform> self(target.wrapper);
			benchmark::DoNotOptimize(self);
			sum += Transform_GetPosition(self).x;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_TransformPositionBindingCalledNatively);

// The reference: the engine's getter itself.
void BM_TransformGetPositionDirect(benchmark::State& state)
{
	Target& target = GetTarget();
	for (auto _ : state)
	{
		float sum = 0.0f;
		for (int i = 0; i < kReads; ++i)
		{
			Transform* transform = target.transform;
			benchmark::DoNotOptimize(transform);
			sum += transform->GetPosition().x;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_TransformGetPositionDirect);
}
