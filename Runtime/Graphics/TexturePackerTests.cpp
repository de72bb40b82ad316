/*
 * Exercises the atlas packing end to end on real Texture2D objects created through a fixture
 * derived from TextureDeviceTest, whose Uploads() and m_Log are read to see device uploads and
 * logged errors. Inputs come from Make or MakeSolid and are owned by the fixture until TearDown;
 * each test packs them, then checks the atlas size and format, the normalised rectangles, and the
 * atlas contents pixel by pixel or block by block. Node placement, padding, shrinking and failure
 * cases are traced with hand-worked sizes in the tests' comments.
 */
#include "Runtime/Graphics/TexturePacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"

namespace
{
// Owns the atlas and every input, so the raw pointers handed to the packer stay valid for the
// whole test.
class TexturePackerTest : public TextureDeviceTest
{
protected:
	// A texture of that size and format whose bytes are random (seeded by
	// the order of creation), owned by the test.
	void SetUp() override
	{
		TextureDeviceTest::SetUp();
		m_AtlasHolder = std::make_unique<ScopedObject<Texture2D>>();
		m_Atlas = m_AtlasHolder->Get();
	}
	void TearDown() override
	{
		// Inputs and atlas are released before the base class tears down.
		m_Textures.clear();
		m_AtlasHolder.reset();
		TextureDeviceTest::TearDown();
	}

	Texture2D* Make(int width, int height, TextureFormat format, bool mipMap = false, bool random = true)
	{
		m_Textures.push_back(std::make_unique<ScopedObject<Texture2D>>());
		Texture2D* texture = m_Textures.back()->Get();
		// mipMap asks InitTexture for the full mip chain; random false keeps the bytes InitTexture
		// left.
		EXPECT_TRUE(texture->InitTexture(width, height, format, mipMap ? 1 : 0, 1));
		UInt8* data = texture->GetRawImageData(0);
		// The whole raw buffer, mip levels included, is filled.
		for (size_t i = 0; random && i < texture->GetRawImageDataSize(); i++)
			data[i] = static_cast<UInt8>(m_Random());
		return texture;
	}

	// An ARGB32 texture of one colour.
	Texture2D* MakeSolid(int width, int height, UInt8 a, UInt8 r, UInt8 g, UInt8 b)
	{
		Texture2D* texture = Make(width, height, kTexFormatARGB32, false, false);
		UInt8* data = texture->GetRawImageData(0);
		for (int i = 0; i < width * height; i++)
		{
			// Byte order alpha, red, green, blue, as ARGB32 stores it.
			data[i * 4 + 0] = a;
			data[i * 4 + 1] = r;
			data[i * 4 + 2] = g;
			data[i * 4 + 3] = b;
		}
		return texture;
	}

	static std::vector<int> ARGBAt(Texture2D& texture, int x, int y)
	{
		// Level 0, four bytes a pixel, rows of GetDataWidth pixels with no padding.
		const UInt8* p = texture.GetRawImageData(0) + (static_cast<size_t>(y) * texture.GetDataWidth() + x) * 4;
		return {p[0], p[1], p[2], p[3]};
	}

	// Block (bx, by) of level 0 of a DXT texture.
	static const UInt8* Block(Texture2D& texture, int bx, int by, int level = 0)
	{
		const TextureFormat format = texture.GetTextureFormat();
		const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
		// Blocks per row round up, so a level 2 wide still has one block per row; the level's
		// start comes from CalculateMipMapOffset.
		const int width = std::max(1, texture.GetDataWidth() >> level);
		return texture.GetRawImageData(0) + CalculateMipMapOffset(texture.GetDataWidth(), texture.GetDataHeight(), format, level) +
			static_cast<size_t>(by * ((width + 3) / 4) + bx) * blockBytes;
	}

	static void ExpectRect(const Rectf& expected, const Rectf& actual)
	{
		// EXPECT_FLOAT_EQ allows a few units in the last place, enough for the divisions by the
		// atlas size.
		EXPECT_FLOAT_EQ(expected.x, actual.x);
		EXPECT_FLOAT_EQ(expected.y, actual.y);
		EXPECT_FLOAT_EQ(expected.width, actual.width);
		EXPECT_FLOAT_EQ(expected.height, actual.height);
	}

