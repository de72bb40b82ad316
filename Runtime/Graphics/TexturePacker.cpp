/*
 * Packs textures into one atlas. PackTextureAtlasSimple clamps the maximum to the device limit,
 * drops null and repeated inputs, and maps the rectangles PackTextureAtlas returns back onto every
 * occurrence before updating the atlas. PackTextureAtlas picks a packing size per input and an
 * atlas kind, sorts the inputs largest first and estimates a power-of-two start size from their
 * total area. It then rebuilds a Node tree and inserts every input, growing the atlas or halving
 * the inputs after each failed pass. Finally it re-initialises the atlas and fills it, copying DXT
 * blocks with CopyCompressedInput or blitting into ARGB32. The Node pointers returned by Insert
 * stay valid only until the root's next Reset.
 */
#include "Runtime/Graphics/TexturePacker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Shrink rounds after which the packing gives up.
const int kMaxShrinkRounds = 100;

// The atlas kinds: ARGB32, or the DXT format the inputs' blocks are copied
// into.
enum AtlasMode
{
	// mode starts at kAtlasDXT1 and can only rise to kAtlasDXT5 while still DXT1; any other change
	// drops it to kAtlasUncompressed, and from there it does not return.
	kAtlasUncompressed = 0,
	kAtlasDXT1 = 1,
	kAtlasDXT5 = 2
};

int RoundUpToMultipleOf4(int value)
{
	// 11 becomes 14 & ~3 = 12; multiples of 4 stay as they are.
	return (value + 3) & ~3;
}

// The largest power of two not above value, at least 8.
int PowerOfTwoMaximum(int value)
{
	int size = 8;
	// For 100: 8, 16, 32, then 64, since 64 > 50 stops the loop; any value below 16, zero or
	// negative included, gives 8.
	while (size <= value / 2)
		size *= 2;
	return size;
}

// Copies the DXT blocks of an input into a compressed atlas at its node,
// level by level while both have levels and the node stays block-aligned.
void CopyCompressedInput(Texture2D& atlas, Texture2D& input, const TexturePacker::Node& node, int width, int height)
{
	const TextureFormat atlasFormat = atlas.GetTextureFormat();
	const TextureFormat inputFormat = input.GetTextureFormat();
	const bool sameFormat = inputFormat == atlasFormat;
	const bool dxt1IntoDXT5 = inputFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5;
	// Other format pairs and inputs without data are skipped, so their area keeps the zeros
	// written before the copy.
	if ((!sameFormat && !dxt1IntoDXT5) || input.GetImageCount() < 1 || input.GetRawImageData(0) == nullptr)
		return;

	// The stride follows the atlas format, so DXT1 blocks copied into a DXT5 atlas land in 16-byte
	// slots.
	const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
	const int levels = std::min(input.CountDataMipmaps(), atlas.CountDataMipmaps());
	int atlasWidth = atlas.GetDataWidth();
	int atlasHeight = atlas.GetDataHeight();
	int x = static_cast<int>(node.GetRect().x);
	int y = static_cast<int>(node.GetRect().y);
	int nodeWidth = static_cast<int>(node.GetRect().width);
	int nodeHeight = static_cast<int>(node.GetRect().height);
	const UInt8* source = input.GetRawImageData(0);
	UInt8* atlasLevel = atlas.GetRawImageData(0);
	for (int level = 0; level < levels; level++)
	{
		// Block row y / 4 times atlasWidth / 4 blocks per row, plus block column x / 4; a node at
		// (64, 8) in a 128-wide DXT1 atlas starts 8 x (64 + 16) = 640 bytes in.
		UInt8* destination = atlasLevel + blockBytes * (atlasWidth * (y / 4) / 4 + x / 4);
		if (sameFormat)
			BlitCopyCompressedImage(atlasFormat, source, width, height, destination, atlasWidth, atlasHeight, false);
		else
			BlitCopyCompressedDXT1ToDXT5(source, width, height, destination, atlasWidth);
		// Both pointers advance by whole-block level sizes, so levels of 2 x 2 or 1 x 1 still step
		// by one block.
		source += CalculateImageSize(width, height, inputFormat);
		atlasLevel += CalculateImageSize(atlasWidth, atlasHeight, atlasFormat);

		// Clamping at 4 keeps every size at least one block, matching how CalculateImageSize
		// counts the next level.
		atlasWidth = std::max(4, atlasWidth / 2);
		atlasHeight = std::max(4, atlasHeight / 2);
		width = std::max(4, width / 2);
		height = std::max(4, height / 2);
		x /= 2;
		y /= 2;
		nodeWidth /= 2;
		nodeHeight /= 2;
		// A node at x 64 moves to 32, 16, 8 and 4 and is copied for levels 0-4; at 2 it is no
		// longer on a block and the loop ends, leaving the deeper atlas levels zero.
		if (x % 4 != 0 || y % 4 != 0 || nodeWidth < 4 || nodeHeight < 4)
			break;
	}
}
}

