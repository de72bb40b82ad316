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

// The scripts the content puts on game objects, by class name (each the
// name of its file in Game/Scripts).
inline constexpr const char* kSpinnerScript = "Spinner";

// The build's levels, in build order: level 0 is the scene stored in
// "mainData".
inline constexpr const char* kLevels[] = { "Street" };

// The project's own tags, numbered from the first user tag (20000) in this
// order: the tag manager stores them as a list and gives stored tag i the
// number 20000 + i when it is read.
inline constexpr const char* kTagZombie = "Zombie";
inline constexpr const char* kTagHouse = "House";
inline constexpr const char* kTagStreetProp = "StreetProp";
inline constexpr const char* kUserTags[] = { kTagZombie, kTagHouse, kTagStreetProp };

// The built-in tags the content uses.
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagMainCamera = "MainCamera";

// The built-in layer the content uses.
inline constexpr const char* kLayerDefault = "Default";

// The project's named layers, from the first user layer (8) in this order.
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
