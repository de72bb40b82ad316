#pragma once
// The names that the game's content gives its objects, each defined once
// here, beside those it shares with the engine's content
// (Tests/Content/ContentNames.h). Content functions use these constants,
// never literals, so a name that scripts also use has one spelling.
#include "Tests/Content/ContentNames.h"

namespace ContentNames
{
// The game's script assembly, as the script host's manager lists it: its
// file in the data folder and its identifier (index 2, the first script
// assembly).
inline constexpr const char* kGameAssembly = "VorlanGame.dll";
inline constexpr int kGameAssemblyIndex = 2;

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
}
