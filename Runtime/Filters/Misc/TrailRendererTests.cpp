// Trail renderers: sampling the moving object, expiry, the strip from the
// object to the tail, visibility and autodestruction, the stored form.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Filters/Misc/LineTrailTestSupport.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace ParticleTesting;

// Each test builds a fresh game object with a trail renderer; m_Go and m_Trail point into it.
class TrailRendererTest : public LineTrailTest
{
protected:
	void SetUp() override
	{
		LineTrailTest::SetUp();
		m_Go = &MakeObject("trail", { ClassID::kTrailRenderer });
		m_Trail = &Get<TrailRenderer>(*m_Go);
	}

	void TearDown() override
	{
		// Restores the playing flag, because the autodestruct test clears it and other tests
		// expect the world to play.
		gIsWorldPlaying = true;
		LineTrailTest::TearDown();
	}

	// A frame at the time: the clock, then the renderer updates, then the
	// delayed calls.
	void UpdateAt(double time)
	{
		m_Time->Update();
		// The clock advances first and is then forced to the given time, so points are sampled at
		// exactly that time.
		m_Time->SetTime(time);
		Renderer::UpdateAllRenderers();
		// Delayed calls run after the renderers, so a destruction requested by autodestruct has
		// taken effect when the frame ends.
		m_Delayed->Update(DelayedCallManager::kPassFrame);
	}

	void MoveTo(const Vector3f& position) { TransformOf(*m_Go).SetPosition(position); }

	Vorlan::GameObject* m_Go = nullptr;
	TrailRenderer* m_Trail = nullptr;
};

TEST_F(TrailRendererTest, AnUnmovedObjectGetsOnePointAndStaysInvisible)
{
	EXPECT_EQ(5.0F, m_Trail->GetTime());
	EXPECT_EQ(0.1F, m_Trail->GetMinVertexDistance());
	EXPECT_EQ(0, m_Trail->GetColors().m_Color[4].a);
	EXPECT_EQ(255, m_Trail->GetColors().m_Color[3].a);
	UpdateAt(1.0);
	UpdateAt(2.0);
	// The first update samples even though nothing moved; one point is not enough to be visible.
	EXPECT_EQ(1, m_Trail->GetPointCount());
	EXPECT_FALSE(m_Trail->GetVisible());
	EXPECT_TRUE(m_Trail->IsListed()) << "a trail keeps updating";
	EXPECT_TRUE(DrawnStrips(*m_Trail).empty());
}

TEST_F(TrailRendererTest, APointIsAddedOnlyFartherThanTheMinimumDistance)
{
	UpdateAt(0.0);
	// Exactly the minimum distance from the newest point adds none.
	MoveTo(Vector3f(0.1F, 0, 0));
	// A move of exactly 0.1 is not farther than the minimum distance, so no point is added.
	UpdateAt(0.05);
	EXPECT_EQ(1, m_Trail->GetPointCount());
	MoveTo(Vector3f::zero);
	UpdateAt(0.06);
	ASSERT_EQ(1, m_Trail->GetPointCount());

	std::vector<int> counts;
	for (int step = 1; step <= 6; ++step)
	{
		MoveTo(Vector3f(0.04F * static_cast<float>(step), 0, 0));
		UpdateAt(0.1 * step);
		counts.push_back(m_Trail->GetPointCount());
	}
	// Trace: the newest point stays at 0 until x = 0.12 (distance 0.12 > 0.1). It then stays at
	// 0.12 until x = 0.24, giving counts 1, 1, 2, 2, 2, 3.
	EXPECT_EQ((std::vector<int> { 1, 1, 2, 2, 2, 3 }), counts);
	EXPECT_TRUE(m_Trail->GetVisible());
	// Three points give one strip of six vertices.
	EXPECT_EQ((std::vector<int> { 6 }), DrawnStrips(*m_Trail));
}

