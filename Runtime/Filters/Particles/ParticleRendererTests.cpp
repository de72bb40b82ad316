// The particle renderer through a GL recorder: the quads it writes into the
// dynamic vertex buffer (read back through the vertex pointer it hands to
// GL), the frame table, sorting, bounds, visibility and its stored form.
//
// The camera sits at the origin looking down +z, so a world point (x, y, z)
// is (x, y, -z) in camera space.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/LineTrailTestSupport.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace ParticleTesting;

class ParticleRendererTest : public LineTrailTest
{
protected:
	void SetUp() override
	{
		LineTrailTest::SetUp();
		m_Shaders.Read(kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0);
		m_RenderManager = static_cast<RenderManager*>(InstallManager(ManagerContext::kRenderManager, ClassID::kRenderManager));
		m_RenderManager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
		m_Camera = &Get<Camera>(MakeObject("camera", { ClassID::kCamera }));
		m_RenderManager->SetCurrentCamera(m_Camera);
	}

	void TearDown() override
	{
		m_RenderManager->SetCurrentCamera(nullptr);
		LineTrailTest::TearDown();
	}

	// A system that emits nothing by itself: an ellipsoid emitter in world
	// space with a maximum energy of 1 s, and a renderer that caps nothing.
	ParticleRenderer& MakeSystem(const std::string& name = "system")
	{
		Vorlan::GameObject& go = MakeObject(name, { ClassID::kEllipsoidParticleEmitter, ClassID::kParticleRenderer });
		ParticleEmitter& emitter = Get<EllipsoidParticleEmitter>(go);
		emitter.SetEmit(false);
		PrivateParticleInfo& info = emitter.GetPrivateInfo();
		info.maxEnergy = 1.0F;
		info.useWorldSpace = true;
		ParticleRenderer& renderer = Get<ParticleRenderer>(go);
		renderer.SetMaxParticleSize(1000.0F);
		return renderer;
	}

	static ParticleEmitter& EmitterOf(ParticleRenderer& renderer) { return *FindSiblingComponent<ParticleEmitter>(renderer); }

	static void AddParticle(ParticleRenderer& renderer, const Vector3f& position, float size, const Vector3f& velocity = Vector3f::zero, SInt32 energy = 512,
		ColorRGBA32 color = ColorRGBA32(10, 20, 30, 40))
	{
		ParticleEmitter& emitter = EmitterOf(renderer);
		emitter.GetPositions().push_back(position);
		emitter.GetParticles().push_back(Particle { velocity, size, energy, color });
		emitter.GetPrivateInfo().aabb.Encapsulate(position);
	}

	// Draws the renderer; the vertices it wrote, as handed to GL, and the
	// number of quads drawn.
	std::vector<ParticleVertex> Draw(ParticleRenderer& renderer)
	{
		m_GL.Clear();
		renderer.Render(0);
		int quads = 0;
		for (const std::string& call : m_GL.TakeCalls())
		{
			int indices = 0;
			if (std::sscanf(call.c_str(), "glDrawElements(GL_TRIANGLES, %d,", &indices) == 1)
				quads += indices / 6;
		}
		const std::vector<const void*> pointers = m_GL.TakePointers();
		if (quads == 0 || pointers.empty())
			return {};
		const ParticleVertex* first = static_cast<const ParticleVertex*>(pointers[0]);
		return std::vector<ParticleVertex>(first, first + 4 * quads);
	}

