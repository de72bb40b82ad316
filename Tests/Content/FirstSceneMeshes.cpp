/*
 * Builds the first scene's generated meshes with ShapeBuilder: a gabled roof, a tiled ground plane
 * and a skinned figure. The figure is a set of box-shaped parts, each cut into rings at its ends,
 * its bone blend and its colour split. Every vertex is weighted to at most two bones.
 * BuildFigureOf adds every part, applies the shape to the mesh, then gives each bone a bind pose
 * taken from its rest position. The FigureBoneIndex order must match the rows of kFigureBones,
 * because parts and parents name bones by those indices.
 */
#include "Tests/Content/FirstSceneMeshes.h"

#include <algorithm>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/ContentNames.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"

// Fits the unit box from -0.5 to 0.5, with the ridge along x at the top (y 0.5, z 0) and the eaves
// at z ±0.5; MakeHouse scales it to each house. The slopes' u runs from 0 to 2, so the tiles
// repeat twice along the ridge.
void BuildRoof(Mesh& mesh)
{
	ShapeBuilder shape;
	// The two slopes, each a quad from eave to ridge.
	for (float side : { -1.0F, 1.0F })
	{
		const Vector3f normal = Normalize(Vector3f(0.0F, 1.0F, side));
		const UInt32 a = shape.Add(Vector3f(-0.5F, -0.5F, 0.5F * side), normal, Vector2f(0, 0));
		const UInt32 b = shape.Add(Vector3f(0.5F, -0.5F, 0.5F * side), normal, Vector2f(2, 0));
		const UInt32 c = shape.Add(Vector3f(0.5F, 0.5F, 0.0F), normal, Vector2f(2, 1));
		const UInt32 d = shape.Add(Vector3f(-0.5F, 0.5F, 0.0F), normal, Vector2f(0, 1));
		shape.Quad(a, b, c, d);
	}
	// The gable ends and the underside.
	for (float end : { -1.0F, 1.0F })
	{
		const Vector3f normal(end, 0.0F, 0.0F);
		const UInt32 a = shape.Add(Vector3f(0.5F * end, -0.5F, -0.5F), normal, Vector2f(0, 0));
		const UInt32 b = shape.Add(Vector3f(0.5F * end, -0.5F, 0.5F), normal, Vector2f(1, 0));
		const UInt32 c = shape.Add(Vector3f(0.5F * end, 0.5F, 0.0F), normal, Vector2f(0.5F, 1));
		shape.Triangle(a, b, c);
	}
	const Vector3f down(0.0F, -1.0F, 0.0F);
	shape.Quad(shape.Add(Vector3f(-0.5F, -0.5F, -0.5F), down, Vector2f(0, 0)), shape.Add(Vector3f(0.5F, -0.5F, -0.5F), down, Vector2f(1, 0)),
		shape.Add(Vector3f(0.5F, -0.5F, 0.5F), down, Vector2f(1, 1)), shape.Add(Vector3f(-0.5F, -0.5F, 0.5F), down, Vector2f(0, 1)));
	shape.Apply(mesh);
}

// The plane lies flat at y 0, centred on the origin, and its UVs run from 0 to the repeat counts.
// For example, the 40-wide road with uRepeat 10 repeats its texture every 4 units.
void BuildTiledPlane(Mesh& mesh, float width, float depth, float uRepeat, float vRepeat)
{
	ShapeBuilder shape;
	const Vector3f up(0.0F, 1.0F, 0.0F);
	const float x = width * 0.5F;
	const float z = depth * 0.5F;
	shape.Quad(shape.Add(Vector3f(-x, 0.0F, -z), up, Vector2f(0.0F, 0.0F)), shape.Add(Vector3f(x, 0.0F, -z), up, Vector2f(uRepeat, 0.0F)),
		shape.Add(Vector3f(x, 0.0F, z), up, Vector2f(uRepeat, vRepeat)), shape.Add(Vector3f(-x, 0.0F, z), up, Vector2f(0.0F, vRepeat)));
	shape.Apply(mesh);
}

// The figure

