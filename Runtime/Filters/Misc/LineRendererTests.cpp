// The strip builder and line renderers: extrusion, widths, colours in fixed
// point, the positions scripts set, bounds, the stored form and what gets
// drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/LineTrailTestSupport.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
using namespace ParticleTesting;

// The vertices and the points' box that Build3DLine wrote for one call.
struct Strip
{
	std::vector<StripVertex> vertices;
	MinMaxAABB box;
};

// The strip of the points through an identity camera.
Strip Build(LineParameters parameters, const std::vector<Vector3f>& points)
{
	Strip strip;
	// The builder writes two vertices per point, one on each side, so the output is sized to
	// match.
	strip.vertices.resize(2 * points.size());
	parameters.outVertices = strip.vertices.data();
	parameters.outAABB = &strip.box;
	Build3DLine(&parameters, points.data(), static_cast<int>(points.size()));
	return strip;
}

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(Build3DLine, ATwoPointLineFacesTheCamera)
{
	// The default parameters draw width 1 and opaque white.
	const Strip strip = Build(LineParameters(), { Vector3f(0, 0, -5), Vector3f(1, 0, -5) });
	const struct
	{
		Vector3f position;
		Vector2f uv;
	} expected[] = {
		{ { 0, -0.5F, -5 }, { 0, 1 } },
		{ { 0, 0.5F, -5 }, { 0, 0 } },
		{ { 1, -0.5F, -5 }, { 1, 1 } },
		{ { 1, 0.5F, -5 }, { 1, 0 } },
	};
	// The vertices alternate below and above each point, 0.5 each way for width 1. uv.x runs from
	// 0 to 1 along the line, and uv.y is 1 on the lower side and 0 on the upper.
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(expected[i].position, strip.vertices[static_cast<size_t>(i)].position) << i;
		EXPECT_EQ(expected[i].uv.x, strip.vertices[static_cast<size_t>(i)].uv.x) << i;
		EXPECT_EQ(expected[i].uv.y, strip.vertices[static_cast<size_t>(i)].uv.y) << i;
	}
	// The box holds the points, not the widths.
	EXPECT_EQ(Vector3f(0, 0, -5), strip.box.GetMin());
	EXPECT_EQ(Vector3f(1, 0, -5), strip.box.GetMax());
}

TEST(Build3DLine, WidthsRunLinearlyAndASegmentTowardTheCameraCollapses)
{
	LineParameters parameters;
	parameters.startWidth = 2.0F;
	parameters.endWidth = 0.0F;
	const Strip strip = Build(parameters, { Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5) });
	// The upper vertices (odd indices) sit half the width above the line. The width is 2 at the
	// first point, 1 at the middle and 0 at the last, so the offsets are 1, 0.5 and 0.
	EXPECT_FLOAT_EQ(1.0F, strip.vertices[1].position.y);
	EXPECT_FLOAT_EQ(0.5F, strip.vertices[3].position.y);
	EXPECT_FLOAT_EQ(0.0F, strip.vertices[5].position.y);
	// The middle of three evenly spaced points gets uv.x 0.5.
	EXPECT_FLOAT_EQ(0.5F, strip.vertices[2].uv.x);

	// This segment runs along the view axis, so there is no sideways direction to extrude in. Both
	// vertices of each point stay on x = 0, y = 0.
	const Strip toward = Build(LineParameters(), { Vector3f(0, 0, -5), Vector3f(0, 0, -10) });
	for (const StripVertex& vertex : toward.vertices)
	{
		EXPECT_EQ(0.0F, vertex.position.x);
		EXPECT_EQ(0.0F, vertex.position.y);
	}
}