TEST_F(TrailRendererTest, PointsExpireAfterTheTrailsTime)
{
	UpdateAt(10.0);
	ASSERT_EQ(1, m_Trail->GetPointCount());
	EXPECT_EQ(10.0F, m_Trail->GetPointTime(0));
	UpdateAt(15.0);
	// Age 5 equals the trail's time, so the point is kept; at 15.01 it expires and, with the
	// object unmoved, nothing is resampled.
	EXPECT_EQ(1, m_Trail->GetPointCount()) << "exactly the time old";
	UpdateAt(15.01);
	EXPECT_EQ(0, m_Trail->GetPointCount());
}

TEST_F(TrailRendererTest, TheStripStartsAtTheObjectAndItsBoundsArePaddedByTheWiderEnd)
{
	UpdateAt(0.0);
	for (int step = 1; step <= 3; ++step)
	{
		MoveTo(Vector3f(static_cast<float>(step), 0, 0));
		UpdateAt(0.1 * step);
	}
	// Moved less than the minimum distance: no new point, yet the strip
	// starts where the object is.
	MoveTo(Vector3f(3.05F, 0, 0));
	UpdateAt(0.5);
	ASSERT_EQ(4, m_Trail->GetPointCount());
	m_Trail->SetStartWidth(0.5F);
	m_Trail->SetEndWidth(0.25F);
	// Four points make eight vertices; the newest is drawn at 3.05 rather than 3.
	EXPECT_EQ((std::vector<int> { 8 }), DrawnStrips(*m_Trail));
	AABB box;
	m_Trail->GetWorldAABB(box);
	// The box is padded by 0.5, the larger of the two widths, on every axis.
	EXPECT_FLOAT_EQ(3.05F + 0.5F, box.GetMax().x);
	EXPECT_FLOAT_EQ(0.0F - 0.5F, box.GetMin().x);
	EXPECT_FLOAT_EQ(0.5F, box.m_Extent.y);
	AABB local;
	m_Trail->GetLocalAABB(local);
	// The local box is the world box shifted back by the object's x of 3.05, as there is no
	// rotation or scale here.
	EXPECT_FLOAT_EQ(box.m_Center.x - 3.05F, local.m_Center.x);
}

TEST_F(TrailRendererTest, AutodestructNeedsTheTrailToHaveBeenVisible)
{
	const int goID = m_Go->GetInstanceID();
	m_Trail->SetAutodestruct(true);
	// Two points, never three: never destroyed.
	UpdateAt(0.0);
	MoveTo(Vector3f(1, 0, 0));
	UpdateAt(0.1);
	UpdateAt(10.0);
	// Both points expire by t = 10, but the trail never held three, so it stays armed at state 1.
	UpdateAt(20.0);
	ASSERT_TRUE(IsAlive(goID));
	EXPECT_EQ(1, m_Trail->GetAutodestructState());

	// Visible once, then falling back while the world is not playing: kept.
	for (int step = 2; step <= 4; ++step)
	{
		MoveTo(Vector3f(static_cast<float>(step), 0, 0));
		UpdateAt(20.0 + 0.1 * step);
	}
	// Points at 2, 3 and 4 make three, so the trail is shown and the state becomes 2.
	EXPECT_TRUE(m_Trail->GetVisible());
	EXPECT_EQ(2, m_Trail->GetAutodestructState());
	// Setting it again re-arms it: it must be visible once more.
	m_Trail->SetAutodestruct(true);
	gIsWorldPlaying = false;
	UpdateAt(30.0);
	EXPECT_TRUE(IsAlive(goID));
	gIsWorldPlaying = true;
	UpdateAt(31.0);
	ASSERT_TRUE(IsAlive(goID));
	EXPECT_EQ(1, m_Trail->GetAutodestructState());
	for (int step = 5; step <= 7; ++step)
	{
		MoveTo(Vector3f(static_cast<float>(step), 0, 0));
		UpdateAt(31.0 + 0.1 * step);
	}
	EXPECT_EQ(2, m_Trail->GetAutodestructState());
	UpdateAt(40.0);
	// Points at 5, 6 and 7 expire by t = 40, so the trail falls to two points or fewer while at
	// state 2 with the world playing, and the object is destroyed.
	EXPECT_FALSE(IsAlive(goID));
}

