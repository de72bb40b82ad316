#include "Game/Content/Shaders.h"

#include <fstream>
#include <sstream>

#include "Game/Content/ContentHelpers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataBuilder/DataBuilder.h"

const std::vector<GameShaderFile>& GetGameShaderFiles()
{
	static const std::vector<GameShaderFile> kFiles = {
		{"Normal-Diffuse.shader", "Diffuse"},
		{"Normal-VertexLit.shader", "VertexLit"},
		{"Alpha-Diffuse.shader", "Transparent/Diffuse"},
		{"Particle-Additive.shader", "Particles/Additive"},
		{"GUI-Texture.shader", "Hidden/Internal-GUITexture"},
		{"Font.shader", "GUI/Text Shader"},
		{"Projector-Multiply.shader", "Projector/Multiply"},
	};
	return kFiles;
}

std::string GetShaderTextFolder()
{
	return std::string(VORLAN_CONTENT_DIR) + "/Shaders";
}

std::string ReadShaderText(const std::string& fileName)
{
	const std::string path = GetShaderTextFolder() + "/" + fileName;
	std::ifstream in(path, std::ios::binary);
	if (!in)
	{
		ErrorString("Could not read the shader text " + path);
		return std::string();
	}
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

Shader* CreateShaderAsset(DataBuilder& builder, const std::string& fileName)
{
	Shader* shader = Content::CreateAsset<Shader>(builder, fileName);
	if (shader == nullptr)
		return nullptr;
	if (!shader->SetScript(ReadShaderText(fileName)))
		ErrorString("The shader text " + fileName + " does not parse");
	return shader;
}

Vorlan::Material* CreateMaterialAsset(DataBuilder& builder, Shader& shader, const std::string& sourcePath)
{
	Vorlan::Material* material = Content::CreateAsset<Vorlan::Material>(builder, sourcePath);
	if (material != nullptr)
		material->SetShader(&shader);
	return material;
}
