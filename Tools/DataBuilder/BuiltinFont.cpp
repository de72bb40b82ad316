// The built-in font: a rectangle font rasterised with FreeType at 16 pixels
// from a free bold sans face, for the codes 32-126 and 160-255. One font
// unit is one pixel. The glyph coverage lies in an Alpha8 texture (a power
// of two in each direction, no mip maps, clamped), each glyph stored upside
// down so that texture coordinates run upward like the font's quads.
#include "Tools/DataBuilder/BuiltinFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Rasterising size of the built-in font; with one font unit a pixel, every rect, advance, kerning
// value and the line spacing below come out in pixels at this size.
const int kPixelSize = 16;
// Only the width is fixed; the height follows from the shelves the glyphs fill and is rounded up
// to a power of two.
const int kAtlasWidth = 256;
// Empty texels between glyphs, so that filtering never mixes two glyphs.
const int kPadding = 1;

// One glyph between loading and packing: left and top are FreeType's bitmap offsets from the pen
// and the baseline (top counting upward), advance is in whole pixels, and atlasX and atlasY are
// set by the shelf packer.
struct Glyph
{
	int code = 0;
	int left = 0;
	int top = 0;
	int width = 0;
	int rows = 0;
	float advance = 0.0F;
	std::vector<UInt8> coverage; // rows top first, width bytes each
	int atlasX = 0;
	int atlasY = 0;
};

// The codes in the order the glyphs are loaded and packed, and so the order of the font's
// character rects.
std::vector<int> FontCodes()
{
	std::vector<int> codes;
	for (int code = 32; code <= 126; ++code)
		codes.push_back(code);
	for (int code = 160; code <= 255; ++code)
		codes.push_back(code);
	return codes;
}

// A face opened at one pixel size; the library (and with it the face) is
// released on every path.
struct FreeTypeFace
{
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	// Only the library is released: FT_Done_FreeType also frees every face opened from it.
	~FreeTypeFace()
	{
		if (library != nullptr)
			FT_Done_FreeType(library);
	}

	// False, with an error logged, when the face cannot be read.
	bool Open(const std::string& facePath, int pixelSize)
	{
		if (FT_Init_FreeType(&library) != 0)
		{
			ErrorString("FreeType could not be started");
			return false;
		}
		// The same hinting on every machine, whatever FREETYPE_PROPERTIES says.
		FT_UInt interpreter = 40;
		FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
		// A width of 0 makes FreeType use the height for both, so pixelSize is the em in both
		// directions.
		if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
		{
			ErrorString("The built-in font's face " + facePath + " could not be loaded");
			return false;
		}
		return true;
	}
};
}

const char* BuiltinFontFacePath()
{
	return VORLAN_BUILTIN_FONT_FACE;
}