namespace TexturePacker
{
void Node::Reset(const Rectf& area)
{
	// Releasing the children frees the whole subtree, so every Node pointer returned by an earlier
	// Insert becomes invalid.
	m_Children[0].reset();
	m_Children[1].reset();
	m_Taken = false;
	m_Rect = area;
}

Node* Node::Insert(int width, int height, int padding, bool alignTo4)
{
	// Children always exist in pairs; the first is tried first, so space fills from the top-left.
	if (m_Children[0] != nullptr)
	{
		if (Node* node = m_Children[0]->Insert(width, height, padding, alignTo4))
			return node;
		return m_Children[1]->Insert(width, height, padding, alignTo4);
	}
	// A leaf that is taken or too small fails without splitting.
	if (m_Taken || m_Rect.width < static_cast<float>(width) || m_Rect.height < static_cast<float>(height))
		return nullptr;

	const float spareWidth = m_Rect.width - static_cast<float>(width);
	const float spareHeight = m_Rect.height - static_cast<float>(height);
	// The leaf can end up larger than the rectangle: 8 x 8 holding 7 x 7 with padding 1 leaves 1
	// spare on each side, at most 2, so the whole leaf is taken.
	if ((spareWidth <= 2.0F * padding && spareHeight <= 2.0F * padding) || (alignTo4 && spareWidth < 4.0F && spareHeight < 4.0F))
	{
		m_Taken = true;
		return this;
	}

	m_Children[0] = std::make_unique<Node>();
	m_Children[1] = std::make_unique<Node>();
	// For 10 x 6 in 64 x 16 the spare is 54 wide against 10 high, so the split is side by side.
	if (spareWidth > spareHeight)
	{
		int advance = width + padding;
		if (alignTo4)
			advance = RoundUpToMultipleOf4(advance);
		// With alignTo4 the first child stays width + padding wide, and the columns between it and
		// the rounded advance are left unused.
		m_Children[0]->m_Rect = Rectf(m_Rect.x, m_Rect.y, static_cast<float>(width + padding), m_Rect.height);
		m_Children[1]->m_Rect = Rectf(m_Rect.x + advance, m_Rect.y, m_Rect.width - advance, m_Rect.height);
	}
	else
	{
		int advance = height + padding;
		if (alignTo4)
			advance = RoundUpToMultipleOf4(advance);
		m_Children[0]->m_Rect = Rectf(m_Rect.x, m_Rect.y, m_Rect.width, static_cast<float>(height + padding));
		m_Children[1]->m_Rect = Rectf(m_Rect.x, m_Rect.y + advance, m_Rect.width, m_Rect.height - advance);
	}
	// The first child now matches the rectangle along the split side, so this call either takes it
	// or splits it once along the other side.
	return m_Children[0]->Insert(width, height, padding, alignTo4);
}
}