	static void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what, float tolerance = 1e-4F)
	{
		EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
		EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
		EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
	}

	RenderManager* m_RenderManager = nullptr;
	Camera* m_Camera = nullptr;
};

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameRect(const Rectf& a, const Rectf& b)
{
	return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

ParticleCurve ConstantCurve(float value, int keys)
{
	ParticleCurve curve;
	for (int k = 0; k < keys; ++k)
		curve.AddKey(ParticleCurve::Keyframe(static_cast<float>(k), value));
	return curve;
}

TEST_F(ParticleRendererTest, ABillboardFacesTheCameraWithItsColourAndTheWholeTexture)
{
	ParticleRenderer& renderer = MakeSystem();
	AddParticle(renderer, Vector3f(1, 2, 5), 1.0F);
	const std::vector<ParticleVertex> vertices = Draw(renderer);
	ASSERT_EQ(4u, vertices.size());
	const Vector3f corners[4] = { Vector3f(0.5F, 2.5F, -5), Vector3f(1.5F, 2.5F, -5), Vector3f(1.5F, 1.5F, -5), Vector3f(0.5F, 1.5F, -5) };
	const Vector2f uvs[4] = { Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0), Vector2f(0, 0) };
	for (int v = 0; v < 4; ++v)
	{
		ExpectNear(corners[v], vertices[static_cast<size_t>(v)].position, "corner");
		ExpectNear(Vector3f(0, 0, 1), vertices[static_cast<size_t>(v)].normal, "normal");
		EXPECT_EQ(uvs[v].x, vertices[static_cast<size_t>(v)].uv.x) << v;
		EXPECT_EQ(uvs[v].y, vertices[static_cast<size_t>(v)].uv.y) << v;
		EXPECT_TRUE(SameColor(ColorRGBA32(10, 20, 30, 40), vertices[static_cast<size_t>(v)].color));
	}
	// Already in camera space: the identity is loaded before the draw.
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(ParticleRendererTest, NoEmitterNoParticlesOrNoCameraDrawNothing)
{
	ParticleRenderer& renderer = MakeSystem();
	EXPECT_TRUE(Draw(renderer).empty()) << "no particles";
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F);
	m_RenderManager->SetCurrentCamera(nullptr);
	EXPECT_TRUE(Draw(renderer).empty()) << "no camera";
	m_RenderManager->SetCurrentCamera(m_Camera);
	EXPECT_EQ(4u, Draw(renderer).size());
	ParticleRenderer& alone = Get<ParticleRenderer>(MakeObject("alone", { ClassID::kParticleRenderer }));
	EXPECT_TRUE(Draw(alone).empty());
}

// Modes outside 0-5 (from a file or a script) draw squares: every vertex of
// the chunk is written.
TEST_F(ParticleRendererTest, ModesOutsideTheKnownOnesDrawBillboards)
{
	ParticleRenderer& renderer = MakeSystem();
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F, Vector3f(3, 0, 0));
	const std::vector<ParticleVertex> billboard = Draw(renderer);
	ASSERT_EQ(4u, billboard.size());
	for (int mode : { 6, -1, INT_MAX })
	{
		renderer.SetRenderMode(mode);
		const std::vector<ParticleVertex> drawn = Draw(renderer);
		ASSERT_EQ(4u, drawn.size()) << mode;
		for (size_t v = 0; v < 4; ++v)
			ExpectNear(billboard[v].position, drawn[v].position, "vertex");
	}
}

TEST_F(ParticleRendererTest, CurvesOfTwoOrMoreKeysShapeAndTurnTheSquares)
{
	ParticleRenderer& renderer = MakeSystem();
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F);
	const std::vector<ParticleVertex> plain = Draw(renderer);
	ASSERT_EQ(4u, plain.size());

	// A one-key curve is ignored.
	renderer.SetWidthCurve(ConstantCurve(0.25F, 1));
	renderer.SetRotationCurve(ConstantCurve(45.0F, 1));
	std::vector<ParticleVertex> drawn = Draw(renderer);
	for (size_t v = 0; v < 4; ++v)
		ExpectNear(plain[v].position, drawn[v].position, "one-key curves");

	// A quarter turn clockwise on screen: vertex 0 moves from the top left
	// to the top right.
	renderer.SetRotationCurve(ConstantCurve(90.0F, 2));
	renderer.SetWidthCurve(ParticleCurve());
	drawn = Draw(renderer);
	ExpectNear(Vector3f(0.5F, 0.5F, -5), drawn[0].position, "vertex 0 turned");
	ExpectNear(Vector3f(0.5F, -0.5F, -5), drawn[1].position, "vertex 1 turned");
	EXPECT_EQ(0.0F, drawn[0].uv.x);
	EXPECT_EQ(1.0F, drawn[0].uv.y);

	// Width and height factors; the height follows the width without a
	// curve of its own.
	renderer.SetRotationCurve(ParticleCurve());
	renderer.SetWidthCurve(ConstantCurve(2.0F, 2));
	drawn = Draw(renderer);
	ExpectNear(Vector3f(-1, 1, -5), drawn[0].position, "width 2, height as the width");
	renderer.SetHeightCurve(ConstantCurve(0.5F, 3));
	drawn = Draw(renderer);
	ExpectNear(Vector3f(-1, 0.25F, -5), drawn[0].position, "width 2, height 0.5");
}

