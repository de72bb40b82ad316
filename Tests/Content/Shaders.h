#pragma once
// The shader texts a content makes shader assets of: fixed-function texts
// (at most two texture stages, no programs), made into assets with the data
// builder's shader helpers (Tools/DataBuilder/ShaderAssets.h). The engine's
// texts lie in Tools/DataBuilder/Shaders (the built-in resources use some of
// them); a game may keep its own beside its content.
#include <string>
#include <vector>

struct ContentShaderFile
{
	const char* fileName;   // in the engine's folder or the given one
	const char* shaderName; // the name its text gives
	const char* folder;     // null: the engine's texts (Tools/DataBuilder/Shaders)
};

// Every shader text of the first scene's data, in the order the shader
// assets are made and listed.
const std::vector<ContentShaderFile>& GetFirstSceneShaderFiles();
// Where the text of a file of a list lies.
std::string GetContentShaderPath(const ContentShaderFile& file);
