#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"

namespace
{
class TextAssetTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	template<class T>
	T* Make()
	{
		T* object = static_cast<T*>(Object::Produce(T::kClassID));
		object->Reset();
		m_Objects.push_back(object);
		return object;
	}

	void TearDown() override
	{
		for (Object* object : m_Objects)
			DestroyObject(object);
	}

	std::vector<Object*> m_Objects;
};

std::vector<std::string> TopLevelFields(Object& object)
{
	TypeTree tree;
	GenerateTypeTree(object, &tree, 0);
	std::vector<std::string> names;
	for (const TypeTree& child : tree.m_Children)
		names.push_back(child.m_Name);
	return names;
}
}

// A text asset read back from a serialized file keeps its text byte for
// byte (line breaks and zero bytes included) and its path name.
TEST_F(TextAssetTest, FileKeepsTextAndPathByteForByte)
{
	const std::string text("line one\r\nline two\n\ttabbed\0after a zero\n", 41);
	TextAsset* source = Make<TextAsset>();
	source->SetName("Readme");
	source->SetScript(text);
	source->SetPathName("Assets/Texts/Readme.txt");

	SerializedFileWriter writer("texts");
	ASSERT_TRUE(writer.AddObject(*source, 1));
	MemoryFile file(WriteFileBytes(writer));
	ASSERT_TRUE(file.opened);
	bool readSafely = true;
	Object* read = file.file.ReadObject(1, 0, kCreateObjectDefault, nullptr, &readSafely);
	ASSERT_TRUE(read != nullptr);
	m_Objects.push_back(read);
	EXPECT_FALSE(readSafely);
	TextAsset& asset = static_cast<TextAsset&>(*read);
	EXPECT_EQ(41u, asset.GetScript().size());
	EXPECT_EQ(text, asset.GetScript());
	EXPECT_EQ("Assets/Texts/Readme.txt", asset.GetPathName());
	EXPECT_EQ("Readme", asset.GetName());
	EXPECT_EQ("", asset.GetScriptClassName());
	EXPECT_EQ(0u, m_Log.Count());
}

// Each string is its length and characters, padded to a multiple of 4: the
// 5-byte text is followed by 3 zero bytes before the path name's length.
TEST_F(TextAssetTest, StoredFormPadsEachString)
{
	TextAsset* asset = Make<TextAsset>();
	asset->SetName("abc");
	asset->SetScript("hello");
	asset->SetPathName("p");
	std::vector<UInt8> bytes;
	WriteObjectToVector(*asset, &bytes, 0);
	EXPECT_EQ((std::vector<UInt8>{
		3, 0, 0, 0, 'a', 'b', 'c', 0,
		5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0,
		1, 0, 0, 0, 'p', 0, 0, 0 }), bytes);
}

TEST_F(TextAssetTest, SetScriptMarksChangedAndSetScriptDontDirtyDoesNot)
{
	TextAsset* asset = Make<TextAsset>();
	asset->SetChangeTrackingBits(0);
	asset->SetScriptDontDirty("quiet");
	EXPECT_EQ("quiet", asset->GetScript());
	EXPECT_EQ(0, asset->GetChangeTrackingBits());
	EXPECT_TRUE(asset->SetScript("loud"));
	EXPECT_EQ("loud", asset->GetScript());
	EXPECT_EQ(3, asset->GetChangeTrackingBits());
}

// The classes built on text assets store their own fields: a script asset
// leaves the text out, a shader (and a CG program) starts with the text
// asset's three fields.
TEST_F(TextAssetTest, DerivedClassesStoreTheirFields)
{
	struct Case
	{
		int classID;
		std::vector<std::string> leadingFields;
	};
	const Case cases[] = {
		{ ClassID::kTextAsset, { "m_Name", "m_Script", "m_PathName" } },
		{ ClassID::kShader, { "m_Name", "m_Script", "m_PathName" } },
		{ ClassID::kCGProgram, { "m_Name", "m_Script", "m_PathName" } },
		{ ClassID::kMonoScript, { "m_Name", "m_PathName", "m_ClassName", "m_AssemblyIdentifier", "m_IsEditorScript" } },
	};
	for (const Case& c : cases)
	{
		Object* object = Object::Produce(c.classID);
		ASSERT_TRUE(object != nullptr);
		m_Objects.push_back(object);
		EXPECT_TRUE(object->IsDerivedFrom(ClassID::kTextAsset));
		std::vector<std::string> fields = TopLevelFields(*object);
		ASSERT_GE(fields.size(), c.leadingFields.size()) << c.classID;
		fields.resize(c.leadingFields.size());
		EXPECT_EQ(c.leadingFields, fields) << c.classID;
	}
	EXPECT_EQ(5u, TopLevelFields(*m_Objects.back()).size());
}
