// The street's houses and their loot.
//
// A house prefab's root stands where the player's script copies it, at
// (x, 0.05536, -1.5624): its walls reach from the ground (local y -0.05536)
// up, their front 0.36 behind the line the player walks (world z 0), where
// the child named by DoorChildName marks the door's point. The walls carry
// the house's own pattern and windows; the door leaf swings out toward the
// street on a hinge at its left edge (the house's own clip, ClipHouseDoor,
// 1 s: open, hold, shut); the searched sign, a bare plank across the lower
// right window, takes the house's searched picture (the plank with a red
// cross) once the house is searched. Two or three props (bins, a crate, a
// sign) stand beside the walls, tagged as street props, without colliders,
// so that a touch's ray passes them. One box collider on the root covers
// the house from below the pavement to the eaves: a ray through any screen
// point of the touch band (y 100-215) over the house finds it.
//
// The loot popups rise above the door when a house is searched: the money's
// coins and a note, and for each ammunition kind a box of the kind's colour
// in three sizes, labelled S, M and L. The script scales them (1.4 to 0.9),
// so each is built about 0.4 units large.
#include "Game/Content/GameHouses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/GameArt.h"
#include "Game/Content/GameNames.h"
#include "Game/Content/StreetArt.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/FirstSceneMeshes.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;
using GameArt::Mix;

const ColorRGBAf kWhite(1.0F, 1.0F, 1.0F, 1.0F);

// A repeatable value in 0..1 for a cell.
float Hash(int x, int y)
{
	UInt32 h = static_cast<UInt32>(x) * 374761393U + static_cast<UInt32>(y) * 668265263U + 1442695041U;
	h = (h ^ (h >> 13)) * 1274126177U;
	return static_cast<float>((h ^ (h >> 16)) & 0xFFFFU) / 65535.0F;
}

ColorRGBAf Shade(const ColorRGBAf& color, float factor)
{
	return ColorRGBAf(color.r * factor, color.g * factor, color.b * factor, color.a);
}

bool Inside(float u, float v, float u0, float v0, float u1, float v1)
{
	return u >= u0 && u < u1 && v >= v0 && v < v1;
}

// Where the house prefabs stand relative to the line the player walks, and
// their walls' depth.
const float kGroundY = -0.05536F;
const float kDoorPointZ = 1.5624F;
const float kWallDepth = 2.4F;
const float kWallFront = kWallDepth * 0.5F;
const float kColliderBottom = -0.6F;
const float kDoorWidth = 0.9F;
const float kDoorHeight = 1.8F;
// How far in front of the wall what lies on it stands: more than the 16-bit
// depth buffer tells apart at the street's distance (about 0.03 there).
const float kOnWall = 0.05F;

enum WallPattern
{
	kBrick,
	kBoards,
	kPlaster,
	kStone,
};

enum RoofShape
{
	kGableRoof,
	kSteepRoof,
	kFlatRoof,
};

enum PropKind
{
	kBin,
	kCrate,
	kSign,
};

struct Prop
{
	PropKind kind;
	float x; // local x of its foot; the house's front is its side toward +z
};

struct HouseLook
{
	const char* field;
	const char* name;
	float width;
	float height;
	WallPattern pattern;
	ColorRGBAf walls;
	ColorRGBAf roof;
	ColorRGBAf door;
	RoofShape roofShape;
	bool litWindows;
	int propCount;
	Prop props[3];
};

