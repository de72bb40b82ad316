#include "Game/Content/Content.h"

#include <cstring>

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// The data folder inside the application bundle. The built-in resource file's
// path is given relative to the bundle, so inside the data folder it is the
// rest of that path.
const char* const kBundleDataFolder = "Data/";

std::string BuiltinResourceFileName()
{
	const std::string path = kDefaultResourcePath;
	Assert(path.compare(0, std::strlen(kBundleDataFolder), kBundleDataFolder) == 0);
	return path.substr(std::strlen(kBundleDataFolder));
}
}

std::vector<ContentFileRecipe> GetContentFileRecipes()
{
	// The player reads "mainData" from the data folder (its current directory)
	// and knows the built-in resource file as kResourcePath, which it maps
	// onto kDefaultResourcePath in the bundle.
	return {
		{ kResourcePath, BuiltinResourceFileName(), &BuildBuiltinResources },
		{ kMainData, kMainData, &BuildMainData },
	};
}

void BuildAllContent(DataBuilder& builder)
{
	for (const ContentFileRecipe& recipe : GetContentFileRecipes())
		recipe.build(builder.AddFile(recipe.pathName, recipe.fileName));
}
