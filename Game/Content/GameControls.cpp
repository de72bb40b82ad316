// The touch controls on the HUD and the day-complete card; the effects
// the player shows in the street.
//
// The HUD's root stands in the view's middle plane, one unit there being
// 57.2 screen points (the view is 8.4 x 5.6 units, 480 x 320 points), x to
// the right and y up; its pictures face the HUD's camera, a little nearer
// for what lies over something else. The controls sit where the touch
// regions are: the walk buttons' arrows in the bottom corners (always
// drawn), centred on HUD y -2.37 (screen y 24.5) at x +-3.5 (screen x 440
// and 40); their pressed looks rest below the screen at y -4.37 until a
// touch brings them up over the arrow; the fire bar along the bottom
// between them (screen x 100-380); the weapon switch in the top left
// corner. The day-complete card waits, not drawn, above the middle; its
// clip pops it in (0.6 s) when the day ends.
//
// The effects are unrotated roots in the street, parked out of sight below
// it until the player's script places them: the muzzle flash (a star added
// to what is behind) at y -10, the smoke puff (blended by alpha, its
// picture stepped through five frames) at y -5, and the heavy
// flame-thrower's tongue at y -15, whose clip throws the flame 4.5 units
// along the root's x.
#include "Game/Content/GameControls.h"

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
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;
using GameArt::Mix;
using GameArt::OnLettering;

const ColorRGBAf kWhite(1.0F, 1.0F, 1.0F, 1.0F);
const ColorRGBAf kClear(0.0F, 0.0F, 0.0F, 0.0F);

// The controls' places on the HUD.
const float kButtonRowY = -2.37F;
const float kButtonRestY = -4.37F;
const float kButtonX = 3.5F;
const float kButtonSize = 0.9F;
const float kFireBarWidth = 4.8F;
const float kFireBarHeight = 0.75F;
const float kSwitchY = 2.1F;
const Vector3f kDayCompletePosition(0.0F, 0.9F, -0.05F);
const float kDayCompleteWidth = 4.2F;
const float kDayCompleteHeight = 1.05F;
// Nearer the camera: the pressed looks over the arrows.
const float kOver = -0.02F;

// The effects' parking heights, and how far the flame tongue reaches.
const float kFlashParkedY = -10.0F;
const float kSmokeParkedY = -5.0F;
const float kEffectParkedY = -15.0F;
const float kFlameReach = 4.5F;

// A rounded plate of the unit square: its distance inside the edge (0 on
// the edge, negative outside), corners rounded by radius.
float PlateInside(float u, float v, float margin, float radius)
{
	const float dx = std::max(std::fabs(u - 0.5F) - (0.5F - margin - radius), 0.0F);
	const float dy = std::max(std::fabs(v - 0.5F) - (0.5F - margin - radius), 0.0F);
	return radius - std::sqrt(dx * dx + dy * dy);
}

// The walk arrow pointing right (ahead): a plate with a bold arrow; the
// pressed look glows yellow.
ColorRGBAf ArrowPixel(float u, float v, bool pressed)
{
	const float inside = PlateInside(u, v, 0.04F, 0.18F);
	if (inside < 0.0F)
		return kClear;
	const float y = std::fabs(v - 0.5F);
	const bool shaft = u > 0.22F && u < 0.55F && y < 0.1F;
	const bool head = u >= 0.55F && u < 0.8F && y < (0.8F - u) * 1.1F;
	if (shaft || head)
		return pressed ? ColorRGBAf(1.0F, 0.95F, 0.6F, 1.0F) : ColorRGBAf(0.95F, 0.95F, 0.95F, 0.95F);
	if (inside < 0.035F)
		return pressed ? ColorRGBAf(1.0F, 0.8F, 0.2F, 1.0F) : ColorRGBAf(0.85F, 0.85F, 0.85F, 0.8F);
	return pressed ? ColorRGBAf(0.85F, 0.55F, 0.1F, 0.85F) : ColorRGBAf(0.1F, 0.1F, 0.12F, 0.45F);
}

