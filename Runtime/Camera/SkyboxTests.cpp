// Skyboxes: the material a camera takes (its own Skybox component's, else
// the render settings'), the six-sided skybox drawn around the camera on
// the shell's headless surface (320 x 480, RGB565) and read back, the
// cube's size, projection and the passes' depth settings seen through a GL
// recorder, and a skybox this device cannot draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/ScriptPass.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
using namespace SceneEffectsTesting;
using DuvaveViz::FastPropertyName;

// One pass drawing the whole cube: a cube-map skybox, which this device
// cannot draw.
const char* const kOnePassSkybox = "Shader \"Test/OnePassSky\" { SubShader { Pass { Cull Off Color (0,0,1,1) } } }";
const char* const kRedQuad = "Shader \"Test/Red\" { SubShader { Pass { Cull Off Color (1,0,0,1) } } }";

// The faces' colours: +Z red, -Z green, +X blue, -X yellow, +Y magenta, -Y
// cyan.
const ColorRGBAf kFaceColours[6] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 0, 1),
	ColorRGBAf(1, 0, 1, 1), ColorRGBAf(0, 1, 1, 1)};

Skybox& AddSkybox(Camera& camera)
{
	std::string error;
	Vorlan::Component* component = AddComponent(*camera.GetGameObjectPtr(), ClassID::kSkybox, nullptr, &error);
	EXPECT_NE(nullptr, component) << error;
	return *static_cast<Skybox*>(component);
}

class SkyboxTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		m_TestScene.Install();
	}
	void TearDown() override
	{
		CameraTest::TearDown();
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_TestScene.Remove();
	}

	Vorlan::Material* Own(Vorlan::Material& material)
	{
		m_Owned.push_back(material.GetShaderPtr()->GetInstanceID());
		m_Owned.push_back(material.GetInstanceID());
		return &material;
	}

	RenderLoopTesting::TestScene m_TestScene;
	std::vector<int> m_Owned;
};

// The camera's own Skybox when it is enabled and has a material; else the
// render settings' skybox.
TEST_F(SkyboxTest, TheCameraTakesItsSkyboxComponentsMaterialElseTheRenderSettings)
{
	Camera& camera = MakeCamera("camera");
	Vorlan::Material* own = Own(MakeMaterial(kOnePassSkybox));
	Vorlan::Material* scene = Own(MakeMaterial(kOnePassSkybox));
	m_TestScene.settings->SetSkyboxMaterial(scene);
	EXPECT_EQ(scene, camera.GetSkyboxMaterial()) << "no Skybox component";
	Skybox& skybox = AddSkybox(camera);
	EXPECT_EQ(scene, camera.GetSkyboxMaterial()) << "a Skybox without a material";
	skybox.SetMaterial(own);
	EXPECT_EQ(own, skybox.GetMaterial());
	EXPECT_EQ(own, camera.GetSkyboxMaterial());
	skybox.SetEnabled(false);
	EXPECT_EQ(scene, camera.GetSkyboxMaterial()) << "a disabled Skybox";
}

// The six-sided skybox on the headless surface: six single-colour faces,
// the camera at the origin looking along +Z, +X and +Y.
class SkyboxPixelTest : public HeadlessCameraTest
{
protected:
	void SetUp() override
	{
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();
		m_Skybox = &MakeMaterial(ReadEngineShaderText("Skybox-SixFaces.shader"));
		m_Owned.push_back(m_Skybox->GetShaderPtr()->GetInstanceID());
		m_Owned.push_back(m_Skybox->GetInstanceID());
		const char* const kFaces[6] = {"_FrontTex", "_BackTex", "_RightTex", "_LeftTex", "_UpTex", "_DownTex"};
		for (int face = 0; face < 6; ++face)
		{
			Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
			m_Owned.push_back(texture->GetInstanceID());
			MakeSingleColourTexture(*texture, kFaceColours[face]);
			m_Skybox->SetTexture(FastPropertyName(kFaces[face]), texture);
		}
		m_Camera = &MakeCamera("camera");
		m_Camera->SetClearFlags(Camera::kClearSkybox);
		m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
		m_TestScene.settings->SetSkyboxMaterial(m_Skybox);
	}

	void TearDown() override
	{
		HeadlessCameraTest::TearDown();
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_TestScene.Remove();
		DuvaveViz::currentShader = nullptr;
	}

