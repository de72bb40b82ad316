#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
class MonoScriptTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }
};
}

// A script asset: Init takes the text, class, assembly and flag and marks it
// changed; the file keeps everything but the text.
TEST_F(MonoScriptTest, StoresAllButItsText)
{
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	EXPECT_EQ(kScriptTypeNotInitialized, script->GetScriptType());
	script->SetChangeTrackingBits(0);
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
	EXPECT_EQ("", loaded.GetScript());
	EXPECT_EQ("Door", loaded.GetName());
	EXPECT_EQ("Assets/Door.cs", loaded.GetPathName());
	EXPECT_EQ("Door", loaded.GetScriptClassName());
	EXPECT_EQ("Assembly-CSharp", loaded.GetAssemblyIdentifier());
	EXPECT_TRUE(loaded.IsEditorScript());
	EXPECT_EQ(0u, m_Log.Count());
	DestroyObject(script);
	DestroyObject(read);
}
