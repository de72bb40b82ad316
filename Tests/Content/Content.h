#pragma once
// The data files that content functions fill, and the engine's own content:
// the first scene, which the engine's tests, the player's pixel tests and
// the benchmarks run on. The builder makes every file of a list, in list
// order, then writes them all. A game's content (Game/Content) builds its
// own list from the same files and helpers.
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
// the script assets and shaders, the scene's meshes, textures and
// materials. They lie in a file of their own, not in a scene: loading a
// level turns the objects of its scene file into run-time objects that the
// next level load destroys, while these must stay the same objects for the
// whole run (the shader name map and the script host keep referring to them,
// and every level that uses one finds it again). Filled by the content of
// "mainData", which follows it.
inline constexpr const char* kSharedAssetsFileName = "sharedassets.assets";

// The global managers at file ID slot + 1, the scene managers likewise, then
// the scene of level 0; the assets they use are stored in the shared assets'
// file. The engine tests' data holds the first scene, with its own tags,
// layers and levels, and lists the tests' script assembly (its scripts turn
// the first scene's lamp).
void BuildFirstSceneMainData(ContentFile& file);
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

// The data files of a content whose "mainData" buildMainData fills: the
// built-in resources, the shared assets, "mainData" and the resources; the
// files named in levelsBefore (filled by the content of "mainData", their
// assets the shared ones) come right before "mainData", so that they exist
// when its content runs.
std::vector<ContentFileRecipe> GetContentFileRecipes(void (*buildMainData)(ContentFile&), const std::vector<std::string>& levelsBefore = {});
// Every data file of the engine tests' data, with the first scene as level 0.
std::vector<ContentFileRecipe> GetFirstSceneFileRecipes();
// Adds every file of the list to the builder and runs its content function.
void BuildAllContent(DataBuilder& builder, const std::vector<ContentFileRecipe>& recipes);
