// The end of a run and the title.
//
// The health bar sits at the top middle of the HUD: a dark frame, and on it
// the red fill, whose pivot is its left end so that scaling its x shortens
// it toward the left; its white flash has the same shape and waits above the
// view (HUD y 3.5) until a change of health flickers it over the fill (HUD y
// 1.867).
//
// The game-over board is a prefab copied 19 units before the street camera,
// unturned: its faces look toward +z (the camera), so its lettering reads
// toward -x, and its slots run the same way, slot 1 leftmost on screen. It
// says "GAME OVER", with "DAY" over two day slots and "KILLS" over four kill
// slots, where the digit copies (a third of their size) stand.
//
// The title set stands high above the street, around y 48, in the plane z 0,
// seen by the title's own camera at (0, 48, 24.37534) looking toward -z with
// the street camera's field (8.4 x 5.6 units of that plane), which no other
// camera sees: the logo "VORLAN" at the top (its clips fly it in from above,
// bob it, lift it for the menu and throw it off), the best values in the
// middle (GameDigits.cpp puts them at y 47.6), and the menu below, brought
// up from under the view by its clips ("CONTINUE" lit when a run is saved,
// grey otherwise) with its three touch targets: "NEW GAME" on the left,
// "CONTINUE" in the middle and "DEMO" on the right, each a box collider
// tagged for its choice. Before the title's camera, nearer than anything:
// the black fade, on and opaque at load, so that the title fades in, and in
// front of it the three "starting" screens, off until their choice. A light
// of its own lights the set while the title shows. The two intro effects are
// spark bursts that die out by themselves, tagged as the title's leftovers.
//
// The title's camera carries the title's script, the listener, the device
// set-up and the title's stinger and music; the game's music plays from the
// street camera, whose object the title switches on before playing it (a
// source stops with its object, and the title switches its own off).
#include "Game/Content/GameTitle.h"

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
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;
using GameArt::Mix;

const float kDegrees = 3.14159265F / 180.0F;
const ColorRGBAf kWhite(1.0F, 1.0F, 1.0F, 1.0F);
const ColorRGBAf kClear(0.0F, 0.0F, 0.0F, 0.0F);

// The health bar on the HUD (street units, x right, y up).
const float kBarLeft = -1.2F;
const float kBarWidth = 2.4F;
const float kBarHeight = 0.2F;
const float kBarY = 1.867F;
const float kBarFlashRestY = 3.5F;
const float kBarFrameMargin = 0.05F;

// The board: its plate and where its words and slots stand on it (its own
// x toward -x on screen, so a place on the screen's left has a positive x).
const float kBoardWidth = 4.6F;
const float kBoardHeight = 2.8F;
const float kBoardSlotSpacing = 0.26F;
const float kBoardDayColumn = 1.1F; // the day on the left, the kills on the right
const float kBoardNumberY = -0.75F;
const float kBoardLabelY = -0.15F;
const float kBoardFront = 0.05F;

// The title set.
const float kTitleY = 48.0F;
const float kTitleCameraZ = 24.37534F;
const float kTitleFieldOfView = 13.1F;
const Vector3f kLogoRest(0.0F, 49.55F, 0.0F);
const float kLogoWidth = 4.4F;
const float kLogoHeight = 1.1F;
const Vector3f kMenuRest(0.0F, 46.3F, 0.0F);
const float kMenuHidden = 4.0F; // below the rest, out of the view
const float kTargetX = 2.6F; // "NEW GAME" at +x (screen left), "DEMO" at -x
const float kTargetWidth = 2.3F;
const float kTargetHeight = 0.6F;
// The fade and the "starting" screens, before the title's camera.
const float kFadeDistance = 5.0F;
const float kScreenDistance = 4.0F;

// The title's clips' lengths.
const float kIntroLength = 2.0F;
const float kIdleLength = 2.0F;
const float kMenuLength = 0.6F;
const float kChoiceLength = 0.5F;
const float kOffLength = 1.0F;
const int kWrapModeClampForever = 8;

// Names of the title set's objects and pictures.
const char* const kTitleCameraObject = "titleScreen";
const char* const kTitleFadeObject = "titleFade";
const char* const kTitleLightObject = "titleLight";
const char* const kLogoObject = "titleLogo";
const char* const kMenuObject = "titleMenu";
const char* const kContinueLit = "continueLit";
const char* const kContinueGrey = "continueGrey";
const char* const kGameMusicObject = "Game Music";
const char* const kBoardObject = "Game Over Board";
const char* const kSparkTexture = "Title Spark";
const char* const kBoardPlateTexture = "Board Plate";
const char* const kBarFillTexture = "Health Bar Fill";