TEST(Build3DLine, ColoursInFixedPointStopShortOfTheLastKey)
{
	LineParameters parameters;
	parameters.m_StartColor = ColorRGBA32(255, 0, 0, 255);
	parameters.m_EndColor = ColorRGBA32(0, 0, 255, 255);
	const Strip twoKeys = Build(parameters, { Vector3f(0, 0, -5), Vector3f(1, 0, -5) });
	EXPECT_TRUE(SameColor(ColorRGBA32(255, 0, 0, 255), twoKeys.vertices[0].color));
	// The end colour in fixed point comes out one short: blue 254, not 255.
	EXPECT_TRUE(SameColor(ColorRGBA32(0, 0, 254, 255), twoKeys.vertices[2].color));

	// Five keys over three points: the middle near key 2, the last near 4.
	const ColorRGBA32 keys[5] = { { 0, 0, 0, 255 }, { 50, 0, 0, 255 }, { 100, 0, 0, 255 }, { 150, 0, 0, 255 }, { 200, 0, 0, 255 } };
	// A gradient takes the place of the start and end colours. The first vertex reads key 0 (red
	// 0), not the red start colour.
	parameters.gradient = keys;
	const Strip fiveKeys = Build(parameters, { Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5) });
	EXPECT_EQ(0, fiveKeys.vertices[0].color.r);
	EXPECT_NEAR(100, fiveKeys.vertices[2].color.r, 1);
	EXPECT_NEAR(200, fiveKeys.vertices[4].color.r, 1);
	// The last point lands just before key 4, so its red stays under 200.
	EXPECT_LT(fiveKeys.vertices[4].color.r, 200);
}

TEST(Build3DLine, VeryLongLinesNeverIndexBeforeTheKeys)
{
	// So many points that the colour step would be negative: the line keeps
	// its first colour instead of reading before the keys.
	const ColorRGBA32 keys[5] = { { 10, 20, 30, 40 }, { 50, 0, 0, 255 }, { 100, 0, 0, 255 }, { 150, 0, 0, 255 }, { 200, 0, 0, 255 } };
	// This runs once without a gradient and once with one. Key 0 equals the start colour, so both
	// cases expect the same single colour on every vertex.
	for (const ColorRGBA32* gradient : { static_cast<const ColorRGBA32*>(nullptr), keys })
	{
		LineParameters parameters;
		parameters.m_StartColor = ColorRGBA32(10, 20, 30, 40);
		parameters.m_EndColor = ColorRGBA32(200, 0, 0, 255);
		parameters.gradient = gradient;
		// 100000 points is enough to drive the colour step below zero.
		std::vector<Vector3f> points(100000);
		for (size_t i = 0; i < points.size(); ++i)
			points[i] = Vector3f(static_cast<float>(i) * 0.001F, 0, -5);
		const Strip strip = Build(parameters, points);
		for (const StripVertex& vertex : strip.vertices)
			ASSERT_TRUE(SameColor(ColorRGBA32(10, 20, 30, 40), vertex.color));
	}
}

class LineRendererTest : public LineTrailTest
{
protected:
	// A new game object carrying a LineRenderer, which Reset gives two points in world space.
	LineRenderer& MakeLine(const std::string& name = "line")
	{
		return Get<LineRenderer>(MakeObject(name, { ClassID::kLineRenderer }));
	}
};

TEST_F(LineRendererTest, ANewLineHasTwoPointsAndLinesOfFewerDrawNothing)
{
	LineRenderer& line = MakeLine();
	EXPECT_EQ((std::vector<Vector3f> { Vector3f(0, 0, 0), Vector3f(0, 0, 1) }), line.GetPositions());
	EXPECT_TRUE(line.GetVisible());
	EXPECT_TRUE(line.GetUseWorldSpace());
	// Two points give one strip of 4 vertices.
	EXPECT_EQ((std::vector<int> { 4 }), DrawnStrips(line));

	// One point and zero points both hide the line and draw no strip.
	for (int count : { 1, 0 })
	{
		line.SetVertexCount(count);
		EXPECT_FALSE(line.GetVisible()) << count;
		EXPECT_TRUE(DrawnStrips(line).empty()) << count;
	}
	// The negative count is clamped, so the list ends up empty rather than failing.
	line.SetVertexCount(-3);
	EXPECT_EQ(0u, line.GetPositions().size());
	// Going back to two positions makes the line visible again.
	line.SetVertexCount(2);
	EXPECT_TRUE(line.GetVisible());
}

