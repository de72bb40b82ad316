#pragma once
// The game's shaders: fixed-function shader texts (at most two texture
// stages, no programs), made into shader assets with the data builder's
// shader helpers (Tools/DataBuilder/ShaderAssets.h). The game uses the
// built-in resources' texts it needs (Tools/DataBuilder/Shaders) and keeps
// its own in Game/Content/Shaders.
#include <string>
#include <vector>

struct GameShaderFile
{
	const char* fileName;   // in the built-in folder or the game's own
	const char* shaderName; // the name its text gives
	bool builtin;           // a text of the built-in resources
};

// Every shader text of the game.
const std::vector<GameShaderFile>& GetGameShaderFiles();
// The folder of the game's own shader texts (in the source tree).
std::string GetGameShaderFolder();
// Where the text of a file of the list lies.
std::string GetGameShaderPath(const GameShaderFile& file);
