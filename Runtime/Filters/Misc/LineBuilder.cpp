/*
 * Builds and draws the camera-facing strip that LineBuilder.h describes. DrawStrip checks the
 * widths and takes a chunk of 2 x count vertices from the dynamic buffer. It points the borrowed
 * output pointers at that chunk and at the box, sets the camera matrix, and lets Build3DLine write
 * the vertices. It then clears the pointers, releases the chunk and draws it with
 * DrawCameraSpaceChunk.
 */
#include "Runtime/Filters/Misc/LineBuilder.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/ShaderInterface.h"

namespace
{
// Each channel (a * (256 - t) + b * t) >> 8, t in 0..255.
ColorRGBA32 LerpColor(const ColorRGBA32& a, const ColorRGBA32& b, int t)
{
	// The weights add up to 256, so t = 0 gives a exactly and no channel exceeds 255; for example
	// a = 0, b = 255, t = 128 gives (255 * 128) >> 8 = 127.
	const int s = 256 - t;
	return ColorRGBA32(static_cast<UInt8>((a.r * s + b.r * t) >> 8), static_cast<UInt8>((a.g * s + b.g * t) >> 8),
		static_cast<UInt8>((a.b * s + b.b * t) >> 8), static_cast<UInt8>((a.a * s + b.a * t) >> 8));
}
}

bool IsFinitePoint(const Vector3f& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Build3DLine(LineParameters* parameters, const Vector3f* points, int count)
{
	// count must be at least 2: with 1 the step divides by zero.
	const float step = 1.0F / static_cast<float>(count - 1);
	const float widthStep = step * (parameters->endWidth - parameters->startWidth);
	float width = parameters->startWidth;
	float u = 0.0F;

	// The colour position is 16.16 fixed point over the keys; taking 3 off
	// the step keeps the lower key below the last one. A line of so many
	// points that the step would turn negative stays on the first colour.
	// Keys, matrix and box are copied in: the vertex writes cannot alias
	// them then, so they stay in registers.
	ColorRGBA32 keys[5] = { parameters->m_StartColor, parameters->m_EndColor };
	if (parameters->gradient != nullptr)
		std::copy(parameters->gradient, parameters->gradient + 5, keys);
	const float span = parameters->gradient != nullptr ? 262143.0F : 65535.0F;
	// With 3 points and two keys, step 0.5 gives floor(32767.5 - 3) = 32764, so the positions are
	// 0, 32764 and 65528; the last still has key 0 and t = 255. With five keys, key + 1 reaches at
	// most 4.
	const int colorStep = std::max(static_cast<int>(std::floor(span * step - 3.0F)), 0);
	int colorPos = 0;
	const bool swizzle = gGraphicsCaps.needsToSwizzleVertexColors;

	const Matrix4x4f toCamera = parameters->cameraTransform;
	Vector3f next = toCamera.MultiplyPoint3(points[0]);
	// The first d points from point 1 back to point 0, the same way as every later p - next; the
	// last point keeps the previous segment's d.
	Vector3f d = next - toCamera.MultiplyPoint3(points[1]);
	StripVertex* out = parameters->outVertices;
	MinMaxAABB box = *parameters->outAABB;
	for (int i = 0; i < count; ++i)
	{
		const Vector3f p = next;
		if (i + 1 < count)
		{
			next = toCamera.MultiplyPoint3(points[i + 1]);
			d = p - next;
		}
		const Vector2f e = Calculate2DLineExtrusion(p, d, width * 0.5F);
		width += widthStep;

		const int key = colorPos >> 16;
		ColorRGBA32 color = LerpColor(keys[key], keys[key + 1], (colorPos >> 8) & 255);
		if (swizzle)
			std::swap(color.r, color.b);

		out[2 * i] = StripVertex { Vector3f(p.x - e.x, p.y - e.y, p.z), color, Vector2f(u, 1.0F) };
		out[2 * i + 1] = StripVertex { Vector3f(p.x + e.x, p.y + e.y, p.z), color, Vector2f(u, 0.0F) };
		colorPos += colorStep;
		// The box takes the points as given, not their camera-space positions.
		box.Encapsulate(points[i]);
		u += step;
	}
	box.Encapsulate(points[count - 1]);
	*parameters->outAABB = box;
}

int CopyFinitePoints(const Vector3f* in, int count, Vector3f* out)
{
	int kept = 0;
	for (int i = 0; i < count; ++i)
	{
		if (IsFinitePoint(in[i]))
			out[kept++] = in[i];
	}
	return kept;
}

void DrawCameraSpaceChunk()
{
	ShaderInterface& shaders = Service<ShaderInterface>::Get();
	Shader* shader = shaders.GetCurrentShader();
	if (shader == nullptr)
		return;
	GfxDevice& device = GetGfxDevice();
	// The vertices are already in camera space, so the model-view matrix must be the identity.
	device.SetIdentityMatrix();
	device.GetDynamicVBO().DrawChunk(shaders.GetChannels(*shader));
}

bool DrawStrip(LineParameters& parameters, const Vector3f* points, int count, MinMaxAABB& box)
{
	// A non-finite width would make every extrusion non-finite; returning here takes nothing from
	// the buffer.
	if (!std::isfinite(parameters.startWidth) || !std::isfinite(parameters.endWidth))
		return false;
	DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
	void* vertices = nullptr;
	void* indices = nullptr;
	// There are no indices, just two vertices for each point.
	if (!vbo.GetChunk(kStripChannelMask, static_cast<unsigned>(2 * count), 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices))
		return false;
	parameters.outVertices = static_cast<StripVertex*>(vertices);
	parameters.outAABB = &box;
	const RenderManager* renderManager = GetRenderManager();
	const Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
	// With no render manager or no camera, the points are used as they are, through the identity
	// matrix.
	parameters.cameraTransform = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f();
	Build3DLine(&parameters, points, count);
	// Cleared before the chunk is released, so no borrowed pointer outlives it.
	parameters.outVertices = nullptr;
	parameters.outAABB = nullptr;
	vbo.ReleaseChunk(static_cast<unsigned>(2 * count), 0);
	DrawCameraSpaceChunk();
	return true;
}
