#include "Game/Content/StreetArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Game/Content/ContentNames.h"
#include "Game/Content/GameArt.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
typedef ColorRGBAf (*PixelFunction)(float u, float v);

struct StreetImage
{
	const char* name;
	int width;
	int height;
	TextureFormat format;
	PixelFunction pixel; // of the pixel centre, u and v in 0..1 from the bottom left
};

// A repeatable value in 0..1 from two whole numbers.
float Hash(int x, int y)
{
	UInt32 h = static_cast<UInt32>(x) * 73856093U ^ static_cast<UInt32>(y) * 19349663U;
	h ^= h >> 13;
	h *= 0x5bd1e995U;
	h ^= h >> 15;
	return static_cast<float>(h & 1023U) / 1023.0F;
}

// A grain in -1..1 of the pixel at (u, v) of a width x height image.
float Grain(float u, float v, int width, int height)
{
	return Hash(static_cast<int>(u * width), static_cast<int>(v * height)) * 2.0F - 1.0F;
}

ColorRGBAf Mix(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
	t = std::min(1.0F, std::max(0.0F, t));
	return ColorRGBAf(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

ColorRGBAf Shade(const ColorRGBAf& color, float factor)
{
	return ColorRGBAf(color.r * factor, color.g * factor, color.b * factor, color.a);
}

bool Inside(float u, float v, float u0, float v0, float u1, float v1)
{
	return u >= u0 && u < u1 && v >= v0 && v < v1;
}

// The road: 4 units of street along u, the road's depth (16.8 units, from
// the kerb at v = 0 toward the camera) along v.
ColorRGBAf Road(float u, float v)
{
	const float depth = 16.8F;
	const float z = v * depth;
	ColorRGBAf color(0.24F, 0.235F, 0.25F, 1.0F);
	color = Shade(color, 1.0F + 0.08F * Grain(u, v, 64, 256));
	// The gutter: darker and wetter along the kerb.
	if (z < 0.35F)
		color = Shade(color, 0.7F + 0.3F * z / 0.35F);
	// The dashed centre line, 2 units of paint in every 4.
	if (std::fabs(z - 5.8F) < 0.08F && u < 0.5F)
		color = ColorRGBAf(0.78F, 0.74F, 0.6F, 1.0F);
	return color;
}

ColorRGBAf Paving(float u, float v)
{
	const bool joint = u < 1.5F / 32.0F || v < 1.5F / 32.0F;
	const ColorRGBAf flag(0.58F, 0.55F, 0.52F, 1.0F);
	return joint ? ColorRGBAf(0.33F, 0.31F, 0.3F, 1.0F) : Shade(flag, 1.0F + 0.05F * Grain(u, v, 32, 32));
}

// One building of the far skyline: its span along u, its height in v, a
// chimney or spire on top.
struct FarBuilding
{
	float u0;
	float u1;
	float height;
	int top; // 0 flat, 1 chimney, 2 pitched roof, 3 spire
};

const FarBuilding kFarBuildings[] = {
	{ 0.0F, 0.09F, 0.34F, 1 },
	{ 0.09F, 0.2F, 0.26F, 2 },
	{ 0.2F, 0.27F, 0.42F, 0 },
	{ 0.27F, 0.38F, 0.3F, 1 },
	{ 0.38F, 0.45F, 0.38F, 3 },
	{ 0.45F, 0.58F, 0.24F, 2 },
	{ 0.58F, 0.66F, 0.36F, 1 },
	{ 0.66F, 0.79F, 0.29F, 0 },
	{ 0.79F, 0.88F, 0.4F, 2 },
	{ 0.88F, 1.0F, 0.27F, 1 },
};

// How high the skyline stands at u (0 where there is none).
float SkylineHeight(float u, const FarBuilding** building)
{
	for (const FarBuilding& b : kFarBuildings)
	{
		if (u < b.u0 || u >= b.u1)
			continue;
		*building = &b;
		const float across = (u - b.u0) / (b.u1 - b.u0);
		switch (b.top)
		{
		case 1: // a chimney near its left end
			return across > 0.2F && across < 0.32F ? b.height + 0.06F : b.height;
		case 2: // a pitched roof
			return b.height + 0.07F * (1.0F - std::fabs(across * 2.0F - 1.0F));
		case 3: // a spire
			return b.height + 0.3F * std::max(0.0F, 1.0F - std::fabs(across * 2.0F - 1.0F) * 2.5F);
		default:
			return b.height;
		}
	}
	return 0.0F;
}

ColorRGBAf Skyline(float u, float v)
{
	// The sky: violet above, through rose to an orange glow at the horizon.
	const ColorRGBAf top(0.14F, 0.11F, 0.3F, 1.0F);
	const ColorRGBAf middle(0.45F, 0.25F, 0.45F, 1.0F);
	const ColorRGBAf horizon(0.98F, 0.56F, 0.3F, 1.0F);
	ColorRGBAf color = v > 0.45F ? Mix(middle, top, (v - 0.45F) / 0.55F) : Mix(horizon, middle, v / 0.45F);
	const FarBuilding* building = nullptr;
	if (v >= SkylineHeight(u, &building) || building == nullptr)
		return color;
	// The buildings, dark against the glow, with a few lit windows in rows.
	const ColorRGBAf wall(0.11F, 0.09F, 0.16F, 1.0F);
	const float columns = (building->u1 - building->u0) * 256.0F / 6.0F;
	const float across = (u - building->u0) / (building->u1 - building->u0) * columns;
	const float up = v * 160.0F / 8.0F;
	const int column = static_cast<int>(across);
	const int row = static_cast<int>(up);
	const bool window = across - column > 0.35F && up - row > 0.4F && row >= 1 && v < building->height - 0.03F;
	if (window && Hash(column + static_cast<int>(building->u0 * 1000.0F), row) > 0.72F)
		return ColorRGBAf(1.0F, 0.8F, 0.42F, 1.0F);
	return Shade(wall, 1.0F + 0.04F * Grain(u, v, 256, 160));
}

// The day-end sign: a board with an arrow pointing right (ahead, along the
// street), on two posts.
ColorRGBAf Sign(float u, float v)
{
	const ColorRGBAf clear(0.0F, 0.0F, 0.0F, 0.0F);
	const ColorRGBAf rim(0.25F, 0.14F, 0.07F, 1.0F);
	const ColorRGBAf wood(0.72F, 0.5F, 0.28F, 1.0F);
	const ColorRGBAf paint(0.95F, 0.93F, 0.85F, 1.0F);
	const bool post = v < 0.3F && (Inside(u, v, 0.22F, 0.0F, 0.28F, 0.3F) || Inside(u, v, 0.72F, 0.0F, 0.78F, 0.3F));
	if (post)
		return Shade(rim, 1.3F);
	if (!Inside(u, v, 0.03F, 0.28F, 0.97F, 0.95F))
		return clear;
	if (!Inside(u, v, 0.06F, 0.34F, 0.94F, 0.89F))
		return rim;
	// The words above, the arrow below: a shaft and a head pointing to +u.
	if (GameArt::OnLettering("SHOP AHEAD", (u - 0.1F) / 0.8F, (v - 0.66F) / 0.18F))
		return paint;
	const float y = (v - 0.49F) / 0.11F; // -1..1 over the arrow's band
	const bool shaft = u > 0.3F && u < 0.6F && std::fabs(y) < 0.3F;
	const bool head = u >= 0.6F && u < 0.72F && std::fabs(y) < (0.72F - u) / 0.12F;
	if (shaft || head)
		return paint;
	const float plank = v * 64.0F / 9.0F;
	const float seam = plank - std::floor(plank);
	return Shade(wood, seam < 0.12F ? 0.7F : 1.0F + 0.06F * Grain(u, v, 256, 128));
}

const StreetImage kStreetImages[] = {
	{ ContentNames::kStreetRoadTexture, 64, 256, kTexFormatRGB24, &Road },
	{ ContentNames::kStreetPavingTexture, 32, 32, kTexFormatRGB24, &Paving },
	{ ContentNames::kSkylineTexture, 256, 160, kTexFormatRGB24, &Skyline },
	{ ContentNames::kSignTexture, 256, 128, kTexFormatARGB32, &Sign },
};

void BuildRectangle(Mesh& mesh, float width, float length, float uRepeat, float vRepeat, bool upright)
{
	// Corners from the bottom left (u 0, v 0) around; each triangle's first
	// two edges cross toward the face's normal.
	const Vector3f normal = upright ? Vector3f(0.0F, 0.0F, -1.0F) : Vector3f(0.0F, 1.0F, 0.0F);
	const float x = width * 0.5F;
	const float y = length * 0.5F;
	std::vector<Vector3f> positions;
	// Seen from the front: bottom left, top left, top right, bottom right.
	const float corners[4][2] = { { -1.0F, -1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { 1.0F, -1.0F } };
	std::vector<Vector2f> uv;
	for (const auto& corner : corners)
	{
		positions.push_back(upright ? Vector3f(corner[0] * x, corner[1] * y, 0.0F) : Vector3f(corner[0] * x, 0.0F, corner[1] * y));
		uv.push_back(Vector2f((corner[0] + 1.0F) * 0.5F * uRepeat, (corner[1] + 1.0F) * 0.5F * vRepeat));
	}
	const UInt32 triangles[] = { 0, 1, 2, 0, 2, 3 };
	const std::vector<Vector3f> normals(4, normal);
	mesh.Clear();
	const bool set = mesh.SetVertices(positions.data(), 4) && mesh.SetNormals(normals.data(), 4) && mesh.SetUV(uv.data(), 4) &&
		mesh.SetTriangles(triangles, 6, 0, false);
	AssertOrReturn(set);
	mesh.RecalculateBounds();
}
}

bool MakeStreetTextureImage(Texture2D& texture, const std::string& name)
{
	for (const StreetImage& image : kStreetImages)
	{
		if (name == image.name)
			return GameArt::FillPicture(texture, image.width, image.height, image.format, image.pixel);
	}
	return false;
}

void BuildFlatRectangle(Mesh& mesh, float width, float length, float uRepeat, float vRepeat)
{
	BuildRectangle(mesh, width, length, uRepeat, vRepeat, false);
}

void BuildUprightRectangle(Mesh& mesh, float width, float height, float uRepeat, float vRepeat)
{
	BuildRectangle(mesh, width, height, uRepeat, vRepeat, true);
}
