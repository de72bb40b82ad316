#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleTestSupport.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Serialize/VorlanWebStreamWriter.h"
#include "Tests/LogCapture.h"

namespace
{
typedef std::vector<UInt8> Bytes;

// Text that LZMA cannot shrink much, so the stream spans many chunks.
std::string NoiseText(size_t size, UInt32 seed)
{
	std::string text(size, ' ');
	UInt32 state = seed * 2654435761u + 7;
	for (size_t i = 0; i < size; i++)
	{
		state = state * 1664525u + 1013904223u;
		text[i] = static_cast<char>((state >> 24) % 60 + '!');
	}
	return text;
}

class AssetBundleTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_Manager.reset();
		m_Manager.reset(new PathNamePersistentManager(0, 2));
	}

	void TearDown() override { DestroyPersistentManager(m_Manager); }

	// Two serialized files packed into a web stream. "CAB-main": the bundle
	// (file ID 1), the text "Readme" (2), the game object "Lamp" (3) and its
	// transform (4). "CAB-texts": two texts "Poem" (1, 2). The bundle lists
	// "textures/readme", "texts/poem" twice and "prefabs/lamp"; its main
	// asset is the readme.
	// body: receives the stream's decompressed body when given.
	Bytes PackBundleStream(Bytes* body = nullptr)
	{
		m_Poems = { NoiseText(1200, 1), NoiseText(900, 2) };
		std::map<int, std::pair<std::string, int>> stored;
		auto text = [&](const std::string& name, const std::string& script, const std::string& path, int fileID) {
			TextAsset* asset = static_cast<TextAsset*>(Object::Produce(ClassID::kTextAsset));
			asset->SetName(name);
			asset->SetScript(script);
			stored[asset->GetInstanceID()] = { path, fileID };
			return asset;
		};
		TextAsset* readme = text("Readme", "Read me first.\n", "CAB-main", 2);
		TextAsset* poem1 = text("Poem", m_Poems[0], "CAB-texts", 1);
		TextAsset* poem2 = text("Poem", m_Poems[1], "CAB-texts", 2);
		Vorlan::GameObject* lamp = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject));
		lamp->Reset();
		lamp->SetName("Lamp");
		Transform* transform = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		transform->Reset();
		lamp->AddComponent(transform);
		stored[lamp->GetInstanceID()] = { "CAB-main", 3 };
		stored[transform->GetInstanceID()] = { "CAB-main", 4 };

		AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID::kAssetBundle));
		bundle->SetName("bundle");
		auto info = [](Object* asset) {
			AssetBundle::AssetInfo i;
			i.asset = asset;
			return i;
		};
		bundle->m_Container.insert({ "textures/readme", info(readme) });
		bundle->m_Container.insert({ "texts/poem", info(poem1) });
		bundle->m_Container.insert({ "texts/poem", info(poem2) });
		bundle->m_Container.insert({ "prefabs/lamp", info(lamp) });
		bundle->m_MainAsset = info(readme);
		stored[bundle->GetInstanceID()] = { "CAB-main", 1 };

		auto resolver = [&](int instanceID, std::string* path, int* fileID) {
			auto it = stored.find(instanceID);
			if (it == stored.end())
				return false;
			*path = it->second.first;
			*fileID = it->second.second;
			return true;
		};
		SerializedFileWriter main("CAB-main");
		main.SetReferenceResolver(resolver);
		EXPECT_TRUE(main.AddObject(*bundle, 1));
		EXPECT_TRUE(main.AddObject(*readme, 2));
		EXPECT_TRUE(main.AddObject(*lamp, 3));
		EXPECT_TRUE(main.AddObject(*transform, 4));
		SerializedFileWriter texts("CAB-texts");
		texts.SetReferenceResolver(resolver);
		EXPECT_TRUE(texts.AddObject(*poem1, 1));
		EXPECT_TRUE(texts.AddObject(*poem2, 2));

		VorlanWebStreamWriter stream;
		stream.AddFile("CAB-main", WriteFileBytes(main));
		stream.AddFile("CAB-texts", WriteFileBytes(texts));
		Bytes bytes;
		EXPECT_TRUE(stream.WriteToMemory(&bytes));
		if (body != nullptr)
			*body = stream.BuildBody();

		DestroyObject(bundle);
		DestroyObject(lamp);
		DestroyObject(readme);
		DestroyObject(poem1);
		DestroyObject(poem2);
		return bytes;
	}

	// A new stream holding one reference (the download's), fed in chunks.
	VorlanWebStream* Download(const Bytes& bytes, size_t chunk)
	{
		VorlanWebStream* stream = new VorlanWebStream();
		stream->Retain();
		for (size_t length = std::min(chunk, bytes.size());; length = std::min(length + chunk, bytes.size()))
		{
			stream->UpdateProgress(bytes.data(), static_cast<int>(length), length == bytes.size());
			if (length == bytes.size())
				break;
		}
		return stream;
	}

	int ID(const std::string& path, int fileID) { return m_Manager->GetInstanceIDFromPathAndFileID(path, fileID); }

	bool StreamOpen(const std::string& path)
	{
		const int pathID = m_Manager->InsertPathName(path, false);
		return pathID != -1 && m_Manager->GetStreamNameSpace(pathID).stream != nullptr;
	}

	std::vector<Object*> Resolve(const AssetBundle& bundle, const std::string& path)
	{
		std::vector<Object*> objects;
		for (AssetBundle::range r = bundle.GetPathRange(path); r.first != r.second; ++r.first)
			objects.push_back(r.first->second.asset);
		return objects;
	}

	std::unique_ptr<PathNamePersistentManager> m_Manager;
	std::vector<std::string> m_Poems;
};
}