// The fire bar: a long red plate with "FIRE" across its middle.
ColorRGBAf FireBarPixel(float u, float v)
{
	// The plate is 6.5 times as wide as high: round its corners in screen
	// proportion.
	const float aspect = kFireBarWidth / kFireBarHeight;
	const float dx = std::max(std::fabs(u - 0.5F) * aspect - (0.5F * aspect - 0.5F), 0.0F);
	const float dy = std::fabs(v - 0.5F);
	const float edge = 0.46F - std::sqrt(dx * dx + dy * dy);
	if (edge < 0.0F)
		return kClear;
	if (OnLettering("FIRE", (u - 0.5F) * aspect / 2.2F + 0.5F, (v - 0.5F) * 1.9F + 0.5F))
		return ColorRGBAf(1.0F, 0.95F, 0.85F, 0.95F);
	if (edge < 0.05F)
		return ColorRGBAf(0.95F, 0.55F, 0.35F, 0.8F);
	return Mix(ColorRGBAf(0.55F, 0.08F, 0.05F, 0.5F), ColorRGBAf(0.8F, 0.2F, 0.1F, 0.55F), v);
}

// The weapon switch: a plate with two arrows chasing each other round.
ColorRGBAf SwitchPixel(float u, float v)
{
	const float inside = PlateInside(u, v, 0.04F, 0.18F);
	if (inside < 0.0F)
		return kClear;
	const float x = u - 0.5F;
	const float y = v - 0.5F;
	const float r = std::sqrt(x * x + y * y);
	const float angle = std::atan2(y, x); // -pi..pi
	const float kPi = 3.14159265F;
	// Two arcs, each from angle a to a + 0.7 pi, with a head at its end.
	bool ink = false;
	for (float start : { 0.15F * kPi, -0.85F * kPi })
	{
		float along = angle - start;
		while (along < 0.0F)
			along += 2.0F * kPi;
		if (along < 0.7F * kPi && std::fabs(r - 0.25F) < 0.045F)
			ink = true;
		// The head: a triangle at the arc's end, pointing along it.
		const float end = start + 0.7F * kPi;
		const float hx = 0.25F * std::cos(end);
		const float hy = 0.25F * std::sin(end);
		const float tx = -std::sin(end);
		const float ty = std::cos(end);
		const float ahead = (x - hx) * tx + (y - hy) * ty;
		const float side = std::fabs((x - hx) * -ty + (y - hy) * tx);
		if (ahead > -0.01F && ahead < 0.12F && side < (0.12F - ahead) * 0.9F)
			ink = true;
	}
	if (ink)
		return ColorRGBAf(0.95F, 0.95F, 0.95F, 0.95F);
	if (inside < 0.035F)
		return ColorRGBAf(0.85F, 0.85F, 0.85F, 0.8F);
	return ColorRGBAf(0.1F, 0.1F, 0.12F, 0.45F);
}

// The day-complete card: a gold-rimmed dark red banner with the words.
ColorRGBAf DayCompletePixel(float u, float v)
{
	const float aspect = kDayCompleteWidth / kDayCompleteHeight;
	const float dx = std::max(std::fabs(u - 0.5F) * aspect - (0.5F * aspect - 0.5F), 0.0F);
	const float dy = std::fabs(v - 0.5F);
	const float edge = 0.48F - std::max(dx, dy);
	if (edge < 0.0F)
		return kClear;
	if (edge < 0.06F)
		return Mix(ColorRGBAf(0.75F, 0.55F, 0.15F, 1.0F), ColorRGBAf(1.0F, 0.85F, 0.4F, 1.0F), v);
	// The words with a dark shadow below and to the right.
	const float textU = (u - 0.5F) * aspect / 3.4F + 0.5F;
	const float textV = (v - 0.5F) * 1.75F + 0.5F;
	if (OnLettering("DAY COMPLETE", textU, textV))
		return Mix(ColorRGBAf(1.0F, 0.97F, 0.85F, 1.0F), ColorRGBAf(1.0F, 0.85F, 0.5F, 1.0F), 1.0F - v);
	if (OnLettering("DAY COMPLETE", textU - 0.004F, textV + 0.04F))
		return ColorRGBAf(0.15F, 0.02F, 0.02F, 1.0F);
	return Mix(ColorRGBAf(0.35F, 0.04F, 0.04F, 0.92F), ColorRGBAf(0.6F, 0.1F, 0.08F, 0.92F), v);
}