bool RasteriseText(const std::string& facePath, const std::string& text, int pixelSize, TextCoverage& ink)
{
	// Reset first, so a face that fails to open leaves ink at 0 x 0 with no coverage.
	ink = TextCoverage();
	FreeTypeFace freeType;
	if (!freeType.Open(facePath, pixelSize))
		return false;
	FT_Face face = freeType.face;
	// Each glyph's bitmap at its place on the line: the pen from 0, the
	// baseline at y 0, y growing downward.
	struct Placed
	{
		int x;
		int y;
		int width;
		int rows;
		std::vector<UInt8> coverage;
	};
	std::vector<Placed> placed;
	int pen = 0;
	FT_UInt previous = 0;
	int left = 0, top = 0, right = 0, bottom = 0;
	// Taken as unsigned char so that codes 128-255 reach FreeType as those code points rather than
	// as sign-extended values.
	for (unsigned char character : text)
	{
		const FT_UInt index = FT_Get_Char_Index(face, character);
		// previous is 0 before the first character, and after a character the face has no glyph
		// for, so no kerning is applied there.
		if (previous != 0 && FT_HAS_KERNING(face))
		{
			FT_Vector delta;
			// Kerning and advances are 26.6 fixed point; the shift floors to whole pixels, e.g. a
			// delta of -128 becomes -2.
			if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
				pen += static_cast<int>(delta.x >> 6);
		}
		previous = index;
		// A glyph that fails to load adds no ink and no advance, yet it still stands as previous
		// for the next pair's kerning.
		if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
			continue;
		const FT_GlyphSlot slot = face->glyph;
		// The top is negated because FreeType's bitmap_top counts up from the baseline while this
		// line's y grows downward: a bitmap_top of 29 puts the first row at y -29.
		Placed glyph = { pen + slot->bitmap_left, -slot->bitmap_top, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows), {} };
		// The pen moves on even for glyphs without ink, so a space shifts later glyphs without
		// widening the box.
		pen += static_cast<int>(slot->advance.x >> 6);
		// Inkless glyphs never enter placed, which is why a text of spaces gives a 0 x 0 box.
		if (glyph.width == 0 || glyph.rows == 0)
			continue;
		glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
		// Copied row by row because the bitmap's pitch can differ from its width.
		for (int row = 0; row < glyph.rows; ++row)
			std::memcpy(&glyph.coverage[static_cast<size_t>(row) * glyph.width], slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch, static_cast<size_t>(glyph.width));
		// The first inked glyph seeds the box, so it never includes the pen's origin unless ink
		// lies there; the min and max that follow change nothing for this glyph.
		if (placed.empty())
		{
			left = glyph.x;
			top = glyph.y;
			right = glyph.x + glyph.width;
			bottom = glyph.y + glyph.rows;
		}
		left = std::min(left, glyph.x);
		top = std::min(top, glyph.y);
		right = std::max(right, glyph.x + glyph.width);
		bottom = std::max(bottom, glyph.y + glyph.rows);
		placed.push_back(std::move(glyph));
	}
	// With nothing placed the box keeps its zeros, so width, height and coverage come out empty.
	ink.width = right - left;
	ink.height = bottom - top;
	ink.coverage.assign(static_cast<size_t>(ink.width) * ink.height, 0);
	// Where glyphs overlap, the greater coverage.
	for (const Placed& glyph : placed)
	{
		for (int row = 0; row < glyph.rows; ++row)
		{
			for (int column = 0; column < glyph.width; ++column)
			{
				// Subtracting left and top moves line coordinates into the trimmed buffer, whose
				// row 0 is the topmost ink.
				UInt8& texel = ink.coverage[static_cast<size_t>(glyph.y + row - top) * ink.width + (glyph.x + column - left)];
				texel = std::max(texel, glyph.coverage[static_cast<size_t>(row) * glyph.width + column]);
			}
		}
	}
	return true;
}

// The size carries from one text to the next, so each text starts at the size the earlier ones
// shrank it to and can only shrink it further.
int FitTextPixelSize(const std::string& facePath, const std::vector<std::string>& texts, int boxWidth, int boxHeight)
{
	int size = boxHeight * 2;
	for (const std::string& text : texts)
	{
		bool fits = false;
		// Gives up once the size is 4 or below; the check after the loop then returns 0.
		while (!fits && size > 4)
		{
			TextCoverage ink;
			if (!RasteriseText(facePath, text, size, ink))
				return 0;
			fits = ink.width <= boxWidth && ink.height <= boxHeight;
			if (!fits)
			{
				// The tighter of the two ratios; the max with 1 keeps an inkless text from
				// dividing by zero. At size 120 in a 40 x 60 box with ink 80 x 87 the ratios are
				// 0.5 and about 0.69, so the next try is size 60.
				const float shrink = std::min(static_cast<float>(boxWidth) / std::max(ink.width, 1), static_cast<float>(boxHeight) / std::max(ink.height, 1));
				// Taking at most size - 1 makes each retry at least a pixel smaller, so the loop
				// ends even when truncation would keep the size.
				size = std::min(size - 1, static_cast<int>(size * shrink));
			}
		}
		if (!fits)
			return 0;
	}
	return size;
}

