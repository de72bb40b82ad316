#pragma once
// Test data and set-up shared by the scene-effect tests, benchmarks and fuzz
// targets: the game's shader texts, a cookie texture with a dark cross,
// single-colour textures, a quad mesh, and the managers the cameras render with, over a
// device whose GL does nothing. Needs VORLAN_SOURCE_DIR (the source root).
#include <fstream>
#include <sstream>
#include <string>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace SceneEffectsTesting
{
// The cookie's size in texels, and the shade of its cross (a multiplier).
const int kCookieSize = 16;
const float kCrossShade = 0.25F;

// The text of a shader file of the engine's (Tools/DataBuilder/Shaders).
inline std::string ReadEngineShaderText(const std::string& fileName)
{
	std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/Tools/DataBuilder/Shaders/" + fileName, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The text of the engine's "Projector/Multiply" shader.
inline std::string ReadCookieShaderText()
{
	return ReadEngineShaderText("Projector-Multiply.shader");
}

// 2 x 2 texels of the colour, clamped.
inline void MakeSingleColourTexture(Texture2D& texture, const ColorRGBAf& colour)
{
	texture.InitTexture(2, 2, kTexFormatARGB32);
	for (int y = 0; y < 2; ++y)
	{
		for (int x = 0; x < 2; ++x)
			texture.SetPixel(0, x, y, colour);
	}
	texture.SetWrapMode(kTexWrapClamp);
	texture.UpdateImageData();
}

// White, with a cross of the shade through the middle: texel rows and
// columns 7 and 8, from texel 2 to texel 13, so that a white border of two
// texels is left on every side (the clamped coordinates outside the
// projector's frustum read white). Clamped, point-sampled.
inline void MakeCrossCookie(Texture2D& texture)
{
	texture.InitTexture(kCookieSize, kCookieSize, kTexFormatARGB32);
	for (int y = 0; y < kCookieSize; ++y)
	{
		for (int x = 0; x < kCookieSize; ++x)
		{
			const bool inside = x >= 2 && x <= 13 && y >= 2 && y <= 13;
			const bool bar = x == 7 || x == 8 || y == 7 || y == 8;
			const float value = inside && bar ? kCrossShade : 1.0F;
			texture.SetPixel(0, x, y, ColorRGBAf(value, value, value, 1.0F));
		}
	}
	texture.SetWrapMode(kTexWrapClamp);
	texture.SetFilterMode(kTexFilterNearest);
	texture.UpdateImageData();
}

// A material of the shader text; the shader and the material live until
// destroyed.
inline Vorlan::Material& MakeMaterial(const std::string& text)
{
	Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
	shader->SetScript(text);
	return *Vorlan::Material::CreateMaterial(*shader, 0);
}

// A material of the cookie shader with the cross cookie.
inline Vorlan::Material& MakeCookieMaterial()
{
	Vorlan::Material& cookie = MakeMaterial(ReadCookieShaderText());
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	MakeCrossCookie(*texture);
	cookie.SetTexture(DuvaveViz::FastPropertyName("_ShadowTex"), texture);
	return cookie;
}

// A square of 2 half x 2 half units at z = 0 around the origin, one submesh,
// wound clockwise as a camera looking down +z sees it (a front face for the
// device).
inline Mesh* MakeQuadMesh(float half)
{
	Mesh* quad = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	const Vector3f vertices[] = {Vector3f(-half, -half, 0), Vector3f(half, -half, 0), Vector3f(-half, half, 0), Vector3f(half, half, 0)};
	const UInt16 triangles[] = {0, 2, 1, 2, 3, 1};
	quad->SetVertices(vertices, 4);
	quad->SetSubMeshCount(1);
	quad->SetTriangles(triangles, 6, 0, false);
	quad->RecalculateBounds();
	return quad;
}

// A new active game object with a mesh filter and a mesh renderer drawing
// the mesh with the material, at the position.
inline Vorlan::GameObject& MakeReceiver(Mesh& mesh, Vorlan::Material& material, const Vector3f& position)
{
	Vorlan::GameObject& go = *CreateGameObject("Receiver", "Transform", "MeshFilter", "MeshRenderer", nullptr);
	TransformOf(go).SetPosition(position);
	static_cast<MeshFilter*>(go.QueryComponentImplementation(ClassID::kMeshFilter))->SetSharedMesh(&mesh);
	static_cast<MeshRenderer*>(go.QueryComponentImplementation(ClassID::kMeshRenderer))->SetMaterial(&material, 0);
	return go;
}

// The object model, a device over GL functions that do nothing, the shader
// library, and a render manager (window 320 x 480), scene and render
// settings in their context slots, for the rest of the process. Returns the
// render manager.
inline RenderManager& InstallNullDeviceRendering()
{
	InitializeObjectModelForTests();
	gGraphicsCaps.InitGLES();
	SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
	DuvaveViz::InitDuvaveViz();
	RenderManager* manager = static_cast<RenderManager*>(CreateManager(ClassID::kRenderManager));
	GetManagerContext().m_Managers[ManagerContext::kRenderManager] = manager;
	manager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
	GetManagerContext().m_Managers[ManagerContext::kScene] = CreateManager(ClassID::kScene);
	GetManagerContext().m_Managers[ManagerContext::kRenderSettings] = CreateManager(ClassID::kRenderSettings);
	return *manager;
}
}
