#pragma once
// Test helper for the safe reader's tests: reading a value against a stored
// tree, storing a value's layout, hand-built trees, stored bytes in either
// byte order, and the fixture that sets up the type conversions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/LogCapture.h"

namespace SafeBinaryReadTesting
{
// Reads data ("Base") from all of bytes against the stored tree. Returns
// whether the read failed (the cache went out of bounds).
template<class T>
inline bool SafeReadFromBytes(T& data, const TypeTree& stored, std::vector<UInt8>& bytes, int flags = 0)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), stored, flags);
	reader.TransferWithTypeString(data, "Base", SerializeTraits<T>::GetTypeString(), 0);
	const bool failed = reader.GetCache().IsOutOfBounds();
	reader.CacheEnd();
	return failed;
}

// The stored layout of a value: its type tree and its bytes.
template<class T>
void StoreLayout(T& data, TypeTree& tree, std::vector<UInt8>& bytes)
{
	tree = BuildTypeTree(data);
	bytes = WriteToBytes(data);
}

inline TypeTree* FindNode(TypeTree& root, const char* path)
{
	TypeTree* node = const_cast<TypeTree*>(FindAttributeInTypeTree(root, path));
	EXPECT_TRUE(node != nullptr) << path;
	return node;
}

// Hand-built trees.
inline TypeTree Leaf(const char* type, const char* name, int byteSize, int metaFlags = 0)
{
	TypeTree node;
	node.m_Type = type;
	node.m_Name = name;
	node.m_ByteSize = byteSize;
	node.m_MetaFlag = metaFlags;
	return node;
}

inline TypeTree Struct(const char* type, const char* name, const std::vector<TypeTree>& children, int metaFlags = 0)
{
	TypeTree node = Leaf(type, name, 0, metaFlags);
	for (const TypeTree& child : children)
	{
		node.m_Children.push_back(child);
		node.m_Children.back().m_Father = &node;
		const SInt64 sum = static_cast<SInt64>(node.m_ByteSize) + child.m_ByteSize;
		if (node.m_ByteSize < 0 || child.m_ByteSize < 0 || sum > 0x7fffffff)
			node.m_ByteSize = -1;
		else
			node.m_ByteSize = static_cast<SInt32>(sum);
		if ((child.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) != 0)
			node.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
	}
	return TypeTree(node);
}

inline TypeTree ArrayOf(TypeTree element, const char* type = "Array", const char* name = "Array")
{
	element.m_Name = "data";
	TypeTree array = Struct(type, name, { Leaf("SInt32", "size", 4), element });
	array.m_IsArray = 1;
	array.m_ByteSize = -1;
	return array;
}

// Stored bytes in either byte order.
struct Bytes
{
	explicit Bytes(bool bigEndian = false) : m_BigEndian(bigEndian) {}

	Bytes& Value(UInt64 bits, int width)
	{
		for (int i = 0; i < width; ++i)
		{
			const int shift = 8 * (m_BigEndian ? width - 1 - i : i);
			m_Data.push_back(static_cast<UInt8>(bits >> shift));
		}
		return *this;
	}
	Bytes& I32(SInt32 v) { return Value(static_cast<UInt32>(v), 4); }
	Bytes& U8(UInt8 v) { return Value(v, 1); }
	Bytes& Raw(std::initializer_list<UInt8> bytes)
	{
		m_Data.insert(m_Data.end(), bytes);
		return *this;
	}

	bool m_BigEndian;
	std::vector<UInt8> m_Data;
};

template<class T>
struct One
{
	T value;
	static const char* GetTypeString() { return "One"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { transfer.Transfer(value, "value"); }
};

// Like One, under another type name.
template<class Container>
struct Holder
{
	Container value;
	static const char* GetTypeString() { return "Holder"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { transfer.Transfer(value, "value"); }
};

// The tree of a "One" whose field is stored as one basic value.
inline TypeTree OneStoredAs(const char* type, int width)
{
	return Struct("One", "Base", { Leaf(type, "value", width) });
}

class SafeBinaryReadTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeStdConverters(); }
};
}
