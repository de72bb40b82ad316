#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <mono/metadata/loader.h>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/ScriptPassRunner.h"

namespace
{
typedef std::vector<std::string> Strings;

// What the scripts and native behaviours of a pass recorded, in order, and
// what a test does when an entry is recorded (during the pass).
Strings gPassLog;
std::function<void(const std::string&)> gOnRecord;

void RecordFromScript(MonoString* entry)
{
	const std::string text = MonoStringToCpp(entry);
	gPassLog.push_back(text);
	// A copy: the action may replace itself.
	const std::function<void(const std::string&)> action = gOnRecord;
	if (action)
		action(text);
}

class ScriptPassRunnerTest : public ScriptComponentTest
{
protected:
	void SetUp() override
	{
		ScriptComponentTest::SetUp();
		static bool registered = false;
		if (!registered)
			mono_add_internal_call("VorlanTests.PassLog::Record", reinterpret_cast<const void*>(&RecordFromScript));
		registered = true;
		gPassLog.clear();
		gOnRecord = nullptr;
		m_PassScript = &Script("PassScript");
	}

	void TearDown() override
	{
		gOnRecord = nullptr;
		ScriptComponentTest::TearDown();
	}

	// A PassScript with its label on a game object of its own.
	MonoBehaviour& Scripted(const std::string& label)
	{
		MonoBehaviour& script = AddScript(MakeGameObject(label), *m_PassScript);
		SetStringField(script.GetInstance(), "label", label);
		return script;
	}

	// A native behaviour of the update manager on a game object of its own.
	BehaviourTesting::TestBehaviour& Native(const std::string& label)
	{
		Vorlan::GameObject& go = MakeGameObject(label);
		BehaviourTesting::TestBehaviour* behaviour = new BehaviourTesting::TestBehaviour();
		behaviour->m_Label = label;
		behaviour->m_OnCall = [](BehaviourTesting::TestBehaviour& self) { RecordFromScript(MonoStringNew(self.m_Label + ".Update")); };
		go.AddComponent(behaviour);
		return *behaviour;
	}

	// One pass of the update manager; what it recorded.
	static Strings Pass()
	{
		gPassLog.clear();
		GetBehaviourManager()->Update();
		Strings log;
		log.swap(gPassLog);
		return log;
	}

	MonoScript* m_PassScript = nullptr;
};

// Script and native behaviours run in the manager's order (newest first),
// each script's "Start" before its first update; once started, the scripts
// are called from the managed loop.
TEST_F(ScriptPassRunnerTest, ScriptsAndNativeBehavioursRunInTheManagersOrder)
{
	Scripted("S1");
	Native("N1");
	Scripted("S2");
	Native("N2");
	EXPECT_EQ((Strings{"N2.Update", "S2.Start", "S2.Update", "N1.Update", "S1.Start", "S1.Update"}), Pass());
	EXPECT_EQ((Strings{"N2.Update", "S2.Update", "N1.Update", "S1.Update"}), Pass());

	ScriptPassRunner& runner = GetScriptPassRunner();
	EXPECT_EQ(4, runner.GetEntryCount(*GetBehaviourManager()));
	EXPECT_EQ(2, runner.GetManagedEntryCount(*GetBehaviourManager()));

	gPassLog.clear();
	GetLateBehaviourManager()->Update();
	EXPECT_EQ((Strings{"S2.LateUpdate", "S1.LateUpdate"}), gPassLog);
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// During a pass, a script may disable, deactivate or destroy the scripts
// after it (they are skipped at once) and add new ones (called from the
// next pass on); the rest of the pass goes on.
TEST_F(ScriptPassRunnerTest, ChangesMadeDuringAPassTakeEffectAsTheManagersRulesSay)
{
	MonoBehaviour& disabled = Scripted("Disabled");
	MonoBehaviour& deactivated = Scripted("Deactivated");
	MonoBehaviour& destroyed = Scripted("Destroyed");
	Scripted("Last");
	Scripted("Actor");
	Pass();
	ASSERT_EQ((Strings{"Actor.Update", "Last.Update", "Destroyed.Update", "Deactivated.Update", "Disabled.Update"}), Pass());

	const int destroyedGO = destroyed.GetGameObjectPtr()->GetInstanceID();
	gOnRecord = [&](const std::string& entry) {
		if (entry != "Actor.Update")
			return;
		gOnRecord = nullptr;
		disabled.SetEnabled(false);
		deactivated.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
		DestroyObject(Object::IDToPointer(destroyedGO));
		Scripted("Added");
	};
	EXPECT_EQ((Strings{"Actor.Update", "Last.Update"}), Pass());
	EXPECT_EQ((Strings{"Added.Start", "Added.Update", "Actor.Update", "Last.Update"}), Pass());
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// A script whose update throws is logged against it with the location of
// the throw, and every other entry of the pass still runs, pass after pass.
TEST_F(ScriptPassRunnerTest, AThrowingScriptIsLoggedAndTheOthersGoOn)
{
	Scripted("Before");
	Native("Native");
	// ThrowingScript lies in the global namespace.
	MonoScript* throwing = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	throwing->Init("", 0, "ThrowingScript", "VorlanTests.dll", false);
	m_Owned.insert(m_Owned.begin(), throwing->GetInstanceID());
	throwing->Rebuild(*m_Manager);
	MonoBehaviour& thrower = AddScript(MakeGameObject("Thrower"), *throwing);
	Scripted("After");
	ASSERT_TRUE(thrower.HasInstance());

	// The first pass starts the scripts (the engine calls them); the later
	// ones call them from the managed loop.
	for (int pass = 0; pass < 3; ++pass)
	{
		testing::internal::CaptureStdout();
		const Strings log = Pass();
		const std::string console = testing::internal::GetCapturedStdout();
		if (pass == 0)
			EXPECT_EQ((Strings{"After.Start", "After.Update", "Native.Update", "Before.Start", "Before.Update"}), log);
		else
			EXPECT_EQ((Strings{"After.Update", "Native.Update", "Before.Update"}), log) << pass;
		EXPECT_NE(std::string::npos, console.find("System.InvalidOperationException: Update failed on purpose\nThrowingScript.Fail () (at Managed/Tests/Fixtures/BehaviourScripts.cs:")) << console;
		EXPECT_NE(std::string::npos, console.find("(Filename: Managed/Tests/Fixtures/BehaviourScripts.cs Line: ")) << console;
		EXPECT_EQ(std::string::npos, console.find("ScriptPass")) << console;
	}
}
}