	static void RenderFrame()
	{
		RenderLoopInterface& renderLoop = Service<RenderLoopInterface>::Get();
		renderLoop.UpdateAllRenderers();
		renderLoop.RenderCameras();
		renderLoop.ClearIntermediateRenderers();
	}

	static void ExpectPixel(const ColorRGBAf& expected, const SurfacePixel& pixel)
	{
		EXPECT_NEAR(static_cast<int>(expected.r * 255.0F), pixel.r, 8);
		EXPECT_NEAR(static_cast<int>(expected.g * 255.0F), pixel.g, 8);
		EXPECT_NEAR(static_cast<int>(expected.b * 255.0F), pixel.b, 8);
	}

	RenderLoopTesting::TestScene m_TestScene;
	std::vector<int> m_Owned;
	Vorlan::Material* m_Skybox = nullptr;
	Camera* m_Camera = nullptr;
};

TEST_F(SkyboxPixelTest, TheCameraLooksAtTheFaceOfItsDirection)
{
	const float kQuarter = 3.14159265F / 2.0F;
	const struct
	{
		const char* name;
		Quaternionf rotation;
		int face;
	} cases[] = {
		{"along +Z", Quaternionf::identity(), 0},
		{"turned to +X", AxisAngleToQuaternion(Vector3f::yAxis, kQuarter), 2},
		{"up to +Y", AxisAngleToQuaternion(Vector3f::xAxis, -kQuarter), 4},
		{"down to -Y", AxisAngleToQuaternion(Vector3f::xAxis, kQuarter), 5},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		TransformOf(*m_Camera).SetRotation(c.rotation);
		RenderFrame();
		ExpectPixel(kFaceColours[c.face], ReadPixel(160, 240));
		ExpectPixel(kFaceColours[c.face], ReadPixel(20, 40));
	}
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A skybox this device cannot draw (one pass, through immediate mode) still
// stands in for the clear: the camera clears its colour, so the last
// frame's picture does not stay.
TEST_F(SkyboxPixelTest, ASkyboxThisDeviceCannotDrawLeavesNoOldPixels)
{
	Vorlan::Material& onePass = MakeMaterial(kOnePassSkybox);
	Vorlan::Material& red = MakeMaterial(kRedQuad);
	for (Vorlan::Material* material : {&onePass, &red})
	{
		m_Owned.push_back(material->GetShaderPtr()->GetInstanceID());
		m_Owned.push_back(material->GetInstanceID());
	}
	m_TestScene.settings->SetSkyboxMaterial(&onePass);
	Mesh* quad = MakeQuadMesh(1.0F);
	m_Owned.push_back(quad->GetInstanceID());
	Matrix4x4f ahead;
	ahead.SetTranslate(Vector3f(0, 0, 5));
	AddIntermediateRenderer(new IntermediateRenderer(ahead, quad, &red, 0, false, false, 0), nullptr);
	RenderFrame();
	ExpectPixel(ColorRGBAf(1, 0, 0, 1), ReadPixel(160, 240));
	RenderFrame();
	ExpectPixel(ColorRGBAf(0, 0, 0, 1), ReadPixel(160, 240));
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// The skybox through a GL recorder: the cube's matrix, the projection it is
// drawn with, and the passes' own depth settings afterwards.
class SkyboxRecordedTest : public RecordedCameraTest
{
protected:
	void SetUp() override
	{
		RecordedCameraTest::SetUp();
		gGraphicsCaps.InitGLES();
		m_TestScene.Install();
		m_Skybox = &MakeMaterial(ReadEngineShaderText("Skybox-SixFaces.shader"));
		m_Camera = &MakeCamera("camera", Vector3f(1, 2, 3));
		m_Camera->SetFar(1000.0F);
		m_Manager->SetCurrentCamera(m_Camera);
		m_GL.Clear();
	}
	void TearDown() override
	{
		DestroyObject(m_Skybox->GetShaderPtr());
		DestroyObject(m_Skybox);
		m_TestScene.Remove();
		gGraphicsCaps = GraphicsCaps();
		RecordedCameraTest::TearDown();
	}

	bool Recorded(const std::string& call)
	{
		const std::vector<std::string>& calls = m_GL.Calls();
		return std::find(calls.begin(), calls.end(), call) != calls.end();
	}

	static std::string LoadMatrix(const char* function, const Matrix4x4f& m)
	{
		std::string call = std::string(function) + "({";
		for (int i = 0; i < 16; ++i)
		{
			char number[32];
			std::snprintf(number, sizeof(number), "%g", m.GetPtr()[i]);
			call += (i == 0 ? "" : ", ") + std::string(number);
		}
		return call + "})";
	}

	RenderLoopTesting::TestScene m_TestScene;
	Vorlan::Material* m_Skybox = nullptr;
	Camera* m_Camera = nullptr;
};

TEST_F(SkyboxRecordedTest, TheCubeSpansJustInsideTheFarPlaneAroundTheCamera)
{
	EXPECT_TRUE(Skybox::CoversBackground(m_Skybox, nullptr, ""));
	Skybox::RenderSkybox(m_Skybox, true, nullptr, "");
	Matrix4x4f cube;
	cube.SetScale(Vector3f(576, 576, 576));
	cube.SetPosition(Vector3f(1, 2, 3));
	EXPECT_TRUE(Recorded(LoadMatrix("glMultMatrixf", cube)));
}

TEST_F(SkyboxRecordedTest, ThePassesKeepTheirOwnDepthSettings)
{
	DuvaveViz::IntShader& parsed = *m_Skybox->GetShaderPtr()->GetIntShader();
	DuvaveViz::SubShader& subShader = *parsed.GetSubShaders()[0];
	ASSERT_EQ(6, subShader.GetPassCount());
	subShader.GetPass(2)->zTest = kFuncGreater;
	subShader.GetPass(2)->zWrite = kDepthWriteOff;
	for (bool asClear : {true, false})
	{
		Skybox::RenderSkybox(m_Skybox, asClear, nullptr, "");
		EXPECT_EQ(kFuncGreater, subShader.GetPass(2)->zTest);
		EXPECT_EQ(kDepthWriteOff, subShader.GetPass(2)->zWrite);
	}
}

// An oblique custom projection (a tilted far plane) is replaced by the
// camera's implicit one while the skybox is drawn; an ordinary custom one
// is kept.
TEST_F(SkyboxRecordedTest, AnObliqueProjectionIsReplacedByTheImplicitOne)
{
	Matrix4x4f implicit;
	m_Camera->GetImplicitProjectionMatrix(implicit);
	Matrix4x4f oblique = implicit;
	oblique.Get(2, 0) = 0.3F;
	Matrix4x4f narrow;
	narrow.SetPerspective(30.0F, 1.0F, 0.3F, 1000.0F);
	const struct
	{
		const char* name;
		const Matrix4x4f* projection;
		bool replaced;
	} cases[] = {{"oblique", &oblique, true}, {"ordinary", &narrow, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Camera->SetProjectionMatrix(*c.projection);
		m_GL.Clear();
		Skybox::RenderSkybox(m_Skybox, true, nullptr, "");
		EXPECT_EQ(c.replaced, Recorded(LoadMatrix("glLoadMatrixf", implicit)));
	}
}

// A script run by a pass may destroy the skybox's shader (and with it the
// passes being drawn) or its material: nothing freed is touched again (run
// under the sanitizers), and the rest of the skybox is not drawn.
TEST_F(SkyboxRecordedTest, AScriptPassMayDestroyTheShaderOrTheMaterial)
{
	DestroyingScripts scripts;
	ScopedService<ShaderScriptInterface> installed {&scripts};
	const std::string sixPasses = "Shader \"Test/ScriptSky\" { SubShader { ScriptPass { ScriptName \"Sky\" } "
								  "Pass { } Pass { } Pass { } Pass { } Pass { } } }";
	for (bool shaderGoes : {true, false})
	{
		for (bool sixFaces : {true, false})
		{
			SCOPED_TRACE(std::string(shaderGoes ? "the shader" : "the material") + (sixFaces ? ", six faces" : ", one pass"));
			Vorlan::Material& material = MakeMaterial(sixFaces ? sixPasses : "Shader \"Test/ScriptCube\" { SubShader { ScriptPass { ScriptName \"Sky\" } Pass { } } }");
			Shader* shader = material.GetShaderPtr();
			const int shaderID = shader->GetInstanceID();
			const int materialID = material.GetInstanceID();
			scripts.victim = shaderGoes ? shaderID : materialID;
			scripts.applied = 0;
			Skybox::RenderSkybox(&material, true, nullptr, "");
			EXPECT_EQ(1, scripts.applied);
			EXPECT_EQ(nullptr, Object::IDToPointer(scripts.victim));
			DestroyObject(Object::IDToPointer(shaderID));
			DestroyObject(Object::IDToPointer(materialID));
		}
	}
}
}