// The four houses: a brick house under a red gable, a narrow blue
// clapboard house, a wide yellow corner shop with a flat roof, and a stone
// cottage under a steep green roof with a chimney.
const HouseLook kHouses[] = {
	{ "housePrefabs", "House Brick", 4.2F, 3.2F, kBrick, ColorRGBAf(0.62F, 0.3F, 0.22F, 1.0F), ColorRGBAf(0.55F, 0.16F, 0.12F, 1.0F),
		ColorRGBAf(0.3F, 0.18F, 0.1F, 1.0F), kGableRoof, true, 2, { { kBin, 2.5F }, { kCrate, -2.55F }, { kBin, 0.0F } } },
	{ "housePrefab2", "House Clapboard", 3.6F, 3.6F, kBoards, ColorRGBAf(0.45F, 0.6F, 0.72F, 1.0F), ColorRGBAf(0.3F, 0.32F, 0.36F, 1.0F),
		ColorRGBAf(0.85F, 0.82F, 0.75F, 1.0F), kGableRoof, false, 3, { { kSign, 2.2F }, { kBin, -2.15F }, { kBin, -2.65F } } },
	{ "housePrefab3", "House Corner Shop", 5.0F, 3.0F, kPlaster, ColorRGBAf(0.85F, 0.72F, 0.4F, 1.0F), ColorRGBAf(0.35F, 0.3F, 0.28F, 1.0F),
		ColorRGBAf(0.15F, 0.35F, 0.25F, 1.0F), kFlatRoof, true, 3, { { kCrate, 2.95F }, { kCrate, 3.5F }, { kSign, -3.0F } } },
	{ "housePrefab4", "House Stone", 4.6F, 3.0F, kStone, ColorRGBAf(0.55F, 0.55F, 0.52F, 1.0F), ColorRGBAf(0.2F, 0.38F, 0.25F, 1.0F),
		ColorRGBAf(0.45F, 0.12F, 0.1F, 1.0F), kSteepRoof, false, 2, { { kBin, -2.75F }, { kSign, 2.8F }, { kBin, 0.0F } } },
};

// The windows of a house's front, in the front's texture (u to the screen's
// right, v up): two upstairs, two downstairs either side of the door.
struct Window
{
	float u0, v0, u1, v1;
};

const Window kWindows[] = {
	{ 0.12F, 0.62F, 0.3F, 0.84F },
	{ 0.7F, 0.62F, 0.88F, 0.84F },
	{ 0.1F, 0.22F, 0.3F, 0.46F },
	{ 0.7F, 0.22F, 0.9F, 0.46F },
};
// The searched sign lies across the last window.
const Window& kSignWindow = kWindows[3];

ColorRGBAf WallPixel(const HouseLook& house, float u, float v)
{
	for (const Window& w : kWindows)
	{
		if (!Inside(u, v, w.u0 - 0.02F, w.v0 - 0.025F, w.u1 + 0.02F, w.v1 + 0.02F))
			continue;
		if (!Inside(u, v, w.u0, w.v0, w.u1, w.v1))
			return ColorRGBAf(0.9F, 0.88F, 0.82F, 1.0F); // the frame
		const bool bar = std::fabs(u - (w.u0 + w.u1) * 0.5F) < 0.008F || std::fabs(v - (w.v0 + w.v1) * 0.5F) < 0.01F;
		if (bar)
			return ColorRGBAf(0.9F, 0.88F, 0.82F, 1.0F);
		const bool upstairs = w.v0 > 0.5F;
		if (house.litWindows && upstairs && (w.u0 < 0.5F || house.pattern == kPlaster))
			return Mix(ColorRGBAf(1.0F, 0.78F, 0.4F, 1.0F), ColorRGBAf(1.0F, 0.9F, 0.6F, 1.0F), v);
		return Mix(ColorRGBAf(0.1F, 0.12F, 0.18F, 1.0F), ColorRGBAf(0.25F, 0.3F, 0.4F, 1.0F), (v - w.v0) / (w.v1 - w.v0));
	}
	const ColorRGBAf& base = house.walls;
	switch (house.pattern)
	{
	case kBrick:
	{
		const float rows = v * 40.0F;
		const int row = static_cast<int>(rows);
		const float along = u * 16.0F + (row % 2 == 0 ? 0.0F : 0.5F);
		const bool mortar = rows - row < 0.18F || along - std::floor(along) < 0.05F;
		if (mortar)
			return ColorRGBAf(0.72F, 0.68F, 0.62F, 1.0F);
		return Shade(base, 0.85F + 0.3F * Hash(static_cast<int>(along), row));
	}
	case kBoards:
	{
		const float rows = v * 22.0F;
		const float within = rows - std::floor(rows);
		// Each board's lower edge overlaps the next: darker toward it.
		return Shade(base, within < 0.12F ? 0.62F : 0.9F + 0.12F * within + 0.04F * Hash(static_cast<int>(u * 64.0F), static_cast<int>(rows)));
	}
	case kPlaster:
	{
		// A darker plinth along the ground and a painted band under the eaves.
		if (v < 0.08F)
			return Shade(base, 0.55F);
		if (v > 0.9F && v < 0.94F)
			return ColorRGBAf(0.35F, 0.22F, 0.15F, 1.0F);
		return Shade(base, 0.95F + 0.08F * (Hash(static_cast<int>(u * 96.0F), static_cast<int>(v * 96.0F)) - 0.5F));
	}
	case kStone:
	default:
	{
		const float rows = v * 14.0F;
		const int row = static_cast<int>(rows);
		const float along = u * (5.0F + Hash(row, 7) * 2.0F) + Hash(row, 3);
		const bool joint = rows - row < 0.1F || along - std::floor(along) < 0.04F;
		if (joint)
			return Shade(base, 0.55F);
		return Shade(base, 0.8F + 0.35F * Hash(static_cast<int>(along), row));
	}
	}
}

