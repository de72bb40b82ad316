#pragma once
// The game's data files and the content function that fills each one, made
// with the files and helpers of every content (Tests/Content/Content.h).
#include <map>
#include <string>
#include <vector>

#include "Tests/Content/Content.h"

class ContentFile;
class DataBuilder;
class Shader;

// The game's "mainData": the global managers at file ID slot + 1, the scene
// managers likewise, then the scene of level 0; the assets they use are
// stored in the shared assets' file. Its tags, layers and levels are those
// of the game's table of names (GameNames.h).
void BuildMainData(ContentFile& file);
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

// Stores a script asset for each of the game's script files
// (Game/Scripts/Sources.cmake) in the storing file (by default the file
// itself) and lists them with the game's script assembly in the file's
// script host manager (Content::AddScripts).
namespace Content
{
void AddGameScripts(ContentFile& file, ContentFile* storing = nullptr);
}

// What level 0 ("mainData") of the game's data holds.
enum class MainScene
{
	kGameStreet, // the game's street: the game's data
	kPlayerGallery, // the player's clips side by side: a test's golden picture
	kZombieGallery, // the zombie's clips and an emerging zombie: a golden picture
};

// The file of level 1 of the game's data, the menu (GameTitle.cpp).
inline constexpr const char* kMenuLevelFile = "level0";

// Every data file of the game, with the scene of level 0.
std::vector<ContentFileRecipe> GetGameFileRecipes(MainScene scene = MainScene::kGameStreet);
// Adds every file of the game's list to the builder and runs its content
// function.
void BuildAllGameContent(DataBuilder& builder, MainScene scene = MainScene::kGameStreet);
