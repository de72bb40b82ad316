/*
 * Tests the preferences only through their public calls. Each test that touches the store first
 * makes a TemporaryPreferences, which points the store at a fresh file. The first test stores
 * every kind of value under one key and reads it back as int, float and string. The second checks
 * the defaults and the deletes. The third writes in a forked child that ends abruptly, then reads
 * in the parent after reopening the file. The last test calls the two leading-number readers
 * directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"

namespace
{
TEST(PlayerPrefs, EveryValueReadsThroughItsTextAsEachType)
{
	TemporaryPreferences preferences;
	enum Kind
	{
		kInt,
		kFloat,
		kString,
	};
	struct Case
	{
		Kind kind;
		int intValue;
		float floatValue;
		const char* stringValue;
		int asInt;
		float asFloat;
		const char* asString;
	};
	// Traces: the float 1e20 has the text "1e+20", so GetInt reads only the "1" before the 'e'.
	// The floats 3.7 and -2.5 read as 3 and -2 because the integer read stops at the '.', which
	// truncates toward zero.
	const Case cases[] = {
		{kInt, 42, 0, nullptr, 42, 42.0F, "42"},
		{kInt, 2, 0, nullptr, 2, 2.0F, "2"},
		{kInt, -17, 0, nullptr, -17, -17.0F, "-17"},
		{kFloat, 0, 3.7F, nullptr, 3, 3.7F, "3.7"},
		{kFloat, 0, -2.5F, nullptr, -2, -2.5F, "-2.5"},
		{kFloat, 0, 0.1F, nullptr, 0, 0.1F, "0.1"},
		{kFloat, 0, 1e20F, nullptr, 1, 1e20F, "1e+20"},
		{kString, 0, 0, "abc", 0, 0.0F, "abc"},
		{kString, 0, 0, "12abc", 12, 12.0F, "12abc"},
		{kString, 0, 0, "  -8.25 apples", -8, -8.25F, "  -8.25 apples"},
		{kString, 0, 0, "", 0, 0.0F, ""},
	};
	// All cases share the key "key", so each set also has to replace a value of another type left
	// by the case before.
	for (const Case& c : cases)
	{
		switch (c.kind)
		{
			case kInt: EXPECT_TRUE(PlayerPrefs::SetInt("key", c.intValue)); break;
			case kFloat: EXPECT_TRUE(PlayerPrefs::SetFloat("key", c.floatValue)); break;
			case kString: EXPECT_TRUE(PlayerPrefs::SetString("key", c.stringValue)); break;
		}
		SCOPED_TRACE(c.asString);
		// The defaults 99 and "default" match no expected value, so a read that fell back to its
		// default would fail here.
		EXPECT_EQ(PlayerPrefs::GetInt("key", 99), c.asInt);
		EXPECT_EQ(PlayerPrefs::GetFloat("key", 99.0F), c.asFloat);
		EXPECT_EQ(PlayerPrefs::GetString("key", "default"), c.asString);
		// This holds even for the empty string: the key exists, and GetString returns "" rather
		// than its default.
		EXPECT_TRUE(PlayerPrefs::HasKey("key"));
	}
}

TEST(PlayerPrefs, MissingAndDeletedKeysGiveTheDefaults)
{
	TemporaryPreferences preferences;
	EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
	EXPECT_EQ(PlayerPrefs::GetInt("missing", -4), -4);
	EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5F), 1.5F);
	EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
	EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

	PlayerPrefs::SetInt("a", 1);
	PlayerPrefs::SetFloat("b", 2.0F);
	PlayerPrefs::SetString("c", "three");
	for (const char* key : {"a", "b", "c"})
		EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;

	PlayerPrefs::DeleteKey("a");
	EXPECT_FALSE(PlayerPrefs::HasKey("a"));
	EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
	EXPECT_TRUE(PlayerPrefs::HasKey("b"));

	PlayerPrefs::DeleteAll();
	for (const char* key : {"a", "b", "c"})
	{
		EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
		EXPECT_EQ(PlayerPrefs::GetInt(key, 11), 11) << key;
	}
}

TEST(PlayerPrefs, ValuesWrittenInOneProcessAreReadInTheNext)
{
	TemporaryPreferences preferences;
	// The child process writes and the parent reads, so the values can only arrive through the
	// file.
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		// One frame's changes and their write behind the frame, then the end
		// without Sync and without any clean-up, as a crash in the next
		// frame would.
		PlayerPrefs::SetInt("day", 12);
		PlayerPrefs::SetFloat("volume", 0.8F);
		PlayerPrefs::SetString("name", "Gr\xC3\xBCn");
		PlayerPrefs::SetInt("gone", 1);
		PlayerPrefs::DeleteKey("gone");
		FlushPreferences();
		static_cast<PreferencesFile&>(Service<PreferencesStore>::Get()).WaitForWriter();
		// _exit skips destructors and atexit handlers, so only what the wait above saw written can
		// survive.
		_exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	// A child killed by a signal fails here rather than in the reads below.
	ASSERT_TRUE(WIFEXITED(status));

	// The next start opens the store anew.
	SetPreferencesPath(preferences.Path());
	EXPECT_EQ(PlayerPrefs::GetInt("day"), 12);
	EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.8F);
	EXPECT_EQ(PlayerPrefs::GetString("name"), "Gr\xC3\xBCn");
	// If "gone" were found, only its set would have reached the file and its delete would not
	// have.
	EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
	EXPECT_EQ(PlayerPrefs::GetInt("never written", 3), 3);
}

TEST(PlayerPrefs, TheLeadingNumberOfATextIsReadAsThePlatformDoes)
{
	struct Case
	{
		const char* text;
		int asInt;
		float asFloat;
	};
	const float infinity = std::numeric_limits<float>::infinity();
	// Traces: in "- 3" a blank follows the sign, so no digit comes next and the result is 0. ".5"
	// gives the int 0 but the float 0.5, because fraction digits count as digits for the float. In
	// "1e" the exponent has no digits, so only "1" is read. "1e39" overflows a float but not a
	// double, and the narrowing gives infinity. "-1e400" overflows even a double, so HUGE_VAL is
	// used and negated. "1e-400" has a negative exponent, so it gives 0.
	const Case cases[] = {
		{"17", 17, 17.0F},
		{"+7", 7, 7.0F},
		{"-3.9", -3, -3.9F},
		{" \t\n 8x", 8, 8.0F},
		{"3.", 3, 3.0F},
		{".5", 0, 0.5F},
		{"1e3", 1, 1000.0F},
		{"1e", 1, 1.0F},
		{"2.5E-1", 2, 0.25F},
		{"- 3", 0, 0.0F},
		{"abc", 0, 0.0F},
		{"", 0, 0.0F},
		{"0x10", 0, 0.0F},
		{"2147483647", INT_MAX, 2147483647.0F},
		{"2147483648", INT_MAX, 2147483648.0F},
		{"-2147483648", INT_MIN, -2147483648.0F},
		{"-99999999999999999999", INT_MIN, -1e20F},
		{"1e39", 1, infinity},
		{"-1e400", -1, -infinity},
		{"1e-400", 1, 0.0F},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(LeadingIntValue(c.text), c.asInt) << c.text;
		EXPECT_EQ(LeadingFloatValue(c.text), c.asFloat) << c.text;
	}
}
}