// A plank, grain along u; the searched one painted with a red cross.
ColorRGBAf PlankPixel(float u, float v, bool crossed)
{
	const ColorRGBAf wood(0.68F, 0.5F, 0.3F, 1.0F);
	const float grain = std::sin(v * 40.0F + std::sin(u * 9.0F) * 2.0F) * 0.5F + 0.5F;
	ColorRGBAf color = Shade(wood, 0.85F + 0.2F * grain);
	if (v < 0.06F || v > 0.94F || u < 0.02F || u > 0.98F)
		color = Shade(wood, 0.55F);
	// Two nails near each end.
	for (float nailU : { 0.06F, 0.94F })
	{
		if (std::fabs(u - nailU) < 0.015F && std::fabs(v - 0.5F) < 0.06F)
			color = ColorRGBAf(0.25F, 0.25F, 0.27F, 1.0F);
	}
	if (crossed)
	{
		// The plank is twice as wide as high: the cross's strokes run
		// corner to corner of its middle square-ish part.
		const float x = (u - 0.5F) * 2.0F;
		const float y = v - 0.5F;
		const float stroke = 0.09F;
		if (std::fabs(x) < 0.45F && (std::fabs(x - y * 0.9F) < stroke || std::fabs(x + y * 0.9F) < stroke))
			color = ColorRGBAf(0.78F, 0.06F, 0.04F, 1.0F);
	}
	return color;
}

// A door leaf: four sunken panels.
ColorRGBAf DoorPixel(float u, float v)
{
	const bool panel = (Inside(u, v, 0.15F, 0.08F, 0.45F, 0.45F) || Inside(u, v, 0.55F, 0.08F, 0.85F, 0.45F) ||
		Inside(u, v, 0.15F, 0.55F, 0.45F, 0.92F) || Inside(u, v, 0.55F, 0.55F, 0.85F, 0.92F));
	const bool knob = std::fabs(u - 0.88F) < 0.04F && std::fabs(v - 0.5F) < 0.02F;
	if (knob)
		return ColorRGBAf(0.95F, 0.8F, 0.3F, 1.0F);
	return panel ? ColorRGBAf(0.72F, 0.72F, 0.72F, 1.0F) : ColorRGBAf(0.92F, 0.92F, 0.92F, 1.0F);
}

// Roof tiles in rows, white to grey: the roof's material tints them.
ColorRGBAf TilePixel(float u, float v)
{
	const float rows = v * 8.0F;
	const int row = static_cast<int>(rows);
	const float along = u * 8.0F + (row % 2 == 0 ? 0.0F : 0.5F);
	const float within = rows - row;
	if (along - std::floor(along) < 0.06F)
		return ColorRGBAf(0.45F, 0.45F, 0.45F, 1.0F);
	return Shade(kWhite, 0.65F + 0.35F * within + 0.08F * Hash(static_cast<int>(along), row));
}

// The loot's pictures.
ColorRGBAf NotePixel(float u, float v)
{
	const ColorRGBAf paper(0.55F, 0.75F, 0.5F, 1.0F);
	if (u < 0.04F || u > 0.96F || v < 0.08F || v > 0.92F)
		return Shade(paper, 0.7F);
	if (std::hypot((u - 0.5F) * 2.0F, v - 0.5F) < 0.3F)
		return GameArt::OnLettering("$", (u - 0.5F) * 4.2F + 0.5F, (v - 0.5F) * 2.1F + 0.5F) ? ColorRGBAf(0.15F, 0.3F, 0.15F, 1.0F)
																								: Shade(paper, 1.2F);
	return Shade(paper, 0.95F + 0.1F * std::sin(u * 60.0F) * std::sin(v * 30.0F));
}

