/*
 * Tests the manager context against the real class registry, which is set up once per suite. They
 * check the class ID each slot resolves to and that it derives from the right manager kind. They
 * also check that empty and out-of-range lookups give null, with an assertion only for the latter,
 * and that destroying a manager clears every slot holding it and no other. Managers must report
 * their class name whatever name is set. TearDown empties every slot so one test's managers never
 * leak into the next.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Tests/LogCapture.h"

namespace
{
class ManagerContextTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		for (Object*& slot : GetManagerContext().m_Managers)
			slot = nullptr;
	}
};

TEST_F(ManagerContextTest, SlotClassesComeFromTheirNames)
{
	// Per-slot class IDs; the -1 at slot 15 means no class of that name is registered here, so
	// that slot skips the derivation check.
	const int expected[ManagerContext::kManagerCount] = {
		129, 13, 78, 11, 94, 116, 30, 5, 71, 98, 55, 141, 52, 47, 147, -1, 155, // global
		29, 7, 46, 35, 63, 31, 104, 127, 157, // scene
	};
	const ManagerContext& context = GetManagerContext();
	for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
	{
		EXPECT_EQ(context.m_ManagerClassIDs[slot], expected[slot]) << slot;
		if (expected[slot] < 0)
			continue;
		// Slots below kGlobalManagerCount must hold a GlobalGameManager subclass, the rest a
		// LevelGameManager one.
		const int kind = slot < ManagerContext::kGlobalManagerCount ? ClassID::kGlobalGameManager : ClassID::kLevelGameManager;
		EXPECT_TRUE(Object::IsDerivedFromClassID(expected[slot], kind)) << slot;
	}
	EXPECT_EQ(ManagerContext::kNetworkManager, 15);
	EXPECT_EQ(ManagerContext::kScene, 17);
	EXPECT_EQ(ManagerContext::kLightmapSettings, 25);
}

TEST_F(ManagerContextTest, SlotsAreEmptyUntilFilledAndOutOfRangeGivesNull)
{
	for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
	{
		EXPECT_EQ(GetManagerFromContext(slot), nullptr);
		EXPECT_EQ(GetManagerPtrFromContext(slot), nullptr);
	}
	EXPECT_EQ(m_Log.Count(), 0u);
	// Only the two out-of-range lookups below may assert, taking the log count from 0 to 2.
	m_Log.ExpectAssertions();
	EXPECT_EQ(GetManagerFromContext(26), nullptr);
	EXPECT_EQ(GetManagerFromContext(-1), nullptr);
	EXPECT_EQ(m_Log.Count(), 2u);
}

TEST_F(ManagerContextTest, DestroyingAManagerClearsItsSlots)
{
	Object* time = Object::Produce(ClassID::kTimeManager);
	Object* scene = Object::Produce(ClassID::kScene);
	Object* loose = Object::Produce(ClassID::kInputManager);
	ManagerContext& context = GetManagerContext();
	context.m_Managers[ManagerContext::kTimeManager] = time;
	context.m_Managers[ManagerContext::kScene] = scene;
	context.m_Managers[ManagerContext::kHaloManager] = scene; // held twice: both slots clear

	EXPECT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), time);
	// Destroying a manager held in no slot leaves the filled slots untouched.
	DestroyObject(loose);
	EXPECT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), time);
	EXPECT_EQ(GetManagerFromContext(ManagerContext::kScene), scene);

	DestroyObject(scene);
	EXPECT_EQ(GetManagerFromContext(ManagerContext::kScene), nullptr);
	EXPECT_EQ(GetManagerFromContext(ManagerContext::kHaloManager), nullptr);
	EXPECT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), time);

	DestroyObject(time);
	EXPECT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), nullptr);
}

TEST_F(ManagerContextTest, ManagersAreNamedAfterTheirClass)
{
	struct Case { int classID; const char* name; };
	const Case cases[] = {{ClassID::kTimeManager, "TimeManager"}, {ClassID::kScene, "Scene"}, {ClassID::kBehaviourManager, "BehaviourManager"}};
	for (const Case& c : cases)
	{
		Object* manager = Object::Produce(c.classID);
		EXPECT_EQ(manager->GetName(), c.name);
		// GetName ignores the stored name, so the rename changes nothing visible.
		manager->SetName("Renamed");
		EXPECT_EQ(manager->GetName(), c.name);
		DestroyObject(manager);
	}
	EXPECT_STREQ(GlobalGameManager::GetTypeString(), "GlobalGameManager");
	EXPECT_STREQ(LevelGameManager::GetTypeString(), "GameManager");
	EXPECT_STREQ(GameManager::GetTypeString(), "GameManager");
}
}
