#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
class MonoBehaviourTest : public ScriptComponentTest
{
protected:
	// A class of the test assembly's global namespace (where the scripts of
	// Managed/Tests/Fixtures/BehaviourScripts.cs live).
	MonoScript& GlobalScript(const char* className)
	{
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
		script->Init("", 0, className, "VorlanTests.dll", false);
		m_Owned.insert(m_Owned.begin(), script->GetInstanceID());
		m_Manager->m_Scripts.insert(PPtr<MonoScript>(script));
		script->Rebuild(*m_Manager);
		return *script;
	}

	// The game object lists the component as its file would: the entry is
	// added to its stored form, which it reads back (nothing is resolved or
	// woken).
	static void ListAsStored(Vorlan::GameObject& go, int classID, int componentID)
	{
		std::vector<unsigned char> bytes;
		WriteObjectToVector(go, &bytes, 0);
		SInt32 count = 0;
		std::memcpy(&count, bytes.data(), sizeof(count));
		const SInt32 entry[3] = {classID, componentID, 0};
		const unsigned char* entryBytes = reinterpret_cast<const unsigned char*>(entry);
		bytes.insert(bytes.begin() + 4 + 12 * count, entryBytes, entryBytes + sizeof(entry));
		++count;
		std::memcpy(bytes.data(), &count, sizeof(count));
		ReadObjectFromVector(&go, bytes, 0);
	}
};

// Engine messages reach a script's handler with their data in the handler's
// form: a bool, int or float by value, an engine object as its wrapper, a
// managed object of the parameter's class as it is.
TEST_F(MonoBehaviourTest, EngineMessagesHandTheirDataToTheHandlerInItsForm)
{
	ClearStaticList("MessageArgumentScript", "received");
	Vorlan::GameObject& go = MakeGameObject("Receiver");
	AddScript(go, Script("MessageArgumentScript"));
	Vorlan::GameObject& other = MakeGameObject("Other");
	MonoObject* hit = NewObject(TestClass("CallTarget"));

	struct Case
	{
		const MessageIdentifier* message;
		MessageData data;
	};
	const Case cases[] = {
		{&kPlayerPause, MessageData(true, typeid(bool).name())},
		{&kLevelWasLoaded, MessageData(7, typeid(int).name())},
		{&kJointBreak, MessageData(2.5F, typeid(float).name())},
		{&kParticleCollisionEvent, MessageData(&other, typeid(Vorlan::GameObject*).name())},
		{&kControllerColliderHit, MessageData(hit, kMonoObjectPtrType)},
		{&kPlayerQuit, MessageData()},
	};
	for (const Case& c : cases)
	{
		MessageData data = c.data;
		go.SendMessageAny(*c.message, data);
	}
	EXPECT_EQ("OnApplicationPause True, OnLevelWasLoaded 7, OnJointBreak 2.5, OnParticleCollision GameObject, OnControllerColliderHit CallTarget, OnApplicationQuit",
		StaticList("MessageArgumentScript", "received"));
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// A managed object sent with a message reaches only a handler whose
// parameter takes it: one of another class is reported, and a primitive
// parameter is never fed the object's address.
TEST_F(MonoBehaviourTest, AManagedObjectNeverReachesAHandlerThatCannotTakeIt)
{
	ClearStaticList("MessageArgumentScript", "received");
	ClearStaticList("PrimitiveHitScript", "received");
	Vorlan::GameObject& go = MakeGameObject("Receiver");
	AddScript(go, Script("MessageArgumentScript"));
	AddScript(go, Script("PrimitiveHitScript"));
	ASSERT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];

	MessageData wrongClass(NewObject(TestClass("PlainClass")), kMonoObjectPtrType);
	go.SendMessageAny(kControllerColliderHit, wrongClass);
	EXPECT_EQ("", StaticList("MessageArgumentScript", "received"));
	EXPECT_EQ("", StaticList("PrimitiveHitScript", "received"));
	EXPECT_EQ((std::vector<std::string>{
		"OnControllerColliderHit couldn't be called because the expected parameter PlainClass doesn't match CallTarget.",
		"OnControllerColliderHit couldn't be called because the expected parameter MonoObjectPtr doesn't match Int32.",
	}), m_Log.Messages());
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(kError, log.mode);
}

