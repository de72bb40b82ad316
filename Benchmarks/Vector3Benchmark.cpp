// A loop of Vector3 work as a script writes it (add, scale, dot, normalise)
// run in managed code (VorlanTests.Vector3Benchmark.Run, one call per
// 1,000,000 rounds) against the same loop over the engine's Vector3f; and
// the managed loop written over float locals, which shows what the value
// type's operators cost on top of the arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Benchmarks/MonoBenchmarkSupport.h"

namespace
{
const int kRounds = 1000000;

typedef float (*RunThunk)(int count, MonoException** exception);

// The managed method of that name (Run or RunOverFloats).
RunThunk ManagedRun(const char* name)
{
	static MonoClass* klass = nullptr;
	if (klass != nullptr)
		return reinterpret_cast<RunThunk>(mono_method_get_unmanaged_thunk(mono_class_get_method_from_name(klass, name, 1)));
	MonoManager* manager = StartMonoForBenchmark();
	klass = manager->GetMonoClass("Vector3Benchmark", "VorlanTests");
	if (klass == nullptr)
		abort();
	MonoMethod* run = mono_class_get_method_from_name(klass, name, 1);
	if (run == nullptr)
		abort();
	return reinterpret_cast<RunThunk>(mono_method_get_unmanaged_thunk(run));
}

float NativeRun(int count)
{
	Vector3f position(1.0f, 2.0f, 3.0f);
	const Vector3f step(0.001f, -0.002f, 0.003f);
	Vector3f sum(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < count; ++i)
	{
		position = position + step;
		const Vector3f scaled = position * 0.5f;
		const float along = Dot(scaled, step);
		const Vector3f direction = scaled * (1.0f / std::sqrt(Dot(scaled, scaled)));
		sum = sum + direction * along;
	}
	return sum.x + sum.y + sum.z;
}

void RunManaged(benchmark::State& state, const char* name)
{
	RunThunk run = ManagedRun(name);
	for (auto _ : state)
	{
		MonoException* exception = nullptr;
		benchmark::DoNotOptimize(run(kRounds, &exception));
		if (exception != nullptr)
			abort();
	}
	state.SetItemsProcessed(state.iterations() * kRounds);
}

void BM_ManagedVector3Loop(benchmark::State& state)
{
	RunManaged(state, "Run");
}
BENCHMARK(BM_ManagedVector3Loop)->Unit(benchmark::kMillisecond);

// The same rounds in managed code over float locals.
void BM_ManagedFloatLoop(benchmark::State& state)
{
	RunManaged(state, "RunOverFloats");
}
BENCHMARK(BM_ManagedFloatLoop)->Unit(benchmark::kMillisecond);

// The reference.
void BM_NativeVector3Loop(benchmark::State& state)
{
	int rounds = kRounds;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(rounds);
		benchmark::DoNotOptimize(NativeRun(rounds));
	}
	state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(BM_NativeVector3Loop)->Unit(benchmark::kMillisecond);
}
