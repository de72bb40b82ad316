// The game's numbers and the heads-up display's icons.
//
// Every digit, label and the money symbol is set in the built-in font's face
// (a bold sans) by FreeType, light with a dark outline, centred in a
// transparent picture so that its ink keeps clear of the picture's edges;
// the weapons' icons are silhouettes drawn here the same way, each with a
// greyed twin crossed out in red for a weapon without ammunition. Pictures
// are drawn on a finer canvas of square pixels and averaged down into the
// texture.
//
// The digit prefabs are quads 0.6 x 1 unit facing +z (the street camera's
// side) with the digit reading toward -x (screen right): copies are made
// unturned. The HUD's objects lie in the plane of the HUD's root, which
// faces the HUD's camera with its x to the right and y up, in street units
// (8.4 x 5.6 on screen, 57 pixels a unit): the money along the top right
// (marker 1 rightmost), the switch corner at the top left (80 x 80 pixels)
// holding the icon slot, the ammunition beside it (marker 1 leftmost). HUD
// digits stand on their markers (their quads rise from the marker) so that
// at the parked height, local y 3, they are wholly above the view.
//
// The day banner stands 14 units in front of the street camera, unturned,
// scaled 0.6: its own renderer shows "DAY" above its slots, 0.4 street units
// apart toward -x. The best values' display stands on the title's side,
// high above the street.
#include "Game/Content/GameDigits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Content/ContentNames.h"
#include "Game/Content/GameNames.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;
using namespace ContentNames;

const ColorRGBAf kInkLight(1.0F, 0.95F, 0.78F, 1.0F);
const ColorRGBAf kInkGrey(0.55F, 0.55F, 0.55F, 1.0F);
const ColorRGBAf kOutlineDark(0.07F, 0.05F, 0.04F, 1.0F);
const ColorRGBAf kCrossRed(0.85F, 0.08F, 0.06F, 1.0F);

// The digits' quad (a prefab's, at scale 1) and the HUD's digits.
const float kDigitWidth = 0.6F;
const float kDigitHeight = 1.0F;
// The HUD's digits: their ink some 20 pixels tall on screen; their quads
// overlap their neighbours' a little, the ink does not.
const float kHudDigitWidth = 0.36F;
const float kHudDigitHeight = 0.6F;
const float kIconWidth = 1.0F;
const float kIconHeight = 0.5F;

// The HUD's places (its root's local x right, y up).
const float kMoneyMarker1X = 3.85F;
const float kMoneyMarkerY = 2.12F;
const float kAmmoMarker1X = -2.55F;
const float kAmmoMarkerY = 1.8F;
const float kMarkerSpacing = 0.32F;
const int kMoneyMarkers = 5;
const int kMoneyPositions = 4;
const int kAmmoMarkers = 3;
// The icon slot in the middle of the switch corner, a little nearer the
// camera than the switch's plate, so that the icon is drawn over it.
const Vector3f kIconSlot(-3.5F, 2.1F, -0.04F);
const float kDigitParkedY = 3.0F;
const float kIconParkedX = 9.0F;

// The banner: 14 units in front of the street camera (at z 24.37534, eye
// height 0.83), its digits level with the eye and its label above them,
// low enough that the label stays clear below the HUD's health bar even at
// the largest size of the pop-in (1.25 times).
const Vector3f kBannerPosition(0.0F, 0.9F, 10.375F);
const float kBannerScale = 0.6F;
const float kBannerSlotSpacing = 0.4F; // street units
const int kBannerSlots = 2; // days 1-99
const float kBannerLabelY = 0.85F;
const float kBannerLabelWidth = 1.2F;
const float kBannerLabelHeight = 0.5F;
const float kBannerClipLength = 1.0F;

// The best values: high above the street, on the title's side; slot 1 the
// rightmost, slots 0.22 apart for digits shown at a third of their size.
const Vector3f kBestDisplayPosition(0.0F, 47.6F, 0.0F);
const float kBestColumn = 0.8F; // the best day left of the middle, the kills right
const float kBestSlotSpacing = 0.22F;
const int kBestDaySlots = 2; // days 1-99
const int kBestKillsSlots = 4; // kills 0-9999
const float kBestLabelY = 0.32F;
const float kBestLabelWidth = 1.4F;
const float kBestLabelHeight = 0.25F;