TEST_F(ParticleRendererTest, CurveTimeRunsOverTheLifeAndIsZeroWithoutAMaximumEnergy)
{
	ParticleRenderer& renderer = MakeSystem();
	ParticleCurve width;
	width.AddKey(ParticleCurve::Keyframe(0.0F, 1.0F));
	width.AddKey(ParticleCurve::Keyframe(1.0F, 3.0F));
	renderer.SetWidthCurve(width);
	// Half its life left at a maximum energy of 1 s: time 0.5, width 2.
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F, Vector3f::zero, 512);
	EXPECT_NEAR(-1.0F, Draw(renderer)[0].position.x, 1e-3F);
	for (float maxEnergy : { 0.0F, std::numeric_limits<float>::quiet_NaN() })
	{
		EmitterOf(renderer).GetPrivateInfo().maxEnergy = maxEnergy;
		const std::vector<ParticleVertex> drawn = Draw(renderer);
		ASSERT_EQ(4u, drawn.size());
		EXPECT_NEAR(-0.5F, drawn[0].position.x, 1e-4F) << "time 0 for a maximum energy of " << maxEnergy;
	}
}

TEST_F(ParticleRendererTest, StretchedQuadsRunAlongTheVelocity)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetRenderMode(kStretched);
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F);
	// No velocity: all four vertices at the particle.
	std::vector<ParticleVertex> drawn = Draw(renderer);
	ASSERT_EQ(4u, drawn.size());
	for (const ParticleVertex& vertex : drawn)
		ExpectNear(Vector3f(0, 0, -5), vertex.position, "collapsed");

	// Moving right at 4: the tail lies lengthScale x size + velocityScale x
	// speed behind, the width across the view.
	EmitterOf(renderer).GetParticles()[0].velocity = Vector3f(4, 0, 0);
	renderer.SetVelocityScale(0.25F);
	drawn = Draw(renderer);
	EXPECT_NEAR(0.0F, drawn[0].position.x, 1e-4F);
	EXPECT_NEAR(-3.0F, drawn[1].position.x, 1e-4F);
	EXPECT_NEAR(0.5F, std::fabs(drawn[0].position.y), 1e-4F);
	EXPECT_NEAR(-drawn[0].position.y, drawn[3].position.y, 1e-4F);

	// Mode 1 reaches forward from the particle instead.
	renderer.SetRenderMode(kStretchedForward);
	drawn = Draw(renderer);
	EXPECT_NEAR(0.0F, drawn[0].position.x, 1e-4F);
	EXPECT_NEAR(3.0F, drawn[1].position.x, 1e-4F);
	EXPECT_NEAR(0.5F, std::fabs(drawn[0].position.y), 1e-4F);
	// Without a screen direction it lies along x.
	EmitterOf(renderer).GetParticles()[0].velocity = Vector3f::zero;
	drawn = Draw(renderer);
	ExpectNear(Vector3f(0, 0.5F, -5), drawn[0].position, "forward, no direction");
}

TEST_F(ParticleRendererTest, PlaneModesLieInTheXZPlaneOrStandOnY)
{
	ParticleRenderer& renderer = MakeSystem();
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F);
	renderer.SetRenderMode(kHorizontalBillboard);
	std::vector<ParticleVertex> drawn = Draw(renderer);
	// World (-0.5, 0, 5.5): left and toward the far side.
	ExpectNear(Vector3f(-0.5F, 0, -5.5F), drawn[0].position, "horizontal vertex 0");
	ExpectNear(Vector3f(0.5F, 0, -4.5F), drawn[2].position, "horizontal vertex 2");
	renderer.SetRenderMode(kVerticalBillboard);
	drawn = Draw(renderer);
	// Up the Y axis, across the view.
	EXPECT_NEAR(0.5F, drawn[0].position.y, 1e-4F);
	EXPECT_NEAR(-5.0F, drawn[0].position.z, 1e-4F);
	EXPECT_NEAR(0.5F, std::fabs(drawn[0].position.x), 1e-4F);
	// The curve variant adds the width curve to the size.
	renderer.SetWidthCurve(ConstantCurve(1.0F, 2));
	drawn = Draw(renderer);
	EXPECT_NEAR(1.0F, std::fabs(drawn[0].position.x), 1e-4F);
	EXPECT_NEAR(1.0F, drawn[0].position.y, 1e-4F);
}