	// A fixed seed makes the random inputs the same on every run.
	std::mt19937 m_Random{115};
	std::vector<std::unique_ptr<ScopedObject<Texture2D>>> m_Textures;
	std::unique_ptr<ScopedObject<Texture2D>> m_AtlasHolder;
	Texture2D* m_Atlas = nullptr;
};

TEST_F(TexturePackerTest, FourQuartersMakeA128By128Atlas)
{
	Texture2D* inputs[4] = {MakeSolid(64, 64, 255, 200, 0, 0), MakeSolid(64, 64, 255, 0, 200, 0), MakeSolid(64, 64, 255, 0, 0, 200), MakeSolid(64, 64, 128, 9, 9, 9)};
	Rectf rects[4];
	// The area estimate gives 128 x 128: the root splits into top and bottom halves, each into two
	// 64-wide leaves, filled in input order.
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 4, inputs, rects, 0));
	EXPECT_EQ(128, m_Atlas->GetDataWidth());
	EXPECT_EQ(128, m_Atlas->GetDataHeight());
	EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
	EXPECT_FALSE(m_Atlas->HasMipMap());
	ExpectRect(Rectf(0.0F, 0.0F, 0.5F, 0.5F), rects[0]);
	ExpectRect(Rectf(0.5F, 0.0F, 0.5F, 0.5F), rects[1]);
	ExpectRect(Rectf(0.0F, 0.5F, 0.5F, 0.5F), rects[2]);
	ExpectRect(Rectf(0.5F, 0.5F, 0.5F, 0.5F), rects[3]);

	// Each quarter holds its input, edge to edge.
	EXPECT_EQ((std::vector<int>{255, 200, 0, 0}), ARGBAt(*m_Atlas, 0, 0));
	EXPECT_EQ((std::vector<int>{255, 200, 0, 0}), ARGBAt(*m_Atlas, 63, 63));
	EXPECT_EQ((std::vector<int>{255, 0, 200, 0}), ARGBAt(*m_Atlas, 64, 0));
	EXPECT_EQ((std::vector<int>{255, 0, 0, 200}), ARGBAt(*m_Atlas, 0, 64));
	// The bottom-right pixel belongs to the fourth input.
	EXPECT_EQ((std::vector<int>{128, 9, 9, 9}), ARGBAt(*m_Atlas, 127, 127));
	// Finalised: uploaded.
	EXPECT_FALSE(Uploads().empty());
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(TexturePackerTest, AnInputIsCopiedUprightAndUnscaledWhenItFits)
{
	Texture2D* gradient = Make(16, 8, kTexFormatARGB32);
	// The 32 x 32 input goes first and the 16 x 8 one into the remaining space, in a 64 x 32
	// atlas.
	Texture2D* inputs[2] = {Make(32, 32, kTexFormatARGB32), gradient};
	Rectf rects[2];
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 2, inputs, rects, 0));
	const int x0 = static_cast<int>(rects[1].x * m_Atlas->GetDataWidth());
	const int y0 = static_cast<int>(rects[1].y * m_Atlas->GetDataHeight());
	for (int y = 0; y < 8; y++)
	{
		for (int x = 0; x < 16; x++)
			ASSERT_EQ(ARGBAt(*gradient, x, y), ARGBAt(*m_Atlas, x0 + x, y0 + y)) << x << ", " << y;
	}
}

