// Particle renderers drawn through the frame's steps (renderer updates, the
// cameras with culling and the render queue) on the shell's headless
// surface (320 x 480, RGB565), read back within 8 per channel.
//
// The camera of OrthographicPixelTestSupport.h (120 pixels a unit, the
// world's (0, 1) at pixel (160, 240)) on black, unless a test makes it a
// perspective one. Particles are set straight into the emitter's arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <functional>
#include <sstream>

#include "Runtime/Camera/OrthographicPixelTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
// The texture alone, both faces.
const char* const kTexturedShader = "Shader \"Test/Textured\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } "
									"SubShader { Cull Off Lighting Off ZWrite Off "
									"BindChannels { Bind \"Vertex\", vertex Bind \"TexCoord\", texcoord } "
									"Pass { SetTexture [_MainTex] { combine texture } } } }";

const SurfacePixel kBlack { 0, 0, 0 };

class ParticlePixelTest : public OrthographicPixelTest
{
protected:
	ParticlePixelTest() : OrthographicPixelTest(kTexturedShader) {}

	void SetUp() override
	{
		OrthographicPixelTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager);
	}

	void TearDown() override
	{
		for (auto it = m_Extra.rbegin(); it != m_Extra.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Extra.clear();
		OrthographicPixelTest::TearDown();
	}

	// A texture whose texel at (x, y) is colour(x, y) (y = 0 the bottom
	// row), point-filtered.
	Texture2D& MakeTexture(int width, int height, const std::function<ColorRGBAf(int, int)>& colour)
	{
		return *Own(MakePointFilteredTexture(width, height, colour));
	}

	// A system on a new game object: an emitter that emits nothing, in world
	// space, maximum energy 1 s, and a renderer with the material.
	ParticleRenderer& MakeSystem(Vorlan::Material* material)
	{
		Vorlan::GameObject& go = *Own(CreateGameObject("system", "Transform", "EllipsoidParticleEmitter", "ParticleRenderer", nullptr));
		ParticleEmitter& emitter = *static_cast<ParticleEmitter*>(go.QueryComponentImplementation(ClassID::kEllipsoidParticleEmitter));
		emitter.SetEmit(false);
		PrivateParticleInfo& info = emitter.GetPrivateInfo();
		info.maxEnergy = 1.0F;
		info.useWorldSpace = true;
		ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(go.QueryComponentImplementation(ClassID::kParticleRenderer));
		renderer.SetMaterialCount(1);
		renderer.SetMaterial(material, 0);
		renderer.SetMaxParticleSize(1000.0F);
		return renderer;
	}

	static void AddParticle(ParticleRenderer& renderer, const Vector3f& position, float size, SInt32 energy = 512,
		ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
	{
		ParticleEmitter& emitter = *FindSiblingComponent<ParticleEmitter>(renderer);
		emitter.GetPositions().push_back(position);
		emitter.GetParticles().push_back(Particle { Vector3f::zero, size, energy, color });
		PrivateParticleInfo& info = emitter.GetPrivateInfo();
		info.aabb.Encapsulate(position);
		info.maxParticleSize = std::max(info.maxParticleSize, size);
	}

	// The renderers listed as their emitters list them, then the frame.
	static void RenderFrame(std::initializer_list<ParticleRenderer*> renderers)
	{
		for (ParticleRenderer* renderer : renderers)
			renderer->UpdateParticleRenderer();
		Renderer::UpdateAllRenderers();
		Service<RenderLoopInterface>::Get().RenderCameras();
	}

	Camera& TheCamera() { return *static_cast<Camera*>(m_GameObjects[0]->QueryComponentImplementation(ClassID::kCamera)); }

	static bool Near(const SurfacePixel& expected, const SurfacePixel& actual)
	{
		return std::abs(expected.r - actual.r) <= 8 && std::abs(expected.g - actual.g) <= 8 && std::abs(expected.b - actual.b) <= 8;
	}

	std::vector<int> m_Extra;
};

// Eight colours in a 4 x 2 grid; the top row (y = 1) first.
ColorRGBAf TileColour(int x, int y)
{
	static const ColorRGBAf kTop[4] = { ColorRGBAf(1, 0, 1, 1), ColorRGBAf(0, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 0, 1) };
	static const ColorRGBAf kBottom[4] = { ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1), ColorRGBAf(0.5F, 0.5F, 0.5F, 1) };
	return y == 1 ? kTop[x] : kBottom[x];
}

SurfacePixel Widened(const ColorRGBAf& c)
{
	return SurfacePixel { static_cast<int>(c.r * 255.0F + 0.5F), static_cast<int>(c.g * 255.0F + 0.5F), static_cast<int>(c.b * 255.0F + 0.5F) };
}

