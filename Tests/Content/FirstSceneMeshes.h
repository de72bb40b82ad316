#pragma once
// The generated meshes of the first scene, made with the shape builder of
// the built-in meshes (Tools/DataBuilder/BuiltinMeshes.h): normals, one UV
// set, bounds and collision triangles; outward faces wind so that the cross
// product of their first two edges points outward.
#include "Runtime/Math/Vector3.h"

class Mesh;

// A roof: a prism of 1 x 1 x 1 around the origin, its ridge along x at the
// top (y = 0.5), its eaves at the bottom corners (y = -0.5, z = +-0.5), with
// gable ends at x = +-0.5.
void BuildRoof(Mesh& mesh);
// A flat rectangle of width (x) by depth (z) on the xz plane facing +y,
// centred on the origin, whose texture coordinates run from 0 to uRepeat
// along x and from 0 to vRepeat along z (textures repeat).
void BuildTiledPlane(Mesh& mesh, float width, float depth, float uRepeat, float vRepeat);

// The skinned figure: a person about 1.8 tall standing on the origin and
// facing -z, built from boxes (legs, body, head, arms in two parts each)
// skinned to the bones of kFigureBones; elbows and waist bend smoothly
// (two bones per vertex there). Texture coordinates pick one of four
// columns of the figure's texture: skin, shirt, trousers, shoes.
struct FigureBone
{
	const char* name;
	int parent;         // index into kFigureBones, -1 for the root bone
	Vector3f position;  // of the bone's origin in the figure's space, at rest
};
extern const FigureBone kFigureBones[];
extern const int kFigureBoneCount;
// The mesh, with one bind pose per bone (bones at rest, unrotated).
void BuildFigure(Mesh& mesh);

// One upright box of a figure: its centre line at (x, z), from y0 up to
// y1, with its half width (x) and half depth (z). Each ring of vertices
// (at the heights of rings) belongs to the lower bone below blendFrom, to
// the upper bone above blendTo, and to both, linearly, between. Bones are
// indexes into the figure's bones.
struct FigurePart
{
	float x;
	float z;
	float y0;
	float y1;
	float halfWidth;
	float halfDepth;
	int lowerBone;
	int upperBone;
	float blendFrom;
	float blendTo;
	float colorBelow; // texture column of the rings below colorSplit
	float colorAbove;
	float colorSplit;
};
// The columns of a figure's texture, each a part's colorBelow or colorAbove.
const float kFigureSkinColumn = 0.125F;
const float kFigureShirtColumn = 0.375F;
const float kFigureTrousersColumn = 0.625F;
const float kFigureShoesColumn = 0.875F;
// The height that a figure's texture rows span (from its feet up).
const float kFigureHeight = 1.8F;
// A figure of the parts over the bones, at rest (unrotated) at their
// positions. Without textureRows every vertex samples its column's middle
// row; with them the rows follow the height, so the texture's pictures show
// on the body from the feet (row 0) to kFigureHeight.
void BuildFigureOf(Mesh& mesh, const FigurePart* parts, int partCount, const FigureBone* bones, int boneCount, bool textureRows);