// A picture: a text, or a weapon's silhouette (1-5, greyed and crossed out
// when empty), in a texture of that size shown on a quad of that aspect.
struct Picture
{
	std::string name;
	std::string text;
	int weapon;
	bool empty;
	int width;
	int height;
	float aspect;
};

std::string DigitTextureName(int digit)
{
	return "Digit " + std::to_string(digit);
}

std::string IconTextureName(int weapon, bool empty)
{
	return "Weapon Icon " + std::to_string(weapon) + (empty ? " Empty" : "");
}

const char* const kMoneySymbolTexture = "Money Symbol";
const char* const kDayLabelTexture = "Day Label";
const char* const kBestDayLabelTexture = "Best Day Label";
const char* const kMostKillsLabelTexture = "Most Kills Label";

std::vector<Picture> Pictures()
{
	std::vector<Picture> pictures;
	const float digitAspect = kDigitWidth / kDigitHeight;
	for (int digit = 0; digit <= 9; ++digit)
		pictures.push_back({ DigitTextureName(digit), std::to_string(digit), 0, false, 64, 128, digitAspect });
	pictures.push_back({ kMoneySymbolTexture, "$", 0, false, 64, 128, digitAspect });
	pictures.push_back({ kDayLabelTexture, "DAY", 0, false, 128, 64, kBannerLabelWidth / kBannerLabelHeight });
	pictures.push_back({ kBestDayLabelTexture, "BEST DAY", 0, false, 256, 64, kBestLabelWidth / kBestLabelHeight });
	pictures.push_back({ kMostKillsLabelTexture, "MOST KILLS", 0, false, 256, 64, kBestLabelWidth / kBestLabelHeight });
	for (int weapon = 1; weapon <= 5; ++weapon)
	{
		for (bool empty : { false, true })
			pictures.push_back({ IconTextureName(weapon, empty), "", weapon, empty, 128, 64, kIconWidth / kIconHeight });
	}
	return pictures;
}

// Coverage 0-1 on a canvas of square pixels, rows top first.
struct Canvas
{
	int width = 0;
	int height = 0;
	std::vector<float> ink;

	Canvas(int w, int h) : width(w), height(h), ink(static_cast<size_t>(w) * h, 0.0F) {}
	float& At(int x, int y) { return ink[static_cast<size_t>(y) * width + x]; }
	float At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
};

// The canvas's height: finer than any texture's, which it is averaged into.
const int kCanvasHeight = 256;

// The texts that share a pixel size with text: every digit for a digit.
std::vector<std::string> SizingTexts(const std::string& text)
{
	if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
	{
		std::vector<std::string> digits;
		for (char digit = '0'; digit <= '9'; ++digit)
			digits.push_back(std::string(1, digit));
		return digits;
	}
	return { text };
}

// The text centred on the canvas, inside a margin.
bool DrawText(Canvas& canvas, const std::string& text, int margin)
{
	const int size = FitTextPixelSize(BuiltinFontFacePath(), SizingTexts(text), canvas.width - 2 * margin, canvas.height - 2 * margin);
	TextCoverage ink;
	if (size <= 0 || !RasteriseText(BuiltinFontFacePath(), text, size, ink))
		return false;
	const int left = (canvas.width - ink.width) / 2;
	const int top = (canvas.height - ink.height) / 2;
	for (int y = 0; y < ink.height; ++y)
	{
		for (int x = 0; x < ink.width; ++x)
			canvas.At(left + x, top + y) = ink.coverage[static_cast<size_t>(y) * ink.width + x] / 255.0F;
	}
	return true;
}

// A part of a silhouette, in units of the canvas's height (x right, y up
// from the bottom): a box turned by degrees about its centre, or a disc
// (height 0, width its radius).
struct Shape
{
	float x;
	float y;
	float width;
	float height;
	float degrees;
};

bool Inside(const Shape& shape, float x, float y)
{
	const float dx = x - shape.x;
	const float dy = y - shape.y;
	if (shape.height == 0.0F)
		return dx * dx + dy * dy <= shape.width * shape.width;
	const float radians = shape.degrees * 3.14159265F / 180.0F;
	const float c = std::cos(radians);
	const float s = std::sin(radians);
	const float u = dx * c + dy * s;
	const float v = -dx * s + dy * c;
	return std::fabs(u) <= shape.width * 0.5F && std::fabs(v) <= shape.height * 0.5F;
}