TEST_F(LineRendererTest, PositionsOutsideTheLineAreRefusedAndNewOnesStartAtTheOrigin)
{
	LineRenderer& line = MakeLine();
	line.SetPosition(0, Vector3f(1, 2, 3));
	line.SetPosition(1, Vector3f(4, 5, 6));
	// Writing to the two existing indices logs nothing.
	EXPECT_EQ(0u, m_Log.Count());
	for (int index : { -1, 2 })
	{
		m_Log.Clear();
		// Index -1 and index 2 (the size) each log the message exactly once.
		line.SetPosition(index, Vector3f(9, 9, 9));
		EXPECT_EQ((std::vector<std::string> { "LineRenderer.SetPosition index out of bounds!" }), m_Log.Messages()) << index;
	}
	// The refused writes left both positions untouched.
	EXPECT_EQ((std::vector<Vector3f> { Vector3f(1, 2, 3), Vector3f(4, 5, 6) }), line.GetPositions());
	line.SetVertexCount(5);
	EXPECT_EQ((std::vector<Vector3f> { Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f::zero, Vector3f::zero, Vector3f::zero }), line.GetPositions());
	// The bounds stay pending, and the line stays listed, until the renderer update runs
	// UpdateRenderer.
	EXPECT_TRUE(line.IsBoundsChangePending());
	EXPECT_TRUE(line.IsListed());
	Renderer::UpdateAllRenderers();
	EXPECT_FALSE(line.IsBoundsChangePending());
}

TEST_F(LineRendererTest, BoundsHoldThePositionsInEitherSpaceWithoutTheWidths)
{
	LineRenderer& line = MakeLine();
	Transform& transform = TransformOf(*line.GetGameObjectPtr());
	transform.SetPosition(Vector3f(10, 0, 0));
	// A width of 4 would widen the box if widths counted, and the checks below show they do not.
	line.SetWidth(4.0F, 4.0F);
	line.SetPosition(0, Vector3f(0, 0, 0));
	line.SetPosition(1, Vector3f(2, 0, 0));
	AABB world, local;
	line.GetWorldAABB(world);
	line.GetLocalAABB(local);
	// World points 0 and 2 on x give centre 1 and extent 1.
	EXPECT_EQ(Vector3f(1, 0, 0), world.m_Center);
	EXPECT_EQ(Vector3f(1, 0, 0), world.m_Extent);
	// Local space subtracts the transform's x of 10, giving centre -9.
	EXPECT_EQ(Vector3f(-9, 0, 0), local.m_Center);

	// The same positions are now read as local, so the world centre moves to 11 and the local box
	// is 0 to 2.
	line.SetUseWorldSpace(false);
	line.GetWorldAABB(world);
	line.GetLocalAABB(local);
	EXPECT_EQ(Vector3f(11, 0, 0), world.m_Center);
	EXPECT_EQ(Vector3f(1, 0, 0), local.m_Center);
	EXPECT_EQ(Vector3f(1, 0, 0), local.m_Extent);
}

TEST_F(LineRendererTest, NonFinitePointsAndWidthsAreLeftOut)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	LineRenderer& line = MakeLine();
	line.SetVertexCount(3);
	line.SetPosition(0, Vector3f(0, 0, 0));
	line.SetPosition(1, Vector3f(nan, 0, 0));
	line.SetPosition(2, Vector3f(1, 0, 0));
	// The NaN point is dropped, and the two that remain give a strip of 4 vertices.
	EXPECT_EQ((std::vector<int> { 4 }), DrawnStrips(line)) << "two points left";
	AABB world;
	line.GetWorldAABB(world);
	// The bounds skip the NaN too: points 0 and 1 give centre 0.5.
	EXPECT_EQ(Vector3f(0.5F, 0, 0), world.m_Center);

	line.SetPosition(2, Vector3f(0, std::numeric_limits<float>::infinity(), 0));
	EXPECT_TRUE(DrawnStrips(line).empty()) << "one point left";
	line.SetPosition(2, Vector3f(1, 0, 0));
	line.SetWidth(nan, 1.0F);
	// A NaN start width stops the whole line from drawing, even with finite points.
	EXPECT_TRUE(DrawnStrips(line).empty()) << "no width";
}

