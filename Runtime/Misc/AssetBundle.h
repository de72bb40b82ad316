#pragma once
// A named container of assets: the first object of a downloaded web stream.
// Its assets are found by lower-case path and read on demand through their
// references; the bundle keeps the web stream it was made from (and with it
// the in-memory files its assets are read from) alive.
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class SafeBinaryRead;
class VorlanWebStream;

class AssetBundle : public NamedObject
{
	REGISTER_DERIVED_CLASS(AssetBundle, NamedObject)
	DECLARE_OBJECT_SERIALIZE(AssetBundle)

	// One asset, with a range of the preload table that nothing reads.
	struct AssetInfo
	{
		int preloadIndex = 0;
		int preloadSize = 0;
		PPtr<Object> asset;

		static const char* GetTypeString() { return "AssetInfo"; }
		template<class TransferFunction>
		void Transfer(TransferFunction& transfer)
		{
			transfer.Transfer(preloadIndex, "preloadIndex");
			transfer.Transfer(preloadSize, "preloadSize");
			transfer.Transfer(asset, "asset");
		}
	};
	// Path -> asset, paths ordered byte-wise; several assets may share a path.
	typedef std::multimap<std::string, AssetInfo> AssetMap;
	typedef std::pair<AssetMap::const_iterator, AssetMap::const_iterator> range;

	// Empty, without a web stream.
	explicit AssetBundle(ObjectCreationMode mode);
	// Gives back the reference on the web stream.
	~AssetBundle() override;

	// The entries stored under exactly the path turned to lower case.
	range GetPathRange(const std::string& path) const;
	// Every entry, in path order.
	range GetAll() const { return range(m_Container.begin(), m_Container.end()); }

	// Takes a reference on the stream (null: none) and gives back the one it
	// held before.
	void SetWebStream(VorlanWebStream* stream);
	VorlanWebStream* GetWebStream() const { return m_WebStream; }

	// Stored.
	std::vector<PPtr<Object>> m_PreloadTable;
	AssetInfo m_MainAsset;
	AssetMap m_Container;

private:
	// Reads the version 1 form: the container as path -> reference and the
	// main asset as a reference; both get preload index and size 0.
	void TransferOldVersion(SafeBinaryRead& transfer);

	VorlanWebStream* m_WebStream;
};

// Version 2. The safe reader reads data stored as version 1 in the old form.
template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
	{
		if (transfer.IsOldVersion(1))
		{
			TransferOldVersion(transfer);
			return;
		}
	}
	transfer.Transfer(m_PreloadTable, "m_PreloadTable", 0x20000);
	transfer.Transfer(m_Container, "m_Container", 0x20000);
	transfer.Transfer(m_MainAsset, "m_MainAsset", 0x20000);
}

// The asset bundle of a finished download's web stream. The bundle the stream
// names is returned while it exists; otherwise every contained file is opened
// as an in-memory serialized file under its name, the object at file ID 1 of
// the first file in name order is the bundle when it is stored as one, else a
// new empty bundle is made; the bundle then retains the stream and the stream
// records it. Null, with the error "Failed to load asset bundle", when the
// stream has failed, has no decompressed file or contains no file.
AssetBundle* GetAssetBundleFromWebStream(VorlanWebStream& stream);

// Ends an asset bundle: with unloadAllLoadedObjects, first destroys every
// object loaded from the bundle's files (game objects first, so that their
// components go with them); then destroys the bundle and closes its
// in-memory files. Without the flag the objects already loaded stay alive as
// they are. A bundle without a web stream, or whose stream has no
// decompressed file, is logged and left alone.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
