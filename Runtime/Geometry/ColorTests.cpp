#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Geometry/Color.h"

namespace
{
TEST(ColorRGBA32, SetClampsAndRoundsThenConvertsBackByDivision)
{
	ColorRGBA32 c;
	c.Set(ColorRGBAf(-0.5F, 0.5F, 1.5F, 1.0F));
	EXPECT_EQ(0, c.r);
	EXPECT_EQ(128, c.g);
	EXPECT_EQ(255, c.b);
	EXPECT_EQ(255, c.a);

	ColorRGBAf f = c;
	EXPECT_EQ(0.0F, f.r);
	EXPECT_NEAR(0.50196F, f.g, 0.00001F);
	EXPECT_EQ(128.0F / 255.0F, f.g);
	EXPECT_EQ(1.0F, f.b);
	EXPECT_EQ(1.0F, f.a);
}

// A stand-in for the streamed transfer functions: stores each UInt32 field as
// its four bytes in host order; a reader of a byte-swapped file reverses them.
struct ByteTransfer
{
	std::vector<UInt8> bytes;
	bool reading = false;
	bool swapped = false;
	size_t position = 0;
	int version = 1;

	bool IsReading() const { return reading; }
	bool ConvertEndianess() const { return swapped; }
	void SetVersion(int v) { version = v; }
	// The field is an `unsigned long` stored as its low 4 bytes ("UInt32").
	void Transfer(unsigned long& value, const char*)
	{
		UInt8 b[4];
		UInt32 stored = static_cast<UInt32>(value);
		if (!reading)
		{
			std::memcpy(b, &stored, 4);
			bytes.insert(bytes.end(), b, b + 4);
			return;
		}
		std::memcpy(b, &bytes[position], 4);
		position += 4;
		if (swapped)
		{
			std::swap(b[0], b[3]);
			std::swap(b[1], b[2]);
		}
		std::memcpy(&stored, b, 4);
		value = stored;
	}
};

TEST(ColorRGBA32, StoredBytesAreMemoryOrderInEitherByteOrder)
{
	ColorRGBA32 c(1, 2, 3, 4);
	ByteTransfer writer;
	c.Transfer(writer);
	EXPECT_EQ(2, writer.version);
	ASSERT_EQ((std::vector<UInt8>{ 1, 2, 3, 4 }), writer.bytes);

	for (bool swapped : { false, true })
	{
		SCOPED_TRACE(swapped ? "byte-swapped file" : "native file");
		ByteTransfer reader;
		reader.reading = true;
		reader.swapped = swapped;
		reader.bytes = { 1, 2, 3, 4 };
		ColorRGBA32 read;
		read.Transfer(reader);
		EXPECT_EQ(1, read.r);
		EXPECT_EQ(2, read.g);
		EXPECT_EQ(3, read.b);
		EXPECT_EQ(4, read.a);
	}
}
}
