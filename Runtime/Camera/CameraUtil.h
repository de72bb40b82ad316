#pragma once
// The projection and screen functions the cameras, the image filters and the
// render textures share: matrices that map pixels or the unit square onto the
// viewport, the half-texel correction, float rectangles rounded to integer
// viewports (with the vertical flip and the quarter turn of a landscape
// window on the portrait surface), projecting and unprojecting points through
// a camera's matrices, and the planes of a clip matrix's frustum.
//
// Integer viewports are four ints: x, y, width, height. A plane n.p + d = 0
// has its positive side inside the frustum.
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Matrix4x4.h"

class GfxDevice;

// The orthographic matrix mapping the rectangle's pixels to the viewport,
// depth -1..100.
void CalcPixelMatrix(const Rectf& rect, Matrix4x4f& out);
// The half-texel shift of devices that address pixel centres with it (0.5,
// and y -0.5 while the screen is the target); 0 on this device.
void GetHalfTexelOffsets(float& x, float& y);
// Moves the pixel matrix by the half-texel offsets (y negated with flip).
void ApplyTexelOffsetsToPixelMatrix(bool flip, Matrix4x4f& matrix);
// Loads the pixel matrix of the rectangle as the projection; with
// setModelView also an identity model-view.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setModelView, bool flip);
// Loads the unit square (with the half-texel shift) as the projection, depth
// -1..100, and an identity model-view.
void LoadFullScreenOrthoMatrix();
// Draws the unit square, corners (0, 0), (1, 0), (1, 1), (0, 1) with the
// same texture coordinates on every unit, through the device's immediate
// mode (which draws nothing on this device).
void DrawImmediateUnitQuad();

// Each value rounded half away from zero.
void RectfToViewport(const Rectf& rect, int out[4]);
// Turns a viewport of the window into one of the drawing surface:
// 1. flipped vertically within the window when the device neither uses GL
//    texture coordinates nor leaves projections upright, and the screen is
//    the target;
// 2. for a landscape window, given the quarter turn with which the device
//    lays landscape frames on the portrait surface (GfxDevice::
//    SetProjectionMatrix turns them by -90 degrees): the window's x axis runs
//    down the surface and its y axis along it, so x becomes y and y becomes
//    the target's width minus the viewport's right edge.
void FlipScreenRectIfNeeded(const GfxDevice& device, int viewport[4]);
// RectfToViewport, FlipScreenRectIfNeeded, then the device's viewport.
void SetGLViewport(const Rectf& rect);

// Projects the world point through worldToClip into the viewport: pixel x,
// pixel y, and in z the distance in front of the camera (negative behind
// it). False, and a zero point, when the point has no projection (clip w
// near 0).
bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip, const int viewport[4], Vector3f& out);
// The world point at screen position (x, y) and distance z in front of the
// camera. False, and a zero point, when the screen point cannot be carried
// back (a degenerate matrix or a point on the camera's plane).
bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld, const int viewport[4], Vector3f& out);

// The six planes of the matrix's frustum, normalized, in the order left,
// right, bottom, top, near, far.
enum FrustumPlane
{
	kPlaneLeft = 0,
	kPlaneRight,
	kPlaneBottom,
	kPlaneTop,
	kPlaneNear,
	kPlaneFar,
	kPlaneCount
};
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane out[kPlaneCount]);