// A downloaded stream fed in 97-byte chunks: its files open as serialized
// files, the bundle is the first file's object 1 and finds its assets by
// path, the same bundle comes back when asked again, and unloading ends the
// bundle and its files, with or without the objects loaded from them.
TEST_F(AssetBundleTest, BundleFromWebStreamLoadsFindsAndUnloads)
{
	const Bytes bytes = PackBundleStream();
	for (bool unloadAll : { false, true })
	{
		SetUp();
		VorlanWebStream* stream = Download(bytes, 97);
		ASSERT_TRUE(stream->IsReady());
		ASSERT_STREQ(nullptr, stream->GetError());

		AssetBundle* bundle = GetAssetBundleFromWebStream(*stream);
		ASSERT_TRUE(bundle != nullptr);
		const int bundleID = bundle->GetInstanceID();
		EXPECT_EQ(ID("CAB-main", 1), bundleID);
		EXPECT_EQ("bundle", bundle->GetName());
		EXPECT_EQ(stream, bundle->GetWebStream());
		EXPECT_EQ(bundleID, stream->GetAssetBundleInstanceID());
		EXPECT_EQ(bundle, GetAssetBundleFromWebStream(*stream));
		EXPECT_TRUE(StreamOpen("CAB-main") && StreamOpen("CAB-texts"));

		std::vector<Object*> readme = Resolve(*bundle, "Textures/ReadMe");
		ASSERT_EQ(1u, readme.size());
		ASSERT_TRUE(readme[0] != nullptr);
		EXPECT_EQ("Read me first.\n", static_cast<TextAsset*>(readme[0])->GetScript());
		EXPECT_EQ(readme[0], static_cast<Object*>(bundle->m_MainAsset.asset));
		std::vector<Object*> lamp = Resolve(*bundle, "prefabs/lamp");
		ASSERT_EQ(1u, lamp.size());
		ASSERT_TRUE(lamp[0] != nullptr && lamp[0]->IsDerivedFrom(ClassID::kGameObject));
		Vorlan::GameObject& go = static_cast<Vorlan::GameObject&>(*lamp[0]);
		EXPECT_EQ("Lamp", go.GetName());
		ASSERT_EQ(1, go.GetComponentCount());
		const int transformID = go.GetComponentAtIndex(0)->GetInstanceID();

		// The download lets go of the stream; the bundle keeps it, and with
		// it the files its remaining assets are read from.
		stream->Release();
		std::vector<Object*> poems = Resolve(*bundle, "texts/poem");
		ASSERT_EQ(2u, poems.size());
		std::vector<int> loadedIDs = { readme[0]->GetInstanceID(), go.GetInstanceID(), transformID };
		for (size_t i = 0; i < 2; i++)
		{
			ASSERT_TRUE(poems[i] != nullptr);
			EXPECT_EQ(m_Poems[i], static_cast<TextAsset*>(poems[i])->GetScript());
			loadedIDs.push_back(poems[i]->GetInstanceID());
		}

		UnloadAssetBundle(*bundle, unloadAll);
		EXPECT_EQ(nullptr, Object::IDToPointer(bundleID));
		EXPECT_FALSE(StreamOpen("CAB-main"));
		EXPECT_FALSE(StreamOpen("CAB-texts"));
		for (int id : loadedIDs)
			EXPECT_EQ(unloadAll, Object::IDToPointer(id) == nullptr) << id;
		if (!unloadAll)
		{
			EXPECT_EQ(m_Poems[1], static_cast<TextAsset*>(Object::IDToPointer(loadedIDs.back()))->GetScript());
		}
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
		TearDown();
	}
}

