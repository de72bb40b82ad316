// Animated material properties drawn on the shell's headless surface
// (320 x 480, RGB565), read back: the camera of
// OrthographicPixelTestSupport.h, a flat-coloured square in front of it.
#include <gtest/gtest.h>

#include <string>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationTestHelpers.h"
#include "Runtime/Camera/OrthographicPixelTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/NotificationManager.h"

namespace
{
using namespace AnimationTest;

// Unlit: the material's colour.
const char* const kFlatShader = "Shader \"Test/Flat\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } "
								"SubShader { Pass { Cull Off Color [_Color] } } }";

class AnimationPixelTest : public OrthographicPixelTest
{
protected:
	AnimationPixelTest() : OrthographicPixelTest(kFlatShader) {}

	void SetUp() override
	{
		OrthographicPixelTest::SetUp();
		// Bindings watch their targets through the notification manager.
		m_Notifications = static_cast<NotificationManager*>(Object::Produce(ClassID::kNotificationManager));
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = m_Notifications;
	}

	void TearDown() override
	{
		OrthographicPixelTest::TearDown();
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = nullptr;
		DestroyObject(m_Notifications);
	}

	// A unit square facing the camera at the world's (0, 1).
	Mesh& MakeSquare()
	{
		Mesh& mesh = *Own(static_cast<Mesh*>(Object::Produce(ClassID::kMesh)));
		const Vector3f vertices[] = { Vector3f(-0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0), Vector3f(-0.5f, 1.5f, 0), Vector3f(0.5f, 1.5f, 0) };
		const UInt32 triangles[] = { 0, 1, 2, 2, 1, 3 };
		mesh.SetVertices(vertices, 4);
		mesh.SetTriangles(triangles, 6, 0, false);
		mesh.RecalculateBounds();
		return mesh;
	}

	static void RenderFrame()
	{
		Renderer::UpdateAllRenderers();
		TestHook<RenderLoopInterface>::Get().RenderCameras();
	}

	NotificationManager* m_Notifications = nullptr;
};

// A clip curve on "_Color.r" of the square's renderer turns it from green
// to yellow on the surface; the shared material keeps its colour, and the
// renderer draws its own instance, made once across samples.
TEST_F(AnimationPixelTest, AColourCurveChangesTheRenderersColour)
{
	Vorlan::GameObject& square = *Own(CreateGameObject("Square", "Transform", "MeshFilter", "MeshRenderer", "Animation", nullptr));
	static_cast<MeshFilter*>(square.QueryComponentImplementation(ClassID::kMeshFilter))->SetSharedMesh(&MakeSquare());
	MeshRenderer& renderer = *static_cast<MeshRenderer*>(square.QueryComponentImplementation(ClassID::kMeshRenderer));
	const DuvaveViz::FastPropertyName color("_Color");
	m_Material->SetColor(color, ColorRGBAf(0, 1, 0, 1));
	renderer.SetMaterial(m_Material, 0);

	AnimationClip& clip = *Own(static_cast<AnimationClip*>(Object::Produce(ClassID::kAnimationClip)));
	clip.SetName("redden");
	FloatCurve red = MakeCurve({ Key(0, 0), Key(1, 1) });
	clip.SetCurve("", ClassID::kMaterial, PPtr<MonoScript>(), "_Color.r", &red);
	Animation& animation = *static_cast<Animation*>(square.QueryComponentImplementation(ClassID::kAnimation));
	animation.GetAnimations().push_back(&clip);
	AnimationState& state = *animation.GetState("redden");
	state.SetEnabled(true);
	state.SetWeight(1.0f);

	RenderFrame();
	EXPECT_EQ((SurfacePixel{ 0, 255, 0 }), ReadPixel(160, 240)) << "before any sample: the shared material";

	animation.Sample();
	animation.ClearCachedMaterials();
	Vorlan::Material* instance = renderer.GetMaterial(0);
	ASSERT_NE(nullptr, instance);
	EXPECT_NE(m_Material, instance);
	Own(instance);
	RenderFrame();
	EXPECT_EQ((SurfacePixel{ 0, 255, 0 }), ReadPixel(160, 240)) << "time 0: red 0";

	state.SetTime(1.0f);
	animation.Sample();
	animation.ClearCachedMaterials();
	RenderFrame();
	EXPECT_EQ((SurfacePixel{ 255, 255, 0 }), ReadPixel(160, 240)) << "time 1: red 1";
	EXPECT_EQ((SurfacePixel{ 0, 0, 0 }), ReadPixel(160 + 100, 240)) << "outside the square";
	EXPECT_EQ(instance, static_cast<Vorlan::Material*>(renderer.GetMaterial(0))) << "one instance across samples";
	EXPECT_FLOAT_EQ(0.0f, m_Material->GetColor(color).r) << "the shared material is untouched";
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
