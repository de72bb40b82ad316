/*
 * Tests of the shell's screen, which open the headless EGL context through OpenEAGL_VorlanCallback
 * and check the surface's formats, size, binding and viewport. They draw with scissored clears and
 * read the pixels back through glReadPixels and ReadShellSurface, write a screenshot through the
 * player graphics service, build the GfxDevice over the shell's screen, and close and reopen the
 * screen. TearDown closes everything after each fixture test, so every test opens a fresh context.
 * The ShellDisplay tests force SDL's "offscreen" driver and put SDL_VIDEODRIVER back as they found
 * it.
 */
#include "PlatformDependent/LinuxPlayer/GLContext.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL.h>
#include <GLES/glext.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/ShellPlayerGraphics.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// These tests need Mesa's headless EGL; without it they fail, so a machine
// that cannot render is noticed.
class GLContextTest : public LogCaptureTest
{
protected:
	void TearDown() override
	{
		// The device goes first, while the context it was built in is still open.
		DestroyGfxDevice();
		CloseShellContext();
	}

	// The colour of the surface's pixel (x, y) as RGBA bytes.
	static std::vector<int> ReadPixel(int x, int y)
	{
		// Zeroed, so a read that writes nothing yields 0 0 0 0 rather than stray bytes.
		GLubyte rgba[4] = {};
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
		return {rgba[0], rgba[1], rgba[2], rgba[3]};
	}
};

TEST_F(GLContextTest, HeadlessScreenIsAnOpenGLES11SurfaceOfTheDeviceSize)
{
	ASSERT_FALSE(IsShellWindowed());
	int width = 0;
	int height = 0;
	ASSERT_TRUE(OpenEAGL_VorlanCallback(&width, &height)) << "no headless OpenGL ES 1.1 context (EGL surfaceless, Mesa)";
	EXPECT_EQ(320, width);
	EXPECT_EQ(480, height);

	const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
	// A find result of 0 means the version string starts with this text, which rejects any other
	// GL version or profile.
	EXPECT_EQ(0U, version.find("OpenGL ES-CM 1.1")) << version;

	MyEAGLSurface* surface = GetShellSurface();
	ASSERT_NE(nullptr, surface);
	EXPECT_EQ(static_cast<unsigned>(GL_RGB565_OES), surface->colorFormat);
	EXPECT_EQ(static_cast<unsigned>(GL_DEPTH_COMPONENT16_OES), surface->depthFormat);
	EXPECT_NE(0U, surface->framebuffer);
	EXPECT_NE(0U, surface->colorRenderbuffer);
	EXPECT_NE(0U, surface->depthRenderbuffer);
	GLint bound = 0;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
	EXPECT_EQ(static_cast<GLint>(surface->framebuffer), bound);
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ((std::vector<int>{0, 0, 320, 480}), std::vector<int>(viewport, viewport + 4));
	GLint depthBits = 0;
	glGetIntegerv(GL_DEPTH_BITS, &depthBits);
	// 16 depth bits and 6 green bits are what a 16-bit depth renderbuffer and an RGB565 colour
	// buffer (5, 6 and 5 bits) report.
	EXPECT_EQ(16, depthBits);
	GLint greenBits = 0;
	glGetIntegerv(GL_GREEN_BITS, &greenBits);
	EXPECT_EQ(6, greenBits);
}

TEST_F(GLContextTest, DrawnPixelsAreReadBackAfterPresenting)
{
	int width = 0;
	int height = 0;
	ASSERT_TRUE(OpenEAGL_VorlanCallback(&width, &height));
	// The whole surface is cleared to magenta, then a 10 x 10 green square at the origin through
	// the scissor; the scissor is turned off again so later clears cover everything.
	glClearColor(1.0F, 0.0F, 1.0F, 1.0F);
	glClear(GL_COLOR_BUFFER_BIT);
	glEnable(GL_SCISSOR_TEST);
	glScissor(0, 0, 10, 10);
	glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
	glClear(GL_COLOR_BUFFER_BIT);
	glDisable(GL_SCISSOR_TEST);

	PresentContext_VorlanCallback(nullptr);

	// (5, 5) lies inside the square and (319, 479) is the far corner; pure colours come back as
	// exact 0 and 255 from the 16-bit buffer.
	EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), ReadPixel(5, 5));
	EXPECT_EQ((std::vector<int>{255, 0, 255, 255}), ReadPixel(319, 479));
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	// Nothing may be logged by drawing and presenting headless.
	EXPECT_EQ(0U, m_Log.Count());
}