ColorRGBAf LabelPixel(char letter, float u, float v)
{
	const float edge = std::max(std::fabs(u - 0.5F), std::fabs(v - 0.5F));
	if (edge > 0.47F)
		return ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
	if (edge > 0.42F)
		return ColorRGBAf(0.1F, 0.1F, 0.1F, 1.0F);
	const bool ink = GameArt::OnLettering(std::string(1, letter), (u - 0.5F) * 1.6F + 0.5F, (v - 0.5F) * 1.3F + 0.5F);
	return ink ? ColorRGBAf(0.1F, 0.1F, 0.1F, 1.0F) : ColorRGBAf(0.95F, 0.93F, 0.85F, 1.0F);
}

// The textures by name.
const char* const kPlankTexture = "House Plank";
const char* const kSearchedTexture = "House Searched";
const char* const kDoorTexture = "House Door";
const char* const kTilesTexture = "House Roof Tiles";
const char* const kNoteTexture = "Loot Note";
const char* const kLabelTextures[3] = { "Loot Label S", "Loot Label M", "Loot Label L" };
const char kGradeLetters[3] = { 'S', 'M', 'L' };

std::string WallTextureName(const HouseLook& house)
{
	return std::string(house.name) + " Walls";
}

bool MakeHouseImage(Texture2D& texture, const std::string& name)
{
	using GameArt::FillPicture;
	for (const HouseLook& house : kHouses)
	{
		if (name == WallTextureName(house))
			return FillPicture(texture, 128, 128, kTexFormatRGB24, [&](float u, float v) { return WallPixel(house, u, v); });
	}
	if (name == kPlankTexture || name == kSearchedTexture)
	{
		const bool crossed = name == kSearchedTexture;
		return FillPicture(texture, 128, 64, kTexFormatRGB24, [&](float u, float v) { return PlankPixel(u, v, crossed); });
	}
	if (name == kDoorTexture)
		return FillPicture(texture, 32, 64, kTexFormatRGB24, &DoorPixel);
	if (name == kTilesTexture)
		return FillPicture(texture, 64, 64, kTexFormatRGB24, &TilePixel);
	if (name == kNoteTexture)
		return FillPicture(texture, 64, 32, kTexFormatRGB24, &NotePixel);
	for (int grade = 0; grade < 3; ++grade)
	{
		if (name == kLabelTextures[grade])
			return FillPicture(texture, 32, 32, kTexFormatARGB32, [&](float u, float v) { return LabelPixel(kGradeLetters[grade], u, v); });
	}
	return false;
}

// The meshes and textures every house shares.
struct HouseParts
{
	Mesh* box;
	Mesh* roof;
	Mesh* cylinder;
	Mesh* quad;
	Texture2D* plank;
	Texture2D* searched;
	Texture2D* door;
	Texture2D* tiles;
	Vorlan::Material* doorway;
	Vorlan::Material* metal;
	Vorlan::Material* crate;
};

// The door's swing, 1 s: open outward a hundred degrees about its hinge,
// hold, and shut again.
AnimationClip* MakeDoorClip(SceneAssets& assets, const std::string& doorLeaf)
{
	ClipChannel swing = { doorLeaf, ClipChannel::kRotation, {} };
	for (const auto& key : { std::make_pair(0.0F, 0.0F), std::make_pair(0.3F, 100.0F), std::make_pair(0.7F, 100.0F), std::make_pair(1.0F, 0.0F) })
		swing.keys.push_back({ key.first, Vector3f(0.0F, key.second, 0.0F) });
	return assets.MakeClip(GameNames::Get("ClipHouseDoor").c_str(), { swing });
}

