#pragma once
// Test helpers for asset bundles: their stored forms as plain layouts (for
// files written without live bundles), in the current form (version 2) and
// the old one (version 1).
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"

// A reference as stored: (local file index, file ID).
struct StoredPPtr
{
	long m_FileID = 0;
	long m_PathID = 0;

	StoredPPtr() {}
	StoredPPtr(long fileIndex, long fileID) : m_FileID(fileIndex), m_PathID(fileID) {}

	static const char* GetTypeString() { return "PPtr<Object>"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_FileID, "m_FileID");
		transfer.Transfer(m_PathID, "m_PathID");
	}
};

struct StoredAssetInfo
{
	int preloadIndex = 0;
	int preloadSize = 0;
	StoredPPtr asset;

	static const char* GetTypeString() { return "AssetInfo"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(preloadIndex, "preloadIndex");
		transfer.Transfer(preloadSize, "preloadSize");
		transfer.Transfer(asset, "asset");
	}
};

struct StoredBundle
{
	std::string m_Name;
	std::vector<StoredPPtr> m_PreloadTable;
	std::multimap<std::string, StoredAssetInfo> m_Container;
	StoredAssetInfo m_MainAsset;

	static const char* GetTypeString() { return "AssetBundle"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(2);
		transfer.Transfer(m_Name, "m_Name", 1);
		transfer.Transfer(m_PreloadTable, "m_PreloadTable", 0x20000);
		transfer.Transfer(m_Container, "m_Container", 0x20000);
		transfer.Transfer(m_MainAsset, "m_MainAsset", 0x20000);
	}
};

// Version 1: references only.
struct StoredBundleVersion1
{
	std::string m_Name;
	std::multimap<std::string, StoredPPtr> m_Container;
	StoredPPtr m_MainAsset;

	static const char* GetTypeString() { return "AssetBundle"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Name, "m_Name", 1);
		transfer.Transfer(m_Container, "m_Container");
		transfer.Transfer(m_MainAsset, "m_MainAsset");
	}
};
