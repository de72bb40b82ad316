// The built-in resource file: the engine's built-in shaders, textures,
// materials, font and meshes at their fixed file IDs. The engine finds each
// one by name through its table of (file ID, name, class); this file stores
// an object of that class at that file ID, row by row of the same table,
// named after the row's name as an asset is after its source.
//
// Each resource is made from its class as it stands: a class that has no
// stored data of its own yet stores only what its bases store (a name). As a
// class gains its data, its resources gain it here with no change to the
// table. The default GUI skin (file ID 11000) is a script object of the
// engine's built-in script GUISkin: it needs the script host with every
// script assembly of the build loaded, so the content adds it afterwards
// with BuildBuiltinSkin (Tools/DataBuilder/BuiltinSkin.cpp); its textures'
// images are drawn here.
//
// Shaders take their text from Tools/DataBuilder/Shaders where there is
// one; every other built-in shader row holds the "Diffuse" text under the
// row's own name, so that each loads as a working lit shader. The built-in
// materials use the shaders of the same file.
#include "Tools/DataBuilder/BuiltinResources.h"

#include <map>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"
#include "Tools/DataBuilder/BuiltinSkin.h"
#include "Tools/DataBuilder/BuiltinTextures.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ShaderAssets.h"

namespace
{
// The built-in shader rows that have a text of their own.
const struct
{
	const char* row;
	const char* file;
} kBuiltinShaderTexts[] = {
	{"Normal-Diffuse.shader", "Normal-Diffuse.shader"},
	{"Normal-VertexLit.shader", "Normal-VertexLit.shader"},
	{"Alpha-Diffuse.shader", "Alpha-Diffuse.shader"},
	{"Particle Add.shader", "Particle-Additive.shader"},
	{"Font.shader", "Font.shader"},
};

// The built-in materials: their shader row and their main texture row
// (null: none).
const struct
{
	const char* row;
	const char* shader;
	const char* texture;
} kBuiltinMaterials[] = {
	{"Default-Diffuse.mat", "Normal-Diffuse.shader", nullptr},
	{"Default-Particle.mat", "Particle Add.shader", "Default-Particle.psd"},
	{"Arial Rounded Bold.ttf", "Font.shader", "Arial Rounded Bold.ttf"},
};

std::string BuiltinShaderText(const std::string& row)
{
	for (const auto& text : kBuiltinShaderTexts)
	{
		if (row == text.row)
			return ReadShaderText(GetBuiltinShaderFolder() + "/" + text.file);
	}
	std::string text = ReadShaderText(GetBuiltinShaderFolder() + "/Normal-Diffuse.shader");
	const std::string name = "Shader \"Diffuse\"";
	const std::string::size_type at = text.find(name);
	if (at != std::string::npos)
		text.replace(at, name.size(), "Shader \"" + Content::AssetName(row) + "\"");
	return text;
}

// The font, its texture and its material share the row name.
const char* const kBuiltinFontRow = "Arial Rounded Bold.ttf";

Object* FindRow(const std::map<std::string, Object*>& made, const char* row, int classID)
{
	const std::map<std::string, Object*>::const_iterator found = made.find(std::string(row) + "/" + std::to_string(classID));
	return found != made.end() ? found->second : nullptr;
}
}

void BuildBuiltinResources(ContentFile& file)
{
	std::map<std::string, Object*> made;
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
		if (object->IsDerivedFrom(ClassID::kTexture2D) && !MakeBuiltinTextureImage(static_cast<Texture2D&>(*object), resource.name))
			MakeSkinTextureImage(static_cast<Texture2D&>(*object), resource.name);
		if (classID == ClassID::kShader && !static_cast<Shader&>(*object).SetScript(BuiltinShaderText(resource.name)))
			ErrorString(std::string("The built-in shader ") + resource.name + " does not parse");
		made[std::string(resource.name) + "/" + std::to_string(classID)] = object;
		file.Add(*object, resource.fileID);
	}

	// The font and its texture, before the font's material binds the texture.
	Font* font = static_cast<Font*>(FindRow(made, kBuiltinFontRow, ClassID::kFont));
	Texture2D* fontTexture = static_cast<Texture2D*>(FindRow(made, kBuiltinFontRow, ClassID::kTexture2D));
	Vorlan::Material* fontMaterial = static_cast<Vorlan::Material*>(FindRow(made, kBuiltinFontRow, ClassID::kMaterial));
	if (font != nullptr && fontTexture != nullptr && BuildBuiltinFont(VORLAN_BUILTIN_FONT_FACE, *font, *fontTexture))
		font->SetMaterial(fontMaterial);

	for (const auto& entry : kBuiltinMaterials)
	{
		Vorlan::Material* material = static_cast<Vorlan::Material*>(FindRow(made, entry.row, ClassID::kMaterial));
		Shader* shader = static_cast<Shader*>(FindRow(made, entry.shader, ClassID::kShader));
		if (material == nullptr || shader == nullptr)
			continue;
		material->SetShader(shader);
		if (entry.texture != nullptr)
		{
			// A texture without an image is left unbound.
			Texture* texture = static_cast<Texture*>(FindRow(made, entry.texture, ClassID::kTexture2D));
			if (texture != nullptr && texture->GetDimension() == kTexDim2D)
				material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), texture);
		}
	}
}
