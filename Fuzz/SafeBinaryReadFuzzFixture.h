#pragma once
// The input of the safe-reader fuzz target and the classes it reads into.
//
// An input is one options byte, a stored type tree in the serialized-file
// form of version 6 (WriteTypeTree), then the object's stored bytes:
//   options bit 0   read with kSwapEndianess (opposite byte order)
//   options bit 1   read with kReadWriteFromSerializedFile (references through
//                   the persistent manager)
//   options bits 2-3 the target: 0 SafeReadFuzzFixture, 1 a TextAsset, 2 a
//                   Transform, 3 SafeReadFuzzFixture again
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

const int kSafeReadFuzzTreeVersion = 6;

enum SafeReadFuzzOptions
{
	kSafeReadFuzzSwap = 1 << 0,
	kSafeReadFuzzFileReferences = 1 << 1,
	kSafeReadFuzzTargetShift = 2,
	kSafeReadFuzzTargetFixture = 0,
	kSafeReadFuzzTargetTextAsset = 1,
	kSafeReadFuzzTargetTransform = 2,
};

// An element with a string, a byte followed by alignment and an array.
struct SafeReadFuzzItem
{
	int id = 0;
	std::string label;
	bool flag = false;
	std::vector<int> values;

	static const char* GetTypeString() { return "SafeReadFuzzItem"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(id, "id");
		transfer.Transfer(label, "label");
		transfer.Transfer(flag, "flag");
		transfer.Align();
		transfer.Transfer(values, "values");
	}
};

// Version 2 stores "value"; version 1 stored "oldValue".
struct SafeReadFuzzVersioned
{
	int value = 0;
	int storedVersion = 2;

	static const char* GetTypeString() { return "SafeReadFuzzVersioned"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(storedVersion);
		if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
		{
			if (transfer.IsOldVersion(1))
				transfer.Transfer(value, "oldValue");
			else if (transfer.IsCurrentVersion())
				transfer.Transfer(value, "value");
		}
		else
			transfer.Transfer(value, storedVersion == 1 ? "oldValue" : "value");
	}
};

// One field of each kind the safe reader handles.
struct SafeReadFuzzFixture
{
	bool m_Enabled = false;
	int m_Int = 0;
	long m_Long = 0;
	unsigned long m_ULong = 0;
	short m_Short = 0;
	unsigned short m_UShort = 0;
	UInt8 m_Byte = 0;
	char m_Char = 0;
	float m_Float = 0;
	double m_Double = 0;
	long long m_Wide = 0;
	std::string m_Name;
	std::vector<UInt8> m_Bytes;
	std::vector<int> m_Ints;
	std::vector<std::string> m_Strings;
	std::vector<Vector3f> m_Points;
	Vector2f m_Uv;
	ColorRGBA32 m_Color;
	Rectf m_Rect;
	std::map<int, std::string> m_Labels;
	std::multimap<int, int> m_Pairs;
	std::set<std::string> m_Tags;
	std::pair<int, float> m_Pair;
	std::vector<std::pair<int, float>> m_PairList;
	std::vector<std::vector<int>> m_Nested;
	std::vector<SafeReadFuzzItem> m_Items;
	PPtr<Object> m_Ref;
	SafeReadFuzzVersioned m_Versioned;
	std::vector<UInt8> m_Image; // a typeless block

	static const char* GetTypeString() { return "SafeReadFuzzFixture"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Enabled, "m_Enabled");
		transfer.Align();
		transfer.Transfer(m_Int, "m_Int");
		transfer.Transfer(m_Long, "m_Long");
		transfer.Transfer(m_ULong, "m_ULong");
		transfer.Transfer(m_Short, "m_Short");
		transfer.Transfer(m_UShort, "m_UShort");
		transfer.Transfer(m_Byte, "m_Byte");
		transfer.Transfer(m_Char, "m_Char");
		transfer.Transfer(m_Float, "m_Float");
		transfer.Transfer(m_Double, "m_Double");
		transfer.Transfer(m_Wide, "m_Wide");
		transfer.Transfer(m_Name, "m_Name");
		transfer.Transfer(m_Bytes, "m_Bytes");
		transfer.Transfer(m_Ints, "m_Ints");
		transfer.Transfer(m_Strings, "m_Strings");
		transfer.Transfer(m_Points, "m_Points");
		transfer.Transfer(m_Uv, "m_Uv");
		transfer.Transfer(m_Color, "m_Color");
		transfer.Transfer(m_Rect, "m_Rect");
		transfer.Transfer(m_Labels, "m_Labels");
		transfer.Transfer(m_Pairs, "m_Pairs");
		transfer.Transfer(m_Tags, "m_Tags");
		transfer.Transfer(m_Pair, "m_Pair");
		transfer.Transfer(m_PairList, "m_PairList");
		transfer.Transfer(m_Nested, "m_Nested");
		transfer.Transfer(m_Items, "m_Items");
		transfer.Transfer(m_Ref, "m_Ref");
		transfer.Transfer(m_Versioned, "m_Versioned");
		int imageSize = static_cast<int>(m_Image.size());
		int imagePosition = 0;
		transfer.TransferTypeless(&imageSize, &imagePosition, "image data", 0);
		if (transfer.IsReading())
			m_Image.resize(static_cast<size_t>(imageSize > 0 ? imageSize : 0));
		transfer.TransferTypelessData(imagePosition, 0, imageSize, m_Image.empty() ? nullptr : m_Image.data(), 0);
	}
};

// An input: options, the stored tree, the stored bytes.
inline std::vector<UInt8> MakeSafeReadFuzzInput(int options, const TypeTree& tree, const std::vector<UInt8>& data)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	WriteTypeTree(tree, input, kSafeReadFuzzTreeVersion);
	input.insert(input.end(), data.begin(), data.end());
	return input;
}