// A line of lettering on a transparent (or plated) picture.
struct Lettering
{
	const char* texture;
	const char* text;
	int width;
	int height;
	ColorRGBAf ink;
	ColorRGBAf back;
};

const ColorRGBAf kGold(1.0F, 0.82F, 0.3F, 1.0F);
const ColorRGBAf kPlate(0.1F, 0.12F, 0.16F, 0.8F);
const ColorRGBAf kLight(1.0F, 0.95F, 0.85F, 1.0F);
const ColorRGBAf kGrey(0.45F, 0.45F, 0.45F, 1.0F);
const ColorRGBAf kBloodRed(0.85F, 0.1F, 0.08F, 1.0F);

const Lettering kLetterings[] = {
	{ "Title Logo", "VORLAN", 512, 128, kGold, kClear },
	{ "Title New Game", "NEW GAME", 256, 64, kLight, kPlate },
	{ "Title Continue", "CONTINUE", 256, 64, kLight, kPlate },
	{ "Title Continue Grey", "CONTINUE", 256, 64, kGrey, ColorRGBAf(0.1F, 0.1F, 0.1F, 0.5F) },
	{ "Title Demo", "DEMO", 256, 64, kLight, kPlate },
	{ "Title Starting New Game", "NEW GAME", 256, 64, kLight, kClear },
	{ "Title Starting Continue", "CONTINUE", 256, 64, kLight, kClear },
	{ "Title Starting Demo", "DEMO", 256, 64, kLight, kClear },
	{ "Board Game Over", "GAME OVER", 512, 128, kBloodRed, kClear },
	{ "Board Day", "DAY", 128, 64, kLight, kClear },
	{ "Board Kills", "KILLS", 128, 64, kLight, kClear },
};

// The text set as large as fits the box.
bool RasteriseFitting(const std::string& text, int boxWidth, int boxHeight, TextCoverage& ink)
{
	const int size = FitTextPixelSize(BuiltinFontFacePath(), { text }, boxWidth, boxHeight);
	return size > 0 && RasteriseText(BuiltinFontFacePath(), text, size, ink);
}

bool FillLettering(Texture2D& texture, const Lettering& lettering)
{
	TextCoverage ink;
	const int margin = lettering.height / 8;
	if (!RasteriseFitting(lettering.text, lettering.width - 2 * margin, lettering.height - 2 * margin, ink))
		return false;
	const int left = (lettering.width - ink.width) / 2;
	const int top = (lettering.height - ink.height) / 2;
	return GameArt::FillPicture(texture, lettering.width, lettering.height, kTexFormatARGB32, [&](float u, float v) {
		const int x = static_cast<int>(u * lettering.width) - left;
		const int y = lettering.height - 1 - static_cast<int>(v * lettering.height) - top;
		float a = 0.0F;
		if (x >= 0 && x < ink.width && y >= 0 && y < ink.height)
			a = ink.coverage[static_cast<size_t>(y) * ink.width + x] / 255.0F;
		return Mix(lettering.back, lettering.ink, a);
	});
}

// A round spark, white-hot in the middle, fading to its edge.
ColorRGBAf SparkPixel(float u, float v)
{
	const float r = std::sqrt((u - 0.5F) * (u - 0.5F) + (v - 0.5F) * (v - 0.5F)) * 2.0F;
	const float glow = std::max(0.0F, 1.0F - r);
	return ColorRGBAf(1.0F, 0.85F + 0.15F * glow, 0.5F + 0.5F * glow, glow * glow);
}

// The board's plate: dark, with a red rim.
ColorRGBAf BoardPlatePixel(float u, float v)
{
	const float edge = std::min(std::min(u, 1.0F - u) * kBoardWidth, std::min(v, 1.0F - v) * kBoardHeight);
	if (edge < 0.06F)
		return ColorRGBAf(0.5F, 0.06F, 0.05F, 1.0F);
	return Mix(ColorRGBAf(0.05F, 0.05F, 0.07F, 0.92F), ColorRGBAf(0.12F, 0.1F, 0.12F, 0.92F), v);
}

// The bar's fill: red, a little lighter along its top.
ColorRGBAf BarFillPixel(float, float v)
{
	return Mix(ColorRGBAf(0.6F, 0.05F, 0.04F, 1.0F), ColorRGBAf(0.95F, 0.25F, 0.2F, 1.0F), v);
}