// Under a camera whose far plane is 100 units wide at 1,000, a particle of
// size 1 at depth 10 with a maximum size of 0.25 covers 0.25 units (80 of
// the 320 pixels the view is wide there), not 1.
TEST_F(ParticlePixelTest, TheSizeIsCappedToAQuarterOfTheView)
{
	Camera& camera = TheCamera();
	camera.SetOrthographic(false);
	camera.SetFar(1000.0F);
	camera.SetFov(2.0F * std::atan(0.075F) * 180.0F / 3.14159265F);
	ASSERT_NEAR(100.0F, camera.CalculateFarPlaneWorldSpaceLength(), 0.01F);
	Texture2D& white = MakeTexture(1, 1, [](int, int) { return ColorRGBAf(1, 1, 1, 1); });
	m_Material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), &white);
	ParticleRenderer& renderer = MakeSystem(m_Material);
	renderer.SetMaxParticleSize(0.25F);
	AddParticle(renderer, Vector3f(0, 1, 5), 1.0F);
	RenderFrame({ &renderer });
	const SurfacePixel lit { 255, 255, 255 };
	for (int x : { 126, 160, 194 })
		EXPECT_TRUE(Near(lit, ReadPixel(x, 240))) << x;
	for (int x : { 110, 210, 20, 300 })
		EXPECT_EQ(kBlack, ReadPixel(x, 240)) << x;
	EXPECT_TRUE(Near(lit, ReadPixel(160, 276)));
	EXPECT_EQ(kBlack, ReadPixel(160, 290));
}

// A 4 x 2 grid: frame 0 is the top left tile, frame 4 the bottom left one.
// With 4 frames over one cycle and a maximum energy of 1 s, a particle just
// born (energy 1,025) shows frame 0 and one with 300 left frame 2.
TEST_F(ParticlePixelTest, ParticlesShowTheFramesOfTheirAge)
{
	Texture2D& tiles = MakeTexture(4, 2, TileColour);
	m_Material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), &tiles);
	ParticleRenderer& grid = MakeSystem(m_Material);
	grid.SetUVAnimationXTile(4);
	grid.SetUVAnimationYTile(2);
	grid.GenerateUVFrames();
	// Each frame alone in a table of its own.
	const Rectf frame0 = grid.GetUVFrames()[0];
	const Rectf frame4 = grid.GetUVFrames()[4];
	grid.SetUVFrames(&frame4, 1);
	AddParticle(grid, Vector3f(-0.8F, 1.5F, 0), 0.5F);
	RenderFrame({ &grid });
	EXPECT_TRUE(Near(Widened(TileColour(0, 0)), ReadPixel(64, 300))) << "frame 4";

	grid.SetUVFrames(&frame0, 1);
	RenderFrame({ &grid });
	EXPECT_TRUE(Near(Widened(TileColour(0, 1)), ReadPixel(64, 300))) << "frame 0";

	grid.SetUVAnimationYTile(1);
	grid.GenerateUVFrames();
	ASSERT_EQ(4, grid.GetNumberOfFrames());
	ParticleEmitter& emitter = *FindSiblingComponent<ParticleEmitter>(grid);
	emitter.GetParticles()[0].energy = 1025;
	AddParticle(grid, Vector3f(0.8F, 1.5F, 0), 0.5F, 300);
	RenderFrame({ &grid });
	// Columns: the upper half of each quad shows the top row's tile.
	EXPECT_TRUE(Near(Widened(TileColour(0, 1)), ReadPixel(64, 310))) << "just born: frame 0";
	EXPECT_TRUE(Near(Widened(TileColour(0, 0)), ReadPixel(64, 290))) << "just born: frame 0";
	EXPECT_TRUE(Near(Widened(TileColour(2, 1)), ReadPixel(256, 310))) << "0.29 s left: frame 2";
	EXPECT_TRUE(Near(Widened(TileColour(2, 0)), ReadPixel(256, 290))) << "0.29 s left: frame 2";
}

