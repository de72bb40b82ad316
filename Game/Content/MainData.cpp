// The game's "mainData": the managers with the game's tags, layers and
// levels (from the game's table of names), the game's scripts and shaders,
// and the scene of level 0, made with the helpers of every content's
// "mainData" (Tests/Content/MainData.h).
#include <map>
#include <string>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/GameNames.h"
#include "Game/Content/GameZombie.h"
#include "Game/Content/Shaders.h"
#include "Tests/Content/MainData.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// The game's street at dusk: blue evening light, no fog.
const ColorRGBAf kStreetAmbient(0.36F, 0.33F, 0.46F, 1.0F);

LevelSetup GameStreetSetup()
{
	return LevelSetup{ GameNames::GetList("Tags"), GameNames::GetList("Layers"), GameNames::GetList("Levels"), kStreetAmbient, false, kStreetAmbient, 0.0F };
}

// The game's data, with level 0 made by addScene.
void BuildGameMainData(ContentFile& file, void (*addScene)(ContentFile&, ContentFile&, const std::map<std::string, Shader*>&))
{
	ContentFile& assets = SharedAssets(file);
	// The game's scripts first: the table of names is read from them.
	file.GetBuilder().LoadScriptAssemblies({ ContentNames::kGameAssembly });
	const LevelSetup setup = GameStreetSetup();
	DefineTagsAndLayers(setup);
	AddManagers(file, setup);
	Content::AddGameScripts(file, &assets);
	const std::map<std::string, Shader*> shaders = CreateShaders(file, GetGameShaderFiles());
	addScene(file, assets, shaders);
	AddShaders(file, assets, shaders, GetGameShaderFiles());
}
}

void BuildMainData(ContentFile& file)
{
	BuildGameMainData(file, &AddGameScene);
}

void BuildPlayerGalleryMainData(ContentFile& file)
{
	BuildGameMainData(file, &AddPlayerGallery);
}

void BuildZombieGalleryMainData(ContentFile& file)
{
	BuildGameMainData(file, &AddZombieGallery);
}
