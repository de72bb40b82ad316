/*
 * Tests behaviours against their managers: the AddToManager/RemoveFromManager hooks driven by
 * enabled and active state, dirty marking in SetEnabled, pass order, changes made inside a pass,
 * each manager's method, the stored enabled byte and an installed pass runner. Every test starts
 * from BehaviourFixture's fresh managers. Frames are run by calling a manager's Update directly,
 * and results are read from the global Calls() log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using namespace BehaviourTesting;
typedef std::vector<std::string> Strings;

class BehaviourTest : public BehaviourFixture
{
protected:
	// This sees only requests a pass has already applied, so callers run a pass before asking.
	static bool InManager(const BaseBehaviourManager& manager, const Behaviour& behaviour)
	{
		return manager.GetBehaviours().count(PPtr<Behaviour>(&behaviour)) != 0;
	}

	// One frame of BehaviourManager; the Update calls it made.
	static Strings Pass()
	{
		// Cleared first, so hooks logged before the pass are not counted.
		Calls().clear();
		GetBehaviourManager()->Update();
		Strings calls;
		// Keeps only entries ending in ".Update" (7 characters) and drops the Add/Remove hooks
		// that run during the pass. For example, "A.Update" (8 characters) is kept and "A.Remove"
		// is not.
		for (const std::string& call : Calls())
			if (call.size() > 7 && call.compare(call.size() - 7, 7, ".Update") == 0)
				calls.push_back(call);
		// Cleared again so the next check starts from an empty log.
		Calls().clear();
		return calls;
	}
};

// The running state follows enabled-and-active, and the hooks alternate,
// beginning with AddToManager, on real changes only.
TEST_F(BehaviourTest, HooksFollowEnabledAndActive)
{
	struct Case
	{
		const char* name;
		bool startActive;
		Strings steps; // enable, disable, activate, deactivate, awake, remove
		Strings expected;
		bool inSetAfterPass;
	};
	const Case cases[] = {
		{ "a new behaviour is enabled", true, { "attach" }, { "B.Add" }, true },
		{ "enable on an inactive object waits for activation", false, { "enable" }, {}, false },
		{ "activation of an enabled behaviour adds it", false, { "enable", "activate" }, { "B.Add" }, true },
		{ "enabling twice adds once", true, { "enable", "enable" }, { "B.Add" }, true },
		{ "off and on within one frame", true, { "enable", "disable", "enable" }, { "B.Add", "B.Remove", "B.Add" }, true },
		{ "on and off within one frame", true, { "enable", "disable" }, { "B.Add", "B.Remove" }, false },
		{ "deactivation removes, reactivation adds", true, { "enable", "deactivate", "activate" }, { "B.Add", "B.Remove", "B.Add" }, true },
		{ "deactivation of a disabled behaviour does nothing", true, { "deactivate", "activate" }, {}, false },
		{ "awake of a running behaviour does nothing", true, { "enable", "awake" }, { "B.Add" }, true },
		{ "removing the component removes it", true, { "enable", "remove" }, { "B.Add", "B.Remove" }, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Vorlan::GameObject& go = MakeGameObject("go");
		if (!c.startActive)
			go.Deactivate(Vorlan::kNormalDeactivate);
		TestBehaviour* behaviour = new TestBehaviour();
		behaviour->m_Label = "B";
		// When "attach" is the first step, the behaviour goes on enabled, which is its state after
		// construction. Every other case attaches it disabled first, so only the steps decide the
		// hooks.
		const bool attachEnabled = c.steps[0] == "attach";
		if (!attachEnabled)
		{
			behaviour->SetEnabled(false);
			go.AddComponent(behaviour);
		}
		// Only hooks caused by the steps are compared.
		Calls().clear();
		for (const std::string& step : c.steps)
		{
			if (step == "attach")
				go.AddComponent(behaviour);
			else if (step == "enable")
				behaviour->SetEnabled(true);
			else if (step == "disable")
				behaviour->SetEnabled(false);
			else if (step == "activate")
				go.Activate();
			else if (step == "deactivate")
				go.Deactivate(Vorlan::kNormalDeactivate);
			else if (step == "awake")
				behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
			else if (step == "remove")
				go.RemoveComponent(behaviour);
		}
		EXPECT_EQ(c.expected, Calls());
		// The pass applies the pending requests, so set membership can be checked. For example,
		// "on and off within one frame" leaves the behaviour out.
		GetBehaviourManager()->Update();
		EXPECT_EQ(c.inSetAfterPass, InManager(*GetBehaviourManager(), *behaviour));
		// Only a behaviour that the "remove" step took off its game object is destroyed on its own
		// here. The others go with their game object below.
		if (behaviour->GetGameObjectPtr() == nullptr)
			DestroyObject(behaviour);
		DestroyObject(&go);
		Calls().clear();
	}
}

// SetEnabled marks the behaviour dirty only on a change of the stored byte.
TEST_F(BehaviourTest, SetEnabledMarksDirtyOnChangeOnly)
{
	TestBehaviour& b = MakeBehaviour("B");
	EXPECT_TRUE(b.GetEnabled()) << "enabled after construction";
	// The bits are zeroed so that any change below shows.
	b.SetChangeTrackingBits(0);
	b.SetEnabled(true);
	// Enabling an already enabled behaviour changes no stored byte, so no bit is set.
	EXPECT_EQ(0, b.GetChangeTrackingBits());
	b.SetEnabled(false);
	// A real change sets the bits to exactly 3.
	EXPECT_EQ(3, b.GetChangeTrackingBits());
	EXPECT_FALSE(b.GetEnabled());
	b.SetEnabled(true);
	// With no game object the behaviour is not active, so enabling it runs no hook and joins no
	// manager.
	EXPECT_FALSE(b.IsAddedToManager()) << "no game object: not active";
	EXPECT_TRUE(Calls().empty());
}

// Run-time behaviours (negative IDs, newest first) come before loaded ones
// (positive IDs, ascending).
TEST_F(BehaviourTest, PassOrderIsAscendingInstanceID)
{
	// IDs 4 and 2 are mapped to the test class ID, and the scoped factory makes that class produce
	// a TestBehaviour. This is why the PPtr lookups below yield TestBehaviours.
	FakePersistentManager files;
	files.m_Stored[4] = TestBehaviour::kTestClassID;
	files.m_Stored[2] = TestBehaviour::kTestClassID;
	ScopedFactory factory(TestBehaviour::kTestClassID, &TestBehaviour::Produce);

	TestBehaviour& a = MakeRunning("A");
	TestBehaviour& b = MakeRunning("B");
	TestBehaviour& c = MakeRunning("C");
	// Run-time IDs fall as objects are made, so A > B > C and C, the newest, must run first.
	ASSERT_GT(a.GetInstanceID(), b.GetInstanceID());
	ASSERT_GT(b.GetInstanceID(), c.GetInstanceID());
	std::vector<TestBehaviour*> all { &a, &b, &c };
	for (int id : { 4, 2 })
	{
		Vorlan::GameObject& go = MakeGameObject("loaded");
		TestBehaviour* loaded = static_cast<TestBehaviour*>(static_cast<Object*>(PPtr<Object>::FromInstanceID(id)));
		ASSERT_NE(nullptr, loaded);
		loaded->m_Label = "L" + std::to_string(id);
		go.AddComponent(loaded);
		all.push_back(loaded);
	}
	// Negative IDs come first in ascending order (C, B, A), then positive ones (2 before 4), even
	// though 4 was loaded first.
	EXPECT_EQ((Strings { "C.Update", "B.Update", "A.Update", "L2.Update", "L4.Update" }), Pass());

	// The same order in the fixed and late passes.
	struct Case
	{
		BaseBehaviourManager* manager;
		const char* method;
	};
	const Case cases[] = { { GetFixedBehaviourManager(), "FixedUpdate" }, { GetLateBehaviourManager(), "LateUpdate" } };
	for (const Case& m : cases)
	{
		// By default running behaviours join only BehaviourManager, as EachManagerCallsItsMethod
		// relies on, so these managers are filled by hand.
		for (TestBehaviour* behaviour : all)
			m.manager->AddBehaviour(behaviour);
		Calls().clear();
		m.manager->Update();
		Strings expected;
		for (const char* label : { "C", "B", "A", "L2", "L4" })
			expected.push_back(std::string(label) + "." + m.method);
		EXPECT_EQ(expected, Calls());
	}
}

// Changes made by the behaviours during a pass.
TEST_F(BehaviourTest, ChangesDuringAPass)
{
	struct Case
	{
		const char* name;
		// What C (called first) does to A (called last).
		std::function<void(TestBehaviour& a)> action;
		Strings firstPass;
		Strings secondPass;
	};
	const Case cases[] = {
		{ "enabling waits for the next frame", [](TestBehaviour&) {}, { "C.Update", "B.Update" }, { "C.Update", "B.Update", "A.Update" } },
		{ "disabling skips it at once", [](TestBehaviour& a) { a.SetEnabled(false); }, { "C.Update", "B.Update" }, { "C.Update", "B.Update" } },
		{ "deactivating skips it at once", [](TestBehaviour& a) { a.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate); },
			{ "C.Update", "B.Update" }, { "C.Update", "B.Update" } },
		{ "off and on again keeps it in this pass", [](TestBehaviour& a) { a.SetEnabled(false); a.SetEnabled(true); },
			{ "C.Update", "B.Update", "A.Update" }, { "C.Update", "B.Update", "A.Update" } },
		{ "destroying skips it", [](TestBehaviour& a) { DestroyObject(a.GetGameObjectPtr()); }, { "C.Update", "B.Update" }, { "C.Update", "B.Update" } },
	};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
	{
		const Case& c = cases[i];
		SCOPED_TRACE(c.name);
		TestBehaviour& a = MakeRunning("A");
		const int aID = a.GetInstanceID();
		TestBehaviour& b = MakeRunning("B");
		TestBehaviour& first = MakeRunning("C");
		// Case 0 needs A disabled before the first pass so that C can enable it. The other cases
		// start with all three running.
		const bool enableCase = i == 0;
		if (enableCase)
			a.SetEnabled(false);
		// This first pass applies the joins, so the checked passes start from a full set. C, made
		// last, has the lowest ID and is called first.
		GetBehaviourManager()->Update(); // everyone joins
		// done limits the action to C's first call, so the second pass shows only its lasting
		// effect.
		bool done = false;
		first.m_OnCall = [&](TestBehaviour&) {
			if (done)
				return;
			done = true;
			if (enableCase)
				a.SetEnabled(true);
			else
				c.action(a);
		};
		// In "off and on again", A is still in the set and is added to the manager again when it
		// is reached, so it is called in this very pass.
		EXPECT_EQ(c.firstPass, Pass());
		EXPECT_EQ(c.secondPass, Pass());
		first.m_OnCall = nullptr;
		for (TestBehaviour* behaviour : { &first, &b })
			DestroyObject(behaviour->GetGameObjectPtr());
		// In the destroy case A is already gone, so it is looked up by its saved ID instead of
		// through the reference.
		if (Object::IDToPointer(aID) != nullptr)
			DestroyObject(a.GetGameObjectPtr());
		// This pass applies the removals from the destructions above. The set must be empty before
		// the next case.
		GetBehaviourManager()->Update();
		EXPECT_TRUE(GetBehaviourManager()->GetBehaviours().empty());
	}
}

// A behaviour that adds a new running behaviour from its Update: the new one
// runs from the next frame on.
TEST_F(BehaviourTest, BehaviourCreatedDuringAPassRunsNextFrame)
{
	TestBehaviour& creator = MakeRunning("Creator");
	GetBehaviourManager()->Update();
	// The callback clears itself first, so exactly one behaviour is made. The new one joins
	// through a deferred request, so it misses this pass. Having the lower ID, it comes first in
	// the next.
	creator.m_OnCall = [this](TestBehaviour& self) {
		self.m_OnCall = nullptr;
		MakeRunning("New");
	};
	EXPECT_EQ((Strings { "Creator.Update" }), Pass());
	EXPECT_EQ((Strings { "New.Update", "Creator.Update" }), Pass());
}

// Each manager calls its own method; an empty manager does nothing.
TEST_F(BehaviourTest, EachManagerCallsItsMethod)
{
	struct Case
	{
		BaseBehaviourManager* (*manager)();
		const char* call;
	};
	const Case cases[] = {
		{ [] { return static_cast<BaseBehaviourManager*>(GetBehaviourManager()); }, "B.Update" },
		{ [] { return static_cast<BaseBehaviourManager*>(GetFixedBehaviourManager()); }, "B.FixedUpdate" },
		{ [] { return static_cast<BaseBehaviourManager*>(GetLateBehaviourManager()); }, "B.LateUpdate" },
		{ [] { return static_cast<BaseBehaviourManager*>(GetUpdateManager()); }, "B.Update" },
	};
	TestBehaviour& b = MakeRunning("B");
	// MakeRunning joined BehaviourManager, so b is taken out to make every manager start empty.
	GetBehaviourManager()->RemoveBehaviour(&b); // joined by default
	for (const Case& c : cases)
	{
		BaseBehaviourManager* manager = c.manager();
		ASSERT_NE(nullptr, manager);
		Calls().clear();
		// A pass over an empty set must call nothing.
		manager->Update();
		EXPECT_TRUE(Calls().empty()) << c.call;
		manager->AddBehaviour(&b);
		manager->Update();
		EXPECT_EQ((Strings { c.call }), Calls());
		manager->RemoveBehaviour(&b);
		// This pass applies the removal, so the next case starts with b in no manager.
		manager->Update();
	}
	EXPECT_EQ(ClassID::kBehaviourManager, GetBehaviourManager()->GetClassID());
	EXPECT_EQ(ClassID::kFixedBehaviourManager, GetFixedBehaviourManager()->GetClassID());
	EXPECT_EQ(ClassID::kLateBehaviourManager, GetLateBehaviourManager()->GetClassID());
	EXPECT_EQ(ClassID::kUpdateManager, GetUpdateManager()->GetClassID());
}

// "m_Enabled" is one "bool" byte with meta flag 1, aligned after; a stored
// non-zero byte other than 1 counts as enabled and is kept until set.
TEST_F(BehaviourTest, StoredEnabledByte)
{
	TestBehaviour& source = MakeBehaviour("source");
	TypeTree tree;
	GenerateTypeTree(source, &tree, 0);
	const TypeTree* enabled = nullptr;
	for (const TypeTree& child : tree.m_Children)
		if (child.m_Name == "m_Enabled")
			enabled = &child;
	ASSERT_NE(nullptr, enabled);
	EXPECT_EQ("bool", enabled->m_Type);
	EXPECT_EQ(1, enabled->m_ByteSize);
	// Meta flag 1 combined with the alignment flag, which is the padding counted in the size check
	// below.
	EXPECT_EQ(1 | kAlignBytesFlag, enabled->m_MetaFlag);

	std::vector<unsigned char> data;
	WriteObjectToVector(source, &data, 0);
	// The game object reference (two 4-byte halves), the byte, padding, the
	// test's reference.
	ASSERT_EQ(8u + 4u + 8u, data.size());
	// Byte 8 is m_Enabled, just after the 8-byte game object reference. The value 2 is non-zero
	// but not 1.
	data[8] = 2;

	Vorlan::GameObject& go = MakeGameObject("go");
	TestBehaviour* loaded = new TestBehaviour();
	loaded->m_Label = "L";
	ReadObjectFromVector(loaded, data, 0);
	EXPECT_TRUE(loaded->GetEnabled());
	EXPECT_EQ(2, loaded->GetEnabledByte());
	Calls().clear();
	// Byte 2 counts as enabled on an active object, so AddToManager runs once on attach.
	go.AddComponent(loaded);
	EXPECT_EQ((Strings { "L.Add" }), Calls());
	loaded->SetChangeTrackingBits(0);
	// Writing 1 over 2 changes the stored byte, so the tracking bits become 3. The running state
	// stays the same, so no hook runs.
	loaded->SetEnabled(true);
	EXPECT_EQ(1, loaded->GetEnabledByte());
	EXPECT_EQ(3, loaded->GetChangeTrackingBits());
	EXPECT_EQ((Strings { "L.Add" }), Calls()) << "no second AddToManager";
}

// Without managers in the context, running behaviours join nothing.
TEST_F(BehaviourTest, NoManagerInContext)
{
	// The slot is emptied without destroying its manager. TearDown still destroys that manager by
	// instance ID and restores the earlier one.
	GetManagerContext().m_Managers[ManagerContext::kBehaviourManager] = nullptr;
	TestBehaviour& b = MakeRunning("B");
	// IsAddedToManager follows the running state even when there is no manager to join.
	EXPECT_TRUE(b.IsAddedToManager());
	b.SetEnabled(false);
	EXPECT_FALSE(b.IsAddedToManager());
}
}

namespace
{
// Records what the managers ask of the installed pass runner; takes every
// pass when told to.
struct RecordingPassRunner : BehaviourPassInterface
{
	bool RunPass(BaseBehaviourManager& manager, bool changed) override
	{
		// Each pass is logged, with " changed" when requests were pending before it.
		events.push_back(std::string("RunPass ") + manager.GetClassName() + (changed ? " changed" : ""));
		if (takePasses)
		{
			// When it takes the pass, the runner calls every entry itself, in set order.
			for (const PPtr<Behaviour>& entry : manager.GetBehaviours())
				manager.CallBehaviour(*static_cast<Behaviour*>(entry));
		}
		return takePasses;
	}
	void BehaviourRemoved(BaseBehaviourManager& manager, int instanceID) override
	{
		// Removals of the watched behaviour (removedID) are told apart from any others.
		events.push_back(std::string("Removed ") + manager.GetClassName() + (instanceID == removedID ? " it" : " other"));
	}
	// Called from the manager's destructor: only its address tells it.
	void ManagerDestroyed(BaseBehaviourManager& manager) override { events.push_back(&manager == destroyed ? "Destroyed it" : "Destroyed other"); }

	Strings events;
	bool takePasses = false;
	int removedID = 0;
	const BaseBehaviourManager* destroyed = nullptr;
};

// A pass runner sees each pass with whether the set changed, may take the
// pass (the manager then calls nobody itself), and hears of removals and of
// the manager's end.
TEST_F(BehaviourTest, AnInstalledPassRunnerTakesThePassesAndHearsOfRemovals)
{
	RecordingPassRunner runner;
	ScopedService<BehaviourPassInterface> installed(&runner);
	TestBehaviour& a = MakeRunning("A");
	runner.removedID = a.GetInstanceID();
	Calls().clear();

	// The first pass is "changed" because A's join was pending. The runner declines, so the
	// manager calls A.
	EXPECT_EQ((Strings{"A.Update"}), Pass());
	EXPECT_EQ((Strings{"A.Update"}), Pass());
	runner.takePasses = true;
	// Now the runner calls A itself and the manager does not, so A is logged once.
	EXPECT_EQ((Strings{"A.Update"}), Pass());
	// The removal reaches the runner at once, before the next pass.
	a.SetEnabled(false);
	EXPECT_EQ((Strings{}), Pass());
	// Passes 1 and 4 had pending requests (A's join, then A's leave), and passes 2 and 3 had none.
	// The removal is heard between passes 3 and 4.
	EXPECT_EQ((Strings{"RunPass BehaviourManager changed", "RunPass BehaviourManager", "RunPass BehaviourManager", "Removed BehaviourManager it", "RunPass BehaviourManager changed"}), runner.events);

	runner.events.clear();
	// A fresh late manager that is destroyed at once shows that ManagerDestroyed receives that
	// manager's own address.
	Object* manager = InstallManager(ManagerContext::kLateBehaviourManager, ClassID::kLateBehaviourManager);
	runner.destroyed = static_cast<BaseBehaviourManager*>(manager);
	DestroyObject(manager);
	EXPECT_EQ((Strings{"Destroyed it"}), runner.events);
	// TearDown later restores the manager that held this slot before.
	GetManagerContext().m_Managers[ManagerContext::kLateBehaviourManager] = nullptr;
}
}
