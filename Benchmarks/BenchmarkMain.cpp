// The main of every benchmark program: Google Benchmark's own, followed by
// the teardown of the fixtures the benchmarks shared (SharedFixture.h).
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/SharedFixture.h"

namespace
{
std::vector<void (*)()>& Teardowns()
{
	static std::vector<void (*)()> teardowns;
	return teardowns;
}
}

void AtBenchmarkTeardown(void (*teardown)())
{
	Teardowns().push_back(teardown);
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	std::vector<void (*)()>& teardowns = Teardowns();
	while (!teardowns.empty())
	{
		void (*teardown)() = teardowns.back();
		teardowns.pop_back();
		teardown();
	}
	benchmark::Shutdown();
	return 0;
}
