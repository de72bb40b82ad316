// The project's loadable resources: text assets stored in "mainData" after
// the scene, each listed in the resource manager under the lower-case path
// that the script API's resource loading is given.
#include "Game/Content/Content.h"
#include "Game/Content/ContentHelpers.h"
#include "Game/Content/ContentNames.h"
#include "Runtime/Misc/TextAsset.h"
#include "Tools/DataBuilder/DataBuilder.h"

void AddResources(ContentFile& file)
{
	for (const ContentNames::TextResource& resource : ContentNames::kTextResources)
	{
		TextAsset* text = file.GetBuilder().Create<TextAsset>();
		if (text == nullptr)
			continue;
		text->SetName(resource.name);
		text->SetScript(resource.text);
		text->SetPathName(resource.pathName);
		Content::AddResource(file, *text, resource.resourcePath);
	}
}
