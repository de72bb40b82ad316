/*
 * Tests the script asset. The first test checks what Init stores and what survives a write to a
 * serialized file and a read back. The rest use the fixture's compiled classes to check how a
 * rebuild fills the method table and the cache, which wrong signatures it reports and with what
 * text, and how a script's kind follows its class and its editor flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
class MonoScriptTest : public LogCaptureTest
{
protected:
	// Set up once for the whole suite, before any test produces an object.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }
};
}

// A script asset: Init takes the text, class, assembly and flag and marks it
// changed; the file keeps everything but the text.
TEST_F(MonoScriptTest, StoresAllButItsText)
{
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	EXPECT_EQ(kScriptTypeNotInitialized, script->GetScriptType());
	// Clearing the tracking bits first makes the later check see only what Init sets.
	script->SetChangeTrackingBits(0);
	// Length 13 cuts the text at the closing brace: "class Door {}" is 13 characters, so the
	// trailing "xyz" is dropped.
	script->Init("class Door {}xyz", 13, "Door", "Assembly-CSharp", true);
	EXPECT_EQ(3, script->GetChangeTrackingBits());
	EXPECT_EQ("class Door {}", script->GetScript());
	EXPECT_EQ("Door", script->GetScriptClassName());
	script->SetName("Door");
	script->SetPathName("Assets/Door.cs");

	SerializedFileWriter writer("scripts");
	ASSERT_TRUE(writer.AddObject(*script, 1));
	MemoryFile file(WriteFileBytes(writer));
	ASSERT_TRUE(file.opened);
	bool readSafely = true;
	Object* read = file.file.ReadObject(1, 0, kCreateObjectDefault, nullptr, &readSafely);
	ASSERT_TRUE(read != nullptr);
	MonoScript& loaded = static_cast<MonoScript&>(*read);
	// The text is not written to the file, so the loaded script has an empty one while every other
	// stored field comes back.
	EXPECT_EQ("", loaded.GetScript());
	EXPECT_EQ("Door", loaded.GetName());
	EXPECT_EQ("Assets/Door.cs", loaded.GetPathName());
	EXPECT_EQ("Door", loaded.GetScriptClassName());
	EXPECT_EQ("Assembly-CSharp", loaded.GetAssemblyIdentifier());
	EXPECT_TRUE(loaded.IsEditorScript());
	// Neither Init nor the round trip logs anything.
	EXPECT_EQ(0u, m_Log.Count());
	DestroyObject(script);
	DestroyObject(read);
}

namespace
{
class MonoScriptRebuildTest : public ScriptComponentTest
{
protected:
	// The slots of the fixed table that hold a method.
	static std::vector<int> FilledFixedSlots(const MonoScript& script)
	{
		std::vector<int> filled;
		for (int slot = 0; slot < kMessageSlotBase; ++slot)
		{
			if (script.GetMethods()[slot] != nullptr)
				filled.push_back(slot);
		}
		return filled;
	}

	static bool HasMessageHandler(const MonoScript& script, const MessageIdentifier& message)
	{
		// A message's slot is kMessageSlotBase plus its ID: a message with ID 3 sits in slot 24.
		return script.GetMethods()[kMessageSlotBase + message.messageID] != nullptr;
	}
};
}

// Every script of the table resolves as a behaviour; each wrong signature is
// reported once, with its exact text, as a script error against the script
// tagged with the manager, and leaves its slot empty.
TEST_F(MonoScriptRebuildTest, WrongSignaturesAreReportedAndLeftOut)
{
	struct Case
	{
		const char* className;
		std::vector<int> filledSlots;
		const char* message; // null: nothing logged
	};
	// Each row gives the fixed slots expected to hold a method and the exact error text. For
	// example, StartCoroutineScript fills kSlotAnyStart (12) but not kSlotStart (4), the split the
	// slot comments give for a coroutine Start.
	const Case cases[] = {
		{"StartCoroutineScript", {kSlotUpdate, kSlotAnyStart}, nullptr},
		{"UpdateCoroutineScript", {}, "Script error: Update() can not be a coroutine."},
		{"RenderObjectQueueScript", {kSlotRenderObject}, nullptr},
		{"RenderObjectFloatScript", {}, "Script error: OnRenderObject.\nThe function parameter has to be of type: Int32\nThe function will be ignored."},
		{"RenderObjectTwoScript", {}, "Script error: OnRenderObject() can not take parameters."},
		{"RenderImageOneScript", {}, "Script error: OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored."},
		{"AwakeWithParameterScript", {}, "Script error: Awake() can not take parameters."},
		{"CollisionIntScript", {}, "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored."},
		{"CollisionTwoScript", {}, "Script error: OnCollisionExit\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
		{"WillRenderWithParameterScript", {}, "Script error: OnWillRenderObject\nThe message may not have any parameters.\nThe message will be ignored."},
		{"LevelFloatScript", {}, "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: int\nThe message will be ignored."},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.className);
		// Cleared before each script is fetched, so the counts below hold only what was logged
		// while fetching that script.
		m_Log.Clear();
		MonoScript& script = Script(c.className);
		EXPECT_EQ(kScriptTypeMonoBehaviourDerived, script.GetScriptType());
		EXPECT_EQ(c.filledSlots, FilledFixedSlots(script));
		if (c.message == nullptr)
		{
			EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
			continue;
		}
		// One message per script: a rejected method is reported once, and the slot check above
		// already showed its slot stays empty.
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_EQ(c.message, m_Log.Messages()[0]);
		EXPECT_EQ(kScriptCompileError | kLog, m_Log.Logs()[0].mode);
	}
}

TEST_F(MonoScriptRebuildTest, MessageHandlersAreStoredInTheSlotOfTheirMessage)
{
	MonoScript& collision = Script("CollisionScript");
	EXPECT_TRUE(HasMessageHandler(collision, kOnCollisionEnter)); // Collision
	EXPECT_TRUE(HasMessageHandler(collision, kOnCollisionStay));  // object
	EXPECT_TRUE(HasMessageHandler(collision, kOnWillRenderObject));
	EXPECT_FALSE(HasMessageHandler(collision, kOnCollisionExit));
	// An engine-internal message never reaches a script.
	EXPECT_FALSE(HasMessageHandler(collision, kTransformChanged));
	// The table has one entry per fixed slot and one per engine message, whether or not a handler
	// was found.
	EXPECT_EQ(kMessageSlotBase + Vorlan::GameObject::GetMessageHandler().GetMessageCount(), collision.GetMethodCount());

	MonoScript& arguments = Script("MessageArgumentScript");
	// Handlers of messages that pass an argument are kept when their parameter accepts it, and
	// none of them is reported.
	for (const MessageIdentifier* message : {&kPlayerPause, &kLevelWasLoaded, &kJointBreak, &kParticleCollisionEvent, &kControllerColliderHit, &kPlayerQuit})
		EXPECT_TRUE(HasMessageHandler(arguments, *message)) << message->messageName;
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// The cache holds the most derived method of a name and nothing of the
// managed MonoBehaviour itself.
TEST_F(MonoScriptRebuildTest, TheMethodCacheHoldsTheMostDerivedMethods)
{
	MonoScript& derived = Script("DerivedUpdateScript");
	MonoMethod* update = derived.FindMethod("Update");
	ASSERT_NE(nullptr, update);
	// The cached Update is the derived class's own, and the Update slot holds the same method the
	// cache returns.
	EXPECT_EQ(TestClass("DerivedUpdateScript"), mono_method_get_class(update));
	EXPECT_EQ(update, derived.GetMethods()[kSlotUpdate]);
	EXPECT_NE(nullptr, derived.FindMethod("Helper"));
	// ToString comes from the managed MonoBehaviour or above, where the cache walk has already
	// stopped, so it is not found.
	EXPECT_EQ(nullptr, derived.FindMethod("ToString"));
	EXPECT_EQ(nullptr, derived.FindMethod("NoSuchMethod"));
	for (const MethodCache::value_type& entry : derived.GetMethodCache())
		EXPECT_NE(EngineClass("MonoBehaviour"), mono_method_get_class(entry.second)) << entry.first;
}

TEST_F(MonoScriptRebuildTest, TheKindOfAScriptFollowsItsClass)
{
	struct Case
	{
		const char* className;
		bool editor;
		int type;
		bool result;
	};
	// A MonoBehaviour class with the editor flag set is rejected as nothing-derived, while a
	// ScriptableObject class with that flag becomes the editor kind. A class with neither base is
	// rejected too.
	const Case cases[] = {
		{"PlayerScript", false, kScriptTypeMonoBehaviourDerived, true},
		{"SettingsAsset", false, kScriptTypeScriptableObjectDerived, true},
		{"SettingsAsset", true, kScriptTypeEditorScriptableObjectDerived, true},
		{"PlayerScript", true, kScriptTypeNothingDerived, false},
		{"PlainClass", false, kScriptTypeNothingDerived, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.className);
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
		script->Init("", 0, c.className, "VorlanTests.dll", c.editor);
		EXPECT_EQ(c.result, script->Rebuild(TestClass(c.className), nullptr, *m_Manager));
		EXPECT_EQ(c.type, script->GetScriptType());
		// An assembly identifier other than the engine's or the editor's gives no namespace.
		EXPECT_EQ("", script->GetNameSpace());
		DestroyObject(script);
	}
	// Rejected kinds log nothing; only the missing class below does.
	EXPECT_EQ(0u, m_Log.Count());

	// A class that is not found.
	MonoScript* missing = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	missing->Init("", 0, "Missing", "VorlanTests.dll", false);
	// Looking the class up by name fails, so the kind becomes class-not-found and a single message
	// is logged.
	EXPECT_FALSE(missing->Rebuild(*m_Manager));
	EXPECT_EQ(kScriptTypeClassNotFound, missing->GetScriptType());
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Couldn't load the script \"Missing\" because its file name doesn't match the class name.\nPlease make sure the file name of the script is the same as the class defined inside it.", m_Log.Messages()[0]);
	EXPECT_EQ(0x1004, m_Log.Logs()[0].mode);
	DestroyObject(missing);

	MonoScript* engine = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	// The engine assembly's identifier gives the VorlanEngine namespace, and the lookup by name
	// finds GUISkin there as a ScriptableObject class.
	engine->Init("", 0, "GUISkin", "Vorlan Engine Special", false);
	EXPECT_EQ("VorlanEngine", engine->GetNameSpace());
	EXPECT_TRUE(engine->Rebuild(*m_Manager));
	EXPECT_EQ(kScriptTypeScriptableObjectDerived, engine->GetScriptType());
	DestroyObject(engine);
}
