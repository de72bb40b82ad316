/*
 * Checks the safe reader's standard conversions: each ordered pair of the ten basic integer and
 * boolean type names against a grid of expected rules in both byte orders, then float/double
 * conversion, the pairs left unconverted, and the conversion of array elements and counts. Each
 * grid cell builds a one-field tree with OneStoredAs, lays the sample out with Bytes, reads it
 * into a One<T> of the column's C++ type through SafeReadFromBytes, and compares the result with
 * ExpectedConversion. The tests depend on the fixture's SetUp having registered the converters
 * before any read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"

using namespace SafeBinaryReadTesting;

namespace
{
// ---------------------------------------------------------------------------
// Standard conversions

struct IntegerType
{
	// Type string used both as the stored node's type and in failure messages.
	const char* name;
	// Width in bytes, used by Mask and SignExtend.
	int width;
	// Decides whether ExpectedConversion sign-extends its result to 64 bits, matching how ReadAs
	// widens the column's C++ type.
	bool isSigned;
};

// In the order of the conversion grid.
const IntegerType kIntegerTypes[10] = {
	{ "SInt32", 4, true }, { "UInt32", 4, false }, { "int", 4, true }, { "unsigned int", 4, false }, { "UInt16", 2, false },
	{ "SInt16", 2, true }, { "UInt8", 1, false }, { "SInt8", 1, true }, { "char", 1, true }, { "bool", 1, false },
};

// Stored name in the rows, requested name in the columns: = same-width bits,
// T low bits kept, S sign-extended, Z zero-extended, B not zero gives 1.
const char* const kConversionGrid[10] = {
	"====TTTTTB",
	"====TTTTTB",
	"====TTTTTB",
	"====TTTTTB",
	"ZZZZ==TTTB",
	"SSSS==TTTB",
	"ZZZZZZ===B",
	"SSSSSS===B",
	"SSSSSS===B",
	"ZZZZZZ====",
};

// All ones in the low width bytes, so width 2 gives 0xFFFF; width 8 is handled apart because
// shifting a 64-bit value by 64 is undefined.
UInt64 Mask(int width)
{
	return width == 8 ? ~UInt64(0) : (UInt64(1) << (8 * width)) - 1;
}

// Moves the value's top bit up to bit 63, then shifts back so that bit is copied down. For
// example, 0x80 with width 1 shifts by 56 and comes back as -128.
SInt64 SignExtend(UInt64 bits, int width)
{
	const int shift = 64 - 8 * width;
	return static_cast<SInt64>(bits << shift) >> shift;
}

// Applies one grid rule to a stored value that is already masked to from.width. '=' and 'Z' pass
// the bits through because they already fit the target, and an unknown rule yields 0. For example,
// 'S' on SInt16 0x8000 read as UInt32 sign-extends to -32768 and masks to 0xFFFF8000.
SInt64 ExpectedConversion(char rule, UInt64 stored, const IntegerType& from, const IntegerType& to)
{
	UInt64 bits = 0;
	switch (rule)
	{
		case '=':
		case 'Z': bits = stored; break;
		case 'T': bits = stored & Mask(to.width); break;
		case 'S': bits = static_cast<UInt64>(SignExtend(stored, from.width)) & Mask(to.width); break;
		case 'B': bits = stored != 0 ? 1 : 0; break;
	}
	// Widens as the target C++ type does, so 'T' on UInt32 0x80 read as SInt8 keeps 0x80 and
	// returns -128.
	return to.isSigned ? SignExtend(bits, to.width) : static_cast<SInt64>(bits);
}

// Reads a field stored as `from` with `bytes` into a field of C++ type T;
// the value it ends with, widened.
template<class T>
SInt64 ReadAs(const IntegerType& from, std::vector<UInt8>& bytes, int flags)
{
	// The requested type string comes from T's traits, so any name that differs from from.name
	// sends the read through the registered converter.
	TypeTree tree = OneStoredAs(from.name, from.width);
	One<T> read{ T() };
	SafeReadFromBytes(read, tree, bytes, flags);
	// This widening to 64 bits is what the last step of ExpectedConversion mirrors.
	return static_cast<SInt64>(read.value);
}

// Maps each grid column to a C++ type whose type string is that column's name; any column past 8
// reads as bool.
SInt64 ReadAsColumn(int column, const IntegerType& from, std::vector<UInt8>& bytes, int flags)
{
	switch (column)
	{
		case 0: return ReadAs<long>(from, bytes, flags); // "SInt32", wider than 4 bytes in memory
		case 1: return ReadAs<unsigned long>(from, bytes, flags);
		case 2: return ReadAs<int>(from, bytes, flags);
		case 3: return ReadAs<unsigned int>(from, bytes, flags);
		case 4: return ReadAs<unsigned short>(from, bytes, flags);
		case 5: return ReadAs<short>(from, bytes, flags);
		case 6: return ReadAs<unsigned char>(from, bytes, flags);
		case 7: return ReadAs<signed char>(from, bytes, flags);
		case 8: return ReadAs<char>(from, bytes, flags);
		default: return ReadAs<bool>(from, bytes, flags);
	}
}

TEST_F(SafeBinaryReadTest, IntegerAndBooleanConversionGridInBothByteOrders)
{
	// The grid sign-extends from "char", so the expectations only hold where plain char is signed.
	static_assert(std::is_signed_v<char>, "plain char is signed on the device");
	// Values on both sides of the 8-, 16- and 32-bit sign bits, all-ones at each width, and values
	// just above the byte and short ranges, so truncation and extension both show.
	const UInt64 samples[] = { 0, 1, 0x7F, 0x80, 200, 0xFF, 256, 300, 0x8000, 0xFFFF, 0x10000, 0x80000000, 0xFFFFFFFF };
	for (int row = 0; row < 10; ++row)
	{
		const IntegerType& from = kIntegerTypes[row];
		for (int column = 0; column < 10; ++column)
		{
			const IntegerType& to = kIntegerTypes[column];
			for (UInt64 sample : samples)
			{
				// A stored bool is 0 or 1 as the engine writes it.
				const UInt64 stored = sample & Mask(from.width);
				// After masking, 0x100 and 0x10000 become 0 in narrow types, so the bool row still
				// sees 0 and 1.
				if (row == 9 && stored > 1)
					continue;
				for (bool bigEndian : { false, true })
				{
					// Unswapped bytes are written least significant first, so the unswapped case
					// reads them on a little-endian host; the swapped case needs kSwapEndianess to
					// reverse them.
					std::vector<UInt8> bytes = Bytes(bigEndian).Value(stored, from.width).m_Data;
					const SInt64 expected = ExpectedConversion(kConversionGrid[row][column], stored, from, to);
					EXPECT_EQ(expected, ReadAsColumn(column, from, bytes, bigEndian ? kSwapEndianess : 0))
						<< from.name << " " << stored << " as " << to.name << (bigEndian ? " (swapped)" : "");
				}
			}
		}
	}
	// None of the 2,600 reads may log anything.
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(SafeBinaryReadTest, FloatingPointConversionsAndValuesThatAreNotConverted)
{
	double fromDouble = 0.1;
	std::vector<UInt8> doubleBytes(8);
	std::memcpy(doubleBytes.data(), &fromDouble, 8);
	One<float> asFloat{ 0.0F };
	SafeReadFromBytes(asFloat, OneStoredAs("double", 8), doubleBytes);
	// 0.1 as a double, narrowed by static_cast, rounds to the same float as the literal 0.1F.
	EXPECT_EQ(0.1F, asFloat.value);

	float fromFloat = 0.1F;
	std::vector<UInt8> floatBytes(4);
	std::memcpy(floatBytes.data(), &fromFloat, 4);
	One<double> asDouble{ 0.0 };
	SafeReadFromBytes(asDouble, OneStoredAs("float", 4), floatBytes);
	// Widening float to double is exact, so the expected value is the widened float and not 0.1.
	EXPECT_EQ(static_cast<double>(0.1F), asDouble.value);

	// No conversion between floating-point and integer values, nor from or
	// to 64-bit integers: the field keeps its value.
	std::vector<UInt8> four = Bytes().I32(5).m_Data;
	// An SInt64 holding 5, written as two 32-bit halves, low half first.
	std::vector<UInt8> eight = Bytes().I32(5).I32(0).m_Data;
	// The -7 starting values show that no converter wrote into the field.
	One<int> intFromFloat{ -7 };
	SafeReadFromBytes(intFromFloat, OneStoredAs("float", 4), floatBytes);
	EXPECT_EQ(-7, intFromFloat.value);
	One<float> floatFromSInt32{ -7.0F };
	SafeReadFromBytes(floatFromSInt32, OneStoredAs("SInt32", 4), four);
	EXPECT_EQ(-7.0F, floatFromSInt32.value);
	One<long long> wideFromInt{ -7 };
	SafeReadFromBytes(wideFromInt, OneStoredAs("int", 4), four);
	EXPECT_EQ(-7, wideFromInt.value);
	One<int> intFromWide{ -7 };
	SafeReadFromBytes(intFromWide, OneStoredAs("SInt64", 8), eight);
	EXPECT_EQ(-7, intFromWide.value);
}

TEST_F(SafeBinaryReadTest, ArrayElementsAndCountsAreConverted)
{
	// Stored as vector<UInt8> {1, 200}, with its count stored as "int".
	One<std::vector<UInt8>> stored{ { 1, 200 } };
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(stored, tree, bytes);
	// Retyping the count node makes the array's size go through the "int" converter as well as its
	// UInt8 elements.
	FindNode(tree, "value.Array.size")->m_Type = "int";

	One<std::vector<int>> asInts{ { 5, 5, 5 } };
	SafeReadFromBytes(asInts, tree, bytes);
	EXPECT_EQ((std::vector<int>{ 1, 200 }), asInts.value);
	// Resizing never lowers capacity, so a capacity of 2 rather than 3 shows the vector was
	// rebuilt at the stored count and not shrunk in place.
	EXPECT_EQ(2u, asInts.value.capacity());

	One<std::vector<float>> asFloats{ { 5.0F } };
	// There is no converter from UInt8 to float, so the stored 1 and 200 are dropped and the added
	// element is value-initialized.
	SafeReadFromBytes(asFloats, tree, bytes);
	// Resized to the stored count; the existing element is kept.
	EXPECT_EQ((std::vector<float>{ 5.0F, 0.0F }), asFloats.value);
}
}
