// The GL bindings' matrix stack, seen through a device over the GL recorder:
// a script pops only what it pushed; other behaviour is tested from scripts
// (Managed/Tests/GraphicsBindingTests.cs).
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
class ScreenGraphicsBindingsTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_GL.Clear();
	}
	void TearDown() override { SetGfxDevice(nullptr); }

	long TakePops()
	{
		const std::vector<std::string> calls = m_GL.TakeCalls();
		return std::count(calls.begin(), calls.end(), std::string("glPopMatrix()"));
	}

	GLESRecorder m_GL;
};

// A pop beyond the script's own pushes would take the engine's matrices (or
// underflow GL's stacks): it is refused.
TEST_F(ScreenGraphicsBindingsTest, GLPopMatrixPopsOnlyWhatTheScriptPushed)
{
	GL_CUSTOM_PopMatrix();
	EXPECT_EQ(0, TakePops());
	GL_CUSTOM_PushMatrix();
	GL_CUSTOM_PushMatrix();
	GL_CUSTOM_PopMatrix();
	EXPECT_EQ(2, TakePops()) << "both matrices";
	GL_CUSTOM_PopMatrix();
	EXPECT_EQ(2, TakePops());
	GL_CUSTOM_PopMatrix();
	EXPECT_EQ(0, TakePops());
	EXPECT_EQ(0U, m_Log.Count());
}
}
