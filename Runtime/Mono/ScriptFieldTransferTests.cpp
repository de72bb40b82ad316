#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "Fuzz/ScriptFieldFuzzInput.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/ScriptFieldTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

namespace
{
std::string ReadTextFile(const std::string& path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The names of the root's children that follow "m_Name": the script's own
// fields, in stored order.
std::vector<std::string> ScriptFieldNames(const TypeTree& tree)
{
	std::vector<std::string> names;
	bool after = false;
	for (const TypeTree& child : tree.m_Children)
	{
		if (after)
			names.push_back(child.m_Name);
		after = after || child.m_Name == "m_Name";
	}
	return names;
}

class ScriptFieldTransferTest : public ScriptFieldTest
{
protected:
	// The native curve of a curve field.
	static AnimationCurveTpl<float>* CurveOf(MonoObject* instance, const char* name)
	{
		MonoObject* curve = Get<MonoObject*>(instance, name);
		return curve != nullptr ? static_cast<AnimationCurveTpl<float>*>(GetHandleNativePointer(curve)) : nullptr;
	}

	// A FieldKinds component whose every field holds a value other than its
	// constructor's, referring to a target transform and to itself; its
	// curve has two keys.
	MonoBehaviour& FilledFieldKinds(Transform& target)
	{
		MonoBehaviour& fields = Detached("FieldKinds");
		fields.SetName("Filled");
		MonoObject* instance = fields.GetInstance();
		void* arguments[] = { ObjectToMonoObjectImpl(&target), instance };
		Call(instance, "Fill", arguments);
		// The writer makes the curve of a null curve field.
		BytesOf(fields);
		AnimationCurveTpl<float>* curve = CurveOf(instance, "curve");
		EXPECT_NE(nullptr, curve);
		if (curve != nullptr)
		{
			curve->GetKeys().push_back(AnimationCurveTpl<float>::Keyframe(0.0f, 1.0f));
			curve->GetKeys().push_back(AnimationCurveTpl<float>::Keyframe(2.5f, -3.0f));
			curve->GetKeys().back().outSlope = 0.75f;
			curve->SetInfinityCodes(AnimationCurveTpl<float>::kInternalPingPong, AnimationCurveTpl<float>::kInternalRepeat);
		}
		return fields;
	}

	// The curve's stored form as text.
	static std::string DescribeCurve(const AnimationCurveTpl<float>* curve)
	{
		if (curve == nullptr)
			return "no curve";
		std::ostringstream text;
		for (const AnimationCurveTpl<float>::Keyframe& key : curve->GetKeys())
			text << "(" << key.time << " " << key.value << " " << key.inSlope << " " << key.outSlope << ") ";
		text << curve->GetPreInfinityCode() << " " << curve->GetPostInfinityCode();
		return text.str();
	}
};

// The script's fields follow the component's own, with the type names, meta
// flags and alignment of their kinds; fields of kinds that are not stored
// are absent.
TEST_F(ScriptFieldTransferTest, EveryFieldKindIsDescribedAsTheGoldenTypeTree)
{
	MonoBehaviour& fields = Detached("FieldKinds");
	ASSERT_TRUE(fields.HasInstance());
	const std::string tree = TypeTreeToString(TreeOf(fields));
	const std::string golden = ReadTextFile(std::string(VORLAN_SOURCE_DIR) + "/Runtime/Mono/TestData/FieldKinds.typetree");
	EXPECT_EQ(golden, tree);
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// A component without an instance stores only the engine's fields.
TEST_F(ScriptFieldTransferTest, AComponentWithoutAnInstanceStoresOnlyItsOwnFields)
{
	MonoBehaviour& empty = Detached(static_cast<MonoScript*>(nullptr));
	const TypeTree tree = TreeOf(empty);
	EXPECT_TRUE(ScriptFieldNames(tree).empty());
	EXPECT_EQ("m_Name", tree.m_Children.back().m_Name);
}

// Base classes come first; each class of the chain stores its own private
// fields only when it carries the attribute itself.
TEST_F(ScriptFieldTransferTest, AClassChainStoresItsBaseFieldsFirstEachWithItsOwnPrivateFields)
{
	MonoBehaviour& derived = Detached("FieldDerived");
	EXPECT_EQ((std::vector<std::string>{ "baseValue", "basePrivate", "derivedValue" }), ScriptFieldNames(TreeOf(derived)));
	MonoBehaviour& asset = Detached("FieldAsset");
	EXPECT_EQ((std::vector<std::string>{ "amount", "title" }), ScriptFieldNames(TreeOf(asset)));
}

// Every reader gets back what the writer wrote: the streamed readers in
// either byte order, the safe reader against the stored tree in either byte
// order. Small enums and their neighbours keep their values; the read
// component writes the same bytes again.
TEST_F(ScriptFieldTransferTest, EveryReaderReadsBackWhatTheWriterWrote)
{
	Vorlan::GameObject& target = MakeGameObject("Target");
	MonoBehaviour& source = FilledFieldKinds(TransformOf(target));
	const std::string expected = Describe(source);
	ASSERT_NE(std::string::npos, expected.find("sizeClass=Small\noffset=Ahead\n")) << expected;
	const std::string expectedCurve = DescribeCurve(CurveOf(source.GetInstance(), "curve"));
	const TypeTree tree = TreeOf(source);
	const std::vector<UInt8> bytes = BytesOf(source);
	const std::vector<UInt8> swapped = Swapped(tree, bytes);
	ASSERT_NE(bytes, swapped);

	struct Reader
	{
		const char* name;
		std::function<bool(Object&)> read;
	};
	const Reader readers[] = {
		{ "streamed", [&](Object& o) { std::vector<UInt8> b = bytes; return StreamedReadObject<false>(o, b); } },
		{ "streamed, swapped", [&](Object& o) { std::vector<UInt8> b = swapped; return StreamedReadObject<true>(o, b); } },
		{ "safe", [&](Object& o) { std::vector<UInt8> b = bytes; return SafeReadObject(o, tree, b); } },
		{ "safe, swapped", [&](Object& o) { std::vector<UInt8> b = swapped; return SafeReadObject(o, tree, b, true); } },
	};
	for (const Reader& reader : readers)
	{
		SCOPED_TRACE(reader.name);
		MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
		EXPECT_FALSE(reader.read(read));
		ASSERT_TRUE(read.HasInstance());
		// The reference to itself now names the source, whose name it reads.
		EXPECT_EQ(expected, Describe(read));
		EXPECT_EQ(expectedCurve, DescribeCurve(CurveOf(read.GetInstance(), "curve")));
		EXPECT_EQ(bytes, BytesOf(read));
	}
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// Stored in a file with the objects it refers to, in either byte order, a
// script component loads with its fields and its references to the loaded
// objects.
TEST_F(ScriptFieldTransferTest, AScriptComponentRoundTripsThroughAFileInEitherByteOrder)
{
	Vorlan::GameObject& holder = MakeGameObject("Holder");
	Vorlan::GameObject& target = MakeGameObject("Target");
	MonoScript& script = GlobalScript("FieldKinds");
	MonoBehaviour& fields = AddScript(holder, script);
	MonoObject* instance = fields.GetInstance();
	void* arguments[] = { ObjectToMonoObjectImpl(&TransformOf(target)), instance };
	Call(instance, "Fill", arguments);
	// The first transfer makes the curve.
	BytesOf(fields);
	const std::string expected = Describe(fields);

	const std::vector<Object*> stored = { &holder, &TransformOf(holder), &fields, &target, &TransformOf(target), &script };
	for (bool bigEndian : { false, true })
	{
		SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
		const std::string path = bigEndian ? "fields-big" : "fields-little";
		std::map<int, int> fileIDs;
		for (Object* object : stored)
			fileIDs[object->GetInstanceID()] = static_cast<int>(fileIDs.size()) + 1;
		SerializedFileWriter writer(path, SerializedFile::kCurrentFileVersion, bigEndian);
		writer.SetReferenceResolver([&](int instanceID, std::string* pathName, int* fileID) {
			*pathName = path;
			*fileID = fileIDs.count(instanceID) != 0 ? fileIDs[instanceID] : 0;
			return *fileID != 0;
		});
		for (Object* object : stored)
			ASSERT_TRUE(writer.AddObject(*object, fileIDs[object->GetInstanceID()]));
		std::vector<UInt8> file;
		ASSERT_TRUE(writer.WriteToMemory(&file));

		std::unique_ptr<PathNamePersistentManager> manager = std::make_unique<PathNamePersistentManager>(0, 2);
		manager->LoadMemoryStream(path, file.data(), static_cast<int>(file.size()));
		manager->LoadFileCompletely(path, nullptr, -1);
		MonoBehaviour* loaded = dynamic_cast<MonoBehaviour*>(Object::IDToPointer(manager->GetInstanceIDFromPathAndFileID(path, fileIDs[fields.GetInstanceID()])));
		ASSERT_NE(nullptr, loaded);
		ASSERT_NE(&fields, loaded);
		ASSERT_TRUE(loaded->HasInstance());
		// The self-reference names the loaded component, on the loaded
		// "Holder"; the target is the loaded "Target".
		EXPECT_EQ(expected, Describe(*loaded));
		MonoObject* loadedTarget = Get<MonoObject*>(loaded->GetInstance(), "target");
		ASSERT_NE(nullptr, loadedTarget);
		EXPECT_NE(&TransformOf(target), GetWrapperNativePointer(loadedTarget));
		EXPECT_EQ(loaded->GetInstance(), Get<MonoObject*>(loaded->GetInstance(), "partner"));
		DestroyPersistentManager(manager);
	}
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// Data of an older version of a script: a field it lacks keeps the value the
// constructor gave it; a field stored with another type is converted as the
// safe reader converts engine fields (or keeps its value when no conversion
// exists); a reference matches whatever class its field now declares.
TEST_F(ScriptFieldTransferTest, AnOlderLayoutKeepsConstructorValuesAndConvertsChangedTypes)
{
	Vorlan::GameObject& target = MakeGameObject("Target");
	MonoScript& script = GlobalScript("FieldVersionOne");
	MonoBehaviour& old = Detached(&script);
	MonoObject* oldInstance = old.GetInstance();
	Set<int>(oldInstance, "kept", 5);
	SetObject(oldInstance, "retyped", ObjectToMonoObjectImpl(&TransformOf(target)));
	const TypeTree tree = TreeOf(old);
	std::vector<UInt8> bytes = BytesOf(old);

	// The same script asset, now of the newer class.
	ASSERT_TRUE(script.Rebuild(AnyTestClass("FieldVersionTwo"), nullptr, *m_Manager));
	MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
	EXPECT_FALSE(SafeReadObject(read, tree, bytes));
	MonoObject* instance = read.GetInstance();
	ASSERT_NE(nullptr, instance);

	EXPECT_EQ(5, Get<int>(instance, "kept"));
	EXPECT_EQ(2.5, Get<double>(instance, "widened"));
	EXPECT_EQ(200, Get<UInt8>(instance, "narrowed"));
	const Vector2f flattened = Get<Vector2f>(instance, "flattened");
	EXPECT_EQ(Vector2f(1.0f, 2.0f), flattened);
	EXPECT_EQ(ObjectToMonoObjectImpl(&TransformOf(target)), Get<MonoObject*>(instance, "retyped"));
	MonoArray* numbers = Get<MonoArray*>(instance, "numbers");
	ASSERT_EQ(2, mono_array_length_safe(numbers));
	EXPECT_EQ(2, mono_array_get(numbers, int, 1));
	// Not stored: the constructor's values; no conversion from a string.
	EXPECT_EQ("constructor value", MonoStringToCpp(Get<MonoString*>(instance, "added")));
	EXPECT_EQ(77, Get<int>(instance, "addedNumber"));
	EXPECT_EQ(5, Get<int>(instance, "mismatched"));
	// A nested class is made by any read, with its constructor's values.
	MonoObject* settings = Get<MonoObject*>(instance, "addedSettings");
	ASSERT_NE(nullptr, settings);
	EXPECT_EQ(3, Get<int>(settings, "count"));
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// A null string is written as the empty string and read back as the empty
// string; a null curve and a null nested class are made by any transfer,
// the writer's included.
TEST_F(ScriptFieldTransferTest, NullStringsCurvesAndNestedClassesAreFilledByTheTransfers)
{
	MonoBehaviour& fields = Detached("FieldKinds");
	MonoObject* instance = fields.GetInstance();
	SetObject(instance, "text", nullptr);
	ASSERT_EQ(nullptr, Get<MonoObject*>(instance, "curve"));
	ASSERT_EQ(nullptr, Get<MonoObject*>(instance, "settings"));
	std::vector<UInt8> bytes = BytesOf(fields);
	EXPECT_NE(nullptr, CurveOf(instance, "curve"));
	MonoObject* settings = Get<MonoObject*>(instance, "settings");
	ASSERT_NE(nullptr, settings);
	EXPECT_EQ("settings", MonoStringToCpp(Get<MonoString*>(settings, "label")));
	EXPECT_EQ(nullptr, Get<MonoObject*>(instance, "text"));

	MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
	EXPECT_FALSE(StreamedReadObject<false>(read, bytes));
	MonoString* text = Get<MonoString*>(read.GetInstance(), "text");
	ASSERT_NE(nullptr, text);
	EXPECT_EQ("", MonoStringToCpp(text));
}

// A stored reference resolves to null in a field whose class the object is
// not (a game object in a transform field, one script in another's field),
// and to the object in a field of one of its base classes.
TEST_F(ScriptFieldTransferTest, AReferenceIsStoredIntoAFieldOnlyWhenItsObjectIsOfTheFieldsClass)
{
	Vorlan::GameObject& go = MakeGameObject("Thing");
	MonoBehaviour& link = AddScript(go, GlobalScript("FieldLinkScript"));
	MonoScript& script = GlobalScript("FieldRefOld");
	MonoBehaviour& old = Detached(&script);
	SetObject(old.GetInstance(), "thing", ObjectToMonoObjectImpl(&go));
	SetObject(old.GetInstance(), "kept", ObjectToMonoObjectImpl(&TransformOf(go)));
	SetObject(old.GetInstance(), "script", link.GetInstance());
	const TypeTree tree = TreeOf(old);
	const std::vector<UInt8> bytes = BytesOf(old);

	ASSERT_TRUE(script.Rebuild(AnyTestClass("FieldRefNew"), nullptr, *m_Manager));
	for (bool safe : { false, true })
	{
		SCOPED_TRACE(safe ? "safe" : "streamed");
		MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
		std::vector<UInt8> copy = bytes;
		EXPECT_FALSE(safe ? SafeReadObject(read, tree, copy) : StreamedReadObject<false>(read, copy));
		MonoObject* instance = read.GetInstance();
		ASSERT_NE(nullptr, instance);
		EXPECT_EQ(nullptr, Get<MonoObject*>(instance, "thing"));
		EXPECT_EQ(ObjectToMonoObjectImpl(&TransformOf(go)), Get<MonoObject*>(instance, "kept"));
		EXPECT_EQ(nullptr, Get<MonoObject*>(instance, "script"));
	}
}

// A reference to a class of any name length is stored under its full name;
// an abstract nested class is not stored (it has no objects to read into);
// a bool reads back as 0 or 1 whatever byte was stored.
TEST_F(ScriptFieldTransferTest, LongClassNamesAbstractClassesAndStoredBoolBytes)
{
	MonoBehaviour& edges = Detached("FieldEdgeCases");
	const TypeTree tree = TreeOf(edges);
	EXPECT_EQ((std::vector<std::string>{ "flag", "target" }), ScriptFieldNames(tree));
	const std::string longName = "FieldTargetWithAVeryLongNameThatGoesOnAndOnWellPastOneHundredAndTwentyCharactersSoThatNoFixedBufferForItsTypeNameCouldHoldIt";
	ASSERT_GT(longName.size(), 120u);
	EXPECT_EQ("PPtr<$" + longName + ">", tree.m_Children.back().m_Type);

	std::vector<UInt8> bytes = BytesOf(edges);
	const TypeTree* flag = FindAttributeInTypeTree(tree, "flag");
	ASSERT_NE(nullptr, flag);
	// The bool follows the engine's fields and the script's name: the byte
	// before the aligned reference.
	const size_t flagOffset = bytes.size() - 8 - 4;
	ASSERT_EQ(0, bytes[flagOffset]);
	bytes[flagOffset] = 5;
	for (bool safe : { false, true })
	{
		MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
		std::vector<UInt8> copy = bytes;
		EXPECT_FALSE(safe ? SafeReadObject(read, tree, copy) : StreamedReadObject<false>(read, copy));
		EXPECT_EQ(1, Get<UInt8>(read.GetInstance(), "flag")) << safe;
	}
}

// Classes that hold each other are stored kMaxScriptNestingDepth classes
// deep and no deeper, also through arrays; the data of such a script still
// reads back.
TEST_F(ScriptFieldTransferTest, CyclesOfNestedClassesEndAtTheDepthLimit)
{
	struct Case
	{
		const char* script;
		const char* link; // the field that leads one class deeper
	};
	const Case cases[] = { { "FieldCycleScript", "next" }, { "FieldTreeScript", "data" } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.script);
		MonoBehaviour& cycle = Detached(c.script);
		const TypeTree tree = TreeOf(cycle);
		int depth = 0;
		const TypeTree* node = &tree.m_Children.back();
		while (node != nullptr)
		{
			++depth;
			const TypeTree* next = nullptr;
			std::function<void(const TypeTree&)> find = [&](const TypeTree& parent) {
				for (const TypeTree& child : parent.m_Children)
				{
					if (child.m_Name == c.link && next == nullptr)
						next = &child;
					else if (child.m_Type == "vector" || child.m_Type == "Array" || child.m_IsArray != 0 || child.m_Type == "FieldTreeNode")
						find(child);
				}
			};
			find(*node);
			node = next;
		}
		EXPECT_EQ(kMaxScriptNestingDepth, depth);

		std::vector<UInt8> bytes = BytesOf(cycle);
		MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
		EXPECT_FALSE(SafeReadObject(read, tree, bytes));
		EXPECT_EQ(bytes, BytesOf(read));
	}
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// A nested object whose constructor throws is logged and used as it is.
TEST_F(ScriptFieldTransferTest, ANestedConstructorThatThrowsIsLoggedAndItsObjectKept)
{
	MonoBehaviour& throwing = Detached("FieldThrowingScript");
	// Script exceptions go straight to the console.
	testing::internal::CaptureStdout();
	BytesOf(throwing);
	const std::string console = testing::internal::GetCapturedStdout();
	MonoObject* settings = Get<MonoObject*>(throwing.GetInstance(), "settings");
	ASSERT_NE(nullptr, settings);
	EXPECT_EQ(5, Get<int>(settings, "value"));
	EXPECT_NE(std::string::npos, console.find("InvalidOperationException: thrown by a nested constructor")) << console;
	// An empty array makes no element.
	EXPECT_EQ(0, mono_array_length_safe(Get<MonoArray*>(throwing.GetInstance(), "list")));
}

// A skin stores its text-editing settings under their own names, in their
// order, and a skin read back against its stored tree has the values that
// were written (not the constructor's).
TEST_F(ScriptFieldTransferTest, ASkinStoresItsTextEditingSettingsUnderTheirNames)
{
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	script->Init("", 0, "GUISkin", "Vorlan Engine Special", false);
	script->SetName("GUISkin");
	m_Owned.insert(m_Owned.begin(), script->GetInstanceID());
	m_Manager->m_Scripts.insert(PPtr<MonoScript>(script));
	ASSERT_TRUE(script->Rebuild(*m_Manager));
	MonoBehaviour& skin = Detached(script);
	ASSERT_TRUE(skin.HasInstance());
	const TypeTree tree = TreeOf(skin);
	const TypeTree* settings = FindAttributeInTypeTree(tree, "m_Settings");
	ASSERT_NE(nullptr, settings);
	std::vector<std::string> names;
	for (const TypeTree& child : settings->m_Children)
		names.push_back(child.m_Name);
	EXPECT_EQ((std::vector<std::string>{ "wordSelectOnDoubleClick", "lineSelectOnTripleClick", "cursorColor", "cursorFlashSpeed", "selectionColor" }), names);

	MonoObject* written = Get<MonoObject*>(skin.GetInstance(), "m_Settings");
	ASSERT_NE(nullptr, written);
	Set(written, "wordSelectOnDoubleClick", false);
	Set(written, "lineSelectOnTripleClick", false);
	Set(written, "cursorFlashSpeed", 0.25F);
	std::vector<UInt8> bytes = BytesOf(skin);
	MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
	EXPECT_FALSE(SafeReadObject(read, tree, bytes));
	ASSERT_TRUE(read.HasInstance());
	MonoObject* stored = Get<MonoObject*>(read.GetInstance(), "m_Settings");
	ASSERT_NE(nullptr, stored);
	EXPECT_FALSE(Get<bool>(stored, "wordSelectOnDoubleClick"));
	EXPECT_FALSE(Get<bool>(stored, "lineSelectOnTripleClick"));
	EXPECT_EQ(0.25F, Get<float>(stored, "cursorFlashSpeed"));
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
}

// The corpus of the script-field fuzz target (Fuzz/ScriptFieldFuzzer.cpp):
// components of its scripts with every reader, the stored trees of their own
// scripts or of an older version. Run by hand when the stored forms change.
class ScriptFieldFuzzCorpus : public ScriptFieldTransferTest
{
protected:
	static std::string CorpusFolder() { return std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/ScriptField/"; }

	// A component of fuzz script index, before its bytes are taken.
	MonoBehaviour& Component(int index)
	{
		return Detached(static_cast<MonoScript*>(Object::IDToPointer(ScriptFieldFuzzScriptID(index))));
	}

	void Write(const char* name, int options, const TypeTree* tree, const std::vector<UInt8>& bytes)
	{
		const std::vector<UInt8> input = MakeScriptFieldFuzzInput(options, tree, bytes);
		std::ofstream out(CorpusFolder() + name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
		ASSERT_TRUE(out.good()) << name;
	}
};

TEST_F(ScriptFieldFuzzCorpus, DISABLED_WriteCorpus)
{
	ProduceScriptFieldFuzzObjects(*m_Manager);
	Transform& target = *static_cast<Transform*>(Object::IDToPointer(kScriptFieldFuzzTransformID));
	const auto script = [](int index) { return index << kScriptFieldFuzzScriptShift; };

	MonoBehaviour& kinds = Component(0);
	void* fill[] = { ObjectToMonoObjectImpl(&target), nullptr };
	Call(kinds.GetInstance(), "Fill", fill);
	const TypeTree kindsTree = TreeOf(kinds);
	const std::vector<UInt8> kindsBytes = BytesOf(kinds);
	Write("field-kinds-safe", script(0) | kScriptFieldFuzzSafe, nullptr, kindsBytes);
	Write("field-kinds-streamed", script(0) | kScriptFieldFuzzStreamed, nullptr, kindsBytes);
	Write("field-kinds-streamed-swapped", script(0) | kScriptFieldFuzzStreamedSwapped, nullptr, Swapped(kindsTree, kindsBytes));
	Write("field-kinds-safe-swapped-tree", script(0) | kScriptFieldFuzzSafeSwapped, &kindsTree, Swapped(kindsTree, kindsBytes));

	MonoBehaviour& arrays = Component(1);
	Write("array-layout-streamed", script(1) | kScriptFieldFuzzStreamed, nullptr, BytesOf(arrays));
	const TypeTree arraysTree = TreeOf(arrays);
	Write("array-layout-safe-tree", script(1) | kScriptFieldFuzzSafe, &arraysTree, BytesOf(arrays));

	MonoBehaviour& tree = Component(2);
	BytesOf(tree);
	MonoObject* root = Get<MonoObject*>(tree.GetInstance(), "root");
	SetObject(root, "children", mono_array_new(mono_domain_get(), AnyTestClass("FieldTreeNode"), 2));
	Write("tree-nodes-safe", script(2) | kScriptFieldFuzzSafe, nullptr, BytesOf(tree));
	Write("cycle-streamed", script(3) | kScriptFieldFuzzStreamed, nullptr, BytesOf(Component(3)));
	Write("derived-safe", script(4) | kScriptFieldFuzzSafe, nullptr, BytesOf(Component(4)));

	// The older version's layout under the newer version's script.
	MonoScript& newer = *static_cast<MonoScript*>(Object::IDToPointer(ScriptFieldFuzzScriptID(5)));
	ASSERT_TRUE(newer.Rebuild(AnyTestClass("FieldVersionOne"), nullptr, *m_Manager));
	MonoBehaviour& older = Detached(&newer);
	SetObject(older.GetInstance(), "retyped", ObjectToMonoObjectImpl(&target));
	const TypeTree olderTree = TreeOf(older);
	const std::vector<UInt8> olderBytes = BytesOf(older);
	ASSERT_TRUE(newer.Rebuild(AnyTestClass("FieldVersionTwo"), nullptr, *m_Manager));
	Write("version-one-as-two-tree", script(5) | kScriptFieldFuzzSafe, &olderTree, olderBytes);

	MonoBehaviour& link = Component(6);
	MonoObject* instance = link.GetInstance();
	SetObject(instance, "child", ObjectToMonoObjectImpl(&target));
	SetObject(instance, "self", ObjectToMonoObjectImpl(Object::IDToPointer(kScriptFieldFuzzGameObjectID)));
	MonoArray* children = mono_array_new(mono_domain_get(), mono_object_get_class(ObjectToMonoObjectImpl(&target)), 2);
	mono_array_setref(children, 0, ObjectToMonoObjectImpl(&target));
	SetObject(instance, "children", children);
	SetObject(instance, "settingsList", mono_array_new(mono_domain_get(), AnyTestClass("FieldSettings"), 2));
	Write("link-streamed", script(6) | kScriptFieldFuzzStreamed, nullptr, BytesOf(link));

	testing::internal::CaptureStdout();
	const std::vector<UInt8> throwing = BytesOf(Component(7));
	testing::internal::GetCapturedStdout();
	Write("throwing-safe", script(7) | kScriptFieldFuzzSafe, nullptr, throwing);

	// A skin with every built-in style, one with a padding, a border and a
	// text colour.
	MonoBehaviour& skin = Component(kScriptFieldFuzzSkinScript);
	Call(skin.GetInstance(), "FillMissingStyles", nullptr);
	MonoObject* button = Get<MonoObject*>(skin.GetInstance(), "m_Button");
	ASSERT_NE(nullptr, button);
	Set(Get<MonoObject*>(button, "m_Padding"), "m_Left", 4);
	Set(Get<MonoObject*>(button, "m_Border"), "m_Top", 6);
	Set(button, "m_Alignment", 4);
	Write("gui-skin-streamed", script(kScriptFieldFuzzSkinScript) | kScriptFieldFuzzStreamed, nullptr, BytesOf(skin));
	Write("gui-skin-safe", script(kScriptFieldFuzzSkinScript) | kScriptFieldFuzzSafe, nullptr, BytesOf(skin));

	for (int i = 0; i < kScriptFieldFuzzScriptCount; ++i)
		m_Owned.insert(m_Owned.begin(), ScriptFieldFuzzScriptID(i));
	m_Owned.push_back(kScriptFieldFuzzGameObjectID);
}
}
