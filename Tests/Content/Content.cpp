#include "Tests/Content/Content.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/DataBuilder/BuiltinResources.h"
#include "Tools/DataBuilder/BuiltinSkin.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

std::vector<ContentFileRecipe> GetContentFileRecipes(void (*buildMainData)(ContentFile&), const std::vector<std::string>& levelsBefore)
{
	// The player reads "mainData" from the data folder and knows the built-in
	// resource file as kResourcePath, which it maps onto the file of that
	// name beside "mainData". The shared assets come before "mainData", whose
	// content fills them; the resources follow "mainData", whose resource
	// manager lists them.
	std::vector<ContentFileRecipe> recipes = {
		{ kResourcePath, kDefaultResourceFileName, &BuildBuiltinResources },
		{ kSharedAssetsFileName, kSharedAssetsFileName, nullptr },
	};
	for (const std::string& level : levelsBefore)
		recipes.push_back({ level, level, nullptr });
	recipes.push_back({ kMainData, kMainData, buildMainData });
	recipes.push_back({ kResourcesFileName, kResourcesFileName, &BuildResources });
	return recipes;
}

std::vector<ContentFileRecipe> GetFirstSceneFileRecipes()
{
	return GetContentFileRecipes(&BuildFirstSceneMainData);
}

void BuildAllContent(DataBuilder& builder, const std::vector<ContentFileRecipe>& recipes)
{
	// Shader texts are parsed, and so checked, for the device the data is
	// made for.
	gGraphicsCaps.InitGLES();
	for (const ContentFileRecipe& recipe : recipes)
	{
		ContentFile& file = builder.AddFile(recipe.pathName, recipe.fileName);
		if (recipe.build != nullptr)
			recipe.build(file);
	}
	// The built-in GUI skin, once the content's scripts are loaded with the
	// engine's.
	if (ContentFile* resources = builder.FindFile(kResourcePath))
		BuildBuiltinSkin(*resources);
}
