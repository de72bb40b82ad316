/*
 * Checks TextMeshGenerator's layout against a small rectangle font built in SetUp, whose round
 * numbers let each expected position be worked out by hand. Generator() binds that font and sets
 * lineSpacing to 1. Generate() hands the generator buffers sized for the worst case, then trims
 * them to the counts it reports. The cases cover vertex and index counts, the bounds for each
 * anchor, a glyph's quad and index order, alignment, tab stops, rounding, kerning, the code-unit
 * limit and a missing font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Tests/LogCapture.h"

namespace
{
// A rectangle font of line spacing 2: the space advances 1, "A" to "Z"
// advance 5 (quad (0, -1, 4, -3)) and "W" 7.5; tab width 1 (the space).
class TextMeshGeneratorTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_Font = static_cast<Font*>(Object::Produce(ClassID::kFont));
		// A rectangle font, so pixelCorrect rounds its positions, unlike the grid font further
		// down.
		m_Font->SetGridFont(false);
		m_Font->SetLineSpacing(2.0F);
		std::vector<Font::CharacterInfo>& rects = m_Font->GetCharacterRects();
		Font::CharacterInfo space;
		space.index = ' ';
		space.width = 1.0F;
		rects.push_back(space);
		for (int code = 'A'; code <= 'Z'; ++code)
		{
			Font::CharacterInfo letter;
			letter.index = code;
			letter.width = code == 'W' ? 7.5F : 5.0F;
			// At character size 2 the glyph drawn at pen x 2 spans x 2 to 10 and y -2 to -8: these
			// four numbers times the size, read as x, y, width and height.
			letter.vert = Rectf(0.0F, -1.0F, 4.0F, -3.0F);
			letter.uv = Rectf(0.5F, 0.25F, 0.125F, 0.0625F);
			rects.push_back(letter);
		}
		m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
	}

	void TearDown() override { DestroyObject(m_Font); }

	TextMeshGenerator Generator(const std::string& text)
	{
		TextMeshGenerator generator;
		generator.SetFont(m_Font);
		generator.SetText(text);
		generator.lineSpacing = 1.0F;
		return generator;
	}

	struct Output
	{
		std::vector<TextMeshGenerator::Vertex> vertices;
		std::vector<unsigned short> indices;
		AABB bounds;
	};

	// Each code unit yields at most four vertices and six indices. The counts start at -1, and the
	// final resize drops the unused tail.
	static Output Generate(const TextMeshGenerator& generator)
	{
		Output out;
		out.vertices.resize(generator.GetText().size() * 4);
		out.indices.resize(generator.GetText().size() * 6);
		int vertexCount = -1, indexCount = -1;
		generator.Generate(out.vertices.data(), out.indices.data(), vertexCount, indexCount, out.bounds);
		out.vertices.resize(static_cast<size_t>(vertexCount));
		out.indices.resize(static_cast<size_t>(indexCount));
		return out;
	}

	// Made anew by each SetUp, so the kerning pair one test adds reaches no other test.
	Font* m_Font = nullptr;
};

TEST_F(TextMeshGeneratorTest, CountsLinesAndPlacesTheBlockByItsAnchor)
{
	// Every code unit gets four vertices, but only letters get six indices, so "A  B" has 16 and
	// 12. The bounds are the text block, the longest line wide and 2 per line high, not the glyph
	// quads: "AB\nAB" is 10 by 4. The anchor picks the block's reference point row by row: 0 upper
	// left, 2 upper right, 3 middle left, 4 centre, 7 bottom centre, 8 bottom right.
	const struct
	{
		const char* text;
		short anchor;
		size_t vertices;
		size_t indices;
		float minX, maxX, minY, maxY;
	} kCases[] = {
		{ "", 0, 0, 0, 0, 0, 0, 0 },
		{ "", 8, 0, 0, 0, 0, 0, 0 },
		{ "AB", 0, 8, 12, 0, 10, -2, 0 },
		{ "A B", 0, 12, 12, 0, 11, -2, 0 },
		{ "AB\n", 0, 12, 12, 0, 10, -2, 0 },          // a final line feed starts no line
		{ "AB\n\nAB", 0, 24, 24, 0, 10, -6, 0 },      // the empty line counts
		{ "AB ", 2, 12, 12, -10, 0, -2, 0 },          // trailing whitespace has no length
		{ "A  B", 4, 16, 12, -6, 6, -1, 1 },          // two spaces, two widths
		{ "AB\nAB", 4, 20, 24, -5, 5, -2, 2 },        // W 10, H 4
		{ "AB\nAB", 8, 20, 24, -10, 0, 0, 4 },
		{ "AB\nAB", 7, 20, 24, -5, 5, 0, 4 },
		{ "AB\nAB", 3, 20, 24, 0, 10, -2, 2 },
	};
	for (const auto& c : kCases)
	{
		SCOPED_TRACE(testing::Message() << '"' << c.text << "\" anchor " << c.anchor);
		TextMeshGenerator generator = Generator(c.text);
		generator.anchor = c.anchor;
		const Output out = Generate(generator);
		EXPECT_EQ(c.vertices, out.vertices.size());
		EXPECT_EQ(c.indices, out.indices.size());
		EXPECT_FLOAT_EQ(c.minX, out.bounds.GetMin().x);
		EXPECT_FLOAT_EQ(c.maxX, out.bounds.GetMax().x);
		EXPECT_FLOAT_EQ(c.minY, out.bounds.GetMin().y);
		EXPECT_FLOAT_EQ(c.maxY, out.bounds.GetMax().y);
		// CalculateBoundingBox must reach exactly the box that Generate reports.
		AABB measured;
		generator.CalculateBoundingBox(measured);
		EXPECT_EQ(out.bounds.GetMin(), measured.GetMin());
		EXPECT_EQ(out.bounds.GetMax(), measured.GetMax());
	}
}

TEST_F(TextMeshGeneratorTest, AGlyphIsAQuadInTheFixedVertexAndIndexOrder)
{
	TextMeshGenerator generator = Generator(" A");
	generator.offsetZ = 3.0F;
	generator.characterSize = 2.0F;
	const Output out = Generate(generator);
	ASSERT_EQ(8u, out.vertices.size());
	// The space's four vertices sit at the pen; the glyph's at the pen
	// moved by the space's advance (2 with the size).
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(Vector3f(0, 0, 3), out.vertices[static_cast<size_t>(i)].position);
	// At size 2, x runs from 2 + 0·2 = 2 to 2 + 4·2 = 10 and y from -1·2 = -2 to (-1 - 3)·2 = -8.
	// The order is top left, top right, bottom right, bottom left.
	const struct
	{
		Vector3f position;
		Vector2f uv;
	} kQuad[4] = {
		{ Vector3f(2, -2, 3), Vector2f(0.5F, 0.3125F) },
		{ Vector3f(10, -2, 3), Vector2f(0.625F, 0.3125F) },
		{ Vector3f(10, -8, 3), Vector2f(0.625F, 0.25F) },
		{ Vector3f(2, -8, 3), Vector2f(0.5F, 0.25F) },
	};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(kQuad[i].position, out.vertices[static_cast<size_t>(4 + i)].position) << i;
		EXPECT_FLOAT_EQ(kQuad[i].uv.x, out.vertices[static_cast<size_t>(4 + i)].uv.x) << i;
		EXPECT_FLOAT_EQ(kQuad[i].uv.y, out.vertices[static_cast<size_t>(4 + i)].uv.y) << i;
	}
	// Indices count the space's four vertices, so the glyph's triangles (1, 2, 0) and (2, 3, 0)
	// are offset by 4.
	EXPECT_EQ((std::vector<unsigned short> { 5, 6, 4, 6, 7, 4 }), out.indices);
}

TEST_F(TextMeshGeneratorTest, LinesAlignInsideTheWidestLine)
{
	// Lines of 10 and 5 (and 10 with a line between them).
	const struct
	{
		short alignment;
		float secondLineX;
	} kCases[] = { { 0, 0.0F }, { 1, 2.5F }, { 2, 5.0F }, { 7, 0.0F } };
	for (const auto& c : kCases)
	{
		// Vertex 12 is the first of "C". The 5-wide line moves (10 - 5) / 2 = 2.5 for alignment 1
		// and 10 - 5 = 5 for alignment 2, while 7 places it as 0 does.
		TextMeshGenerator generator = Generator("AB\nC");
		generator.alignment = c.alignment;
		const Output out = Generate(generator);
		ASSERT_EQ(16u, out.vertices.size());
		EXPECT_EQ(0.0F, out.vertices[0].position.x) << c.alignment;
		EXPECT_EQ(c.secondLineX, out.vertices[12].position.x) << c.alignment;
	}
}

TEST_F(TextMeshGeneratorTest, TabsMoveToTheNextStop)
{
	TextMeshGenerator generator = Generator("");
	generator.tabSize = 4.0F;
	// With tab width 1 and tabSize 4, the result is the next multiple of 4 strictly past x: 8
	// moves on to 12, and -4 to 0.
	const struct
	{
		float x;
		float stop;
	} kCases[] = { { 6, 8 }, { 8, 12 }, { 0, 4 }, { -1, 0 }, { -4, 0 } };
	for (const auto& c : kCases)
		EXPECT_EQ(c.stop, generator.CalculateTabPosition(c.x)) << c.x;

	// A tab size that places no stop leaves the pen where it is.
	for (float size : { 0.0F, -0.0F, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
	{
		generator.tabSize = size;
		EXPECT_EQ(6.0F, generator.CalculateTabPosition(6.0F)) << size;
	}

	// In a text the stop counts from the line's start: "A" ends at 5, the
	// tab moves to 8, "B" starts there.
	TextMeshGenerator tabbed = Generator("A\tB");
	tabbed.tabSize = 4.0F;
	const Output out = Generate(tabbed);
	ASSERT_EQ(12u, out.vertices.size());
	// Vertex 4 is the tab's own first vertex, and vertex 8 the first of "B".
	EXPECT_EQ(8.0F, out.vertices[4].position.x);
	EXPECT_EQ(8.0F, out.vertices[8].position.x);
	// The line is 8 + 5 = 13 long, and next comes back as 4.
	int next = 0;
	EXPECT_EQ(13.0F, tabbed.CalculateLineLength(0, next));
	EXPECT_EQ(4, next);
}

TEST_F(TextMeshGeneratorTest, PixelCorrectRoundsRectangleFontsOnly)
{
	// "W" advances 7.5: the next glyph starts at 8 when rounded.
	TextMeshGenerator generator = Generator("WA");
	generator.pixelCorrect = true;
	EXPECT_EQ(8.0F, Generate(generator).vertices[4].position.x);
	generator.pixelCorrect = false;
	EXPECT_EQ(7.5F, Generate(generator).vertices[4].position.x);

	// A grid font is never rounded.
	Font* grid = static_cast<Font*>(Object::Produce(ClassID::kFont));
	// Going by the expected 0.75, the second "A" starts at the font's kerning, and pixelCorrect
	// leaves that unrounded.
	grid->SetKerning(0.75F);
	grid->AwakeFromLoad(kDefaultAwakeFromLoad);
	TextMeshGenerator gridGenerator;
	gridGenerator.SetFont(grid);
	gridGenerator.SetText("AA");
	gridGenerator.pixelCorrect = true;
	EXPECT_EQ(0.75F, Generate(gridGenerator).vertices[4].position.x);
	DestroyObject(grid);

	// Halves round away from zero (10.5 to 11, -2.5 to -3) and anything else goes to the nearer
	// integer. z is never rounded, and false leaves x as given.
	const struct
	{
		float in;
		float out;
	} kRounding[] = { { 10.4999F, 10 }, { 10.5F, 11 }, { -2.5F, -3 }, { -2.4F, -2 }, { 0.49F, 0 }, { 0.0F, 0 } };
	for (const auto& c : kRounding)
	{
		EXPECT_EQ(c.out, TextMeshGenerator::RoundVertex(Vector3f(c.in, c.in, 0.3F), true).x) << c.in;
		EXPECT_EQ(0.3F, TextMeshGenerator::RoundVertex(Vector3f(c.in, c.in, 0.3F), true).z);
		EXPECT_EQ(c.in, TextMeshGenerator::RoundVertex(Vector3f(c.in, c.in, 0.3F), false).x);
	}
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_TRUE(std::isnan(RoundHalfAwayFromZero(nan)));
	EXPECT_EQ(std::numeric_limits<float>::infinity(), RoundHalfAwayFromZero(std::numeric_limits<float>::infinity()));
	EXPECT_EQ(1e20F, RoundHalfAwayFromZero(1e20F));
}

TEST_F(TextMeshGeneratorTest, KerningMovesTheRightCharacter)
{
	m_Font->GetKerningValues()[Font::KerningPair('A', 'V')] = -0.1F;
	TextMeshGenerator generator = Generator("AVA");
	generator.characterSize = 10.0F;
	const Output out = Generate(generator);
	// At size 10 "A" advances 50 and the pair's -0.1 takes 1 off, so "V" starts at 49. With no (V,
	// A) pair, the next "A" follows at 99.
	EXPECT_FLOAT_EQ(49.0F, out.vertices[4].position.x);
	EXPECT_FLOAT_EQ(99.0F, out.vertices[8].position.x) << "no pair (V, A)";
}

TEST_F(TextMeshGeneratorTest, LongTextsKeepTheirFirstCodeUnits)
{
	TextMeshGenerator generator = Generator("");
	// SetText returns true only when it has to cut; a text of exactly kMaxCodeUnits is kept whole.
	EXPECT_FALSE(generator.SetText(std::string(TextMeshGenerator::kMaxCodeUnits, 'A')));
	EXPECT_TRUE(generator.SetText(std::string(TextMeshGenerator::kMaxCodeUnits + 1, 'A')));
	ASSERT_EQ(static_cast<size_t>(TextMeshGenerator::kMaxCodeUnits), generator.GetText().size());
	const Output out = Generate(generator);
	ASSERT_EQ(static_cast<size_t>(TextMeshGenerator::kMaxCodeUnits) * 4, out.vertices.size());
	// That index is the last quad's first vertex plus 3, which is 4·kMaxCodeUnits − 1. The
	// expected 65531 makes the limit 16383, giving 65532 vertices.
	EXPECT_EQ(65531, out.indices[out.indices.size() - 2]) << "the last quad's indices stay below 65536";
}

TEST_F(TextMeshGeneratorTest, WithoutAnyFontNothingIsProduced)
{
	// The object model of these tests has no built-in resources.
	TextMeshGenerator generator;
	generator.SetText("AB");
	generator.offsetZ = 2.0F;
	EXPECT_EQ(nullptr, generator.GetFont());
	const Output out = Generate(generator);
	EXPECT_TRUE(out.vertices.empty());
	EXPECT_TRUE(out.indices.empty());
	EXPECT_EQ(Vector3f(0, 0, 2), out.bounds.m_Center);
	// (Where a resource table without its file is installed, it reports too.)
	const std::vector<std::string> messages = m_Log.Messages();
	// Counted rather than compared with the whole log: this one Generate must log it exactly once.
	EXPECT_EQ(1, std::count(messages.begin(), messages.end(), "Text cannot be laid out: no font, and the built-in font could not be loaded"));
}
}
