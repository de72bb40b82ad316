#pragma once
// What every content's "mainData" is made with: the managers at file ID
// slot + 1 with the content's tags, layers, levels and light, and the
// shader assets of a list of shader texts, stored among the shared assets
// and listed in the shader name map.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Geometry/Color.h"
#include "Tests/Content/Shaders.h"

class ContentFile;
class Shader;

// What the managers of "mainData" hold for the scene of level 0: the
// project's own tags and layers (after the built-in ones), the build's
// levels, and the scene's ambient light and fog.
struct LevelSetup
{
	std::vector<std::string> tags;
	std::vector<std::string> layers;
	std::vector<std::string> levels;
	ColorRGBAf ambient;
	bool fog;
	ColorRGBAf fogColor;
	float fogDensity;
};

// The tag and layer tables as the tag manager will store them: the built-in
// entries, then the project's own.
void DefineTagsAndLayers(const LevelSetup& setup);
// Every manager slot whose class is registered, at file ID slot + 1, made the
// way the engine makes a missing manager (produced, reset, named after its
// class) and then given the content's settings.
void AddManagers(ContentFile& file, const LevelSetup& setup);
// The shader assets of the list's texts, by the names their texts give;
// stored by AddShaders.
std::map<std::string, Shader*> CreateShaders(ContentFile& file, const std::vector<ContentShaderFile>& list);
// Stores the shaders in assets and lists each in the shader name map of
// file, in the list's order.
void AddShaders(ContentFile& file, ContentFile& assets, const std::map<std::string, Shader*>& shaders, const std::vector<ContentShaderFile>& list);
// The shared assets' file, which must be added before "mainData" (logged,
// and file itself, when it is not).
ContentFile& SharedAssets(ContentFile& file);
