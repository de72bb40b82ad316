// The project's loadable resources: text assets stored in "mainData" after
// the scene, each listed in the resource manager under the lower-case path
// that the script API's resource loading is given.
#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/DataBuilder.h"

void AddResources(ContentFile& file)
{
	// The resource manager is the manager of its slot, at file ID slot + 1.
	const std::map<int, int>& objects = file.GetObjects();
	const std::map<int, int>::const_iterator stored = objects.find(ManagerContext::kResourceManager + 1);
	Object* object = stored != objects.end() ? Object::IDToPointer(stored->second) : nullptr;
	Assert(object != nullptr && object->IsDerivedFrom(ClassID::kResourceManager));
	if (object == nullptr || !object->IsDerivedFrom(ClassID::kResourceManager))
		return;
	ResourceManager& manager = static_cast<ResourceManager&>(*object);

	for (const ContentNames::TextResource& resource : ContentNames::kTextResources)
	{
		TextAsset* text = file.GetBuilder().Create<TextAsset>();
		if (text == nullptr)
			continue;
		text->SetName(resource.name);
		text->SetScript(resource.text);
		text->SetPathName(resource.pathName);
		file.Add(*text);
		manager.m_Container.insert(ResourceManager::Container::value_type(ToLower(resource.resourcePath), PPtr<Object>(text)));
	}
}
