#pragma once
// The names that the game's content gives its objects, tags and layers, each
// defined once here. Content functions use these constants, never literals,
// so a name that scripts also use has one spelling.

namespace ContentNames
{
// The player settings.
inline constexpr const char* kCompanyName = "Vorlan";
inline constexpr const char* kProductName = "Vorlan";

// The game's script assembly, as the script host's manager lists it: its
// file in the data folder and its identifier (index 2, the first script
// assembly).
inline constexpr const char* kGameAssembly = "VorlanGame.dll";
inline constexpr int kGameAssemblyIndex = 2;

// The engine tests' script assembly, which their data lists after the
// game's (index 3), and its scripts that the first scene carries, by file
// (each class named like its file): the one that turns the street lamp.
inline constexpr const char* kTestAssembly = "VorlanTests.dll";
inline constexpr int kTestAssemblyIndex = 3;
inline constexpr const char* kFirstSceneScriptFiles[] = { "Managed/Tests/Fixtures/Spinner.cs" };
inline constexpr const char* kSpinnerScript = "Spinner";

// The first scene's data: the build's levels, in build order (level 0 is
// the scene stored in "mainData"); the game's data takes its levels, tags
// and layers from the game's table of names (GameNames.h).
inline constexpr const char* kLevels[] = { "Street" };

// The first scene's own tags, numbered from the first user tag (20000) in
// this order: the tag manager stores them as a list and gives stored tag i
// the number 20000 + i when it is read.
inline constexpr const char* kTagZombie = "Zombie";
inline constexpr const char* kTagHouse = "House";
inline constexpr const char* kTagStreetProp = "StreetProp";
inline constexpr const char* kUserTags[] = { kTagZombie, kTagHouse, kTagStreetProp };

// The built-in tags the first scene uses.
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagMainCamera = "MainCamera";

// The built-in layer the content uses.
inline constexpr const char* kLayerDefault = "Default";

// The first scene's named layers, from the first user layer (8) in this
// order.
inline constexpr const char* kLayerCharacters = "Characters";
inline constexpr const char* kLayerProps = "Props";
inline constexpr const char* kUserLayers[] = { kLayerCharacters, kLayerProps };

// The game objects of the first scene.
inline constexpr const char* kStreetObject = "Street";
inline constexpr const char* kPlayerObject = "Player";
inline constexpr const char* kHouseObject = "House";
inline constexpr const char* kHouseDoorObject = "Door";
inline constexpr const char* kStreetLampObject = "Street Lamp";
inline constexpr const char* kMainCameraObject = "Main Camera";
inline constexpr const char* kSunObject = "Sun";

// The parts of the first scene's objects.
inline constexpr const char* kGroundObject = "Ground";
inline constexpr const char* kRoadObject = "Road";
inline constexpr const char* kPavementObject = "Pavement";
inline constexpr const char* kHouseWallsObject = "Walls";
inline constexpr const char* kHouseRoofObject = "Roof";
inline constexpr const char* kLampPoleObject = "Pole";
inline constexpr const char* kLampArmObject = "Arm";
inline constexpr const char* kLampHeadObject = "Lamp";
inline constexpr const char* kFigureObject = "Figure";

// The player figure's bones, each a game object under the player.
inline constexpr const char* kBoneHips = "Hips";
inline constexpr const char* kBoneSpine = "Spine";
inline constexpr const char* kBoneHead = "Head";
inline constexpr const char* kBoneLeftArm = "Left Arm";
inline constexpr const char* kBoneLeftForearm = "Left Forearm";
inline constexpr const char* kBoneRightArm = "Right Arm";
inline constexpr const char* kBoneRightForearm = "Right Forearm";
inline constexpr const char* kBoneLeftLeg = "Left Leg";
inline constexpr const char* kBoneRightLeg = "Right Leg";

// The first scene's sounds.
inline constexpr const char* kLampHumClip = "Lamp Hum";

// The first scene's animation clips: the player's raised right arm waving.
inline constexpr const char* kWaveClip = "Wave";

// The first scene's generated assets: textures, meshes and materials.
inline constexpr const char* kAsphaltTexture = "Asphalt";
inline constexpr const char* kPavementTexture = "Paving";
inline constexpr const char* kWallTexture = "Wall";
inline constexpr const char* kRoofTexture = "Roof Tiles";
inline constexpr const char* kDoorTexture = "Door";
inline constexpr const char* kFigureTexture = "Figure";
inline constexpr const char* kCubeMesh = "Box";
inline constexpr const char* kCylinderMesh = "Cylinder";
inline constexpr const char* kSphereMesh = "Sphere";
inline constexpr const char* kRoofMesh = "Roof";
inline constexpr const char* kRoadMesh = "Road";
inline constexpr const char* kPavementMesh = "Pavement";
inline constexpr const char* kFigureMesh = "Figure";

// The game's street scene (level 0 of the game's data): the street camera,
// its child the HUD's camera with the HUD's root, the screen fade and the
// day-end sign (with its card) under them, the two background pieces, the
// street's two end markers, the object that sets the device up, and the
// street itself with its light.
inline constexpr const char* kStreetCameraObject = "Street Camera";
inline constexpr const char* kHudCameraObject = "HUD Camera";
inline constexpr const char* kHudRootObject = "weaponIcons";
inline constexpr const char* kScreenFadeObject = "screenFade";
inline constexpr const char* kDayEndSignObject = "dayEndSign";
inline constexpr const char* kSignCardObject = "Card";
inline constexpr const char* kBackground1Object = "background1";
inline constexpr const char* kBackground2Object = "background2";
inline constexpr const char* kStreetLimitObject = "streetLimit";
inline constexpr const char* kDayEndMarkerObject = "dayEndMarker";
inline constexpr const char* kDeviceSetupObject = "Device Setup";
inline constexpr const char* kKerbObject = "Kerb";

// The game's numbers (GameDigits.h): the digit prefabs (this prefix and the
// digit), the HUD's money symbol, the day banner and the best values'
// display with its two labels; their meshes.
inline constexpr const char* kDigitPrefabObject = "digit";
inline constexpr const char* kMoneySymbolObject = "moneySymbol";
inline constexpr const char* kDayBannerObject = "dayBanner";
inline constexpr const char* kBestDayDisplayObject = "bestDayDisplay";
inline constexpr const char* kBestDayLabelObject = "Best Day Label";
inline constexpr const char* kBestKillsLabelObject = "Most Kills Label";
inline constexpr const char* kDestroyAfterLongDelayScript = "DestroyAfterLongDelay";
inline constexpr const char* kDigitPrefabMesh = "Digit";
inline constexpr const char* kHudDigitMesh = "HUD Digit";
inline constexpr const char* kWeaponIconMesh = "Weapon Icon";
inline constexpr const char* kDayLabelMesh = "Day Label";
inline constexpr const char* kBestLabelMesh = "Best Value Label";

// The game's scripts the street scene carries, by class name.
inline constexpr const char* kFadeOverlayScript = "FadeOverlay";
inline constexpr const char* kScrollingObjectScript = "ScrollingObject";
inline constexpr const char* kDeviceSetupScript = "DeviceSetup";

// The street scene's generated assets (StreetArt.h draws the textures).
inline constexpr const char* kStreetRoadTexture = "Street Road";
inline constexpr const char* kStreetPavingTexture = "Street Paving";
inline constexpr const char* kSkylineTexture = "Skyline";
inline constexpr const char* kSignTexture = "Day End Sign";
inline constexpr const char* kStreetRoadMesh = "Street Road";
inline constexpr const char* kStreetPavementMesh = "Street Pavement";
inline constexpr const char* kKerbMesh = "Kerb";
inline constexpr const char* kBackdropMesh = "Backdrop";
inline constexpr const char* kScreenFadeMesh = "Screen Fade";
inline constexpr const char* kSignMesh = "Day End Sign";

// The shop (GameShop.h): the board the player's script moves, and the script
// that eases its entries back after a pop.
inline constexpr const char* kShopBoardObject = "shopBoard";
inline constexpr const char* kScalePulseScript = "ScalePulse";

// The game's shaders that are not the engine's: unlit textures, opaque and
// blended by alpha.
inline constexpr const char* kUnlitShader = "Vorlan/Unlit";
inline constexpr const char* kUnlitTransparentShader = "Vorlan/Unlit Transparent";
// Unlit and added to what is behind: the street's glows and flames.
inline constexpr const char* kUnlitAdditiveShader = "Vorlan/Unlit Additive";

// The debris pool (GameDebris.cpp): the root of the pooled pieces, marks
// and shells, and the shader that cuts them out by their alpha.
inline constexpr const char* kDebrisPoolObject = "debrisPool";
inline constexpr const char* kUnlitCutoutShader = "Vorlan/Unlit Cutout";

// The loadable text resources: the path scripts load them by (stored in
// lower case), the asset's name, its path name and its text.
struct TextResource
{
	const char* resourcePath;
	const char* name;
	const char* pathName;
	const char* text;
};
inline constexpr TextResource kTextResources[] = {
	{ "texts/credits", "Credits", "Assets/Resources/Texts/Credits.txt", "Vorlan\nA street, a house and a lamp.\n" },
};
}
