/*
 * Decides, for one object, which scene lights reach it and how. CullLights appends each light that
 * passes the layer, box, sphere or cone tests to a scratch block as a scored candidate, then sorts
 * that run. ClassifyLights turns the sorted run into a SortableLights header in the output block,
 * followed by the pixel entries and then the vertex entries, and folds the remainder into an
 * accumulated colour. Both blocks are reached through offsets taken before appending, because
 * Allocate may realloc and move earlier bytes, and ClassifyLights returns scratch to its size on
 * entry.
 */
#include "Runtime/Camera/LightClassification.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Transform.h"

DumbMemoryBlock::DumbMemoryBlock(size_t capacity)
	: m_Data(capacity != 0 ? static_cast<UInt8*>(std::malloc(capacity)) : nullptr)
	, m_Capacity(m_Data != nullptr ? capacity : 0)
	, m_Size(0)
{
}

DumbMemoryBlock::~DumbMemoryBlock()
{
	std::free(m_Data);
}

// Grows to twice the old capacity or twice the size needed, whichever is larger: capacity 64, size
// 60 and n 20 give max(128, 160) = 160. A failed realloc aborts, so the result is never null, but
// it stays valid only until the next growing call.
void* DumbMemoryBlock::Allocate(size_t n)
{
	if (m_Size + n > m_Capacity)
	{
		const size_t capacity = std::max(2 * m_Capacity, 2 * (m_Size + n));
		UInt8* data = static_cast<UInt8*>(std::realloc(m_Data, capacity));
		if (data == nullptr)
			std::abort();
		m_Data = data;
		m_Capacity = capacity;
	}
	void* result = m_Data + m_Size;
	m_Size += n;
	return result;
}

// The weight scales all four channels, so a split light folded with 1 - w adds only that fraction
// of its colour at centre.
void SortableLights::AddObjectLight(const SortableLight& light, const Vector3f& centre)
{
	const ColorRGBAf c = light.light->CalculateColor(centre);
	accumulated.r += light.weight * c.r;
	accumulated.g += light.weight * c.g;
	accumulated.b += light.weight * c.b;
	accumulated.a += light.weight * c.a;
}

// Group 0 candidates lead and group 2 trail; inside a group, the higher score comes first.
bool SortableLightLess(const SortableLight& a, const SortableLight& b)
{
	if (a.group != b.group)
		return a.group < b.group;
	return a.score > b.score;
}

namespace
{
SortableLight* Candidates(DumbMemoryBlock& block, size_t offset)
{
	return reinterpret_cast<SortableLight*>(block.GetData() + offset);
}

void Append(DumbMemoryBlock& block, const SortableLight& light, int assignment, float weight)
{
	SortableLight entry = light;
	entry.assignment = assignment;
	entry.weight = weight;
	std::memcpy(block.Allocate(sizeof(SortableLight)), &entry, sizeof(SortableLight));
}

SortableLights& HeaderAt(DumbMemoryBlock& block, size_t offset)
{
	return *reinterpret_cast<SortableLights*>(block.GetData() + offset);
}

float Clamp01(float v)
{
	return std::min(std::max(v, 0.0F), 1.0F);
}

Transform* TransformOf(const Light& light)
{
	Vorlan::GameObject* go = light.GetGameObjectPtr();
	return go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}
}

