// A line of text set in the built-in font's face, trimmed to its ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/BuiltinFont.h"

namespace
{
class RasteriseTextTest : public LogCaptureTest
{
protected:
	TextCoverage Ink(const std::string& text, int pixelSize = 40)
	{
		TextCoverage ink;
		EXPECT_TRUE(RasteriseText(BuiltinFontFacePath(), text, pixelSize, ink)) << text;
		EXPECT_EQ(static_cast<size_t>(ink.width) * ink.height, ink.coverage.size()) << text;
		return ink;
	}

	// Whether the row (or column) of the ink holds any coverage.
	static bool RowInked(const TextCoverage& ink, int row)
	{
		for (int x = 0; x < ink.width; ++x)
		{
			if (ink.coverage[static_cast<size_t>(row) * ink.width + x] != 0)
				return true;
		}
		return false;
	}
	static bool ColumnInked(const TextCoverage& ink, int column)
	{
		for (int y = 0; y < ink.height; ++y)
		{
			if (ink.coverage[static_cast<size_t>(y) * ink.width + column] != 0)
				return true;
		}
		return false;
	}
};

TEST_F(RasteriseTextTest, TheInkIsTrimmedToItsEdges)
{
	for (const char* text : { "8", "1", "$", "DAY", "MOST KILLS" })
	{
		const TextCoverage ink = Ink(text);
		ASSERT_GT(ink.width, 0) << text;
		ASSERT_GT(ink.height, 0) << text;
		EXPECT_TRUE(RowInked(ink, 0) && RowInked(ink, ink.height - 1)) << text;
		EXPECT_TRUE(ColumnInked(ink, 0) && ColumnInked(ink, ink.width - 1)) << text;
	}
	// A digit of a 40-pixel face stands some 29 pixels tall; the dollar
	// sign reaches above and below it.
	const TextCoverage eight = Ink("8");
	EXPECT_NEAR(eight.height, 29, 2);
	EXPECT_GT(Ink("$").height, eight.height);
	// Two glyphs lie side by side, apart.
	const TextCoverage two = Ink("88");
	EXPECT_GT(two.width, 2 * eight.width);
	EXPECT_EQ(two.height, eight.height);
	EXPECT_FALSE(ColumnInked(two, eight.width + 1));
	// Spaces alone leave no ink.
	for (const char* text : { "", "   " })
	{
		const TextCoverage none = Ink(text);
		EXPECT_EQ(0, none.width) << '"' << text << '"';
		EXPECT_EQ(0, none.height) << '"' << text << '"';
	}
	EXPECT_EQ(0U, m_Log.Count());
}

// One size for all the texts, at which each fits the box; none where the
// box is too small for any size above 4 pixels.
TEST_F(RasteriseTextTest, OneFittingSizeServesEveryText)
{
	const struct
	{
		std::vector<std::string> texts;
		int boxWidth;
		int boxHeight;
	} cases[] = {
		{ { "8" }, 40, 60 },
		{ { "MOST KILLS" }, 200, 40 },
		{ { "1", "$", "8" }, 30, 50 },
	};
	for (const auto& c : cases)
	{
		const int size = FitTextPixelSize(BuiltinFontFacePath(), c.texts, c.boxWidth, c.boxHeight);
		ASSERT_GT(size, 4) << c.texts[0];
		for (const std::string& text : c.texts)
		{
			const TextCoverage ink = Ink(text, size);
			EXPECT_LE(ink.width, c.boxWidth) << text;
			EXPECT_LE(ink.height, c.boxHeight) << text;
		}
	}
	// The digit alone takes a larger size than beside the taller dollar
	// sign, whose size it must share.
	EXPECT_GT(FitTextPixelSize(BuiltinFontFacePath(), { "1" }, 30, 50), FitTextPixelSize(BuiltinFontFacePath(), { "1", "$" }, 30, 50));
	EXPECT_EQ(0, FitTextPixelSize(BuiltinFontFacePath(), { "MOST KILLS" }, 3, 3));
	EXPECT_EQ(0U, m_Log.Count());
	EXPECT_EQ(0, FitTextPixelSize("/nonexistent/face.ttf", { "8" }, 40, 60));
	EXPECT_EQ(1U, m_Log.Count());
}

TEST_F(RasteriseTextTest, AFaceThatCannotBeReadIsAnError)
{
	TextCoverage ink;
	ink.width = 3;
	EXPECT_FALSE(RasteriseText("/nonexistent/face.ttf", "8", 40, ink));
	EXPECT_EQ(0, ink.width);
	ASSERT_EQ(1U, m_Log.Count());
	EXPECT_EQ("The built-in font's face /nonexistent/face.ttf could not be loaded", m_Log.Logs()[0].message);
}
}
