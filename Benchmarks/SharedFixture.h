#pragma once
// State that the benchmarks of one program share (a scene, a shader
// library): made by the first benchmark that asks for it and destroyed by the
// program's main (BenchmarkMain.cpp) after the last benchmark has run, the
// newest first. Everything such state refers to is then still alive: the
// engine's pools, registries and installed services, which are statics made
// on first use. A function-local static fixture would instead be destroyed at
// exit after whatever was first used later than it, such as the pool of the
// slots its culler still holds.
// Runs teardown after the last benchmark, before the program's statics are
// destroyed; teardowns run in the reverse order of their registration.
void AtBenchmarkTeardown(void (*teardown)());

template<class Fixture>
Fixture& SharedFixture()
{
	static Fixture* fixture = nullptr;
	if (fixture == nullptr)
	{
		fixture = new Fixture();
		AtBenchmarkTeardown([] {
			delete fixture;
			fixture = nullptr;
		});
	}
	return *fixture;
}
