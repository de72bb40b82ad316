// The game's scene: the street at dusk, seen from the side.
//
// The street runs along x; the player walks along z = 0, on the pavement in
// front of where the houses will stand (their fronts at z = 0). Toward the
// camera (+z) the kerb drops to the road, which fills the lower part of the
// screen; behind the houses two backdrop pieces show the far roofs against
// the evening sky. Road and pavement reach from x -60 to +20, the pavement
// from z -6 to the kerb at z 1.2, the road from there to z 18, where the
// bottom edge of the view meets it.
//
// The street camera stands on the +z side at (0, 0.8321476, 24.37534),
// looking toward -z, so that screen right is world -x (ahead, where the
// player walks); its vertical field of 13.1 degrees shows 8.4 x 5.6 units of
// the plane z = 0 on the 480 x 320 landscape screen. Its child, the HUD's
// camera, sees the same view but only the HUD layer, which the street camera
// leaves out: it draws after the street, clearing only depth. The HUD's root
// stands 24.37534 in front of it, in the plane z = 0 of the camera's view, so
// that HUD objects are placed in street units (local x to the right, y up)
// and follow the camera. On the HUD: the screen fade, a black quad nearer
// than anything, off and transparent at load; and the day-end sign, parked
// off screen to the right, off, which sweeps across the screen once when
// switched on.
//
// A scene object carries the device set-up, which turns the screen to
// landscape as the scene starts. The player (GamePlayer.cpp) stands on the
// pavement ahead of the street's limit.
#include <cmath>
#include <map>
#include <string>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/GameControls.h"
#include "Game/Content/GameDebris.h"
#include "Game/Content/GameDigits.h"
#include "Game/Content/GameHouses.h"
#include "Game/Content/GameNames.h"
#include "Game/Content/GameOverlays.h"
#include "Game/Content/GamePlayer.h"
#include "Game/Content/GameShop.h"
#include "Game/Content/GameTitle.h"
#include "Game/Content/GameZombie.h"
#include "Game/Content/Sounds/GameSounds.h"
#include "Game/Content/StreetArt.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
using namespace ContentNames;
using namespace Content;

const float kDegrees = 3.14159265F / 180.0F;

// Half a turn about y: a face built toward -z then faces +z, toward the
// street camera, with its x running toward -x (screen right).
Quaternionf HalfTurn()
{
	return Turn(Vector3f::yAxis, 180.0F);
}

const Vector3f kOne(1.0F, 1.0F, 1.0F);

// The street camera's place and vertical field of view (degrees).
const Vector3f kStreetCameraPosition(0.0F, 0.8321476F, 24.37534F);
const float kStreetCameraFieldOfView = 13.1F;

// The street's stretch and depths.
const float kStreetLeft = -60.0F;
const float kStreetRight = 20.0F;
const float kBackZ = -6.0F;
const float kKerbZ = 1.2F;
const float kFrontZ = 18.0F;
const float kRoadY = -0.1F;

// The backdrop pieces: 16 units wide, their picture repeating every 8,
// standing on the ground behind the houses at x 0 and 8 (the second a hair
// further back, so that where they overlap one is drawn).
const float kBackdropWidth = 16.0F;
const float kBackdropHeight = 5.0F;
const float kBackdropZ = kBackZ;

// The street's ends at load; each day's start moves them.
const Vector3f kStreetLimitPosition(12.0F, 0.0F, 0.0F);
const Vector3f kDayEndMarkerPosition(-50.0F, 0.0F, 0.0F);

// The screen fade stands this far in front of the HUD's camera, scaled to
// more than the view there.
const float kFadeDistance = 5.0F;

// The day-end sign: parked at HUD x 10.8, 0.9 above the view's middle.
const Vector3f kSignPosition(10.8F, 0.9F, 0.0F);
const float kSignWidth = 3.2F;
const float kSignHeight = 1.6F;

// The sun: low, warm, from the left and behind the camera; the evening's
// blue ambient light.
const ColorRGBAf kSunColor(1.0F, 0.72F, 0.48F, 1.0F);
const float kSunIntensity = 0.75F;
const ColorRGBAf kSkyColor(0.2F, 0.15F, 0.3F, 1.0F);

int Layer(const std::string& name)
{
	const int layer = StringToLayer(name);
	if (layer == -1)
		ErrorString("The layer '" + name + "' is not defined");
	return layer == -1 ? 0 : layer;
}

void AddScriptIfFound(DataBuilder& builder, ContentFile& file, Vorlan::GameObject& go, const char* className)
{
	if (MonoScript* script = FindScript(file, className))
		AddScript(builder, go, *script);
}