TEST_F(ParticleRendererTest, TheFrameTableCutsTheTextureLeftToRightTopToBottom)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetUVAnimationXTile(4);
	renderer.SetUVAnimationYTile(2);
	renderer.GenerateUVFrames();
	ASSERT_EQ(8, renderer.GetNumberOfFrames());
	const Rectf* frames = renderer.GetUVFrames();
	EXPECT_TRUE(SameRect(Rectf(0, 0.5F, 0.25F, 0.5F), frames[0]));
	EXPECT_TRUE(SameRect(Rectf(0.75F, 0.5F, 0.25F, 0.5F), frames[3]));
	EXPECT_TRUE(SameRect(Rectf(0, 0, 0.25F, 0.5F), frames[4]));

	// Tile counts below 1 are stored as 1; a single tile, and grids of more
	// than 65,536 frames (also where the product overflows an int), give no
	// table: the whole texture.
	struct Case
	{
		int xTile, yTile;
		int storedX, storedY, frames;
	};
	const Case cases[] = {
		{ 1, 1, 1, 1, 0 },
		{ 0, -3, 1, 1, 0 },
		{ 3, 0, 3, 1, 3 },
		{ 256, 256, 256, 256, 65536 },
		{ 257, 256, 257, 256, 0 },
		{ INT_MAX, 2, INT_MAX, 2, 0 },
		{ 65536, 65536, 65536, 65536, 0 },
	};
	for (const Case& c : cases)
	{
		renderer.SetUVAnimationXTile(c.xTile);
		renderer.SetUVAnimationYTile(c.yTile);
		renderer.GenerateUVFrames();
		EXPECT_EQ(c.storedX, renderer.GetUVAnimationXTile()) << c.xTile << " x " << c.yTile;
		EXPECT_EQ(c.storedY, renderer.GetUVAnimationYTile()) << c.xTile << " x " << c.yTile;
		EXPECT_EQ(c.frames, renderer.GetNumberOfFrames()) << c.xTile << " x " << c.yTile;
		EXPECT_EQ(c.frames == 0, renderer.GetUVFrames() == nullptr);
	}

	// Frames set directly stay until the table is generated again.
	const Rectf given[2] = { Rectf(0.1F, 0.2F, 0.3F, 0.4F), Rectf(0.5F, 0.6F, 0.1F, 0.1F) };
	renderer.SetUVFrames(given, 2);
	renderer.SetUVAnimationXTile(4);
	renderer.SetUVAnimationYTile(4);
	ASSERT_EQ(2, renderer.GetNumberOfFrames());
	EXPECT_TRUE(SameRect(given[1], renderer.GetUVFrames()[1]));
	renderer.SetUVFrames(given, 0);
	EXPECT_EQ(0, renderer.GetNumberOfFrames());
}

TEST_F(ParticleRendererTest, AParticleStepsThroughTheFramesOverItsLife)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetUVAnimationXTile(4);
	renderer.GenerateUVFrames();
	ParticleQuadSetup setup;
	renderer.PrepareQuadSetup(EmitterOf(renderer), *m_Camera, setup);
	// Just born (a little above the maximum of 1 s): frame 0, not the last.
	EXPECT_EQ(0, ParticleFrameIndex(setup, 1025));
	EXPECT_EQ(2, ParticleFrameIndex(setup, 300));
	EXPECT_EQ(3, ParticleFrameIndex(setup, 1));
	// Two cycles over the life.
	renderer.SetUVAnimationCycles(2.0F);
	renderer.PrepareQuadSetup(EmitterOf(renderer), *m_Camera, setup);
	EXPECT_EQ(0, ParticleFrameIndex(setup, 1025));
	EXPECT_EQ(0, ParticleFrameIndex(setup, 500));
	EXPECT_EQ(3, ParticleFrameIndex(setup, 1));

	// Without a usable maximum energy every particle shows frame 0.
	// A maximum energy so small that the frame rate leaves the float range
	// counts as none.
	for (float maxEnergy : { 0.0F, -0.0F, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-44F })
	{
		EmitterOf(renderer).GetPrivateInfo().maxEnergy = maxEnergy;
		renderer.PrepareQuadSetup(EmitterOf(renderer), *m_Camera, setup);
		for (SInt32 energy : { 1, 300, 1025, INT_MAX, INT_MIN })
		{
			const int frame = ParticleFrameIndex(setup, energy);
			EXPECT_TRUE(frame >= 0 && frame < 4) << maxEnergy << " " << energy;
			if (maxEnergy == 0.0F || std::isnan(maxEnergy) || maxEnergy == 1e-44F)
			{
				EXPECT_EQ(0, frame) << maxEnergy << " " << energy;
			}
		}
	}

	// The drawn texture coordinates are the frame's.
	EmitterOf(renderer).GetPrivateInfo().maxEnergy = 1.0F;
	renderer.SetUVAnimationCycles(1.0F);
	AddParticle(renderer, Vector3f(0, 0, 5), 1.0F, Vector3f::zero, 300);
	const std::vector<ParticleVertex> drawn = Draw(renderer);
	ASSERT_EQ(4u, drawn.size());
	EXPECT_EQ(0.5F, drawn[0].uv.x);
	EXPECT_EQ(1.0F, drawn[0].uv.y);
	EXPECT_EQ(0.75F, drawn[2].uv.x);
	EXPECT_EQ(0.0F, drawn[2].uv.y);
}

