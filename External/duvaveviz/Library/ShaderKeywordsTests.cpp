/*
 * Unit tests of the keyword registry. They cover lazy creation with the built-in names first,
 * case-sensitive lookup, the shared index past 63 names, switching bits and refusing indices
 * outside the set. Each test clears the registry before and after, so no test sees another's
 * names.
 */
#include "External/duvaveviz/Library/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <string>

#include "Tests/LogCapture.h"

namespace
{
// Every test starts without a keyword registry.
class ShaderKeywordsTest : public LogCaptureTest
{
protected:
	void SetUp() override { keywords::Cleanup(); }
	void TearDown() override { keywords::Cleanup(); }
};

TEST_F(ShaderKeywordsTest, TheBuiltinKeywordsHoldTheFirstElevenIndicesOnDemand)
{
	// This first Create builds the registry itself, so SPOT answers 0 although Initialize was
	// never called.
	EXPECT_EQ(0, keywords::Create("SPOT"));
	const char* const builtins[] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "POINT_NOATT",
		"SHADOWS_OFF", "SHADOWS_NATIVE", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_PCF4"};
	for (int i = 0; i < 11; ++i)
		EXPECT_EQ(i, keywords::Create(builtins[i])) << builtins[i];
	// Names are case-sensitive: a new keyword.
	EXPECT_EQ(11, keywords::Create("spot"));
	EXPECT_EQ(12, keywords::Create("FOG_ON"));
	EXPECT_EQ(11, keywords::Create("spot"));
}

TEST_F(ShaderKeywordsTest, BeyondSixtyThreeNamesEveryNewNameSharesIndexSixtyThree)
{
	// Indices 11 to 62 fill the 52 free places; afterwards the map holds 63 names.
	for (int i = 11; i < 63; ++i)
		EXPECT_EQ(i, keywords::Create("KEYWORD_" + std::to_string(i)));
	EXPECT_EQ(63, keywords::Create("SURPLUS_A"));
	EXPECT_EQ(63, keywords::Create("SURPLUS_B"));
	// Neither became known: asking again still answers the shared index, and
	// known names keep theirs.
	EXPECT_EQ(63, keywords::Create("SURPLUS_A"));
	EXPECT_EQ(62, keywords::Create("KEYWORD_62"));
}

TEST_F(ShaderKeywordsTest, EnablingAndDisablingSwitchTheirBitOfTheSixtyFourBitSet)
{
	keywords::Initialize();
	EXPECT_EQ(0U, keywords::GetCurrentKeywords());
	keywords::Enable(0);
	// Bit 63, the shared index, switches like any other bit.
	keywords::Enable(63);
	keywords::Enable(5);
	EXPECT_EQ((UInt64(1) << 63) | (UInt64(1) << 5) | 1U, keywords::GetCurrentKeywords());
	keywords::Disable(5);
	// A second Disable of a clear bit leaves the set unchanged.
	keywords::Disable(5);
	EXPECT_EQ((UInt64(1) << 63) | 1U, keywords::GetCurrentKeywords());
	keywords::Cleanup();
	EXPECT_EQ(0U, keywords::GetCurrentKeywords());
}

TEST_F(ShaderKeywordsTest, AnIndexOutsideTheSetIsRefused)
{
	// Each refused index raises one assertion and returns before shifting, hence a count of two
	// and an all-clear set.
	m_Log.ExpectAssertions();
	keywords::Enable(64);
	keywords::Enable(-1);
	EXPECT_EQ(0U, keywords::GetCurrentKeywords());
	EXPECT_EQ(2U, m_Log.Count());
}
}