Quaternionf HalfTurn()
{
	return Turn(Vector3f::yAxis, 180.0F);
}

void SetField(Vorlan::Component& script, const char* owner, const char* field, Object* value)
{
	if (value == nullptr || !SetScriptField(script, field, value))
		ErrorString(std::string("The ") + owner + " field '" + field + "' cannot take its reference");
}

Vorlan::Material* LetteringMaterial(SceneAssets& assets, const char* texture)
{
	return assets.MakeMaterial(ContentNames::kUnlitTransparentShader, texture, kWhite, assets.MakeTexture(texture, &MakeGameTitleImage));
}

template<class T>
T* Find(Vorlan::GameObject& go)
{
	return static_cast<T*>(go.QueryComponentImplementation(T::kClassID));
}

// A clip of the object's own position (and scale) through the keys.
AnimationClip* MoveClip(SceneAssets& assets, const char* name, const std::vector<std::pair<float, Vector3f>>& positions,
	const std::vector<std::pair<float, Vector3f>>& scales = {}, const std::vector<ClipChannel>& more = {})
{
	std::vector<ClipChannel> channels = { { "", ClipChannel::kPosition, positions } };
	if (!scales.empty())
		channels.push_back({ "", ClipChannel::kScale, scales });
	channels.insert(channels.end(), more.begin(), more.end());
	return assets.MakeClip(name, channels);
}

Vector3f Up(const Vector3f& place, float dy)
{
	return Vector3f(place.x, place.y + dy, place.z);
}

const Vector3f kOne(1.0F, 1.0F, 1.0F);

Animation* AddClips(Vorlan::GameObject& go, const std::vector<AnimationClip*>& clips)
{
	Animation* animation = AddComponent<Animation>(go);
	if (animation == nullptr)
		return nullptr;
	for (AnimationClip* clip : clips)
		animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
	animation->SetClip(PPtr<AnimationClip>(clips.front()));
	animation->SetPlayAutomatically(false);
	// A clip that ends holds its last pose and keeps playing, so that
	// playing it again every frame does not restart it.
	animation->SetWrapMode(kWrapModeClampForever);
	return animation;
}

// The logo's four clips: fly in from above, bob, lift for the menu, fly off.
std::vector<AnimationClip*> MakeLogoClips(SceneAssets& assets)
{
	const Vector3f lifted = Up(kLogoRest, 0.3F);
	return {
		MoveClip(assets, GameNames::Get("TitleClipIntro").c_str(),
			{ { 0.0F, Up(kLogoRest, 4.0F) }, { 1.4F, Up(kLogoRest, -0.2F) }, { 1.7F, Up(kLogoRest, 0.1F) }, { kIntroLength, kLogoRest } }),
		MoveClip(assets, GameNames::Get("TitleClipIdle").c_str(),
			{ { 0.0F, kLogoRest }, { kIdleLength * 0.5F, Up(kLogoRest, 0.08F) }, { kIdleLength, kLogoRest } }),
		MoveClip(assets, GameNames::Get("TitleClipMenu").c_str(), { { 0.0F, kLogoRest }, { kMenuLength, lifted } },
			{ { 0.0F, kOne }, { kMenuLength, Vector3f(0.85F, 0.85F, 1.0F) } }),
		MoveClip(assets, GameNames::Get("TitleClipOff").c_str(), { { 0.0F, lifted }, { kOffLength, Up(kLogoRest, 5.0F) } }),
	};
}

// The logo, waiting above the view for its intro.
Vorlan::GameObject& MakeLogo(DataBuilder& builder, SceneAssets& assets, Mesh* quad, const std::vector<AnimationClip*>& clips)
{
	Vorlan::GameObject& logo = builder.CreateGameObject(kLogoObject, nullptr);
	Place(logo, Up(kLogoRest, 4.0F));
	MakePart(builder, "Logo Lettering", &logo, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(kLogoWidth, kLogoHeight, 1.0F), quad,
		LetteringMaterial(assets, "Title Logo"), HalfTurn());
	AddClips(logo, clips);
	return logo;
}

// One touch target: a box collider tagged for its choice, with its plate.
Vorlan::GameObject& MakeTarget(DataBuilder& builder, Vorlan::GameObject& menu, const char* name, const char* tag, float x)
{
	Vorlan::GameObject& target = builder.CreateGameObject(name, &GetTransform(menu));
	Tag(target, GameNames::Get(tag).c_str(), ContentNames::kLayerDefault);
	Place(target, Vector3f(x, 0.0F, 0.0F));
	if (BoxCollider* box = AddComponent<BoxCollider>(target))
		box->SetSize(Vector3f(kTargetWidth, kTargetHeight + 0.1F, 0.2F));
	return target;
}

