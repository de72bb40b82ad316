#pragma once
// Test support for cameras drawing on the shell's headless surface (320 x
// 480, RGB565): the graphics device opened on the surface for each test and
// closed after it, one rasteriser thread (test programs run in parallel),
// and pixels read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "External/duvaveviz/Library/ScriptPass.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

// A pixel of the surface, each stored 5-6-5 channel widened to 0..255.
struct SurfacePixel
{
	int r;
	int g;
	int b;
	bool operator==(const SurfacePixel& other) const = default;

	static SurfacePixel FromStored(GLushort stored)
	{
		return SurfacePixel{((stored >> 11) & 31) * 255 / 31, ((stored >> 5) & 63) * 255 / 63, (stored & 31) * 255 / 31};
	}
};

class HeadlessCameraTest : public CameraTest
{
protected:
	static void SetUpTestSuite()
	{
		CameraTest::SetUpTestSuite();
		setenv("LP_NUM_THREADS", "1", 0);
	}

	void SetUp() override
	{
		CameraTest::SetUp();
		ASSERT_TRUE(InitializeGfxDevice()) << "no headless OpenGL ES 1.1 surface (EGL surfaceless, Mesa)";
	}

	// The cameras' objects go first, then the device and the surface.
	void TearDown() override
	{
		CameraTest::TearDown();
		DestroyGfxDevice();
		CloseShellContext();
		gGraphicsCaps = GraphicsCaps();
	}

	// The pixel at (x, y), counted from the bottom left.
	static SurfacePixel ReadPixel(int x, int y)
	{
		GLushort stored = 0;
		glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &stored);
		return SurfacePixel::FromStored(stored);
	}

	ScopedService<GfxShellInterface> m_Screen{&GetShellScreen()};
};

// Script passes whose script destroys the object `victim` (an instance ID)
// at every apply, counting the applies: shows that a pass's script may
// destroy what is being drawn.
class DestroyingScripts : public ShaderScriptInterface
{
public:
	int CreateScriptObject(const std::string&) override { return 1; }
	bool HasInstance(int) override { return true; }
	int CallMethod(int, const char* method) override
	{
		if (std::string(method) != "OnApply")
			return -1;
		++applied;
		DestroyObject(Object::IDToPointer(victim));
		return 1;
	}
	int victim = 0;
	int applied = 0;
};