TEST_F(ParticleRendererTest, SortedBillboardsDrawFarthestFirstAndLeaveTheArraysSorted)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetRenderMode(kSortedBillboard);
	// Depths 2, 8, 5, 8, 1: the two at 8 keep their order (sizes 2 then 4).
	const float depths[] = { 2, 8, 5, 8, 1 };
	const float sizes[] = { 1, 2, 3, 4, 5 };
	for (int i = 0; i < 5; ++i)
		AddParticle(renderer, Vector3f(0, 0, depths[i]), sizes[i]);
	const std::vector<ParticleVertex> drawn = Draw(renderer);
	ASSERT_EQ(20u, drawn.size());
	const float drawnDepths[] = { -8, -8, -5, -2, -1 };
	for (int q = 0; q < 5; ++q)
		EXPECT_EQ(drawnDepths[q], drawn[static_cast<size_t>(4 * q)].position.z) << q;
	const ParticleEmitter& emitter = EmitterOf(renderer);
	const float sortedSizes[] = { 2, 4, 3, 1, 5 };
	for (int i = 0; i < 5; ++i)
	{
		EXPECT_EQ(-drawnDepths[i], emitter.GetPositions()[static_cast<size_t>(i)].z) << i;
		EXPECT_EQ(sortedSizes[i], emitter.GetParticles()[static_cast<size_t>(i)].size) << i;
	}
	// Other modes leave the order alone.
	renderer.SetRenderMode(kBillboard);
	EmitterOf(renderer).GetPositions()[0].z = 1.0F;
	Draw(renderer);
	EXPECT_EQ(1.0F, emitter.GetPositions()[0].z);
}

TEST_F(ParticleRendererTest, TheSizeIsCappedToAFractionOfTheViewAtItsDepth)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetMaxParticleSize(0.25F);
	// The far plane 100 units wide at 1,000: at depth 10 the view is 1 unit
	// wide, so a particle may be 0.25 wide there.
	m_Camera->SetFar(1000.0F);
	m_Camera->SetFov(2.0F * std::atan(0.075F) * 180.0F / 3.14159265F);
	ASSERT_NEAR(100.0F, m_Camera->CalculateFarPlaneWorldSpaceLength(), 0.01F);
	AddParticle(renderer, Vector3f(0, 0, 10), 1.0F);
	const std::vector<ParticleVertex> drawn = Draw(renderer);
	ASSERT_EQ(4u, drawn.size());
	EXPECT_NEAR(0.25F, drawn[1].position.x - drawn[0].position.x, 1e-4F);
	// An orthographic camera's cap is the view's width times the fraction,
	// per unit of depth.
	m_Camera->SetOrthographic(true);
	m_Camera->SetOrthographicSize(0.1F);
	const float width = m_Camera->CalculateFarPlaneWorldSpaceLength();
	const std::vector<ParticleVertex> ortho = Draw(renderer);
	EXPECT_NEAR(std::min(1.0F, width * 0.25F * 10.0F), ortho[1].position.x - ortho[0].position.x, 1e-4F);
}

