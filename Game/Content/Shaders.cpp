/*
 * Builds the shader list once, on the first call (the first scene's files, then four unlit shaders
 * of its own), and every later call returns that same list.
 */
#include "Game/Content/Shaders.h"

const std::vector<ContentShaderFile>& GetGameShaderFiles()
{
	// The first scene's shaders, then the game's own.
	static const std::vector<ContentShaderFile> kFiles = [] {
		// The folder of the game's own shader texts.
		static const char* const kOwn = VORLAN_CONTENT_DIR "/Shaders";
		std::vector<ContentShaderFile> files = GetFirstSceneShaderFiles();
		files.insert(files.end(), {
			{"Unlit.shader", "Vorlan/Unlit", kOwn},
			{"Unlit-Transparent.shader", "Vorlan/Unlit Transparent", kOwn},
			{"Unlit-Additive.shader", "Vorlan/Unlit Additive", kOwn},
			{"Unlit-Cutout.shader", "Vorlan/Unlit Cutout", kOwn},
		});
		return files;
	}();
	return kFiles;
}
