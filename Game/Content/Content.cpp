#include "Game/Content/Content.h"

#include "Game/Content/ContentNames.h"
#include "Game/Content/GameScripts.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/DataBuilder/BuiltinResources.h"
#include "Tools/DataBuilder/BuiltinSkin.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
void (*MainDataContent(MainScene scene))(ContentFile&)
{
	switch (scene)
	{
	case MainScene::kFirstScene:
		return &BuildFirstSceneMainData;
	case MainScene::kPlayerGallery:
		return &BuildPlayerGalleryMainData;
	case MainScene::kZombieGallery:
		return &BuildZombieGalleryMainData;
	case MainScene::kGameStreet:
		break;
	}
	return &BuildMainData;
}
}

std::vector<ContentFileRecipe> GetContentFileRecipes(MainScene scene)
{
	// The player reads "mainData" from the data folder and knows the built-in
	// resource file as kResourcePath, which it maps onto the file of that
	// name beside "mainData". The shared assets come before "mainData", whose
	// content fills them; the resources follow "mainData", whose resource
	// manager lists them.
	std::vector<ContentFileRecipe> recipes = {
		{ kResourcePath, kDefaultResourceFileName, &BuildBuiltinResources },
		{ kSharedAssetsFileName, kSharedAssetsFileName, nullptr },
		{ kMainData, kMainData, MainDataContent(scene) },
		{ kResourcesFileName, kResourcesFileName, &BuildResources },
	};
	// The game's second level, the menu, filled by the street's content
	// (its assets are the street's): before "mainData", so that it exists
	// when the street's content runs.
	if (scene != MainScene::kFirstScene)
		recipes.insert(recipes.begin() + 2, { kMenuLevelFile, kMenuLevelFile, nullptr });
	return recipes;
}

void BuildAllContent(DataBuilder& builder, MainScene scene)
{
	// Shader texts are parsed, and so checked, for the device the data is
	// made for.
	gGraphicsCaps.InitGLES();
	for (const ContentFileRecipe& recipe : GetContentFileRecipes(scene))
	{
		ContentFile& file = builder.AddFile(recipe.pathName, recipe.fileName);
		if (recipe.build != nullptr)
			recipe.build(file);
	}
	// The built-in GUI skin, once the game's scripts are loaded with the
	// engine's.
	if (ContentFile* resources = builder.FindFile(kResourcePath))
		BuildBuiltinSkin(*resources);
}

void Content::AddGameScripts(ContentFile& file, ContentFile* storing)
{
	Content::AddScripts(file, ContentNames::kGameAssemblyIndex, ContentNames::kGameAssembly, kGameScriptFiles, storing);
}