const Vector3f kTargetPlate(kTargetWidth, kTargetHeight, 1.0F);

// The menu's clips: its plates brought up from under the view (the
// targets' boxes stay where they are, so that a touch finds them as soon as
// the menu opens), "CONTINUE" grey without a saved run and lit with one;
// the plates taken away again.
const char* const kMenuPlates[] = { "newGameTarget/Plate", "continueTarget/continueLit", "continueTarget/continueGrey", "demoTarget/Plate" };

std::vector<AnimationClip*> MakeMenuClips(SceneAssets& assets)
{
	const Vector3f hidden(0.0F, -kMenuHidden, 0.0F);
	const Vector3f shown(0.0F, 0.0F, 0.0F);
	const auto plates = [&](const Vector3f& from, const Vector3f& to, float length) {
		std::vector<ClipChannel> channels;
		for (const char* plate : kMenuPlates)
			channels.push_back(ClipChannel{ plate, ClipChannel::kPosition, { { 0.0F, from }, { length, to } } });
		return channels;
	};
	const auto scale = [&](const char* path, const Vector3f& value) {
		return ClipChannel{ path, ClipChannel::kScale, { { 0.0F, value }, { kChoiceLength, value } } };
	};
	const Vector3f none(0.0F, 0.0F, 0.0F);
	std::vector<ClipChannel> noSave = plates(hidden, shown, kChoiceLength);
	noSave.push_back(scale(kMenuPlates[1], none));
	noSave.push_back(scale(kMenuPlates[2], kTargetPlate));
	std::vector<ClipChannel> saved = plates(hidden, shown, kChoiceLength);
	saved.push_back(scale(kMenuPlates[1], kTargetPlate));
	saved.push_back(scale(kMenuPlates[2], none));
	return {
		assets.MakeClip(GameNames::Get("TitleClipNoSave").c_str(), noSave),
		assets.MakeClip(GameNames::Get("TitleClipSaved").c_str(), saved),
		assets.MakeClip(GameNames::Get("TitleClipOff").c_str(), plates(shown, hidden, kOffLength)),
	};
}

// The menu: three targets at their places, their plates waiting under the
// view for the menu's clip.
Vorlan::GameObject& MakeMenu(DataBuilder& builder, SceneAssets& assets, Mesh* quad, const std::vector<AnimationClip*>& clips)
{
	Vorlan::GameObject& menu = builder.CreateGameObject(kMenuObject, nullptr);
	Place(menu, kMenuRest);
	const Vector3f hidden(0.0F, -kMenuHidden, 0.0F);
	Vorlan::GameObject& newGame = MakeTarget(builder, menu, "newGameTarget", "TagNewGameTarget", kTargetX);
	MakePart(builder, "Plate", &newGame, hidden, kTargetPlate, quad, LetteringMaterial(assets, "Title New Game"), HalfTurn());
	Vorlan::GameObject& continueTarget = MakeTarget(builder, menu, "continueTarget", "TagContinueTarget", 0.0F);
	MakePart(builder, kContinueLit, &continueTarget, hidden, kTargetPlate, quad, LetteringMaterial(assets, "Title Continue"), HalfTurn());
	MakePart(builder, kContinueGrey, &continueTarget, hidden, Vector3f(0.0F, 0.0F, 0.0F), quad, LetteringMaterial(assets, "Title Continue Grey"),
		HalfTurn());
	Vorlan::GameObject& demo = MakeTarget(builder, menu, "demoTarget", "TagDemoTarget", -kTargetX);
	MakePart(builder, "Plate", &demo, hidden, kTargetPlate, quad, LetteringMaterial(assets, "Title Demo"), HalfTurn());
	AddClips(menu, clips);
	return menu;
}

// What the title and the menu level both show: a camera at the set's
// place looking toward it, with a listener and the device set-up; its fade,
// opaque and fading in; the three "starting" screens before it, off; the
// set's light.
struct Stage
{
	Vorlan::GameObject* camera;
	Vorlan::GameObject* fade;
	Vorlan::Component* fadeScript;
	Vorlan::GameObject* screens[3];
	Vorlan::GameObject* lightObject;
	Light* light;
};

