#include "Game/Content/Shaders.h"

const std::vector<ContentShaderFile>& GetGameShaderFiles()
{
	static const char* const kOwn = VORLAN_CONTENT_DIR "/Shaders";
	static const std::vector<ContentShaderFile> kFiles = {
		{"Normal-Diffuse.shader", "Diffuse", nullptr},
		{"Normal-VertexLit.shader", "VertexLit", nullptr},
		{"Alpha-Diffuse.shader", "Transparent/Diffuse", nullptr},
		{"Particle-Additive.shader", "Particles/Additive", nullptr},
		{"GUI-Texture.shader", "Hidden/Internal-GUITexture", nullptr},
		{"Font.shader", "GUI/Text Shader", nullptr},
		{"Projector-Multiply.shader", "Projector/Multiply", nullptr},
		{"Skybox-SixFaces.shader", "Skybox/Six Faces", nullptr},
		{"Unlit.shader", "Vorlan/Unlit", kOwn},
		{"Unlit-Transparent.shader", "Vorlan/Unlit Transparent", kOwn},
		{"Unlit-Additive.shader", "Vorlan/Unlit Additive", kOwn},
		{"Unlit-Cutout.shader", "Vorlan/Unlit Cutout", kOwn},
	};
	return kFiles;
}
