/*
 * Tests CacheWrap against two kinds of store: a counting read-only store that records each block
 * lock and direct read, and the memory cachers, for both reading and writing. The cases cover
 * values that cross block boundaries, the single corruption message and zero-filled reads once a
 * range runs out of bounds, and ranges that start outside the store. They also cover which whole
 * blocks a large read copies directly, alignment, and the length a written store ends with. Each
 * test checks the captured log for how many messages were reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Tests/LogCapture.h"

namespace
{
// Truncated to 8 bits; since 13 is odd, any 256 consecutive positions give distinct bytes, so a
// read from a wrong offset shows up. Position 20, for example, gives 261, stored as 5.
unsigned char PatternByte(SInt64 i)
{
	return static_cast<unsigned char>(i * 13 + 1);
}

// A read-only store that records every lock and direct read. Each locked
// block is its own allocation of exactly one block, so a sanitizer sees any
// access outside it.
class CountingStore : public CacheBase
{
public:
	CountingStore(int length, int blockSize)
		: m_Length(length)
		, m_BlockSize(blockSize)
	{
	}

	struct Range
	{
		int position;
		int size;
		bool operator==(const Range& o) const { return position == o.position && size == o.size; }
	};

	// Fills a fresh block with the pattern up to the store length and with zeros after it. The
	// valid end stops at the store end while the capacity end is always a whole block, and a block
	// whose start lies before 0 or past the length is counted as outside.
	void LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool) override
	{
		m_Locks.push_back(block);
		const SInt64 start = static_cast<SInt64>(block) * m_BlockSize;
		if (start < 0 || start > m_Length)
			m_LocksOutside++;
		std::vector<unsigned char>& bytes = m_Blocks[block];
		bytes.assign(m_BlockSize, 0);
		SInt64 valid = 0;
		for (; valid < m_BlockSize && start >= 0 && start + valid < m_Length; valid++)
			bytes[valid] = PatternByte(start + valid);
		*begin = bytes.data();
		*end = bytes.data() + valid;
		*capacityEnd = bytes.data() + m_BlockSize;
	}
	void UnlockCacheBlock(int) override { m_Unlocks++; }
	void Resize(int) override {}
	int GetFileLength() const override { return m_Length; }
	int GetPhysicalFileLength() const override { return m_Length; }
	// Writes the pattern even past the length, but counts each such byte so a test can assert that
	// no direct read went there.
	void DirectRead(void* dst, int position, int size) override
	{
		m_DirectReads.push_back(Range{position, size});
		unsigned char* out = static_cast<unsigned char*>(dst);
		for (int i = 0; i < size; i++)
		{
			const SInt64 at = static_cast<SInt64>(position) + i;
			if (at < 0 || at >= m_Length)
				m_DirectReadsOutside++;
			out[i] = PatternByte(at);
		}
	}
	void DirectWrite(const void*, int, int) override {}
	int GetCacheSize() const override { return m_BlockSize; }
	std::string GetPathName() const override { return "counting"; }

	int m_Length;
	int m_BlockSize;
	std::map<int, std::vector<unsigned char>> m_Blocks;
	std::vector<int> m_Locks;
	int m_Unlocks = 0;
	int m_LocksOutside = 0;
	std::vector<Range> m_DirectReads;
	int m_DirectReadsOutside = 0;
};

// The prefix CacheWrap builds from this store's path name; each test appends the tail of the
// failing check.
const std::string kCorruptPrefix = "The file 'counting' is corrupted! Remove it and launch vorlan again!\n";

class CacheWrapTest : public LogCaptureTest
{
};
}

// With blocks of 16, positions 13, 14 and 15 put part of the 4 bytes in block 0 and the rest in
// block 1, 12 ends exactly at the boundary, and 0 starts the store; both the absolute read and the
// cursor read must join the pieces.
TEST_F(CacheWrapTest, ValueStraddlingABlockBoundaryIsReadFromBothBlocks)
{
	const int positions[] = {14, 15, 13, 12, 0};
	for (int position : positions)
	{
		SCOPED_TRACE(position);
		CountingStore store(100, 16);
		UInt32 expected;
		unsigned char bytes[4];
		for (int i = 0; i < 4; i++)
			bytes[i] = PatternByte(position + i);
		std::memcpy(&expected, bytes, 4);

		CacheWrap wrap;
		wrap.InitRead(store, 0, 100);
		UInt32 value = 0;
		wrap.Read(value, position);
		EXPECT_EQ(value, expected);
		EXPECT_EQ(wrap.GetPosition(), position + 4);

		// The same value at the cursor.
		wrap.SetPosition(position);
		value = 0;
		wrap.ReadValue(value);
		EXPECT_EQ(value, expected);
		EXPECT_EQ(wrap.End(), position + 4);
		// End leaves no block locked, so every lock must have been matched by an unlock.
		EXPECT_EQ(store.m_Unlocks, static_cast<int>(store.m_Locks.size()));
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CacheWrapTest, ReadOutsideTheRangeLogsOnceAndYieldsZeros)
{
	struct Case
	{
		int storeLength;
		int rangeStart;
		int rangeSize;
		int readSize;
		std::vector<int> lines; // of the messages of the failing read
	};
	// The store-length check reports 235 and the range-end check 241, each on its own, so the
	// third case logs twice. In the last case the range end 100 + INT_MAX is computed in 64 bits
	// and does not wrap, so only the store end fails (1100 > 1000).
	const Case cases[] = {
		{1000, 100, 50, 60, {241}},         // past the range end
		{1000, 990, 100, 20, {235}},        // past the store end
		{120, 100, 50, 60, {235, 241}},     // both, in one call
		{1000, 100, INT_MAX, 1000, {235}},  // range end beyond 32 bits
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.rangeStart);
		m_Log.Clear();
		CountingStore store(c.storeLength, 16);
		CacheWrap wrap;
		wrap.InitRead(store, c.rangeStart, c.rangeSize);
		std::vector<unsigned char> buffer(c.readSize, 0xCD);
		wrap.Read(buffer.data(), c.readSize);
		for (unsigned char b : buffer)
			ASSERT_EQ(b, 0);
		ASSERT_EQ(m_Log.Count(), c.lines.size());
		for (size_t i = 0; i < c.lines.size(); i++)
		{
			EXPECT_EQ(m_Log.Logs()[i].message, kCorruptPrefix + "[Position out of bounds!]");
			EXPECT_EQ(m_Log.Logs()[i].file, "Runtime/Serialize/CacheWrap");
			EXPECT_EQ(m_Log.Logs()[i].line, c.lines[i]);
			EXPECT_EQ(m_Log.Logs()[i].mode, 0x8011);
		}
		EXPECT_TRUE(wrap.IsOutOfBounds());

		// From now on the slow path yields zeros without a message, and the
		// position does not move.
		const int position = wrap.GetPosition();
		std::fill(buffer.begin(), buffer.end(), 0xCD);
		wrap.Read(buffer.data(), c.readSize);
		for (unsigned char b : buffer)
			ASSERT_EQ(b, 0);
		SInt64 value = -1;
		// Position storeLength - 4 lies outside the block still locked at rangeStart, so this read
		// takes the slow path, which yields zeros once out of bounds.
		wrap.Read(value, c.storeLength - 4);
		EXPECT_EQ(value, 0);
		wrap.SetPosition(c.rangeStart);
		EXPECT_EQ(wrap.GetPosition(), position);
		EXPECT_EQ(wrap.End(), position);
		EXPECT_EQ(m_Log.Count(), c.lines.size());
		// Neither path reached a block or a byte outside the store.
		EXPECT_EQ(store.m_LocksOutside, 0);
		EXPECT_EQ(store.m_DirectReadsOutside, 0);
	}
}

TEST_F(CacheWrapTest, RangeStartingOutsideTheStoreLocksNothing)
{
	struct Case
	{
		int position;
		int size;
		const char* tail;
	};
	// 1001 is one past the 1000-byte store: a range may start at the length but not after it.
	const Case cases[] = {
		{-8, 16, "[Position smaller than 0]"},
		{-100000, 16, "[Position smaller than 0]"},
		{1001, 0, "[Position out of bounds!]"},
		{2000, 16, "[Position out of bounds!]"},
		{INT_MAX - 4, 100, "[Position out of bounds!]"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.position);
		m_Log.Clear();
		CountingStore store(1000, 16);
		CacheWrap wrap;
		wrap.InitRead(store, c.position, c.size);
		ASSERT_EQ(m_Log.Count(), 1u);
		EXPECT_EQ(m_Log.Logs()[0].message, kCorruptPrefix + c.tail);

		SInt32 value = -1;
		wrap.ReadValue(value);
		EXPECT_EQ(value, 0);
		value = -1;
		wrap.Read(value, c.position);
		EXPECT_EQ(value, 0);
		unsigned char buffer[40000];
		std::memset(buffer, 0xCD, sizeof(buffer));
		wrap.Read(buffer, sizeof(buffer));
		for (unsigned char b : buffer)
			ASSERT_EQ(b, 0);
		wrap.Align4Read();
		// With nothing locked the position stays where Init detached it, and Align4Read leaves it
		// alone once out of bounds, so End returns the start even when it is negative or
		// unaligned.
		EXPECT_EQ(wrap.End(), c.position);

		EXPECT_EQ(m_Log.Count(), 1u);
		EXPECT_TRUE(store.m_Locks.empty());
		EXPECT_TRUE(store.m_DirectReads.empty());
	}
}

TEST_F(CacheWrapTest, NegativeSizeIsReported)
{
	CountingStore store(100, 16);
	CacheWrap wrap;
	wrap.InitRead(store, 0, 100);
	unsigned char buffer[4] = {};
	// Only the size check fails: the end position -1 passes the store-length and range checks, so
	// exactly one message is logged and the buffer is not touched.
	wrap.Read(buffer, -1);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, kCorruptPrefix + "[Size smaller than 0]");
	EXPECT_EQ(m_Log.Logs()[0].line, 229);
	wrap.End();
}

TEST_F(CacheWrapTest, LargeReadsCopyWholeBlocksDirectly)
{
	struct Case
	{
		int position;
		int size;
		std::vector<CountingStore::Range> directReads;
		std::vector<int> locks;
	};
	// In the second case 16284 bytes finish block 0 through the cache, the remaining 23716 hold
	// one whole block copied directly at 16384, and the last 7332 come through block 2. In the
	// last case 2768 bytes finish block 1, one block goes direct and 848 bytes come through block
	// 3. The first lock in each list is InitRead's.
	const Case cases[] = {
		// Two whole blocks directly, the last 7232 bytes through block 2.
		{0, 40000, {{0, 32768}}, {0, 2}},
		// Up to the boundary through block 0, one block directly, the rest through block 2.
		{100, 40000, {{16384, 16384}}, {0, 2}},
		// Exactly two blocks: nothing goes through the cache.
		{0, 32768, {{0, 32768}}, {0}},
		// Less than a block, straddling a boundary.
		{16000, 1000, {}, {0, 1}},
		// Up to the end of the store: the partial last block is cached.
		{30000, 20000, {{32768, 16384}}, {1, 3}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.position);
		CountingStore store(50000, 16384);
		CacheWrap wrap;
		wrap.InitRead(store, c.position, 50000 - c.position);
		std::vector<unsigned char> buffer(c.size, 0xCD);
		wrap.Read(buffer.data(), c.size);
		for (int i = 0; i < c.size; i++)
			ASSERT_EQ(buffer[i], PatternByte(c.position + i)) << i;
		EXPECT_EQ(store.m_DirectReads, c.directReads);
		EXPECT_EQ(store.m_Locks, c.locks);
		EXPECT_EQ(wrap.End(), c.position + c.size);
		EXPECT_EQ(store.m_Unlocks, static_cast<int>(store.m_Locks.size()));
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CacheWrapTest, Align4ReadMovesToTheNextMultipleOfFour)
{
	struct Case
	{
		int position;
		int aligned;
	};
	const Case cases[] = {{5, 8}, {8, 8}, {6, 8}, {7, 8}, {0, 0}, {4093, 4096}};
	std::vector<unsigned char> bytes(8192, 1);
	MemoryCacherRead store(bytes.data(), static_cast<int>(bytes.size()));
	for (const Case& c : cases)
	{
		CacheWrap wrap;
		wrap.InitRead(store, 0, 8192);
		wrap.SetPosition(c.position);
		wrap.Align4Read();
		EXPECT_EQ(wrap.GetPosition(), c.aligned) << c.position;
		wrap.End();
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CacheWrapTest, AlignPastTheCallersBytesTouchesNothing)
{
	// The last block holds 2 bytes of the caller's memory and nothing beyond.
	std::vector<unsigned char> bytes(4098, 7);
	MemoryCacherRead store(bytes.data(), static_cast<int>(bytes.size()));
	CacheWrap wrap;
	wrap.InitRead(store, 0, 4098);
	unsigned char value = 0;
	// Aligning from 4098 gives 4100, past the store's 4098 bytes, so the next read fails the
	// store-length check and yields zero instead of touching memory beyond the caller's buffer.
	wrap.Read(value, 4097);
	EXPECT_EQ(value, 7);
	wrap.Align4Read();
	EXPECT_EQ(wrap.GetPosition(), 4100);
	wrap.ReadValue(value);
	EXPECT_EQ(value, 0);
	EXPECT_TRUE(m_Log.Contains("[Position out of bounds!]"));
	wrap.End();
}

TEST_F(CacheWrapTest, WritingToAMemoryCacherEndsAtTheWrittenLength)
{
	struct Case
	{
		int initialLength;
		int written;
		size_t expectedSize;
	};
	// End resizes a written store only when it is shorter than the final position or nothing was
	// written, so {0, 0} truncates to 0 and {1000, 10} keeps 1000.
	const Case cases[] = {
		{0, 300, 300},
		{0, 0, 0},
		{0, 256, 256},
		{0, 1000, 1000},
		// A longer store keeps its length unless nothing was written.
		{1000, 10, 1000},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.written);
		std::vector<unsigned char> data(c.initialLength, 0xEE);
		std::vector<unsigned char> source(c.written);
		for (int i = 0; i < c.written; i++)
			source[i] = PatternByte(i);
		{
			MemoryCacher store(&data, c.initialLength);
			CacheWrap wrap;
			wrap.InitWrite(store, 0);
			wrap.Write(source.data(), c.written);
			EXPECT_EQ(wrap.End(), c.written);
			EXPECT_EQ(store.GetFileLength(), static_cast<int>(c.expectedSize));
		}
		ASSERT_EQ(data.size(), c.expectedSize);
		for (int i = 0; i < c.written; i++)
			ASSERT_EQ(data[i], source[i]) << i;

		// What was written reads back.
		MemoryCacher store(&data, static_cast<int>(data.size()));
		CacheWrap wrap;
		wrap.InitRead(store, 0, static_cast<int>(data.size()));
		std::vector<unsigned char> back(c.written);
		wrap.Read(back.data(), c.written);
		EXPECT_EQ(back, source);
		wrap.End();
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CacheWrapTest, ValuesWrittenAcrossBlocksAndAlignmentReadBack)
{
	std::vector<unsigned char> data;
	{
		MemoryCacher store(&data, 0);
		CacheWrap wrap;
		wrap.InitWrite(store, 0);
		const std::vector<unsigned char> head(254, 9);
		wrap.Write(head.data(), 254);
		wrap.WriteValue(UInt32(0x11223344)); // bytes 254..257 straddle two blocks
		wrap.WriteValue(UInt8(5));
		wrap.Align4Write();
		// 254 + 4 + 1 = 259 bytes, padded with one zero to 260; the double then ends at 268.
		EXPECT_EQ(wrap.GetPosition(), 260);
		wrap.WriteValue(double(2.5));
		EXPECT_EQ(wrap.End(), 268);
	}
	ASSERT_EQ(data.size(), 268u);
	EXPECT_EQ(data[258], 5);
	EXPECT_EQ(data[259], 0);

	MemoryCacher store(&data, 268);
	CacheWrap wrap;
	wrap.InitRead(store, 0, 268);
	UInt32 u = 0;
	// The absolute read leaves the cursor at 258, where ReadValue finds the 5, and Align4Read then
	// skips the padding byte to 260.
	wrap.Read(u, 254);
	EXPECT_EQ(u, 0x11223344u);
	UInt8 b = 0;
	wrap.ReadValue(b);
	EXPECT_EQ(b, 5);
	wrap.Align4Read();
	double d = 0;
	wrap.ReadValue(d);
	EXPECT_EQ(d, 2.5);
	EXPECT_EQ(wrap.End(), 268);
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CacheWrapTest, AlignWriteOverwritesWithZeros)
{
	std::vector<unsigned char> data(16, 0xFF);
	MemoryCacher store(&data, 16);
	CacheWrap wrap;
	wrap.InitWrite(store, 0);
	const unsigned char five[5] = {1, 2, 3, 4, 5};
	wrap.Write(five, 5);
	wrap.Align4Write();
	EXPECT_EQ(wrap.End(), 8);
	// The store was longer than what was written: its length is kept.
	EXPECT_EQ(store.GetFileLength(), 16);
	const std::vector<unsigned char> expected = {1, 2, 3, 4, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 16), expected);
}

TEST_F(CacheWrapTest, WritingAtANegativePositionWritesNothing)
{
	std::vector<unsigned char> data;
	MemoryCacher store(&data, 0);
	CacheWrap wrap;
	// InitWrite reports the negative start once and leaves the wrap detached at -4 and out of
	// bounds. Later writes are dropped without a message, and End neither resizes, since -4 is
	// neither past the length nor 0, nor logs again.
	wrap.InitWrite(store, -4);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "The file 'MemoryStream' is corrupted! Remove it and launch vorlan again!\n[Position smaller than 0]");
	EXPECT_EQ(m_Log.Logs()[0].line, 223);
	const std::vector<unsigned char> bytes(600, 1);
	wrap.Write(bytes.data(), 600);
	wrap.WriteValue(UInt32(7));
	wrap.Align4Write();
	EXPECT_EQ(wrap.End(), -4);
	EXPECT_TRUE(data.empty());
	EXPECT_EQ(m_Log.Count(), 1u);
}