bool PackTextureAtlas(Texture2D* atlas, int maxSize, int count, Texture2D** textures, Rectf* outRects, int padding)
{
	// A failed assertion returns false before anything is written.
	AssertOrReturn(atlas != nullptr && count >= 0 && (count == 0 || (textures != nullptr && outRects != nullptr)), false);
	// The growth below doubles sides up to the maximum, which it must meet
	// exactly; a negative padding would let placements overlap or leave the
	// atlas.
	maxSize = PowerOfTwoMaximum(maxSize);
	padding = std::max(0, padding);

	// Packing sizes and the atlas kind.
	std::vector<int> widths(count);
	std::vector<int> heights(count);
	// Inputs are DXT1 until shown otherwise; one DXT5 input raises the mode, and DXT3,
	// uncompressed formats, halving or mixed mip maps drop it.
	int mode = kAtlasDXT1;
	bool anyMipMaps = false;
	bool allMipMaps = true;
	for (int i = 0; i < count; i++)
	{
		AssertOrReturn(textures[i] != nullptr, false);
		int width = textures[i]->GetDataWidth();
		int height = textures[i]->GetDataHeight();
		// A 2048-wide input under a maximum of 1024 is halved once; any halving needs scaled
		// pixels, which block copies cannot give, hence the ARGB32 atlas.
		while (width > maxSize && width > 4)
		{
			width /= 2;
			mode = kAtlasUncompressed;
		}
		while (height > maxSize && height > 4)
		{
			height /= 2;
			mode = kAtlasUncompressed;
		}
		widths[i] = width;
		heights[i] = height;

		const TextureFormat format = textures[i]->GetTextureFormat();
		if (format == kTexFormatDXT5 && mode == kAtlasDXT1)
			mode = kAtlasDXT5;
		else if (format == kTexFormatDXT3 || !IsCompressedTextureFormat(format))
			mode = kAtlasUncompressed;
		anyMipMaps = anyMipMaps || textures[i]->HasMipMap();
		allMipMaps = allMipMaps && textures[i]->HasMipMap();
	}
	// The atlas gets mip maps when any input has them, and a block copy of an input without levels
	// would leave those atlas levels empty.
	if (anyMipMaps && !allMipMaps)
		mode = kAtlasUncompressed;

	// Largest first.
	std::vector<int> order(count);
	for (int i = 0; i < count; i++)
		order[i] = i;
	// Descending area with a stable sort keeps equal inputs in their given order; the 64-bit
	// product cannot overflow for two int sides.
	std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
		return static_cast<SInt64>(widths[a]) * heights[a] > static_cast<SInt64>(widths[b]) * heights[b];
	});

	SInt64 area = 0;
	for (int i = 0; i < count; i++)
		area += static_cast<SInt64>(widths[i]) * heights[i];
	// Four 64 x 64 inputs give an area of 16384 and a side of 128, so 128 wide and 16384 / 128 =
	// 128 high; 64 x 64 plus 32 x 32 gives 5120, 128 wide and 40, rounded to 64, high. With no
	// inputs both sides become 1, so the division never sees zero.
	const SInt64 side = static_cast<SInt64>(std::sqrt(static_cast<double>(area)));
	int atlasWidth = std::min(maxSize, NextPowerOfTwo(static_cast<int>(std::min<SInt64>(side, maxSize))));
	int atlasHeight = std::min(maxSize, NextPowerOfTwo(static_cast<int>(std::min<SInt64>(area / atlasWidth, maxSize))));

	TexturePacker::Node root;
	std::vector<TexturePacker::Node*> nodes(count);
	int shrinkRounds = 0;
	for (;;)
	{
		// Each pass rebuilds the tree and reinserts every input, since a failure leaves partial
		// placements behind.
		root.Reset(Rectf(0.0F, 0.0F, static_cast<float>(atlasWidth), static_cast<float>(atlasHeight)));
		bool allPlaced = true;
		for (int index : order)
		{
			// Block-aligned splitting is asked for whenever the atlas stays DXT, so nodes start on
			// multiples of 4.
			nodes[index] = root.Insert(widths[index], heights[index], padding, mode != kAtlasUncompressed);
			if (nodes[index] == nullptr)
			{
				allPlaced = false;
				break;
			}
		}
		if (allPlaced)
			break;

		// The sides alternate: 64 x 64 becomes 64 x 128, then 128 x 128, the height doubling when
		// the sides are equal and the width when it is shorter or the height is already at the
		// maximum.
		if (atlasWidth < maxSize)
		{
			if (atlasHeight == maxSize || atlasWidth < atlasHeight)
				atlasWidth *= 2;
			else
				atlasHeight *= 2;
		}
		else if (atlasHeight < maxSize)
			atlasHeight *= 2;
		else
		{
			for (int i = 0; i < count; i++)
			{
				// Only inputs above 4 on both sides are halved; one with a side of 4 keeps its
				// size, which can leave a layout that never fits.
				if (widths[i] > 4 && heights[i] > 4)
				{
					widths[i] /= 2;
					heights[i] /= 2;
				}
			}
			mode = kAtlasUncompressed;
			// outRects have not been written yet when this gives up.
			if (++shrinkRounds == kMaxShrinkRounds)
				return false;
		}
	}

	const float atlasW = static_cast<float>(atlasWidth);
	const float atlasH = static_cast<float>(atlasHeight);
	for (int i = 0; i < count; i++)
	{
		const Rectf& placed = nodes[i]->GetRect();
		const float x = placed.x / atlasW;
		const float y = placed.y / atlasH;
		// The rectangle uses the input's packing size, not the possibly larger leaf; the far edge
		// is divided separately so that x + width lands exactly on (x + w) / W.
		outRects[i] = Rectf(x, y, (placed.x + static_cast<float>(widths[i])) / atlasW - x, (placed.y + static_cast<float>(heights[i])) / atlasH - y);
	}

	const TextureFormat atlasFormat = mode == kAtlasDXT1 ? kTexFormatDXT1 : mode == kAtlasDXT5 ? kTexFormatDXT5 : kTexFormatARGB32;
	// outRects are already written if this initialisation fails.
	if (!atlas->InitTexture(atlasWidth, atlasHeight, atlasFormat, anyMipMaps ? 1 : 0, 1))
		return false;

	if (mode != kAtlasUncompressed)
	{
		// The whole raw buffer, every level included, is zeroed so that unused areas and levels
		// the block copy skips hold zeros.
		std::memset(atlas->GetRawImageData(0), 0, atlas->GetRawImageDataSize());
		for (int index : order)
			CopyCompressedInput(*atlas, *textures[index], *nodes[index], widths[index], heights[index]);
		return true;
	}

	ImageReference atlasImage;
	if (!atlas->GetWriteImageReference(&atlasImage, 0, 0))
		return false;
	// Clearing to transparent black leaves padding and unused areas at zero.
	atlasImage.ClearImage(ColorRGBA32(0, 0, 0, 0), ImageReference::kClearColorAlpha);
	for (int index : order)
	{
		Texture2D& input = *textures[index];
		const Rectf& placed = nodes[index]->GetRect();
		// The clip uses the packing size, so a leaf taken whole with spare pixels keeps the rest
		// clear.
		ImageReference area = atlasImage.ClipImage(static_cast<int>(placed.x), static_cast<int>(placed.y), widths[index], heights[index]);
		ImageReference inputImage;
		if (input.GetWriteImageReference(&inputImage, 0, 0))
			area.BlitImage(inputImage, ImageReference::kBlitBilinearScale);
		else
		{
			// Compressed (or empty) inputs are decoded and scaled first; one
			// that gives no pixels leaves its area clear.
			Image decoded(widths[index], heights[index], kTexFormatRGBA32);
			if (input.ExtractImage(&decoded, 0))
				area.BlitImage(decoded, ImageReference::kBlitCopy);
		}
	}
	return true;
}

