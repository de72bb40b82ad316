// Rendering the cameras allocates nothing in steady state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"

// Counts heap allocations made through operator new while counting is on.
// This test program replaces every unaligned form of the global operators, so
// that whatever one of them allocates (the GL driver's code included) the
// matching one frees: all go to malloc and free.
static bool gCountAllocations = false;
static long gAllocationCount = 0;

static void* CountedAllocate(std::size_t size) noexcept
{
	if (gCountAllocations)
		++gAllocationCount;
	return std::malloc(size != 0 ? size : 1);
}

void* operator new(std::size_t size)
{
	if (void* block = CountedAllocate(size))
		return block;
	throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
	if (void* block = CountedAllocate(size))
		return block;
	throw std::bad_alloc();
}

// Not inlined into the delete operators, so that the compiler does not take a
// delete expression for a free of memory that new allocated.
__attribute__((noinline)) static void CountedFree(void* block) noexcept
{
	std::free(block);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { CountedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { CountedFree(block); }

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

	gAllocationCount = 0;
	gCountAllocations = true;
	for (int frame = 0; frame < 100; ++frame)
	{
		// The camera moves: its matrices are computed again every frame.
		TransformOf(background).SetPosition(Vector3f(static_cast<float>(frame) * 0.1F, 2.0F, -10.0F));
		renderLoop.RenderCameras();
		inset.ScreenPointToRay(Vector2f(200.0F, 300.0F));
	}
	gCountAllocations = false;
	EXPECT_EQ(0, gAllocationCount);
}
}
