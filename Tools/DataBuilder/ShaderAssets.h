#pragma once
// Shader assets made from fixed-function shader texts (at most two texture
// stages, no programs), and the materials that use them. The built-in
// resources' texts lie in Tools/DataBuilder/Shaders; a game keeps its own
// beside its content.
#include <string>

class DataBuilder;
class Shader;
namespace Vorlan
{
class Material;
}

// The folder of the built-in resources' shader texts (in the source tree).
std::string GetBuiltinShaderFolder();
// The text of the file at the path; empty (with a build error) when it
// cannot be read.
std::string ReadShaderText(const std::string& path);
// A shader asset of the text at the path, named after the file.
Shader* CreateShaderAsset(DataBuilder& builder, const std::string& path);
// A material of that shader with the shader's saved defaults.
Vorlan::Material* CreateMaterialAsset(DataBuilder& builder, Shader& shader, const std::string& sourcePath);
