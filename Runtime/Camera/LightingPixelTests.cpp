// Lit and fogged objects drawn through the cameras, culling and the render
// queue on the shell's headless surface (320 x 480, RGB565), read back:
// the face a directional light shines on is brighter than the one it does
// not reach, and fog darkens a far object toward the fog colour.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Shaders/ShaderInterface.h"

namespace
{
using namespace RenderLoopTesting;

typedef SurfacePixel Pixel;

// The shader applied last, as the mesh drawing asks for it: the passes'
// own fixed-function channels.
class CodeShaderChannels : public ShaderInterface
{
public:
	Shader* GetCurrentShader() override { return current; }
	unsigned GetSourceChannelsMask(Shader&, int) override { return pass != nullptr ? pass->GetChannels().GetSourceMap() : 0; }
	const DuvaveViz::ChannelAssigns& GetChannels(Shader&) override { return pass->GetChannels(); }

	Shader* current = nullptr;
	DuvaveViz::Pass* pass = nullptr;
};

// A cube of the half size centred on the origin: four vertices and a normal
// per face.
Mesh* MakeCube(float h)
{
	static const float kFaces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
	std::vector<Vector3f> vertices;
	std::vector<Vector3f> normals;
	std::vector<UInt16> indices;
	for (const auto& f : kFaces)
	{
		const Vector3f n(f[0], f[1], f[2]);
		// Two axes across the face.
		const Vector3f u = std::fabs(n.x) > 0.5F ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0);
		const Vector3f v = Cross(n, u);
		const UInt16 base = static_cast<UInt16>(vertices.size());
		for (int corner = 0; corner < 4; corner++)
		{
			const float a = (corner & 1) != 0 ? h : -h;
			const float b = (corner & 2) != 0 ? h : -h;
			vertices.push_back(n * h + u * a + v * b);
			normals.push_back(n);
		}
		// Both windings: the test is about light, not about culling.
		const UInt16 quad[12] = {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1};
		for (UInt16 i : quad)
			indices.push_back(static_cast<UInt16>(base + i));
	}
	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	mesh->SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
	mesh->SetNormals(normals.data(), static_cast<int>(normals.size()));
	mesh->SetSubMeshCount(1);
	mesh->SetTriangles(indices.data(), static_cast<unsigned>(indices.size()), 0, false);
	mesh->RecalculateBounds();
	return mesh;
}

class LightingPixelTest : public HeadlessCameraTest
{
protected:
	void SetUp() override
	{
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();
		m_Settings = m_TestScene.settings;

		// Lighting On, Material { Diffuse [_Color] Ambient [_Color] }, with
		// the scene's fog.
		DuvaveViz::Pass* pass = CodeMaterials::MakePass();
		pass->lighting = true;
		pass->diffuse.SetVar("_Color");
		pass->ambient.SetVar("_Color");
		pass->fogMode = -1;
		pass->fogModeValue.SetVar("_FogMode");
		pass->fogColor.SetVar("_FogColor");
		pass->fogDensity.SetVar("_FogDensity");
		pass->fogStart.SetVar("_FogStart");
		pass->fogEnd.SetVar("_FogEnd");
		pass->BuildDefaultChannels();
		m_Shaders.pass = pass;
		m_Material = m_Materials.MakeMaterial(m_Materials.MakeShader({pass}));
		m_Shaders.current = m_Materials.GetShader(*m_Material);

		Camera& camera = MakeCamera("camera", Vector3f(0, 0, -5));
		camera.SetClearFlags(2);
		camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
	}

	void TearDown() override
	{
		for (Mesh* mesh : m_Meshes)
			DestroyObject(mesh);
		m_Meshes.clear();
		HeadlessCameraTest::TearDown();
		m_TestScene.Remove();
		DuvaveViz::currentShader = nullptr;
		Light::ResetCurrentKeyword();
	}

