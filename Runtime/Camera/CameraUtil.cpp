/*
 * Builds the projection matrices and integer viewports for drawing in pixels or over the whole
 * target, and carries points between world and screen through a camera's matrices. Pixel matrices
 * go CalcPixelMatrix, then ApplyTexelOffsetsToPixelMatrix, then the device in LoadPixelMatrix.
 * Viewports go RectfToViewport, then FlipScreenRectIfNeeded, then the device in SetGLViewport. The
 * half-texel, flip and turn choices read shared state: the device's flags, the active render
 * texture, the render manager's window and viewport, and the screen orientation, so results depend
 * on what is bound at the call.
 */
#include "Runtime/Camera/CameraUtil.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
// Truncation toward zero after adding 0.5 to the magnitude: 2.5 gives 3, -2.5 gives -(int)3.0 =
// -3, 0.49 gives 0 and 0 gives -(int)0.5 = 0.
int RoundHalfAwayFromZero(float value)
{
	if (value > 0.0F)
		return static_cast<int>(value + 0.5F);
	return -static_cast<int>(0.5F - value);
}

Rectf GetWindowRect()
{
	RenderManager* manager = GetRenderManager();
	// Without a render manager the default window rectangle stands in, so callers always get a
	// size.
	return manager != nullptr ? manager->GetWindowRect() : RenderManager::kDefaultWindowRect;
}
}

void CalcPixelMatrix(const Rectf& rect, Matrix4x4f& out)
{
	out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0F, 100.0F);
}

void GetHalfTexelOffsets(float& x, float& y)
{
	if (GetGfxDevice().UsesHalfTexelOffset())
	{
		x = 0.5F;
		// The screen target takes the y shift with the opposite sign from a render texture.
		y = RenderTexture::GetActive() == nullptr ? -0.5F : 0.5F;
	}
	else
	{
		x = 0.0F;
		y = 0.0F;
	}
}

void ApplyTexelOffsetsToPixelMatrix(bool flip, Matrix4x4f& matrix)
{
	float x = 0.0F;
	float y = 0.0F;
	GetHalfTexelOffsets(x, y);
	if (flip)
		y = -y;
	// m_Data[12] and [13] are the x and y translation and [0] and [5] the scales, so this shifts
	// by x and y pixels: a 200 wide rectangle has scale 0.01, and x 0.5 moves the translation by
	// -0.005.
	matrix.m_Data[12] -= matrix.m_Data[0] * x;
	matrix.m_Data[13] -= matrix.m_Data[5] * y;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setModelView, bool flip)
{
	Matrix4x4f matrix;
	CalcPixelMatrix(rect, matrix);
	ApplyTexelOffsetsToPixelMatrix(flip, matrix);
	device.SetProjectionMatrix(matrix.GetPtr(), true);
	if (setModelView)
		device.SetIdentityMatrix();
}

void LoadFullScreenOrthoMatrix()
{
	GfxDevice& device = GetGfxDevice();
	float dx = 0.0F;
	float dy = 0.0F;
	if (device.UsesHalfTexelOffset())
	{
		RenderManager* manager = GetRenderManager();
		// With no render manager or a zero-sized viewport, no shift is applied rather than
		// dividing by zero.
		const int width = manager != nullptr ? manager->GetCurrentViewport()[2] : 0;
		const int height = manager != nullptr ? manager->GetCurrentViewport()[3] : 0;
		// Half a pixel in unit-square units: a 100 pixel wide viewport gives 0.005.
		dx = width != 0 ? 0.5F / static_cast<float>(width) : 0.0F;
		dy = height != 0 ? 0.5F / static_cast<float>(height) : 0.0F;
		if (RenderTexture::GetActive() == nullptr)
			dy = -dy;
	}
	Matrix4x4f matrix;
	matrix.SetOrtho(dx, dx + 1.0F, dy, dy + 1.0F, -1.0F, 100.0F);
	device.SetProjectionMatrix(matrix.GetPtr(), true);
	device.SetIdentityMatrix();
}

void RectfToViewport(const Rectf& rect, int out[4])
{
	out[0] = RoundHalfAwayFromZero(rect.x);
	out[1] = RoundHalfAwayFromZero(rect.y);
	out[2] = RoundHalfAwayFromZero(rect.width);
	out[3] = RoundHalfAwayFromZero(rect.height);
}

void FlipScreenRectIfNeeded(const GfxDevice& device, int viewport[4])
{
	const RenderTexture* active = RenderTexture::GetActive();
	const Rectf window = GetWindowRect();
	if ((!device.UsesOpenGLTextureCoords() || device.GetInvertProjectionMatrix()) && active == nullptr)
	{
		const int height = static_cast<int>(window.height);
		// a and b are the rectangle's two edges measured from the window's top. Window 480, y 0,
		// height 80 gives a 480, b 400, so y 400 and height 80. The min and max also turn a
		// negative height positive.
		const int a = height - viewport[1];
		const int b = height - (viewport[1] + viewport[3]);
		viewport[1] = std::min(a, b);
		viewport[3] = std::max(a, b) - std::min(a, b);
	}
	if (!GetScreenManager().IsVertical())
	{
		// The device turns a landscape frame by -90 degrees onto the portrait
		// surface: the frame's left edge lies along the surface's top, its
		// bottom edge along the surface's left. A viewport goes with it.
		const int targetWidth = active != nullptr ? active->GetDataWidth() : static_cast<int>(window.width);
		const int x = viewport[0];
		const int width = viewport[2];
		viewport[0] = viewport[1];
		// Example: (380, 220, 100, 100) with a 480 wide target becomes x 220, y 480 - 480 = 0.
		viewport[1] = targetWidth - (x + width);
		viewport[2] = viewport[3];
		viewport[3] = width;
	}
}