// The weapons' silhouettes on a canvas two heights wide, muzzle to the
// right: a pistol, a shotgun, a rifle with its scope and magazine, a
// launcher's tube and a flame-thrower with its tank.
std::vector<Shape> Silhouette(int weapon)
{
	switch (weapon)
	{
	case 1:
		return { { 1.05F, 0.64F, 0.95F, 0.22F, 0.0F }, { 0.74F, 0.36F, 0.24F, 0.46F, -15.0F }, { 0.95F, 0.46F, 0.18F, 0.06F, 0.0F } };
	case 2:
		return { { 1.15F, 0.62F, 1.45F, 0.09F, 0.0F }, { 1.2F, 0.53F, 0.42F, 0.11F, 0.0F }, { 0.62F, 0.56F, 0.36F, 0.17F, 0.0F },
			{ 0.3F, 0.48F, 0.5F, 0.17F, -12.0F } };
	case 3:
		return { { 1.35F, 0.6F, 1.0F, 0.07F, 0.0F }, { 0.78F, 0.56F, 0.7F, 0.18F, 0.0F }, { 0.88F, 0.36F, 0.14F, 0.3F, 10.0F },
			{ 0.27F, 0.52F, 0.45F, 0.2F, -8.0F }, { 0.8F, 0.74F, 0.45F, 0.09F, 0.0F } };
	case 4:
		return { { 1.0F, 0.6F, 1.6F, 0.24F, 0.0F }, { 1.78F, 0.6F, 0.1F, 0.34F, 0.0F }, { 0.85F, 0.36F, 0.12F, 0.26F, -10.0F },
			{ 1.2F, 0.79F, 0.14F, 0.12F, 0.0F } };
	default:
		return { { 0.45F, 0.5F, 0.26F, 0.0F, 0.0F }, { 1.25F, 0.6F, 0.95F, 0.1F, 0.0F }, { 0.95F, 0.58F, 0.4F, 0.2F, 0.0F },
			{ 0.95F, 0.38F, 0.12F, 0.24F, -10.0F }, { 1.74F, 0.6F, 0.07F, 0.0F, 0.0F } };
	}
}

// Coverage of the shapes at each canvas pixel's centre (the averaging down
// into the texture smooths their edges).
void DrawShapes(Canvas& canvas, const std::vector<Shape>& shapes)
{
	for (int y = 0; y < canvas.height; ++y)
	{
		for (int x = 0; x < canvas.width; ++x)
		{
			const float u = (x + 0.5F) / canvas.height;
			const float v = 1.0F - (y + 0.5F) / canvas.height;
			for (const Shape& shape : shapes)
			{
				if (Inside(shape, u, v))
				{
					canvas.At(x, y) = 1.0F;
					break;
				}
			}
		}
	}
}

// Premultiplied colour per canvas pixel: the ink in its colour over a dark
// outline of the radius around it (the ink's greatest coverage within the
// radius, a disc built from each row's run of greatest coverage).
std::vector<ColorRGBAf> Outlined(const Canvas& canvas, const ColorRGBAf& fill, int radius)
{
	// runs[r]: per pixel, the greatest coverage within r along its row.
	std::vector<Canvas> runs(static_cast<size_t>(radius) + 1, canvas);
	for (int r = 1; r <= radius; ++r)
	{
		const Canvas& shorter = runs[static_cast<size_t>(r) - 1];
		Canvas& run = runs[static_cast<size_t>(r)];
		for (int y = 0; y < canvas.height; ++y)
		{
			for (int x = 0; x < canvas.width; ++x)
			{
				float value = shorter.At(x, y);
				if (x - r >= 0)
					value = std::max(value, canvas.At(x - r, y));
				if (x + r < canvas.width)
					value = std::max(value, canvas.At(x + r, y));
				run.At(x, y) = value;
			}
		}
	}
	std::vector<ColorRGBAf> pixels(canvas.ink.size(), ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F));
	for (int y = 0; y < canvas.height; ++y)
	{
		for (int x = 0; x < canvas.width; ++x)
		{
			float outline = 0.0F;
			for (int dy = -radius; dy <= radius; ++dy)
			{
				const int row = y + dy;
				if (row >= 0 && row < canvas.height)
					outline = std::max(outline, runs[static_cast<size_t>(std::sqrt(static_cast<float>(radius * radius - dy * dy)))].At(x, row));
			}
			const float ink = canvas.At(x, y);
			const float alpha = std::max(ink, outline);
			ColorRGBAf& pixel = pixels[static_cast<size_t>(y) * canvas.width + x];
			pixel.r = (fill.r * ink + kOutlineDark.r * (1.0F - ink)) * alpha;
			pixel.g = (fill.g * ink + kOutlineDark.g * (1.0F - ink)) * alpha;
			pixel.b = (fill.b * ink + kOutlineDark.b * (1.0F - ink)) * alpha;
			pixel.a = alpha;
		}
	}
	return pixels;
}

