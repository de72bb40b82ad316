#pragma once
// Test helpers for the transfer functions: write a value into bytes, read it
// back in either byte order, build its type tree, load golden files; and a
// fixture class with one field of each kind the protocol stores.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"

// Writes data with StreamedBinaryWrite<false> from position 0 of an empty
// vector and returns the vector (exactly as long as what was written).
template<class T>
std::vector<UInt8> WriteToBytes(T& data, int flags = 0)
{
	std::vector<UInt8> bytes;
	MemoryCacher cacher(&bytes, 0);
	StreamedBinaryWrite<false> writer;
	writer.Init(flags);
	writer.m_Cache.InitWrite(cacher, 0);
	writer.Transfer(data, "Base");
	const int end = writer.m_Cache.End();
	EXPECT_EQ(static_cast<size_t>(end), bytes.size());
	return bytes;
}

// A bool and an int, with or without Align after the bool.
template<bool kAlign>
struct BoolThenInt
{
	bool flag = true;
	int value = 0x01020304;
	static const char* GetTypeString() { return "BoolThenInt"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(flag, "flag");
		if (kAlign)
			transfer.Align();
		transfer.Transfer(value, "value");
	}
};

struct ReadResult
{
	int endPosition;
	bool failed; // the cache ended out of bounds
};

// Reads data from [start, start + size) of bytes (size -1: to the end) with
// StreamedBinaryRead<kSwap>.
template<bool kSwap, class T>
ReadResult ReadFromBytes(T& data, std::vector<UInt8>& bytes, int flags = 0, int start = 0, int size = -1)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<kSwap> reader;
	reader.m_Flags = flags;
	reader.m_Cache.InitRead(cacher, start, size < 0 ? static_cast<int>(bytes.size()) - start : size);
	reader.Transfer(data, "Base");
	ReadResult result;
	result.endPosition = reader.m_Cache.End();
	result.failed = reader.m_Cache.IsOutOfBounds();
	return result;
}

// The type tree of data, with byte offsets inside data.
template<class T>
TypeTree BuildTypeTree(T& data, int flags = 0)
{
	TypeTree tree;
	ProxyTransfer proxy(tree, flags, &data, static_cast<int>(sizeof(T)));
	proxy.Transfer(data, "Base", 0);
	return tree;
}

// A file of the TestData folder beside this header.
inline std::vector<UInt8> LoadTestData(const std::string& name)
{
	const std::string path = std::string(VORLAN_SOURCE_DIR) + "/Runtime/Serialize/TransferFunctions/TestData/" + name;
	std::ifstream file(path, std::ios::binary);
	EXPECT_TRUE(file.good()) << path;
	return std::vector<UInt8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One field of each kind: a bool followed by Align, 4-byte values of the
// three 32-bit type names, a 2-byte value, an 8-byte value (at a position
// that is not a multiple of 4), a string, a vector of bytes, a reference and
// a map whose values are strings.
struct TransferFixture
{
	bool m_Enabled = false;
	int m_Count = 0;
	long m_Offset = 0;
	short m_Short = 0;
	double m_Weight = 0.0;
	std::string m_Name;
	std::vector<UInt8> m_Bytes;
	PPtr<Object> m_Target;
	std::map<int, std::string> m_Labels;

	static const char* GetTypeString() { return "TransferFixture"; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Enabled, "m_Enabled");
		transfer.Align();
		transfer.Transfer(m_Count, "m_Count");
		transfer.Transfer(m_Offset, "m_Offset");
		transfer.Transfer(m_Short, "m_Short");
		transfer.Transfer(m_Weight, "m_Weight");
		transfer.Transfer(m_Name, "m_Name");
		transfer.Transfer(m_Bytes, "m_Bytes");
		transfer.Transfer(m_Target, "m_Target");
		transfer.Transfer(m_Labels, "m_Labels");
	}

	// The values stored in the golden files.
	static TransferFixture Sample()
	{
		TransferFixture f;
		f.m_Enabled = true;
		f.m_Count = 0x11223344;
		f.m_Offset = -2;
		f.m_Short = 0x5566;
		f.m_Weight = 1.5;
		f.m_Name = "abcde";
		f.m_Bytes = { 1, 2, 3 };
		f.m_Target = PPtr<Object>::FromInstanceID(-8);
		f.m_Labels = { { 2, "x" }, { 7, "hello" } };
		return f;
	}

	bool operator==(const TransferFixture& o) const
	{
		return m_Enabled == o.m_Enabled && m_Count == o.m_Count && m_Offset == o.m_Offset && m_Short == o.m_Short &&
			m_Weight == o.m_Weight && m_Name == o.m_Name && m_Bytes == o.m_Bytes && m_Target == o.m_Target && m_Labels == o.m_Labels;
	}
};