const char* const kArrowTexture = "Walk Arrow";
const char* const kArrowPressedTexture = "Walk Arrow Pressed";
const char* const kFireBarTexture = "Fire Bar";
const char* const kSwitchTexture = "Weapon Switch";
const char* const kDayCompleteTexture = "Day Complete";

bool MakeControlImage(Texture2D& texture, const std::string& name)
{
	using GameArt::FillPicture;
	if (name == kArrowTexture || name == kArrowPressedTexture)
	{
		const bool pressed = name == kArrowPressedTexture;
		return FillPicture(texture, 64, 64, kTexFormatARGB32, [&](float u, float v) { return ArrowPixel(u, v, pressed); });
	}
	if (name == kFireBarTexture)
		return FillPicture(texture, 256, 64, kTexFormatARGB32, &FireBarPixel);
	if (name == kSwitchTexture)
		return FillPicture(texture, 64, 64, kTexFormatARGB32, &SwitchPixel);
	if (name == kDayCompleteTexture)
		return FillPicture(texture, 256, 64, kTexFormatARGB32, &DayCompletePixel);
	return false;
}

void SetField(Vorlan::Component& script, const char* field, Object* value)
{
	if (!SetScriptField(script, field, value))
		ErrorString(std::string("The player's field '") + field + "' cannot take its reference");
}

Vorlan::Material* HudMaterial(SceneAssets& assets, const char* texture)
{
	return assets.MakeMaterial(ContentNames::kUnlitTransparentShader, texture, kWhite, assets.MakeTexture(texture, &MakeControlImage));
}

// The day-complete card's pop: from nothing past full size and back.
AnimationClip* MakePopClip(SceneAssets& assets)
{
	ClipChannel scale = { "", ClipChannel::kScale, {} };
	const float keys[][2] = { { 0.0F, 0.05F }, { 0.3F, 1.25F }, { 0.45F, 0.92F }, { 0.6F, 1.0F } };
	for (const auto& key : keys)
		scale.keys.push_back({ key[0], Vector3f(key[1], key[1], 1.0F) });
	return assets.MakeClip("Day Complete Pop", { scale });
}
}

void AddGameControls(SceneAssets& assets, Vorlan::GameObject& hudRoot, Vorlan::Component& playerScript)
{
	DataBuilder& builder = assets.Builder();
	Mesh* quad = assets.MakeMesh("HUD Quad", [](Mesh& mesh) { BuildUprightRectangle(mesh, 1.0F, 1.0F, 1.0F, 1.0F); });
	const Vector3f button(kButtonSize, kButtonSize, 1.0F);
	// The left arrow is the right one turned half round in the HUD's plane.
	const Quaternionf pointLeft = Turn(Vector3f::zAxis, 180.0F);

	Vorlan::Material* arrow = HudMaterial(assets, kArrowTexture);
	Vorlan::Material* pressed = HudMaterial(assets, kArrowPressedTexture);
	MakePart(builder, "Walk Forward Arrow", &hudRoot, Vector3f(kButtonX, kButtonRowY, 0.0F), button, quad, arrow);
	MakePart(builder, "Walk Back Arrow", &hudRoot, Vector3f(-kButtonX, kButtonRowY, 0.0F), button, quad, arrow, pointLeft);
	Vorlan::GameObject& right = MakePart(builder, "rightButtonVisual", &hudRoot, Vector3f(kButtonX, kButtonRestY, kOver), button, quad, pressed);
	Vorlan::GameObject& left = MakePart(builder, "leftButtonVisual", &hudRoot, Vector3f(-kButtonX, kButtonRestY, kOver), button, quad, pressed, pointLeft);
	SetField(playerScript, "rightButtonVisual", &GetTransform(right));
	SetField(playerScript, "leftButtonVisual", &GetTransform(left));

	MakePart(builder, "Fire Bar", &hudRoot, Vector3f(0.0F, kButtonRowY, 0.0F), Vector3f(kFireBarWidth, kFireBarHeight, 1.0F), quad,
		HudMaterial(assets, kFireBarTexture));
	MakePart(builder, "Weapon Switch", &hudRoot, Vector3f(-kButtonX, kSwitchY, 0.0F), button, quad, HudMaterial(assets, kSwitchTexture));

	// The day-complete card: not drawn until the day ends; its own clip
	// pops it in.
	// The card's mesh has its size: the clip scales it about 1.
	Vorlan::GameObject& card = MakePart(builder, "dayComplete", &hudRoot, kDayCompletePosition, Vector3f(1.0F, 1.0F, 1.0F),
		assets.MakeMesh("Day Complete Card", [](Mesh& mesh) { BuildUprightRectangle(mesh, kDayCompleteWidth, kDayCompleteHeight, 1.0F, 1.0F); }),
		HudMaterial(assets, kDayCompleteTexture));
	MeshRenderer* cardRenderer = static_cast<MeshRenderer*>(card.QueryComponentImplementation(MeshRenderer::kClassID));
	AnimationClip* pop = MakePopClip(assets);
	Animation* cardAnimation = AddComponent<Animation>(card);
	if (cardRenderer == nullptr || cardAnimation == nullptr)
	{
		ErrorString("The day-complete card cannot be drawn or animated");
		return;
	}
	cardRenderer->SetEnabled(false);
	cardAnimation->GetAnimations().push_back(PPtr<AnimationClip>(pop));
	cardAnimation->SetClip(PPtr<AnimationClip>(pop));
	cardAnimation->SetPlayAutomatically(false);
	SetField(playerScript, "dayCompleteRenderer", cardRenderer);
	SetField(playerScript, "dayCompleteAnimation", cardAnimation);
}