// The headless surface is read back as it stores its pixels, 16 bits each;
// a screenshot widens them to 8 bits only in the file.
TEST_F(GLContextTest, TheSurfaceIsReadBackAs565AndScreenshotsAreWrittenFromIt)
{
	InitializeObjectModelForTests();
	int width = 0;
	int height = 0;
	ASSERT_TRUE(OpenEAGL_VorlanCallback(&width, &height));
	glClearColor(1.0F, 0.0F, 1.0F, 1.0F);
	glClear(GL_COLOR_BUFFER_BIT);
	glEnable(GL_SCISSOR_TEST);
	glScissor(0, 0, 10, 10);
	glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
	glClear(GL_COLOR_BUFFER_BIT);
	glDisable(GL_SCISSOR_TEST);

	Image image;
	ASSERT_TRUE(ReadShellSurface(0, 0, 320, 480, image));
	ASSERT_EQ(kTexFormatRGB565, image.GetFormat());
	ASSERT_EQ(320, image.GetWidth());
	ASSERT_EQ(480, image.GetHeight());
	auto pixel = [&](int x, int y) { return reinterpret_cast<const UInt16*>(image.GetRowPtr(y))[x]; };
	// In RGB565, green is 0x3F << 5 = 0x07E0 and magenta is 0x1F << 11 | 0x1F = 0xF81F; (10, 5) is
	// the first column outside the 10-pixel square.
	EXPECT_EQ(0x07E0, pixel(5, 5));
	EXPECT_EQ(0xF81F, pixel(10, 5));
	EXPECT_EQ(0xF81F, pixel(319, 479));
	// A rectangle of odd width, rows packed tightly.
	ASSERT_TRUE(ReadShellSurface(7, 8, 5, 3, image));
	// The rectangle starts at (7, 8), so pixel (2, 1) is surface pixel (9, 9), inside the square,
	// and (3, 1) is (10, 9), just outside. Five pixels make 10-byte rows.
	EXPECT_EQ(0x07E0, pixel(2, 1));
	EXPECT_EQ(0xF81F, pixel(3, 1));
	// 300 + 21 reaches past the 320-pixel width, and x = -1 lies left of the surface; both are
	// refused.
	EXPECT_FALSE(ReadShellSurface(300, 0, 21, 1, image));
	EXPECT_FALSE(ReadShellSurface(-1, 0, 1, 1, image));

	TemporaryFolder folder;
	// Installs the shell's graphics as the PlayerGraphicsInterface for this scope, through which
	// the queued screenshot reads the frame.
	ScopedService<PlayerGraphicsInterface> graphics(&GetShellPlayerGraphics());
	const std::string path = folder.Path("frame.png");
	QueueScreenshot(path);
	UpdateCaptureScreenshot();
	EXPECT_EQ(0u, m_Log.Count());
	std::ifstream in(path, std::ios::binary);
	const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	ASSERT_TRUE(LoadPngIntoTexture(*texture, bytes.data(), bytes.size()));
	ASSERT_EQ(320, texture->GetDataWidth());
	ASSERT_EQ(480, texture->GetDataHeight());
	auto argb = [&](int x, int y) {
		// Four bytes a pixel, 320 pixels a row.
		const UInt8* p = texture->GetRawImageData(0) + (y * 320 + x) * 4;
		return std::vector<int>(p, p + 4);
	};
	// Read as alpha, red, green and blue: opaque green in the square and opaque magenta at the far
	// corner, with the 16-bit channels widened to 255.
	EXPECT_EQ((std::vector<int>{255, 0, 255, 0}), argb(5, 5));
	EXPECT_EQ((std::vector<int>{255, 255, 0, 255}), argb(319, 479));
	DestroyObject(texture);
}

