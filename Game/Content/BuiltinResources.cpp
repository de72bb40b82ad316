// The built-in resource file: the engine's built-in shaders, textures,
// materials, font and meshes at their fixed file IDs. The engine finds each
// one by name through its table of (file ID, name, class); this file stores
// an object of that class at that file ID, row by row of the same table,
// named after the row's name as an asset is after its source.
//
// Each resource is made from its class as it stands: a class that has no
// stored data of its own yet stores only what its bases store (a name). As a
// class gains its data, its resources gain it here with no change to the
// table. The default GUI skin (file ID 11000) is a script object and needs
// the script host; it is left out until that exists.
#include "Game/Content/Content.h"
#include "Game/Content/ContentHelpers.h"
#include "Game/Content/Meshes.h"
#include "Game/Content/Textures.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Tools/DataBuilder/DataBuilder.h"

void BuildBuiltinResources(ContentFile& file)
{
	for (const BuiltinResourceRow& resource : GetBuiltinResourceRows())
	{
		const int classID = Object::StringToClassID(resource.className);
		if (classID == ClassID::kMonoBehaviour)
			continue;
		Object* object = Content::CreateAsset(file.GetBuilder(), classID, resource.name);
		if (object == nullptr)
			continue;
		if (classID == ClassID::kMesh)
			BuildPrimitiveMesh(resource.name, static_cast<Mesh&>(*object));
		if (object->IsDerivedFrom(ClassID::kTexture2D))
			MakeBuiltinTextureImage(static_cast<Texture2D&>(*object), resource.name);
		file.Add(*object, resource.fileID);
	}
}
