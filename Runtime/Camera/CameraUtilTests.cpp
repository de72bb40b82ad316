/*
 * Checks the camera helpers against worked numbers: rounding of viewports, the pixel matrix,
 * projection and unprojection for a perspective and an orthographic camera, the planes of an
 * orthographic box, and the flip and quarter turn of viewports. The flip tests run on the
 * RecordedCameraTest fixture, whose m_GL lists the device's calls as strings, so matrix loads can
 * be compared as text. Each table case carries its trace so a failing case names itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"

namespace
{
// Component-wise comparison; the default 1e-4 tolerance absorbs float rounding in matrix products.
void ExpectVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4F)
{
	EXPECT_NEAR(expected.x, actual.x, tolerance);
	EXPECT_NEAR(expected.y, actual.y, tolerance);
	EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The cases cover halves both ways (10.5 to 11, -0.5 to -1, -2.5 to -3), 0.49 dropping to 0, and a
// negative height kept negative.
TEST(RectfToViewportTest, RoundsEachValueHalfAwayFromZero)
{
	const struct
	{
		Rectf rect;
		int expected[4];
	} cases[] = {
		{Rectf(10.5F, -0.5F, 99.4F, 20.6F), {11, -1, 99, 21}},
		{Rectf(-10.5F, 0.49F, 0.0F, -2.5F), {-11, 0, 0, -3}},
		{Rectf(0.0F, 0.0F, 320.0F, 480.0F), {0, 0, 320, 480}},
	};
	for (const auto& c : cases)
	{
		int viewport[4];
		RectfToViewport(c.rect, viewport);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(c.expected[i], viewport[i]) << "value " << i << " of " << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height;
	}
}

TEST(CalcPixelMatrixTest, MapsTheRectangleOntoClipSpace)
{
	Matrix4x4f matrix;
	CalcPixelMatrix(Rectf(10.0F, 20.0F, 200.0F, 100.0F), matrix);
	// With depths -1..100, z = -49.5 maps to clip depth 0, since -2/101 * -49.5 - 99/101 = 0.
	ExpectVector(Vector3f(-1.0F, -1.0F, 0.0F), matrix.MultiplyPoint3(Vector3f(10.0F, 20.0F, -49.5F)));
	ExpectVector(Vector3f(1.0F, 1.0F, 0.0F), matrix.MultiplyPoint3(Vector3f(210.0F, 120.0F, -49.5F)));
}

// A camera at the origin looking down -z (the view is the identity), 90
// degrees, square, clip planes 1 and 100, on a 100 x 100 viewport at (0, 0).
class CameraProjectionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// At 90 degrees the clip x is just x / -z, so a point at distance d reaches the viewport
		// edge at x = d.
		m_Perspective.SetPerspective(90.0F, 1.0F, 1.0F, 100.0F);
		// A 10 by 10 box, so x 5 lands on the right edge at every depth.
		m_Orthographic.SetOrtho(-5.0F, 5.0F, -5.0F, 5.0F, 1.0F, 100.0F);
	}

	static Matrix4x4f Inverse(const Matrix4x4f& m)
	{
		Matrix4x4f inverse;
		// Gives the clipToWorld matrix CameraUnProject expects.
		InvertMatrix4x4_Full(m.GetPtr(), inverse.GetPtr());
		return inverse;
	}

	Matrix4x4f m_CameraToWorld;
	Matrix4x4f m_Perspective;
	Matrix4x4f m_Orthographic;
	const int m_Viewport[4] = {0, 0, 100, 100};
};

TEST_F(CameraProjectionTest, ProjectGivesPixelsAndTheDistanceInFront)
{
	const struct
	{
		Vector3f world;
		bool projects;
		Vector3f screen;
	} cases[] = {
		{Vector3f(0.0F, 0.0F, -10.0F), true, Vector3f(50.0F, 50.0F, 10.0F)},
		{Vector3f(10.0F, -10.0F, -10.0F), true, Vector3f(100.0F, 0.0F, 10.0F)},
		{Vector3f(5.0F, 0.0F, -20.0F), true, Vector3f(62.5F, 50.0F, 20.0F)},
		// Behind the camera: projected, with a negative distance.
		{Vector3f(0.0F, 0.0F, 10.0F), true, Vector3f(50.0F, 50.0F, -10.0F)},
		// In the camera's plane: no projection.
		{Vector3f(3.0F, 0.0F, 0.0F), false, Vector3f(0.0F, 0.0F, 0.0F)},
	};
	// Traces: (10, -10, -10) gives clip (1, -1), so pixel (100, 0). Behind the camera w is -10,
	// still nonzero, so it projects with distance -10. In the camera's plane w is 0 and projection
	// fails.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
		// Preset to 7s so the failing case shows the output really is zeroed.
		Vector3f screen(7.0F, 7.0F, 7.0F);
		EXPECT_EQ(c.projects, CameraProject(c.world, m_CameraToWorld, m_Perspective, m_Viewport, screen));
		ExpectVector(c.screen, screen);
	}
}

TEST_F(CameraProjectionTest, UnprojectTheViewportCentreGivesThePointOnTheViewAxis)
{
	for (const Matrix4x4f* projection : {&m_Perspective, &m_Orthographic})
	{
		Vector3f world;
		// The centre pixel is clip (0, 0) for both projections, so the result lies on the view
		// axis at distance 10.
		ASSERT_TRUE(CameraUnProject(Vector3f(50.0F, 50.0F, 10.0F), m_CameraToWorld, Inverse(*projection), m_Viewport, world));
		ExpectVector(Vector3f(0.0F, 0.0F, -10.0F), world);
	}
}

TEST_F(CameraProjectionTest, UnprojectUndoesProject)
{
	const Vector3f points[] = {Vector3f(1.0F, 2.0F, -3.0F), Vector3f(-4.0F, 4.0F, -50.0F), Vector3f(0.5F, -0.25F, -1.5F)};
	for (const Matrix4x4f* projection : {&m_Perspective, &m_Orthographic})
	{
		for (const Vector3f& point : points)
		{
			SCOPED_TRACE(::testing::Message() << point.x << "," << point.y << "," << point.z);
			Vector3f screen;
			ASSERT_TRUE(CameraProject(point, m_CameraToWorld, *projection, m_Viewport, screen));
			Vector3f world;
			ASSERT_TRUE(CameraUnProject(screen, m_CameraToWorld, Inverse(*projection), m_Viewport, world));
			// Looser tolerance because points as deep as 50 lose precision through the perspective
			// divide and back.
			ExpectVector(point, world, 1e-3F);
		}
	}
}

TEST_F(CameraProjectionTest, UnprojectWithADegenerateMatrixGivesNothing)
{
	Matrix4x4f zero;
	for (float& e : zero.m_Data)
		e = 0.0F;
	Vector3f world(1.0F, 1.0F, 1.0F);
	// An all-zero clipToWorld gives no usable point, and the preset 1s check that the output is
	// zeroed.
	EXPECT_FALSE(CameraUnProject(Vector3f(50.0F, 50.0F, 10.0F), m_CameraToWorld, zero, m_Viewport, world));
	ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), world);
}

// Each plane keeps n.p + d >= 0 inside: left x + 2 >= 0, near -z - 1 >= 0 (z <= -1), far z + 10 >=
// 0 (z >= -10).
TEST(ExtractProjectionPlanesTest, OrthographicPlanesAreTheBoxSides)
{
	Matrix4x4f ortho;
	ortho.SetOrtho(-2.0F, 2.0F, -1.0F, 1.0F, 1.0F, 10.0F);
	Plane planes[kPlaneCount];
	ExtractProjectionPlanes(ortho, planes);
	// The view looks down -z: near at z = -1, far at z = -10.
	const struct
	{
		FrustumPlane plane;
		Vector3f normal;
		float distance;
	} cases[] = {
		{kPlaneLeft, Vector3f(1, 0, 0), 2.0F},
		{kPlaneRight, Vector3f(-1, 0, 0), 2.0F},
		{kPlaneBottom, Vector3f(0, 1, 0), 1.0F},
		{kPlaneTop, Vector3f(0, -1, 0), 1.0F},
		{kPlaneNear, Vector3f(0, 0, -1), -1.0F},
		{kPlaneFar, Vector3f(0, 0, 1), 10.0F},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.plane);
		ExpectVector(c.normal, planes[c.plane].GetNormal());
		EXPECT_NEAR(c.distance, planes[c.plane].GetDistance(), 1e-4F);
	}
}

// The flip and the quarter turn read the render manager's window, the screen
// orientation and the device's projection inversion.
class FlipScreenRectTest : public RecordedCameraTest
{
};

// Trace of the landscape flip: height 320 gives a = 320, b = 240, so (0, 240, 480, 80); the turn
// then gives x 240, y 480 - 480 = 0, width 80, height 480.
TEST_F(FlipScreenRectTest, FlipsForInvertedProjectionsAndTurnsLandscapeViewports)
{
	const struct
	{
		const char* name;
		bool landscape;
		bool inverted;
		int viewport[4];
		int expected[4];
	} cases[] = {
		{"portrait stays", false, false, {10, 20, 100, 50}, {10, 20, 100, 50}},
		{"portrait flipped", false, true, {0, 0, 320, 80}, {0, 400, 320, 80}},
		// A 480 x 80 strip in a 320-high window flips to (0, 240, 480, 80),
		// then lies along the right edge of the portrait surface.
		{"landscape flipped and turned", true, true, {0, 0, 480, 80}, {240, 0, 80, 480}},
		// The landscape frame's left half lies over the surface's top half,
		// its bottom strip along the surface's left edge.
		{"landscape left half", true, false, {0, 0, 240, 320}, {0, 240, 320, 240}},
		{"landscape bottom strip", true, false, {0, 0, 480, 80}, {0, 0, 80, 480}},
		{"landscape top right corner", true, false, {380, 220, 100, 100}, {220, 0, 100, 100}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// 480 by 320 is the landscape case and 320 by 480 the portrait one the expected values are
		// worked for.
		GetScreenManager().SetResolution(c.landscape ? 480 : 320, c.landscape ? 320 : 480, true, 0);
		GetGfxDevice().SetInvertProjectionMatrix(c.inverted);
		int viewport[4] = {c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]};
		FlipScreenRectIfNeeded(GetGfxDevice(), viewport);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(c.expected[i], viewport[i]) << "value " << i;
	}
	// Restores the device so later tests start with upright projections.
	GetGfxDevice().SetInvertProjectionMatrix(false);
}

TEST_F(FlipScreenRectTest, TheFullScreenOrthoMatrixIsTheUnitSquare)
{
	LoadFullScreenOrthoMatrix();
	// Scale 2 and translation -1 map 0..1 onto clip space, depth -2/101 and -99/101 come from
	// -1..100; translations of exactly -1 show that no half-texel shift is applied on this device.
	const std::vector<std::string> expected = {
		"glMatrixMode(GL_PROJECTION)",
		"glLoadMatrixf({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -0.019802, 0, -1, -1, -0.980198, 1})",
		"glMatrixMode(GL_MODELVIEW)",
		"glLoadIdentity()",
	};
	EXPECT_EQ(expected, m_GL.Calls());
}
}
