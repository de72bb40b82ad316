#pragma once
// The game's shaders: the engine's texts it needs (Tools/DataBuilder/Shaders)
// and its own, kept in Game/Content/Shaders.
#include <string>
#include <vector>

#include "Tests/Content/Shaders.h"

// Every shader text of the game, in the order the shader assets are made
// and listed.
const std::vector<ContentShaderFile>& GetGameShaderFiles();
