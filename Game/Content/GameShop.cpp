// The shop board: its layout is described in GameShop.h. Its pictures are
// computed here: the wooden board with six sunken panels, the six row icons
// (a pistol, a shotgun, a rifle, a launcher, a flame-thrower, a red cross)
// on round badges, the cards, lettered with what a step brings ("BUY",
// "LEVEL 2", "LEVEL 3", "HEALTH"), and the green price plates.
#include "Game/Content/GameShop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/GameArt.h"
#include "Game/Content/GameNames.h"
#include "Game/Content/StreetArt.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;

const ColorRGBAf kClear(0.0F, 0.0F, 0.0F, 0.0F);
const ColorRGBAf kWhite(1.0F, 1.0F, 1.0F, 1.0F);

// The board: parked this far down until a day ends; its face 6.2 x 2.3
// from local y -0.05; six columns one unit apart, the first at the screen's
// left.
const float kParkedY = -10.0F;
const float kBoardZ = -1.4F;
const float kBoardWidth = 6.2F;
const float kBoardHeight = 2.3F;
const int kColumns = 6;
float ColumnX(int column)
{
	return (static_cast<float>(column) - (kColumns - 1) * 0.5F);
}
// An entry rests this far below the board while put away (the script's
// hidden height), and stands this far in front of the board's face; the row
// icons above the columns.
const float kEntryHiddenY = -4.0F;
const float kEntryFront = -0.05F;
const float kIconY = 1.8F;
const float kIconWidth = 0.7F;
const float kIconHeight = 0.5F;
// Within an entry: the card, the icon on it, the price plate (the button)
// and the button's collider over plate and card.
const float kCardY = 1.0F;
const float kCardSize = 0.9F;
const float kCardIconY = 1.12F;
const float kPlateY = 0.33F;
const float kPlateWidth = 0.9F;
const float kPlateHeight = 0.36F;
const float kButtonBottom = 0.15F;
const float kButtonTop = 1.45F;

// The rows: the icon of each column, then the entries of the weapon rows.
const char* const kIconTextures[kColumns] = {
	"Shop Icon Pistol", "Shop Icon Shotgun", "Shop Icon Rifle", "Shop Icon Launcher", "Shop Icon Flamer", "Shop Icon Health",
};
const char* const kIconFields[kColumns] = { "shopIcon1", "shopIcon2", "shopIcon3", "shopIcon4", "shopIcon5", "shopIcon6" };

// The textures by name: a card is named by its prefix and label, a plate
// by its prefix and price.
const char* const kBoardTexture = "Shop Board";
const char* const kCardPrefix = "Shop Card ";
const char* const kPricePrefix = "Shop Price ";
const char* const kBuyLabel = "BUY";
const char* const kLevel2Label = "LEVEL 2";
const char* const kLevel3Label = "LEVEL 3";
const char* const kHealthLabel = "HEALTH";

// One entry: its row's column (0-based), its name (the row's prefix and
// level), its button and the price field's default, which the plate shows.
struct ShopEntry
{
	int column;
	const char* rowPrefix;
	int level;
	const char* button;
	int price;
};
const ShopEntry kEntries[] = {
	{ 0, "ShopRowDefault", 1, "ShopButtonDefault2", 500 },
	{ 0, "ShopRowDefault", 2, "ShopButtonDefault3", 800 },
	{ 1, "ShopRowB", 0, "ShopButtonB1", 500 },
	{ 1, "ShopRowB", 1, "ShopButtonB2", 1000 },
	{ 1, "ShopRowB", 2, "ShopButtonB3", 1500 },
	{ 2, "ShopRowC", 0, "ShopButtonC1", 500 },
	{ 2, "ShopRowC", 1, "ShopButtonC2", 1000 },
	{ 2, "ShopRowC", 2, "ShopButtonC3", 1500 },
	{ 3, "ShopRowD", 0, "ShopButtonD1", 500 },
	{ 3, "ShopRowD", 1, "ShopButtonD2", 1000 },
	{ 3, "ShopRowD", 2, "ShopButtonD3", 1500 },
	{ 4, "ShopRowE", 0, "ShopButtonE1", 500 },
	{ 4, "ShopRowE", 1, "ShopButtonE2", 1000 },
	{ 4, "ShopRowE", 2, "ShopButtonE3", 1500 },
};
const int kHealthPrice = 750;
const char* const kHealthColumnObject = "healthColumn";

// --- Pictures -------------------------------------------------------------

bool Inside(float u, float v, float u0, float v0, float u1, float v1)
{
	return u >= u0 && u < u1 && v >= v0 && v < v1;
}