TEST_F(TexturePackerTest, DXT1InputsMakeADXT1AtlasOfTheirBlocks)
{
	Texture2D* inputs[2] = {Make(64, 64, kTexFormatDXT1), Make(32, 32, kTexFormatDXT1)};
	Rectf rects[2];
	// Area 5120 gives 128 x 64; the 64 x 64 input takes the left half, and the 32 x 32 one the
	// top-left of the right half, at x 64.
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 2, inputs, rects, 0));
	ASSERT_EQ(kTexFormatDXT1, m_Atlas->GetTextureFormat());
	ASSERT_EQ(128, m_Atlas->GetDataWidth());
	ASSERT_EQ(64, m_Atlas->GetDataHeight());
	ExpectRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F), rects[0]);
	ExpectRect(Rectf(0.5F, 0.0F, 0.25F, 0.5F), rects[1]);
	// 64 pixels are 16 blocks each way; the second input begins at block column 16.
	for (int by = 0; by < 16; by++)
	{
		for (int bx = 0; bx < 16; bx++)
			ASSERT_EQ(0, std::memcmp(Block(*inputs[0], bx, by), Block(*m_Atlas, bx, by), 8)) << bx << ", " << by;
	}
	for (int by = 0; by < 8; by++)
	{
		for (int bx = 0; bx < 8; bx++)
			ASSERT_EQ(0, std::memcmp(Block(*inputs[1], bx, by), Block(*m_Atlas, 16 + bx, by), 8)) << bx << ", " << by;
	}
	// The unused area is zero.
	const UInt8 zero[8] = {};
	// Block (31, 15) is the atlas's bottom-right corner, outside both inputs.
	EXPECT_EQ(0, std::memcmp(zero, Block(*m_Atlas, 31, 15), 8));
}

TEST_F(TexturePackerTest, DXT1AndDXT5InputsInEitherOrderMakeADXT5AtlasWithOpaqueDXT1Blocks)
{
	// Both orders, because the mode must end at DXT5 whether the DXT5 input comes before or after
	// the DXT1 one.
	for (bool dxt5First : {true, false})
	{
		SCOPED_TRACE(dxt5First);
		Texture2D* dxt1 = Make(32, 32, kTexFormatDXT1);
		Texture2D* dxt5 = Make(32, 32, kTexFormatDXT5);
		Texture2D* inputs[2] = {dxt5First ? dxt5 : dxt1, dxt5First ? dxt1 : dxt5};
		Rectf rects[2];
		ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 2, inputs, rects, 0));
		ASSERT_EQ(kTexFormatDXT5, m_Atlas->GetTextureFormat());
		// Both inputs lie on the top row of a 64 x 32 atlas, so the x coordinate alone gives their
		// block column.
		const int dxt1Block = static_cast<int>(rects[dxt5First ? 1 : 0].x * m_Atlas->GetDataWidth()) / 4;
		const int dxt5Block = static_cast<int>(rects[dxt5First ? 0 : 1].x * m_Atlas->GetDataWidth()) / 4;
		const UInt8 opaque[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
		// Each 16-byte block in the DXT1 area is expected as eight 0xFF bytes followed by the
		// source DXT1 block's 8 bytes.
		EXPECT_EQ(0, std::memcmp(opaque, Block(*m_Atlas, dxt1Block + 2, 3), 8));
		EXPECT_EQ(0, std::memcmp(Block(*dxt1, 2, 3), Block(*m_Atlas, dxt1Block + 2, 3) + 8, 8));
		EXPECT_EQ(0, std::memcmp(Block(*dxt5, 5, 1), Block(*m_Atlas, dxt5Block + 5, 1), 16));
	}
}

