// Rendering the cameras allocates nothing in steady state.
#include <gtest/gtest.h>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Tests/AllocationCounting.h"

namespace
{
class CameraAllocationTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		// The cameras' values go into a scene sheet of the test's own.
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
	}
	void TearDown() override
	{
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		SetGfxDevice(nullptr);
		CameraTest::TearDown();
	}

	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
};

TEST_F(CameraAllocationTest, RenderingTheCamerasAllocatesNothingInSteadyState)
{
	Camera& background = MakeCamera("Background", Vector3f(0.0F, 2.0F, -10.0F));
	background.SetClearFlags(Camera::kClearSolidColor);
	Camera& inset = MakeCamera("Inset");
	inset.SetDepth(1.0F);
	inset.SetOrthographic(true);
	inset.SetNormalizedViewportRect(Rectf(0.5F, 0.5F, 0.5F, 0.5F));
	RenderLoopInterface& renderLoop = Service<RenderLoopInterface>::Get();
	for (int frame = 0; frame < 5; ++frame)
		renderLoop.RenderCameras();

	BeginCountingAllocations();
	for (int frame = 0; frame < 100; ++frame)
	{
		// The camera moves: its matrices are computed again every frame.
		TransformOf(background).SetPosition(Vector3f(static_cast<float>(frame) * 0.1F, 2.0F, -10.0F));
		renderLoop.RenderCameras();
		inset.ScreenPointToRay(Vector2f(200.0F, 300.0F));
	}
	EXPECT_EQ(0, EndCountingAllocations());
}
}
