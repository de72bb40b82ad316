// The built-in resource file: the engine's built-in shaders, textures,
// materials, font and meshes at their fixed file IDs. The engine finds each
// one by name through its table of (file ID, name, class); this file stores
// an object of that class at that file ID, row by row of the same table.
//
// Each resource is made from its class as it stands: a class that has no
// stored data of its own yet stores only what its bases store (a name). As a
// class gains its data, its resources gain it here with no change to the
// table. The default GUI skin (file ID 11000) is a script object and needs
// the script host; it is left out until that exists.
#include <string>

#include "Game/Content/Content.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// A resource object's own name: its lookup name without folders and
// extension ("GameSkin/box.png" is "box").
std::string ObjectName(const std::string& name)
{
	std::string result = name.substr(name.find_last_of('/') + 1);
	const size_t dot = result.find_last_of('.');
	return dot == std::string::npos ? result : result.substr(0, dot);
}
}

void BuildBuiltinResources(ContentFile& file)
{
	for (const BuiltinResourceRow& resource : GetBuiltinResourceRows())
	{
		const int classID = Object::StringToClassID(resource.className);
		if (classID == ClassID::kMonoBehaviour)
			continue;
		Object* object = file.GetBuilder().Create(classID);
		if (object == nullptr)
			continue;
		object->SetName(ObjectName(resource.name));
		file.Add(*object, resource.fileID);
	}
}
