#include "Game/Content/Content.h"

#include "Game/Content/ContentNames.h"
#include "Game/Content/GameScripts.h"
#include "Tools/DataBuilder/ContentHelpers.h"

namespace
{
void (*MainDataContent(MainScene scene))(ContentFile&)
{
	switch (scene)
	{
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

std::vector<ContentFileRecipe> GetGameFileRecipes(MainScene scene)
{
	// The game's second level, the menu, filled by the street's content
	// (its assets are the street's): before "mainData", so that it exists
	// when the street's content runs.
	return GetContentFileRecipes(MainDataContent(scene), { kMenuLevelFile });
}

void BuildAllGameContent(DataBuilder& builder, MainScene scene)
{
	BuildAllContent(builder, GetGameFileRecipes(scene));
}

void Content::AddGameScripts(ContentFile& file, ContentFile* storing)
{
	Content::AddScripts(file, ContentNames::kGameAssemblyIndex, ContentNames::kGameAssembly, kGameScriptFiles, storing);
}