bool PackTextureAtlasSimple(Texture2D* atlas, int maxSize, int count, Texture2D** textures, Rectf* outRects, int padding)
{
	AssertOrReturn(atlas != nullptr && count >= 0 && (count == 0 || (textures != nullptr && outRects != nullptr)), false);
	// A limit of 0 or below means no limit is applied.
	if (gGraphicsCaps.maxTextureSize > 0 && maxSize > gGraphicsCaps.maxTextureSize)
		maxSize = gGraphicsCaps.maxTextureSize;

	// The distinct inputs, and for each given texture its place among them.
	std::vector<Texture2D*> distinct;
	// -1 marks a null input, whose rectangle is not taken from the packed results.
	std::vector<int> place(count, -1);
	for (int i = 0; i < count; i++)
	{
		if (textures[i] == nullptr)
		{
			// Null inputs get their empty rectangle at once, even when the packing later fails.
			outRects[i] = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
			continue;
		}
		const auto found = std::find(distinct.begin(), distinct.end(), textures[i]);
		// For a new texture the iterator is end(), so the offset equals the index it gets from
		// push_back just below.
		place[i] = static_cast<int>(found - distinct.begin());
		if (found == distinct.end())
			distinct.push_back(textures[i]);
	}

	if (!distinct.empty())
	{
		// Re-initialising the atlas would free the pixels it is to be
		// filled from.
		if (std::find(distinct.begin(), distinct.end(), atlas) != distinct.end())
		{
			ErrorStringObject("A texture cannot be packed into itself", atlas);
			return false;
		}
		// One rectangle per distinct texture, copied out only after the packing succeeds, so a
		// failure leaves the callers' rectangles of non-null inputs as they were.
		std::vector<Rectf> rects(distinct.size());
		if (!PackTextureAtlas(atlas, maxSize, static_cast<int>(distinct.size()), distinct.data(), rects.data(), padding))
			return false;
		for (int i = 0; i < count; i++)
		{
			if (place[i] != -1)
				outRects[i] = rects[place[i]];
		}
	}

	// The format is read from the atlas as it now is, so with only null inputs its existing format
	// chooses the update.
	if (IsCompressedTextureFormat(atlas->GetTextureFormat()))
		atlas->UpdateImageDataDontTouchMipmap();
	else
		atlas->UpdateImageData();
	return true;
}
