// Line and trail renderers drawn through the frame's steps (renderer
// updates, the cameras with culling and the render queue) with a
// vertex-colour shader on the shell's headless surface (320 x 480, RGB565),
// read back.
//
// The camera of OrthographicPixelTestSupport.h, on black.
#include <gtest/gtest.h>

#include "Runtime/Camera/OrthographicPixelTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
// Unlit: the vertex colours, both faces.
const char* const kVertexColorShader = "Shader \"Test/VertexColor\" { SubShader { Cull Off Lighting Off ZWrite Off "
									   "BindChannels { Bind \"Color\", color Bind \"Vertex\", vertex } Pass { } } }";

class LineTrailPixelTest : public OrthographicPixelTest
{
protected:
	LineTrailPixelTest() : OrthographicPixelTest(kVertexColorShader) {}

	void SetUp() override
	{
		OrthographicPixelTest::SetUp();
		if (HasFatalFailure())
			return;
		m_Time = static_cast<TimeManager*>(m_TestScene.InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
	}

	// A renderer of the class on a new game object, drawn with the shader.
	template<class T>
	T& MakeRenderer(const std::string& name)
	{
		Vorlan::GameObject& go = MakeObject(name, T::GetClassStringStatic());
		T& renderer = *static_cast<T*>(go.QueryComponentImplementation(T::kClassID));
		renderer.SetMaterialCount(1);
		renderer.SetMaterial(m_Material, 0);
		return renderer;
	}

	static void RenderFrame()
	{
		Renderer::UpdateAllRenderers();
		Service<RenderLoopInterface>::Get().RenderCameras();
	}

	TimeManager* m_Time = nullptr;
};

TEST_F(LineTrailPixelTest, ALineAcrossTheViewCoversItsRowsRedToBlue)
{
	LineRenderer& line = MakeRenderer<LineRenderer>("line");
	line.SetPosition(0, Vector3f(-2, 1, 0));
	line.SetPosition(1, Vector3f(2, 1, 0));
	line.SetWidth(1.0F, 1.0F);
	line.SetColors(ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255));
	RenderFrame();

	// Half a unit (60 rows) above and below row 240.
	for (int y : { 185, 240, 295 })
		EXPECT_GT(ReadPixel(160, y).r + ReadPixel(160, y).b, 200) << y;
	for (int y : { 170, 310 })
		EXPECT_EQ((SurfacePixel { 0, 0, 0 }), ReadPixel(160, y)) << y;
	const SurfacePixel left = ReadPixel(4, 240);
	const SurfacePixel right = ReadPixel(315, 240);
	EXPECT_GT(left.r, 180);
	EXPECT_LT(left.b, 60);
	EXPECT_GT(right.b, 180);
	EXPECT_LT(right.r, 60);
	EXPECT_EQ(0, ReadPixel(160, 240).g);
}

TEST_F(LineTrailPixelTest, AMovingObjectLeavesAStripFadingTowardItsTail)
{
	TrailRenderer& trail = MakeRenderer<TrailRenderer>("trail");
	trail.SetStartWidth(0.5F);
	trail.SetEndWidth(0.5F);
	Gradient5 colors;
	for (int k = 0; k < 5; ++k)
		colors.m_Color[k] = ColorRGBA32(static_cast<UInt8>(255 - 60 * k), static_cast<UInt8>(255 - 60 * k), static_cast<UInt8>(255 - 60 * k), 255);
	trail.SetColors(colors);
	Transform& transform = *static_cast<Transform*>(trail.GetGameObjectPtr()->QueryComponentImplementation(ClassID::kTransform));
	// From the left edge to the right, a tenth of a unit a frame.
	for (int frame = 0; frame <= 25; ++frame)
	{
		transform.SetPosition(Vector3f(-1.25F + 0.1F * static_cast<float>(frame), 1, 0));
		m_Time->SetTime(0.1 * frame);
		RenderFrame();
	}
	// The object is at x = 1.25 (pixel 310); the tail at -1.25 (pixel 10).
	const int head = ReadPixel(300, 240).g;
	const int middle = ReadPixel(160, 240).g;
	const int tail = ReadPixel(20, 240).g;
	EXPECT_GT(head, middle);
	EXPECT_GT(middle, tail);
	EXPECT_GT(tail, 0);
	EXPECT_EQ(0, ReadPixel(160, 240 + 40).g) << "a quarter unit wide";
	EXPECT_GT(ReadPixel(160, 240 + 25).g, 0);
}
}