// The red cross over an empty weapon's icon, blended over the picture.
void CrossOut(std::vector<ColorRGBAf>& pixels, const Canvas& canvas)
{
	const float degrees = std::atan2(0.8F, 1.3F) * 180.0F / 3.14159265F;
	const std::vector<Shape> cross = { { 1.0F, 0.5F, 1.53F, 0.11F, degrees }, { 1.0F, 0.5F, 1.53F, 0.11F, -degrees } };
	Canvas bars(canvas.width, canvas.height);
	DrawShapes(bars, cross);
	for (size_t i = 0; i < pixels.size(); ++i)
	{
		const float a = bars.ink[i];
		ColorRGBAf& pixel = pixels[i];
		pixel.r = kCrossRed.r * a + pixel.r * (1.0F - a);
		pixel.g = kCrossRed.g * a + pixel.g * (1.0F - a);
		pixel.b = kCrossRed.b * a + pixel.b * (1.0F - a);
		pixel.a = a + pixel.a * (1.0F - a);
	}
}

// The canvas averaged down into width x height texels (rows bottom first,
// straight alpha).
std::vector<ColorRGBAf> Averaged(const std::vector<ColorRGBAf>& pixels, const Canvas& canvas, int width, int height)
{
	// The share of canvas span [i, i + 1) in texel span [t, t + 1) scaled.
	const auto overlap = [](float from, float to, int i) { return std::max(0.0F, std::min(to, i + 1.0F) - std::max(from, static_cast<float>(i))); };
	std::vector<ColorRGBAf> texels(static_cast<size_t>(width) * height);
	const float sx = static_cast<float>(canvas.width) / width;
	const float sy = static_cast<float>(canvas.height) / height;
	for (int ty = 0; ty < height; ++ty)
	{
		const float y0 = (height - 1 - ty) * sy;
		for (int tx = 0; tx < width; ++tx)
		{
			const float x0 = tx * sx;
			ColorRGBAf sum(0.0F, 0.0F, 0.0F, 0.0F);
			float weights = 0.0F;
			for (int y = static_cast<int>(y0); y < canvas.height && y < y0 + sy; ++y)
			{
				const float wy = overlap(y0, y0 + sy, y);
				for (int x = static_cast<int>(x0); x < canvas.width && x < x0 + sx; ++x)
				{
					const float w = wy * overlap(x0, x0 + sx, x);
					const ColorRGBAf& p = pixels[static_cast<size_t>(y) * canvas.width + x];
					sum.r += p.r * w;
					sum.g += p.g * w;
					sum.b += p.b * w;
					sum.a += p.a * w;
					weights += w;
				}
			}
			ColorRGBAf& texel = texels[static_cast<size_t>(ty) * width + tx];
			const float a = weights > 0.0F ? sum.a / weights : 0.0F;
			// Fully transparent texels take the outline's colour, so that
			// filtering toward the edge darkens rather than whitens.
			texel = a > 0.0F ? ColorRGBAf(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a) : ColorRGBAf(kOutlineDark.r, kOutlineDark.g, kOutlineDark.b, 0.0F);
		}
	}
	return texels;
}

