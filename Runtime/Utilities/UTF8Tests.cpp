/*
 * Checks the UTF-8 to UTF-16 conversions in three forms. A string-to-vector form returns success,
 * a cursor form reports a status and leaves both cursors where it stopped, and a pointer form also
 * reports how many units it wrote. The parameterised cases pair input bytes with the expected
 * result and units, covering valid sequences of one to four bytes, malformed sequences and input
 * cut short inside a sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/UTF8.h"

namespace
{
struct StringCase
{
	const char* name;
	std::string bytes;
	bool ok;
	// Exact contents expected afterwards. Every failing case expects an empty vector, even when
	// valid units come before the bad bytes.
	std::vector<unsigned short> units;
};

class UTF8String : public testing::TestWithParam<StringCase> {};

TEST_P(UTF8String, ConvertsLenientlyIntoAVector)
{
	const StringCase& c = GetParam();
	// Starts with three filler units, so the check also shows that the conversion replaces the
	// vector's contents instead of appending to them.
	std::vector<unsigned short> units(3, 0x1234);
	EXPECT_EQ(ConvertUTF8toUTF16(c.bytes, units), c.ok);
	EXPECT_EQ(units, c.units);
}

// In the last two cases, a sequence cut short at the end of the input is dropped while the call
// still reports success, whereas a malformed sequence anywhere fails the whole string. The lambda
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, UTF8String, testing::Values(
	StringCase{"Empty", "", true, {}},
	StringCase{"Ascii", "Ab1", true, {'A', 'b', '1'}},
	StringCase{"TwoBytes", "\xC3\xA9", true, {0x00E9}},
	StringCase{"ThreeBytes", "\xE2\x82\xAC", true, {0x20AC}},
	StringCase{"SurrogatePair", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
	StringCase{"HighestValue", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
	StringCase{"EncodedSurrogate", "a\xED\xA0\x80", false, {}},
	StringCase{"LoneTrailingByte", "\x80", false, {}},
	StringCase{"OverlongTwoBytes", "\xC0\xAF", false, {}},
	StringCase{"OverlongThreeBytes", "\xE0\x80\xAF", false, {}},
	StringCase{"AboveUnicode", "\xF4\x90\x80\x80", false, {}},
	StringCase{"LeadAboveF4", "\xF5\x80\x80\x80", false, {}},
	StringCase{"BadTrailingByte", "\xC3\x41", false, {}},
	StringCase{"FiveByteForm", "\xF8\x88\x80\x80\x80", false, {}},
	StringCase{"CutAfterLead", "ab\xE2", true, {'a', 'b'}},
	StringCase{"CutInsideSequence", "a\xF0\x9F\x98", true, {'a'}}),
	[](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });
}

TEST(UTF8, CursorsStopBeforeACutSequence)
{
	const unsigned char source[] = {'x', 0xE2, 0x82};
	unsigned short target[3] = {};
	const unsigned char* sourceCursor = source;
	unsigned short* targetCursor = target;
	// Strict mode, with a three-byte sequence missing its last byte. The call converts 'x', then
	// returns sourceExhausted with the source cursor on the cut sequence's lead byte.
	EXPECT_EQ(ConvertUTF8toUTF16(&sourceCursor, source + 3, &targetCursor, target + 3, strictConversion), sourceExhausted);
	EXPECT_EQ(sourceCursor, source + 1);
	EXPECT_EQ(targetCursor, target + 1);
	EXPECT_EQ(target[0], 'x');
}

TEST(UTF8, CursorsStopAtAnIllegalSequence)
{
	const unsigned char source[] = {'x', 0xC3, 0xA9, 0x80, 'y'};
	unsigned short target[5] = {};
	const unsigned char* sourceCursor = source;
	unsigned short* targetCursor = target;
	// Even lenient mode stops at a lone trailing byte with sourceIllegal. By then 'x' and the
	// two-byte sequence have used 3 bytes and produced 2 units, so the cursors sit at source + 3
	// and target + 2.
	EXPECT_EQ(ConvertUTF8toUTF16(&sourceCursor, source + 5, &targetCursor, target + 5, lenientConversion), sourceIllegal);
	EXPECT_EQ(sourceCursor, source + 3);
	EXPECT_EQ(targetCursor, target + 2);
}

TEST(UTF8, FullTargetNeverWrittenPast)
{
	// No room for the pair after one unit.
	const unsigned char pair[] = {'x', 0xF0, 0x9F, 0x98, 0x80};
	unsigned short target[3] = {0, 0, 0xBEEF};
	const unsigned char* sourceCursor = pair;
	unsigned short* targetCursor = target;
	// The target end is target + 2, so only one unit is free after 'x' while the four-byte
	// sequence needs a surrogate pair. The call consumes nothing of the sequence, and target[2]
	// keeps its marker.
	EXPECT_EQ(ConvertUTF8toUTF16(&sourceCursor, pair + 5, &targetCursor, target + 2, strictConversion), targetExhausted);
	EXPECT_EQ(sourceCursor, pair + 1);
	EXPECT_EQ(targetCursor, target + 1);
	EXPECT_EQ(target[2], 0xBEEF);

	// No room for a single unit either.
	const unsigned char ascii[] = {'a', 'b', 'c'};
	sourceCursor = ascii;
	targetCursor = target;
	// Only two single units fit here: 'a' and 'b' are written and 'c' stays unread.
	EXPECT_EQ(ConvertUTF8toUTF16(&sourceCursor, ascii + 3, &targetCursor, target + 2, strictConversion), targetExhausted);
	EXPECT_EQ(sourceCursor, ascii + 2);
	EXPECT_EQ(targetCursor, target + 2);
	EXPECT_EQ(target[2], 0xBEEF);
}

TEST(UTF8, PointerOverloadReportsUnitsWritten)
{
	const char source[] = "a\xC3\xA9\xF0\x9F\x98\x80";
	unsigned short target[7];
	int written = -1;
	// Seven source bytes (1 + 2 + 4) give four units: 'a', one unit for the two-byte sequence and
	// a surrogate pair whose low half lands in target[3].
	EXPECT_TRUE(ConvertUTF8toUTF16(source, 7, target, written));
	EXPECT_EQ(written, 4);
	EXPECT_EQ(target[3], 0xDE00);

	EXPECT_FALSE(ConvertUTF8toUTF16("a\x80", 2, target, written));
	// On failure, written is 0 rather than the count converted before the bad byte.
	EXPECT_EQ(written, 0);
}