	// A directional light travelling along the direction its rotation gives
	// +z.
	void AddSun(const Quaternionf& rotation)
	{
		Vorlan::GameObject& go = *CreateGameObject("sun", "Transform", "Light", nullptr);
		m_GameObjects.push_back(&go);
		static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform))->SetRotation(rotation);
		static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight))->SetType(kLightDirectional);
	}

	// A cube drawn this frame only.
	void DrawCube(float halfSize, const Vector3f& position, const Quaternionf& rotation)
	{
		m_Meshes.push_back(MakeCube(halfSize));
		Matrix4x4f matrix;
		matrix.SetTR(position, rotation);
		AddIntermediateRenderer(new IntermediateRenderer(matrix, m_Meshes.back(), m_Material, 0, true, true, 0), nullptr);
	}

	static void RenderFrame()
	{
		TestHook<RenderLoopInterface>::Get().RenderCameras();
		TestHook<RenderLoopInterface>::Get().ClearIntermediateRenderers();
	}

	CodeMaterials m_Materials;
	ScopedService<RendererMaterialInterface> m_InstallMaterials {&m_Materials};
	CodeShaderChannels m_Shaders;
	ScopedService<ShaderInterface> m_InstallShaders {&m_Shaders};
	TestScene m_TestScene;
	RenderSettings* m_Settings = nullptr;
	Vorlan::Material* m_Material = nullptr;
	std::vector<Mesh*> m_Meshes;
};

// The cube turned 45 degrees about y shows two faces to the camera: the
// left one faces (-1, 0, -1), the right one (1, 0, -1). The light travels
// along +x, so it reaches the left face (at 45 degrees) and not the right
// one, which keeps only the ambient light (0.2, of which half reaches the
// device's light model).
TEST_F(LightingPixelTest, TheLitFaceOfACubeIsBrighterThanTheUnlitOne)
{
	const float s = std::sqrt(0.5F);
	AddSun(Quaternionf(0.0F, s, 0.0F, s));
	DrawCube(1.0F, Vector3f(0, 0, 0), Quaternionf(0.0F, std::sin(0.3926991F), 0.0F, std::cos(0.3926991F)));
	RenderFrame();

	const Pixel lit = ReadPixel(120, 240);
	const Pixel unlit = ReadPixel(200, 240);
	const Pixel background = ReadPixel(10, 10);
	EXPECT_EQ(0, background.r);
	// Ambient 0.1 plus 0.707 of the white light.
	EXPECT_NEAR(206, lit.r, 10);
	EXPECT_NEAR(lit.r, lit.g, 10);
	// Ambient only.
	EXPECT_NEAR(25, unlit.r, 10);
	EXPECT_GT(lit.r, unlit.r + 100);
}

// Two cubes lit head on: a near one (its face 4.5 in front of the camera)
// and a far one (its face 45 in front). Exponential-squared fog of density
// 0.02 keeps e^-0.0081 of the near face and about e^-0.81 of the far one
// (GL's fog distance is not exact: within 12 of 113 of 255); the rest is
// the fog colour, black here.
TEST_F(LightingPixelTest, FogDarkensAFarObjectTowardTheFogColour)
{
	AddSun(Quaternionf(0, 0, 0, 1));
	const Quaternionf none(0, 0, 0, 1);
	m_Settings->SetFogColor(ColorRGBAf(0, 0, 0, 1));
	m_Settings->SetFogDensity(0.02F);

	m_Settings->SetUseFog(false);
	DrawCube(0.5F, Vector3f(-1, 0, 0), none);
	DrawCube(5.0F, Vector3f(10, 0, 45), none);
	RenderFrame();
	const Pixel nearClear = ReadPixel(68, 240);
	const Pixel farClear = ReadPixel(252, 240);
	EXPECT_NEAR(255, nearClear.r, 8);
	EXPECT_NEAR(255, farClear.r, 8);

	m_Settings->SetUseFog(true);
	DrawCube(0.5F, Vector3f(-1, 0, 0), none);
	DrawCube(5.0F, Vector3f(10, 0, 45), none);
	RenderFrame();
	const Pixel nearFogged = ReadPixel(68, 240);
	const Pixel farFogged = ReadPixel(252, 240);
	EXPECT_NEAR(253, nearFogged.r, 8);
	EXPECT_NEAR(113, farFogged.r, 12);
	EXPECT_LT(farFogged.r, farClear.r / 2);
	EXPECT_NEAR(farFogged.r, farFogged.b, 10);
}
}
