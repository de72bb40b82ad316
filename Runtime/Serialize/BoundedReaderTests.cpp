#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/BoundedReader.h"

namespace
{
// No read passes the end: a value or string that would is refused, and the
// cursor stays where it was, so the bytes that are there can still be read.
TEST(BoundedReader, ReadsStopAtTheEnd)
{
	const std::vector<UInt8> bytes = { 'a', 'b', 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 'c' };
	BoundedReader reader(bytes.data(), bytes.data() + bytes.size(), false);
	std::string text;
	ASSERT_TRUE(reader.ReadString(text));
	EXPECT_EQ("ab", text);
	SInt32 word = 0;
	ASSERT_TRUE(reader.Read(word));
	EXPECT_EQ(0x04030201, word);
	EXPECT_EQ(3, reader.BytesLeft());

	SInt32 tooLong = 7;
	EXPECT_FALSE(reader.Read(tooLong));
	EXPECT_EQ(7, tooLong);
	text = "kept";
	EXPECT_FALSE(reader.ReadString(text)); // "c" has no NUL before the end
	EXPECT_EQ("kept", text);
	EXPECT_EQ(3, reader.BytesLeft());

	UInt16 half = 0;
	ASSERT_TRUE(reader.Read(half));
	EXPECT_EQ(0x0605, half);
	UInt8 last = 0;
	ASSERT_TRUE(reader.Read(last));
	EXPECT_EQ('c', last);
	EXPECT_EQ(0, reader.BytesLeft());
	EXPECT_FALSE(reader.Read(last));
	EXPECT_FALSE(reader.ReadString(text));

	BoundedReader empty(nullptr, nullptr, false);
	EXPECT_FALSE(empty.Read(word));
	EXPECT_FALSE(empty.ReadString(text));
}

// Integers come in the reader's byte order; strings are never swapped.
TEST(BoundedReader, ByteOrders)
{
	const std::vector<UInt8> bytes = { 0x12, 0x34, 0x56, 0x78, 'x', 0, 0x12, 0x34 };
	struct Case
	{
		BoundedReader reader;
		UInt32 word;
		UInt16 half;
	};
	Case cases[] = {
		{ BoundedReader(bytes.data(), bytes.data() + bytes.size(), false), 0x78563412u, 0x3412 },
		{ BoundedReader(bytes.data(), bytes.data() + bytes.size(), true), 0x12345678u, 0x1234 },
		{ BoundedReader::BigEndian(bytes.data(), bytes.data() + bytes.size()), 0x12345678u, 0x1234 },
	};
	for (Case& c : cases)
	{
		UInt32 word = 0;
		std::string text;
		UInt16 half = 0;
		ASSERT_TRUE(c.reader.Read(word) && c.reader.ReadString(text) && c.reader.Read(half));
		EXPECT_EQ(c.word, word);
		EXPECT_EQ("x", text);
		EXPECT_EQ(c.half, half);
	}
}
}