// A stream that failed, has not started its body or holds no file gives no
// bundle, even when it decompressed files before failing.
// Writes the web-stream fuzz target's seeds of this bundle (run by hand with
// --gtest_also_run_disabled_tests): the stream as downloaded in chunks of 97
// bytes, and its body, which the target compresses itself (high bit of the
// first byte).
TEST_F(AssetBundleTest, DISABLED_WriteWebStreamFuzzSeeds)
{
	Bytes body;
	const Bytes stream = PackBundleStream(&body);
	const std::string folder = std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/WebStream/";
	auto write = [&](const std::string& name, UInt8 first, const Bytes& bytes) {
		std::ofstream file(folder + name, std::ios::binary);
		file.put(static_cast<char>(first));
		file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		EXPECT_TRUE(file.good()) << name;
	};
	write("assetbundle-stream", 0x03, stream);
	write("assetbundle-body", 0x80 | 0x03, body);
}

TEST_F(AssetBundleTest, StreamWithoutUsableFilesGivesNoBundle)
{
	const Bytes bytes = PackBundleStream();
	Bytes corruptTail = bytes;
	for (size_t i = corruptTail.size() - 6; i < corruptTail.size(); i++)
		corruptTail[i] ^= 0xA5;
	VorlanWebStreamWriter emptyWriter;
	Bytes empty;
	ASSERT_TRUE(emptyWriter.WriteToMemory(&empty));
	struct Case
	{
		const char* what;
		Bytes bytes;
	};
	const Case cases[] = {
		{ "corrupt data", corruptTail },
		{ "truncated download", Bytes(bytes.begin(), bytes.end() - 40) },
		{ "header only", Bytes(bytes.begin(), bytes.begin() + 60) },
		{ "no entries", empty },
	};
	for (const Case& c : cases)
	{
		VorlanWebStream* stream = Download(c.bytes, 97);
		m_Log.Clear();
		EXPECT_EQ(nullptr, GetAssetBundleFromWebStream(*stream)) << c.what;
		EXPECT_EQ(std::vector<std::string>{ "Failed to load asset bundle" }, m_Log.Messages()) << c.what;
		EXPECT_FALSE(StreamOpen("CAB-main")) << c.what;
		EXPECT_EQ(0, stream->GetAssetBundleInstanceID());
		stream->Release();
	}
	// The corrupt tail failed after files were already decompressed.
	VorlanWebStream* stream = Download(corruptTail, 97);
	EXPECT_STREQ(VorlanWebStream::kInvalidWebFile, stream->GetError());
	ASSERT_TRUE(stream->GetCompressedFile() != nullptr);
	EXPECT_FALSE(stream->GetCompressedFile()->GetFiles().empty());
	stream->Release();
}

// When the first file holds no bundle at file ID 1, an empty bundle is made
// at run time; it keeps the stream alive until it is unloaded.
TEST_F(AssetBundleTest, FirstFileWithoutBundleGivesAnEmptyOne)
{
	TextAsset* text = static_cast<TextAsset*>(Object::Produce(ClassID::kTextAsset));
	SerializedFileWriter writer("only-text");
	ASSERT_TRUE(writer.AddObject(*text, 1));
	DestroyObject(text);
	VorlanWebStreamWriter packer;
	packer.AddFile("only-text", WriteFileBytes(writer));
	Bytes bytes;
	ASSERT_TRUE(packer.WriteToMemory(&bytes));

	VorlanWebStream* stream = Download(bytes, 4096);
	AssetBundle* bundle = GetAssetBundleFromWebStream(*stream);
	ASSERT_TRUE(bundle != nullptr);
	EXPECT_LT(bundle->GetInstanceID(), 0);
	EXPECT_TRUE(bundle->m_Container.empty());
	EXPECT_EQ(stream, bundle->GetWebStream());
	EXPECT_EQ(bundle->GetInstanceID(), stream->GetAssetBundleInstanceID());
	stream->Release();
	EXPECT_TRUE(StreamOpen("only-text"));
	UnloadAssetBundle(*bundle, true);
	EXPECT_FALSE(StreamOpen("only-text"));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(AssetBundleTest, UnloadWithoutStreamIsLoggedAndDoesNothing)
{
	AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID::kAssetBundle));
	const int id = bundle->GetInstanceID();
	UnloadAssetBundle(*bundle, true);
	EXPECT_EQ(std::vector<std::string>{ "Resource file has already been unloaded." }, m_Log.Messages());
	EXPECT_EQ(bundle, Object::IDToPointer(id));
	DestroyObject(bundle);
}

