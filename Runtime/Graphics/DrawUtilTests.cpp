/*
 * Checks DrawUtil against a recorder of OpenGL ES calls and against a real headless surface. The
 * recorder fixture installs a shader service whose pass reads positions and colours, and a fixed
 * camera 10 units back along z. It also makes a fresh device over the recorder for each test. Each
 * test drains the recorded calls with TakeCalls and compares either the whole list or only its
 * draw calls. The pixel fixture draws two coloured triangles with an identity projection and reads
 * framebuffer pixels back to check where each one landed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Tests/LogCapture.h"

namespace
{
typedef std::vector<std::string> Calls;

// A shader library whose applied pass reads positions and vertex colours.
class ColouredPassShaders : public ShaderInterface
{
public:
	// GetSourceChannelsMask reports the mask built from these two bindings, and GetChannels hands
	// the same assignments to the draw.
	ColouredPassShaders()
	{
		m_Channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
		m_Channels.Bind(kShaderChannelColor, DuvaveViz::kVertexCompColor);
	}
	Shader* GetCurrentShader() override { return m_Shader; }
	unsigned GetSourceChannelsMask(Shader&, int) override { return m_Channels.GetSourceMap(); }
	const DuvaveViz::ChannelAssigns& GetChannels(Shader&) override { return m_Channels; }

	// While null, DrawMeshRaw returns before drawing; the fixture points it at a produced shader
	// so that draws happen.
	Shader* m_Shader = nullptr;
	DuvaveViz::ChannelAssigns m_Channels;
};

// A camera looking from a fixed place.
class FixedCamera : public RenderLoopInterface
{
public:
	Matrix4x4f GetCurrentCameraWorldToCameraMatrix() override { return m_View; }
	Matrix4x4f m_View;
};

class DrawUtilTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		gGraphicsCaps.InitGLES();
		// A new device over the recorder's function table for each test, made after the caps are
		// set up, so the frame stats a test checks count only its own draws.
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_Shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		m_Shaders.m_Shader = m_Shader;
		// A view translation of -10 along z; it appears as the 15th element of the matrix loaded
		// in PlacedDrawOfEverySubMeshPushesOnce.
		m_Camera.m_View.Get(2, 3) = -10.0F;
		// Drops the calls made during set-up, so a test's first TakeCalls sees only its own calls.
		m_GL.Clear();
	}
	void TearDown() override
	{
		for (Mesh* mesh : m_Meshes)
			DestroyObject(mesh);
		DestroyObject(m_Shader);
		SetGfxDevice(nullptr);
	}

	// Three submeshes of 3, 6 and 9 indices over 4 coloured vertices.
	Mesh& ThreeParts()
	{
		Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		m_Meshes.push_back(&mesh);
		const Vector3f vertices[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } };
		mesh.SetVertices(vertices, 4);
		const ColorRGBAf colors[] = { { 1, 0, 0, 1 }, { 1, 0, 0, 1 }, { 1, 0, 0, 1 }, { 1, 0, 0, 1 } };
		mesh.SetColors(colors, 4);
		mesh.SetSubMeshCount(3);
		const UInt32 indices[] = { 0, 1, 2, 2, 1, 3, 0, 1, 2 };
		for (unsigned i = 0; i < 3; ++i)
			mesh.SetTriangles(indices, 3 * (i + 1) > 9 ? 9 : 3 * (i + 1), i, false);
		return mesh;
	}

	// Keeps only calls whose name starts with glDraw; rfind at position 0 tests for a prefix.
	static std::vector<std::string> Draws(const Calls& calls)
	{
		std::vector<std::string> draws;
		for (const std::string& call : calls)
			if (call.rfind("glDraw", 0) == 0)
				draws.push_back(call);
		return draws;
	}

	GLESRecorder m_GL;
	ColouredPassShaders m_Shaders;
	// Declared after m_Shaders so that the object it installs is already constructed; the install
	// lasts as long as the fixture.
	ScopedService<ShaderInterface> m_InstallShaders { &m_Shaders };
	FixedCamera m_Camera;
	// Likewise after m_Camera, so that DrawPlaced's camera lookup reaches the fixed view.
	ScopedTestHook<RenderLoopInterface> m_InstallCamera { &m_Camera };
	Shader* m_Shader = nullptr;
	std::vector<Mesh*> m_Meshes;
};

TEST_F(DrawUtilTest, RawDrawOfASubMeshBeyondTheLastDrawsTheLast)
{
	Mesh& mesh = ThreeParts();
	// 7 is past the last of three submeshes, so submesh 2 with its 9 indices is drawn.
	DrawUtil::DrawMeshRaw(mesh, 7);
	EXPECT_EQ(Draws(m_GL.TakeCalls()), (Calls { "glDrawElements(GL_TRIANGLES, 9, GL_UNSIGNED_SHORT, ptr)" }));
	DrawUtil::DrawMeshRaw(mesh, 1);
	EXPECT_EQ(Draws(m_GL.TakeCalls()), (Calls { "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, ptr)" }));
	// Over both draws: 9 + 6 indices are 3 + 2 = 5 triangles, and each draw counts the mesh's 4
	// vertices, giving 8.
	EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, 2u);
	EXPECT_EQ(GetGfxDevice().GetFrameStats().triangles, 5u);
	EXPECT_EQ(GetGfxDevice().GetFrameStats().vertices, 8u);

	// While no pass is applied nothing is drawn.
	m_Shaders.m_Shader = nullptr;
	DrawUtil::DrawMeshRaw(mesh, 0);
	EXPECT_TRUE(m_GL.TakeCalls().empty());
}

TEST_F(DrawUtilTest, PlacedDrawOfEverySubMeshPushesOnce)
{
	Mesh& mesh = ThreeParts();
	Matrix4x4f placement;
	// A translation of 5 along x, which shows as the 13th element of the multiplied matrix.
	placement.Get(0, 3) = 5.0F;
	DrawUtil::DrawMesh(mesh, placement, -1);
	const Calls calls = m_GL.TakeCalls();
	EXPECT_EQ(Draws(calls), (Calls { "glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, ptr)", "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, ptr)",
		"glDrawElements(GL_TRIANGLES, 9, GL_UNSIGNED_SHORT, ptr)" }));
	// A single push and pop surround all three draws, not one pair per submesh.
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "glPushMatrix()"), 1);
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "glPopMatrix()"), 1);
	EXPECT_EQ(calls.front(), "glPushMatrix()");
	EXPECT_EQ(calls.back(), "glPopMatrix()");
	// The camera's view, then the placement; normals rescaled.
	EXPECT_EQ(calls[1], "glLoadMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1})");
	EXPECT_EQ(calls[2], "glMultMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1})");
	EXPECT_NE(std::find(calls.begin(), calls.end(), "glEnable(GL_RESCALE_NORMAL)"), calls.end());

	// At a position and rotation: the rotation-translation matrix, no
	// normal treatment.
	// Half a turn about z.
	DrawUtil::DrawMesh(mesh, Vector3f(1, 2, 3), Quaternionf(0, 0, 1, 0), 0);
	const Calls placed = m_GL.TakeCalls();
	EXPECT_EQ(Draws(placed), (Calls { "glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, ptr)" }));
	// Index 2 again, after the push and the view load; the half turn negates the x and y axes, and
	// 1, 2, 3 is the translation column.
	EXPECT_EQ(placed[2], "glMultMatrixf({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})");
	// Without a scale bit GLSetupMatrix picks no normalization, which the recorder shows as
	// rescaling being disabled.
	EXPECT_NE(std::find(placed.begin(), placed.end(), "glDisable(GL_RESCALE_NORMAL)"), placed.end());
}

TEST_F(DrawUtilTest, MeshWithoutVerticesDrawsNothing)
{
	Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	m_Meshes.push_back(&mesh);
	// Neither the placed draw of every submesh nor the raw draw of submesh 0 may issue or count a
	// draw.
	DrawUtil::DrawMesh(mesh, Matrix4x4f(), -1);
	DrawUtil::DrawMeshRaw(mesh, 0);
	EXPECT_TRUE(Draws(m_GL.TakeCalls()).empty());
	EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, 0u);
	EXPECT_EQ(GetGfxDevice().GetFrameStats().triangles, 0u);
}

// A mesh of two submeshes drawn on the headless surface: a red triangle on
// the left and a green one on the right, each where its vertices put it.
class DrawUtilPixelTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		// One rasteriser thread: test programs run in parallel.
		setenv("LP_NUM_THREADS", "1", 0);
		InitializeObjectModelForTests();
	}
	// A missing surface fails here, before any drawing.
	void SetUp() override { ASSERT_TRUE(InitializeGfxDevice()) << "no headless OpenGL ES 1.1 surface (EGL surfaceless, Mesa)"; }
	void TearDown() override
	{
		DestroyGfxDevice();
		CloseShellContext();
	}

	// The stored 5-6-5 bits, widened to 0..255.
	static std::vector<int> Read(int x, int y)
	{
		GLushort stored = 0;
		glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &stored);
		// Each field is scaled by 255 over its maximum: a red of 31 gives 255, and a green of 32
		// gives 32 * 255 / 63 = 129.
		return { ((stored >> 11) & 31) * 255 / 31, ((stored >> 5) & 63) * 255 / 63, (stored & 31) * 255 / 31 };
	}

	// Installed when the fixture is built, before SetUp initialises the device that uses the shell
	// screen.
	ScopedService<GfxShellInterface> m_Screen { &GetShellScreen() };
	ColouredPassShaders m_Shaders;
	ScopedService<ShaderInterface> m_InstallShaders { &m_Shaders };
};

TEST_F(DrawUtilPixelTest, MeshShowsItsTrianglesWhereTheyShouldBe)
{
	static const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
	GfxDevice& device = GetGfxDevice();
	// This state lets vertex colours reach the framebuffer unchanged: no depth test, culling,
	// alpha test, lighting or fog, and blending that writes the source. The identity projection
	// makes mesh positions clip-space positions.
	device.SetDepthParams(kDepthWriteOff, kFuncDisabled);
	device.SetCulling(kCullOff);
	device.SetBlending(kBlendOne, kBlendZero);
	device.SetAlphaTest(kFuncDisabled, 0.0F, false);
	device.SetLighting(false, false);
	device.SetColorMaterial(kColorMatOff);
	device.DisableFog();
	device.SetProjectionMatrix(kIdentity);
	const float black[4] = { 0, 0, 0, 1 };
	device.Clear(true, true, black, 1.0F);

	Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
	m_Shaders.m_Shader = shader;
	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	// The left triangle's right angle is at (-0.9, -0.9) and the right triangle's is at (0.9,
	// -0.9); their long sides face each other across x = 0.
	const Vector3f vertices[] = { { -0.9F, -0.9F, 0 }, { -0.1F, -0.9F, 0 }, { -0.9F, 0.9F, 0 }, { 0.1F, -0.9F, 0 }, { 0.9F, -0.9F, 0 }, { 0.9F, 0.9F, 0 } };
	mesh->SetVertices(vertices, 6);
	const ColorRGBAf red(1, 0, 0, 1);
	const ColorRGBAf green(0, 1, 0, 1);
	const ColorRGBAf colors[] = { red, red, red, green, green, green };
	mesh->SetColors(colors, 6);
	mesh->SetSubMeshCount(2);
	const UInt32 left[] = { 0, 1, 2 };
	const UInt32 right[] = { 3, 4, 5 };
	mesh->SetTriangles(left, 3, 0, false);
	mesh->SetTriangles(right, 3, 1, false);

	DrawUtil::DrawMesh(*mesh, Matrix4x4f(), -1);
	EXPECT_EQ(device.GetFrameStats().drawCalls, 2u);

	// Pixel x of clip-space x is (x + 1) * 160, pixel y of y is (y + 1) * 240.
	struct Probe
	{
		const char* where;
		int x;
		int y;
		std::vector<int> rgb;
	};
	// For example, (300, 40) is clip-space (0.875, -0.833), just inside the right triangle's
	// corner, while (200, 300) is (0.25, 0.25), above the long side, which at x = 0.25 passes
	// through y = -0.56.
	const Probe probes[] = {
		{ "inside the left triangle", 40, 240, { 255, 0, 0 } },
		{ "near its right angle", 24, 40, { 255, 0, 0 } },
		{ "inside the right triangle", 280, 240, { 0, 255, 0 } },
		{ "near its right angle", 300, 40, { 0, 255, 0 } },
		{ "between them", 160, 240, { 0, 0, 0 } },
		{ "beyond the left triangle's long side", 40, 400, { 0, 0, 0 } },
		{ "beyond the right triangle's long side", 200, 300, { 0, 0, 0 } },
		{ "below both", 40, 5, { 0, 0, 0 } },
	};
	for (const Probe& probe : probes)
	{
		SCOPED_TRACE(probe.where);
		const std::vector<int> pixel = Read(probe.x, probe.y);
		for (int c = 0; c < 3; ++c)
			EXPECT_NEAR(pixel[c], probe.rgb[c], 8) << "channel " << c;
	}
	// Neither the draws nor the readbacks may leave a GL error.
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	DestroyObject(mesh);
	DestroyObject(shader);
}
}