TEST_F(GLContextTest, TheDeviceIsCreatedOverTheShellsScreenAndPresentsThroughIt)
{
	// Without the shell's screen there is no device.
	ASSERT_FALSE(InitializeGfxDevice());
	ASSERT_EQ(nullptr, GetGfxDevicePtr());

	ScopedService<GfxShellInterface> screen(&GetShellScreen());
	ASSERT_TRUE(InitializeGfxDevice());
	ASSERT_NE(nullptr, GetGfxDevicePtr());
	// Creating the device opened the shell's surface.
	ASSERT_NE(nullptr, GetShellSurface());
	const Rectf window = Service<PlayerGraphicsInterface>::Get().GetWindowRect();
	EXPECT_EQ(320.0F, window.width);
	EXPECT_EQ(480.0F, window.height);
	// A second initialisation keeps the device.
	GfxDevice* device = GetGfxDevicePtr();
	// A second call reports success and keeps the same device object.
	EXPECT_TRUE(InitializeGfxDevice());
	EXPECT_EQ(device, GetGfxDevicePtr());
	GetGfxDevice().PresentFrame();
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(GLContextTest, TheScreenCanBeClosedAndOpenedAgain)
{
	int width = 0;
	int height = 0;
	ASSERT_TRUE(OpenEAGL_VorlanCallback(&width, &height));
	// Closing clears the surface, and a later open must build it again.
	CloseShellContext();
	EXPECT_EQ(nullptr, GetShellSurface());
	// Presenting without a screen does nothing.
	PresentContext_VorlanCallback(nullptr);
	ASSERT_TRUE(OpenEAGL_VorlanCallback(&width, &height));
	EXPECT_NE(nullptr, GetShellSurface());
}

// SDL without a display falls back to a driver that shows nothing: a window
// is refused with the reason, not drawn unseen.
TEST(ShellDisplay, AWindowNeedsADisplay)
{
	const char* previous = SDL_getenv("SDL_VIDEODRIVER");
	// The variable is copied before it is overwritten, so that it can be restored afterwards.
	const std::string saved = previous != nullptr ? previous : "";
	SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
	const std::string problem = CheckShellDisplay();
	// The reason must begin with this text.
	EXPECT_EQ(0u, problem.find("--window needs a display, but there is none (SDL chose its \"offscreen\" video driver")) << problem;
	SetShellWindowed(true);
	int width = 0;
	int height = 0;
	EXPECT_FALSE(OpenEAGL_VorlanCallback(&width, &height));
	EXPECT_EQ(nullptr, GetShellSurface());
	// A refused window leaves SDL's video subsystem shut down.
	EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
	// Back to headless so that later tests in the process open no window.
	SetShellWindowed(false);
	if (previous != nullptr)
		SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
	else
		unsetenv("SDL_VIDEODRIVER");
}

// The idle-timer switch reaches SDL's screen saver in the window.
TEST(ShellDisplay, TheIdleTimerSwitchIsTheScreenSaver)
{
	SetShellWindowed(true);
	const char* previous = SDL_getenv("SDL_VIDEODRIVER");
	const std::string saved = previous != nullptr ? previous : "";
	SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
	// Video is started by hand on the offscreen driver, which needs no display.
	ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
	// SDL keeps the screen saver off while its video runs, until told.
	EXPECT_FALSE(SDL_IsScreenSaverEnabled());
	SetShellScreenSaverAllowed(true);
	EXPECT_TRUE(SDL_IsScreenSaverEnabled());
	SetShellScreenSaverAllowed(false);
	EXPECT_FALSE(SDL_IsScreenSaverEnabled());
	SetShellScreenSaverAllowed(true);
	EXPECT_TRUE(SDL_IsScreenSaverEnabled());
	// Shut down again so the next test starts without SDL video.
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SetShellWindowed(false);
	if (previous != nullptr)
		SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
	else
		unsetenv("SDL_VIDEODRIVER");
}
}