// Never an instance of an abstract class, whatever version the build
// carries (the build settings say "1.6.0", older than "2.1a1", so adding
// the script is allowed).
TEST_F(MonoBehaviourTest, AnAbstractScriptClassIsNeverInstantiated)
{
	InstallManager(ManagerContext::kBuildSettings, ClassID::kBuildSettings);
	ASSERT_LT(GetBuildSettings()->GetNumericVersion(), GetNumericVersion("2.1a1"));
	MonoScript& script = Script("AbstractBehaviourScript");
	ASSERT_EQ(kScriptTypeMonoBehaviourDerived, script.GetScriptType());
	ASSERT_NE(nullptr, script.GetClass());

	Vorlan::GameObject& go = MakeGameObject("Holder");
	MonoBehaviour& added = AddScript(go, script);
	EXPECT_FALSE(added.HasInstance());
	EXPECT_EQ(nullptr, added.GetInstance());

	MonoBehaviour* loose = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
	loose->SetScript(&script);
	EXPECT_FALSE(loose->HasInstance());
	DestroyObject(loose);
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

TEST_F(MonoBehaviourTest, TheSupportedMessagesAreTheCollisionAndWillRenderHandlers)
{
	Vorlan::GameObject& go = MakeGameObject("Holder");
	MonoBehaviour& collision = AddScript(go, Script("CollisionScript"));
	EXPECT_EQ(Vorlan::kSupportsCollisionEnterExit | Vorlan::kSupportsCollisionStay | Vorlan::kSupportsOnWillRenderObject, collision.CalculateSupportedMessages());
	MonoBehaviour& plain = AddScript(go, Script("PlayerScript"));
	EXPECT_EQ(0, plain.CalculateSupportedMessages());
	EXPECT_FALSE(plain.ShouldDisplayEnabled());
	EXPECT_FALSE(collision.ShouldDisplayEnabled());
	MonoBehaviour& updating = AddScript(go, Script("DerivedUpdateScript"));
	EXPECT_TRUE(updating.ShouldDisplayEnabled());
}

// Released, the instance looks destroyed to the managed code that holds it:
// neither instance ID nor native pointer.
TEST_F(MonoBehaviourTest, AReleasedInstanceLooksDestroyed)
{
	Vorlan::GameObject& go = MakeGameObject("Holder");
	MonoBehaviour& script = AddScript(go, Script("PlayerScript"));
	MonoObject* instance = script.GetInstance();
	ASSERT_NE(nullptr, instance);
	EXPECT_EQ(script.GetInstanceID(), GetWrapperInstanceID(instance));
	EXPECT_EQ(&script, GetWrapperNativePointer(instance));
	EXPECT_EQ(instance, ObjectToMonoObjectImpl(&script));
	script.ReleaseMonoInstance();
	EXPECT_EQ(0, GetWrapperInstanceID(instance));
	EXPECT_EQ(nullptr, GetWrapperNativePointer(instance));
	EXPECT_FALSE(script.HasInstance());
	EXPECT_EQ(nullptr, ObjectToMonoObjectImpl(&script));
}

// A script component read from a file on an active game object: with
// "OnEnable", "Awake" and "OnEnable" run while it wakes; "Start" waits for
// the first delayed-call pass. Without "OnEnable", "Awake" waits for that
// pass too and comes before "Start".
TEST_F(MonoBehaviourTest, ALoadedScriptWakesWhileLoadingAndStartsInTheFirstDelayedPass)
{
	struct Case
	{
		const char* className;
		const char* afterLoad;
		const char* afterPass;
	};
	const Case cases[] = {
		{"LifecycleScript", "Awake, OnEnable", "Awake, OnEnable, Start"},
		{"WaitingAwakeScript", "", "Awake, Start"},
	};
	Vorlan::GameObject& go = MakeGameObject("Loaded");
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.className);
		MonoScript& script = GlobalScript(c.className);
		MonoBehaviour* source = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
		source->SetGameObject(&go);
		source->SetScript(&script);
		std::vector<unsigned char> stored;
		WriteObjectToVector(*source, &stored, 0);
		source->SetGameObject(nullptr);
		DestroyObject(source);

		ClearStaticList(c.className, "calls");
		MonoBehaviour* loaded = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
		ListAsStored(go, ClassID::kMonoBehaviour, loaded->GetInstanceID());
		ReadObjectFromVector(loaded, stored, 0);
		ASSERT_TRUE(loaded->HasInstance());
		EXPECT_EQ(&script, loaded->GetScript());
		EXPECT_EQ(&go, loaded->GetGameObjectPtr());
		EXPECT_EQ("", StaticList(c.className, "calls")); // the constructor only
		loaded->AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(c.afterLoad, StaticList(c.className, "calls"));
		GetDelayedCallManager()->Update(DelayedCallManager::kPassAfterInput);
		EXPECT_EQ(c.afterPass, StaticList(c.className, "calls"));
		DestroyObject(loaded);
		EXPECT_EQ(1, go.GetComponentCount());
	}
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}
}

namespace
{
// Loading the assemblies again releases every script component's instance
// (managed code holding the old one sees a destroyed object) and gives it a
// new one of the rebuilt script.
TEST_F(MonoBehaviourTest, ReloadingTheAssembliesGivesScriptComponentsNewInstances)
{
	// A script of the global namespace, which the rebuild finds by name.
	Vorlan::GameObject& go = MakeGameObject("Holder");
	MonoBehaviour& script = AddScript(go, GlobalScript("CountingScript"));
	MonoObject* before = script.GetInstance();
	const UInt32 pin = mono_gchandle_new(before, false);
	EXPECT_EQ(MonoManager::kAssembliesLoaded, m_Manager->LoadAllNecessaryAssemblies());
	EXPECT_EQ((std::vector<std::string>{"Reload Assembly may not be called multiple times in the player"}), m_Log.Messages());
	before = mono_gchandle_get_target(pin);
	EXPECT_EQ(0, GetWrapperInstanceID(before));
	ASSERT_TRUE(script.HasInstance());
	EXPECT_NE(before, script.GetInstance());
	EXPECT_EQ(script.GetInstanceID(), GetWrapperInstanceID(script.GetInstance()));
	mono_gchandle_free(pin);
}
}

namespace
{
// The script's own "Reset" runs only while the world does not play.
TEST_F(MonoBehaviourTest, TheScriptsResetRunsOnlyOutsidePlay)
{
	MonoBehaviour& script = AddScript(MakeGameObject("Holder"), Script("ResettingScript"));
	MonoVTable* vtable = mono_class_vtable(mono_domain_get(), TestClass("ResettingScript"));
	MonoClassField* resets = mono_class_get_field_from_name(TestClass("ResettingScript"), "resets");
	auto count = [&]() {
		int value = 0;
		mono_field_static_get_value(vtable, resets, &value);
		return value;
	};
	const int before = count();
	script.Reset();
	EXPECT_EQ(before, count());
	gIsWorldPlaying = false;
	script.Reset();
	gIsWorldPlaying = true;
	EXPECT_EQ(before + 1, count());
}
}