TEST_F(TexturePackerTest, MipMappedDXTInputsKeepTheirLevelsWhileTheyStayOnBlocks)
{
	Texture2D* inputs[2] = {Make(64, 64, kTexFormatDXT1, true), Make(64, 64, kTexFormatDXT1, true)};
	Rectf rects[2];
	// Both inputs have mip maps, so the atlas keeps DXT1 and gets mip maps; the second input lands
	// at x 64.
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 2, inputs, rects, 0));
	ASSERT_EQ(kTexFormatDXT1, m_Atlas->GetTextureFormat());
	ASSERT_TRUE(m_Atlas->HasMipMap());
	ASSERT_EQ(128, m_Atlas->GetDataWidth());
	ASSERT_EQ(64, m_Atlas->GetDataHeight());
	ExpectRect(Rectf(0.5F, 0.0F, 0.5F, 1.0F), rects[1]);
	// The second input sits at x 64: levels 1 to 4 put it at 32, 16, 8 and 4
	// (whole blocks); level 5 would start inside a block and stays zero.
	for (int level = 1; level <= 4; level++)
	{
		SCOPED_TRACE(level);
		// 64 >> level pixels make that many blocks over 4, at least one: 8, 4, 2, 1.
		const int blocks = std::max(1, (64 >> level) / 4);
		for (int by = 0; by < blocks; by++)
		{
			for (int bx = 0; bx < blocks; bx++)
			{
				ASSERT_EQ(0, std::memcmp(Block(*inputs[0], bx, by, level), Block(*m_Atlas, bx, by, level), 8));
				// The second input's block column halves with each level: 8, 4, 2, 1.
				ASSERT_EQ(0, std::memcmp(Block(*inputs[1], bx, by, level), Block(*m_Atlas, (64 >> level) / 4 + bx, by, level), 8));
			}
		}
	}
	const UInt8 zero[8] = {};
	// Level 5 of the atlas is 4 x 2, a single block; both nodes shrank below a block after level
	// 4, so it keeps its zeros.
	EXPECT_EQ(0, std::memcmp(zero, Block(*m_Atlas, 0, 0, 5), 8));
}

TEST_F(TexturePackerTest, WhatCannotStayCompressedMakesAnARGB32Atlas)
{
	struct Case
	{
		const char* name;
		TextureFormat first;
		bool firstMipMap;
		TextureFormat second;
		bool secondMipMap;
	};
	// Three ways to lose the DXT atlas: a DXT3 input, an uncompressed input, and mip maps on only
	// one input.
	for (const Case& c : {Case{"DXT3", kTexFormatDXT3, false, kTexFormatDXT1, false}, Case{"uncompressed", kTexFormatDXT1, false, kTexFormatRGB24, false},
			 Case{"mixed mip maps", kTexFormatDXT1, true, kTexFormatDXT1, false}})
	{
		SCOPED_TRACE(c.name);
		Texture2D* inputs[2] = {Make(16, 16, c.first, c.firstMipMap), Make(16, 16, c.second, c.secondMipMap)};
		Rectf rects[2];
		ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 2, inputs, rects, 0));
		EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
		// Mip maps follow whether any input has them, even in the ARGB32 atlas.
		EXPECT_EQ(c.firstMipMap || c.secondMipMap, m_Atlas->HasMipMap());
	}
}

TEST_F(TexturePackerTest, AnInputOverTheMaximumIsScaledDown)
{
	Texture2D* big = MakeSolid(2048, 2048, 255, 10, 20, 30);
	Rectf rect;
	// 1024 rests on the test device's texture size limit, which PackTextureAtlasSimple applies
	// before the maximum is taken as a power of two; the input is halved to 1024 and scaled by the
	// blit.
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 4096, 1, &big, &rect, 0));
	EXPECT_EQ(1024, m_Atlas->GetDataWidth());
	EXPECT_EQ(1024, m_Atlas->GetDataHeight());
	EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
	ExpectRect(Rectf(0.0F, 0.0F, 1.0F, 1.0F), rect);
	// An interior pixel keeps the solid colour after bilinear scaling.
	EXPECT_EQ((std::vector<int>{255, 10, 20, 30}), ARGBAt(*m_Atlas, 700, 300));
}

TEST_F(TexturePackerTest, RepeatedAndNullInputs)
{
	Texture2D* a = MakeSolid(32, 32, 255, 1, 2, 3);
	Texture2D* b = MakeSolid(32, 32, 255, 4, 5, 6);
	// a appears three times but is packed once, so two 32 x 32 inputs make a 64 x 32 atlas.
	Texture2D* inputs[5] = {a, nullptr, b, a, a};
	Rectf rects[5];
	// A nonzero value shows the null input's rectangle is overwritten.
	rects[1] = Rectf(9.0F, 9.0F, 9.0F, 9.0F);
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 5, inputs, rects, 0));
	// Packed once each: 64 x 32.
	EXPECT_EQ(64, m_Atlas->GetDataWidth());
	EXPECT_EQ(32, m_Atlas->GetDataHeight());
	ExpectRect(Rectf(0.0F, 0.0F, 0.0F, 0.0F), rects[1]);
	ExpectRect(rects[0], rects[3]);
	ExpectRect(rects[0], rects[4]);
	ExpectRect(Rectf(0.5F, 0.0F, 0.5F, 1.0F), rects[2]);

	// Only null inputs: the atlas is only updated.
	Texture2D* none[2] = {nullptr, nullptr};
	// Earlier uploads are discarded so the check below sees only this call's.
	Uploads().clear();
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 1024, 2, none, rects, 0));
	EXPECT_EQ(64, m_Atlas->GetDataWidth());
	EXPECT_FALSE(Uploads().empty());
}