void MakeProp(DataBuilder& builder, SceneAssets& assets, const HouseParts& parts, Vorlan::GameObject& house, const HouseLook& look, const Prop& prop,
	int index)
{
	const char* const names[] = { "Bin", "Crate", "Sign" };
	Vorlan::GameObject& root = builder.CreateGameObject(std::string(names[prop.kind]) + " " + std::to_string(index + 1), &GetTransform(house));
	Tag(root, GameNames::Get("TagStreetProp").c_str(), ContentNames::kLayerDefault);
	Place(root, Vector3f(prop.x, kGroundY, kWallFront - 0.2F));
	switch (prop.kind)
	{
	case kBin:
		MakePart(builder, "Body", &root, Vector3f(0.0F, 0.36F, 0.0F), Vector3f(0.42F, 0.36F, 0.42F), parts.cylinder, parts.metal);
		MakePart(builder, "Lid", &root, Vector3f(0.0F, 0.74F, 0.0F), Vector3f(0.48F, 0.03F, 0.48F), parts.cylinder, parts.metal);
		break;
	case kCrate:
		MakePart(builder, "Box", &root, Vector3f(0.0F, 0.25F, 0.0F), Vector3f(0.5F, 0.5F, 0.4F), parts.box, parts.crate, Turn(Vector3f::yAxis, 8.0F));
		break;
	case kSign:
	{
		MakePart(builder, "Post", &root, Vector3f(0.0F, 0.6F, 0.0F), Vector3f(0.06F, 1.2F, 0.06F), parts.box, parts.metal);
		Vorlan::Material* board = assets.MakeMaterial("Diffuse", std::string(look.name) + " Sign", Mix(look.door, kWhite, 0.3F), nullptr);
		MakePart(builder, "Board", &root, Vector3f(0.0F, 1.1F, 0.04F), Vector3f(0.6F, 0.35F, 0.04F), parts.box, board);
		break;
	}
	}
}

Vorlan::GameObject& MakeHouse(DataBuilder& builder, SceneAssets& assets, const HouseParts& parts, const HouseLook& look, AnimationClip* doorClip,
	const std::string& doorLeafName)
{
	Vorlan::GameObject& house = MakePrefab(builder, look.name);
	Tag(house, GameNames::Get("TagHouse").c_str(), ContentNames::kLayerDefault);

	const float w = look.width;
	const float h = look.height;
	Vorlan::Material* walls = assets.MakeMaterial("Diffuse", std::string(look.name) + " Walls", kWhite, assets.MakeTexture(WallTextureName(look).c_str(), &MakeHouseImage));
	MakePart(builder, "Walls", &house, Vector3f(0.0F, kGroundY + h * 0.5F, 0.0F), Vector3f(w, h, kWallDepth), parts.box, walls);

	// The roof.
	Vorlan::Material* roof = assets.MakeMaterial("Diffuse", std::string(look.name) + " Roof", look.roof, parts.tiles);
	const float eaves = kGroundY + h;
	switch (look.roofShape)
	{
	case kGableRoof:
		MakePart(builder, "Roof", &house, Vector3f(0.0F, eaves + 0.6F, 0.0F), Vector3f(w + 0.4F, 1.2F, kWallDepth + 0.5F), parts.roof, roof);
		break;
	case kSteepRoof:
		MakePart(builder, "Roof", &house, Vector3f(0.0F, eaves + 0.9F, 0.0F), Vector3f(w + 0.3F, 1.8F, kWallDepth + 0.4F), parts.roof, roof);
		MakePart(builder, "Chimney", &house, Vector3f(-w * 0.28F, eaves + 1.3F, -0.3F), Vector3f(0.4F, 1.2F, 0.4F), parts.box, walls);
		break;
	case kFlatRoof:
		MakePart(builder, "Roof", &house, Vector3f(0.0F, eaves + 0.15F, 0.0F), Vector3f(w + 0.2F, 0.3F, kWallDepth + 0.2F), parts.box, roof);
		// An awning over the shop's door and window.
		MakePart(builder, "Awning", &house, Vector3f(0.0F, kGroundY + 2.05F, kWallFront + 0.3F), Vector3f(w * 0.8F, 0.06F, 0.6F), parts.box, roof,
			Turn(Vector3f::xAxis, 15.0F));
		break;
	}

	// The door's point on the walking line, the dark doorway and the leaf on
	// its hinge (the leaf's left edge on screen, which is the house's +x).
	Vorlan::GameObject& doorPoint = builder.CreateGameObject(GameNames::Get("DoorChildName"), &GetTransform(house));
	Place(doorPoint, Vector3f(0.0F, kGroundY, kDoorPointZ));
	MakePart(builder, "Doorway", &house, Vector3f(0.0F, kGroundY + kDoorHeight * 0.5F, kWallFront + kOnWall), Vector3f(kDoorWidth, kDoorHeight, 1.0F),
		parts.quad, parts.doorway, Turn(Vector3f::yAxis, 180.0F));
	Vorlan::GameObject& hinge = builder.CreateGameObject(doorLeafName, &GetTransform(house));
	Place(hinge, Vector3f(kDoorWidth * 0.5F, kGroundY + kDoorHeight * 0.5F, kWallFront + 2.0F * kOnWall));
	Vorlan::Material* leaf = assets.MakeMaterial("Diffuse", std::string(look.name) + " Door", look.door, parts.door);
	MakePart(builder, "Leaf", &hinge, Vector3f(-kDoorWidth * 0.5F, 0.0F, 0.0F), Vector3f(kDoorWidth, kDoorHeight, 0.06F), parts.box, leaf);

	// The searched sign, across the lower window at the screen's right
	// (the house's -x): the front's u runs toward -x.
	const float signU = (kSignWindow.u0 + kSignWindow.u1) * 0.5F;
	const float signV = (kSignWindow.v0 + kSignWindow.v1) * 0.5F;
	Vorlan::Material* bare = assets.MakeMaterial("Diffuse", std::string(look.name) + " Searched Sign", kWhite, parts.plank);
	MakePart(builder, GameNames::Get("SearchedChildName").c_str(), &house, Vector3f(w * (0.5F - signU), kGroundY + h * signV, kWallFront + kOnWall),
		Vector3f(w * (kSignWindow.u1 - kSignWindow.u0) * 1.25F, 0.5F, 1.0F), parts.quad, bare, Turn(Vector3f::yAxis, 180.0F));

	for (int i = 0; i < look.propCount; ++i)
		MakeProp(builder, assets, parts, house, look, look.props[i], i);

	// Touches find the house by this box alone.
	if (BoxCollider* collider = AddComponent<BoxCollider>(house))
	{
		const float top = eaves;
		collider->SetCenter(Vector3f(0.0F, (kColliderBottom + top) * 0.5F, 0.0F));
		collider->SetSize(Vector3f(w, top - kColliderBottom, kWallDepth));
	}
	if (Animation* animation = AddComponent<Animation>(house))
	{
		animation->GetAnimations().push_back(PPtr<AnimationClip>(doorClip));
		animation->SetClip(PPtr<AnimationClip>(doorClip));
		animation->SetPlayAutomatically(false);
	}
	return house;
}

