#include "Game/Content/Meshes.h"

#include "Game/Content/ContentNames.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kPi = 3.14159265358979323846F;
// Segments around the round shapes, and rings from pole to pole.
const int kSegments = 24;
const int kRings = 16;

// Collects vertices and triangles, then hands them to a mesh.
struct ShapeBuilder
{
	std::vector<Vector3f> positions;
	std::vector<Vector3f> normals;
	std::vector<Vector2f> uv;
	std::vector<UInt32> triangles;
	// Empty, or one record per vertex.
	std::vector<BoneInfluence> skin;

	UInt32 Add(const Vector3f& position, const Vector3f& normal, const Vector2f& texCoord)
	{
		positions.push_back(position);
		normals.push_back(normal);
		uv.push_back(texCoord);
		return static_cast<UInt32>(positions.size() - 1);
	}

	// A triangle wound to face along its vertices' normals; one without area
	// (at a pole) is left out.
	void Triangle(UInt32 a, UInt32 b, UInt32 c)
	{
		const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
		if (SqrMagnitude(face) < 1e-12F)
			return;
		const Vector3f outward = normals[a] + normals[b] + normals[c];
		if (Dot(face, outward) < 0.0F)
			std::swap(b, c);
		triangles.push_back(a);
		triangles.push_back(b);
		triangles.push_back(c);
	}

	// The quad a, b, c, d (corners in order around it), cut along a-c.
	void Quad(UInt32 a, UInt32 b, UInt32 c, UInt32 d)
	{
		Triangle(a, b, c);
		Triangle(a, c, d);
	}

	// A grid of rows x (kSegments + 1) vertices, rows from the first to the
	// last, joined by quads.
	void JoinRows(UInt32 first, int rows)
	{
		const UInt32 columns = kSegments + 1;
		for (int r = 0; r + 1 < rows; ++r)
		{
			for (UInt32 s = 0; s < kSegments; ++s)
			{
				const UInt32 a = first + static_cast<UInt32>(r) * columns + s;
				const UInt32 below = a + columns;
				Quad(a, a + 1, below + 1, below);
			}
		}
	}

	void Apply(Mesh& mesh)
	{
		mesh.Clear();
		const bool set = mesh.SetVertices(positions.data(), static_cast<unsigned>(positions.size())) &&
			mesh.SetNormals(normals.data(), static_cast<int>(normals.size())) &&
			mesh.SetUV(uv.data(), static_cast<int>(uv.size())) &&
			mesh.SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false) &&
			(skin.empty() || mesh.SetBoneWeights(skin.data(), static_cast<int>(skin.size())));
		AssertOrReturn(set);
		mesh.RecalculateBounds();
	}
};

// A point on a circle of radius r around the y axis at height y.
Vector3f Around(float angle, float r, float y)
{
	return Vector3f(std::cos(angle) * r, y, std::sin(angle) * r);
}

float SegmentAngle(int s)
{
	return 2.0F * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
}

// A disc cap of radius 0.5 at height y facing up (+1) or down (-1).
void AddCap(ShapeBuilder& shape, float y, float facing)
{
	const Vector3f normal(0.0F, facing, 0.0F);
	const UInt32 centre = shape.Add(Vector3f(0.0F, y, 0.0F), normal, Vector2f(0.5F, 0.5F));
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	for (int s = 0; s <= kSegments; ++s)
	{
		const float angle = SegmentAngle(s);
		shape.Add(Around(angle, 0.5F, y), normal, Vector2f(0.5F + 0.5F * std::cos(angle), 0.5F + 0.5F * std::sin(angle)));
	}
	for (UInt32 s = 0; s < kSegments; ++s)
		shape.Triangle(centre, first + s, first + s + 1);
}
}