namespace
{
enum FigureBoneIndex
{
	kHips,
	kSpine,
	kHead,
	kLeftArm,
	kLeftForearm,
	kRightArm,
	kRightForearm,
	kLeftLeg,
	kRightLeg,
};

// Read by use: x, z, bottom and top heights, half width and depth, lower and upper bone, blend
// range, colours below and above the split, and the split height. Where both bones are the same,
// the blend range is ignored. Each arm is skin (the hand) below 0.93 and shirt above.
const FigurePart kFigureParts[] = {
	// legs, shoes at the bottom
	{ -0.1F, 0.0F, 0.0F, 0.92F, 0.075F, 0.09F, kLeftLeg, kLeftLeg, 0.0F, 0.0F, kFigureShoesColumn, kFigureTrousersColumn, 0.1F },
	{ 0.1F, 0.0F, 0.0F, 0.92F, 0.075F, 0.09F, kRightLeg, kRightLeg, 0.0F, 0.0F, kFigureShoesColumn, kFigureTrousersColumn, 0.1F },
	// the body, bending between the hips and the spine
	{ 0.0F, 0.0F, 0.85F, 1.5F, 0.2F, 0.11F, kHips, kSpine, 0.95F, 1.15F, kFigureTrousersColumn, kFigureShirtColumn, 0.97F },
	// the head
	{ 0.0F, 0.0F, 1.52F, 1.8F, 0.11F, 0.12F, kHead, kHead, 0.0F, 0.0F, kFigureSkinColumn, kFigureSkinColumn, 0.0F },
	// the arms, bending at the elbow, with hands
	{ -0.3F, 0.0F, 0.82F, 1.48F, 0.055F, 0.06F, kLeftForearm, kLeftArm, 1.15F, 1.25F, kFigureSkinColumn, kFigureShirtColumn, 0.93F },
	{ 0.3F, 0.0F, 0.82F, 1.48F, 0.055F, 0.06F, kRightForearm, kRightArm, 1.15F, 1.25F, kFigureSkinColumn, kFigureShirtColumn, 0.93F },
};

// The ring heights of a part: its ends, the ends of its blend and the
// colour split, in order.
std::vector<float> RingHeights(const FigurePart& part)
{
	// Heights at or beyond the ends are dropped, and duplicates are merged. For example, the body
	// gives 0.85, 0.95, 0.97, 1.15 and 1.5.
	std::vector<float> heights = { part.y0, part.y1 };
	for (float y : { part.blendFrom, part.blendTo, part.colorSplit })
	{
		if (y > part.y0 && y < part.y1)
			heights.push_back(y);
	}
	std::sort(heights.begin(), heights.end());
	heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
	return heights;
}

BoneInfluence PartInfluence(const FigurePart& part, float y)
{
	float upper = 0.0F;
	// The upper bone's weight ramps linearly across the blend range. For an arm at y 1.2 with a
	// blend of 1.15 to 1.25, it is 0.5, so each bone gets 0.5. At y 0.82 it is 0, so the forearm
	// gets the full weight.
	if (part.lowerBone == part.upperBone || y >= part.blendTo)
		upper = 1.0F;
	else if (y > part.blendFrom)
		upper = (y - part.blendFrom) / (part.blendTo - part.blendFrom);
	BoneInfluence influence = {};
	// The heavier bone first.
	const bool upperFirst = upper >= 0.5F;
	influence.boneIndex[0] = upperFirst ? part.upperBone : part.lowerBone;
	influence.boneIndex[1] = upperFirst ? part.lowerBone : part.upperBone;
	influence.weight[0] = upperFirst ? upper : 1.0F - upper;
	influence.weight[1] = 1.0F - influence.weight[0];
	return influence;
}

// A vertex's v: the middle row, or with rows its height over the figure's.
float FigureV(float y, bool textureRows)
{
	// BuildFigure passes false, so v stays at 0.5 and only u, the colour column, picks the texel.
	return textureRows ? y / kFigureHeight : 0.5F;
}

void AddFigurePart(ShapeBuilder& shape, const FigurePart& part, bool textureRows)
{
	const std::vector<float> heights = RingHeights(part);
	// The four sides, each with its own vertices (flat normals), corners
	// counter-clockwise seen from above.
	const float corners[5][2] = { { 1, 1 }, { -1, 1 }, { -1, -1 }, { 1, -1 }, { 1, 1 } };
	for (int side = 0; side < 4; ++side)
	{
		const float* a = corners[side];
		const float* b = corners[side + 1];
		const Vector3f normal = Normalize(Vector3f((a[0] + b[0]) * 0.5F, 0.0F, (a[1] + b[1]) * 0.5F));
		UInt32 previous = 0;
		for (size_t ring = 0; ring < heights.size(); ++ring)
		{
			const float y = heights[ring];
			const float color = y < part.colorSplit ? part.colorBelow : part.colorAbove;
			const BoneInfluence influence = PartInfluence(part, y);
			const UInt32 first = shape.Add(Vector3f(part.x + a[0] * part.halfWidth, y, part.z + a[1] * part.halfDepth), normal, Vector2f(color, FigureV(y, textureRows)));
			shape.Add(Vector3f(part.x + b[0] * part.halfWidth, y, part.z + b[1] * part.halfDepth), normal, Vector2f(color, FigureV(y, textureRows)));
			// One influence is pushed per added vertex, which keeps skin aligned with positions;
			// the check in BuildFigureOf relies on this.
			shape.skin.push_back(influence);
			shape.skin.push_back(influence);
			// Each ring adds two vertices, so previous + 1 is the previous ring's second corner.
			// Each quad joins two consecutive rings.
			if (ring > 0)
				shape.Quad(previous, previous + 1, first + 1, first);
			previous = first;
		}
	}
	// The caps.
	for (int end = 0; end < 2; ++end)
	{
		// The caps use their own vertices with straight down or up normals, so their shading stays
		// flat.
		const float y = end == 0 ? heights.front() : heights.back();
		const Vector3f normal(0.0F, end == 0 ? -1.0F : 1.0F, 0.0F);
		const float color = y < part.colorSplit ? part.colorBelow : part.colorAbove;
		const BoneInfluence influence = PartInfluence(part, y);
		UInt32 v[4];
		for (int c = 0; c < 4; ++c)
		{
			v[c] = shape.Add(Vector3f(part.x + corners[c][0] * part.halfWidth, y, part.z + corners[c][1] * part.halfDepth), normal, Vector2f(color, FigureV(y, textureRows)));
			shape.skin.push_back(influence);
		}
		shape.Quad(v[0], v[1], v[2], v[3]);
	}
}
}

