/*
 * Tests PackWebStream on built content. The data is packed, fed to a VorlanWebStream in growing
 * prefixes, and each unpacked file is compared with its copy on disk. The unpacked files are then
 * loaded as serialized files to check that they resolve resources and shaders. A second test
 * checks that an empty or missing folder is refused with a logged error. Each test ends by
 * counting the fixture's m_Log messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Content/Content.h"
#include "Tests/Content/ContentNames.h"
#include "Tests/Content/Shaders.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace
{
class WebStreamPackerTest : public LogCaptureTest
{
protected:
	// Each test starts with the object model set up for tests, because building and loading both
	// produce registered classes.
	void SetUp() override { InitializeObjectModelForTests(); }
	// Building replaces the process-wide tag and layer tables.
	void TearDown() override { RegisterDefaultTagsAndLayerMasks(); }
};

std::vector<UInt8> ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<UInt8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}

// The built data folder (the first scene's), packed into a web stream and
// fed in 97-byte chunks, unpacks into the same files; "mainData", the shared
// assets and the resources open from the stream as serialized files: the
// resource manager of "mainData" finds the text resources by path, and its
// shader name map finds the content's shaders.
TEST_F(WebStreamPackerTest, BuiltDataTravelsInAWebStream)
{
	TemporaryFolder folder;
	{
		// The builder is scoped so that it is destroyed once its files are written and before the
		// folder is packed.
		DataBuilder builder;
		BuildAllContent(builder, GetFirstSceneFileRecipes());
		ASSERT_TRUE(builder.WriteAll(folder.Path()));
	}
	std::vector<UInt8> bytes;
	ASSERT_TRUE(PackWebStream(folder.Path(), &bytes));

	VorlanWebStream* stream = new VorlanWebStream();
	// This Retain is balanced by the Release at the end of the test.
	stream->Retain();
	// Each call passes the whole prefix received so far, not just the new 97 bytes. For 200 bytes
	// the lengths are 97, 194 and then 200, and only the last call has the final flag set.
	for (size_t length = 97;; length = std::min(length + 97, bytes.size()))
	{
		stream->UpdateProgress(bytes.data(), static_cast<int>(std::min(length, bytes.size())), length >= bytes.size());
		if (length >= bytes.size())
			break;
	}
	ASSERT_TRUE(stream->IsReady());
	// ASSERT_STREQ treats two null pointers as equal, so this passes only when there is no error
	// text.
	ASSERT_STREQ(nullptr, stream->GetError());
	const DecompressedDataFile::FileTable& files = stream->GetCompressedFile()->GetFiles();
	std::vector<std::string> names;
	for (const auto& entry : files)
	{
		names.push_back(entry.first);
		const std::vector<UInt8> onDisk = ReadFile(folder.Path(entry.first));
		// Each unpacked entry must match, byte for byte, the built file of the same name.
		EXPECT_EQ(onDisk, std::vector<UInt8>(entry.second.data, entry.second.data + entry.second.size)) << entry.first;
	}
	// Exactly these four entries in table order, so no extra or missing file is accepted.
	EXPECT_EQ((std::vector<std::string>{ "mainData", "resources.assets", "sharedassets.assets", "vorlan default resources" }), names);

	{
		PathNamePersistentManager manager(0, 2);
		const DecompressedDataFile::Data& mainData = files.at(kMainData);
		// The manager reads from the stream's own buffers. The stream is released only after this
		// block ends and the loaded objects are destroyed.
		manager.LoadMemoryStream(kMainData, const_cast<UInt8*>(mainData.data), mainData.size);
		const DecompressedDataFile::Data& resourceFile = files.at(kResourcesFileName);
		manager.LoadMemoryStream(kResourcesFileName, const_cast<UInt8*>(resourceFile.data), resourceFile.size);
		const DecompressedDataFile::Data& sharedFile = files.at(kSharedAssetsFileName);
		manager.LoadMemoryStream(kSharedAssetsFileName, const_cast<UInt8*>(sharedFile.data), sharedFile.size);
		// The resource manager is looked up in mainData at file ID
		// ManagerContext::kResourceManager + 1.
		ResourceManager* resources = PPtr<ResourceManager>::FromInstanceID(manager.GetInstanceIDFromPathAndFileID(kMainData, ManagerContext::kResourceManager + 1));
		ASSERT_TRUE(resources != nullptr);
		for (const ContentNames::TextResource& expected : ContentNames::kTextResources)
		{
			ResourceManager::range found = resources->GetPathRange(expected.resourcePath);
			// Each resource path must map to exactly one object, so a duplicate entry fails as
			// well as a missing one.
			ASSERT_EQ(1, std::distance(found.first, found.second)) << expected.resourcePath;
			TextAsset* text = PPtr<TextAsset>::FromInstanceID(found.first->second.GetInstanceID());
			ASSERT_TRUE(text != nullptr);
			EXPECT_EQ(expected.name, text->GetName());
			EXPECT_EQ(expected.pathName, text->GetPathName());
			EXPECT_EQ(expected.text, text->GetScript());
		}
		ScriptMapper* mapper = PPtr<ScriptMapper>::FromInstanceID(manager.GetInstanceIDFromPathAndFileID(kMainData, ManagerContext::kScriptMapper + 1));
		ASSERT_TRUE(mapper != nullptr);
		for (const ContentShaderFile& expected : GetFirstSceneShaderFiles())
		{
			Shader* shader = mapper->GetShader(expected.shaderName);
			ASSERT_TRUE(shader != nullptr) << expected.shaderName;
			EXPECT_EQ(expected.shaderName, shader->GetName());
		}
		// Loaded objects are destroyed before the manager goes out of scope.
		DestroyLoadedObjects(manager);
	}
	stream->Release();
	// On failure the first logged message is printed, to show what went wrong.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(WebStreamPackerTest, EmptyOrMissingFolderIsRefused)
{
	TemporaryFolder folder;
	std::vector<UInt8> bytes;
	EXPECT_FALSE(PackWebStream(folder.Path(), &bytes));
	EXPECT_FALSE(PackWebStream(folder.Path("missing"), &bytes));
	// The empty folder and the missing path are each refused with one logged message, two in all.
	EXPECT_EQ(2u, m_Log.Count());
	EXPECT_TRUE(m_Log.Contains("No files to pack into a web stream in "));
}