ColorRGBAf Shade(const ColorRGBAf& c, float f)
{
	return ColorRGBAf(std::min(c.r * f, 1.0F), std::min(c.g * f, 1.0F), std::min(c.b * f, 1.0F), c.a);
}

// The board: planks behind a frame, six panels sunk between posts.
ColorRGBAf BoardPixel(float u, float v)
{
	const ColorRGBAf wood(0.62F, 0.42F, 0.24F, 1.0F);
	const ColorRGBAf dark(0.3F, 0.18F, 0.09F, 1.0F);
	if (!Inside(u, v, 0.015F, 0.03F, 0.985F, 0.97F))
		return dark;
	const float column = u * kColumns;
	const float within = column - std::floor(column);
	if (within < 0.06F || within > 0.94F)
		return Shade(dark, 1.4F);
	const float plank = v * 9.0F;
	const float seam = plank - std::floor(plank);
	const float grain = 0.94F + 0.06F * std::sin(u * 90.0F + 7.0F * std::sin(v * 13.0F + column));
	return Shade(wood, (seam < 0.08F ? 0.7F : grain) * 0.85F);
}

// A round badge with a dark rim; inside, ink where the symbol is.
ColorRGBAf Badge(float u, float v, bool ink, const ColorRGBAf& inkColor)
{
	const float r = std::hypot((u - 0.5F) * 1.4F, v - 0.5F);
	if (r > 0.5F)
		return kClear;
	if (r > 0.45F)
		return ColorRGBAf(0.2F, 0.12F, 0.06F, 1.0F);
	return ink ? inkColor : ColorRGBAf(0.95F, 0.9F, 0.75F, 1.0F);
}

// The symbols, in the unit square (u to the right, v up), the muzzles to
// the right.
bool Pistol(float u, float v)
{
	return Inside(u, v, 0.3F, 0.55F, 0.75F, 0.68F) || Inside(u, v, 0.3F, 0.3F, 0.42F, 0.58F);
}
bool Shotgun(float u, float v)
{
	return Inside(u, v, 0.35F, 0.55F, 0.88F, 0.62F) || Inside(u, v, 0.35F, 0.48F, 0.8F, 0.55F) ||
		(Inside(u, v, 0.1F, 0.4F, 0.36F, 0.58F) && v > 0.4F + (0.36F - u) * 0.3F);
}
bool Rifle(float u, float v)
{
	return Inside(u, v, 0.3F, 0.52F, 0.9F, 0.58F) || Inside(u, v, 0.4F, 0.62F, 0.62F, 0.7F) || Inside(u, v, 0.48F, 0.58F, 0.52F, 0.62F) ||
		Inside(u, v, 0.45F, 0.38F, 0.52F, 0.52F) || Inside(u, v, 0.1F, 0.44F, 0.32F, 0.58F);
}
bool Launcher(float u, float v)
{
	return Inside(u, v, 0.15F, 0.5F, 0.85F, 0.66F) || Inside(u, v, 0.4F, 0.34F, 0.48F, 0.5F) || Inside(u, v, 0.85F, 0.46F, 0.9F, 0.7F);
}
bool FlamerBody(float u, float v)
{
	return std::hypot(u - 0.28F, v - 0.45F) < 0.13F || Inside(u, v, 0.28F, 0.5F, 0.68F, 0.57F);
}
bool Flame(float u, float v)
{
	return u >= 0.68F && u < 0.92F && std::fabs(v - 0.535F) < (u - 0.64F) * 0.6F;
}
bool Cross(float u, float v)
{
	return Inside(u, v, 0.42F, 0.22F, 0.58F, 0.78F) || Inside(u, v, 0.3F, 0.42F, 0.7F, 0.58F);
}

ColorRGBAf IconPixel(int column, float u, float v)
{
	const ColorRGBAf steel(0.15F, 0.15F, 0.17F, 1.0F);
	switch (column)
	{
	case 0: return Badge(u, v, Pistol(u, v), steel);
	case 1: return Badge(u, v, Shotgun(u, v), steel);
	case 2: return Badge(u, v, Rifle(u, v), steel);
	case 3: return Badge(u, v, Launcher(u, v), ColorRGBAf(0.25F, 0.3F, 0.15F, 1.0F));
	case 4:
		if (Flame(u, v))
			return Badge(u, v, true, ColorRGBAf(0.95F, 0.45F, 0.1F, 1.0F));
		return Badge(u, v, FlamerBody(u, v), ColorRGBAf(0.5F, 0.1F, 0.08F, 1.0F));
	default: return Badge(u, v, Cross(u, v), ColorRGBAf(0.8F, 0.08F, 0.08F, 1.0F));
	}
}

