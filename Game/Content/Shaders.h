#pragma once
// The game's shaders: fixed-function shader texts kept in Game/Content/Shaders
// (at most two texture stages, no programs), made into shader assets, and
// the materials that use them.
#include <string>
#include <vector>

class DataBuilder;
class Shader;
namespace Vorlan
{
class Material;
}

struct GameShaderFile
{
	const char* fileName;   // in Game/Content/Shaders
	const char* shaderName; // the name its text gives
};

// Every shader text of the game.
const std::vector<GameShaderFile>& GetGameShaderFiles();
// The folder of the shader texts (in the source tree).
std::string GetShaderTextFolder();
// The text of a file of the folder; empty (with a build error) when it
// cannot be read.
std::string ReadShaderText(const std::string& fileName);
// A shader asset of that text, named after the file.
Shader* CreateShaderAsset(DataBuilder& builder, const std::string& fileName);
// A material of that shader with the shader's saved defaults.
Vorlan::Material* CreateMaterialAsset(DataBuilder& builder, Shader& shader, const std::string& sourcePath);
