/*
 * These tests check the byte layout StreamedBinaryWrite produces and how StreamedBinaryRead parses
 * it, using golden files and hand-built streams. Each test reads with ReadFromBytes in one byte
 * order and checks the values, the end position and the failed flag. The LogCaptureTest fixtures
 * also count the logged lines, so each bad count must be reported exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/LogCapture.h"

namespace
{
// Little-endian bytes of 32-bit values, for hand-built streams.
void AppendInt(std::vector<UInt8>& out, SInt32 value)
{
	UInt8 b[4];
	std::memcpy(b, &value, 4);
	out.insert(out.end(), b, b + 4);
}

TEST(StreamedBinaryWrite, FixtureMatchesTheGoldenFile)
{
	TransferFixture fixture = TransferFixture::Sample();
	// Every byte must match, so any change to field order, alignment or value width in the writer
	// fails here.
	EXPECT_EQ(LoadTestData("TransferFixture.bin"), WriteToBytes(fixture));
}

TEST(StreamedBinaryRead, GoldenFilesReadBackInBothByteOrders)
{
	std::vector<UInt8> native = LoadTestData("TransferFixture.bin");
	std::vector<UInt8> swapped = LoadTestData("TransferFixtureSwapped.bin");
	ASSERT_EQ(80u, native.size());
	ASSERT_EQ(80u, swapped.size());

	TransferFixture fromNative;
	ReadResult result = ReadFromBytes<false>(fromNative, native);
	EXPECT_EQ(80, result.endPosition);
	EXPECT_FALSE(result.failed);
	EXPECT_TRUE(fromNative == TransferFixture::Sample());

	// The swapped file must read back to the same Sample through ReadFromBytes<true>, ending at 80
	// like the native one.
	TransferFixture fromSwapped;
	result = ReadFromBytes<true>(fromSwapped, swapped);
	EXPECT_EQ(80, result.endPosition);
	EXPECT_FALSE(result.failed);
	EXPECT_TRUE(fromSwapped == TransferFixture::Sample());
}

TEST(StreamedBinaryWrite, AlignPadsOnlyWhereTheClassCallsIt)
{
	BoolThenInt<true> aligned;
	BoolThenInt<false> packed;
	// In the aligned layout, bool 1 sits at 0, three zero pad bytes follow, and 0x01020304 is at
	// 4..7; in the packed layout the int starts directly at 1.
	EXPECT_EQ((std::vector<UInt8>{ 1, 0, 0, 0, 4, 3, 2, 1 }), WriteToBytes(aligned));
	EXPECT_EQ((std::vector<UInt8>{ 1, 4, 3, 2, 1 }), WriteToBytes(packed));

	std::vector<UInt8> bytes = WriteToBytes(packed);
	BoolThenInt<false> read;
	// flag and value are cleared first so the checks prove the reader set them, and the end at 5
	// shows no padding was skipped.
	read.flag = false;
	read.value = 0;
	EXPECT_EQ(5, ReadFromBytes<false>(read, bytes).endPosition);
	EXPECT_TRUE(read.flag);
	EXPECT_EQ(0x01020304, read.value);
}

// A byte then a string: the string's count ends at 5, so its Align pads.
struct ByteThenString
{
	UInt8 byte = 7;
	std::string text;
	static const char* GetTypeString() { return "ByteThenString"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(byte, "byte");
		transfer.Transfer(text, "text");
	}
};

TEST(StreamedBinaryWrite, EmptyStringPadsOnlyWhenItsCountEndsUnaligned)
{
	std::string empty;
	EXPECT_EQ((std::vector<UInt8>{ 0, 0, 0, 0 }), WriteToBytes(empty));
	ByteThenString s;
	// Byte 7 is at 0 and the count 0 at 1..4, then three pad bytes reach 8.
	EXPECT_EQ((std::vector<UInt8>{ 7, 0, 0, 0, 0, 0, 0, 0 }), WriteToBytes(s));
}

TEST(StreamedBinaryRead, StringAtPosition16EndsAfterItsAlignment)
{
	struct Case
	{
		SInt32 count;
		int expectedEnd;
	};
	// The count is at 16..19 and 'q' bytes follow from 20: 5 chars end at 25 and align to 28, 0
	// chars end at 20, and 4 chars end at 24.
	const Case kCases[] = { { 5, 28 }, { 0, 20 }, { 4, 24 } };
	for (const Case& c : kCases)
	{
		SCOPED_TRACE(c.count);
		std::vector<UInt8> bytes(16, 0xEE);
		AppendInt(bytes, c.count);
		bytes.resize(bytes.size() + 12, 'q');
		std::string text = "previous";
		// The read starts at 16, past the 0xEE filler; "previous" must be replaced even by an
		// empty string.
		ReadResult result = ReadFromBytes<false>(text, bytes, 0, 16);
		EXPECT_EQ(c.expectedEnd, result.endPosition);
		EXPECT_EQ(std::string(c.count, 'q'), text);
	}
}

// A block-readable element that counts how often its own Transfer runs.
struct CountingVector
{
	float x = 0, y = 0, z = 0;
	// This counter is reset before each measured read; the block path never calls Transfer, so it
	// stays at 0 in native order.
	static int ms_Transfers;
	static const char* GetTypeString() { return "Vector3f"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		++ms_Transfers;
		transfer.Transfer(x, "x");
		transfer.Transfer(y, "y");
		transfer.Transfer(z, "z");
	}
};
int CountingVector::ms_Transfers = 0;

TEST(StreamedBinaryRead, BlockReadableArrayIsOneBlockInNativeOrderOnly)
{
	std::vector<Vector3f> written = { Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9) };
	std::vector<UInt8> bytes = WriteToBytes(written);
	ASSERT_EQ(40u, bytes.size());

	// The vector holds seven elements beforehand, and the read must shrink both size and capacity
	// to exactly the stored 3.
	std::vector<Vector3f> read(7);
	EXPECT_EQ(40, ReadFromBytes<false>(read, bytes).endPosition);
	EXPECT_EQ(written, read);
	EXPECT_EQ(3u, read.size());
	EXPECT_EQ(3u, read.capacity());

	// The same bytes through an element type that counts its transfers: none
	// in native order (one block), one per element when swapping.
	std::vector<CountingVector> counted;
	MinimumStoredByteSize<CountingVector>(); // measured once, through its Transfer
	CountingVector::ms_Transfers = 0;
	// counted starts empty; the native read fills it with one block copy, so counted[2].y is the
	// written 8.
	ReadFromBytes<false>(counted, bytes);
	EXPECT_EQ(0, CountingVector::ms_Transfers);
	EXPECT_EQ(8.0f, counted[2].y);
	std::reverse(bytes.begin(), bytes.begin() + 4); // the count, for the swapping reader
	// Only the count was reversed, so the floats come out swapped and are not checked; the test
	// looks only at the size and at the three per-element Transfers.
	ReadFromBytes<true>(counted, bytes);
	EXPECT_EQ(3u, counted.size());
	EXPECT_EQ(3, CountingVector::ms_Transfers);
}

TEST(StreamedBinaryRead, MatricesAreReadElementByElementInStoredOrder)
{
	std::vector<Matrix4x4f> written(2);
	for (int m = 0; m < 2; ++m)
		for (int i = 0; i < 16; ++i)
			written[m].m_Data[i] = static_cast<float>(m * 100 + i);
	std::vector<UInt8> bytes = WriteToBytes(written);
	ASSERT_EQ(4u + 2 * 64, bytes.size());

	// Stored row by row: e00 e01 e02 e03 are memory elements 0, 4, 8, 12.
	float stored[4];
	std::memcpy(stored, bytes.data() + 4, sizeof(stored));
	EXPECT_EQ(0.0f, stored[0]);
	EXPECT_EQ(4.0f, stored[1]);
	EXPECT_EQ(8.0f, stored[2]);
	EXPECT_EQ(12.0f, stored[3]);

	std::vector<Matrix4x4f> read;
	// The memcmp can only match through per-element reads, because a single block copy would put
	// stored element 1 (value 4) into memory slot 1, which holds 1.
	ReadFromBytes<false>(read, bytes);
	ASSERT_EQ(2u, read.size());
	for (int m = 0; m < 2; ++m)
		EXPECT_EQ(0, std::memcmp(written[m].m_Data, read[m].m_Data, sizeof(read[m].m_Data)));
}

TEST(StreamedBinaryRead, MapKeepsTheFirstOfEqualKeysMultimapKeepsAll)
{
	// Count 3; keys 1, 2, 2 with values 10, 20, 30.
	std::vector<UInt8> bytes;
	AppendInt(bytes, 3);
	for (SInt32 pair : { 1, 10, 2, 20, 2, 30 })
		AppendInt(bytes, pair);

	// The stale {9, 9} entry must be gone, since the reader clears the map first.
	std::map<int, int> map = { { 9, 9 } };
	ReadFromBytes<false>(map, bytes);
	// Key 2 keeps 20 because insert does not replace an existing key, so the later 30 is dropped.
	EXPECT_EQ((std::map<int, int>{ { 1, 10 }, { 2, 20 } }), map);

	std::multimap<int, int> multimap;
	ReadFromBytes<false>(multimap, bytes);
	EXPECT_EQ((std::multimap<int, int>{ { 1, 10 }, { 2, 20 }, { 2, 30 } }), multimap);

	std::set<int> set;
	std::vector<UInt8> setBytes;
	// The stream is count 3, then 5, 5, 4; the duplicate 5 collapses, leaving two elements.
	for (SInt32 v : { 3, 5, 5, 4 })
		AppendInt(setBytes, v);
	ReadFromBytes<false>(set, setBytes);
	EXPECT_EQ((std::set<int>{ 4, 5 }), set);
}

TEST(StreamedBinaryRead, CountZeroReleasesTheStorage)
{
	std::vector<UInt8> bytes;
	AppendInt(bytes, 0);
	std::vector<int> full(100, 1);
	// A count of 0 must empty the vector of 100 ints and also free its storage (capacity 0).
	ReadFromBytes<false>(full, bytes);
	EXPECT_TRUE(full.empty());
	EXPECT_EQ(0u, full.capacity());
}

TEST(StreamedBinary, TypelessBlockPositions)
{
	const UInt8 block[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
	std::vector<UInt8> bytes;
	{
		MemoryCacher cacher(&bytes, 0);
		StreamedBinaryWrite<false> writer;
		writer.Init(0);
		writer.m_Cache.InitWrite(cacher, 0);
		// The 8 bytes of -1 put the typeless count at 8..11, so dataPosition is 12, right after
		// it.
		long long prefix = -1;
		writer.Transfer(prefix, "prefix");
		int byteSize = 10;
		int dataPosition = -1;
		writer.TransferTypeless(&byteSize, &dataPosition, "m_Data");
		EXPECT_EQ(12, dataPosition);
		// The const_cast is only there to fit the non-const void* parameter.
		writer.TransferTypelessData(dataPosition, 0, byteSize, const_cast<UInt8*>(block));
		// Ten bytes occupy 12..21, then Align4Write pads to 24.
		EXPECT_EQ(24, writer.m_Cache.GetPosition());
		EXPECT_EQ(24, writer.m_Cache.End());
	}
	// The scope ends the writer and cacher first, so bytes is checked only after both are gone.
	ASSERT_EQ(24u, bytes.size());
	EXPECT_EQ(10, bytes[8]);
	EXPECT_EQ(0, std::memcmp(block, bytes.data() + 12, 10));
	EXPECT_EQ(0, bytes[22] | bytes[23]);

	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<false> reader;
	reader.m_Cache.InitRead(cacher, 0, static_cast<int>(bytes.size()));
	long long prefix = 0;
	reader.Transfer(prefix, "prefix");
	int byteSize = 0;
	int dataPosition = 0;
	// The reader skips the block on this pass: 10 bytes from 12 end at 22, which aligns to 24.
	reader.TransferTypeless(&byteSize, &dataPosition, "m_Data");
	EXPECT_EQ(10, byteSize);
	EXPECT_EQ(12, dataPosition);
	EXPECT_EQ(24, reader.m_Cache.GetPosition());
	UInt8 read[10] = {};
	reader.TransferTypelessData(dataPosition, 0, byteSize, read);
	EXPECT_EQ(24, reader.m_Cache.GetPosition());
	EXPECT_EQ(0, std::memcmp(block, read, 10));
	EXPECT_EQ(24, reader.m_Cache.End());
}

// References as raw instance IDs (flags 0) and as file references through
// the persistent manager (kReadWriteFromSerializedFile).
TEST(StreamedBinary, ReferencesRoundTrip)
{
	FakePersistentManager manager; // file 0, file ID = instance ID / 2
	struct Case
	{
		int flags;
		int instanceID;
		SInt32 fileID;
		SInt32 pathID;
	};
	// With flags 0 the instance ID is stored as m_FileID with m_PathID 0, negative IDs included;
	// with kReadWriteFromSerializedFile, instance 6 is stored as file 0 and path ID 3 through the
	// fake manager's halving.
	const Case kCases[] = {
		{ 0, 0, 0, 0 },
		{ 0, -8, -8, 0 },
		{ 0, 6, 6, 0 },
		{ kReadWriteFromSerializedFile, 6, 0, 3 },
	};
	for (const Case& c : kCases)
	{
		SCOPED_TRACE(c.instanceID);
		PPtr<Object> written = PPtr<Object>::FromInstanceID(c.instanceID);
		std::vector<UInt8> bytes = WriteToBytes(written, c.flags);
		std::vector<UInt8> expected;
		AppendInt(expected, c.fileID);
		AppendInt(expected, c.pathID);
		EXPECT_EQ(expected, bytes);

		// Setting 12345 beforehand proves the read overwrites the reference.
		PPtr<Object> read = PPtr<Object>::FromInstanceID(12345);
		ReadFromBytes<false>(read, bytes, c.flags);
		EXPECT_EQ(c.instanceID, read.GetInstanceID());
	}
}

TEST(StreamedBinaryRead, ImmediatePtrHoldsTheTaggedIDUntilFirstUse)
{
	std::vector<UInt8> bytes;
	// With m_FileID -6, m_PathID 0 and flags 0, the instance ID is -6 itself.
	AppendInt(bytes, -6);
	AppendInt(bytes, 0);
	ImmediatePtr<Object> read;
	ReadFromBytes<false>(read, bytes);
	EXPECT_TRUE(read.IsUnresolved());
	EXPECT_EQ(-6, read.GetInstanceID());
}

TEST(StreamedBinaryRead, BoolReadsAnyNonZeroByteAsTrue)
{
	// Byte 2 reads as true, and writing true gives back 1.
	std::vector<UInt8> bytes = { 2 };
	bool value = false;
	ReadFromBytes<false>(value, bytes);
	EXPECT_TRUE(value);
	EXPECT_EQ((std::vector<UInt8>{ 1 }), WriteToBytes(value));
}

class StreamedBinaryLongTest : public LogCaptureTest
{
};

TEST_F(StreamedBinaryLongTest, LongIsStoredAsFourBytesSignExtended)
{
	long value = -3;
	std::vector<UInt8> bytes = WriteToBytes(value);
	// -3 is stored as a 4-byte two's complement value: one 0xFD byte, then three 0xFF bytes.
	EXPECT_EQ((std::vector<UInt8>{ 0xFD, 0xFF, 0xFF, 0xFF }), bytes);
	long read = 0;
	ReadFromBytes<false>(read, bytes);
	EXPECT_EQ(-3, read);

	unsigned long unsignedValue = 0xFFFFFFFEul;
	bytes = WriteToBytes(unsignedValue);
	unsigned long unsignedRead = 0;
	// The value is written natively and read by the swapping reader, so its four bytes come back
	// reversed: 0xFFFFFFFE becomes 0xFEFFFFFF.
	ReadFromBytes<true>(unsignedRead, bytes);
	EXPECT_EQ(0xFEFFFFFFul, unsignedRead);
	EXPECT_EQ(0u, m_Log.Count());

	// A value that does not fit 32 bits is a programmer error.
	m_Log.ExpectAssertions();
	long tooLarge = 1L << 40;
	WriteToBytes(tooLarge);
	EXPECT_TRUE(m_Log.Contains("Assertion failed"));
}

class StreamedBinaryBadCountTest : public LogCaptureTest
{
};

// A stored count that is negative or cannot fit in the bytes left fails the
// read with one line and leaves the container empty, never allocating it.
TEST_F(StreamedBinaryBadCountTest, CountsAreCheckedAgainstTheBytesLeft)
{
	struct Case
	{
		const char* name;
		SInt32 count;
		int bytesAfterCount;
		const char* message; // empty when the read succeeds
	};
	// Each case has 16 bytes after the count, exactly enough for 4 ints or floats: -1 is negative,
	// 0x7FFFFFFF and 5 need more than 16 bytes, and 4 needs exactly 16.
	const Case kCases[] = {
		{ "negative", -1, 16, "Invalid array size -1 while reading serialized data" },
		{ "huge", 0x7FFFFFFF, 16, "Invalid array size 2147483647 while reading serialized data" },
		{ "one element too many", 5, 16, "Invalid array size 5 while reading serialized data" },
		{ "exactly fitting", 4, 16, "" },
	};
	for (const Case& c : kCases)
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		std::vector<UInt8> bytes;
		AppendInt(bytes, c.count);
		bytes.resize(bytes.size() + c.bytesAfterCount, 1);

		// The vector starts with 3 elements, which a failed read must release.
		std::vector<int> ints(3, 9);
		ReadResult result = ReadFromBytes<false>(ints, bytes);
		std::vector<float> swappedFloats(3);
		std::vector<UInt8> swappedBytes = bytes;
		// Reversing the four count bytes gives the swapping reader the same count, and it reads
		// the floats one by one.
		std::swap(swappedBytes[0], swappedBytes[3]);
		std::swap(swappedBytes[1], swappedBytes[2]);
		ReadResult swappedResult = ReadFromBytes<true>(swappedFloats, swappedBytes);

		if (c.message[0] == '\0')
		{
			EXPECT_FALSE(result.failed);
			EXPECT_EQ(static_cast<size_t>(c.count), ints.size());
			EXPECT_EQ(static_cast<size_t>(c.count), swappedFloats.size());
			EXPECT_EQ(0u, m_Log.Count());
			continue;
		}
		EXPECT_TRUE(result.failed);
		EXPECT_TRUE(swappedResult.failed);
		EXPECT_TRUE(ints.empty());
		EXPECT_EQ(0u, ints.capacity());
		EXPECT_TRUE(swappedFloats.empty());
		ASSERT_EQ(2u, m_Log.Count());
		EXPECT_TRUE(m_Log.Contains(c.message)) << m_Log.Messages()[0];
		// The position stays after the count.
		EXPECT_EQ(4, result.endPosition);
	}
}

// The minimum stored size of the element decides: strings, vectors and maps
// take at least their 4-byte count, references 8 bytes, structures the sum of
// their fields.
TEST_F(StreamedBinaryBadCountTest, ElementMinimumSizesBoundTheCount)
{
	std::vector<UInt8> bytes;
	AppendInt(bytes, 3);
	// The stream is count 3, then 20 zero bytes, so a read fails when 3 times the element's
	// minimum stored size exceeds 20.
	bytes.resize(4 + 20, 0);

	std::vector<UInt8> fitsBytes = bytes;
	std::vector<UInt8> asBytes;
	EXPECT_FALSE(ReadFromBytes<false>(asBytes, fitsBytes).failed);
	EXPECT_EQ(3u, asBytes.size());

	std::vector<Vector3f> vectors; // 3 x 12 > 20
	EXPECT_TRUE(ReadFromBytes<false>(vectors, bytes).failed);
	EXPECT_TRUE(vectors.empty());

	std::vector<std::string> strings; // 3 x 4 <= 20: three empty strings
	EXPECT_FALSE(ReadFromBytes<false>(strings, bytes).failed);
	EXPECT_EQ(3u, strings.size());

	std::vector<PPtr<Object>> references; // 3 x 8 > 20
	EXPECT_TRUE(ReadFromBytes<false>(references, bytes).failed);

	std::map<int, std::string> map; // 3 x (4 + 4) > 20
	EXPECT_TRUE(ReadFromBytes<false>(map, bytes).failed);
	EXPECT_TRUE(map.empty());

	std::vector<TransferFixture> fixtures; // far more than 20 bytes each
	EXPECT_TRUE(ReadFromBytes<false>(fixtures, bytes).failed);
	// Four reads fail with one line each; the two reads that fit log nothing.
	EXPECT_EQ(4u, m_Log.Count());
}

TEST_F(StreamedBinaryBadCountTest, TypelessSizeIsCheckedLikeACount)
{
	// -4 is negative, and 100 is more than the 16 bytes after the count.
	for (SInt32 count : { -4, 100 })
	{
		SCOPED_TRACE(count);
		m_Log.Clear();
		std::vector<UInt8> bytes;
		AppendInt(bytes, count);
		bytes.resize(4 + 16, 0);
		MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
		StreamedBinaryRead<false> reader;
		reader.m_Cache.InitRead(cacher, 0, static_cast<int>(bytes.size()));
		// These sentinels show that a failed read sets byteSize to 0 and dataPosition to 4, the
		// position just after the count.
		int byteSize = 77;
		int dataPosition = -1;
		reader.TransferTypeless(&byteSize, &dataPosition, "m_Data");
		EXPECT_EQ(0, byteSize);
		EXPECT_EQ(4, dataPosition);
		EXPECT_EQ(4, reader.m_Cache.End());
		EXPECT_TRUE(reader.m_Cache.IsOutOfBounds());
		// Only ReadCount's own line is logged, because the cache was inside its range when the
		// count was read.
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_TRUE(m_Log.Contains("Invalid typeless data size " + std::to_string(count) + " while reading serialized data"));
	}
}

// A read range shorter than the object: the count of the string that runs
// past it fails the read (its own check when the count is read whole, the
// cache's bounds check when the count itself is cut); either way one line,
// the missing fields read as zeros and containers stay empty.
TEST_F(StreamedBinaryBadCountTest, TruncatedDataFailsWithOneReport)
{
	struct Case
	{
		int size;
		const char* message;
	};
	// At 30 bytes the string's count is read whole and ReadCount reports it. At 24 the count
	// itself runs past the range, so the cache logs the bounds error and ReadCount sees
	// IsOutOfBounds and stays silent.
	const Case kCases[] = {
		{ 30, "Invalid array size 5 while reading serialized data" },
		{ 24, "[Position out of bounds!]" },
	};
	for (const Case& c : kCases)
	{
		SCOPED_TRACE(c.size);
		m_Log.Clear();
		std::vector<UInt8> bytes = LoadTestData("TransferFixture.bin");
		TransferFixture read = TransferFixture::Sample();
		read.m_Name = "old";
		ReadResult result = ReadFromBytes<false>(read, bytes, 0, 0, c.size);
		EXPECT_TRUE(result.failed);
		// Fields before the cut keep their read values, while the string set to "old" must end up
		// empty.
		EXPECT_EQ(0x11223344, read.m_Count);
		EXPECT_EQ(1.5, read.m_Weight);
		EXPECT_TRUE(read.m_Name.empty());
		EXPECT_TRUE(read.m_Bytes.empty());
		EXPECT_TRUE(read.m_Labels.empty());
		// The reference past the cut reads as zeros, giving instance ID 0.
		EXPECT_EQ(0, read.m_Target.GetInstanceID());
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_TRUE(m_Log.Contains(c.message)) << m_Log.Messages()[0];
	}
}
}