void DrawImmediateUnitQuad()
{
	GfxDevice& device = GetGfxDevice();
	device.ImmediateBegin(kPrimitiveQuads);
	// Each corner serves as both texture coordinate and position, so texture space matches the
	// unit square.
	static const float kCorners[4][2] = {{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}};
	for (const float* corner : kCorners)
	{
		device.ImmediateTexCoordAll(corner[0], corner[1], 0.0F);
		device.ImmediateVertex(corner[0], corner[1], 0.0F);
	}
	device.ImmediateEnd();
}

void SetGLViewport(const Rectf& rect)
{
	int viewport[4];
	RectfToViewport(rect, viewport);
	GfxDevice& device = GetGfxDevice();
	FlipScreenRectIfNeeded(device, viewport);
	device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip, const int viewport[4], Vector3f& out)
{
	Vector3f clip;
	if (!worldToClip.PerspectiveMultiplyPoint3(point, clip))
	{
		out = Vector3f(0.0F, 0.0F, 0.0F);
		return false;
	}
	const float vx = static_cast<float>(viewport[0]);
	const float vy = static_cast<float>(viewport[1]);
	const float vw = static_cast<float>(viewport[2]);
	const float vh = static_cast<float>(viewport[3]);
	const Vector3f cameraPosition = cameraToWorld.GetPosition();
	const Vector3f axisZ = cameraToWorld.GetAxisZ();
	// Maps clip -1..1 onto the viewport: clip x 0.25 on a 100 wide viewport at 0 gives (100 + 25)
	// * 0.5 = 62.5.
	out.x = vx + (vw + clip.x * vw) * 0.5F;
	out.y = vy + (vh + clip.y * vh) * 0.5F;
	// The camera looks down its -z axis, so the sign is flipped to make points in front positive.
	out.z = -Dot(axisZ, point - cameraPosition);
	return true;
}

bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld, const int viewport[4], Vector3f& out)
{
	// Inverts the viewport mapping; the fixed clip depth 0.95 only picks some point on the pixel's
	// ray, and the wanted depth is applied after from screen.z.
	const Vector3f ndc(
		(screen.x - static_cast<float>(viewport[0])) * 2.0F / static_cast<float>(viewport[2]) - 1.0F,
		(screen.y - static_cast<float>(viewport[1])) * 2.0F / static_cast<float>(viewport[3]) - 1.0F,
		0.95F);
	Vector3f world;
	if (!clipToWorld.PerspectiveMultiplyPoint3(ndc, world))
	{
		out = Vector3f(0.0F, 0.0F, 0.0F);
		return false;
	}
	const Vector3f cameraPosition = cameraToWorld.GetPosition();
	const Vector3f axisZ = cameraToWorld.GetAxisZ();
	const Vector3f toPoint = world - cameraPosition;
	const float distance = -Dot(axisZ, toPoint);
	// A point in the camera's plane would divide by zero in the perspective case.
	if (std::fabs(distance) < 1e-6F)
	{
		out = Vector3f(0.0F, 0.0F, 0.0F);
		return false;
	}
	const float* m = clipToWorld.m_Data;
	// A last row of 0, 0, 0, 1 means the matrix is affine, which holds for the inverse of an
	// orthographic projection.
	const bool orthographic = m[3] == 0.0F && m[7] == 0.0F && m[11] == 0.0F && m[15] == 1.0F;
	// Orthographic rays are parallel: sliding along axisZ by (distance - screen.z) lowers the
	// distance to exactly screen.z. In perspective the ray from the camera is scaled by screen.z /
	// distance.
	if (orthographic)
		out = world + axisZ * (distance - screen.z);
	else
		out = cameraPosition + toPoint * (screen.z / distance);
	return true;
}

void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane out[kPlaneCount])
{
	// Rows r0..r3 of the matrix; each plane is r3 plus or minus one of the
	// others.
	auto row = [&matrix](int r) { return Vector4f(matrix.Get(r, 0), matrix.Get(r, 1), matrix.Get(r, 2), matrix.Get(r, 3)); };
	// A point is inside when -w <= x, y, z <= w, so (r3 + r) and (r3 - r) are each non-negative
	// inside; axis * 2 lays them out left, right, bottom, top, near, far as in FrustumPlane.
	const Vector4f r3 = row(3);
	for (int axis = 0; axis < 3; ++axis)
	{
		const Vector4f r = row(axis);
		Plane& plus = out[axis * 2];
		Plane& minus = out[axis * 2 + 1];
		plus = Plane(Vector3f(r3.x + r.x, r3.y + r.y, r3.z + r.z), r3.w + r.w);
		minus = Plane(Vector3f(r3.x - r.x, r3.y - r.y, r3.z - r.z), r3.w - r.w);
		plus.Normalize();
		minus.Normalize();
	}
}
