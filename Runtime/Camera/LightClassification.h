#pragma once
// Light classification: which lights touch an object and how each reaches
// it. Candidates are ranked by their contribution at the object's centre
// (luminance times importance); the best become pixel lights (a pass each),
// the next device lights (vertex lights, up to the device's eight), the
// rest are folded into the object's ambient colour. The light at each
// boundary is split in two entries whose weights add up to 1, so that a
// light crossing a boundary as the object moves fades from one kind of
// lighting to the other.
//
// The records live in growable byte blocks owned by the render queue and
// reused for every object and frame; entries are addressed by offset, since
// a block that grows moves.
#include <set>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Types.h"

class Light;
struct RendererNode;

// A growable block of bytes (capacity doubles, at least to twice the size
// asked for).
class DumbMemoryBlock
{
public:
	explicit DumbMemoryBlock(size_t capacity = 0);
	~DumbMemoryBlock();
	DumbMemoryBlock(const DumbMemoryBlock&) = delete;
	DumbMemoryBlock& operator=(const DumbMemoryBlock&) = delete;

	// The address of n new bytes at the end; earlier addresses may move.
	void* Allocate(size_t n);
	UInt8* GetData() const { return m_Data; }
	size_t GetSize() const { return m_Size; }
	void SetSize(size_t size) { m_Size = size; }
	size_t GetCapacity() const { return m_Capacity; }

private:
	UInt8* m_Data;
	size_t m_Capacity;
	size_t m_Size;
};

enum LightAssignment
{
	kLightAssignedPixel = 0,
	kLightAssignedVertex = 1,
};

// One candidate light of one object.
struct SortableLight
{
	Light* light;
	int group;        // 0 always pixel, 1 automatic, 2 always vertex
	int assignment;   // LightAssignment, written by the classification
	float score;      // luminance at the object times importance
	float weight;     // luminance; after classification the applied fraction
};

// The classified lights of one object; the pixel entries, then the vertex
// entries, follow the header in the block.
struct SortableLights
{
	ColorRGBAf accumulated;   // of the lights folded into ambient
	int pixelCount;
	int vertexCount;

	const SortableLight* GetEntries() const { return reinterpret_cast<const SortableLight*>(this + 1); }
	const SortableLight& GetPixel(int i) const { return GetEntries()[i]; }
	const SortableLight& GetVertex(int i) const { return GetEntries()[pixelCount + i]; }
	// accumulated += weight x the light's colour at centre.
	void AddObjectLight(const SortableLight& light, const Vector3f& centre);
};

// Groups ascending, then scores descending.
bool SortableLightLess(const SortableLight& a, const SortableLight& b);

// The light set of a scene: the enabled lights on active game objects with
// their world boxes, in light-address order.
struct LightInfo
{
	Light* light;
	AABB bounds;
};
typedef std::vector<LightInfo> LightSet;

// Appends and sorts the lights of the set that can touch the object (world
// box, local box in the object-to-world matrix's space, layer mask);
// returns their number.
int CullLights(const LightSet& lights, const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& objectToWorld, UInt32 layerMask,
	DumbMemoryBlock& scratch);
// Appends the object's SortableLights to output (found again at the
// output's size before the call). supportsPixelLights false: every pixel
// entry becomes a vertex entry. maxLights: the device's light count.
void ClassifyLights(const LightSet& lights, const RendererNode& node, int maxPixelLights, bool supportsPixelLights, int maxLights,
	DumbMemoryBlock& output, DumbMemoryBlock& scratch);