TEST_F(ParticleRendererTest, BoundsHoldTheParticlesTheirSizeAndTheStretch)
{
	ParticleRenderer& renderer = MakeSystem();
	AABB box;
	renderer.GetLocalAABB(box);
	EXPECT_EQ(Vector3f::zero, box.m_Extent) << "no particles";
	ParticleEmitter& emitter = EmitterOf(renderer);
	emitter.GetPrivateInfo().maxParticleSize = 0.2F;
	AddParticle(renderer, Vector3f(0, 0, 0), 0.2F);
	AddParticle(renderer, Vector3f(1, 0, 0), 0.2F, Vector3f(0, 2, 0));
	renderer.GetLocalAABB(box);
	ExpectNear(Vector3f(0.5F, 0, 0), box.m_Center, "centre");
	ExpectNear(Vector3f(0.6F, 0.1F, 0.1F), box.m_Extent, "extent");

	// A world-space system moved away: world bounds stay, local ones move.
	Transform& transform = Get<Transform>(*emitter.GetGameObjectPtr());
	transform.SetPosition(Vector3f(10, 0, 0));
	renderer.GetWorldAABB(box);
	ExpectNear(Vector3f(0.5F, 0, 0), box.m_Center, "world centre");
	renderer.GetLocalAABB(box);
	ExpectNear(Vector3f(-9.5F, 0, 0), box.m_Center, "local centre");
	// A local-space system: local bounds are the particles', world ones
	// follow the transform.
	emitter.GetPrivateInfo().useWorldSpace = false;
	renderer.GetWorldAABB(box);
	ExpectNear(Vector3f(10.5F, 0, 0), box.m_Center, "world centre, local system");

	// Mode 3 reaches back to the tails: 2 x size behind the moving particle.
	emitter.GetPrivateInfo().useWorldSpace = true;
	transform.SetPosition(Vector3f::zero);
	renderer.SetRenderMode(kStretched);
	renderer.GetLocalAABB(box);
	EXPECT_NEAR(-0.4F - 0.1F, box.GetMin().y, 1e-4F);
	renderer.SetRenderMode(kStretchedForward);
	renderer.GetLocalAABB(box);
	EXPECT_NEAR(-0.1F, box.GetMin().y, 1e-4F);
}

TEST_F(ParticleRendererTest, VisibleExactlyWhileTheEmitterHasParticles)
{
	ParticleRenderer& renderer = MakeSystem();
	EXPECT_FALSE(renderer.GetVisible());
	ParticleEmitter& emitter = EmitterOf(renderer);
	emitter.Emit(3);
	Frame(0.1F);
	EXPECT_TRUE(renderer.IsListed()) << "the emitter lists its renderer every frame";
	Renderer::UpdateAllRenderers();
	EXPECT_TRUE(renderer.GetVisible());
	emitter.ClearParticles();
	renderer.UpdateRenderer();
	EXPECT_FALSE(renderer.GetVisible());

	ParticleRenderer& alone = Get<ParticleRenderer>(MakeObject("alone", { ClassID::kParticleRenderer }));
	alone.UpdateManagerState(true);
	alone.UpdateRenderer();
	EXPECT_FALSE(alone.IsListed());
}

TEST_F(ParticleRendererTest, StoredFormAndTheOldTileCount)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetRenderMode(kStretched);
	renderer.SetLengthScale(3.0F);
	renderer.SetCameraVelocityScale(0.5F);
	renderer.SetUVAnimationXTile(4);
	renderer.SetUVAnimationYTile(2);
	renderer.SetUVAnimationCycles(3.0F);
	renderer.SetRotationCurve(ConstantCurve(90.0F, 2));
	std::vector<UInt8> bytes;
	WriteObjectToVector(renderer, &bytes, 0);

	TypeTree tree = GeneratedTypeTree<ClassID::kParticleRenderer>();
	EXPECT_EQ(2, tree.m_Version);
	std::vector<std::string> names;
	for (const TypeTree& child : tree.m_Children)
		names.push_back(child.m_Name);
	const std::vector<std::string> expected = { "m_CameraVelocityScale", "m_StretchParticles", "m_LengthScale", "m_VelocityScale", "m_MaxParticleSize",
		"m_HeightCurve", "m_WidthCurve", "m_RotationCurve", "UV Animation" };
	ASSERT_GE(names.size(), expected.size());
	EXPECT_EQ(expected, std::vector<std::string>(names.end() - 9, names.end()));
	EXPECT_EQ("UVAnimation", tree.m_Children.back().m_Type);

	ParticleRenderer& read = MakeSystem("read");
	EXPECT_FALSE(SafeReadObject(read, tree, bytes));
	read.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(kStretched, read.GetRenderMode());
	EXPECT_EQ(3.0F, read.GetLengthScale());
	EXPECT_EQ(0.5F, read.GetCameraVelocityScale());
	EXPECT_EQ(8, read.GetNumberOfFrames());
	EXPECT_EQ(3.0F, read.GetUVAnimationCycles());
	EXPECT_EQ(2, read.GetRotationCurve().GetKeyCount());

	// Version 1 held an int "m_AnimatedTextureCount" where the tiles are
	// now: it becomes the horizontal count; the rest keeps its value.
	TypeTree old = tree;
	old.m_Version = 1;
	TypeTree count = old.m_Children.back().m_Children.front();
	count.m_Name = "m_AnimatedTextureCount";
	old.m_Children.back() = count;
	std::vector<UInt8> oldBytes(bytes.begin(), bytes.end() - 8);
	const int tiles = 6;
	std::memcpy(oldBytes.data() + oldBytes.size() - 4, &tiles, 4);
	ParticleRenderer& older = MakeSystem("older");
	older.SetUVAnimationYTile(3);
	EXPECT_FALSE(SafeReadObject(older, old, oldBytes));
	EXPECT_EQ(6, older.GetUVAnimationXTile());
	EXPECT_EQ(3, older.GetUVAnimationYTile());
	EXPECT_EQ(1.0F, older.GetUVAnimationCycles());
	EXPECT_EQ(kStretched, older.GetRenderMode());
}