// Text set in the box (u0, v0)-(u1, v1) of the unit square.
bool OnText(const std::string& text, float u, float v, float u0, float v0, float u1, float v1)
{
	return GameArt::OnLettering(text, (u - u0) / (u1 - u0), (v - v0) / (v1 - v0));
}

// A card: cream paper with a dark edge, the icon above (a quad of its own)
// and its label below.
ColorRGBAf CardPixel(const std::string& label, float u, float v)
{
	const ColorRGBAf paper(0.96F, 0.92F, 0.8F, 1.0F);
	const ColorRGBAf edge(0.35F, 0.22F, 0.1F, 1.0F);
	if (!Inside(u, v, 0.02F, 0.02F, 0.98F, 0.98F))
		return kClear;
	if (!Inside(u, v, 0.05F, 0.05F, 0.95F, 0.95F))
		return edge;
	// Seven rows of blocks about as high as they are wide.
	const float width = (static_cast<float>(label.size()) * 6.0F - 1.0F) * 0.021F;
	if (OnText(label, u, v, 0.5F - width * 0.5F, 0.1F, 0.5F + width * 0.5F, 0.27F))
		return ColorRGBAf(0.3F, 0.1F, 0.05F, 1.0F);
	return paper;
}

// A price plate: green with a light rim, the price centred in cream.
ColorRGBAf PlatePixel(const std::string& price, float u, float v)
{
	if (!Inside(u, v, 0.01F, 0.04F, 0.99F, 0.96F))
		return kClear;
	if (!Inside(u, v, 0.03F, 0.12F, 0.97F, 0.88F))
		return ColorRGBAf(0.85F, 0.8F, 0.55F, 1.0F);
	const float width = (static_cast<float>(price.size()) * 6.0F - 1.0F) * 0.028F;
	if (OnText(price, u, v, 0.5F - width * 0.5F, 0.24F, 0.5F + width * 0.5F, 0.76F))
		return ColorRGBAf(1.0F, 0.96F, 0.8F, 1.0F);
	return ColorRGBAf(0.1F, 0.38F, 0.14F, 1.0F);
}

bool MakeShopImage(Texture2D& texture, const std::string& name)
{
	using GameArt::FillPicture;
	if (name == kBoardTexture)
		return FillPicture(texture, 256, 96, kTexFormatRGB24, &BoardPixel);
	for (int column = 0; column < kColumns; ++column)
	{
		if (name == kIconTextures[column])
			return FillPicture(texture, 64, 48, kTexFormatARGB32, [column](float u, float v) { return IconPixel(column, u, v); });
	}
	if (name.rfind(kCardPrefix, 0) == 0)
	{
		const std::string label = name.substr(std::string(kCardPrefix).size());
		return FillPicture(texture, 128, 128, kTexFormatARGB32, [&label](float u, float v) { return CardPixel(label, u, v); });
	}
	if (name.rfind(kPricePrefix, 0) == 0)
	{
		const std::string price = name.substr(std::string(kPricePrefix).size());
		return FillPicture(texture, 128, 48, kTexFormatARGB32, [&price](float u, float v) { return PlatePixel(price, u, v); });
	}
	return false;
}

// --- Objects --------------------------------------------------------------

void SetField(Vorlan::Component& script, const char* field, Object* value)
{
	if (!SetScriptField(script, field, value))
		ErrorString(std::string("The player's field '") + field + "' cannot take the shop's object");
}

class ShopBuilder
{
public:
	ShopBuilder(ContentFile& file, SceneAssets& assets)
		: m_File(file), m_Builder(file.GetBuilder()), m_Assets(assets)
		, m_Quad(assets.MakeMesh("Shop Quad", [](Mesh& mesh) { BuildUprightRectangle(mesh, 1.0F, 1.0F, 1.0F, 1.0F); }))
		, m_IconQuad(assets.MakeMesh("Shop Icon", [](Mesh& mesh) { BuildUprightRectangle(mesh, kIconWidth, kIconHeight, 1.0F, 1.0F); }))
		, m_ScalePulse(FindScript(file, ContentNames::kScalePulseScript))
	{
	}

	Vorlan::Material* Material(const std::string& texture)
	{
		return m_Assets.MakeMaterial(ContentNames::kUnlitTransparentShader, texture, kWhite, m_Assets.MakeTexture(texture.c_str(), &MakeShopImage));
	}

	Vorlan::GameObject& Quad(const std::string& name, Vorlan::GameObject& parent, const Vector3f& position, float width, float height,
		Vorlan::Material* material)
	{
		return MakePart(m_Builder, name.c_str(), &parent, position, Vector3f(width, height, 1.0F), m_Quad, material);
	}