int CullLights(const LightSet& lights, const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& objectToWorld, UInt32 layerMask,
	DumbMemoryBlock& scratch)
{
	const size_t start = scratch.GetSize();
	int count = 0;
	for (const LightInfo& info : lights)
	{
		Light& light = *info.light;
		if ((layerMask & light.GetCullingMask()) == 0)
			continue;
		const int type = light.GetType();
		if (type == kLightPoint)
		{
			// The world-box test runs first; only then is the light's centre moved into object
			// space and tested, as a sphere of the light's range, against the local box.
			if (!IntersectAABBAABB(worldBounds, info.bounds))
				continue;
			const Vector3f centre = objectToWorld.InverseMultiplyPoint3Affine(light.GetWorldPosition());
			if (!IntersectAABBSphere(localBounds, Sphere(centre, light.GetRange())))
				continue;
		}
		else if (type == kLightSpot)
		{
			if (!IntersectAABBAABB(worldBounds, info.bounds))
				continue;
			// The cone is built as a projection with the spot angle as field of view, aspect 1 and
			// the far plane at the range, then flipped in z. It is composed with world-to-light
			// (no scale) and object-to-world, so the extracted planes lie in object space and meet
			// localBounds.
			Matrix4x4f projection, flip;
			projection.SetPerspective(light.GetSpotAngle(), 1.0F, 0.0001F, light.GetRange());
			flip.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
			const Transform* transform = TransformOf(light);
			const Matrix4x4f worldToLight = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f();
			const Matrix4x4f cone = projection * flip * worldToLight * objectToWorld;
			Plane planes[kPlaneCount];
			ExtractProjectionPlanes(cone, planes);
			unsigned long outMask = 0;
			if (!IntersectAABBFrustum(localBounds, planes, 63, &outMask))
				continue;
		}
		else if (type != kLightDirectional)
			continue;

		// Directional lights reach this point with no geometry test, and other unknown types never
		// do. Point lights average r, g and b while the others use the weighted sum, so pure red
		// gives 0.333 or 0.3.
		const ColorRGBAf c = light.CalculateColor(worldBounds.m_Center);
		const float luminance = type == kLightPoint ? (c.r + c.g + c.b) * 0.33333334F : 0.3F * c.r + 0.59F * c.g + 0.11F * c.b;
		const int renderMode = light.GetRenderMode();
		SortableLight entry;
		entry.light = &light;
		entry.group = renderMode >= 0 && renderMode < 3 ? kRenderModeTable[renderMode] : 1;
		entry.assignment = kLightAssignedPixel;
		entry.score = luminance * light.GetImportance();
		entry.weight = luminance;
		std::memcpy(scratch.Allocate(sizeof(SortableLight)), &entry, sizeof(SortableLight));
		count++;
	}
	SortableLight* first = Candidates(scratch, start);
	std::sort(first, first + count, &SortableLightLess);
	return count;
}

