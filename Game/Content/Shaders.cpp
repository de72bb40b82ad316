#include "Game/Content/Shaders.h"

#include "Tools/DataBuilder/ShaderAssets.h"

const std::vector<GameShaderFile>& GetGameShaderFiles()
{
	static const std::vector<GameShaderFile> kFiles = {
		{"Normal-Diffuse.shader", "Diffuse", true},
		{"Normal-VertexLit.shader", "VertexLit", true},
		{"Alpha-Diffuse.shader", "Transparent/Diffuse", true},
		{"Particle-Additive.shader", "Particles/Additive", true},
		{"GUI-Texture.shader", "Hidden/Internal-GUITexture", false},
		{"Font.shader", "GUI/Text Shader", true},
		{"Projector-Multiply.shader", "Projector/Multiply", false},
		{"Skybox-SixFaces.shader", "Skybox/Six Faces", false},
		{"Unlit.shader", "Vorlan/Unlit", false},
		{"Unlit-Transparent.shader", "Vorlan/Unlit Transparent", false},
		{"Unlit-Additive.shader", "Vorlan/Unlit Additive", false},
		{"Unlit-Cutout.shader", "Vorlan/Unlit Cutout", false},
	};
	return kFiles;
}

std::string GetGameShaderFolder()
{
	return std::string(VORLAN_CONTENT_DIR) + "/Shaders";
}

std::string GetGameShaderPath(const GameShaderFile& file)
{
	return (file.builtin ? GetBuiltinShaderFolder() : GetGameShaderFolder()) + "/" + file.fileName;
}