TEST_F(TrailRendererTest, StoredAutodestructKeepsATrailThatWasVisible)
{
	TrailRenderer& source = Get<TrailRenderer>(MakeObject("source", { ClassID::kTrailRenderer }));
	source.SetAutodestruct(true);
	source.SetTime(2.5F);
	source.SetStartWidth(0.75F);
	source.SetEndWidth(0.125F);
	source.SetMinVertexDistance(0.5F);
	std::vector<UInt8> bytes;
	WriteObjectToVector(source, &bytes, 0);

	m_Trail->SetAutodestruct(true);
	UpdateAt(0.0);
	for (int step = 1; step <= 3; ++step)
	{
		MoveTo(Vector3f(static_cast<float>(step), 0, 0));
		UpdateAt(0.1 * step);
	}
	ASSERT_EQ(2, m_Trail->GetAutodestructState());
	EXPECT_FALSE(SafeReadObject(*m_Trail, GeneratedTypeTree<ClassID::kTrailRenderer>(), bytes));
	// Reading true keeps an autodestruct that is already at state 2 instead of re-arming it to 1.
	EXPECT_EQ(2, m_Trail->GetAutodestructState());
	EXPECT_EQ(2.5F, m_Trail->GetTime());
	EXPECT_EQ(0.75F, m_Trail->GetStartWidth());
	EXPECT_EQ(0.125F, m_Trail->GetEndWidth());
	EXPECT_EQ(0.5F, m_Trail->GetMinVertexDistance());

	std::vector<std::string> names;
	for (const TypeTree& child : GeneratedTypeTree<ClassID::kTrailRenderer>().m_Children)
		names.push_back(child.m_Name);
	ASSERT_GE(names.size(), 6u);
	// These names are the last six children, in the order Transfer writes them.
	EXPECT_EQ((std::vector<std::string> { "m_Time", "m_StartWidth", "m_EndWidth", "m_Colors", "m_MinVertexDistance", "m_Autodestruct" }),
		std::vector<std::string>(names.end() - 6, names.end()));

	// Reading false turns it off; the streamed reader in either order.
	source.SetAutodestruct(false);
	WriteObjectToVector(source, &bytes, 0);
	EXPECT_FALSE(StreamedReadObject(*m_Trail, bytes));
	EXPECT_EQ(0, m_Trail->GetAutodestructState());
}

TEST_F(TrailRendererTest, ASteadyTrailAllocatesNothingOnceItsRingHasGrown)
{
	// A GL that does nothing (the recorder allocates for every call).
	SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
	m_Trail->SetTime(1.0F);
	double time = 0.0;
	float x = 0.0F;
	for (int frame = 0; frame < 200; ++frame)
	{
		x += 0.2F;
		time += 0.02;
		MoveTo(Vector3f(x, 0, 0));
		UpdateAt(time);
		m_Trail->Render(0);
	}
	const size_t capacity = m_Trail->GetPointCapacity();
	// With a 1 s time and 0.02 s frames, about 50 points stay alive at any moment.
	EXPECT_GE(m_Trail->GetPointCount(), 40);
	BeginCountingAllocations();
	for (int frame = 0; frame < 200; ++frame)
	{
		x += 0.2F;
		time += 0.02;
		MoveTo(Vector3f(x, 0, 0));
		m_Time->Update();
		m_Time->SetTime(time);
		Renderer::UpdateAllRenderers();
		m_Trail->Render(0);
	}
	EXPECT_EQ(0, EndCountingAllocations());
	// An unchanged capacity shows the ring did not grow during the counted frames.
	EXPECT_EQ(capacity, m_Trail->GetPointCapacity());
}
}
