#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Dynamics/MemoryStream.h"

TEST(MemoryStreamTest, GrowsByPagesOrTwiceALargeStore)
{
	MemoryStream small(nullptr, 0);
	small.storeByte(7);
	EXPECT_EQ(4096u, small.GetCapacity());

	MemoryStream large(nullptr, 0);
	std::vector<unsigned char> bytes(5000, 3);
	large.storeBuffer(bytes.data(), 5000);
	EXPECT_EQ(10000u, large.GetCapacity());

	// A store that fills the buffer exactly still grows it.
	MemoryStream exact(nullptr, 8);
	exact.storeDouble(1.5);
	EXPECT_EQ(8u + 4096u, exact.GetCapacity());
	EXPECT_EQ(8u, exact.GetWritePosition());
	EXPECT_FALSE(exact.Failed());
}

TEST(MemoryStreamTest, ValuesReadBackInStoreOrderAndReadsStopAtTheWrittenBytes)
{
	MemoryStream stream(nullptr, 0);
	stream.storeByte(0xab).storeWord(0x1234).storeDword(0xdeadbeef).storeFloat(2.5f).storeDouble(-0.125);
	EXPECT_EQ(0xab, stream.readByte());
	EXPECT_EQ(0x1234, stream.readWord());
	EXPECT_EQ(0xdeadbeefu, stream.readDword());
	EXPECT_EQ(2.5f, stream.readFloat());
	EXPECT_EQ(-0.125, stream.readDouble());
	const NxU32 end = stream.GetReadPosition();
	EXPECT_EQ(stream.GetWritePosition(), end);
	// Past the written bytes (well inside the capacity): 0, and the position stays.
	EXPECT_EQ(0u, stream.readDword());
	EXPECT_EQ(end, stream.GetReadPosition());
	unsigned char unwritten[16] = { 9 };
	stream.readBuffer(unwritten, sizeof(unwritten));
	EXPECT_EQ(9, unwritten[0]);
	EXPECT_EQ(end, stream.GetReadPosition());

	// A half-read value at the end is not read either.
	MemoryStream two(nullptr, 0);
	two.storeWord(0xffff);
	EXPECT_EQ(0u, two.readDword());
	EXPECT_EQ(0u, two.GetReadPosition());
	EXPECT_EQ(0xffff, two.readWord());
}

TEST(MemoryStreamTest, AGrowthPastTheCapacityRangeFailsTheStream)
{
	MemoryStream stream(nullptr, 0);
	stream.storeDword(1);
	// 2 x 3 GB does not fit a 32-bit capacity: the store is dropped, not wrapped.
	static unsigned char source[1];
	stream.storeBuffer(source, 3000000000u);
	EXPECT_TRUE(stream.Failed());
	EXPECT_EQ(4096u, stream.GetCapacity());
	EXPECT_EQ(4u, stream.GetWritePosition());
	stream.storeDword(2);
	EXPECT_EQ(4u, stream.GetWritePosition());
	EXPECT_EQ(1u, stream.readDword());
}

TEST(MemoryStreamTest, ACallersBufferIsReadAndNeverReplaced)
{
	unsigned char bytes[4] = { 1, 0, 0, 0 };
	MemoryStream stream(bytes, sizeof(bytes));
	EXPECT_EQ(1u, stream.readDword());
	stream.storeByte(5);
	EXPECT_TRUE(stream.Failed());
	EXPECT_EQ(bytes, stream.GetData());
}