bool DrawPicture(Texture2D& texture, const Picture& picture)
{
	Canvas canvas(static_cast<int>(std::lround(kCanvasHeight * picture.aspect)), kCanvasHeight);
	// An outline of a twentieth of the height (a fourteenth for the long
	// labels, whose letters are small), and a margin of two texels beyond it.
	const int radius = kCanvasHeight / (picture.aspect > 3.0F ? 14 : 20);
	if (picture.weapon == 0)
	{
		if (!DrawText(canvas, picture.text, radius + 2 * kCanvasHeight / picture.height))
			return false;
	}
	else
		DrawShapes(canvas, Silhouette(picture.weapon));
	std::vector<ColorRGBAf> pixels = Outlined(canvas, picture.empty ? kInkGrey : kInkLight, radius);
	if (picture.empty)
		CrossOut(pixels, canvas);
	const std::vector<ColorRGBAf> texels = Averaged(pixels, canvas, picture.width, picture.height);
	if (!texture.InitTexture(picture.width, picture.height, kTexFormatARGB32, 1, 1))
		return false;
	texture.SetPixels(0, 0, picture.width, picture.height, static_cast<int>(texels.size()), texels.data(), 0);
	texture.UpdateImageData();
	texture.SetWrapMode(kTexWrapClamp);
	return true;
}

// A quad of width x height whose centre stands at (x, y) from the origin in
// the picture's own right and up. Facing -z (a camera looking along +z, as
// the HUD's) it reads toward +x; facing +z (the street camera's side), toward
// -x.
void BuildQuad(Mesh& mesh, float width, float height, float x, float y, bool facingPlusZ)
{
	const float side = facingPlusZ ? -1.0F : 1.0F;
	const float corners[4][2] = { { -1.0F, -1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { 1.0F, -1.0F } };
	Vector3f positions[4];
	Vector2f uv[4];
	Vector3f normals[4];
	for (int i = 0; i < 4; ++i)
	{
		positions[i] = Vector3f(side * (x + corners[i][0] * width * 0.5F), y + corners[i][1] * height * 0.5F, 0.0F);
		uv[i] = Vector2f((corners[i][0] + 1.0F) * 0.5F, (corners[i][1] + 1.0F) * 0.5F);
		normals[i] = Vector3f(0.0F, 0.0F, -side);
	}
	const UInt32 triangles[] = { 0, 1, 2, 0, 2, 3 };
	mesh.Clear();
	const bool set = mesh.SetVertices(positions, 4) && mesh.SetNormals(normals, 4) && mesh.SetUV(uv, 4) && mesh.SetTriangles(triangles, 6, 0, false);
	AssertOrReturn(set);
	mesh.RecalculateBounds();
}

// What the pictures are drawn on: one material of the HUD's transparent
// shader per picture.
struct Materials
{
	SceneAssets& assets;
	Vorlan::Material* Make(const std::string& textureName)
	{
		Texture2D* texture = assets.MakeTexture(textureName.c_str(), &MakeGameDigitsImage);
		return assets.MakeMaterial(kUnlitTransparentShader, textureName, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), texture);
	}
};

// Empty game objects marking places under parent.
Vorlan::GameObject& Marker(DataBuilder& builder, const std::string& name, Vorlan::GameObject& parent, const Vector3f& position)
{
	Vorlan::GameObject& go = builder.CreateGameObject(name, &GetTransform(parent));
	go.SetLayer(parent.GetLayer());
	Place(go, position);
	return go;
}

// The pop-in of the banner: from nothing past its size and back, scale only.
AnimationClip* MakeAppearClip(SceneAssets& assets)
{
	ClipChannel scale = { "", ClipChannel::kScale, {} };
	const float keys[][2] = { { 0.0F, 0.02F }, { 0.35F, 1.25F }, { 0.6F, 0.9F }, { 0.8F, 1.04F }, { kBannerClipLength, 1.0F } };
	for (const auto& key : keys)
	{
		const float s = key[1] * kBannerScale;
		scale.keys.push_back({ key[0], Vector3f(s, s, s) });
	}
	return assets.MakeClip(GameNames::Get("ClipAppear").c_str(), { scale });
}
}

bool MakeGameDigitsImage(Texture2D& texture, const std::string& name)
{
	for (const Picture& picture : Pictures())
	{
		if (picture.name == name)
			return DrawPicture(texture, picture);
	}
	return false;
}