TEST_F(LineRendererTest, StoredFormAndTheOldWorldSpaceName)
{
	LineRenderer& line = MakeLine();
	line.SetVertexCount(3);
	line.SetPosition(2, Vector3f(7, 8, 9));
	line.SetWidth(0.25F, 0.5F);
	line.SetColors(ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8));
	line.SetUseWorldSpace(false);
	std::vector<UInt8> bytes;
	WriteObjectToVector(line, &bytes, 0);

	// Transfer writes its fields after the base class's fields, so the last three children are
	// this class's, in Transfer order.
	TypeTree tree = GeneratedTypeTree<ClassID::kLineRenderer>();
	std::vector<std::string> names;
	for (const TypeTree& child : tree.m_Children)
		names.push_back(child.m_Name);
	ASSERT_GE(names.size(), 3u);
	EXPECT_EQ((std::vector<std::string> { "m_Positions", "m_Parameters", "m_UseWorldSpace" }), std::vector<std::string>(names.end() - 3, names.end()));

	for (bool oldName : { false, true })
	{
		TypeTree stored = tree;
		if (oldName)
			stored.m_Children.back().m_Name = "m_WorldSpace";
		LineRenderer& read = MakeLine("read");
		EXPECT_FALSE(SafeReadObject(read, stored, bytes));
		EXPECT_FALSE(read.GetUseWorldSpace()) << oldName;
		EXPECT_EQ(line.GetPositions(), read.GetPositions());
		EXPECT_EQ(0.25F, read.GetParameters().startWidth);
		EXPECT_EQ(0.5F, read.GetParameters().endWidth);
		EXPECT_TRUE(SameColor(ColorRGBA32(5, 6, 7, 8), read.GetParameters().m_EndColor));
		// With three positions read back, waking from disk makes the line visible.
		read.AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_TRUE(read.GetVisible());
	}
	LineRenderer& streamed = MakeLine("streamed");
	// A read without a type tree has to follow the written field order exactly.
	EXPECT_FALSE(StreamedReadObject(streamed, bytes));
	EXPECT_EQ(line.GetPositions(), streamed.GetPositions());
	EXPECT_FALSE(streamed.GetUseWorldSpace());
}

// The DISABLED_ prefix keeps gtest from running this by default. It writes four seeds from the
// default line and trail, then one more after changing both.
TEST_F(LineRendererTest, DISABLED_WriteLineTrailFuzzCorpus)
{
	LineRenderer& line = MakeLine();
	TrailRenderer& trail = Get<TrailRenderer>(MakeObject("trail", { ClassID::kTrailRenderer }));
	WriteFuzzSeed("LineTrail", "streamed", 0, line, trail);
	WriteFuzzSeed("LineTrail", "type-tree", 1 | 2, line, trail);
	WriteFuzzSeed("LineTrail", "streamed-swapped", 4, line, trail);
	WriteFuzzSeed("LineTrail", "type-tree-swapped", 1 | 2 | 4, line, trail);
	line.SetVertexCount(5);
	line.SetPosition(3, Vector3f(1, 2, 3));
	line.SetUseWorldSpace(false);
	line.SetWidth(0.5F, 0.0F);
	trail.SetAutodestruct(true);
	trail.SetTime(0.2F);
	trail.SetMinVertexDistance(0.0F);
	WriteFuzzSeed("LineTrail", "local-line-short-trail", 1, line, trail);
}
}
