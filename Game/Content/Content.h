#pragma once
// The game's data files and the content function that fills each one. The
// builder makes every file of the list, in list order, then writes them all.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Geometry/Color.h"

class ContentFile;
class DataBuilder;
class Shader;

struct ContentFileRecipe
{
	std::string pathName; // how the engine knows the file (references name it so)
	std::string fileName; // where it is written, relative to the data folder
	void (*build)(ContentFile& file); // null: filled by the content functions of later files
};

// The file of the assets that the scenes use and the global managers list:
// the game's script assets and shaders, the first scene's meshes, textures
// and materials. They lie in a file of their own, not in a scene: loading a
// level turns the objects of its scene file into run-time objects that the
// next level load destroys, while these must stay the same objects for the
// whole run (the shader name map and the script host keep referring to them,
// and every level that uses one finds it again). Filled by the content of
// "mainData", which follows it.
inline constexpr const char* kSharedAssetsFileName = "sharedassets.assets";

// The global managers at file ID slot + 1, the scene managers likewise, then
// the scene of level 0; the assets they use are stored in the shared assets'
// file. The game's data holds the game's street: its tags, layers and levels
// are those of the game's table of names (GameNames.h). The engine tests'
// data holds the first scene instead, with its own tags, layers and levels,
// and lists the tests' script assembly after the game's (its scripts turn the
// first scene's lamp).
void BuildMainData(ContentFile& file);
void BuildFirstSceneMainData(ContentFile& file);
// The game's data with the gallery of the player's clips as level 0.
void BuildPlayerGalleryMainData(ContentFile& file);
void BuildZombieGalleryMainData(ContentFile& file);
// The game's street scene, stored in file, then the assets it uses (meshes,
// textures, materials of the game's shaders, found by the names their texts
// give), stored in assets.
void AddGameScene(ContentFile& file, ContentFile& assets, const std::map<std::string, Shader*>& shaders);
// The gallery of the player's clips: a copy of the player's figure held at
// the middle of each clip, in a grid seen by one camera; stored in file, the
// assets in assets.
void AddPlayerGallery(ContentFile& file, ContentFile& assets, const std::map<std::string, Shader*>& shaders);
// The first scene's game objects, stored in file, then the assets they use,
// stored in assets.
void AddFirstScene(ContentFile& file, ContentFile& assets, const std::map<std::string, Shader*>& shaders);

// The stored settings of the first scene's main camera: how it clears (a
// Camera::ClearMode), its background colour, its vertical field of view in
// degrees and its clip planes.
struct MainCameraSettings
{
	int clearFlags;
	ColorRGBAf background;
	float fieldOfView;
	float nearClip;
	float farClip;
};
extern const MainCameraSettings kMainCameraSettings;
// The first scene's light: its render settings (ambient light and fog), the
// sun (a directional light) and the street lamp's point light.
struct FirstSceneLighting
{
	ColorRGBAf ambient;
	bool fog;
	ColorRGBAf fogColor;
	float fogDensity;
	ColorRGBAf sunColor;
	float sunIntensity;
	ColorRGBAf lampColor;
	float lampRange;
};
extern const FirstSceneLighting kFirstSceneLighting;
// The file of the loadable resources. They lie in a file of their own, not in
// a scene: loading a level turns the objects of the scene files into
// run-time objects that the next level load destroys, while the resources
// must stay loadable for the whole run.
inline constexpr const char* kResourcesFileName = "resources.assets";
// The loadable resources, each listed in the resource manager of "mainData"
// (built before this file).
void BuildResources(ContentFile& file);

// Stores a script asset for each of the game's script files
// (Game/Scripts/Sources.cmake) in the storing file (by default the file
// itself) and lists them with the game's script assembly in the file's
// script host manager (Content::AddScripts).
namespace Content
{
void AddGameScripts(ContentFile& file, ContentFile* storing = nullptr);
}

// What level 0 ("mainData") holds.
enum class MainScene
{
	kGameStreet, // the game's street: the game's data
	kFirstScene, // the engine's first scene: the data the engine's tests run on
	kPlayerGallery, // the player's clips side by side: a test's golden picture
	kZombieGallery, // the zombie's clips and an emerging zombie: a golden picture
};

// The file of level 1 of the game's data, the menu (GameTitle.cpp).
inline constexpr const char* kMenuLevelFile = "level0";

// Every data file of the game, with the scene of level 0.
std::vector<ContentFileRecipe> GetContentFileRecipes(MainScene scene = MainScene::kGameStreet);
// Adds every file of the list to the builder and runs its content function.
void BuildAllContent(DataBuilder& builder, MainScene scene = MainScene::kGameStreet);