void BuildCube(Mesh& mesh)
{
	ShapeBuilder shape;
	// Each face: its normal and two axes spanning it.
	const Vector3f faces[6][3] = {
		{ { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },
		{ { -1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
		{ { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
		{ { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, -1 } },
		{ { 0, 0, 1 }, { -1, 0, 0 }, { 0, 1, 0 } },
		{ { 0, 0, -1 }, { 1, 0, 0 }, { 0, 1, 0 } },
	};
	const float corners[4][2] = { { -0.5F, -0.5F }, { 0.5F, -0.5F }, { 0.5F, 0.5F }, { -0.5F, 0.5F } };
	for (const auto& face : faces)
	{
		UInt32 v[4];
		for (int i = 0; i < 4; ++i)
		{
			const Vector3f position = face[0] * 0.5F + face[1] * corners[i][0] + face[2] * corners[i][1];
			v[i] = shape.Add(position, face[0], Vector2f(corners[i][0] + 0.5F, corners[i][1] + 0.5F));
		}
		shape.Quad(v[0], v[1], v[2], v[3]);
	}
	shape.Apply(mesh);
}

void BuildSphere(Mesh& mesh)
{
	ShapeBuilder shape;
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	for (int r = 0; r <= kRings; ++r)
	{
		const float polar = kPi * static_cast<float>(r) / static_cast<float>(kRings);
		for (int s = 0; s <= kSegments; ++s)
		{
			const Vector3f normal = Around(SegmentAngle(s), std::sin(polar), std::cos(polar));
			shape.Add(normal * 0.5F, normal, Vector2f(static_cast<float>(s) / kSegments, 1.0F - static_cast<float>(r) / kRings));
		}
	}
	shape.JoinRows(first, kRings + 1);
	shape.Apply(mesh);
}

void BuildCapsule(Mesh& mesh)
{
	ShapeBuilder shape;
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	// The upper half sphere around y = 0.5, then the lower one around
	// y = -0.5; the two equator rings enclose the straight part.
	const int half = kRings / 2;
	int rows = 0;
	for (int part = 0; part < 2; ++part)
	{
		const float centre = part == 0 ? 0.5F : -0.5F;
		for (int r = part == 0 ? 0 : half; r <= (part == 0 ? half : kRings); ++r)
		{
			const float polar = kPi * static_cast<float>(r) / static_cast<float>(kRings);
			for (int s = 0; s <= kSegments; ++s)
			{
				const Vector3f normal = Around(SegmentAngle(s), std::sin(polar), std::cos(polar));
				const Vector3f position = normal * 0.5F + Vector3f(0.0F, centre, 0.0F);
				shape.Add(position, normal, Vector2f(static_cast<float>(s) / kSegments, (position.y + 1.0F) * 0.5F));
			}
			++rows;
		}
	}
	shape.JoinRows(first, rows);
	shape.Apply(mesh);
}

void BuildCylinder(Mesh& mesh)
{
	ShapeBuilder shape;
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	for (int row = 0; row < 2; ++row)
	{
		const float y = row == 0 ? 1.0F : -1.0F;
		for (int s = 0; s <= kSegments; ++s)
		{
			const float angle = SegmentAngle(s);
			shape.Add(Around(angle, 0.5F, y), Around(angle, 1.0F, 0.0F), Vector2f(static_cast<float>(s) / kSegments, row == 0 ? 1.0F : 0.0F));
		}
	}
	shape.JoinRows(first, 2);
	AddCap(shape, 1.0F, 1.0F);
	AddCap(shape, -1.0F, -1.0F);
	shape.Apply(mesh);
}

void BuildPlane(Mesh& mesh)
{
	ShapeBuilder shape;
	const int cells = 10;
	const Vector3f up(0.0F, 1.0F, 0.0F);
	for (int z = 0; z <= cells; ++z)
	{
		for (int x = 0; x <= cells; ++x)
		{
			const float u = static_cast<float>(x) / cells;
			const float v = static_cast<float>(z) / cells;
			shape.Add(Vector3f(5.0F - 10.0F * u, 0.0F, 5.0F - 10.0F * v), up, Vector2f(u, v));
		}
	}
	const UInt32 columns = cells + 1;
	for (UInt32 z = 0; z < static_cast<UInt32>(cells); ++z)
	{
		for (UInt32 x = 0; x < static_cast<UInt32>(cells); ++x)
		{
			const UInt32 a = z * columns + x;
			shape.Quad(a, a + 1, a + columns + 1, a + columns);
		}
	}
	shape.Apply(mesh);
}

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

// The columns of the figure's texture.
const float kSkin = 0.125F;
const float kShirt = 0.375F;
const float kTrousers = 0.625F;
const float kShoes = 0.875F;

// One upright box of the figure: its centre line at (x, z), from y0 up to
// y1, with its half width (x) and half depth (z). Each ring of vertices
// (at the heights of rings) belongs to the lower bone below blendFrom, to
// the upper bone above blendTo, and to both, linearly, between.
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

const FigurePart kFigureParts[] = {
	// legs, shoes at the bottom
	{ -0.1F, 0.0F, 0.0F, 0.92F, 0.075F, 0.09F, kLeftLeg, kLeftLeg, 0.0F, 0.0F, kShoes, kTrousers, 0.1F },
	{ 0.1F, 0.0F, 0.0F, 0.92F, 0.075F, 0.09F, kRightLeg, kRightLeg, 0.0F, 0.0F, kShoes, kTrousers, 0.1F },
	// the body, bending between the hips and the spine
	{ 0.0F, 0.0F, 0.85F, 1.5F, 0.2F, 0.11F, kHips, kSpine, 0.95F, 1.15F, kTrousers, kShirt, 0.97F },
	// the head
	{ 0.0F, 0.0F, 1.52F, 1.8F, 0.11F, 0.12F, kHead, kHead, 0.0F, 0.0F, kSkin, kSkin, 0.0F },
	// the arms, bending at the elbow, with hands
	{ -0.3F, 0.0F, 0.82F, 1.48F, 0.055F, 0.06F, kLeftForearm, kLeftArm, 1.15F, 1.25F, kSkin, kShirt, 0.93F },
	{ 0.3F, 0.0F, 0.82F, 1.48F, 0.055F, 0.06F, kRightForearm, kRightArm, 1.15F, 1.25F, kSkin, kShirt, 0.93F },
};

// The ring heights of a part: its ends, the ends of its blend and the
// colour split, in order.
std::vector<float> RingHeights(const FigurePart& part)
{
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

void AddFigurePart(ShapeBuilder& shape, const FigurePart& part)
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
			const UInt32 first = shape.Add(Vector3f(part.x + a[0] * part.halfWidth, y, part.z + a[1] * part.halfDepth), normal, Vector2f(color, 0.5F));
			shape.Add(Vector3f(part.x + b[0] * part.halfWidth, y, part.z + b[1] * part.halfDepth), normal, Vector2f(color, 0.5F));
			shape.skin.push_back(influence);
			shape.skin.push_back(influence);
			if (ring > 0)
				shape.Quad(previous, previous + 1, first + 1, first);
			previous = first;
		}
	}
	// The caps.
	for (int end = 0; end < 2; ++end)
	{
		const float y = end == 0 ? heights.front() : heights.back();
		const Vector3f normal(0.0F, end == 0 ? -1.0F : 1.0F, 0.0F);
		const float color = y < part.colorSplit ? part.colorBelow : part.colorAbove;
		const BoneInfluence influence = PartInfluence(part, y);
		UInt32 v[4];
		for (int c = 0; c < 4; ++c)
		{
			v[c] = shape.Add(Vector3f(part.x + corners[c][0] * part.halfWidth, y, part.z + corners[c][1] * part.halfDepth), normal, Vector2f(color, 0.5F));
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
const int kFigureBoneCount = static_cast<int>(sizeof(kFigureBones) / sizeof(kFigureBones[0]));

void BuildFigure(Mesh& mesh)
{
	ShapeBuilder shape;
	for (const FigurePart& part : kFigureParts)
		AddFigurePart(shape, part);
	AssertOrReturn(shape.skin.size() == shape.positions.size());
	shape.Apply(mesh);
	// A bone at rest sits at its position, unrotated: its bind pose takes
	// the figure's space into the bone's.
	std::vector<Matrix4x4f> poses(static_cast<size_t>(kFigureBoneCount));
	for (int i = 0; i < kFigureBoneCount; ++i)
		poses[static_cast<size_t>(i)].SetTranslate(-kFigureBones[i].position);
	mesh.SetBindposes(poses.data(), kFigureBoneCount);
}

bool BuildPrimitiveMesh(const std::string& resourceName, Mesh& mesh)
{
	struct Primitive
	{
		const char* name;
		void (*build)(Mesh&);
	};
	static const Primitive kPrimitives[] = {
		{ "Cube.mb", &BuildCube },
		{ "Sphere.mb", &BuildSphere },
		{ "New-Sphere.mb", &BuildSphere },
		{ "Capsule.mb", &BuildCapsule },
		{ "New-Capsule.mb", &BuildCapsule },
		{ "Cylinder.mb", &BuildCylinder },
		{ "New-Cylinder.mb", &BuildCylinder },
		{ "Plane.mb", &BuildPlane },
		{ "New-Plane.mb", &BuildPlane },
	};
	for (const Primitive& primitive : kPrimitives)
	{
		if (resourceName == primitive.name)
		{
			primitive.build(mesh);
			return true;
		}
	}
	return false;
}
