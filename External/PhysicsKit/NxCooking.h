#pragma once
// Mesh cooking and the cooked meshes. Cooking checks a mesh description and
// writes it into a stream in the kit's own format; the SDK makes a triangle
// or convex mesh from such a stream. A convex mesh is cooked as the hull of
// the points. Degenerate input (no triangle with an area, fewer than four
// hull points spanning a volume, an index past the vertices, a non-finite
// point) cooks nothing. Reading a stream trusts nothing: counts are capped,
// every index and point checked, and the data must end with its marker.
#include <vector>
#include "External/PhysicsKit/NxFoundation.h"

enum NxMeshFlags
{
	NX_MF_FLIPNORMALS = 1,      // the triangles wind the other way
	NX_MF_16_BIT_INDICES = 2
};

enum NxConvexFlags
{
	NX_CF_FLIPNORMALS = 1,
	NX_CF_16_BIT_INDICES = 2,
	NX_CF_COMPUTE_CONVEX = 4    // the hull is computed from the points
};

// The vertical axis value of a mesh that is no height field.
const NxU32 NX_NOT_HEIGHTFIELD = 255;

class NxSimpleTriangleMesh
{
public:
	NxU32 numVertices = 0;
	NxU32 numTriangles = 0;
	NxU32 pointStrideBytes = 0;
	NxU32 triangleStrideBytes = 0;
	const void* points = nullptr;
	const void* triangles = nullptr;
	NxU32 flags = 0;
};

class NxTriangleMeshDesc : public NxSimpleTriangleMesh
{
public:
	NxU32 materialIndexStride = 0;
	const void* materialIndices = nullptr;
	NxU32 heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
	NxReal heightFieldVerticalExtent = 0.0f;
	const void* pmap = nullptr;
	NxReal convexEdgeThreshold = 0.001f;
};

class NxConvexMeshDesc : public NxSimpleTriangleMesh
{
};

// True when the mesh was cooked into the stream; nothing is written otherwise.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);

// A cooked triangle mesh: its points and triangles (three indices each, in
// the winding cooked: the caller's, or the other one when cooked with
// NX_MF_FLIPNORMALS). Made and released by the SDK; shapes borrow it.
class NxTriangleMesh
{
public:
	NxU32 getNbVertices() const { return static_cast<NxU32>(m_Points.size()); }
	NxU32 getNbTriangles() const { return static_cast<NxU32>(m_Indices.size() / 3); }
	const std::vector<NxVec3>& getPoints() const { return m_Points; }
	const std::vector<NxU32>& getIndices() const { return m_Indices; }
	// NX_MF_FLIPNORMALS when the winding was reversed.
	NxU32 getFlags() const { return m_Flags; }
	const NxBounds3& getBounds() const { return m_Bounds; }

	// The distance from a point to the nearest triangle.
	NxReal distance(const NxVec3& p) const;
	// The triangle in the caller's numbering (a triangle cooked twice in a
	// row, as a lone triangle is, answers with the first) and the
	// barycentric u and v of a point in it: the weights of the caller's
	// second and third vertex.
	void faceHit(NxU32 triangle, const NxVec3& point, NxU32& face, NxReal& u, NxReal& v) const;

	// The shapes made from the mesh; the SDK releases it only at 0.
	NxU32 getReferenceCount() const { return m_References; }

	// Null, or the mesh read from the stream.
	static NxTriangleMesh* read(const NxStream& stream);

private:
	friend class NxTriangleMeshShape;
	NxU32 m_References = 0;
	std::vector<NxVec3> m_Points;
	std::vector<NxU32> m_Indices;
	NxU32 m_Flags = 0;
	NxBounds3 m_Bounds;
};

// A cooked convex mesh: the points of its hull, and, computed when it is
// read, the hull's faces as outward-wound triangles, its volume, centre and
// inertia tensor of unit density about the centre.
class NxConvexMesh
{
public:
	NxU32 getNbVertices() const { return static_cast<NxU32>(m_Points.size()); }
	const std::vector<NxVec3>& getPoints() const { return m_Points; }
	const std::vector<NxU32>& getHullTriangles() const { return m_Triangles; }
	NxReal getVolume() const { return m_Volume; }
	const NxVec3& getCentre() const { return m_Centre; }
	const NxMat33& getInertia() const { return m_Inertia; }
	const NxBounds3& getBounds() const { return m_Bounds; }

	// The distance from a point to the hull (0 inside).
	NxReal distance(const NxVec3& p) const;

	NxU32 getReferenceCount() const { return m_References; }

	static NxConvexMesh* read(const NxStream& stream);

private:
	friend class NxConvexShape;
	NxU32 m_References = 0;
	bool computeHull();
	std::vector<NxVec3> m_Points;
	std::vector<NxU32> m_Triangles;
	NxReal m_Volume = 0.0f;
	NxVec3 m_Centre;
	NxMat33 m_Inertia;
	NxBounds3 m_Bounds;
};