TEST_F(ParticleRendererTest, ConsistencyAndReset)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetMaxParticleSize(-1.0F);
	renderer.SetUVAnimationXTile(0);
	renderer.SetUVAnimationYTile(-5);
	renderer.SetUVAnimationCycles(-2.0F);
	renderer.CheckConsistency();
	EXPECT_EQ(0.0F, renderer.GetMaxParticleSize());
	EXPECT_EQ(1, renderer.GetUVAnimationXTile());
	EXPECT_EQ(1, renderer.GetUVAnimationYTile());
	EXPECT_EQ(0.0F, renderer.GetUVAnimationCycles());
	renderer.SetRenderMode(3);
	renderer.Reset();
	EXPECT_EQ(kBillboard, renderer.GetRenderMode());
	EXPECT_EQ(2.0F, renderer.GetLengthScale());
	EXPECT_EQ(0.25F, renderer.GetMaxParticleSize());
	EXPECT_EQ(1.0F, renderer.GetUVAnimationCycles());
}

// Once the sort's scratch arrays have grown, drawing allocates nothing, in
// any mode, with curves and frames.
TEST_F(ParticleRendererTest, DrawingAllocatesNothingOnceWarm)
{
	ParticleRenderer& renderer = MakeSystem();
	renderer.SetUVAnimationXTile(4);
	renderer.GenerateUVFrames();
	for (int i = 0; i < 500; ++i)
		AddParticle(renderer, Vector3f(static_cast<float>(i % 7), 0, static_cast<float>(5 + i % 13)), 0.5F, Vector3f(1, 0, 0), 100 + i);
	renderer.SetRotationCurve(ConstantCurve(30.0F, 2));
	for (int mode = 0; mode <= 5; ++mode)
	{
		renderer.SetRenderMode(mode);
		EXPECT_EQ(2000u, Draw(renderer).size());
	}
	ParticleArray& particles = EmitterOf(renderer).GetParticles();
	std::vector<ParticleVertex> quads(4 * particles.size());
	BeginCountingAllocations();
	for (int mode = 0; mode <= 5; ++mode)
	{
		renderer.SetRenderMode(mode);
		// Reversed each time, so that the sort has work to do.
		std::reverse(particles.begin(), particles.end());
		std::reverse(EmitterOf(renderer).GetPositions().begin(), EmitterOf(renderer).GetPositions().end());
		// What Render does apart from the device's GL calls (recorded as text
		// here).
		ParticleQuadSetup setup;
		renderer.PrepareQuadSetup(EmitterOf(renderer), *m_Camera, setup);
		if (mode == kSortedBillboard)
			SortParticlesBackToFront(setup.view, EmitterOf(renderer).GetPositions(), particles);
		BuildParticleQuads(setup, EmitterOf(renderer).GetPositions().data(), particles.data(), static_cast<int>(particles.size()), quads.data());
	}
	EXPECT_EQ(0, EndCountingAllocations());
}
}