bool BuildBuiltinFont(const std::string& facePath, Font& font, Texture2D& texture)
{
	FreeTypeFace freeType;
	if (!freeType.Open(facePath, kPixelSize))
		return false;
	FT_Face face = freeType.face;
	// Face metrics are 26.6 fixed point; the shift gives whole pixels.
	const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
	const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);

	std::vector<Glyph> glyphs;
	for (int code : FontCodes())
	{
		// Codes the face cannot load get no glyph and so no rect.
		if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
			continue;
		const FT_GlyphSlot slot = face->glyph;
		Glyph glyph;
		glyph.code = code;
		glyph.left = slot->bitmap_left;
		glyph.top = slot->bitmap_top;
		glyph.width = static_cast<int>(slot->bitmap.width);
		glyph.rows = static_cast<int>(slot->bitmap.rows);
		glyph.advance = static_cast<float>(slot->advance.x >> 6);
		glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
		for (int row = 0; row < glyph.rows; ++row)
			std::memcpy(&glyph.coverage[static_cast<size_t>(row) * glyph.width], slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch, static_cast<size_t>(glyph.width));
		glyphs.push_back(std::move(glyph));
	}

	// Shelves from the bottom of the texture, left to right.
	int x = kPadding, y = kPadding, shelf = 0;
	for (Glyph& glyph : glyphs)
	{
		// A glyph that would pass the right edge, counting its padding column, opens a new shelf
		// above the tallest glyph of the current one.
		if (x + glyph.width + kPadding > kAtlasWidth)
		{
			x = kPadding;
			y += shelf + kPadding;
			shelf = 0;
		}
		glyph.atlasX = x;
		glyph.atlasY = y;
		x += glyph.width + kPadding;
		shelf = std::max(shelf, glyph.rows);
	}
	// The top of the last shelf plus padding, rounded up, e.g. 70 rows becomes 128.
	const int atlasHeight = NextPowerOfTwo(y + shelf + kPadding);

	if (!texture.InitTexture(kAtlasWidth, atlasHeight, kTexFormatAlpha8, 0, 1))
		return false;
	UInt8* texels = texture.GetRawImageData();
	// Zeroed so that padding and unused texels carry no coverage.
	std::memset(texels, 0, static_cast<size_t>(kAtlasWidth) * atlasHeight);
	std::vector<Font::CharacterInfo>& rects = font.GetCharacterRects();
	rects.clear();
	for (const Glyph& glyph : glyphs)
	{
		for (int row = 0; row < glyph.rows; ++row)
		{
			// The glyph's top row goes to the highest atlas row of its slot: with 12 rows at
			// atlasY 1, row 0 lands on atlas row 12 and row 11 on atlas row 1.
			const int atlasRow = glyph.atlasY + glyph.rows - 1 - row;
			std::memcpy(texels + static_cast<size_t>(atlasRow) * kAtlasWidth + glyph.atlasX, &glyph.coverage[static_cast<size_t>(row) * glyph.width], static_cast<size_t>(glyph.width));
		}
		Font::CharacterInfo info;
		info.index = glyph.code;
		info.uv = Rectf(static_cast<float>(glyph.atlasX) / kAtlasWidth, static_cast<float>(glyph.atlasY) / atlasHeight,
			static_cast<float>(glyph.width) / kAtlasWidth, static_cast<float>(glyph.rows) / atlasHeight);
		// The quad's top lies ascender - top below the line's top and its height is negative, so
		// it grows downward: with ascender 15 and top 12 it starts at y -3.
		info.vert = Rectf(static_cast<float>(glyph.left), static_cast<float>(-(ascender - glyph.top)), static_cast<float>(glyph.width), static_cast<float>(-glyph.rows));
		info.width = glyph.advance;
		rects.push_back(info);
	}
	texture.UpdateImageData();
	texture.SetWrapMode(kTexWrapClamp);

	Font::KerningValues& kerning = font.GetKerningValues();
	kerning.clear();
	if (FT_HAS_KERNING(face))
	{
		// Every ordered pair of loaded glyphs is queried; only nonzero values are stored, keyed by
		// character code rather than glyph index.
		for (const Glyph& left : glyphs)
		{
			const FT_UInt leftIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(left.code));
			for (const Glyph& right : glyphs)
			{
				FT_Vector delta;
				if (FT_Get_Kerning(face, leftIndex, FT_Get_Char_Index(face, static_cast<FT_ULong>(right.code)), FT_KERNING_DEFAULT, &delta) != 0 || delta.x == 0)
					continue;
				kerning[Font::KerningPair(static_cast<UInt16>(left.code), static_cast<UInt16>(right.code))] = static_cast<float>(delta.x >> 6);
			}
		}
	}

	font.SetGridFont(false);
	font.SetAsciiStartOffset(0);
	font.SetKerning(1.0F);
	font.SetLineSpacing(static_cast<float>(lineHeight));
	font.SetTexture(&texture);
	font.AwakeFromLoad(kDefaultAwakeFromLoad);
	return true;
}