TEST_F(TexturePackerTest, PaddingKeepsTheNextNeighbourAway)
{
	// Two 8 x 8 inputs: the second one sits beside or above the first,
	// the padding away from it (a negative padding counts as none).
	struct Case
	{
		int padding;
		float distance;
	};
	// With padding 3 the leaf for the first 8 x 8 input is 11 wide or high, so its neighbour
	// starts at 11; -5 counts as 0.
	for (const Case& c : {Case{0, 8.0F}, Case{3, 11.0F}, Case{-5, 8.0F}})
	{
		SCOPED_TRACE(c.padding);
		for (TextureFormat format : {kTexFormatARGB32, kTexFormatDXT1})
		{
			SCOPED_TRACE(format);
			Texture2D* inputs[2] = {Make(8, 8, format), Make(8, 8, format)};
			Rectf rects[2];
			// PackTextureAtlas is called directly, so no device limit and no upload are involved.
			ASSERT_TRUE(PackTextureAtlas(m_Atlas, 32, 2, inputs, rects, c.padding));
			const float width = static_cast<float>(m_Atlas->GetDataWidth());
			const float height = static_cast<float>(m_Atlas->GetDataHeight());
			ExpectRect(Rectf(0.0F, 0.0F, 8.0F / width, 8.0F / height), rects[0]);
			// Each rectangle is its input's own size.
			EXPECT_FLOAT_EQ(8.0F, rects[1].width * width);
			EXPECT_FLOAT_EQ(8.0F, rects[1].height * height);
			// Blocks stay aligned: a padding of 3 moves a DXT neighbour on by 4.
			const float expected = format == kTexFormatDXT1 && c.padding == 3 ? 12.0F : c.distance;
			// One of x and y is zero, so the sum is the offset along whichever side the neighbour
			// went.
			EXPECT_FLOAT_EQ(expected, rects[1].x * width + rects[1].y * height);
		}
	}
}

TEST_F(TexturePackerTest, ANodeSplitsAlongItsLargerSpareSideAndAlignsTheRestToBlocks)
{
	TexturePacker::Node root;
	root.Reset(Rectf(0.0F, 0.0F, 64.0F, 16.0F));
	TexturePacker::Node* first = root.Insert(10, 6, 0, true);
	ASSERT_NE(nullptr, first);
	EXPECT_TRUE(first->IsTaken());
	EXPECT_FLOAT_EQ(0.0F, first->GetRect().x);
	// The 64 x 16 area was split side by side (columns 0-9 and 12-63), the
	// left part one above the other (rows 0-5 and 8-15): the second
	// placement starts on row 8, the next multiple of 4, and fills that
	// leaf, which has less than 4 to spare on both sides.
	TexturePacker::Node* second = root.Insert(10, 6, 0, true);
	ASSERT_NE(nullptr, second);
	ExpectRect(Rectf(0.0F, 8.0F, 10.0F, 8.0F), second->GetRect());
	TexturePacker::Node* third = root.Insert(10, 6, 0, true);
	ASSERT_NE(nullptr, third);
	// The left column 0-9 is full, so the third input goes to the right part, which starts at the
	// aligned 12.
	EXPECT_FLOAT_EQ(12.0F, third->GetRect().x);

	// Nothing fits into a taken leaf or beyond the area.
	TexturePacker::Node leaf;
	leaf.Reset(Rectf(0.0F, 0.0F, 8.0F, 8.0F));
	// 9 is wider than the 8-pixel leaf.
	EXPECT_EQ(nullptr, leaf.Insert(9, 1, 0, false));
	// Padding 1 leaves 1 spare each way, within 2 x padding, so the leaf itself is taken.
	EXPECT_EQ(&leaf, leaf.Insert(7, 7, 1, false));
	// A taken leaf refuses even 1 x 1.
	EXPECT_EQ(nullptr, leaf.Insert(1, 1, 0, false));
	leaf.Reset(Rectf(0.0F, 0.0F, 8.0F, 8.0F));
	EXPECT_FALSE(leaf.IsTaken());
}

