/*
 * Makes shader and material assets for the data from shader text files. CreateShaderAsset reads
 * the file through ReadShaderText and hands the text to a new shader, while CreateMaterialAsset
 * binds a new material to a shader made before it.
 */
#include "Tools/DataBuilder/ShaderAssets.h"

#include <fstream>
#include <sstream>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

std::string GetBuiltinShaderFolder()
{
	// The folder is fixed by the build as a compile-time definition.
	return VORLAN_BUILTIN_SHADER_DIR;
}

std::string ReadShaderText(const std::string& path)
{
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

Shader* CreateShaderAsset(DataBuilder& builder, const std::string& path)
{
	Shader* shader = Content::CreateAsset<Shader>(builder, path);
	if (shader == nullptr)
		return nullptr;
	// An unreadable file gives empty text, which is still passed to the shader; both errors are
	// logged, and the shader is returned either way.
	if (!shader->SetScript(ReadShaderText(path)))
		ErrorString("The shader text " + GetLastPathNameComponent(path) + " does not parse");
	return shader;
}

Vorlan::Material* CreateMaterialAsset(DataBuilder& builder, Shader& shader, const std::string& sourcePath)
{
	Vorlan::Material* material = Content::CreateAsset<Vorlan::Material>(builder, sourcePath);
	// A null result from CreateAsset is passed back with no shader set.
	if (material != nullptr)
		material->SetShader(&shader);
	return material;
}
