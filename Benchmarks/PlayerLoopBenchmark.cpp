// The player loop's own cost: one PlayerLoop over the run-time managers a
// scene has (time, delayed calls, the four behaviour managers) with nothing
// to update, and the same over a scene of 10,000 game objects with a
// transform each and no behaviours. The neighbouring subsystems are still
// empty, so this is the loop itself: time, the fixed steps that fall due,
// the delayed-call passes, the behaviour-manager passes and the phase timing.
// The clock advances 1/120 s per frame, as the shell's timer does.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/TimeSinceStartup.h"

namespace
{
ManualStartupClock gClock;

void StartEngineOnce()
{
	static const bool started = [] {
		InitializeObjectModel();
		InitializeEngineGraphics(false);
		Service<StartupClock>::Install(&gClock);
		ManagerContext& context = GetManagerContext();
		for (int slot : {ManagerContext::kTimeManager, ManagerContext::kDelayedCallManager, ManagerContext::kBehaviourManager,
				 ManagerContext::kFixedBehaviourManager, ManagerContext::kLateBehaviourManager, ManagerContext::kUpdateManager})
			context.m_Managers[slot] = CreateManager(context.m_ManagerClassIDs[slot]);
		GetTimeManager()->AwakeFromLoad(kDefaultAwakeFromLoad);
		GetTimeManager()->ResetTime();
		return true;
	}();
	(void)started;
}

void RunFrames(benchmark::State& state)
{
	for (auto _ : state)
	{
		gClock.Advance(1.0 / 120.0);
		PlayerLoop(false);
	}
}

void BM_EmptyPlayerLoop(benchmark::State& state)
{
	StartEngineOnce();
	RunFrames(state);
}
BENCHMARK(BM_EmptyPlayerLoop);

void BM_PlayerLoop10000GameObjects(benchmark::State& state)
{
	StartEngineOnce();
	std::vector<int> scene;
	for (int i = 0; i < 10000; ++i)
		scene.push_back(CreateGameObject("Node", "Transform", nullptr)->GetInstanceID());
	RunFrames(state);
	for (int id : scene)
		DestroyObject(Object::IDToPointer(id));
}
BENCHMARK(BM_PlayerLoop10000GameObjects);
}