TEST_F(TexturePackerTest, TooMuchForTheMaximumShrinksTheInputsOrFails)
{
	// Five 64 x 64 inputs in at most 64 x 64: halved twice, to 16 x 16.
	std::vector<Texture2D*> five;
	for (int i = 0; i < 5; i++)
		five.push_back(MakeSolid(64, 64, 255, static_cast<UInt8>(i * 40), 0, 0));
	std::vector<Rectf> rects(5);
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 64, 5, five.data(), rects.data(), 0));
	EXPECT_EQ(64, m_Atlas->GetDataWidth());
	for (const Rectf& rect : rects)
		EXPECT_FLOAT_EQ(0.25F, rect.width);
	// The fifth input's colour has red 4 x 40 = 160; (8, 8) lies inside its 16 x 16 area.
	EXPECT_EQ((std::vector<int>{255, 160, 0, 0}), ARGBAt(*m_Atlas, static_cast<int>(rects[4].x * 64) + 8, static_cast<int>(rects[4].y * 64) + 8));

	// Inputs that cannot shrink below 4 x 4 and do not fit: 100 rounds, then
	// false, the rectangles untouched.
	std::vector<Texture2D*> many;
	for (int i = 0; i < 5; i++)
		many.push_back(Make(8, 8, kTexFormatARGB32));
	std::vector<Rectf> untouched(5, Rectf(1.0F, 2.0F, 3.0F, 4.0F));
	// The 8 x 8 inputs are halved once to 4 x 4, which leaves four places in an 8 x 8 atlas for
	// five inputs, and no further halving.
	EXPECT_FALSE(PackTextureAtlasSimple(m_Atlas, 8, 5, many.data(), untouched.data(), 0));
	for (const Rectf& rect : untouched)
		ExpectRect(Rectf(1.0F, 2.0F, 3.0F, 4.0F), rect);
}

// A maximum that is not a power of two counts as the power of two below it:
// the growth doubles the sides until they meet the maximum exactly, and the
// atlas stays a power of two.
TEST_F(TexturePackerTest, AMaximumThatIsNotAPowerOfTwoCountsAsThePowerOfTwoBelow)
{
	std::vector<Texture2D*> five;
	for (int i = 0; i < 5; i++)
		five.push_back(Make(64, 64, kTexFormatARGB32));
	std::vector<Rectf> rects(5);
	// 100 is taken as 64, and five 64 x 64 inputs only fit once halved twice.
	ASSERT_TRUE(PackTextureAtlasSimple(m_Atlas, 100, 5, five.data(), rects.data(), 0));
	EXPECT_EQ(64, m_Atlas->GetDataWidth());
	EXPECT_EQ(64, m_Atlas->GetDataHeight());
	for (const Rectf& rect : rects)
		EXPECT_FLOAT_EQ(0.25F, rect.width); // halved twice, to 16 x 16
}

TEST_F(TexturePackerTest, TheAtlasCannotBeOneOfItsInputs)
{
	// Giving the atlas a size first lets the last check show it was not re-initialised.
	m_Atlas->InitTexture(8, 8, kTexFormatARGB32, 0, 1);
	Texture2D* inputs[2] = {Make(8, 8, kTexFormatARGB32), m_Atlas};
	Rectf rects[2];
	EXPECT_FALSE(PackTextureAtlasSimple(m_Atlas, 1024, 2, inputs, rects, 0));
	// The refusal is logged once with this message.
	EXPECT_EQ(std::vector<std::string>{"A texture cannot be packed into itself"}, m_Log.Messages());
	EXPECT_EQ(8, m_Atlas->GetDataWidth());
}
}