Camera* AddCamera(Vorlan::GameObject& go, int clearFlags, UInt32 cullingMask, float depth)
{
	Camera* camera = AddComponent<Camera>(go);
	if (camera == nullptr)
		return nullptr;
	camera->SetClearFlags(clearFlags);
	camera->SetBackgroundColor(kSkyColor);
	camera->SetFov(kStreetCameraFieldOfView);
	camera->SetNear(0.3F);
	camera->SetFar(100.0F);
	camera->SetCullingMask(cullingMask);
	camera->SetDepth(depth);
	return camera;
}
}

void AddGameScene(ContentFile& file, ContentFile& assetFile, const std::map<std::string, Shader*>& shaders)
{
	DataBuilder& builder = file.GetBuilder();
	SceneAssets assets(assetFile, shaders);
	const int hudLayer = Layer(GameNames::Get("LayerHUD"));
	const UInt32 hudMask = 1U << hudLayer;

	// The ground: the road below the kerb, the kerb's face, the pavement.
	Vorlan::GameObject& street = builder.CreateGameObject(kStreetObject, nullptr);
	const float width = kStreetRight - kStreetLeft;
	const float middle = (kStreetLeft + kStreetRight) * 0.5F;
	const ColorRGBAf white(1.0F, 1.0F, 1.0F, 1.0F);
	Texture2D* paving = assets.MakeTexture(kStreetPavingTexture, &MakeStreetTextureImage);
	MakePart(builder, kRoadObject, &street, Vector3f(middle, kRoadY, (kKerbZ + kFrontZ) * 0.5F), kOne,
		assets.MakeMesh(kStreetRoadMesh, [&](Mesh& mesh) { BuildFlatRectangle(mesh, width, kFrontZ - kKerbZ, width / 4.0F, 1.0F); }),
		assets.MakeMaterial("Diffuse", kRoadObject, white, assets.MakeTexture(kStreetRoadTexture, &MakeStreetTextureImage)));
	MakePart(builder, kPavementObject, &street, Vector3f(middle, 0.0F, (kBackZ + kKerbZ) * 0.5F), kOne,
		assets.MakeMesh(kStreetPavementMesh, [&](Mesh& mesh) { BuildFlatRectangle(mesh, width, kKerbZ - kBackZ, width, kKerbZ - kBackZ); }),
		assets.MakeMaterial("Diffuse", kPavementObject, white, paving));
	MakePart(builder, kKerbObject, &street, Vector3f(middle, kRoadY * 0.5F, kKerbZ), kOne,
		assets.MakeMesh(kKerbMesh, [&](Mesh& mesh) { BuildUprightRectangle(mesh, width, -kRoadY, width, 0.1F); }),
		assets.MakeMaterial("Diffuse", kKerbObject, ColorRGBAf(0.8F, 0.78F, 0.75F, 1.0F), paving), HalfTurn());

	// The backdrop, behind the houses.
	Mesh* backdrop = assets.MakeMesh(kBackdropMesh, [](Mesh& mesh) { BuildUprightRectangle(mesh, kBackdropWidth, kBackdropHeight, 2.0F, 1.0F); });
	Vorlan::Material* skyline = assets.MakeMaterial(kUnlitShader, kSkylineTexture, white, assets.MakeTexture(kSkylineTexture, &MakeStreetTextureImage));
	Vorlan::GameObject& background1 = MakePart(builder, kBackground1Object, nullptr, Vector3f(0.0F, kBackdropHeight * 0.5F - 0.1F, kBackdropZ), kOne,
		backdrop, skyline, HalfTurn());
	Vorlan::GameObject& background2 = MakePart(builder, kBackground2Object, nullptr, Vector3f(8.0F, kBackdropHeight * 0.5F - 0.1F, kBackdropZ - 0.02F), kOne,
		backdrop, skyline, HalfTurn());

	// The street's two ends.
	Vorlan::GameObject& streetLimit = builder.CreateGameObject(kStreetLimitObject, nullptr);
	Place(streetLimit, kStreetLimitPosition);
	Vorlan::GameObject& dayEndMarker = builder.CreateGameObject(kDayEndMarkerObject, nullptr);
	Place(dayEndMarker, kDayEndMarkerPosition);

	// The sun.
	Vorlan::GameObject& sun = builder.CreateGameObject(kSunObject, nullptr);
	Place(sun, Vector3f(0.0F, 10.0F, 10.0F), HalfTurn() * Turn(Vector3f::yAxis, -30.0F) * Turn(Vector3f::xAxis, 40.0F));
	if (Light* light = AddComponent<Light>(sun))
	{
		light->SetType(kLightDirectional);
		light->SetColor(kSunColor);
		light->SetIntensity(kSunIntensity);
	}

	// The street camera, listening; the HUD's camera with the HUD's root.
	Vorlan::GameObject& streetCamera = builder.CreateGameObject(kStreetCameraObject, nullptr);
	Tag(streetCamera, kTagMainCamera, kLayerDefault);
	Place(streetCamera, kStreetCameraPosition, HalfTurn());
	Camera* streetView = AddCamera(streetCamera, Camera::kClearSolidColor, ~hudMask, 0.0F);
	AddComponent<AudioListener>(streetCamera);
	// The game's sounds, at the listener.
	const std::map<std::string, AudioClip*> soundClips = GameSounds::MakeClips(assets);
	const std::map<std::string, AudioSource*> soundSources = GameSounds::AddSoundsObject(builder, streetCamera, soundClips);

	Vorlan::GameObject& hudCamera = builder.CreateGameObject(kHudCameraObject, &GetTransform(streetCamera));
	hudCamera.SetLayer(hudLayer);
	AddCamera(hudCamera, Camera::kClearDepthOnly, hudMask, 1.0F);
	Vorlan::GameObject& hudRoot = builder.CreateGameObject(kHudRootObject, &GetTransform(hudCamera));
	hudRoot.SetLayer(hudLayer);
	Place(hudRoot, Vector3f(0.0F, 0.0F, kStreetCameraPosition.z));

	// The screen fade: black, transparent and off until a fade starts.
	const float fadeHeight = 2.0F * kFadeDistance * std::tan(kStreetCameraFieldOfView * 0.5F * kDegrees);
	Vorlan::GameObject& screenFade = MakePart(builder, kScreenFadeObject, &hudCamera, Vector3f(0.0F, 0.0F, kFadeDistance), kOne,
		assets.MakeMesh(kScreenFadeMesh, [&](Mesh& mesh) { BuildUprightRectangle(mesh, fadeHeight * 1.5F * 1.25F, fadeHeight * 1.25F, 1.0F, 1.0F); }),
		assets.MakeMaterial(kUnlitTransparentShader, kScreenFadeObject, ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F), nullptr));
	AddScriptIfFound(builder, file, screenFade, kFadeOverlayScript);
	screenFade.Deactivate(Vorlan::kNormalDeactivate);

	// The day-end sign: turned half round so that its own x runs toward
	// decreasing HUD x (its scroll's way), its card turned back to face the
	// camera; parked and off.
	Vorlan::GameObject& sign = builder.CreateGameObject(kDayEndSignObject, &GetTransform(hudRoot));
	sign.SetLayer(hudLayer);
	Place(sign, kSignPosition, HalfTurn());
	MakePart(builder, kSignCardObject, &sign, Vector3f(0.0F, 0.0F, 0.0F), kOne,
		assets.MakeMesh(kSignMesh, [](Mesh& mesh) { BuildUprightRectangle(mesh, kSignWidth, kSignHeight, 1.0F, 1.0F); }),
		assets.MakeMaterial(kUnlitTransparentShader, kSignTexture, white, assets.MakeTexture(kSignTexture, &MakeStreetTextureImage)), HalfTurn());
	AddScriptIfFound(builder, file, sign, kScrollingObjectScript);
	sign.Deactivate(Vorlan::kNormalDeactivate);

	// The device set-up.
	Vorlan::GameObject& deviceSetup = builder.CreateGameObject(kDeviceSetupObject, nullptr);
	AddScriptIfFound(builder, file, deviceSetup, kDeviceSetupScript);

	// The numbers: the HUD's counters and icons, the day banner, the title's best values.
	const GameDigits digits = AddGameDigits(file, assetFile, assets, hudRoot);

	// The player.
	const GamePlayerReferences references = { &screenFade, &sign, &background1, &background2, &streetLimit, &dayEndMarker, &hudRoot, &streetCamera, streetView, &soundSources, &soundClips, &digits };
	Vorlan::Component* player = AddGamePlayer(file, assets, references);
	// The houses along the street and their loot, the touch controls and the
	// day-complete card on the HUD, the effects, the debris pool (every pooled
	// piece, mark and shell), the zombie prefab and its spawn effect, held by
	// the player.
	if (player != nullptr)
	{
		AddGameHouses(file, assetFile, assets, *player);
		AddGameControls(assets, hudRoot, *player);
		AddGameEffects(file, assets, *player);
		AddDebrisPool(file, assets, *player);
		// The shop board.
		AddGameShop(file, assets, *player);
		AddGameZombie(file, assetFile, assets, *player);
		// The health bar, the game-over board and the title set; the scene
		// loads at the title.
		AddGameTitle(file, assetFile, assets, *player, GameTitleScene{ &hudRoot, &hudCamera, &streetCamera, &soundClips });
		// The demonstration's seven captions.
		AddGameOverlays(assetFile, assets, *player);
	}

	for (Vorlan::GameObject* root : { &street, &background1, &background2, &streetLimit, &dayEndMarker, &sun, &streetCamera, &deviceSetup })
		file.AddHierarchy(*root);
	assets.AddToFile();
}