Stage MakeStage(ContentFile& file, SceneAssets& assets, Mesh* quad, const char* cameraName, UInt32 cullingMask)
{
	DataBuilder& builder = assets.Builder();
	Stage stage = {};
	Vorlan::GameObject& camera = builder.CreateGameObject(cameraName, nullptr);
	stage.camera = &camera;
	Place(camera, Vector3f(0.0F, kTitleY, kTitleCameraZ), HalfTurn());
	if (Camera* view = AddComponent<Camera>(camera))
	{
		view->SetClearFlags(Camera::kClearSolidColor);
		view->SetBackgroundColor(ColorRGBAf(0.06F, 0.05F, 0.1F, 1.0F));
		view->SetFov(kTitleFieldOfView);
		view->SetNear(0.3F);
		view->SetFar(100.0F);
		view->SetCullingMask(cullingMask);
		view->SetDepth(2.0F);
	}
	AddComponent<AudioListener>(camera);
	if (MonoScript* setup = FindScript(file, ContentNames::kDeviceSetupScript))
		AddScript(builder, camera, *setup);

	const float fadeHeight = 2.0F * kFadeDistance * std::tan(kTitleFieldOfView * 0.5F * kDegrees);
	Vorlan::GameObject& fade = MakePart(builder, kTitleFadeObject, &camera, Vector3f(0.0F, 0.0F, kFadeDistance), kOne,
		assets.MakeMesh("Title Fade", [&](Mesh& mesh) { BuildUprightRectangle(mesh, fadeHeight * 1.5F * 1.25F, fadeHeight * 1.25F, 1.0F, 1.0F); }),
		assets.MakeMaterial(ContentNames::kUnlitTransparentShader, kTitleFadeObject, ColorRGBAf(0.0F, 0.0F, 0.0F, 1.0F), nullptr));
	stage.fade = &fade;
	if (MonoScript* overlay = FindScript(file, ContentNames::kFadeOverlayScript))
		stage.fadeScript = AddScript(builder, fade, *overlay);

	const float screenHeight = 2.0F * kScreenDistance * std::tan(kTitleFieldOfView * 0.5F * kDegrees);
	const Vector3f screenSize(screenHeight * 0.8F, screenHeight * 0.2F, 1.0F);
	const char* const screens[3][2] = { { "newGameScreen", "Title Starting New Game" }, { "continueScreen", "Title Starting Continue" },
		{ "demoScreen", "Title Starting Demo" } };
	for (int i = 0; i < 3; ++i)
	{
		stage.screens[i] = &MakePart(builder, screens[i][0], &camera, Vector3f(0.0F, 0.0F, kScreenDistance), screenSize, quad,
			LetteringMaterial(assets, screens[i][1]));
		stage.screens[i]->Deactivate(Vorlan::kNormalDeactivate);
	}

	Vorlan::GameObject& lightObject = builder.CreateGameObject(kTitleLightObject, nullptr);
	stage.lightObject = &lightObject;
	Place(lightObject, Vector3f(0.0F, kTitleY + 5.0F, 10.0F), HalfTurn() * Turn(Vector3f::xAxis, 20.0F));
	stage.light = AddComponent<Light>(lightObject);
	if (stage.light != nullptr)
	{
		stage.light->SetType(kLightDirectional);
		stage.light->SetColor(ColorRGBAf(1.0F, 0.95F, 0.9F, 1.0F));
		stage.light->SetIntensity(0.6F);
	}
	return stage;
}

// A burst of sparks that dies out by itself.
Vorlan::GameObject& MakeSparkBurst(DataBuilder& builder, SceneAssets& assets, const char* name, int count, const ColorRGBAf& tint)
{
	Vorlan::GameObject& burst = MakePrefab(builder, name);
	Tag(burst, GameNames::Get("TagTitleLeftover").c_str(), ContentNames::kLayerDefault);
	if (EllipsoidParticleEmitter* emitter = AddComponent<EllipsoidParticleEmitter>(burst))
	{
		emitter->SetEllipsoid(Vector3f(0.1F, 0.1F, 0.1F));
		emitter->SetOneShot(true);
		emitter->SetMinEmission(static_cast<float>(count));
		emitter->SetMaxEmission(static_cast<float>(count));
		emitter->SetMinEnergy(0.5F);
		emitter->SetMaxEnergy(1.0F);
		emitter->SetMinSize(0.08F);
		emitter->SetMaxSize(0.18F);
		emitter->SetRndVelocity(Vector3f(3.0F, 3.0F, 0.5F));
		emitter->SetUseWorldSpace(true);
		emitter->SetEmit(true);
	}
	if (ParticleAnimator* animator = AddComponent<ParticleAnimator>(burst))
	{
		const ColorRGBAf ramp[5] = { kWhite, tint, Mix(tint, ColorRGBAf(1.0F, 0.3F, 0.1F, 1.0F), 0.5F), ColorRGBAf(0.8F, 0.2F, 0.1F, 0.5F), kClear };
		animator->SetColorAnimation(ramp);
		animator->SetDoesAnimateColor(true);
		animator->SetForce(Vector3f(0.0F, -3.0F, 0.0F));
		animator->SetDamping(0.6F);
		animator->SetAutodestruct(true);
	}
	if (ParticleRenderer* renderer = AddComponent<ParticleRenderer>(burst))
		renderer->SetMaterial(assets.MakeMaterial("Vorlan/Unlit Additive", std::string(name), kWhite, assets.MakeTexture(kSparkTexture, &MakeGameTitleImage)), 0);
	return burst;
}