// Version 2: the name, then the preload table, the container and the main
// asset, each with meta flag 0x20000; an asset is (preload index, preload
// size, reference). Lookups turn the path to lower case.
TEST_F(AssetBundleTest, StoredFormAndLookup)
{
	AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID::kAssetBundle));
	TypeTree tree;
	GenerateTypeTree(*bundle, &tree, 0);
	EXPECT_EQ(2, tree.m_Version);
	std::vector<std::string> fields;
	for (const TypeTree& child : tree.m_Children)
	{
		fields.push_back(child.m_Type + " " + child.m_Name);
		if (child.m_Name != "m_Name")
		{
			EXPECT_NE(0, child.m_MetaFlag & 0x20000) << child.m_Name;
		}
	}
	EXPECT_EQ((std::vector<std::string>{ "string m_Name", "vector m_PreloadTable", "map m_Container", "AssetInfo m_MainAsset" }), fields);
	std::vector<std::string> info;
	for (const TypeTree& child : FindAttributeInTypeTree(tree, "m_MainAsset")->m_Children)
		info.push_back(child.m_Type + " " + child.m_Name);
	EXPECT_EQ((std::vector<std::string>{ "int preloadIndex", "int preloadSize", "PPtr<Object> asset" }), info);

	AssetBundle::AssetInfo asset;
	asset.asset = PPtr<Object>::FromInstanceID(6);
	bundle->m_Container.insert({ "sounds/boom", asset });
	bundle->m_Container.insert({ "Sounds/Upper", asset });
	EXPECT_EQ(1, std::distance(bundle->GetPathRange("SOUNDS/Boom").first, bundle->GetPathRange("SOUNDS/Boom").second));
	EXPECT_EQ(0, std::distance(bundle->GetPathRange("Sounds/Upper").first, bundle->GetPathRange("Sounds/Upper").second));
	EXPECT_EQ(2, std::distance(bundle->GetAll().first, bundle->GetAll().second));
	DestroyObject(bundle);
}

// Data stored as version 1 (references only) reads into preload index 0
// and preload size 0 for every entry and the main asset; both versions keep
// their references.
TEST_F(AssetBundleTest, OldAndCurrentVersionsRead)
{
	StoredBundleVersion1 old;
	old.m_Name = "old";
	old.m_Container.insert({ "a", StoredPPtr(0, 5) });
	old.m_Container.insert({ "a", StoredPPtr(0, 6) });
	old.m_Container.insert({ "b", StoredPPtr(0, 7) });
	old.m_MainAsset = StoredPPtr(0, 6);
	StoredBundle current;
	current.m_Name = "current";
	current.m_PreloadTable = { StoredPPtr(0, 5) };
	StoredAssetInfo info;
	info.preloadIndex = 3;
	info.preloadSize = 4;
	info.asset = StoredPPtr(0, 7);
	current.m_Container.insert({ "b", info });
	current.m_MainAsset = info;

	for (int version : { 1, 2 })
	{
		SerializedFileWriter writer("bundle");
		if (version == 1)
			AddStoredLayout(writer, 1, ClassID::kAssetBundle, old);
		else
			AddStoredLayout(writer, 1, ClassID::kAssetBundle, current);
		Bytes bytes = WriteFileBytes(writer);
		m_Manager->LoadMemoryStream("bundle", bytes.data(), static_cast<int>(bytes.size()));
		AssetBundle* bundle = PPtr<AssetBundle>::FromInstanceID(ID("bundle", 1));
		ASSERT_TRUE(bundle != nullptr) << version;
		std::vector<std::string> entries;
		for (AssetBundle::range r = bundle->GetAll(); r.first != r.second; ++r.first)
		{
			const AssetBundle::AssetInfo& i = r.first->second;
			entries.push_back(r.first->first + " " + std::to_string(i.preloadIndex) + " " + std::to_string(i.preloadSize) + " " +
				std::to_string(i.asset.GetInstanceID() == ID("bundle", 5) ? 5 : i.asset.GetInstanceID() == ID("bundle", 6) ? 6 : i.asset.GetInstanceID() == ID("bundle", 7) ? 7 : 0));
		}
		if (version == 1)
		{
			EXPECT_EQ("old", bundle->GetName());
			EXPECT_EQ((std::vector<std::string>{ "a 0 0 5", "a 0 0 6", "b 0 0 7" }), entries);
			EXPECT_EQ(0, bundle->m_MainAsset.preloadIndex);
			EXPECT_EQ(0, bundle->m_MainAsset.preloadSize);
			EXPECT_EQ(ID("bundle", 6), bundle->m_MainAsset.asset.GetInstanceID());
			EXPECT_TRUE(bundle->m_PreloadTable.empty());
		}
		else
		{
			EXPECT_EQ("current", bundle->GetName());
			EXPECT_EQ((std::vector<std::string>{ "b 3 4 7" }), entries);
			EXPECT_EQ(3, bundle->m_MainAsset.preloadIndex);
			EXPECT_EQ(ID("bundle", 7), bundle->m_MainAsset.asset.GetInstanceID());
			ASSERT_EQ(1u, bundle->m_PreloadTable.size());
			EXPECT_EQ(ID("bundle", 5), bundle->m_PreloadTable[0].GetInstanceID());
		}
		DestroyObject(bundle);
		m_Manager->UnloadStream("bundle");
	}
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