// A rotation curve of two keys at 90 turns each square a quarter turn
// clockwise: the texture's top left corner (vertex 0) comes to lie top
// right. A one-key curve changes nothing.
TEST_F(ParticlePixelTest, ARotationCurveTurnsTheSquaresAndAOneKeyCurveIsIgnored)
{
	// Top left red, top right green, bottom left blue, bottom right white.
	Texture2D& corners = MakeTexture(2, 2, [](int x, int y) {
		return y == 1 ? (x == 0 ? ColorRGBAf(1, 0, 0, 1) : ColorRGBAf(0, 1, 0, 1)) : (x == 0 ? ColorRGBAf(0, 0, 1, 1) : ColorRGBAf(1, 1, 1, 1));
	});
	m_Material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), &corners);
	ParticleRenderer& renderer = MakeSystem(m_Material);
	AddParticle(renderer, Vector3f(0, 1, 0), 1.0F);
	// The quad spans pixels 100-220 across and 180-300 up.
	const int left = 130, right = 190, top = 270, bottom = 210;
	ParticleCurve oneKey;
	oneKey.AddKey(ParticleCurve::Keyframe(0.0F, 90.0F));
	renderer.SetRotationCurve(oneKey);
	ParticleCurve narrow;
	narrow.AddKey(ParticleCurve::Keyframe(0.0F, 0.1F));
	renderer.SetWidthCurve(narrow);
	RenderFrame({ &renderer });
	EXPECT_TRUE(Near(SurfacePixel { 255, 0, 0 }, ReadPixel(left, top)));
	EXPECT_TRUE(Near(SurfacePixel { 0, 255, 0 }, ReadPixel(right, top)));
	EXPECT_TRUE(Near(SurfacePixel { 255, 255, 255 }, ReadPixel(right, bottom))) << "full width";

	ParticleCurve turn;
	turn.AddKey(ParticleCurve::Keyframe(0.0F, 90.0F));
	turn.AddKey(ParticleCurve::Keyframe(1.0F, 90.0F));
	renderer.SetRotationCurve(turn);
	RenderFrame({ &renderer });
	EXPECT_TRUE(Near(SurfacePixel { 255, 0, 0 }, ReadPixel(right, top))) << "vertex 0 top right";
	EXPECT_TRUE(Near(SurfacePixel { 0, 0, 255 }, ReadPixel(left, top)));
	EXPECT_TRUE(Near(SurfacePixel { 0, 255, 0 }, ReadPixel(right, bottom)));
}

// In mode 3 a particle without velocity collapses to a point: nothing
// shows, where the same particle as a billboard does.
TEST_F(ParticlePixelTest, AStretchedParticleWithoutVelocityShowsNothing)
{
	Texture2D& white = MakeTexture(1, 1, [](int, int) { return ColorRGBAf(1, 1, 1, 1); });
	m_Material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), &white);
	ParticleRenderer& renderer = MakeSystem(m_Material);
	AddParticle(renderer, Vector3f(0, 1, 0), 1.0F);
	RenderFrame({ &renderer });
	EXPECT_TRUE(Near(SurfacePixel { 255, 255, 255 }, ReadPixel(160, 240)));
	renderer.SetRenderMode(kStretched);
	RenderFrame({ &renderer });
	for (int x : { 150, 160, 170 })
		EXPECT_EQ(kBlack, ReadPixel(x, 240)) << x;
}

// The built-in particle shader ("Particles/Additive") adds the particles to
// what is behind them: over black, only where they are, more where two
// overlap.
TEST_F(ParticlePixelTest, AdditiveParticlesBrightenOnlyWhereTheyAre)
{
	std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/Tools/DataBuilder/Shaders/Particle-Additive.shader", std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	Shader* additive = Own(static_cast<Shader*>(Object::Produce(ClassID::kShader)));
	ASSERT_TRUE(additive->SetScript(text.str()));
	Vorlan::Material* material = Vorlan::Material::CreateMaterial(*additive, 0);
	m_Extra.push_back(material->GetInstanceID());
	Texture2D& white = MakeTexture(1, 1, [](int, int) { return ColorRGBAf(1, 1, 1, 1); });
	material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), &white);

	ParticleRenderer& renderer = MakeSystem(material);
	const ColorRGBA32 dim(64, 32, 16, 255);
	AddParticle(renderer, Vector3f(-0.25F, 1, 0), 1.0F, 512, dim);
	AddParticle(renderer, Vector3f(0.25F, 1, 0), 1.0F, 512, dim);
	RenderFrame({ &renderer });
	const SurfacePixel single = ReadPixel(90, 240);
	const SurfacePixel both = ReadPixel(160, 240);
	EXPECT_GT(single.r, 8);
	EXPECT_GT(single.r, single.g);
	EXPECT_GT(single.g, single.b - 8);
	EXPECT_TRUE(Near(SurfacePixel { 2 * single.r, 2 * single.g, 2 * single.b }, both)) << both.r << " " << single.r;
	EXPECT_TRUE(Near(single, ReadPixel(230, 240)));
	for (int x : { 20, 300 })
		EXPECT_EQ(kBlack, ReadPixel(x, 240)) << x;
	EXPECT_EQ(kBlack, ReadPixel(160, 320));
}
}
