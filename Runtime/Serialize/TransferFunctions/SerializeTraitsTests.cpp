/*
 * Checks what SerializeTraits and the value types' own Transfer produce. A compact tree signature
 * covers stored type names, sizes and field names. Other tests cover which types are read as one
 * block, and exact bytes and round trips through both the native and the swapping reader. The last
 * test covers the capacity rules of resize_trimmed. Trees come from BuildTypeTree, and bytes from
 * WriteToBytes and ReadFromBytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Utilities/DateTime.h"

namespace
{
// "type(byte size)" of a node, followed by " {name:type ...}" of its children.
std::string Signature(const TypeTree& tree)
{
	// Worked: a Vector2f gives "Vector2f(8)" and then " {x:float y:float}"; a basic type has no
	// children and stops after its size.
	std::string out = tree.m_Type + "(" + std::to_string(tree.m_ByteSize) + ")";
	if (tree.m_Children.empty())
		return out;
	out += " {";
	for (const TypeTree& child : tree.m_Children)
		out += (&child == &tree.m_Children.front() ? "" : " ") + child.m_Name + ":" + child.m_Type;
	return out + "}";
}

template<class T>
std::string SignatureOf()
{
	// Value-initialised, so the tree is built from a zero value and the signature depends only on
	// the type.
	T value{};
	return Signature(BuildTypeTree(value));
}

TEST(SerializeTraits, BasicTypeNamesFollowTheDeclaredType)
{
	struct Row
	{
		std::string signature;
		std::string expected;
		// Must be true for the row to pass; where the trait is queried, it is negated for the
		// types the header reads element by element.
		bool blockReadable;
	};
	// long and unsigned long show a byte size of 4, their stored size and not their size in
	// memory; bool is one stored byte.
	const Row kRows[] = {
		{ SignatureOf<bool>(), "bool(1)", !SerializeTraits<bool>::IsBlockReadable() },
		{ SignatureOf<char>(), "char(1)", SerializeTraits<char>::IsBlockReadable() },
		{ SignatureOf<signed char>(), "SInt8(1)", true },
		{ SignatureOf<unsigned char>(), "UInt8(1)", SerializeTraits<unsigned char>::IsBlockReadable() },
		{ SignatureOf<short>(), "SInt16(2)", true },
		{ SignatureOf<unsigned short>(), "UInt16(2)", true },
		{ SignatureOf<int>(), "int(4)", SerializeTraits<int>::IsBlockReadable() },
		{ SignatureOf<unsigned int>(), "unsigned int(4)", true },
		{ SignatureOf<long>(), "SInt32(4)", !SerializeTraits<long>::IsBlockReadable() },
		{ SignatureOf<unsigned long>(), "UInt32(4)", !SerializeTraits<unsigned long>::IsBlockReadable() },
		{ SignatureOf<long long>(), "SInt64(8)", true },
		{ SignatureOf<float>(), "float(4)", SerializeTraits<float>::IsBlockReadable() },
		{ SignatureOf<double>(), "double(8)", true },
	};
	for (const Row& row : kRows)
	{
		EXPECT_EQ(row.expected, row.signature);
		EXPECT_TRUE(row.blockReadable) << row.expected;
	}
}

TEST(SerializeTraits, ValueTypesNamesAndFields)
{
	const std::pair<std::string, std::string> kRows[] = {
		{ SignatureOf<Vector2f>(), "Vector2f(8) {x:float y:float}" },
		{ SignatureOf<Vector3f>(), "Vector3f(12) {x:float y:float z:float}" },
		{ SignatureOf<Vector4f>(), "Vector3f(16) {x:float y:float z:float w:float}" },
		{ SignatureOf<Quaternionf>(), "Quaternionf(16) {x:float y:float z:float w:float}" },
		{ SignatureOf<Rectf>(), "Rectf(16) {x:float y:float width:float height:float}" },
		{ SignatureOf<ColorRGBAf>(), "ColorRGBA(16) {r:float g:float b:float a:float}" },
		{ SignatureOf<ColorRGBA32>(), "ColorRGBA(4) {rgba:UInt32}" },
		{ SignatureOf<AABB>(), "AABB(24) {m_Center:Vector3f m_Extent:Vector3f}" },
		{ SignatureOf<DateTime>(), "DateTime(8) {highSeconds:UInt16 fraction:UInt16 lowSeconds:UInt32}" },
		{ SignatureOf<Matrix4x4f>(), "Matrix4x4f(64) {e00:float e01:float e02:float e03:float e10:float e11:float e12:float e13:float "
									"e20:float e21:float e22:float e23:float e30:float e31:float e32:float e33:float}" },
	};
	for (const auto& row : kRows)
		EXPECT_EQ(row.second, row.first);

	ColorRGBA32 color;
	// The version is read from the root node of the tree built for the value.
	EXPECT_EQ(2, BuildTypeTree(color).m_Version);
	const bool kBlockReadable[] = { SerializeTraits<Vector4f>::IsBlockReadable(), SerializeTraits<ColorRGBA32>::IsBlockReadable(),
		!SerializeTraits<Matrix4x4f>::IsBlockReadable(), !SerializeTraits<AABB>::IsBlockReadable(), !SerializeTraits<DateTime>::IsBlockReadable() };
	for (bool ok : kBlockReadable)
		EXPECT_TRUE(ok);
}

TEST(SerializeTraits, ColorRGBA32StoresItsBytesInMemoryOrderInBothByteOrders)
{
	ColorRGBA32 color(1, 2, 3, 4);
	std::vector<UInt8> bytes = WriteToBytes(color);
	// The four channels come out in memory order, one byte each.
	EXPECT_EQ((std::vector<UInt8>{ 1, 2, 3, 4 }), bytes);

	ColorRGBA32 native;
	ReadFromBytes<false>(native, bytes);
	ColorRGBA32 swapped;
	ReadFromBytes<true>(swapped, bytes);
	// Both readers must give the same channels, because these bytes are not swapped as one
	// multibyte value.
	for (const ColorRGBA32& read : { native, swapped })
	{
		EXPECT_EQ(1, read.r);
		EXPECT_EQ(2, read.g);
		EXPECT_EQ(3, read.b);
		EXPECT_EQ(4, read.a);
	}

	// An array of them is read as one block.
	std::vector<ColorRGBA32> colors = { ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8) };
	std::vector<UInt8> arrayBytes = WriteToBytes(colors);
	std::vector<ColorRGBA32> nativeColors;
	std::vector<ColorRGBA32> swappedColors;
	ReadFromBytes<false>(nativeColors, arrayBytes);
	// The count was written as 2,0,0,0 in native order, and the swapping reader needs 0,0,0,2 to
	// read 2; the block of colours is left untouched.
	std::swap(arrayBytes[0], arrayBytes[3]); // the count, for the swapping reader
	ReadFromBytes<true>(swappedColors, arrayBytes);
	ASSERT_EQ(2u, swappedColors.size());
	// Two colours of 4 bytes each make up the 8 bytes compared.
	EXPECT_EQ(0, std::memcmp(colors.data(), nativeColors.data(), 8));
	EXPECT_EQ(0, std::memcmp(colors.data(), swappedColors.data(), 8));
}

// Reverses each stored value of the given sizes, in order.
std::vector<UInt8> SwapValues(std::vector<UInt8> bytes, const std::vector<int>& sizes)
{
	// Worked: sizes {2, 2, 4} turn 2,1,4,3,8,7,6,5 into 1,2,3,4,5,6,7,8; the bytes are taken by
	// value, so the caller's buffer is unchanged.
	size_t at = 0;
	for (int size : sizes)
	{
		std::reverse(bytes.begin() + at, bytes.begin() + at + size);
		at += size;
	}
	// The sizes must cover the whole buffer, so a layout with more or fewer bytes fails here.
	EXPECT_EQ(bytes.size(), at);
	return bytes;
}

TEST(SerializeTraits, ValueTypesRoundTripInBothByteOrders)
{
	Vector4f vector(1, -2, 3.5f, 4);
	Matrix4x4f matrix;
	for (int i = 0; i < 16; ++i)
		matrix.m_Data[i] = static_cast<float>(i) * 0.5f;
	AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
	DateTime time;
	time.highSeconds = 0x0102;
	time.fraction = 0x0304;
	time.lowSeconds = 0x05060708;

	std::vector<UInt8> vectorBytes = WriteToBytes(vector);
	std::vector<UInt8> matrixBytes = WriteToBytes(matrix);
	std::vector<UInt8> boxBytes = WriteToBytes(box);
	std::vector<UInt8> timeBytes = WriteToBytes(time);
	// highSeconds 0x0102 is written as 2,1, fraction 0x0304 as 4,3 and lowSeconds 0x05060708 as
	// 8,7,6,5: fields in declared order, each in the writer's little-endian order.
	EXPECT_EQ((std::vector<UInt8>{ 2, 1, 4, 3, 8, 7, 6, 5 }), timeBytes);

	Vector4f vectorRead;
	Matrix4x4f matrixRead;
	AABB boxRead;
	DateTime timeRead;
	ReadFromBytes<false>(vectorRead, vectorBytes);
	ReadFromBytes<false>(matrixRead, matrixBytes);
	ReadFromBytes<false>(boxRead, boxBytes);
	ReadFromBytes<false>(timeRead, timeBytes);
	EXPECT_EQ(vector, vectorRead);
	EXPECT_EQ(0, std::memcmp(matrix.m_Data, matrixRead.m_Data, sizeof(matrix.m_Data)));
	EXPECT_EQ(box.m_Center, boxRead.m_Center);
	EXPECT_EQ(box.m_Extent, boxRead.m_Extent);
	EXPECT_EQ(0x05060708ul, timeRead.lowSeconds);

	// Reversing each 4-byte float makes the bytes look as if written in the opposite byte order,
	// which the swapping reader must undo.
	std::vector<UInt8> swappedVector = SwapValues(vectorBytes, std::vector<int>(4, 4));
	std::vector<UInt8> swappedMatrix = SwapValues(matrixBytes, std::vector<int>(16, 4));
	std::vector<UInt8> swappedTime = SwapValues(timeBytes, { 2, 2, 4 });
	// Resetting the targets first means a read that left a field untouched cannot pass on the
	// values from the earlier read.
	vectorRead = Vector4f();
	matrixRead = Matrix4x4f();
	timeRead = DateTime();
	ReadFromBytes<true>(vectorRead, swappedVector);
	ReadFromBytes<true>(matrixRead, swappedMatrix);
	ReadFromBytes<true>(timeRead, swappedTime);
	EXPECT_EQ(vector, vectorRead);
	EXPECT_EQ(0, std::memcmp(matrix.m_Data, matrixRead.m_Data, sizeof(matrix.m_Data)));
	EXPECT_EQ(0x0102, timeRead.highSeconds);
	EXPECT_EQ(0x0304, timeRead.fraction);
	EXPECT_EQ(0x05060708ul, timeRead.lowSeconds);
}

TEST(SerializeTraits, ResizeTrimmedLeavesCapacityEqualToSize)
{
	struct Case
	{
		size_t size;
		size_t reserve;
		size_t n;
		size_t expectedCapacity;
	};
	const Case kCases[] = {
		{ 0, 0, 5, 5 },    // grow from empty
		{ 3, 10, 5, 5 },   // grow within a larger capacity: trimmed
		{ 3, 5, 5, 5 },    // grow to exactly the capacity
		{ 8, 8, 3, 3 },    // shrink
		{ 8, 8, 0, 0 },    // 0 releases the storage
		{ 4, 10, 4, 10 },  // unchanged size: left as it is
	};
	for (const Case& c : kCases)
	{
		SCOPED_TRACE(c.n);
		std::vector<int> v;
		v.reserve(c.reserve);
		for (size_t i = 0; i < c.size; ++i)
			v.push_back(static_cast<int>(i) + 1);
		// Worked: size 3 in capacity 10 resized to 5 does not equal the capacity. So it is rebuilt
		// with reserve(5), the three kept values are moved in and two zeros are added, giving
		// capacity 5.
		resize_trimmed(v, c.n);
		ASSERT_EQ(c.n, v.size());
		EXPECT_EQ(c.expectedCapacity, v.capacity());
		// Kept elements hold i + 1, and new ones hold the zero of value-initialisation.
		for (size_t i = 0; i < c.n; ++i)
			EXPECT_EQ(i < c.size ? static_cast<int>(i) + 1 : 0, v[i]);
	}
}
}
