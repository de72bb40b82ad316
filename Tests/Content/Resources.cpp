// The project's loadable resources: text assets stored in their own file,
// each listed in the resource manager of "mainData" under the lower-case path
// that the script API's resource loading is given.
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Content.h"
#include "Tests/Content/ContentNames.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

void BuildResources(ContentFile& file)
{
	ContentFile* mainData = file.GetBuilder().FindFile(kMainData);
	if (mainData == nullptr)
	{
		ErrorString("The resources are listed in 'mainData', which is not built before them");
		return;
	}
	for (const ContentNames::TextResource& resource : ContentNames::kTextResources)
	{
		TextAsset* text = file.GetBuilder().Create<TextAsset>();
		if (text == nullptr)
			continue;
		text->SetName(resource.name);
		text->SetScript(resource.text);
		text->SetPathName(resource.pathName);
		Content::AddResource(file, *text, resource.resourcePath, mainData);
	}
}
