/*
 * Exercises MonoManager on a running script host: the ScriptHostTest base supplies m_Manager with
 * the engine assembly and the VorlanTests assembly at index 2 already loaded, a captured log
 * m_Log, and the lookups EngineClass and TestClass. The first group covers assembly loading, the
 * class-ID maps and common classes, the failure paths of a reload, the assembly name lists, the
 * script list and the managed wrappers of engine objects, including that the collector moves them.
 * CheckedCallTest calls into the CallTarget class, whose static fields lastCall and lastCallByName
 * record each call, to see how CallMethodChecked passes arguments, returns results and reports
 * refusals and exceptions. The last test checks the manager's stored fields through a type tree
 * and a write read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <mono/metadata/mono-gc.h>

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// The error text logged for a missing class, both by GetBuiltinMonoClass and by the common-class
// rebuild; MissingClass fills in the name, e.g. "Component" gives "Mono Class Component couldn't
// be found! ...".
const char* const kMissingClassFormat = "Mono Class %s couldn't be found! This might lead to random crashes later on!";

std::string MissingClass(const char* name)
{
	return Format(kMissingClassFormat, name);
}

int CountStartingWith(const std::vector<std::string>& messages, const std::string& prefix)
{
	// Counts the messages that begin with prefix; compare on the first prefix.size() characters is
	// nonzero for a message shorter than the prefix, so such a message is never counted.
	int count = 0;
	for (const std::string& message : messages)
		count += message.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
	return count;
}

// The members of CommonMonoClasses in row order (the struct is one pointer
// per row).
const void* CommonRow(const CommonMonoClasses& common, int row)
{
	// Row 1 is the first member, so the struct is read as an array of pointers from index row - 1;
	// row 71 is keyframe, the last member.
	return reinterpret_cast<const void* const*>(&common)[row - 1];
}

// The terrain's methods (GUIUtility's pass methods, rows 59 and 60, and
// the GUI windows' methods, rows 61 and 62, exist).
bool IsOptionalRow(int row)
{
	// Counted from the struct's member order, rows 63 and 64 are cullAllTerrains and
	// cullAllTerrainsShadowCaster; every other row, the GUI methods of rows 59 to 62 included, is
	// expected non-null.
	return row >= 63 && row <= 64;
}

class MonoManagerTest : public ScriptHostTest
{
};

TEST_F(MonoManagerTest, LoadsTheEngineAndScriptAssembliesAndEveryCommonClass)
{
	EXPECT_NE(nullptr, m_Manager->GetScriptImage(0));
	EXPECT_EQ(nullptr, m_Manager->GetScriptImage(1)); // the editor's, never loaded
	EXPECT_EQ(GetVorlanEngineDLLPath(), m_Manager->GetAssemblyPath(0));
	EXPECT_EQ("Vorlan Engine Special", m_Manager->m_AssemblyIdentifiers[0]);
	// Index 2 holds the test assembly, found alike by its identifier and by its loaded image.
	EXPECT_EQ(2, m_Manager->GetAssemblyIndexFromIdentifier("VorlanTests.dll"));
	EXPECT_EQ(2, m_Manager->GetAssemblyIndexFromImage(m_Manager->GetScriptImage(2)));
	// gtest evaluates the streamed message only when the expectation fails, so element 0 is read
	// only when the list is not empty.
	EXPECT_TRUE(m_Log.Messages().empty()) << m_Log.Messages()[0];

	// The optional terrain methods have no classes in this program.
	for (int row = 1; row <= 71; ++row)
		EXPECT_EQ(IsOptionalRow(row), CommonRow(m_Manager->GetCommonClasses(), row) == nullptr) << "row " << row;
	// monoBehaviour comes from the class-ID map, not from a lookup by name, so it must equal the
	// engine image's MonoBehaviour class.
	EXPECT_EQ(EngineClass("MonoBehaviour"), m_Manager->GetCommonClasses().monoBehaviour);
	EXPECT_EQ(mono_get_string_class(), m_Manager->GetCommonClasses().systemString);
}

TEST_F(MonoManagerTest, ASecondLoadIsReportedAndLoadsAgain)
{
	// The base class has already loaded the assemblies once, so this second call logs the player's
	// reload message, yet still reloads, returns kAssembliesLoaded and rebuilds the common
	// classes.
	EXPECT_EQ(MonoManager::kAssembliesLoaded, m_Manager->LoadAllNecessaryAssemblies());
	EXPECT_EQ(std::vector<std::string>{"Reload Assembly may not be called multiple times in the player"}, m_Log.Messages());
	EXPECT_NE(nullptr, m_Manager->GetCommonClasses().component);
}

TEST_F(MonoManagerTest, TheClassIDMapAnswersForEveryRegisteredClass)
{
	MonoClass* object = EngineClass("Object");
	std::vector<int> classIDs;
	Object::FindAllDerivedClasses(ClassID::kObject, &classIDs, false);
	// Every registered class must map to a subclass of the managed Object, published identically
	// through gClassIDToClass, with a vtable, and standing for the class itself or one of its
	// bases.
	for (int classID : classIDs)
	{
		MonoClass* klass = m_Manager->ClassIDToMonoClass(classID);
		ASSERT_NE(nullptr, klass) << Object::ClassIDToString(classID);
		EXPECT_TRUE(mono_class_is_subclass_of(klass, object, false)) << Object::ClassIDToString(classID);
		EXPECT_EQ(klass, gClassIDToClass[classID]);
		EXPECT_NE(nullptr, gClassIDToVTable[classID]);
		// The managed class stands for the class itself or one of its bases.
		EXPECT_TRUE(Object::IsDerivedFromClassID(classID, GetClassIDFromMonoClass(klass))) << Object::ClassIDToString(classID);
	}

	// Cases where the nearest base decides: kFixedJoint falls to Joint, kMeshRenderer to Renderer,
	// and the two managers, which have no managed class of their own, to Object.
	const struct
	{
		int classID;
		const char* managedClass;
	} cases[] = {
		{ClassID::kObject, "Object"},
		{ClassID::kGameObject, "GameObject"},
		{ClassID::kTransform, "Transform"},
		{ClassID::kMonoBehaviour, "MonoBehaviour"},
		{ClassID::kCamera, "Camera"},
		{ClassID::kBoxCollider, "BoxCollider"},
		{ClassID::kFixedJoint, "Joint"}, // no managed class of its own
		{ClassID::kMeshRenderer, "Renderer"},
		{ClassID::kRenderTexture, "RenderTexture"},
		{ClassID::kTimeManager, "Object"},
		{ClassID::kMonoManager, "Object"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(EngineClass(c.managedClass), m_Manager->ClassIDToMonoClass(c.classID)) << Object::ClassIDToString(c.classID);
	// An ID below the map and one past its end both give null rather than an element of the
	// vector.
	EXPECT_EQ(nullptr, m_Manager->ClassIDToMonoClass(-1));
	EXPECT_EQ(nullptr, m_Manager->ClassIDToMonoClass(100000));
}

TEST_F(MonoManagerTest, ManagedClassesMapToTheirNearestEngineClass)
{
	// The reverse direction, GetClassIDFromMonoClass: a managed class gives the class ID of its
	// nearest engine base, so scripts and a ScriptableObject asset all give kMonoBehaviour, and a
	// class with no engine base, such as string or the struct Vector3, gives -1.
	const struct
	{
		MonoClass* klass;
		int classID;
	} cases[] = {
		{TestClass("PlayerScript"), ClassID::kMonoBehaviour},
		{TestClass("DerivedScript"), ClassID::kMonoBehaviour},
		{TestClass("SettingsAsset"), ClassID::kMonoBehaviour}, // a ScriptableObject
		{TestClass("PlainClass"), -1},
		{mono_get_string_class(), -1},
		{EngineClass("Vector3"), -1}, // an engine type with no engine class
		{EngineClass("Transform"), ClassID::kTransform},
		{EngineClass("Object"), ClassID::kObject},
	};
	for (const auto& c : cases)
	{
		ASSERT_NE(nullptr, c.klass);
		EXPECT_EQ(c.classID, GetClassIDFromMonoClass(c.klass)) << mono_class_get_name(c.klass);
	}
}

TEST_F(MonoManagerTest, MissingClassesAndMethodsAreReported)
{
	EXPECT_EQ(nullptr, m_Manager->GetBuiltinMonoClass("NoSuchEngineClass"));
	EXPECT_EQ(nullptr, m_Manager->GetStaticMonoMethodRequire("StackTraceUtility", "NoSuchMethod"));
	EXPECT_EQ(nullptr, m_Manager->GetStaticMonoMethodRequire("NoSuchClass", "Update"));
	// Each failed lookup logs one error, in call order; a missing method names both its class and
	// itself in the message.
	EXPECT_EQ((std::vector<std::string>{
		MissingClass("NoSuchEngineClass"),
		"Mono Class StackTraceUtility and method NoSuchMethod couldn't be found! This might lead to random crashes later on!",
		"Mono Class NoSuchClass and method Update couldn't be found! This might lead to random crashes later on!",
	}), m_Log.Messages());
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(kError, log.mode);

	// GetMonoClass matches the namespace as well, so the test class is not found under the engine
	// namespace; the identifier variant searches only the assembly with that identifier.
	EXPECT_NE(nullptr, m_Manager->GetMonoClass("PlayerScript", "VorlanTests"));
	EXPECT_EQ(nullptr, m_Manager->GetMonoClass("PlayerScript", "VorlanEngine"));
	EXPECT_EQ(TestClass("PlainClass"), m_Manager->GetMonoClassWithAssemblyIdentifier("PlainClass", "VorlanTests", "VorlanTests.dll"));
	EXPECT_EQ(nullptr, m_Manager->GetMonoClassWithAssemblyIdentifier("PlainClass", "VorlanTests", "Other.dll"));
	EXPECT_EQ(nullptr, m_Manager->CreateInstance("NoSuchClass", "VorlanTests"));
	// CreateInstance allocates without running a constructor, so only the object's class is
	// checked here.
	MonoObject* instance = m_Manager->CreateInstance("PlainClass", "VorlanTests");
	ASSERT_NE(nullptr, instance);
	EXPECT_EQ(TestClass("PlainClass"), mono_object_get_class(instance));
}

TEST_F(MonoManagerTest, WithoutTheEngineAssemblyNoScriptRunsAndEveryLookupIsReported)
{
	// Made before the reload so that its wrapper lookup can be tried once the class maps are
	// empty.
	Object* transform = Object::Produce(ClassID::kTransform);
	m_Manager->SetAssemblyName(0, "/nonexistent/VorlanEngine.dll", "Vorlan Engine Special");
	m_Log.Clear();
	// Naming a nonexistent engine assembly makes the reload fail at index 0: the player's reload
	// message comes first, then the load error, logged with mode kAssemblyLoadError.
	EXPECT_EQ(MonoManager::kEngineAssemblyMissing, m_Manager->LoadAllNecessaryAssemblies());

	const std::vector<std::string> messages = m_Log.Messages();
	ASSERT_GE(messages.size(), 2u);
	EXPECT_EQ("Reload Assembly may not be called multiple times in the player", messages[0]);
	EXPECT_EQ("Loading script assembly \"/nonexistent/VorlanEngine.dll\" failed!", messages[1]);
	EXPECT_EQ(kAssemblyLoadError, m_Log.Logs()[1].mode);
	// 48 is the number of engine-class rows of CommonMonoClasses: rows 2 to 19, 30 to 52 and 65 to
	// 71 (18 + 23 + 7); the class-library rows and monoBehaviour are not logged. The three
	// subtracted prefixes remove the method messages, which also start with "Mono Class ".
	EXPECT_EQ(48, CountStartingWith(messages, "Mono Class ") - CountStartingWith(messages, "Mono Class StackTraceUtility and") - CountStartingWith(messages, "Mono Class SetupCoroutine and") - CountStartingWith(messages, "Mono Class AttributeHelperEngine and"));
	EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), MissingClass("Component")));
	EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), MissingClass("Keyframe")));
	// The method messages are counted on their own, by the three classes they name.
	EXPECT_EQ(7, CountStartingWith(messages, "Mono Class StackTraceUtility and") + CountStartingWith(messages, "Mono Class SetupCoroutine and") + CountStartingWith(messages, "Mono Class AttributeHelperEngine and"));

	EXPECT_EQ(nullptr, m_Manager->GetScriptImage(0));
	EXPECT_EQ(nullptr, m_Manager->GetScriptImage(2));
	// With no engine image every row stays null, the optional ones included, and the class map is
	// empty, so an engine object gets no wrapper.
	for (int row = 1; row <= 71; ++row)
		EXPECT_EQ(nullptr, CommonRow(m_Manager->GetCommonClasses(), row)) << "row " << row;
	EXPECT_EQ(nullptr, m_Manager->ClassIDToMonoClass(ClassID::kTransform));
	EXPECT_EQ(nullptr, ObjectToMonoObjectImpl(transform));
	DestroyObject(transform);
}

TEST_F(MonoManagerTest, AScriptAssemblyThatCannotBeLoadedIsReported)
{
	// Broken.dll exists but holds text, so the runtime refuses its bytes; Missing.dll is named but
	// never written, so it is not selected.
	TemporaryFolder folder;
	const std::string broken = AppendPathName(folder.Path(), "Broken.dll");
	std::ofstream(broken) << "not an assembly";
	m_Manager->SetAssemblyName(3, broken, "Broken.dll");
	m_Manager->SetAssemblyName(4, AppendPathName(folder.Path(), "Missing.dll"), "Missing.dll");
	m_Log.Clear();

	// LoadAssemblyWrapper prints its refusal to stdout, not to the log, so stdout is captured
	// around the reload.
	testing::internal::CaptureStdout();
	const int result = m_Manager->LoadAllNecessaryAssemblies();
	const std::string printed = testing::internal::GetCapturedStdout();
	EXPECT_EQ(MonoManager::kScriptAssemblyFailed, result);
	EXPECT_NE(std::string::npos, printed.find("Failed loading assembly " + broken + "\n"));
	// A listed file that does not exist is not selected: no message.
	EXPECT_EQ(std::string::npos, printed.find("Missing.dll"));
	EXPECT_EQ((std::vector<std::string>{
		"Reload Assembly may not be called multiple times in the player",
		"Loading script assembly \"" + broken + "\" failed!",
	}), m_Log.Messages());
	// The failure at index 3 does not stop index 2 from loading, and the result is
	// kScriptAssemblyFailed rather than kEngineAssemblyMissing.
	EXPECT_NE(nullptr, m_Manager->GetScriptImage(2));
	EXPECT_EQ(nullptr, m_Manager->GetScriptImage(3));
}

TEST_F(MonoManagerTest, AssemblyPathsOfIndicesWithoutNames)
{
	// GetAssemblyPath gives "" for any index outside the list, negative or past the end; index 1
	// has a path only once the list holds a name for it.
	m_Manager->m_AssemblyNames = {"Engine.dll"};
	EXPECT_EQ("Engine.dll", m_Manager->GetAssemblyPath(0));
	EXPECT_EQ("", m_Manager->GetAssemblyPath(1)); // reserved, but not named
	EXPECT_EQ("", m_Manager->GetAssemblyPath(-1));
	m_Manager->m_AssemblyNames = {"Engine.dll", "Editor.dll", "Game.dll"};
	EXPECT_EQ("Editor.dll", m_Manager->GetAssemblyPath(1));
	EXPECT_EQ("", m_Manager->GetAssemblyPath(5));

	// SetAssemblyName grows both lists to index + 1, so index 5 makes six entries and leaves index
	// 4 with an empty name.
	m_Manager->SetAssemblyName(5, "Late.dll", "Late");
	EXPECT_EQ(6u, m_Manager->m_AssemblyNames.size());
	EXPECT_EQ(6u, m_Manager->m_AssemblyIdentifiers.size());
	EXPECT_EQ("", m_Manager->GetAssemblyPath(4));
	EXPECT_EQ(5, m_Manager->GetAssemblyIndexFromIdentifier("Late"));
	// -1 marks an identifier that no index holds.
	EXPECT_EQ(-1, m_Manager->GetAssemblyIndexFromIdentifier("Unknown"));
}

TEST_F(MonoManagerTest, FindingAScriptErasesTheScriptsThatAreGone)
{
	// Made in reverse set order: run-time instance IDs count down.
	MonoScript* later = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	MonoScript* match = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	MonoScript* gone = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	later->Init(nullptr, 0, "Player", "Game.dll", false);
	match->Init(nullptr, 0, "Player", "Game.dll", false);
	gone->Init(nullptr, 0, "Player", "Game.dll", false);
	// As IDs count down, the set holds gone, match and later in that order, so the search meets
	// the destroyed entry first and then stops at match, ahead of the equally named later.
	m_Manager->m_Scripts = {PPtr<MonoScript>(later), PPtr<MonoScript>(match), PPtr<MonoScript>(gone)};
	DestroyObject(gone);
	// Clearing the change-tracking bits lets the check below see only the marking done by the
	// erase in FindRuntimeScript.
	m_Manager->SetChangeTrackingBits(0);

	EXPECT_EQ(match, m_Manager->FindRuntimeScript("Player"));
	EXPECT_EQ(2u, m_Manager->m_Scripts.size());
	// Only gone is erased (three entries become two), and the erase marks the manager dirty,
	// setting both low bits; an unknown name then gives null.
	EXPECT_EQ(3, m_Manager->GetChangeTrackingBits() & 3);
	EXPECT_EQ(nullptr, m_Manager->FindRuntimeScript("Enemy"));
	DestroyObject(later);
	DestroyObject(match);
}

// The addresses of new wrappers, kept where the collector's conservative
// scan of the native stack and registers cannot see them (complemented, in
// memory outside the stack), so that nothing but their GC handles holds them.
const int kMovingWrappers = 64;
// Each address is stored complemented, so no word in this array equals a wrapper's address even if
// a scan looked here.
volatile uintptr_t gHiddenWrapperAddresses[kMovingWrappers];

// noinline keeps the wrapper pointers in this call's own frame, which has returned before the
// collection runs.
__attribute__((noinline)) void MakeWrappersOutOfSight(Object* const* objects)
{
	for (int i = 0; i < kMovingWrappers; ++i)
		gHiddenWrapperAddresses[i] = ~reinterpret_cast<uintptr_t>(ObjectToMonoObjectImpl(objects[i]));
}

TEST_F(MonoManagerTest, AnEngineObjectGetsOneWrapperThatMovesWithTheCollector)
{
	Object* managers[kMovingWrappers];
	for (Object*& manager : managers)
		manager = Object::Produce(ClassID::kTimeManager);
	MakeWrappersOutOfSight(managers);
	// A full collection of the oldest generation, while only GC handles refer to the wrappers,
	// lets the collector move them.
	mono_gc_collect(mono_gc_max_generation());

	// Stray words on the native stack may pin a few of them; the others moved.
	int moved = 0;
	for (int i = 0; i < kMovingWrappers; ++i)
	{
		Object* manager = managers[i];
		MonoObject* wrapper = ObjectToMonoObjectImpl(manager);
		// A wrapper counts as moved when its address differs from the one hidden before the
		// collection; one pinned by a stray stack word keeps its address and is not counted.
		moved += reinterpret_cast<uintptr_t>(wrapper) != ~gHiddenWrapperAddresses[i] ? 1 : 0;
		// Each lookup, whether by object, by object and class ID or by instance ID, must give the
		// wrapper at its new address, still bound to the same engine object.
		EXPECT_EQ(wrapper, manager->GetCachedMonoObject());
		EXPECT_EQ(EngineClass("Object"), mono_object_get_class(wrapper));
		EXPECT_EQ(manager->GetInstanceID(), GetWrapperInstanceID(wrapper));
		EXPECT_EQ(manager, GetWrapperNativePointer(wrapper));
		EXPECT_EQ(wrapper, ObjectToMonoObjectImpl2(manager, ClassID::kTimeManager));
		EXPECT_EQ(wrapper, TransferPPtrToMonoObject(manager->GetInstanceID(), nullptr, 0, nullptr, nullptr));
	}
	// More than half, that is over 32 of the 64, must have moved, which leaves room for the few
	// pinned by stray stack words.
	EXPECT_GT(moved, kMovingWrappers / 2) << "the collector moved the wrappers";
	for (Object* manager : managers)
		DestroyObject(manager);

	// Instance ID 0, a null object and a script component all give null; a script component's
	// instance is made by the component itself.
	EXPECT_EQ(nullptr, TransferPPtrToMonoObject(0, nullptr, 0, nullptr, nullptr));
	EXPECT_EQ(nullptr, ObjectToMonoObjectImpl(nullptr));
	Object* script = Object::Produce(ClassID::kMonoBehaviour);
	EXPECT_EQ(nullptr, ObjectToMonoObjectImpl(script));
	DestroyObject(script);
}

TEST_F(MonoManagerTest, ReloadingDetachesTheWrappersOfTheOldAssemblies)
{
	Object* transform = Object::Produce(ClassID::kTransform);
	MonoObject* wrapper = ObjectToMonoObjectImpl(transform);
	// The reload releases the old wrappers: the transform loses its cached wrapper, the old
	// wrapper's native pointer becomes null, and the next lookup makes a new wrapper.
	m_Manager->LoadAllNecessaryAssemblies();
	EXPECT_FALSE(transform->HasCachedMonoObject());
	EXPECT_EQ(nullptr, GetWrapperNativePointer(wrapper));
	EXPECT_NE(nullptr, ObjectToMonoObjectImpl(transform));
	DestroyObject(transform);
}

// Checked calls: a CallTarget records the call it received and whether it
// came through VorlanEngine.SetupCoroutine by name.
class CheckedCallTest : public ScriptHostTest
{
protected:
	// m_Target is the CallTarget instance under test and m_VTable reaches its static fields; the
	// transform serves as log context and component argument, the time manager as a plain Object
	// argument.
	void SetUp() override
	{
		ScriptHostTest::SetUp();
		m_Class = TestClass("CallTarget");
		ASSERT_NE(nullptr, m_Class);
		m_Target = NewObject(m_Class);
		m_VTable = mono_class_vtable(mono_domain_get(), m_Class);
		m_Transform = Object::Produce(ClassID::kTransform);
		m_TimeManager = Object::Produce(ClassID::kTimeManager);
	}

	void TearDown() override
	{
		DestroyObject(m_Transform);
		DestroyObject(m_TimeManager);
		ScriptHostTest::TearDown();
	}

	MonoMethod* Method(const char* name) { return mono_class_get_method_from_name(m_Class, name, -1); }

	// Sets the static lastCall string to null, so a call that never reaches a method reads back as
	// "(none)".
	void ResetLastCall() { mono_field_static_set_value(m_VTable, mono_class_get_field_from_name(m_Class, "lastCall"), nullptr); }

	std::string LastCall()
	{
		MonoString* call = nullptr;
		// Reads the static string field into call; null means no method has run since the last
		// reset.
		mono_field_static_get_value(m_VTable, mono_class_get_field_from_name(m_Class, "lastCall"), &call);
		return call != nullptr ? MonoStringToCpp(call) : "(none)";
	}

	bool LastCallByName()
	{
		// MonoBoolean is one byte, the size the static getter writes for a managed bool.
		MonoBoolean byName = 0;
		mono_field_static_get_value(m_VTable, mono_class_get_field_from_name(m_Class, "lastCallByName"), &byName);
		return byName != 0;
	}

	MonoClass* m_Class = nullptr;
	MonoObject* m_Target = nullptr;
	MonoVTable* m_VTable = nullptr;
	Object* m_Transform = nullptr;
	Object* m_TimeManager = nullptr;
};

// VorlanEngine.Vector3's fields.
struct Vector3Value
{
	// Three floats in the managed struct's field order, so the value can be boxed as a Vector3.
	float x, y, z;
};

// Which argument a case passes; the switch in the test builds it.
enum ArgumentKind
{
	kNoArgument,
	kInt3,
	kShort4,
	kFloat2_5,
	kBoolTrue,
	kVector3,
	kString,
	kTransformWrapper,
	kObjectWrapper,
};

TEST_F(CheckedCallTest, ArgumentsArePassedDirectlyOnlyWhenTheyMatchExactly)
{
	// byName is true where the argument does not match the parameter exactly and goes through
	// SetupCoroutine's conversions: an Int32 for a float, an Int16 for an int. An Int32 for an
	// object parameter passes directly, and a parameter-count mismatch is refused before any call,
	// logged as one error giving both counts.
	const struct
	{
		const char* method;
		ArgumentKind argument;
		const char* call;   // what the method received; "(none)" when not called
		bool byName;        // through SetupCoroutine's conversions
		const char* error;  // the error logged, if any
	} cases[] = {
		{"NoArguments", kInt3, "NoArguments", false, nullptr}, // the argument is ignored
		{"TakesFloat", kFloat2_5, "TakesFloat 2.5", false, nullptr},
		{"TakesFloat", kInt3, "TakesFloat 3", true, nullptr},
		{"TakesInt", kInt3, "TakesInt 3", false, nullptr},
		{"TakesInt", kShort4, "TakesInt 4", true, nullptr},
		{"TakesBool", kBoolTrue, "TakesBool True", false, nullptr},
		{"TakesVector3", kVector3, "TakesVector3 1 2 3", false, nullptr},
		{"TakesString", kString, "TakesString text", false, nullptr},
		{"TakesObject", kInt3, "TakesObject Int32", false, nullptr},
		{"TakesComponent", kTransformWrapper, "TakesComponent Transform", false, nullptr},
		{"TakesTwo", kInt3, "(none)", false, "Failed to call function TakesTwo of class CallTarget\nCalling function TakesTwo with 1 parameter but the function requires 2."},
		{"TakesTwo", kNoArgument, "(none)", false, "Failed to call function TakesTwo of class CallTarget\nCalling function TakesTwo with no parameters but the function requires 2."},
		{"TakesInt", kNoArgument, "(none)", false, "Failed to call function TakesInt of class CallTarget\nCalling function TakesInt with no parameters but the function requires 1."},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.method) + " with argument kind " + std::to_string(c.argument));
		const Vector3Value vector = {1.0f, 2.0f, 3.0f};
		MonoObject* argument = nullptr;
		switch (c.argument)
		{
			case kNoArgument: break;
			case kInt3: argument = Box(mono_get_int32_class(), 3); break;
			case kShort4: argument = Box(mono_get_int16_class(), static_cast<short>(4)); break;
			case kFloat2_5: argument = Box(mono_get_single_class(), 2.5f); break;
			case kBoolTrue: argument = Box(mono_get_boolean_class(), static_cast<MonoBoolean>(1)); break;
			// Boxed with the common Vector3 class, the value matches the parameter's struct class
			// exactly and is passed directly.
			case kVector3: argument = Box(m_Manager->GetCommonClasses().vector3, vector); break;
			case kString: argument = reinterpret_cast<MonoObject*>(MonoStringNew("text")); break;
			case kTransformWrapper: argument = ObjectToMonoObjectImpl(m_Transform); break;
			case kObjectWrapper: argument = ObjectToMonoObjectImpl(m_TimeManager); break;
		}
		ResetLastCall();
		m_Log.Clear();
		// m_Transform is the context errors are logged against; no class is given, as these are
		// instance methods.
		CallMethodChecked(nullptr, m_Target, Method(c.method), argument, m_Transform);
		EXPECT_EQ(c.call, LastCall());
		// lastCallByName is not reset between cases, so it is checked only where the method was
		// actually called.
		if (c.error == nullptr)
		{
			EXPECT_EQ(c.byName, LastCallByName());
			EXPECT_TRUE(m_Log.Messages().empty());
		}
		else
		{
			EXPECT_EQ(std::vector<std::string>{c.error}, m_Log.Messages());
		}
	}
}

TEST_F(CheckedCallTest, ResultsAndStaticMethods)
{
	// The test method returns twice its argument: 21 gives a boxed 42, unboxed here as an int.
	MonoObject* doubled = CallMethodChecked(nullptr, m_Target, Method("TakesInt"), Box(mono_get_int32_class(), 21), nullptr);
	ASSERT_NE(nullptr, doubled);
	EXPECT_EQ(42, *static_cast<int*>(mono_object_unbox(doubled)));

	// A static method ignores the instance and needs its class.
	MonoObject* incremented = CallMethodChecked(m_Class, m_Target, Method("StaticTakesInt"), Box(mono_get_int32_class(), 6), nullptr);
	ASSERT_NE(nullptr, incremented);
	// The static method returns its argument plus one, so 6 gives 7; the Int32 matches and goes
	// directly, not by name.
	EXPECT_EQ(7, *static_cast<int*>(mono_object_unbox(incremented)));
	EXPECT_FALSE(LastCallByName());
	// With no instance, the class alone serves; the Int16 goes through InvokeStatic's conversion
	// and the method still receives 8.
	CallMethodChecked(m_Class, nullptr, Method("StaticTakesInt"), Box(mono_get_int16_class(), static_cast<short>(8)), nullptr);
	EXPECT_EQ("StaticTakesInt 8", LastCall());
	EXPECT_TRUE(LastCallByName());

	// By name: the first instance method of that name.
	CallMethodChecked(m_Target, "TakesString", reinterpret_cast<MonoObject*>(MonoStringNew("named")), nullptr);
	EXPECT_EQ("TakesString named", LastCall());
	EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(CheckedCallTest, CallsThatCannotBeMadeAreRefused)
{
	// Five refusals, each logged as an error before any managed code runs: a null method, a null
	// instance for an instance method, a static method with no class, a null instance for a call
	// by name, and a name no method has, which leaves the method null.
	EXPECT_EQ(nullptr, CallMethodChecked(nullptr, m_Target, nullptr, nullptr, nullptr));
	EXPECT_EQ(nullptr, CallMethodChecked(nullptr, nullptr, Method("TakesInt"), Box(mono_get_int32_class(), 1), nullptr));
	EXPECT_EQ(nullptr, CallMethodChecked(nullptr, m_Target, Method("StaticTakesInt"), Box(mono_get_int32_class(), 1), nullptr));
	EXPECT_EQ(nullptr, CallMethodChecked(static_cast<MonoObject*>(nullptr), "TakesInt", nullptr, nullptr));
	EXPECT_EQ(nullptr, CallMethodChecked(m_Target, "NoSuchMethod", nullptr, nullptr));
	EXPECT_EQ((std::vector<std::string>{
		"Failed to call function because it was null",
		"Failed to call function TakesInt because the instance was null",
		"Failed to call function StaticTakesInt because the class was null",
		"Failed to call function TakesInt because the instance was null",
		"Failed to call function because it was null",
	}), m_Log.Messages());
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(kError, log.mode);
}

// The line of the C# fixture that holds the marker text.
int LineOf(const std::string& path, const std::string& marker)
{
	// Returns the 1-based number of the first line holding marker, or -1 when no line does or the
	// file cannot be opened.
	std::ifstream file(path);
	std::string line;
	for (int number = 1; std::getline(file, line); ++number)
	{
		if (line.find(marker) != std::string::npos)
			return number;
	}
	return -1;
}

TEST_F(CheckedCallTest, AThrownExceptionIsLoggedWithTypeMessageAndLocation)
{
	// The line is found in the source rather than written here, so edits to CallTarget.cs keep the
	// expected location right.
	const int line = LineOf(std::string(VORLAN_SOURCE_DIR) + "/Managed/Tests/Fixtures/CallTarget.cs", "// the throw site");
	ASSERT_GT(line, 0);
	const std::string location = "Managed/Tests/Fixtures/CallTarget.cs:" + std::to_string(line);

	// The logged exception goes to stdout: first its type and message, then the frame with its
	// source location, then the filename and line footer and a blank line.
	testing::internal::CaptureStdout();
	EXPECT_EQ(nullptr, CallMethodChecked(m_Target, "Throws", nullptr, m_Transform));
	const std::string printed = testing::internal::GetCapturedStdout();
	EXPECT_EQ(0u, printed.find("System.InvalidOperationException: thrown by the test script\n")) << printed;
	EXPECT_NE(std::string::npos, printed.find("VorlanTests.CallTarget.Throws () (at " + location + ")\n")) << printed;
	EXPECT_NE(std::string::npos, printed.find("\n(Filename: Managed/Tests/Fixtures/CallTarget.cs Line: " + std::to_string(line) + ")\n\n")) << printed;
}

TEST_F(CheckedCallTest, StaticCallsByName)
{
	// ExtractStackTrace takes no arguments, so a null argument array is passed; its result is a
	// managed string.
	MonoObject* trace = CallStaticMonoMethod("StackTraceUtility", "ExtractStackTrace", nullptr);
	ASSERT_NE(nullptr, trace);
	EXPECT_EQ(mono_get_string_class(), mono_object_get_class(trace));

	EXPECT_EQ(nullptr, CallStaticMonoMethod("NoSuchClass", "Run", nullptr));
	EXPECT_EQ(nullptr, CallStaticMonoMethod("StackTraceUtility", "NoSuchMethod", nullptr));
	EXPECT_EQ(nullptr, CallStaticMonoMethod(static_cast<MonoMethod*>(nullptr), nullptr));
	// These failures are logged with kLog mode, not as errors; the null method has no name, hence
	// the two spaces in its message.
	EXPECT_EQ((std::vector<std::string>{
		"Couldn't call method Run because the class NoSuchClass couldn't be found.",
		"Couldn't call method NoSuchMethod in class StackTraceUtility because it wasn't found.",
		"Couldn't call method  because it wasn't found.",
	}), m_Log.Messages());
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(kLog, log.mode);
}
}

namespace
{
// The manager's stored form: its fields in order, and a write read back.
TEST(MonoManagerSerializationTest, StoredFieldsInOrderAndReadBack)
{
	InitializeObjectModelForTests();
	MonoManager* source = static_cast<MonoManager*>(Object::Produce(ClassID::kMonoManager));
	MonoManager* read = static_cast<MonoManager*>(Object::Produce(ClassID::kMonoManager));
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	source->m_Scripts.insert(PPtr<MonoScript>(script));
	source->m_HasCompileErrors = true;
	source->m_EngineDllModDate.lowSeconds = 1234;
	source->m_CustomDlls = {"Extra.dll"};
	// Setting index 2 pads the names and identifiers with two empty entries, which are stored and
	// read back as they are.
	source->SetAssemblyName(2, "Game.dll", "Game");

	// The tree's children follow Transfer's order; the Align after m_HasCompileErrors adds no
	// field.
	const TypeTree tree = BuildTypeTree(*source);
	EXPECT_EQ("MonoManager", tree.m_Type);
	std::vector<std::string> fields;
	for (const TypeTree& child : tree.m_Children)
		fields.push_back(child.m_Name + " " + child.m_Type);
	EXPECT_EQ((std::vector<std::string>{"m_Scripts set", "m_HasCompileErrors bool", "m_EngineDllModDate DateTime", "m_CustomDlls set", "m_AssemblyNames vector", "m_AssemblyIdentifiers vector"}), fields);
	ASSERT_FALSE(tree.m_Children.empty());
	// The flag Transfer passes with m_Scripts is kept as the first child's meta flag.
	EXPECT_EQ(0x20000, tree.m_Children.front().m_MetaFlag & 0x20000);

	// The bytes written from source are read into a second manager, which must then hold every
	// stored field's value.
	std::vector<UInt8> bytes = WriteToBytes(*source);
	EXPECT_FALSE(ReadFromBytes<false>(*read, bytes).failed);
	EXPECT_EQ(source->m_Scripts, read->m_Scripts);
	EXPECT_TRUE(read->m_HasCompileErrors);
	EXPECT_EQ(1234u, read->m_EngineDllModDate.lowSeconds);
	EXPECT_EQ(source->m_CustomDlls, read->m_CustomDlls);
	EXPECT_EQ((std::vector<std::string>{"", "", "Game.dll"}), read->m_AssemblyNames);
	EXPECT_EQ((std::vector<std::string>{"", "", "Game"}), read->m_AssemblyIdentifiers);
	DestroyObject(script);
	DestroyObject(source);
	DestroyObject(read);
}
}
