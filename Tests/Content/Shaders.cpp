/*
 * Lists the first scene's shader texts and resolves the path of each text.
 */
#include "Tests/Content/Shaders.h"

#include "Tools/DataBuilder/ShaderAssets.h"

const std::vector<ContentShaderFile>& GetFirstSceneShaderFiles()
{
	// A function-local static, built on the first call, so every caller gets the same vector in
	// the same order.
	static const std::vector<ContentShaderFile> kFiles = {
		{"Normal-Diffuse.shader", "Diffuse", nullptr},
		{"Normal-VertexLit.shader", "VertexLit", nullptr},
		{"Alpha-Diffuse.shader", "Transparent/Diffuse", nullptr},
		{"Particle-Additive.shader", "Particles/Additive", nullptr},
		{"GUI-Texture.shader", "Hidden/Internal-GUITexture", nullptr},
		{"Font.shader", "GUI/Text Shader", nullptr},
		{"Projector-Multiply.shader", "Projector/Multiply", nullptr},
		{"Skybox-SixFaces.shader", "Skybox/Six Faces", nullptr},
	};
	return kFiles;
}

std::string GetContentShaderPath(const ContentShaderFile& file)
{
	// A null folder falls back to the built-in folder, so "Normal-Diffuse.shader" lies at that
	// folder plus "/Normal-Diffuse.shader".
	return (file.folder != nullptr ? std::string(file.folder) : GetBuiltinShaderFolder()) + "/" + file.fileName;
}