namespace
{
// The effects' quad: a unit square in the street's xy plane facing the
// street camera (+z), its texture's u running toward -x (to the screen's
// right), so that the roots carrying it stay unrotated.
void BuildStreetQuad(Mesh& mesh)
{
	// Seen from the camera: bottom left, top left, top right, bottom right.
	const Vector3f positions[4] = { Vector3f(0.5F, -0.5F, 0.0F), Vector3f(0.5F, 0.5F, 0.0F), Vector3f(-0.5F, 0.5F, 0.0F), Vector3f(-0.5F, -0.5F, 0.0F) };
	const Vector2f uv[4] = { Vector2f(0.0F, 0.0F), Vector2f(0.0F, 1.0F), Vector2f(1.0F, 1.0F), Vector2f(1.0F, 0.0F) };
	const Vector3f normals[4] = { Vector3f(0.0F, 0.0F, 1.0F), Vector3f(0.0F, 0.0F, 1.0F), Vector3f(0.0F, 0.0F, 1.0F), Vector3f(0.0F, 0.0F, 1.0F) };
	const UInt32 triangles[] = { 0, 1, 2, 0, 2, 3 };
	mesh.Clear();
	const bool set = mesh.SetVertices(positions, 4) && mesh.SetNormals(normals, 4) && mesh.SetUV(uv, 4) && mesh.SetTriangles(triangles, 6, 0, false);
	AssertOrReturn(set);
	mesh.RecalculateBounds();
}

// The muzzle flash: a six-pointed yellow-white star, white-hot in the
// middle.
ColorRGBAf FlashPixel(float u, float v)
{
	const float x = (u - 0.5F) * 2.0F;
	const float y = (v - 0.5F) * 2.0F;
	const float r = std::sqrt(x * x + y * y);
	const float angle = std::atan2(y, x);
	// The rays' reach: long at six angles, short between them.
	const float reach = 0.35F + 0.6F * std::pow(std::fabs(std::cos(angle * 3.0F)), 6.0F);
	const float glow = std::max(0.0F, 1.0F - r / reach);
	const float core = std::max(0.0F, 1.0F - r / 0.3F);
	const ColorRGBAf color = Mix(ColorRGBAf(1.0F, 0.75F, 0.2F, 1.0F), ColorRGBAf(1.0F, 1.0F, 0.9F, 1.0F), core);
	return ColorRGBAf(color.r, color.g, color.b, std::min(1.0F, glow * 1.4F + core));
}

// A frame of the smoke puff: grey, round and lumpy, growing and thinning
// from frame 1 to 5.
ColorRGBAf SmokePixel(int frame, float u, float v)
{
	const float x = (u - 0.5F) * 2.0F;
	const float y = (v - 0.5F) * 2.0F;
	const float r = std::sqrt(x * x + y * y);
	const float angle = std::atan2(y, x);
	const float size = 0.45F + 0.12F * frame;
	const float lumps = 0.08F * std::sin(angle * 5.0F + frame) + 0.05F * std::sin(angle * 9.0F - 2.0F * frame);
	const float edge = size * (1.0F + lumps);
	if (r >= edge)
		return ColorRGBAf(0.6F, 0.6F, 0.6F, 0.0F);
	const float density = (1.2F - 0.15F * frame) * std::min(1.0F, (edge - r) / (0.35F * edge));
	const float shade = 0.72F + 0.25F * (y + 1.0F) * 0.5F;
	return ColorRGBAf(shade, shade, shade * 1.02F, std::max(0.0F, std::min(1.0F, density)));
}

// The flame tongue: white-yellow at its root (u = 0, the quad's +x end, at
// the effect's origin: the tongue runs toward -x like the quad's u), orange
// and red toward its tip, ragged.
ColorRGBAf FlamePixel(float u, float v)
{
	const float along = u; // 0 at the root, 1 at the tip
	const float y = std::fabs(v - 0.5F) * 2.0F;
	const float width = (0.35F + 0.65F * std::sin(std::min(1.0F, along * 1.6F + 0.1F) * 1.5708F)) * (1.0F - 0.35F * along) *
		(0.85F + 0.15F * std::sin(along * 23.0F));
	if (y >= width)
		return ColorRGBAf(1.0F, 0.3F, 0.05F, 0.0F);
	const float heat = (1.0F - y / width) * (1.0F - 0.6F * along);
	const ColorRGBAf color = heat > 0.55F ? Mix(ColorRGBAf(1.0F, 0.75F, 0.2F, 1.0F), ColorRGBAf(1.0F, 1.0F, 0.8F, 1.0F), (heat - 0.55F) / 0.45F)
										  : Mix(ColorRGBAf(0.8F, 0.15F, 0.02F, 1.0F), ColorRGBAf(1.0F, 0.75F, 0.2F, 1.0F), heat / 0.55F);
	const float fade = along > 0.85F ? (1.0F - along) / 0.15F : 1.0F;
	return ColorRGBAf(color.r, color.g, color.b, std::min(1.0F, heat * 1.6F) * fade);
}

const char* const kFlashTexture = "Muzzle Flash";
const char* const kFlameTexture = "Flame Tongue";
const char* const kSmokeTextures[5] = { "Smoke 1", "Smoke 2", "Smoke 3", "Smoke 4", "Smoke 5" };

bool MakeEffectImage(Texture2D& texture, const std::string& name)
{
	using GameArt::FillPicture;
	if (name == kFlashTexture)
		return FillPicture(texture, 64, 64, kTexFormatARGB32, &FlashPixel);
	if (name == kFlameTexture)
		return FillPicture(texture, 128, 32, kTexFormatARGB32, &FlamePixel);
	for (int frame = 1; frame <= 5; ++frame)
	{
		if (name == kSmokeTextures[frame - 1])
			return FillPicture(texture, 64, 64, kTexFormatARGB32, [&](float u, float v) { return SmokePixel(frame, u, v); });
	}
	return false;
}

// The flame tongue's throw, 0.8 s: it shoots out to 4.5 units along the
// effect's -x, burns, and dies down. The effect's -x is the player's
// forward: the scripts give the effect's scale the player's facing in x.
AnimationClip* MakeFlameClip(SceneAssets& assets, const std::string& tongue)
{
	ClipChannel position = { tongue, ClipChannel::kPosition, {} };
	ClipChannel scale = { tongue, ClipChannel::kScale, {} };
	// Two keys at full reach close together, so that the smoothed curve
	// holds the reach flat instead of overshooting it.
	const float keys[][3] = { // time, length, height
		{ 0.0F, 0.3F, 0.35F },
		{ 0.22F, kFlameReach, 0.75F },
		{ 0.25F, kFlameReach, 0.8F },
		{ 0.55F, kFlameReach, 0.7F },
		{ 0.8F, kFlameReach, 0.02F },
	};
	for (const auto& key : keys)
	{
		// The quad is centred: half its length out along -x.
		position.keys.push_back({ key[0], Vector3f(-key[1] * 0.5F, 0.0F, 0.0F) });
		scale.keys.push_back({ key[0], Vector3f(key[1], key[2], 1.0F) });
	}
	return assets.MakeClip(GameNames::Get("ClipEffectE3").c_str(), { position, scale });
}
}

