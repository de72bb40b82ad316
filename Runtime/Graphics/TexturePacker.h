#pragma once
// Packing several textures into one atlas texture. The inputs are placed by
// a binary space-partitioning tree, the atlas grows in powers of two up to a
// maximum size, the inputs are shrunk when even the maximum does not hold
// them, and DXT data stays compressed when every input allows it: DXT1 inputs
// make a DXT1 atlas; DXT1 and DXT5 inputs a DXT5 atlas (DXT1 blocks given
// opaque alpha). Anything else (DXT3, uncompressed inputs, shrunk inputs,
// mixed mip maps) makes an ARGB32 atlas, scaled and decoded as needed.
//
// Each input receives its rectangle in normalised texture coordinates of the
// atlas: x / W, y / H and its size likewise, W x H the atlas size. Main
// thread only.
#include <memory>

#include "Runtime/Geometry/Rect.h"

class Texture2D;

namespace TexturePacker
{
// One split of the atlas area (pixels). A leaf is free until an input is
// placed in it; an inner node has two children, which it owns.
class Node
{
public:
	Node() = default;
	Node(const Node&) = delete;
	Node& operator=(const Node&) = delete;

	// Frees the subtree and clears the taken flag; the area becomes area.
	void Reset(const Rectf& area);
	// The leaf that receives a width x height rectangle, or null when none
	// fits. A leaf with at most 2 x padding to spare on both sides (with
	// alignTo4: less than 4 on both) is taken whole; otherwise it is split
	// in two (side by side when it is wider than needed by more than it is
	// taller, else one above the other), the first child padding wider or
	// higher than the rectangle, and the rectangle placed in the first. With
	// alignTo4 the second child starts on a multiple of 4 when the leaf does.
	Node* Insert(int width, int height, int padding, bool alignTo4);

	const Rectf& GetRect() const { return m_Rect; }
	bool IsTaken() const { return m_Taken; }

private:
	std::unique_ptr<Node> m_Children[2];
	Rectf m_Rect;
	bool m_Taken = false;
};
}

// Packs count textures into the atlas and writes each one's rectangle. The
// maximum is lowered to the device's texture size limit and to a power of
// two (at least 8). Null inputs get (0, 0, 0, 0); a texture given several
// times is packed once and each occurrence gets its rectangle. Without any
// non-null input the atlas is only updated. On success the atlas is
// re-initialised, filled and updated (an uncompressed atlas rebuilds its mip
// maps, a compressed one keeps its copied levels); on failure (no fit after
// 100 shrink rounds, or the atlas among its own inputs, logged) the result is
// false and the non-null inputs' rectangles are unchanged.
bool PackTextureAtlasSimple(Texture2D* atlas, int maxSize, int count, Texture2D** textures, Rectf* outRects, int padding);

// Packs count distinct, non-null textures into the atlas, re-initialising it
// (W x H, ARGB32, DXT1 or DXT5, with mip maps when any input has them), and
// writes one rectangle per input; the atlas is not uploaded. maxSize is
// taken as a power of two of at least 8; a negative padding as 0.
bool PackTextureAtlas(Texture2D* atlas, int maxSize, int count, Texture2D** textures, Rectf* outRects, int padding);
