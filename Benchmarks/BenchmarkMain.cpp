// The main of every benchmark program: Google Benchmark's own, followed by
// the teardown of the fixtures the benchmarks shared (SharedFixture.h). The
// program exits with status 1 when a benchmark reported an error (a check of
// its own that failed), so that a script running it sees the failure.
#include <benchmark/benchmark.h>

#include <memory>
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

namespace
{
// The default display, noting whether any run reported an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter
{
public:
	ErrorNotingReporter() : m_Display(benchmark::CreateDefaultDisplayReporter()) {}
	bool ReportContext(const Context& context) override { return m_Display->ReportContext(context); }
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& run : runs)
			m_ErrorOccurred = m_ErrorOccurred || run.error_occurred;
		m_Display->ReportRuns(runs);
	}
	void Finalize() override { m_Display->Finalize(); }
	bool ErrorOccurred() const { return m_ErrorOccurred; }

private:
	std::unique_ptr<benchmark::BenchmarkReporter> m_Display;
	bool m_ErrorOccurred = false;
};
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	ErrorNotingReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	std::vector<void (*)()>& teardowns = Teardowns();
	while (!teardowns.empty())
	{
		void (*teardown)() = teardowns.back();
		teardowns.pop_back();
		teardown();
	}
	benchmark::Shutdown();
	return reporter.ErrorOccurred() ? 1 : 0;
}
