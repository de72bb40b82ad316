#include <gtest/gtest.h>

#include <string>

#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"

namespace
{
// The coroutine records behind the scripts of
// Managed/Tests/Fixtures/CoroutineScripts.cs (global namespace), started
// and released the way the engine does it; what the script does is written
// to CoroutineLog.entries.
class CoroutineTest : public ScriptComponentTest
{
protected:
	void SetUp() override
	{
		ScriptComponentTest::SetUp();
		m_Time = static_cast<TimeManager*>(InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
		m_Time->SetCaptureFramerate(60);
	}

	MonoScript& GlobalScript(const char* className)
	{
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
		script->Init("", 0, className, "VorlanTests.dll", false);
		m_Owned.insert(m_Owned.begin(), script->GetInstanceID());
		m_Manager->m_Scripts.insert(PPtr<MonoScript>(script));
		script->Rebuild(*m_Manager);
		return *script;
	}

	MonoBehaviour& FrameScript(const std::string& name)
	{
		ClearStaticList("CoroutineLog", "entries");
		return AddScript(MakeGameObject(name), GlobalScript("FrameScript"));
	}

	std::string Log() { return StaticList("CoroutineLog", "entries"); }

	// Runs the delayed calls of the next frame's pass after the scripts'
	// updates.
	void RunFramePass()
	{
		m_Time->Update();
		GetDelayedCallManager()->Update(DelayedCallManager::kPassFrame);
	}

	TimeManager* m_Time = nullptr;
};

// A continuation handed to another object than the coroutine's component is
// refused and does not step the coroutine.
TEST_F(CoroutineTest, AContinuationForAnotherObjectIsRefused)
{
	MonoBehaviour& script = FrameScript("Frames");
	Vorlan::GameObject& other = MakeGameObject("Other");
	Coroutine* ticker = script.StartCoroutine("Ticker", reinterpret_cast<MonoObject*>(MonoStringNew("t")));
	ASSERT_NE(nullptr, ticker);
	EXPECT_EQ("t 0", Log());

	Coroutine::ContinueCoroutine(&other, ticker);
	EXPECT_EQ((std::vector<std::string>{"Coroutine continue failure"}), m_Log.Messages());
	EXPECT_EQ("t 0", Log());
	Coroutine::ContinueCoroutine(&script, ticker);
	EXPECT_EQ("t 0, t 1", Log());
	script.StopAllCoroutines();
}

// A method that does not return an enumerator starts nothing, whatever it
// returns; one that does becomes a coroutine.
TEST_F(CoroutineTest, OnlyAnEnumeratorMethodsResultBecomesACoroutine)
{
	MonoBehaviour& script = FrameScript("Frames");
	const int live = Coroutine::GetLiveCount();
	MonoMethod* immediate = script.FindMethod("Immediate");
	MonoMethod* ticker = script.FindMethod("Ticker");
	ASSERT_NE(nullptr, immediate);
	ASSERT_NE(nullptr, ticker);

	// "Immediate"'s enumerator handed with another method's signature.
	MonoObject* enumerator = mono_runtime_invoke(immediate, script.GetInstance(), nullptr, nullptr);
	MonoMethod* toString = mono_class_get_method_from_name(mono_get_object_class(), "ToString", 0);
	EXPECT_EQ(nullptr, script.HandleCoroutineReturnValue(mono_method_signature(toString), toString, enumerator));
	EXPECT_EQ("", Log());

	void* arguments[] = {MonoStringNew("t")};
	enumerator = mono_runtime_invoke(ticker, script.GetInstance(), arguments, nullptr);
	Coroutine* coroutine = script.HandleCoroutineReturnValue(mono_method_signature(ticker), ticker, enumerator);
	ASSERT_NE(nullptr, coroutine);
	EXPECT_EQ("t 0", Log());
	EXPECT_EQ(ticker, coroutine->m_CoroutineMethod);
	EXPECT_EQ(1, coroutine->m_RefCount); // its continuation's
	EXPECT_EQ(live + 1, Coroutine::GetLiveCount());
	script.StopAllCoroutines();
	EXPECT_EQ(live, Coroutine::GetLiveCount());
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// A managed handle released while its coroutine runs only lets go of the
// record; the coroutine frees it when it ends. Released after the end, the
// handle frees it itself.
TEST_F(CoroutineTest, TheRecordGoesWithTheLastOfItsCoroutineAndItsHandle)
{
	MonoBehaviour& script = FrameScript("Frames");
	const int live = Coroutine::GetLiveCount();

	MonoObject* handle = script.StartCoroutineManaged("Ticker", reinterpret_cast<MonoObject*>(MonoStringNew("t")));
	ASSERT_NE(nullptr, handle);
	Coroutine* running = static_cast<Coroutine*>(&*script.GetActiveCoroutines().begin());
	EXPECT_TRUE(running->m_IsReferencedByMono);
	Coroutine::CleanupCoroutineGC(running);
	EXPECT_FALSE(running->m_IsReferencedByMono);
	EXPECT_EQ(live + 1, Coroutine::GetLiveCount());
	RunFramePass();
	EXPECT_EQ("t 0, t 1", Log());
	script.StopCoroutine("Ticker");
	EXPECT_EQ(live, Coroutine::GetLiveCount());
	EXPECT_TRUE(script.GetActiveCoroutines().empty());

	MonoMethod* oneFrame = script.FindMethod("OneFrame");
	MonoObject* enumerator = mono_runtime_invoke(oneFrame, script.GetInstance(), nullptr, nullptr);
	handle = script.StartCoroutineManaged2(enumerator);
	ASSERT_NE(nullptr, handle);
	Coroutine* finished = static_cast<Coroutine*>(&*script.GetActiveCoroutines().begin());
	RunFramePass();
	EXPECT_TRUE(script.GetActiveCoroutines().empty());
	EXPECT_EQ(live + 1, Coroutine::GetLiveCount());
	Coroutine::CleanupCoroutineGC(finished);
	EXPECT_EQ(live, Coroutine::GetLiveCount());
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}
}