GameDigits AddGameDigits(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::GameObject& hud)
{
	DataBuilder& builder = file.GetBuilder();
	Materials materials = { assets };
	GameDigits digits = {};
	std::vector<Vorlan::Material*> digitMaterials;
	for (int digit = 0; digit <= 9; ++digit)
		digitMaterials.push_back(materials.Make(DigitTextureName(digit)));

	// The prefabs, stored with the assets.
	Mesh* prefabQuad = assets.MakeMesh(kDigitPrefabMesh, [](Mesh& mesh) { BuildQuad(mesh, kDigitWidth, kDigitHeight, 0.0F, 0.0F, true); });
	MonoScript* longDelay = FindScript(file, kDestroyAfterLongDelayScript);
	for (int digit = 0; digit <= 9; ++digit)
	{
		Vorlan::GameObject& prefab = MakePrefab(builder, kDigitPrefabObject + std::to_string(digit));
		MeshFilter* filter = AddComponent<MeshFilter>(prefab);
		MeshRenderer* renderer = AddComponent<MeshRenderer>(prefab);
		if (filter != nullptr && renderer != nullptr)
		{
			filter->SetSharedMesh(prefabQuad);
			renderer->SetMaterial(digitMaterials[static_cast<size_t>(digit)], 0);
		}
		if (longDelay != nullptr)
			AddScript(builder, prefab, *longDelay);
		assetFile.AddHierarchy(prefab);
		digits.digitPrefabs[digit] = &prefab;
	}

	// The HUD: markers, the counters' digits parked above the view at their
	// markers' x, the money symbol, the icon slot and the icons.
	Mesh* hudQuad = assets.MakeMesh(kHudDigitMesh, [](Mesh& mesh) { BuildQuad(mesh, kHudDigitWidth, kHudDigitHeight, 0.0F, kHudDigitHeight * 0.5F, false); });
	const std::string moneyDigit = GameNames::Get("SaveKeyMoney");
	const std::string moneyMarker = GameNames::Get("MoneySlotName");
	const std::string ammoDigit = GameNames::Get("AmmoDigitName");
	const std::string ammoMarker = GameNames::Get("AmmoSlotName");
	for (int k = 1; k <= kMoneyMarkers; ++k)
	{
		const float x = kMoneyMarker1X - kMarkerSpacing * (k - 1);
		Marker(builder, moneyMarker + std::to_string(k), hud, Vector3f(x, kMoneyMarkerY, 0.0F));
		for (int digit = 0; digit <= 9 && k <= kMoneyPositions; ++digit)
		{
			MakePart(builder, (moneyDigit + std::to_string(digit) + std::to_string(k)).c_str(), &hud, Vector3f(x, kDigitParkedY, 0.0F),
				Vector3f(1.0F, 1.0F, 1.0F), hudQuad, digitMaterials[static_cast<size_t>(digit)]);
		}
	}
	for (int k = 1; k <= kAmmoMarkers; ++k)
	{
		const float x = kAmmoMarker1X + kMarkerSpacing * (k - 1);
		Marker(builder, ammoMarker + std::to_string(k), hud, Vector3f(x, kAmmoMarkerY, 0.0F));
		for (int digit = 0; digit <= 9; ++digit)
		{
			MakePart(builder, (ammoDigit + std::to_string(digit) + std::to_string(k)).c_str(), &hud, Vector3f(x, kDigitParkedY, 0.0F),
				Vector3f(1.0F, 1.0F, 1.0F), hudQuad, digitMaterials[static_cast<size_t>(digit)]);
		}
	}
	digits.moneySymbol = &MakePart(builder, kMoneySymbolObject, &hud, Vector3f(kMoneyMarker1X - kMarkerSpacing, kDigitParkedY, 0.0F), Vector3f(1.0F, 1.0F, 1.0F),
		hudQuad, materials.Make(kMoneySymbolTexture));
	Marker(builder, GameNames::Get("IconSlotName"), hud, kIconSlot);
	Mesh* iconQuad = assets.MakeMesh(kWeaponIconMesh, [](Mesh& mesh) { BuildQuad(mesh, kIconWidth, kIconHeight, 0.0F, 0.0F, false); });
	const char* const weapons[] = { "WeaponNameDefault", "WeaponNameB", "WeaponNameC", "WeaponNameD", "WeaponNameE" };
	for (int weapon = 1; weapon <= 5; ++weapon)
	{
		for (bool empty : { false, true })
		{
			const std::string name = GameNames::Get(weapons[weapon - 1]) + GameNames::Get(empty ? "DigitChar1" : "DigitChar0");
			const bool onSlot = weapon == 1 && !empty;
			MakePart(builder, name.c_str(), &hud, onSlot ? kIconSlot : Vector3f(kIconParkedX, kIconSlot.y, kIconSlot.z), Vector3f(1.0F, 1.0F, 1.0F), iconQuad,
				materials.Make(IconTextureName(weapon, empty)));
		}
	}

	// The day banner: "DAY" over its slots, hidden until a day begins.
	Mesh* bannerLabel = assets.MakeMesh(kDayLabelMesh, [](Mesh& mesh) { BuildQuad(mesh, kBannerLabelWidth, kBannerLabelHeight, 0.0F, kBannerLabelY, true); });
	Vorlan::GameObject& banner = MakePart(builder, kDayBannerObject, nullptr, kBannerPosition, Vector3f(kBannerScale, kBannerScale, kBannerScale), bannerLabel,
		materials.Make(kDayLabelTexture));
	const std::string daySlot = GameNames::Get("DaySlotName");
	for (int k = 1; k <= kBannerSlots; ++k)
		Marker(builder, daySlot + std::to_string(k), banner, Vector3f(-kBannerSlotSpacing / kBannerScale * (k - 1), 0.0F, 0.0F));
	if (Animation* animation = AddComponent<Animation>(banner))
	{
		AnimationClip* appear = MakeAppearClip(assets);
		animation->GetAnimations().push_back(PPtr<AnimationClip>(appear));
		animation->SetClip(PPtr<AnimationClip>(appear));
		animation->SetPlayAutomatically(false);
	}
	digits.dayBanner = &banner;
	digits.dayBannerRenderer = static_cast<MeshRenderer*>(banner.QueryComponentImplementation(MeshRenderer::kClassID));
	if (digits.dayBannerRenderer != nullptr)
		digits.dayBannerRenderer->SetEnabled(false);

	// The best values: each label over its row of slots, slot 1 rightmost
	// (toward -x).
	Vorlan::GameObject& best = builder.CreateGameObject(kBestDayDisplayObject, nullptr);
	Place(best, kBestDisplayPosition);
	Mesh* bestLabel = assets.MakeMesh(kBestLabelMesh, [](Mesh& mesh) { BuildQuad(mesh, kBestLabelWidth, kBestLabelHeight, 0.0F, 0.0F, true); });
	const struct
	{
		const char* label;
		const char* texture;
		const char* slots;
		int count;
		float right; // screen right: toward -x
	} rows[] = {
		{ kBestDayLabelObject, kBestDayLabelTexture, "BestDaySlotName", kBestDaySlots, -kBestColumn },
		{ kBestKillsLabelObject, kMostKillsLabelTexture, "BestKillsSlotName", kBestKillsSlots, kBestColumn },
	};
	for (const auto& row : rows)
	{
		MakePart(builder, row.label, &best, Vector3f(-row.right, kBestLabelY, 0.0F), Vector3f(1.0F, 1.0F, 1.0F), bestLabel, materials.Make(row.texture));
		const std::string slot = GameNames::Get(row.slots);
		for (int k = 1; k <= row.count; ++k)
		{
			const float right = row.right + kBestSlotSpacing * ((row.count - 1) * 0.5F - (k - 1));
			Marker(builder, slot + std::to_string(k), best, Vector3f(-right, 0.0F, 0.0F));
		}
	}
	digits.bestDayDisplay = &best;

	file.AddHierarchy(banner);
	file.AddHierarchy(best);
	return digits;
}

void SetGameDigitsFields(Vorlan::Component& player, const GameDigits& digits)
{
	const auto set = [&](const std::string& field, Object* value) {
		if (value == nullptr || !SetScriptField(player, field, value))
			ErrorString("The player's field '" + field + "' cannot take its reference");
	};
	for (int digit = 0; digit <= 9; ++digit)
		set("digitPrefab" + std::to_string(digit), &GetTransform(*digits.digitPrefabs[digit]));
	set("moneySymbol", &GetTransform(*digits.moneySymbol));
	set("dayBanner", digits.dayBanner);
	set("dayBannerRenderer", digits.dayBannerRenderer);
	set("bestDayDisplay", &GetTransform(*digits.bestDayDisplay));
}