// A bar part: a pivot at the bar's left end with its quad to the right.
Vorlan::GameObject& MakeBarPart(DataBuilder& builder, Vorlan::GameObject& hudRoot, const char* name, const Vector3f& pivot, Mesh* quad,
	Vorlan::Material* material)
{
	Vorlan::GameObject& part = builder.CreateGameObject(name, &GetTransform(hudRoot));
	part.SetLayer(hudRoot.GetLayer());
	Place(part, pivot);
	MakePart(builder, "Bar", &part, Vector3f(kBarWidth * 0.5F, 0.0F, 0.0F), Vector3f(kBarWidth, kBarHeight, 1.0F), quad, material);
	return part;
}

// The board prefab with its words and slots.
Vorlan::GameObject& MakeBoard(DataBuilder& builder, SceneAssets& assets, Mesh* quad)
{
	Vorlan::GameObject& board = MakePrefab(builder, kBoardObject);
	MakePart(builder, "Plate", &board, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(kBoardWidth, kBoardHeight, 1.0F), quad,
		assets.MakeMaterial(ContentNames::kUnlitTransparentShader, kBoardPlateTexture, kWhite, assets.MakeTexture(kBoardPlateTexture, &MakeGameTitleImage)),
		HalfTurn());
	MakePart(builder, "Game Over", &board, Vector3f(0.0F, 0.75F, kBoardFront), Vector3f(3.8F, 0.95F, 1.0F), quad, LetteringMaterial(assets, "Board Game Over"),
		HalfTurn());
	const struct
	{
		const char* label;
		const char* texture;
		const char* slots;
		int count;
		float column;
	} rows[] = {
		{ "Day", "Board Day", "GameOverDaySlotName", 2, kBoardDayColumn },
		{ "Kills", "Board Kills", "GameOverKillSlotName", 4, -kBoardDayColumn },
	};
	for (const auto& row : rows)
	{
		MakePart(builder, row.label, &board, Vector3f(row.column, kBoardLabelY, kBoardFront), Vector3f(1.0F, 0.45F, 1.0F), quad,
			LetteringMaterial(assets, row.texture), HalfTurn());
		const std::string slot = GameNames::Get(row.slots);
		for (int k = 1; k <= row.count; ++k)
		{
			Vorlan::GameObject& marker = builder.CreateGameObject(slot + std::to_string(k), &GetTransform(board));
			Place(marker, Vector3f(row.column + kBoardSlotSpacing * ((row.count - 1) * 0.5F - (k - 1)), kBoardNumberY, kBoardFront * 2.0F));
		}
	}
	return board;
}

AudioSource* AddSource(Vorlan::GameObject& go, const std::map<std::string, AudioClip*>& clips, const char* name, bool loop)
{
	AudioSource* source = AddComponent<AudioSource>(go);
	const auto clip = clips.find(name);
	if (source == nullptr || clip == clips.end())
	{
		ErrorString(std::string("The title has no source or clip for '") + name + "'");
		return nullptr;
	}
	source->SetAudioClip(clip->second);
	source->SetPlayOnAwake(false);
	source->SetLoop(loop);
	return source;
}
}

