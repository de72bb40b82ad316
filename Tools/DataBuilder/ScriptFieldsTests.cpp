/*
 * Tests Content::SetScriptField against the FieldKinds script of the test assembly by writing the
 * scene and reading the dump back as text. The fixture loads the script assemblies before it makes
 * the script asset and its behaviour, so the behaviour on Holder has an instance whose fields can
 * be set. Each test sets fields on that behaviour and then searches the text made by DumpScene for
 * the expected lines. A failing call is checked through the captured log: exactly one error per
 * call, and a scene whose dump text is unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"
#include "Tools/Dump/SerializedFileDump.h"

namespace
{
// Each test gets a fresh builder with one scene file, the root game objects Holder and Other, and
// a FieldKinds behaviour on Holder; m_Log, from LogCaptureTest, holds the logs the tests check.
class ScriptFieldsTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		// The object model must be set up before the builder makes any object.
		InitializeObjectModelForTests();
		m_File = &m_Builder.AddFile("scene", "scene");
		// The test assembly's scripts.
		ASSERT_TRUE(m_Builder.LoadScriptAssemblies({ "VorlanTests.dll" }));
		m_Holder = &m_Builder.CreateGameObject("Holder", nullptr);
		m_Other = &m_Builder.CreateGameObject("Other", nullptr);
		// The script asset names the class FieldKinds of VorlanTests.dll and goes into the scene
		// file, where the behaviour that uses it is also written.
		MonoScript* script = m_Builder.Create<MonoScript>();
		script->Init("", 0, "FieldKinds", "VorlanTests.dll", false);
		script->SetName("FieldKinds");
		m_File->Add(*script);
		m_Script = Content::AddScript(m_Builder, *m_Holder, *script);
		// Without an instance the behaviour has no fields, and every SetScriptField call below
		// would fail as in the last test.
		ASSERT_TRUE(static_cast<MonoBehaviour*>(m_Script)->HasInstance());
	}

	// The dump of the scene holding both game objects.
	std::string DumpScene()
	{
		// The hierarchies are added only when dumping, so the file takes in whatever a test has
		// attached to the two game objects by then.
		m_File->AddHierarchy(*m_Holder);
		m_File->AddHierarchy(*m_Other);
		std::vector<UInt8> bytes;
		// Failures are reported with EXPECT rather than ASSERT so the function still returns a
		// string, empty or partial, to its caller.
		EXPECT_TRUE(m_Builder.Write(*m_File, &bytes));
		std::string text;
		std::string error;
		EXPECT_TRUE(DumpSerializedFile(bytes, &text, &error)) << error;
		return text;
	}

	DataBuilder m_Builder;
	ContentFile* m_File = nullptr;
	Vorlan::GameObject* m_Holder = nullptr;
	Vorlan::GameObject* m_Other = nullptr;
	Vorlan::Component* m_Script = nullptr;
};

// Content sets a script's stored fields by name, nested ones by their path,
// and the builder writes the values with the script's fields.
TEST_F(ScriptFieldsTest, ContentSetsStoredFieldsThatTheBuilderWrites)
{
	Vorlan::Component& script = *m_Script;
	EXPECT_TRUE(Content::SetScriptField(script, "flag", false));
	EXPECT_TRUE(Content::SetScriptField(script, "number", 5));
	EXPECT_TRUE(Content::SetScriptField(script, "ratio", 0.25f));
	EXPECT_TRUE(Content::SetScriptField(script, "precise", 2.5));
	// A string literal goes through the const char* overload; the nested label below uses the
	// std::string one.
	EXPECT_TRUE(Content::SetScriptField(script, "text", "built"));
	EXPECT_TRUE(Content::SetScriptField(script, "position", Vector3f(1.0f, 2.0f, 3.0f)));
	EXPECT_TRUE(Content::SetScriptField(script, "size", Vector2f(4.0f, 5.0f)));
	EXPECT_TRUE(Content::SetScriptField(script, "tint", ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f)));
	// The enum fields mood and sizeClass are set with int values and are written as int.
	EXPECT_TRUE(Content::SetScriptField(script, "mood", 2));
	EXPECT_TRUE(Content::SetScriptField(script, "sizeClass", 1));
	EXPECT_TRUE(Content::SetScriptField(script, "settings.count", 11));
	EXPECT_TRUE(Content::SetScriptField(script, "settings.label", std::string("inner")));
	// A nested reference field is named by its path like any other nested field.
	EXPECT_TRUE(Content::SetScriptField(script, "settings.target", &TransformOf(*m_Other)));
	EXPECT_TRUE(Content::SetScriptField(script, "target", &TransformOf(*m_Other)));
	// The behaviour itself is passed as the reference, which the partner field accepts because it
	// is of the FieldKinds class.
	EXPECT_TRUE(Content::SetScriptField(script, "partner", static_cast<Object*>(&script)));
	// The streamed message is evaluated only when the expectation fails, so Messages()[0] is read
	// only when the log is not empty.
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];

	const std::string dump = DumpScene();
	// Each fragment is searched on its own, so their order in the dump does not matter; the bool
	// shows as UInt8 0, the colour is checked by its b member only, and both target fields point
	// to Other's Transform, hence the same file ID 6.
	const char* const lines[] = {
		"  script fields:\n    flag (UInt8) = 0\n    number (int) = 5\n",
		"    ratio (float) = 0.25\n    precise (double) = 2.5\n    text (string) = \"built\"\n",
		"    position (Vector3f)\n      x (float) = 1\n      y (float) = 2\n      z (float) = 3\n",
		"    size (Vector2f)\n      x (float) = 4\n      y (float) = 5\n",
		"      b (float) = 0.125\n",
		"    mood (int) = 2\n    sizeClass (int) = 1\n",
		"    target (PPtr<$Transform>) = file ID 6 (this file, Transform)\n",
		"    partner (PPtr<$FieldKinds>) = file ID 4 (this file, MonoBehaviour)\n",
		"    settings (FieldSettings)\n      count (int) = 11\n      label (string) = \"inner\"\n      target (PPtr<$Transform>) = file ID 6 (this file, Transform)\n",
	};
	for (const char* line : lines)
		EXPECT_NE(std::string::npos, dump.find(line)) << line << "\n" << dump;
}

// A name the script does not store, a value of another kind or an object of
// another class is a content fault, logged, that changes nothing.
TEST_F(ScriptFieldsTest, AWrongNameOrKindIsAContentFault)
{
	Vorlan::Component& script = *m_Script;
	struct Case
	{
		const char* what;
		// The set function also gets Other so that the last case can pass a game object; the
		// lambdas capture nothing and so convert to this function pointer.
		bool (*set)(Vorlan::Component&, Vorlan::GameObject&);
		const char* error;
	};
	// Name faults cover unknown, private, unstored, engine and nested paths, including one through
	// an int field; kind faults name the field's managed type and the type of the value given.
	const Case cases[] = {
		{ "an unknown name", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "speed", 1); },
			"Holder: the script FieldKinds has no stored field 'speed'" },
		{ "a private field", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "hidden", 1); },
			"Holder: the script FieldKinds has no stored field 'hidden'" },
		{ "a field of a kind that is not stored", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "shortValue", 1); },
			"Holder: the script FieldKinds has no stored field 'shortValue'" },
		{ "an engine field", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "m_Name", "x"); },
			"Holder: the script FieldKinds has no stored field 'm_Name'" },
		{ "an unknown nested name", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "settings.amount", 1); },
			"Holder: the script FieldKinds has no stored field 'settings.amount'" },
		{ "a path through a number", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "number.count", 1); },
			"Holder: the script FieldKinds has no stored field 'number.count'" },
		{ "a float for an int", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "number", 1.5f); },
			"Holder: the field 'number' of the script FieldKinds is a System.Int32, not a System.Single" },
		{ "an int for a float", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "ratio", 1); },
			"Holder: the field 'ratio' of the script FieldKinds is a System.Single, not a System.Int32" },
		{ "a Vector3 for a Vector4", [](Vorlan::Component& s, Vorlan::GameObject&) { return Content::SetScriptField(s, "plane", Vector3f(1.0f, 1.0f, 1.0f)); },
			"Holder: the field 'plane' of the script FieldKinds is a VorlanEngine.Vector4, not a VorlanEngine.Vector3" },
		{ "a game object for a transform", [](Vorlan::Component& s, Vorlan::GameObject& other) { return Content::SetScriptField(s, "target", &other); },
			"Holder: the field 'target' of the script FieldKinds takes a VorlanEngine.Transform, not the GameObject 'Other'" },
	};
	// The dump is taken before any failing call, so a change made by any case shows as a
	// difference at the end.
	const std::string before = DumpScene();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Clearing before each case makes the count of 1 refer to this call's log only.
		m_Log.Clear();
		EXPECT_FALSE(c.set(script, *m_Other));
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_EQ(c.error, m_Log.Logs()[0].message);
		// The kError bit marks the log as an error, which is what fails a build.
		EXPECT_NE(0, m_Log.Logs()[0].mode & kError);
	}
	m_Log.Clear();
	std::vector<UInt8> bytes;
	// Writing directly instead of calling DumpScene avoids adding the two hierarchies a second
	// time.
	ASSERT_TRUE(m_Builder.Write(*m_File, &bytes));
	std::string after;
	std::string error;
	ASSERT_TRUE(DumpSerializedFile(bytes, &after, &error));
	EXPECT_EQ(before, after);
}

// The main data's own script host manager, made after the build has loaded
// its scripts (the game's table of names is read first), leaves the build's
// managed classes in force: references to engine objects are still set.
TEST_F(ScriptFieldsTest, AManagerMadeForAFileAfterTheScriptsLoadKeepsTheBuildsClasses)
{
	m_File->Add(*m_Builder.Create<MonoManager>());
	EXPECT_TRUE(Content::SetScriptField(*m_Script, "target", &TransformOf(*m_Other)));
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
	// Only the start of the line is checked, since the added manager is also written to the file.
	EXPECT_NE(std::string::npos, DumpScene().find("    target (PPtr<$Transform>) = file ID "));
}

// A component without a script instance has no fields to set.
TEST_F(ScriptFieldsTest, AComponentWithoutAScriptInstanceHasNoFieldsToSet)
{
	// A behaviour made directly, without Content::AddScript, has no script and so no instance.
	MonoBehaviour* empty = m_Builder.Create<MonoBehaviour>();
	// The game object is attached first so that the error can name it as Other.
	m_Other->AddComponent(empty);
	EXPECT_FALSE(Content::SetScriptField(*empty, "number", 1));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Other: the component has no script instance, so its field 'number' cannot be set", m_Log.Logs()[0].message);
}
}