const FigureBone kFigureBones[] = {
	{ ContentNames::kBoneHips, -1, Vector3f(0.0F, 0.92F, 0.0F) },
	{ ContentNames::kBoneSpine, kHips, Vector3f(0.0F, 1.05F, 0.0F) },
	{ ContentNames::kBoneHead, kSpine, Vector3f(0.0F, 1.5F, 0.0F) },
	{ ContentNames::kBoneLeftArm, kSpine, Vector3f(-0.3F, 1.45F, 0.0F) },
	{ ContentNames::kBoneLeftForearm, kLeftArm, Vector3f(-0.3F, 1.2F, 0.0F) },
	{ ContentNames::kBoneRightArm, kSpine, Vector3f(0.3F, 1.45F, 0.0F) },
	{ ContentNames::kBoneRightForearm, kRightArm, Vector3f(0.3F, 1.2F, 0.0F) },
	{ ContentNames::kBoneLeftLeg, kHips, Vector3f(-0.1F, 0.92F, 0.0F) },
	{ ContentNames::kBoneRightLeg, kHips, Vector3f(0.1F, 0.92F, 0.0F) },
};
// Derived from the table's size, so adding a bone updates the count by itself.
const int kFigureBoneCount = static_cast<int>(sizeof(kFigureBones) / sizeof(kFigureBones[0]));

void BuildFigure(Mesh& mesh)
{
	BuildFigureOf(mesh, kFigureParts, static_cast<int>(sizeof(kFigureParts) / sizeof(kFigureParts[0])), kFigureBones, kFigureBoneCount, false);
}

void BuildFigureOf(Mesh& mesh, const FigurePart* parts, int partCount, const FigureBone* bones, int boneCount, bool textureRows)
{
	ShapeBuilder shape;
	for (int i = 0; i < partCount; ++i)
		AddFigurePart(shape, parts[i], textureRows);
	// If any part added vertices without matching influences, this stops before the mesh is
	// filled.
	AssertOrReturn(shape.skin.size() == shape.positions.size());
	shape.Apply(mesh);
	// A bone at rest sits at its position, unrotated: its bind pose takes
	// the figure's space into the bone's.
	std::vector<Matrix4x4f> poses(static_cast<size_t>(boneCount));
	for (int i = 0; i < boneCount; ++i)
		poses[static_cast<size_t>(i)].SetTranslate(-bones[i].position);
	mesh.SetBindposes(poses.data(), boneCount);
}