namespace
{
// The older menu's level: the title's set without best values, player or
// music, its camera the main camera, the menu's script on it, its fade
// opaque at load; the street's level follows a choice.
void AddMenuLevel(ContentFile& street, SceneAssets& assets, Mesh* quad, const std::vector<AnimationClip*>& logoClips,
	const std::vector<AnimationClip*>& menuClips, const std::map<std::string, AudioClip*>& clips)
{
	DataBuilder& builder = assets.Builder();
	ContentFile* level = builder.FindFile(kMenuLevelFile);
	if (level == nullptr)
		return;
	Stage stage = MakeStage(street, assets, quad, "Menu Camera", ~0U);
	Tag(*stage.camera, ContentNames::kTagMainCamera, ContentNames::kLayerDefault);
	AudioSource* menuSound = AddSource(*stage.camera, clips, "menuSound", false);
	Vorlan::GameObject& logo = MakeLogo(builder, assets, quad, logoClips);
	Vorlan::GameObject& menu = MakeMenu(builder, assets, quad, menuClips);
	MonoScript* script = FindScript(street, "MenuSequence");
	Vorlan::Component* sequence = script != nullptr ? AddScript(builder, *stage.camera, *script) : nullptr;
	if (sequence == nullptr)
	{
		ErrorString("The menu's script is missing");
		return;
	}
	const char* owner = "menu's";
	SetField(*sequence, owner, "menuAnimation", Find<Animation>(logo));
	SetField(*sequence, owner, "menuAnimation2", Find<Animation>(menu));
	SetField(*sequence, owner, "menuSound", menuSound);
	SetField(*sequence, owner, "targetScreen1", stage.screens[0]);
	SetField(*sequence, owner, "targetScreen2", stage.screens[1]);
	SetField(*sequence, owner, "targetScreen3", stage.screens[2]);
	SetField(*sequence, owner, "menuFade", stage.fadeScript);
	for (Vorlan::GameObject* root : { stage.camera, &logo, &menu, stage.lightObject })
		level->AddHierarchy(*root);
}
}

bool MakeGameTitleImage(Texture2D& texture, const std::string& name)
{
	for (const Lettering& lettering : kLetterings)
	{
		if (name == lettering.texture)
			return FillLettering(texture, lettering);
	}
	if (name == kSparkTexture)
		return GameArt::FillPicture(texture, 32, 32, kTexFormatARGB32, &SparkPixel);
	if (name == kBoardPlateTexture)
		return GameArt::FillPicture(texture, 128, 64, kTexFormatARGB32, &BoardPlatePixel);
	if (name == kBarFillTexture)
		return GameArt::FillPicture(texture, 8, 8, kTexFormatARGB32, &BarFillPixel);
	return false;
}