	// A column's holder under the board: the card with the row's icon on
	// it, the price plate that is the button, its collider over both; it
	// eases back from a pop.
	Vorlan::GameObject& Holder(Vorlan::GameObject& board, const std::string& name, int column, float y, const std::string& label,
		Vorlan::Material* icon, const std::string& button, int price)
	{
		Vorlan::GameObject& holder = m_Builder.CreateGameObject(name.c_str(), &GetTransform(board));
		Place(holder, Vector3f(ColumnX(column), y, kEntryFront));
		if (m_ScalePulse != nullptr)
			AddScript(m_Builder, holder, *m_ScalePulse);
		Quad(name + " Card", holder, Vector3f(0.0F, kCardY, 0.0F), kCardSize, kCardSize, Material(kCardPrefix + label));
		Quad(name + " Icon", holder, Vector3f(0.0F, kCardIconY, -0.01F), kIconWidth, kIconHeight, icon);
		Vorlan::GameObject& plate = Quad(button, holder, Vector3f(0.0F, kPlateY, -0.01F), kPlateWidth, kPlateHeight,
			Material(kPricePrefix + std::to_string(price)));
		// The plate is scaled to its size: the collider, in the plate's own
		// units, reaches up over the card.
		if (BoxCollider* collider = AddComponent<BoxCollider>(plate))
		{
			const float height = (kButtonTop - kButtonBottom) / kPlateHeight;
			const float centre = ((kButtonTop + kButtonBottom) * 0.5F - kPlateY) / kPlateHeight;
			collider->SetSize(Vector3f(1.0F, height, 0.2F));
			collider->SetCenter(Vector3f(0.0F, centre, 0.0F));
		}
		return holder;
	}

	ContentFile& m_File;
	DataBuilder& m_Builder;
	SceneAssets& m_Assets;
	Mesh* m_Quad;
	// The row icons are popped to 1.4 and eased back to 1: at rest their
	// scale is 1, their size in the mesh.
	Mesh* m_IconQuad;
	MonoScript* m_ScalePulse;
};
}

void AddGameShop(ContentFile& file, SceneAssets& assets, Vorlan::Component& playerScript)
{
	ShopBuilder shop(file, assets);
	DataBuilder& builder = file.GetBuilder();
	// Turned half round, like everything facing the street camera: its own
	// x runs to the screen's right, its own -z toward the camera.
	Vorlan::GameObject& board = builder.CreateGameObject(ContentNames::kShopBoardObject, nullptr);
	Place(board, Vector3f(0.0F, kParkedY, kBoardZ), Turn(Vector3f::yAxis, 180.0F));
	SetField(playerScript, "shopBoard", &GetTransform(board));
	shop.Quad("Shop Board Face", board, Vector3f(0.0F, kBoardHeight * 0.5F - 0.05F, 0.02F), kBoardWidth, kBoardHeight,
		assets.MakeMaterial(ContentNames::kUnlitShader, kBoardTexture, kWhite, assets.MakeTexture(kBoardTexture, &MakeShopImage)));

	std::vector<Vorlan::Material*> icons;
	for (int column = 0; column < kColumns; ++column)
	{
		icons.push_back(shop.Material(kIconTextures[column]));
		Vorlan::GameObject& icon = MakePart(builder, kIconTextures[column], &board, Vector3f(ColumnX(column), kIconY, -0.02F),
			Vector3f(1.0F, 1.0F, 1.0F), shop.m_IconQuad, icons.back());
		SetField(playerScript, kIconFields[column], &GetTransform(icon));
	}

	const std::string tag = GameNames::Get("TagShopItem");
	for (const ShopEntry& entry : kEntries)
	{
		// An entry sells the step to the next level: level 0 buys the weapon.
		const char* label = entry.level == 0 ? kBuyLabel : entry.level == 1 ? kLevel2Label : kLevel3Label;
		const std::string name = GameNames::Get(entry.rowPrefix) + std::to_string(entry.level);
		Vorlan::GameObject& holder = shop.Holder(board, name, entry.column, kEntryHiddenY, label, icons[static_cast<size_t>(entry.column)],
			GameNames::Get(entry.button), entry.price);
		Tag(holder, tag.c_str(), ContentNames::kLayerDefault);
	}
	shop.Holder(board, kHealthColumnObject, kColumns - 1, 0.0F, kHealthLabel, icons.back(), GameNames::Get("ShopButtonHealth"), kHealthPrice);
	file.AddHierarchy(board);
}