// The loot popups, in the order of the player's fields: the money, then
// each kind's small, medium and large box.
const char* const kAmmoKindNames[5] = { "Ammo1", "Ammo2", "Ammo3", "Ammo4", "Ammo5" };
const char* const kGradeNames[3] = { "Small", "Medium", "Large" };
const ColorRGBAf kAmmoColors[5] = {
	ColorRGBAf(0.45F, 0.55F, 0.7F, 1.0F), ColorRGBAf(0.75F, 0.38F, 0.18F, 1.0F), ColorRGBAf(0.4F, 0.6F, 0.25F, 1.0F),
	ColorRGBAf(0.85F, 0.65F, 0.15F, 1.0F), ColorRGBAf(0.7F, 0.18F, 0.18F, 1.0F),
};
const float kBoxSizes[3] = { 0.26F, 0.34F, 0.44F };

Vorlan::GameObject& MakeMoneyPopup(DataBuilder& builder, SceneAssets& assets, const HouseParts& parts)
{
	Vorlan::GameObject& money = MakePrefab(builder, "Loot Money");
	Vorlan::Material* note = assets.MakeMaterial("Diffuse", "Loot Note", kWhite, assets.MakeTexture(kNoteTexture, &MakeHouseImage));
	MakePart(builder, "Note", &money, Vector3f(0.05F, 0.05F, -0.02F), Vector3f(0.44F, 0.22F, 1.0F), parts.quad, note,
		Turn(Vector3f::yAxis, 180.0F) * Turn(Vector3f::zAxis, 12.0F));
	Vorlan::Material* gold = assets.MakeMaterial("Diffuse", "Loot Gold", ColorRGBAf(1.0F, 0.82F, 0.25F, 1.0F), nullptr);
	const Vector3f coins[] = { Vector3f(-0.12F, -0.08F, 0.02F), Vector3f(0.02F, -0.11F, 0.03F), Vector3f(-0.04F, 0.0F, 0.04F) };
	for (size_t i = 0; i < 3; ++i)
		MakePart(builder, ("Coin " + std::to_string(i + 1)).c_str(), &money, coins[i], Vector3f(0.14F, 0.012F, 0.14F), parts.cylinder, gold,
			Turn(Vector3f::xAxis, 90.0F));
	return money;
}