void AddGameTitle(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript, const GameTitleScene& scene)
{
	DataBuilder& builder = assets.Builder();
	Mesh* quad = assets.MakeMesh("Title Quad", [](Mesh& mesh) { BuildUprightRectangle(mesh, 1.0F, 1.0F, 1.0F, 1.0F); });

	// The health bar: frame, fill, flash.
	Vorlan::GameObject& hudRoot = *scene.hudRoot;
	MakePart(builder, "Health Bar Frame", &hudRoot, Vector3f(kBarLeft + kBarWidth * 0.5F, kBarY, 0.01F),
		Vector3f(kBarWidth + 2.0F * kBarFrameMargin, kBarHeight + 2.0F * kBarFrameMargin, 1.0F), quad,
		assets.MakeMaterial(ContentNames::kUnlitTransparentShader, "Health Bar Frame", ColorRGBAf(0.05F, 0.05F, 0.06F, 0.85F), nullptr));
	Vorlan::GameObject& fill = MakeBarPart(builder, hudRoot, "healthBarFill", Vector3f(kBarLeft, kBarY, 0.0F), quad,
		assets.MakeMaterial(ContentNames::kUnlitShader, kBarFillTexture, kWhite, assets.MakeTexture(kBarFillTexture, &MakeGameTitleImage)));
	Vorlan::GameObject& flash = MakeBarPart(builder, hudRoot, "healthBarPanel", Vector3f(kBarLeft, kBarFlashRestY, -0.01F), quad,
		assets.MakeMaterial(ContentNames::kUnlitShader, "Health Bar Flash", kWhite, nullptr));
	SetField(playerScript, "player's", "healthBarFill", &GetTransform(fill));
	SetField(playerScript, "player's", "healthBarPanel", &GetTransform(flash));

	// The game-over board.
	Vorlan::GameObject& board = MakeBoard(builder, assets, quad);
	assetFile.AddHierarchy(board);
	SetField(playerScript, "player's", "gameOverBoardPrefab", &GetTransform(board));

	// The title's camera with its script, listener, sounds, fade and
	// screens; the set: logo, menu, light; the intro effects.
	Stage stage = MakeStage(file, assets, quad, kTitleCameraObject, ~(1U << hudRoot.GetLayer()));
	Vorlan::GameObject& titleCamera = *stage.camera;
	const std::map<std::string, AudioClip*>& clips = *scene.soundClips;
	AudioSource* titleSound = AddSource(titleCamera, clips, "titleSound", false);
	AudioSource* titleMusic = AddSource(titleCamera, clips, "titleMusic", true);
	Vorlan::GameObject& gameMusicObject = builder.CreateGameObject(kGameMusicObject, &GetTransform(*scene.streetCamera));
	AudioSource* gameMusic = AddSource(gameMusicObject, clips, "gameMusic", true);
	Vorlan::GameObject& fade = *stage.fade;
	Vorlan::Component* fadeScript = stage.fadeScript;
	Vorlan::GameObject& newGameScreen = *stage.screens[0];
	Vorlan::GameObject& continueScreen = *stage.screens[1];
	Vorlan::GameObject& demoScreen = *stage.screens[2];
	const std::vector<AnimationClip*> logoClips = MakeLogoClips(assets);
	const std::vector<AnimationClip*> menuClips = MakeMenuClips(assets);
	Vorlan::GameObject& logo = MakeLogo(builder, assets, quad, logoClips);
	Vorlan::GameObject& menu = MakeMenu(builder, assets, quad, menuClips);
	Vorlan::GameObject& lightObject = *stage.lightObject;
	Light* titleLight = stage.light;
	Vorlan::GameObject& burst1 = MakeSparkBurst(builder, assets, "Title Sparks Wide", 60, ColorRGBAf(1.0F, 0.8F, 0.3F, 1.0F));
	Vorlan::GameObject& burst2 = MakeSparkBurst(builder, assets, "Title Sparks Near", 40, ColorRGBAf(1.0F, 0.6F, 0.2F, 1.0F));
	assetFile.AddHierarchy(burst1);
	assetFile.AddHierarchy(burst2);

	// The title's script.
	Camera* hudCamera = Find<Camera>(*scene.hudCamera);
	MonoScript* managerScript = FindScript(file, "TitleScreenManager");
	Vorlan::Component* manager = managerScript != nullptr ? AddScript(builder, titleCamera, *managerScript) : nullptr;
	if (manager == nullptr || hudCamera == nullptr || titleLight == nullptr)
	{
		ErrorString("The title's script, the HUD's camera or the title's light is missing");
	}
	else
	{
		const char* owner = "title's";
		SetField(*manager, owner, "titleAnimation", Find<Animation>(logo));
		SetField(*manager, owner, "titleAnimation2", Find<Animation>(menu));
		SetField(*manager, owner, "titleSound", titleSound);
		SetField(*manager, owner, "titleMusic", titleMusic);
		SetField(*manager, owner, "gameMusic", gameMusic);
		SetField(*manager, owner, "newGameScreen", &newGameScreen);
		SetField(*manager, owner, "continueScreen", &continueScreen);
		SetField(*manager, owner, "demoScreen", &demoScreen);
		SetField(*manager, owner, "titleFade", fadeScript);
		SetField(*manager, owner, "introEffectPrefab1", &burst1);
		SetField(*manager, owner, "introEffectPrefab2", &burst2);
		SetField(*manager, owner, "player", &playerScript);
		SetField(*manager, owner, "startObject1", scene.streetCamera);
		SetField(*manager, owner, "startObject2", scene.hudRoot);
		SetField(*manager, owner, "enableOnStart", hudCamera);
		SetField(*manager, owner, "disableOnStart", titleLight);

		SetField(playerScript, "player's", "titleScreenObject", &titleCamera);
		SetField(playerScript, "player's", "titleFadeObject", &fade);
		SetField(playerScript, "player's", "titleScreenManager", manager);
		SetField(playerScript, "player's", "enableOnTitle", titleLight);
		SetField(playerScript, "player's", "disableOnTitle", hudCamera);
	}

	// The title's state at load: the street's camera inactive, the HUD's off.
	scene.streetCamera->Deactivate(Vorlan::kNormalDeactivate);
	if (hudCamera != nullptr)
		hudCamera->SetEnabled(false);

	for (Vorlan::GameObject* root : { &titleCamera, &logo, &menu, &lightObject })
		file.AddHierarchy(*root);

	AddMenuLevel(file, assets, quad, logoClips, menuClips, clips);
}
