#pragma once
// The game's data files and the content function that fills each one. The
// builder makes every file of the list, in list order, then writes them all.
#include <string>
#include <vector>

#include "Runtime/Geometry/Color.h"

class ContentFile;
class DataBuilder;

struct ContentFileRecipe
{
	std::string pathName; // how the engine knows the file (references name it so)
	std::string fileName; // where it is written, relative to the data folder
	void (*build)(ContentFile& file);
};

// The global managers at file ID slot + 1, the scene managers likewise, then
// the first scene.
void BuildMainData(ContentFile& file);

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
// The built-in resources at their fixed file IDs.
void BuildBuiltinResources(ContentFile& file);
// The loadable resources, added to "mainData" after its scene and listed in
// its resource manager.
void AddResources(ContentFile& file);

// Every data file of the game.
std::vector<ContentFileRecipe> GetContentFileRecipes();
// Adds every file of the list to the builder and runs its content function.
void BuildAllContent(DataBuilder& builder);
