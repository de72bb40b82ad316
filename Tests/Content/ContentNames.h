#pragma once
// The names that the engine's content (the first scene) gives its objects,
// tags and layers, and the names a game's content shares with it (the
// player settings, the figure's bones, the loadable texts), each defined
// once here. Content functions use these constants, never literals, so a
// name that scripts also use has one spelling.

namespace ContentNames
{
// The player settings.
inline constexpr const char* kCompanyName = "Vorlan";
inline constexpr const char* kProductName = "Vorlan";

// The engine tests' script assembly, as the script host's manager lists it
// in their data (index 2, the first script assembly), and its scripts that
// the first scene carries, by file (each class named like its file): the
// one that turns the street lamp.
inline constexpr const char* kTestAssembly = "VorlanTests.dll";
inline constexpr int kTestAssemblyIndex = 2;
inline constexpr const char* kFirstSceneScriptFiles[] = { "Managed/Tests/Fixtures/Spinner.cs" };
inline constexpr const char* kSpinnerScript = "Spinner";

// The first scene's data: the build's levels, in build order (level 0 is
// the scene stored in "mainData"). A game's data takes its own.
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
