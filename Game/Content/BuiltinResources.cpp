// The built-in resource file: the engine's built-in shaders, textures,
// materials, font and meshes at their fixed file IDs. The engine finds each
// one by name through its table of (file ID, name, class); this file stores
// an object of that class at that file ID.
//
// Each resource is made from its class as it stands: a class that has no
// stored data of its own yet stores only what its bases store (a name). As a
// class gains its data, its resources gain it here with no change to this
// table. The default GUI skin (file ID 11000) is a script object and needs
// the script host; it is left out until that exists.
#include <string>

#include "Game/Content/Content.h"
#include "Game/Content/Textures.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
struct BuiltinResource
{
	int fileID;
	const char* name;      // the lookup name
	const char* className; // the class it is registered as
};

// In the engine's registration order.
const BuiltinResource kBuiltinResources[] = {
	{ 6, "Normal-VertexLit.shader", "Shader" },
	{ 1, "Normal-DiffuseFast.shader", "Shader" },
	{ 7, "Normal-Diffuse.shader", "Shader" },
	{ 2, "Normal-Bumped.shader", "Shader" },
	{ 3, "Normal-Glossy.shader", "Shader" },
	{ 4, "Normal-BumpSpec.shader", "Shader" },
	{ 5, "Normal-DiffuseDetail.shader", "Shader" },
	{ 14, "Illumin-VertexLit.shader", "Shader" },
	{ 10, "Illumin-Diffuse.shader", "Shader" },
	{ 11, "Illumin-Bumped.shader", "Shader" },
	{ 12, "Illumin-Glossy.shader", "Shader" },
	{ 13, "Illumin-BumpSpec.shader", "Shader" },
	{ 24, "Reflect-VertexLit.shader", "Shader" },
	{ 25, "Reflect-BumpNolight.shader", "Shader" },
	{ 20, "Reflect-Diffuse.shader", "Shader" },
	{ 21, "Reflect-Bumped.shader", "Shader" },
	{ 26, "Reflect-BumpVertexLit.shader", "Shader" },
	{ 22, "Reflect-Glossy.shader", "Shader" },
	{ 23, "Reflect-BumpSpec.shader", "Shader" },
	{ 34, "Alpha-VertexLit.shader", "Shader" },
	{ 30, "Alpha-Diffuse.shader", "Shader" },
	{ 31, "Alpha-Bumped.shader", "Shader" },
	{ 32, "Alpha-Glossy.shader", "Shader" },
	{ 33, "Alpha-BumpSpec.shader", "Shader" },
	{ 50, "AlphaTest-VertexLit.shader", "Shader" },
	{ 51, "AlphaTest-Diffuse.shader", "Shader" },
	{ 52, "AlphaTest-Bumped.shader", "Shader" },
	{ 53, "AlphaTest-Glossy.shader", "Shader" },
	{ 54, "AlphaTest-BumpSpec.shader", "Shader" },
	{ 40, "Lightmap-VertexLit.shader", "Shader" },
	{ 41, "Lightmap-Diffuse.shader", "Shader" },
	{ 42, "Lightmap-Bumped.shader", "Shader" },
	{ 43, "Lightmap-Glossy.shader", "Shader" },
	{ 44, "Lightmap-BumpSpec.shader", "Shader" },
	{ 8, "Normal-Parallax.shader", "Shader" },
	{ 9, "Normal-ParallaxSpec.shader", "Shader" },
	{ 15, "Illumin-Parallax.shader", "Shader" },
	{ 16, "Illumin-ParallaxSpec.shader", "Shader" },
	{ 27, "Reflect-Parallax.shader", "Shader" },
	{ 28, "Reflect-ParallaxSpec.shader", "Shader" },
	{ 35, "Alpha-Parallax.shader", "Shader" },
	{ 36, "Alpha-ParallaxSpec.shader", "Shader" },
	{ 60, "Shadow-ScreenBlur.shader", "Shader" },
	{ 100, "Decal.shader", "Shader" },
	{ 101, "Flare.shader", "Shader" },
	{ 103, "skybox cubed.shader", "Shader" },
	{ 104, "skybox.shader", "Shader" },
	{ 200, "Particle Add.shader", "Shader" },
	{ 201, "Particle AddMultiply.shader", "Shader" },
	{ 202, "Particle AddSmooth.shader", "Shader" },
	{ 203, "Particle Alpha Blend.shader", "Shader" },
	{ 205, "Particle Multiply.shader", "Shader" },
	{ 206, "Particle MultiplyDouble.shader", "Shader" },
	{ 207, "Particle Premultiply Blend.shader", "Shader" },
	{ 208, "Particle VertexLit Blended.shader", "Shader" },
	{ 10001, "Soft.psd", "Texture2D" },
	{ 10100, "Arial Rounded Bold.ttf", "Material" },
	{ 10101, "Font.shader", "Shader" },
	{ 10102, "Arial Rounded Bold.ttf", "Font" },
	{ 10103, "Arial Rounded Bold.ttf", "Texture2D" },
	{ 10202, "Cube.mb", "Mesh" },
	{ 10206, "New-Cylinder.mb", "Mesh" },
	{ 10207, "New-Sphere.mb", "Mesh" },
	{ 10208, "New-Capsule.mb", "Mesh" },
	{ 10209, "New-Plane.mb", "Mesh" },
	{ 10200, "Sphere.mb", "Mesh" },
	{ 10203, "Cylinder.mb", "Mesh" },
	{ 10204, "Plane.mb", "Mesh" },
	{ 10205, "Capsule.mb", "Mesh" },
	{ 10300, "Default-Particle.psd", "Texture2D" },
	{ 10301, "Default-Particle.mat", "Material" },
	{ 10302, "Default-Diffuse.mat", "Material" },
	{ 10401, "EscToExit_back.png", "Texture2D" },
	{ 10402, "EscToExit_text.png", "Texture2D" },
	{ 10500, "TerrainShaders/Details/VertexLit.shader", "Shader" },
	{ 10501, "TerrainShaders/Details/WavingGrass.shader", "Shader" },
	{ 10502, "TerrainShaders/Details/WavingGrassBillboard.shader", "Shader" },
	{ 10503, "TerrainShaders/Splats/AddPassLightmap.shader", "Shader" },
	{ 10504, "TerrainShaders/Splats/AddPassVertexLit.shader", "Shader" },
	{ 10505, "TerrainShaders/Splats/FirstPassLightmap.shader", "Shader" },
	{ 10506, "TerrainShaders/Splats/FirstPassVertexLit.shader", "Shader" },
	{ 10507, "TerrainShaders/Trees/BillboardTree.shader", "Shader" },
	{ 10508, "TerrainShaders/Trees/SH-Tree Bark rendertex.shader", "Shader" },
	{ 10509, "TerrainShaders/Trees/SH-Tree Bark.shader", "Shader" },
	{ 10510, "TerrainShaders/Trees/SH-Tree Leaves rendertex.shader", "Shader" },
	{ 10511, "TerrainShaders/Trees/SH-Tree Leaves.shader", "Shader" },
	{ 10512, "TerrainShaders/Vegetation-TwoPassUnlit.shader", "Shader" },
	{ 10515, "TerrainShaders/Splats/BaseMapLightmap.shader", "Shader" },
	{ 10516, "TerrainShaders/Splats/BaseMapVertexLit.shader", "Shader" },
	{ 10517, "TerrainShaders/Splats/AddPassRealtime.shader", "Shader" },
	{ 10518, "TerrainShaders/Splats/FirstPassRealtime.shader", "Shader" },
	{ 10519, "TerrainShaders/Splats/BaseMapRealtime.shader", "Shader" },
	{ 11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour" },
	{ 11001, "GameSkin/box.png", "Texture2D" },
	{ 11002, "GameSkin/button active.png", "Texture2D" },
	{ 11003, "GameSkin/button hover.png", "Texture2D" },
	{ 11004, "GameSkin/button on hover.png", "Texture2D" },
	{ 11005, "GameSkin/button on.png", "Texture2D" },
	{ 11006, "GameSkin/button.png", "Texture2D" },
	{ 11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D" },
	{ 11008, "GameSkin/horizontal scrollbar.png", "Texture2D" },
	{ 11009, "GameSkin/horizontalslider.png", "Texture2D" },
	{ 11010, "GameSkin/slider thumb active.png", "Texture2D" },
	{ 11011, "GameSkin/slider thumb.png", "Texture2D" },
	{ 11012, "GameSkin/slidert humb hover.png", "Texture2D" },
	{ 11013, "GameSkin/toggle active.png", "Texture2D" },
	{ 11014, "GameSkin/toggle hover.png", "Texture2D" },
	{ 11015, "GameSkin/toggle on hover.png", "Texture2D" },
	{ 11016, "GameSkin/toggle on.png", "Texture2D" },
	{ 11017, "GameSkin/toggle on active.png", "Texture2D" },
	{ 11018, "GameSkin/toggle.png", "Texture2D" },
	{ 11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D" },
	{ 11020, "GameSkin/vertical scrollbar.png", "Texture2D" },
	{ 11021, "GameSkin/verticalslider.png", "Texture2D" },
	{ 11022, "GameSkin/window on.png", "Texture2D" },
	{ 11023, "GameSkin/window.png", "Texture2D" },
	{ 11024, "GameSkin/textfield.png", "Texture2D" },
	{ 11025, "GameSkin/textfield on.png", "Texture2D" },
	{ 11026, "GameSkin/textfield hover.png", "Texture2D" },
};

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
	for (const BuiltinResource& resource : kBuiltinResources)
	{
		const int classID = Object::StringToClassID(resource.className);
		if (classID == ClassID::kMonoBehaviour)
			continue;
		Object* object = file.GetBuilder().Create(classID);
		if (object == nullptr)
			continue;
		object->SetName(ObjectName(resource.name));
		if (object->IsDerivedFrom(ClassID::kTexture2D))
			MakeBuiltinTextureImage(static_cast<Texture2D&>(*object), resource.name);
		file.Add(*object, resource.fileID);
	}
}
