/*
 * Tests the ASCII string helpers. Case conversion must leave every byte other than a letter alone,
 * stricmp folds case and compares bytes as signed, and Format cuts long results to the buffer
 * size.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Runtime/Utilities/Word.h"

TEST(Word, CaseConversionTouchesOnlyAsciiLetters)
{
	// '[', '`' and '{' sit just outside the letter ranges, and the two high bytes form a non-ASCII
	// character, so none of them may change.
	const std::string mixed = "aZ09_@[`{\xC3\xA9";
	EXPECT_EQ(ToLower(mixed), "az09_@[`{\xC3\xA9");
	EXPECT_EQ(ToUpper(mixed), "AZ09_@[`{\xC3\xA9");
	std::string inPlace = mixed;
	ToUpperInplace(inPlace);
	EXPECT_EQ(inPlace, ToUpper(mixed));
	EXPECT_EQ(ToLower('Q'), 'q');
	EXPECT_EQ(ToUpper('q'), 'Q');
	EXPECT_EQ(ToLower('\xC9'), '\xC9');
}

TEST(Word, StricmpFoldsCaseAndComparesSigned)
{
	struct Case { const char* a; const char* b; int sign; };
	// '[' and '_' lie between 'Z' and 'a'. 'A' folds to 'a', so both compare below it.
	const Case cases[] = {
		{"ABC", "abd", -1}, {"abc", "ABC", 0}, {"abd", "ABC", 1}, {"ab", "abc", -1},
		{"abc", "ab", 1}, {"", "", 0},
		// Bytes above 0x7F compare as negative values.
		{"\x80", "a", -1}, {"[", "A", -1}, {"_", "a", -1},
	};
	for (const Case& c : cases)
	{
		const int result = stricmp(c.a, c.b);
		// Only the sign is checked, because stricmp returns a difference of characters rather than
		// -1, 0 or 1.
		EXPECT_EQ((result > 0) - (result < 0), c.sign) << "'" << c.a << "' vs '" << c.b << "'";
	}
}

TEST(Word, BeginsWithAndNumbers)
{
	EXPECT_TRUE(BeginsWith("prefix.rest", "prefix"));
	EXPECT_TRUE(BeginsWith("abc", ""));
	EXPECT_FALSE(BeginsWith("pre", "prefix"));
	EXPECT_FALSE(BeginsWith("Prefix", "prefix"));

	EXPECT_EQ(StringToInt("  -42xyz"), -42);
	EXPECT_EQ(StringToInt("+7"), 7);
	EXPECT_EQ(StringToInt("abc"), 0);
	EXPECT_EQ(IntToString(-123456789L), "-123456789");
	EXPECT_EQ(IntToString(LONG_MAX), std::to_string(LONG_MAX));
}

TEST(Word, FormatCutsLongResults)
{
	EXPECT_EQ(Format("%d-%s", 5, "x"), "5-x");
	const std::string longArgument(20000, 'q');
	const std::string formatted = Format("%s", longArgument.c_str());
	// With kFormatBufferSize at 10240, a 20000-character argument is cut to 10239 because one byte
	// goes to the terminator. A 10239-character argument therefore fits exactly.
	EXPECT_EQ(formatted.size(), 10239u);
	EXPECT_EQ(formatted, longArgument.substr(0, 10239));
	EXPECT_EQ(Format("%s", std::string(10239, 'z').c_str()).size(), 10239u);
}