Vorlan::GameObject& MakeAmmoPopup(DataBuilder& builder, const HouseParts& parts, int kind, int grade, Vorlan::Material* box, Vorlan::Material* label)
{
	Vorlan::GameObject& popup = MakePrefab(builder, std::string("Loot ") + kAmmoKindNames[kind] + " " + kGradeNames[grade]);
	const float s = kBoxSizes[grade];
	MakePart(builder, "Box", &popup, Vector3f::zero, Vector3f(s, s * 0.7F, s * 0.6F), parts.box, box);
	MakePart(builder, "Label", &popup, Vector3f(0.0F, 0.0F, s * 0.3F + 0.03F), Vector3f(s * 0.5F, s * 0.5F, 1.0F), parts.quad, label,
		Turn(Vector3f::yAxis, 180.0F));
	return popup;
}

void SetField(Vorlan::Component& script, const char* field, Vorlan::GameObject& prefab)
{
	if (!SetScriptField(script, field, static_cast<Object*>(&GetTransform(prefab))))
		ErrorString(std::string("The player's field '") + field + "' cannot take its prefab");
}
}

void AddGameHouses(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript)
{
	DataBuilder& builder = assets.Builder();
	HouseParts parts;
	parts.box = assets.MakeMesh("House Box", &BuildCube);
	parts.roof = assets.MakeMesh("House Roof", &BuildRoof);
	parts.cylinder = assets.MakeMesh("House Cylinder", &BuildCylinder);
	parts.quad = assets.MakeMesh("House Quad", [](Mesh& mesh) { BuildUprightRectangle(mesh, 1.0F, 1.0F, 1.0F, 1.0F); });
	parts.plank = assets.MakeTexture(kPlankTexture, &MakeHouseImage);
	parts.searched = assets.MakeTexture(kSearchedTexture, &MakeHouseImage);
	parts.door = assets.MakeTexture(kDoorTexture, &MakeHouseImage);
	parts.tiles = assets.MakeTexture(kTilesTexture, &MakeHouseImage);
	parts.doorway = assets.MakeMaterial(ContentNames::kUnlitShader, "House Doorway", ColorRGBAf(0.05F, 0.04F, 0.04F, 1.0F), nullptr);
	parts.metal = assets.MakeMaterial("Diffuse", "House Prop Metal", ColorRGBAf(0.3F, 0.34F, 0.32F, 1.0F), nullptr);
	parts.crate = assets.MakeMaterial("Diffuse", "House Prop Crate", ColorRGBAf(0.85F, 0.68F, 0.45F, 1.0F), parts.door);

	const std::string doorLeaf = "Door Leaf";
	AnimationClip* doorClip = MakeDoorClip(assets, doorLeaf);
	MonoScript* houseScript = FindScript(file, "HouseScript");
	for (const HouseLook& look : kHouses)
	{
		Vorlan::GameObject& house = MakeHouse(builder, assets, parts, look, doorClip, doorLeaf);
		Vorlan::Component* record = houseScript != nullptr ? AddScript(builder, house, *houseScript) : nullptr;
		if (record == nullptr || !SetScriptField(*record, "houseTexture", static_cast<Object*>(parts.searched)))
			ErrorString(std::string("The house '") + look.name + "' has no record with its searched picture");
		assetFile.AddHierarchy(house);
		SetField(playerScript, look.field, house);
	}

	Vorlan::GameObject& money = MakeMoneyPopup(builder, assets, parts);
	assetFile.AddHierarchy(money);
	SetField(playerScript, "lootPrefabMoney", money);
	Vorlan::Material* labels[3];
	for (int grade = 0; grade < 3; ++grade)
		labels[grade] = assets.MakeMaterial(ContentNames::kUnlitTransparentShader, kLabelTextures[grade], kWhite, assets.MakeTexture(kLabelTextures[grade], &MakeHouseImage));
	for (int kind = 0; kind < 5; ++kind)
	{
		Vorlan::Material* box = assets.MakeMaterial("Diffuse", std::string("Loot ") + kAmmoKindNames[kind], kAmmoColors[kind], nullptr);
		for (int grade = 0; grade < 3; ++grade)
		{
			Vorlan::GameObject& popup = MakeAmmoPopup(builder, parts, kind, grade, box, labels[grade]);
			assetFile.AddHierarchy(popup);
			SetField(playerScript, (std::string("lootPrefab") + kAmmoKindNames[kind] + kGradeNames[grade]).c_str(), popup);
		}
	}
}
