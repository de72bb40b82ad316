/*
 * Turns a downloaded web stream into an asset bundle, finds the bundle's assets by path, reads its
 * old stored form and unloads it again. The bundle retains its stream. The in-memory files opened
 * from the stream stay open until UnloadAssetBundle closes them after destroying the bundle.
 */
#include "Runtime/Misc/AssetBundle.h"

#include <set>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// There is no stream yet, so the first SetWebStream has nothing to release.
AssetBundle::AssetBundle(ObjectCreationMode mode)
	: NamedObject(mode)
	, m_WebStream(nullptr)
{
}

AssetBundle::~AssetBundle()
{
	SetWebStream(nullptr);
}

AssetBundle::range AssetBundle::GetPathRange(const std::string& path) const
{
	// Only the query is lowered, so a key stored as "Sounds/Upper" is never found.
	return m_Container.equal_range(ToLower(path));
}

void AssetBundle::SetWebStream(VorlanWebStream* stream)
{
	// Retaining before releasing keeps the count above zero when the same stream is set again.
	if (stream != nullptr)
		stream->Retain();
	VorlanWebStream* previous = m_WebStream;
	m_WebStream = stream;
	if (previous != nullptr)
		previous->Release();
}

void AssetBundle::TransferOldVersion(SafeBinaryRead& transfer)
{
	// The old form is read into a local map of plain references. Each one is then wrapped in an
	// AssetInfo whose preload index and size stay 0.
	std::multimap<std::string, PPtr<Object>> container;
	PPtr<Object> mainAsset;
	transfer.Transfer(container, "m_Container");
	transfer.Transfer(mainAsset, "m_MainAsset");

	m_Container.clear();
	for (const auto& entry : container)
	{
		AssetInfo info;
		info.asset = entry.second;
		m_Container.insert(AssetMap::value_type(entry.first, info));
	}
	m_MainAsset = AssetInfo();
	m_MainAsset.asset = mainAsset;
}

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle* GetAssetBundleFromWebStream(VorlanWebStream& stream)
{
	// A stream that failed (a corrupt body, or a download that ended before
	// the stream was ready) gives no bundle, whatever it decompressed.
	const DecompressedLZMAFile* file = stream.GetCompressedFile();
	if (stream.GetError() != nullptr || file == nullptr || file->GetFiles().empty())
	{
		ErrorString("Failed to load asset bundle");
		return nullptr;
	}

	// 0 means no bundle is recorded. A recorded ID whose object is gone, or is not a bundle, falls
	// through to loading again.
	if (stream.GetAssetBundleInstanceID() != 0)
	{
		Object* existing = Object::IDToPointer(stream.GetAssetBundleInstanceID());
		if (existing != nullptr && existing->IsDerivedFrom(ClassID::kAssetBundle))
			return static_cast<AssetBundle*>(existing);
	}

	PersistentManager& manager = GetPersistentManager();
	const DecompressedDataFile::FileTable& files = file->GetFiles();
	for (const auto& entry : files)
		manager.LoadMemoryStream(entry.first, const_cast<UInt8*>(entry.second.data), entry.second.size);

	AssetBundle* bundle = nullptr;
	const int instanceID = manager.GetInstanceIDFromPathAndFileID(files.begin()->first, 1);
	// Checking the stored class first means an object of another class at file ID 1 is not
	// resolved only to be rejected.
	if (manager.GetSerializedClassID(instanceID) == ClassID::kAssetBundle)
	{
		Object* object = InstanceIDToObject(instanceID);
		if (object != nullptr && object->IsDerivedFrom(ClassID::kAssetBundle))
			bundle = static_cast<AssetBundle*>(object);
	}
	if (bundle == nullptr)
	{
		bundle = new AssetBundle(kCreateObjectDefault);
		bundle->Reset();
	}

	bundle->SetWebStream(&stream);
	// Recording the ID lets a later call return this same bundle.
	stream.SetAssetBundleInstanceID(bundle->GetInstanceID());
	return bundle;
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
	VorlanWebStream* stream = bundle.GetWebStream();
	if (stream == nullptr || stream->GetCompressedFile() == nullptr)
	{
		ErrorString("Resource file has already been unloaded.");
		return;
	}

	// The bundle may be among the objects destroyed below, and destroying it
	// may free the stream: keep the bundle by ID and the stream retained
	// until its in-memory files are closed (they point into its buffer).
	const int bundleID = bundle.GetInstanceID();
	stream->Retain();
	std::vector<std::string> names;
	for (const auto& entry : stream->GetCompressedFile()->GetFiles())
		names.push_back(entry.first);

	PersistentManager& manager = GetPersistentManager();
	if (unloadAllLoadedObjects)
	{
		// The set grows from file to file; IDs destroyed before resolve to
		// nothing.
		std::set<long> loaded;
		for (const std::string& name : names)
		{
			manager.GetLoadedObjectIDsAtPath(name, &loaded);
			for (long id : loaded)
			{
				Object* object = Object::IDToPointer(static_cast<int>(id));
				if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject))
					DestroyObject(object);
			}
			for (long id : loaded)
				DestroyObject(Object::IDToPointer(static_cast<int>(id)));
		}
	}

	DestroyObject(Object::IDToPointer(bundleID));
	for (const std::string& name : names)
		manager.UnloadStream(name);
	// Gives back the reference taken above. When the destroyed bundle held the only other one, the
	// stream can be freed here.
	stream->Release();
}