void ClassifyLights(const LightSet& lights, const RendererNode& node, int maxPixelLights, bool supportsPixelLights, int maxLights,
	DumbMemoryBlock& output, DumbMemoryBlock& scratch)
{
	if (!supportsPixelLights)
		maxPixelLights = 0;
	// A zeroed header is reserved first so that entries follow it; it is filled only at the end,
	// through its offset, because appends may move the block.
	const size_t headerOffset = output.GetSize();
	std::memset(output.Allocate(sizeof(SortableLights)), 0, sizeof(SortableLights));
	const size_t entriesOffset = output.GetSize();

	const size_t scratchStart = scratch.GetSize();
	Matrix4x4f objectToWorld;
	AABB localBounds = node.worldBounds;
	if (node.slot != nullptr)
	{
		objectToWorld = node.slot->objectToWorld;
		localBounds = node.slot->bounds;
	}
	const UInt32 layerMask = node.renderer != nullptr ? node.renderer->GetLayerMask() : 1U << (node.layer & 31);
	const int count = CullLights(lights, node.worldBounds, localBounds, objectToWorld, layerMask, scratch);
	const Vector3f centre = node.worldBounds.m_Center;

	const int pixelSlots = std::min(maxPixelLights, count);
	const int vertexSlots = maxLights;
	SortableLights accumulated;
	accumulated.accumulated = ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
	accumulated.pixelCount = 0;
	accumulated.vertexCount = 0;

	// With more candidates than pixel slots, the light at slot P - 1 is the one split. Vertex
	// candidates are queued in scratch, so every pixel entry in output precedes every vertex
	// entry.
	if (count > maxPixelLights)
	{
		const int P = pixelSlots;
		const size_t queueStart = scratch.GetSize();
		for (int i = 0; i < count; i++)
		{
			// Copied: appending to the scratch block may move it.
			const SortableLight c = Candidates(scratch, scratchStart)[i];
			// Group 2 never becomes a pixel light and group 0 always does, even past the slots, so
			// pixel entries can outnumber maxPixelLights.
			if (c.group == 2)
				Append(scratch, c, kLightAssignedVertex, 1.0F);
			else if (i < P - 1 || c.group == 0)
				Append(output, c, kLightAssignedPixel, 1.0F);
			else if (i > P - 1)
				Append(scratch, c, kLightAssignedVertex, 1.0F);
			else
			{
				// i + 1 exists because count > P here; when the next light is group 2, nothing
				// competes for the slot and this light stays whole.
				const SortableLight next = Candidates(scratch, scratchStart)[i + 1];
				if (next.group == 2)
				{
					Append(output, c, kLightAssignedPixel, 1.0F);
					continue;
				}
				// With no automatic predecessor, the top of the fade is s + n: scores 2 and 1 give
				// w = 1 / 2.001 = 0.49975 pixel and 0.50025 vertex. With a predecessor p, the top
				// slides toward p by t = n / (p - s + 0.001), or reaches p when n >= p - s.
				const float s = c.score;
				const float n = next.score;
				float upper = s + n;
				if (i > 0 && Candidates(scratch, scratchStart)[i - 1].group != 0)
				{
					const float p = Candidates(scratch, scratchStart)[i - 1].score;
					const float d = p - s;
					const float t = n < d ? n / (d + 0.001F) : 1.0F;
					upper = (s + n) * (1.0F - t) + t * p;
				}
				const float w = Clamp01((s - n) / (upper - n + 0.001F));
				Append(output, c, kLightAssignedPixel, w);
				Append(scratch, c, kLightAssignedVertex, 1.0F - w);
			}
		}
		const int queued = static_cast<int>((scratch.GetSize() - queueStart) / sizeof(SortableLight));
		for (int j = 0; j < queued; j++)
		{
			const SortableLight q = Candidates(scratch, queueStart)[j];
			// The first vertexSlots - 1 queued lights become whole device lights and the one at
			// the last slot is split between a device light and ambient. The rest go to ambient at
			// their queue weight, which is 1 - w for a light split at the pixel boundary.
			if (j < vertexSlots - 1)
				Append(output, q, kLightAssignedVertex, q.weight);
			else if (j == vertexSlots - 1)
			{
				// p and n are read from the candidate array at j - 1 and j + 1, not from the
				// queue. With nine candidates scored 9 to 1, no pixel slot and eight device
				// lights, j = 7 gives s = 2, p = 3 and n = 1, so w = 1 / 2.001.
				const SortableLight* candidates = Candidates(scratch, scratchStart);
				const float s = q.score;
				// With one device light there is no previous candidate: the
				// light's own score stands in.
				const float p = j > 0 ? candidates[j - 1].score : s;
				const float n = j < queued - 1 && j + 1 < count ? candidates[j + 1].score : 0.0F;
				const float w = Clamp01((s - n) / (p - n + 0.001F));
				Append(output, q, kLightAssignedVertex, w);
				SortableLight folded = q;
				folded.weight = 1.0F - w;
				accumulated.AddObjectLight(folded, centre);
			}
			else
				accumulated.AddObjectLight(q, centre);
		}
	}
	else
	{
		// Here count <= maxPixelLights, so pixelSlots equals count and every candidate outside
		// group 2 becomes a pixel light; group 2 sorts last and becomes the vertex entries.
		int pixelCount = pixelSlots;
		for (int i = 0; i < count; i++)
		{
			const SortableLight c = Candidates(scratch, scratchStart)[i];
			if ((i < pixelCount && c.group != 2) || (i >= pixelCount && c.group == 0))
			{
				Append(output, c, kLightAssignedPixel, 1.0F);
				pixelCount = std::max(pixelCount, i + 1);
			}
			else if (i < pixelCount + vertexSlots)
				Append(output, c, kLightAssignedVertex, 1.0F);
			else
				accumulated.AddObjectLight(c, centre);
		}
	}

	// The counts from the entries as appended.
	const int entries = static_cast<int>((output.GetSize() - entriesOffset) / sizeof(SortableLight));
	SortableLight* appended = Candidates(output, entriesOffset);
	int pixelCount = 0;
	int vertexCount = 0;
	// A pixel entry at k sets the pixel count to k + 1, and a vertex entry sets the vertex count
	// to its position after the pixels; this holds because both branches append pixel entries
	// first.
	for (int k = 0; k < entries; k++)
	{
		if (appended[k].assignment == kLightAssignedPixel)
			pixelCount = k + 1;
		else
			vertexCount = k - pixelCount + 1;
	}
	// maxPixelLights was forced to 0, so only group 0 entries are pixel entries here. They are
	// relabelled in place, and the vertex count is capped at maxLights while the entries past the
	// cap stay in the block.
	if (!supportsPixelLights)
	{
		for (int k = 0; k < pixelCount; k++)
			appended[k].assignment = kLightAssignedVertex;
		vertexCount = std::min(vertexCount + pixelCount, maxLights);
		pixelCount = 0;
	}
	SortableLights& header = HeaderAt(output, headerOffset);
	header.accumulated = accumulated.accumulated;
	header.pixelCount = pixelCount;
	header.vertexCount = vertexCount;
	scratch.SetSize(scratchStart);
}