void AddGameEffects(ContentFile& file, SceneAssets& assets, Vorlan::Component& playerScript)
{
	DataBuilder& builder = assets.Builder();
	Mesh* quad = assets.MakeMesh("Effect Quad", &BuildStreetQuad);

	// The muzzle flash, added to what is behind; parked at y -10.
	Vorlan::Material* flash = assets.MakeMaterial(ContentNames::kUnlitAdditiveShader, kFlashTexture, kWhite, assets.MakeTexture(kFlashTexture, &MakeEffectImage));
	Vorlan::GameObject& muzzleFlash = MakePart(builder, "muzzleFlash", nullptr, Vector3f(0.0F, kFlashParkedY, 0.0F), Vector3f(0.8F, 0.8F, 1.0F), quad, flash);
	SetField(playerScript, "muzzleFlash", &GetTransform(muzzleFlash));
	SetField(playerScript, "muzzleFlashRenderer", muzzleFlash.QueryComponentImplementation(MeshRenderer::kClassID));

	// The smoke puff and its five frames, blended by alpha; parked at y -5.
	Texture2D* frames[5];
	for (int i = 0; i < 5; ++i)
	{
		frames[i] = assets.MakeTexture(kSmokeTextures[i], &MakeEffectImage);
		SetField(playerScript, ("smokeFrame" + std::to_string(i + 1)).c_str(), frames[i]);
	}
	Vorlan::Material* smoke = assets.MakeMaterial(ContentNames::kUnlitTransparentShader, "Smoke Puff", ColorRGBAf(0.9F, 0.9F, 0.9F, 1.0F), frames[0]);
	Vorlan::GameObject& smokePuff = MakePart(builder, "smokePuff", nullptr, Vector3f(0.0F, kSmokeParkedY, 0.0F), Vector3f(0.5F, 0.5F, 1.0F), quad, smoke);
	SetField(playerScript, "smokePuff", &GetTransform(smokePuff));
	SetField(playerScript, "smokePuffRenderer", smokePuff.QueryComponentImplementation(MeshRenderer::kClassID));

	// The heavy flame-thrower's tongue: a root parked at y -15, its clip
	// throwing the flame along the root's -x.
	Vorlan::GameObject& effect = builder.CreateGameObject("effectE3", nullptr);
	Place(effect, Vector3f(0.0F, kEffectParkedY, 0.0F));
	const std::string tongue = "Flame";
	Vorlan::Material* flame = assets.MakeMaterial(ContentNames::kUnlitAdditiveShader, kFlameTexture, kWhite, assets.MakeTexture(kFlameTexture, &MakeEffectImage));
	MakePart(builder, tongue.c_str(), &effect, Vector3f(-0.15F, 0.0F, 0.0F), Vector3f(0.3F, 0.35F, 1.0F), quad, flame);
	AnimationClip* throwFlame = MakeFlameClip(assets, tongue);
	if (Animation* animation = AddComponent<Animation>(effect))
	{
		animation->GetAnimations().push_back(PPtr<AnimationClip>(throwFlame));
		animation->SetClip(PPtr<AnimationClip>(throwFlame));
		animation->SetPlayAutomatically(false);
		SetField(playerScript, "effectE3Animation", animation);
	}
	SetField(playerScript, "effectE3", &GetTransform(effect));

	for (Vorlan::GameObject* root : { &muzzleFlash, &smokePuff, &effect })
		file.AddHierarchy(*root);
}
