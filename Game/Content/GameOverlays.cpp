// The demonstration's captions. Each is a prefab whose root is copied at
// the street camera's position moved 16.5 units along -z (in front of the
// camera, which looks toward -z), with no rotation: its band, a child at
// the root, is turned half round like the camera, so that it faces it and
// reads from left to right. The picture is the band (black at
// 0.6 alpha, drawn blended over the street) with the caption's text set in
// the built-in font's face, white, centred.
#include "Game/Content/GameOverlays.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/GameArt.h"
#include "Game/Content/StreetArt.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;

struct Caption
{
	const char* field;
	const char* object;
	const char* text;
};

const Caption kCaptions[] = {
	{ "demoOverlay1", "Demo Overlay 1", "SURVIVE THE STREET" },
	{ "demoOverlay2", "Demo Overlay 2", "HOLD THE ARROWS TO WALK" },
	{ "demoOverlay3", "Demo Overlay 3", "THE DEAD RISE - HOLD FIRE" },
	{ "demoOverlay4", "Demo Overlay 4", "TAP A HOUSE TO SEARCH IT" },
	{ "demoOverlay5", "Demo Overlay 5", "MONEY AND AMMO INSIDE" },
	{ "demoOverlay6", "Demo Overlay 6", "TAP THE WEAPON TO SWITCH" },
	{ "demoOverlay7", "Demo Overlay 7", "BUY UPGRADES AT DAY'S END" },
};

const float kBandWidth = 4.0F;
const float kBandHeight = 1.0F;
const int kPictureWidth = 512;
const int kPictureHeight = 128;
// The text keeps this many pixels clear of the band's edges.
const int kMargin = 14;
const ColorRGBAf kBand(0.0F, 0.0F, 0.0F, 0.6F);

const Caption* CaptionOfPicture(const std::string& name)
{
	for (const Caption& caption : kCaptions)
	{
		if (name == caption.object)
			return &caption;
	}
	return nullptr;
}

// The largest pixel size at which the text fits the box; 0 when the face
// cannot be read.
int FitPixelSize(const std::string& text, int boxWidth, int boxHeight)
{
	for (int size = boxHeight; size > 4; --size)
	{
		TextCoverage ink;
		if (!RasteriseText(BuiltinFontFacePath(), text, size, ink))
			return 0;
		if (ink.width <= boxWidth && ink.height <= boxHeight)
			return size;
	}
	return 0;
}

bool MakeCaptionImage(Texture2D& texture, const std::string& name)
{
	const Caption* caption = CaptionOfPicture(name);
	if (caption == nullptr)
		return false;
	const int size = FitPixelSize(caption->text, kPictureWidth - 2 * kMargin, kPictureHeight - 2 * kMargin);
	TextCoverage ink;
	if (size <= 0 || !RasteriseText(BuiltinFontFacePath(), caption->text, size, ink))
		return false;
	const int left = (kPictureWidth - ink.width) / 2;
	const int top = (kPictureHeight - ink.height) / 2;
	return GameArt::FillPicture(texture, kPictureWidth, kPictureHeight, kTexFormatARGB32, [&](float u, float v) {
		const int x = static_cast<int>(std::floor(u * kPictureWidth)) - left;
		const int y = static_cast<int>(std::floor((1.0F - v) * kPictureHeight)) - top;
		float cover = 0.0F;
		if (x >= 0 && x < ink.width && y >= 0 && y < ink.height)
			cover = ink.coverage[static_cast<size_t>(y) * ink.width + x] / 255.0F;
		return GameArt::Mix(kBand, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), cover);
	});
}
}

void AddGameOverlays(ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript)
{
	DataBuilder& builder = assets.Builder();
	Mesh* band = assets.MakeMesh("Demo Overlay Band", [](Mesh& mesh) { BuildUprightRectangle(mesh, kBandWidth, kBandHeight, 1.0F, 1.0F); });
	// Turned half round like the street camera, the band faces it.
	const Quaternionf facingTheCamera = Turn(Vector3f::yAxis, 180.0F);
	for (const Caption& caption : kCaptions)
	{
		Vorlan::GameObject& overlay = MakePrefab(builder, caption.object);
		Vorlan::Material* material = assets.MakeMaterial(ContentNames::kUnlitTransparentShader, caption.object, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F),
			assets.MakeTexture(caption.object, &MakeCaptionImage));
		MakePart(builder, "Band", &overlay, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 1.0F, 1.0F), band, material, facingTheCamera);
		assetFile.AddHierarchy(overlay);
		if (!SetScriptField(playerScript, caption.field, static_cast<Object*>(&GetTransform(overlay))))
			ErrorString(std::string("The player's field '") + caption.field + "' cannot take its caption");
	}
}
