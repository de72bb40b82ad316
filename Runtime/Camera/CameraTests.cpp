/*
 * Unit tests of Camera covering stored defaults, viewport clamping and scaling, aspect and
 * projection overrides, the view following the transform, and conversions between world, screen
 * and viewport space. They also cover rays, frustum planes, the mapping of older clear flags,
 * CopyFrom, and the reading of stored layouts. The conversion tests share a fixture holding a
 * perspective and an orthographic camera at the same spot. The stored-layout tests write a
 * hand-built version-1 record with its own type tree and read it back with the safe binary reader.
 * AwakeFromLoad then converts the old values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
// Tolerance is per component; callers widen it where a value has passed through several
// conversions.
void ExpectVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3F)
{
	EXPECT_NEAR(expected.x, actual.x, tolerance);
	EXPECT_NEAR(expected.y, actual.y, tolerance);
	EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// EXPECT_FLOAT_EQ allows only a few units in the last place, so the expected rectangles use values
// that scale exactly, such as 0.25 * 320 = 80.
void ExpectRect(const Rectf& expected, const Rectf& actual)
{
	EXPECT_FLOAT_EQ(expected.x, actual.x);
	EXPECT_FLOAT_EQ(expected.y, actual.y);
	EXPECT_FLOAT_EQ(expected.width, actual.width);
	EXPECT_FLOAT_EQ(expected.height, actual.height);
}

TEST_F(CameraTest, ANewCameraHasTheStoredDefaults)
{
	Camera& camera = MakeCamera("Camera");
	EXPECT_EQ(Camera::kClearSkybox, camera.GetClearFlags());
	// The stored default channels are byte values divided by 255.
	EXPECT_FLOAT_EQ(49.0F / 255.0F, camera.GetBackgroundColor().r);
	EXPECT_FLOAT_EQ(77.0F / 255.0F, camera.GetBackgroundColor().g);
	EXPECT_FLOAT_EQ(121.0F / 255.0F, camera.GetBackgroundColor().b);
	EXPECT_FLOAT_EQ(5.0F / 255.0F, camera.GetBackgroundColor().a);
	ExpectRect(Rectf(0.0F, 0.0F, 1.0F, 1.0F), camera.GetNormalizedViewportRect());
	EXPECT_FLOAT_EQ(0.3F, camera.GetNear());
	EXPECT_FLOAT_EQ(1000.0F, camera.GetFar());
	EXPECT_FLOAT_EQ(60.0F, camera.GetFov());
	EXPECT_FALSE(camera.GetOrthographic());
	EXPECT_FLOAT_EQ(100.0F, camera.GetOrthographicSize());
	EXPECT_FLOAT_EQ(0.0F, camera.GetDepth());
	EXPECT_EQ(0xFFFFFFFFU, camera.GetCullingMask());
	EXPECT_TRUE(camera.GetEnabled());
	EXPECT_EQ(nullptr, camera.GetTargetTexture());
	// The aspect follows the 320 x 480 window.
	EXPECT_FLOAT_EQ(320.0F / 480.0F, camera.GetAspect());
}

TEST_F(CameraTest, ViewportRectanglesAreClampedAndScaledToTheWindow)
{
	// Each axis is clipped to 0..1. At x -0.5 with width 1 the part below 0 is cut, leaving x 0
	// and width 0.5. At x 0.5, y 0.75 with size 1 the parts past 1 are cut, leaving width 0.5 and
	// height 0.25. Screen values are the clamped ones times 320 and 480, so x 1.5 becomes 480.
	const struct
	{
		Rectf normalized;
		Rectf clamped;
		Rectf screen;
	} cases[] = {
		{Rectf(0.0F, 0.0F, 1.0F, 1.0F), Rectf(0.0F, 0.0F, 1.0F, 1.0F), Rectf(0.0F, 0.0F, 320.0F, 480.0F)},
		{Rectf(0.25F, 0.5F, 0.5F, 0.5F), Rectf(0.25F, 0.5F, 0.5F, 0.5F), Rectf(80.0F, 240.0F, 160.0F, 240.0F)},
		{Rectf(-0.5F, 0.0F, 1.0F, 1.0F), Rectf(0.0F, 0.0F, 0.5F, 1.0F), Rectf(0.0F, 0.0F, 160.0F, 480.0F)},
		{Rectf(0.5F, 0.75F, 1.0F, 1.0F), Rectf(0.5F, 0.75F, 0.5F, 0.25F), Rectf(160.0F, 360.0F, 160.0F, 120.0F)},
		// Entirely outside: no width at all.
		{Rectf(1.5F, 0.0F, 1.0F, 1.0F), Rectf(1.5F, 0.0F, 0.0F, 1.0F), Rectf(480.0F, 0.0F, 0.0F, 480.0F)},
	};
	Camera& camera = MakeCamera("Camera");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.normalized.x << "," << c.normalized.y << "," << c.normalized.width << "," << c.normalized.height);
		camera.SetNormalizedViewportRect(c.normalized);
		ExpectRect(c.clamped, camera.GetNormalizedViewportRect());
		ExpectRect(c.screen, camera.GetScreenViewportRect());
		// The screen rectangle set back gives the same normalized one.
		if (c.screen.width > 0.0F)
		{
			// Runs only for rectangles with width. The zero-width case starts outside the window,
			// so a screen rectangle set back would not be expected to return its x of 1.5.
			camera.SetScreenViewportRect(c.screen);
			ExpectRect(c.clamped, camera.GetNormalizedViewportRect());
		}
	}
}

TEST_F(CameraTest, TheAspectFollowsTheViewportUntilOneIsSet)
{
	Camera& camera = MakeCamera("Camera");
	// Height 0.5 of 480 gives a 320 x 240 viewport, aspect 4/3. Once the window turns to 480 x
	// 320, the viewport is 480 x 160 and the aspect is 3.
	camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 1.0F, 0.5F));
	EXPECT_FLOAT_EQ(320.0F / 240.0F, camera.GetAspect());
	m_Manager->SetWindowRect(Rectf(0.0F, 0.0F, 480.0F, 320.0F));
	EXPECT_FLOAT_EQ(480.0F / 160.0F, camera.GetAspect());

	// An explicit aspect holds through window changes until ResetAspect, which returns it to the
	// viewport's 320 / 240.
	camera.SetAspect(2.0F);
	m_Manager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
	EXPECT_FLOAT_EQ(2.0F, camera.GetAspect());
	camera.ResetAspect();
	EXPECT_FLOAT_EQ(320.0F / 240.0F, camera.GetAspect());
}

TEST_F(CameraTest, ASetProjectionStaysUntilItIsReset)
{
	Camera& camera = MakeCamera("Camera");
	Matrix4x4f custom;
	custom.SetOrtho(-1.0F, 1.0F, -1.0F, 1.0F, 0.5F, 5.0F);
	// A set projection survives the field-of-view change. After the reset, the implicit
	// perspective is built from the new 20 degrees.
	camera.SetProjectionMatrix(custom);
	camera.SetFov(20.0F);
	// The comparison is bit for bit, so the expected matrix must come from the same SetPerspective
	// call with the same inputs.
	EXPECT_EQ(0, memcmp(custom.GetPtr(), camera.GetProjectionMatrix().GetPtr(), sizeof(custom.m_Data)));
	camera.ResetProjectionMatrix();
	Matrix4x4f implicit;
	implicit.SetPerspective(20.0F, camera.GetAspect(), camera.GetNear(), camera.GetFar());
	EXPECT_EQ(0, memcmp(implicit.GetPtr(), camera.GetProjectionMatrix().GetPtr(), sizeof(implicit.m_Data)));
}

TEST_F(CameraTest, MovingTheTransformMovesTheView)
{
	Camera& camera = MakeCamera("Camera", Vector3f(0.0F, 0.0F, -10.0F));
	// The origin lies 10 units ahead on the view axis, so it maps to the window centre 160, 240,
	// with z equal to that distance.
	ExpectVector(Vector3f(160.0F, 240.0F, 10.0F), camera.WorldToScreenPoint(Vector3f(0.0F, 0.0F, 0.0F)));
	TransformOf(camera).SetPosition(Vector3f(0.0F, 0.0F, -4.0F));
	ExpectVector(Vector3f(160.0F, 240.0F, 4.0F), camera.WorldToScreenPoint(Vector3f(0.0F, 0.0F, 0.0F)));
	// A quarter turn about y: the camera now looks down +x.
	TransformOf(camera).SetRotation(Quaternionf(0.0F, std::sqrt(0.5F), 0.0F, std::sqrt(0.5F)));
	// The rotation (0, sin 45°, 0, cos 45°) turns +z into +x. The point (3, 0, -4) is 3 units
	// ahead of the camera at (0, 0, -4), so it lands at the centre with z 3.
	ExpectVector(Vector3f(160.0F, 240.0F, 3.0F), camera.WorldToScreenPoint(Vector3f(3.0F, 0.0F, -4.0F)));
}

// A perspective camera at (0, 2, -10) and an orthographic one of size 5 at
// the same place, both looking down +z over the 320 x 480 window.
class CameraConversionTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		m_Perspective = &MakeCamera("Perspective", Vector3f(0.0F, 2.0F, -10.0F));
		m_Orthographic = &MakeCamera("Orthographic", Vector3f(0.0F, 2.0F, -10.0F));
		// Size 5 spans 5 units above and below the axis. With aspect 2/3 it spans 10/3 to each
		// side.
		m_Orthographic->SetOrthographic(true);
		m_Orthographic->SetOrthographicSize(5.0F);
	}

	Camera* m_Perspective = nullptr;
	Camera* m_Orthographic = nullptr;
};

TEST_F(CameraConversionTest, WorldToScreenPointAndBack)
{
	// Orthographic example (1, 3, 2): x 1 of the half width 10/3 moves 0.3 * 160 = 48 right of
	// 160, giving 208. y is 1 above the axis at 2, 1/5 * 240 = 48 up, giving 288. z is 2 - (-10) =
	// 12. A screen z of -1 marks cases whose screen point serves only the round trips.
	const struct
	{
		Vector3f world;
		bool orthographic;
		Vector3f screen; // checked when z is not negative
	} cases[] = {
		{Vector3f(0.0F, 2.0F, 0.0F), false, Vector3f(160.0F, 240.0F, 10.0F)},
		{Vector3f(0.0F, 2.0F, -5.0F), false, Vector3f(160.0F, 240.0F, 5.0F)},
		{Vector3f(1.5F, -1.0F, 30.0F), false, Vector3f(0.0F, 0.0F, -1.0F)},
		{Vector3f(-7.0F, 9.0F, 400.0F), false, Vector3f(0.0F, 0.0F, -1.0F)},
		{Vector3f(0.0F, 2.0F, 0.0F), true, Vector3f(160.0F, 240.0F, 10.0F)},
		// The orthographic view is 5 * 2/3 wide each way and 5 high.
		{Vector3f(10.0F / 3.0F, 7.0F, 0.0F), true, Vector3f(320.0F, 480.0F, 10.0F)},
		{Vector3f(-10.0F / 3.0F, -3.0F, 50.0F), true, Vector3f(0.0F, 0.0F, 60.0F)},
		{Vector3f(1.0F, 3.0F, 2.0F), true, Vector3f(208.0F, 288.0F, 12.0F)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << (c.orthographic ? "orthographic " : "perspective ") << c.world.x << "," << c.world.y << "," << c.world.z);
		const Camera& camera = c.orthographic ? *m_Orthographic : *m_Perspective;
		bool projected = false;
		const Vector3f screen = camera.WorldToScreenPoint(c.world, &projected);
		EXPECT_TRUE(projected);
		if (c.screen.z >= 0.0F)
			ExpectVector(c.screen, screen);
		// Screen back to world, with the distance kept in z, must return the start point. The
		// looser tolerance absorbs error from the two conversions.
		ExpectVector(c.world, camera.ScreenToWorldPoint(screen), 2e-3F);
		const Vector3f viewport = camera.WorldToViewportPoint(c.world);
		// Viewport coordinates are the screen ones divided by the 320 x 480 window, with the same
		// z.
		ExpectVector(Vector3f(screen.x / 320.0F, screen.y / 480.0F, screen.z), viewport, 1e-4F);
		ExpectVector(c.world, camera.ViewportToWorldPoint(viewport), 2e-3F);
	}
}

TEST_F(CameraConversionTest, OrthographicSizeIsHalfTheViewHeight)
{
	const float sizes[] = {1.0F, 5.0F, 100.0F};
	for (float size : sizes)
	{
		SCOPED_TRACE(size);
		m_Orthographic->SetOrthographicSize(size);
		// The half width is size times the 320 / 480 aspect. The view's top-right corner sits size
		// above the camera's y of 2 and maps to 320, 480.
		const float halfWidth = size * 320.0F / 480.0F;
		ExpectVector(Vector3f(320.0F, 480.0F, 10.0F), m_Orthographic->WorldToScreenPoint(Vector3f(halfWidth, 2.0F + size, 0.0F)), 1e-2F);
		ExpectVector(Vector3f(0.0F, 0.0F, 10.0F), m_Orthographic->WorldToScreenPoint(Vector3f(-halfWidth, 2.0F - size, 0.0F)), 1e-2F);
	}
}

TEST_F(CameraConversionTest, ScreenPointToRay)
{
	const Vector2f points[] = {Vector2f(160.0F, 240.0F), Vector2f(0.0F, 0.0F), Vector2f(320.0F, 480.0F), Vector2f(40.0F, 400.0F)};
	const Vector3f position(0.0F, 2.0F, -10.0F);
	for (const Vector2f& point : points)
	{
		SCOPED_TRACE(::testing::Message() << point.x << "," << point.y);
		// Perspective: every ray starts on the near plane and points away
		// from the camera's position.
		const Ray perspective = m_Perspective->ScreenPointToRay(point);
		EXPECT_NEAR(1.0F, Magnitude(perspective.GetDirection()), 1e-5F);
		const Vector3f fromCamera = perspective.GetOrigin() - position;
		EXPECT_NEAR(0.3F, fromCamera.z, 1e-4F);
		ExpectVector(NormalizeSafe(fromCamera), perspective.GetDirection(), 1e-4F);
		// It hits what projects onto the point.
		const Vector3f far = perspective.GetOrigin() + perspective.GetDirection() * 50.0F;
		const Vector3f screen = m_Perspective->WorldToScreenPoint(far);
		EXPECT_NEAR(point.x, screen.x, 1e-2F);
		EXPECT_NEAR(point.y, screen.y, 1e-2F);

		// Orthographic: parallel rays along the view direction from the
		// near plane.
		const Ray orthographic = m_Orthographic->ScreenPointToRay(point);
		ExpectVector(Vector3f(0.0F, 0.0F, 1.0F), orthographic.GetDirection(), 1e-5F);
		// x is the offset from centre over 160, times the half width 5 * 2/3. y is the offset over
		// 240, times 5, around y 2. z is -10 plus the near 0.3. For (40, 400): x = -0.75 * 10/3 =
		// -2.5 and y = 2 + 0.667 * 5 ≈ 5.33.
		ExpectVector(Vector3f((point.x - 160.0F) / 160.0F * 5.0F * 320.0F / 480.0F, 2.0F + (point.y - 240.0F) / 240.0F * 5.0F, -9.7F), orthographic.GetOrigin());
	}
	// The centre ray of the perspective camera starts on the near plane straight ahead and runs
	// along +z.
	ExpectVector(Vector3f(0.0F, 2.0F, -9.7F), m_Perspective->ScreenPointToRay(Vector2f(160.0F, 240.0F)).GetOrigin());
	ExpectVector(Vector3f(0.0F, 0.0F, 1.0F), m_Perspective->ScreenPointToRay(Vector2f(160.0F, 240.0F)).GetDirection());
}

TEST_F(CameraConversionTest, ARayThatCannotBeUnprojectedStartsAtTheCamera)
{
	Matrix4x4f singular;
	// An all-zero projection cannot be unprojected. The ray falls back to the camera's position
	// and forward axis, and ScreenToWorldPoint gives the zero vector.
	for (float& e : singular.m_Data)
		e = 0.0F;
	m_Perspective->SetProjectionMatrix(singular);
	const Ray ray = m_Perspective->ScreenPointToRay(Vector2f(10.0F, 10.0F));
	ExpectVector(Vector3f(0.0F, 2.0F, -10.0F), ray.GetOrigin());
	ExpectVector(Vector3f(0.0F, 0.0F, 1.0F), ray.GetDirection());
	ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), m_Perspective->ScreenToWorldPoint(Vector3f(10.0F, 10.0F, 5.0F)));
}

TEST_F(CameraConversionTest, TheFarPlaneLengthIsItsWorldWidth)
{
	// Half of the 60-degree field is 30 degrees. tan 30 times the far distance 1000 is about
	// 577.4, the half height; times 2/3 this gives a half width of about 384.9, so the full length
	// is about 769.8. The orthographic length is 2 * 10/3 whatever the distance.
	const float halfWidth = std::tan(30.0F * 3.14159265F / 180.0F) * 1000.0F * 320.0F / 480.0F;
	EXPECT_NEAR(2.0F * halfWidth, m_Perspective->CalculateFarPlaneWorldSpaceLength(), 0.5F);
	EXPECT_NEAR(10.0F / 3.0F * 2.0F, m_Orthographic->CalculateFarPlaneWorldSpaceLength(), 1e-2F);
}

TEST_F(CameraTest, TheFrustumPlanesOfAKnownCamera)
{
	// 90 degrees, square, clip planes 1 and 100, at (0, 0, -10) looking down
	// +z.
	Camera& camera = MakeCamera("Camera", Vector3f(0.0F, 0.0F, -10.0F));
	camera.SetFov(90.0F);
	camera.SetAspect(1.0F);
	camera.SetNear(1.0F);
	camera.SetFar(100.0F);
	// Normals point into the frustum, and the distance is d in n·p + d = 0. The left plane passes
	// through the camera at z -10 with normal (h, 0, h), giving 10h. The near plane lies at z -9,
	// giving 9. The far plane lies at z 90 with normal -z, giving 90.
	Plane planes[kPlaneCount];
	ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
	const float h = std::sqrt(0.5F);
	const struct
	{
		FrustumPlane plane;
		Vector3f normal;
		float distance;
	} cases[] = {
		{kPlaneLeft, Vector3f(h, 0.0F, h), 10.0F * h},
		{kPlaneRight, Vector3f(-h, 0.0F, h), 10.0F * h},
		{kPlaneBottom, Vector3f(0.0F, h, h), 10.0F * h},
		{kPlaneTop, Vector3f(0.0F, -h, h), 10.0F * h},
		{kPlaneNear, Vector3f(0.0F, 0.0F, 1.0F), 9.0F},
		{kPlaneFar, Vector3f(0.0F, 0.0F, -1.0F), 90.0F},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.plane);
		ExpectVector(c.normal, planes[c.plane].GetNormal(), 1e-4F);
		EXPECT_NEAR(c.distance, planes[c.plane].GetDistance(), 1e-3F);
	}
}

TEST_F(CameraTest, OlderClearFlagsBecomeClearModes)
{
	const struct
	{
		unsigned stored;
		int mode;
	} cases[] = {
		{16640, Camera::kClearSolidColor}, {16384, Camera::kClearSolidColor}, {256, Camera::kClearDepthOnly}, {0, Camera::kClearNothing},
		{7, Camera::kClearSkybox}, {3, Camera::kClearDepthOnly}, {4, Camera::kClearNothing},
	};
	Camera& camera = MakeCamera("Camera");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.stored);
		camera.SetClearFlags(static_cast<int>(c.stored));
		// The mapping happens in AwakeFromLoad from disk, so each case is set and then loaded
		// again.
		camera.AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(c.mode, camera.GetClearFlags());
	}
}

TEST_F(CameraTest, CopyFromKeepsTheOwnProjectionFlagAndCullDistances)
{
	Camera& source = MakeCamera("Source", Vector3f(1.0F, 2.0F, 3.0F));
	Camera& copy = MakeCamera("Copy");
	Matrix4x4f custom;
	custom.SetOrtho(-1.0F, 1.0F, -1.0F, 1.0F, 0.5F, 5.0F);
	source.SetProjectionMatrix(custom);
	source.SetDepth(4.0F);
	source.SetCullingMask(0x10);
	float distances[32] = {};
	distances[2] = 7.0F;
	source.SetLayerCullDistances(distances);
	// CopyFrom brings the transform, depth and mask. It leaves the copy's layer cull distances at
	// 0 and does not carry the source's set projection over as a fixed one.
	copy.CopyFrom(source);
	ExpectVector(Vector3f(1.0F, 2.0F, 3.0F), TransformOf(copy).GetPosition());
	EXPECT_FLOAT_EQ(4.0F, copy.GetDepth());
	EXPECT_EQ(0x10U, copy.GetCullingMask());
	EXPECT_FLOAT_EQ(0.0F, copy.GetLayerCullDistances()[2]);
	// Its projection still follows its own settings.
	copy.SetFov(30.0F);
	Matrix4x4f implicit;
	copy.GetImplicitProjectionMatrix(implicit);
	EXPECT_EQ(0, memcmp(implicit.GetPtr(), copy.GetProjectionMatrix().GetPtr(), sizeof(implicit.m_Data)));
}

// Stored cameras: the current layout and the first one, with the
// projection in a "Viewport" record.
struct CameraMaskVersion1
{
	// 0x21 holds bits 0 and 5.
	unsigned long m_Bits = 0x21;
	static const char* GetTypeString() { return "BitField"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Bits, "m_Bits", 1); }
};

struct StoredCameraVersion1
{
	UInt8 enabled = 1;
	unsigned int clearFlags = 16640;
	Rectf rect = Rectf(0.0F, 0.0F, 0.5F, 1.0F);
	ColorRGBAf background = ColorRGBAf(0.5F, 0.25F, 0.125F, 1.0F);
	CameraViewportVersion1 viewport;
	float depth = 3.0F;
	CameraMaskVersion1 mask;
	// When false, the Viewport record is left out of the layout, so the reader finds no projection
	// fields.
	bool withViewport = true;

	static const char* GetTypeString() { return "Camera"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(enabled, "m_Enabled", 1);
		// Realigns the stream after the one-byte enabled field, before the 4-byte flags.
		transfer.Align();
		transfer.Transfer(clearFlags, "m_ClearFlags");
		transfer.Transfer(rect, "m_NormalizedViewPortRect");
		transfer.Transfer(background, "m_BackGroundColor");
		if (withViewport)
			transfer.Transfer(viewport, "m_Viewport");
		transfer.Transfer(depth, "m_Depth");
		transfer.Transfer(mask, "m_CullingMask");
	}
};

class StoredCameraTest : public CameraTest
{
protected:
	static Camera* ReadCamera(StoredCameraVersion1& stored)
	{
		TypeTree tree;
		std::vector<UInt8> bytes;
		// StoreLayout builds the tree and the bytes from this struct, so the reader sees the
		// version-1 names and order instead of the current ones.
		SafeBinaryReadTesting::StoreLayout(stored, tree, bytes);
		Camera* camera = static_cast<Camera*>(Object::Produce(ClassID::kCamera));
		// The read is expected to return false. AwakeFromLoad then applies the conversions for
		// older layouts, such as the clear flags and the mask.
		EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(*camera, tree, bytes));
		camera->AwakeFromLoad(kDidLoadFromDisk);
		return camera;
	}
};

TEST_F(StoredCameraTest, AVersion1CameraTakesItsProjectionFromTheViewportRecord)
{
	StoredCameraVersion1 stored;
	stored.viewport.nearClip = 2.0F;
	stored.viewport.farClip = 50.0F;
	stored.viewport.fov = 35.0F;
	stored.viewport.orthographic = true;
	stored.viewport.orthographicSize = 7.0F;
	Camera* camera = ReadCamera(stored);
	// Near, far, field of view and the orthographic settings come from the nested Viewport record.
	// Depth, colour and rectangle come from the top-level fields.
	EXPECT_FLOAT_EQ(2.0F, camera->GetNear());
	EXPECT_FLOAT_EQ(50.0F, camera->GetFar());
	EXPECT_FLOAT_EQ(35.0F, camera->GetFov());
	EXPECT_TRUE(camera->GetOrthographic());
	EXPECT_FLOAT_EQ(7.0F, camera->GetOrthographicSize());
	EXPECT_FLOAT_EQ(3.0F, camera->GetDepth());
	EXPECT_FLOAT_EQ(0.25F, camera->GetBackgroundColor().g);
	ExpectRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F), camera->GetNormalizedViewportRect());
	EXPECT_EQ(Camera::kClearSolidColor, camera->GetClearFlags());
	// A version-1 mask with bit 5 set also covers layers 16 to 31.
	EXPECT_EQ(0xFFFF0021U, camera->GetCullingMask());
	DestroyObject(camera);
}

TEST_F(StoredCameraTest, AVersion1CameraWithoutViewportGetsTheOldDefaults)
{
	StoredCameraVersion1 stored;
	stored.withViewport = false;
	Camera* camera = ReadCamera(stored);
	// Without the record the camera gets near 0.1 and 47 degrees, unlike the 0.3 and 60 of a new
	// camera.
	EXPECT_FLOAT_EQ(0.1F, camera->GetNear());
	EXPECT_FLOAT_EQ(1000.0F, camera->GetFar());
	EXPECT_FLOAT_EQ(47.0F, camera->GetFov());
	EXPECT_FALSE(camera->GetOrthographic());
	EXPECT_FLOAT_EQ(100.0F, camera->GetOrthographicSize());
	DestroyObject(camera);
}

TEST_F(StoredCameraTest, TheCurrentLayoutStoresItsFieldsInOrder)
{
	Camera& camera = MakeCamera("Camera");
	camera.SetClearFlags(Camera::kClearDepthOnly);
	camera.SetFov(33.0F);
	camera.SetOrthographic(true);
	camera.SetCullingMask(0x1234);
	const TypeTree tree = BuildTypeTree(camera);
	std::vector<std::string> names;
	for (const TypeTree& child : tree.m_Children)
		names.push_back(child.m_Name + ":" + child.m_Type);
	// Version 2 keeps the projection fields inline under their spaced names and ends with the
	// target texture.
	const std::vector<std::string> expected = {"m_GameObject:PPtr<GameObject>", "m_Enabled:bool", "m_ClearFlags:unsigned int",
		"m_BackGroundColor:ColorRGBA", "m_NormalizedViewPortRect:Rectf", "near clip plane:float", "far clip plane:float", "field of view:float",
		"orthographic:bool", "orthographic size:float", "m_Depth:float", "m_CullingMask:BitField", "m_TargetTexture:PPtr<RenderTexture>"};
	EXPECT_EQ(expected, names);
	EXPECT_EQ(2, tree.m_Version);

	// Bytes written from the camera are read through the same tree into a fresh camera, and every
	// changed field must come back intact.
	std::vector<UInt8> bytes = WriteToBytes(camera);
	Camera* read = static_cast<Camera*>(Object::Produce(ClassID::kCamera));
	EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(*read, tree, bytes));
	EXPECT_EQ(Camera::kClearDepthOnly, read->GetClearFlags());
	EXPECT_FLOAT_EQ(33.0F, read->GetFov());
	EXPECT_TRUE(read->GetOrthographic());
	EXPECT_EQ(0x1234U, read->GetCullingMask());
	DestroyObject(read);
}
}
