/*
 * Cooks triangle and point descriptions into a tagged stream and reads them back as meshes, then
 * answers distance and face queries on those meshes. Cooking first checks the description through
 * ReadDescription, refuses a triangle mesh with no area or a hull with no volume, and writes tag,
 * version, counts, data and end tag; reading checks the same header, count limits and end tag
 * before it keeps anything. A triangle mesh is stored with its winding already swapped for flipped
 * normals and that flag beside it. A convex mesh is stored as hull vertices only, and computeHull
 * rebuilds its faces, volume, centre, inertia and bounds on every read.
 */
#include "External/PhysicsKit/NxCooking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <LinearMath/btConvexHullComputer.h>

namespace
{
// The cooked format: a tag, the version, the counts, the data, the end tag.
const NxU32 kTriangleMeshTag = 0x4d544b56; // "VKTM"
const NxU32 kConvexMeshTag = 0x4d434b56;   // "VKCM"
const NxU32 kEndTag = 0x444e4556;          // "VEND"
const NxU32 kVersion = 1;
// Beyond these counts a stream is refused before anything is allocated.
const NxU32 kMaxVertices = 1u << 20;
const NxU32 kMaxTriangles = 1u << 21;

bool Finite(const NxVec3& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The points and triangles of a description, checked: false for missing
// data, strides too small, an index past the vertices or a non-finite point.
bool ReadDescription(const NxSimpleTriangleMesh& desc, bool needTriangles, std::vector<NxVec3>& points, std::vector<NxU32>& indices)
{
	// The 16-bit index flag decides whether each index takes 2 or 4 bytes, and so the smallest
	// triangle stride, 6 or 12.
	const bool shortIndices = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
	const NxU32 indexSize = shortIndices ? 2 : 4;
	// A stride under 12 bytes could not hold three floats.
	if (desc.numVertices == 0 || desc.numVertices > kMaxVertices || !desc.points || desc.pointStrideBytes < 12)
		return false;
	points.resize(desc.numVertices);
	const unsigned char* pointBytes = static_cast<const unsigned char*>(desc.points);
	for (NxU32 i = 0; i < desc.numVertices; ++i)
	{
		float xyz[3];
		// Copying each point out lets any stride and alignment work; the offset is computed in
		// size_t so that i times the stride cannot wrap at 32 bits.
		std::memcpy(xyz, pointBytes + static_cast<size_t>(i) * desc.pointStrideBytes, sizeof(xyz));
		points[i] = NxVec3(xyz[0], xyz[1], xyz[2]);
		if (!Finite(points[i]))
			return false;
	}
	if (!needTriangles)
		return true;
	if (desc.numTriangles == 0 || desc.numTriangles > kMaxTriangles || !desc.triangles || desc.triangleStrideBytes < 3 * indexSize)
		return false;
	indices.resize(static_cast<size_t>(desc.numTriangles) * 3);
	const unsigned char* triangleBytes = static_cast<const unsigned char*>(desc.triangles);
	for (NxU32 t = 0; t < desc.numTriangles; ++t)
		for (NxU32 k = 0; k < 3; ++k)
		{
			const unsigned char* at = triangleBytes + static_cast<size_t>(t) * desc.triangleStrideBytes + k * indexSize;
			NxU32 index;
			if (shortIndices)
			{
				NxU16 shortIndex;
				std::memcpy(&shortIndex, at, 2);
				index = shortIndex;
			}
			else
				std::memcpy(&index, at, 4);
			// Checked here so that every later lookup through these indices stays inside the
			// points.
			if (index >= desc.numVertices)
				return false;
			indices[t * 3 + k] = index;
		}
	return true;
}

// The cross product's length is twice the area, and 0 for a triangle whose corners are in line or
// repeated.
float TwiceArea(const NxVec3& a, const NxVec3& b, const NxVec3& c)
{
	return Magnitude(Cross(b - a, c - a));
}

void StorePoints(NxStream& stream, const std::vector<NxVec3>& points)
{
	for (const NxVec3& p : points)
		stream.storeFloat(p.x).storeFloat(p.y).storeFloat(p.z);
}

bool ReadPoints(const NxStream& stream, NxU32 count, std::vector<NxVec3>& points)
{
	// Callers check the count against kMaxVertices before this resize.
	points.resize(count);
	for (NxVec3& p : points)
	{
		p.x = stream.readFloat();
		p.y = stream.readFloat();
		p.z = stream.readFloat();
		if (!Finite(p))
			return false;
	}
	return true;
}

// The tag and version of the stream's start; the count words follow.
bool ReadHeader(const NxStream& stream, NxU32 tag)
{
	// The && means the version word is read only when the tag matched.
	return stream.readDword() == tag && stream.readDword() == kVersion;
}
}

namespace
{
// The point of triangle abc nearest to p (by the regions of the triangle's
// vertices, edges and face).
NxVec3 ClosestPointOnTriangle(const NxVec3& p, const NxVec3& a, const NxVec3& b, const NxVec3& c)
{
	// Tests the corner regions, then the edge regions, then the face. Example: a = (0,0,0), b =
	// (1,0,0), c = (0,1,0) and p = (-1,-1,5) give d1 = d2 = -1, so a is returned.
	const NxVec3 ab = b - a, ac = c - a, ap = p - a;
	const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
	if (d1 <= 0.0f && d2 <= 0.0f)
		return a;
	const NxVec3 bp = p - b;
	const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
	if (d3 >= 0.0f && d4 <= d3)
		return b;
	const float vc = d1 * d4 - d3 * d2;
	if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
		return a + ab * (d1 / (d1 - d3));
	const NxVec3 cp = p - c;
	const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
	if (d6 >= 0.0f && d5 <= d6)
		return c;
	const float vb = d5 * d2 - d1 * d6;
	if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
		return a + ac * (d2 / (d2 - d6));
	const float va = d3 * d6 - d5 * d4;
	if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
		return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
	const float denominator = va + vb + vc;
	if (!(denominator > 0.0f))
		return a;   // a degenerate triangle: its first corner stands for it
	// Inside the face: vb and vc over their sum are the weights of b and c in the projection of p.
	return a + ab * (vb / denominator) + ac * (vc / denominator);
}

float DistanceToTriangles(const NxVec3& p, const std::vector<NxVec3>& points, const std::vector<NxU32>& indices)
{
	// Keeps the smallest squared distance and takes one root at the end; with no triangles the
	// result is the root of NX_MAX_REAL.
	float best = NX_MAX_REAL;
	for (size_t i = 0; i + 2 < indices.size(); i += 3)
	{
		const NxVec3 q = ClosestPointOnTriangle(p, points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]);
		best = std::min(best, SqrMagnitude(p - q));
	}
	return std::sqrt(best);
}
}

NxReal NxTriangleMesh::distance(const NxVec3& p) const
{
	return DistanceToTriangles(p, m_Points, m_Indices);
}

void NxTriangleMesh::faceHit(NxU32 triangle, const NxVec3& point, NxU32& face, NxReal& u, NxReal& v) const
{
	face = 0;
	u = v = 0.0f;
	// An index past the triangles leaves face 0 and u = v = 0.
	if (triangle >= getNbTriangles())
		return;
	const NxU32* t = &m_Indices[static_cast<size_t>(triangle) * 3];
	face = triangle;
	// A triangle whose indices repeat the previous triangle's exactly is given the previous one's
	// index as its face.
	if (triangle > 0 && t[-3] == t[0] && t[-2] == t[1] && t[-1] == t[2])
		face = triangle - 1;
	// Barycentric coordinates of the point projected into the cooked triangle.
	const NxVec3 a = m_Points[t[0]], b = m_Points[t[1]], c = m_Points[t[2]];
	const NxVec3 ab = b - a, ac = c - a, ap = point - a;
	const double d00 = Dot(ab, ab), d01 = Dot(ab, ac), d11 = Dot(ac, ac), d20 = Dot(ap, ab), d21 = Dot(ap, ac);
	const double denominator = d00 * d11 - d01 * d01;
	// A degenerate triangle keeps its face but leaves u and v at 0.
	if (!(denominator > 0.0))
		return;
	const float wb = static_cast<float>((d11 * d20 - d01 * d21) / denominator);
	const float wc = static_cast<float>((d00 * d21 - d01 * d20) / denominator);
	// A flipped triangle was cooked as (first, third, second).
	u = (m_Flags & NX_MF_FLIPNORMALS) ? wc : wb;
	v = (m_Flags & NX_MF_FLIPNORMALS) ? wb : wc;
}

bool NxConvexMesh::computeHull()
{
	btConvexHullComputer hull;
	// Fewer than four hull vertices cannot enclose a volume.
	if (hull.compute(&m_Points[0].x, static_cast<int>(sizeof(NxVec3)), static_cast<int>(m_Points.size()), 0.0f, 0.0f) < 0 || hull.vertices.size() < 4)
		return false;
	std::vector<NxVec3> vertices;
	for (int i = 0; i < hull.vertices.size(); ++i)
		vertices.push_back(NxVec3(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()));
	// Each face a fan of triangles, wound counter-clockwise seen from outside.
	std::vector<NxU32> triangles;
	for (int f = 0; f < hull.faces.size(); ++f)
	{
		const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
		// Walks each face from its first edge: for a quad 0,1,2,3 starting with edge 0 to 1, it
		// emits (0,1,2) and (0,2,3), then stops at edge 3 to 0; the guard bounds the walk by the
		// edge count.
		const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
		const NxU32 root = static_cast<NxU32>(first->getSourceVertex());
		for (int guard = 0; guard < hull.edges.size() && edge->getTargetVertex() != static_cast<int>(root); ++guard)
		{
			triangles.push_back(root);
			triangles.push_back(static_cast<NxU32>(edge->getSourceVertex()));
			triangles.push_back(static_cast<NxU32>(edge->getTargetVertex()));
			edge = edge->getNextEdgeOfFace();
		}
	}
	// Volume, centre and second moments by tetrahedra from a point inside
	// (the mean of the vertices), relative to that point.
	NxVec3 mean(0.0f, 0.0f, 0.0f);
	for (const NxVec3& p : vertices)
		mean += p;
	mean = mean / static_cast<float>(vertices.size());
	double volume = 0.0, centre[3] = { 0, 0, 0 }, moment[3][3] = {};
	for (size_t i = 0; i < triangles.size(); i += 3)
	{
		const NxVec3 a = vertices[triangles[i]] - mean, b = vertices[triangles[i + 1]] - mean, c = vertices[triangles[i + 2]] - mean;
		// The signed volume of the tetrahedron from the mean to this face; with outward winding
		// the sum is the hull's volume.
		const double v = Dot(a, Cross(b, c)) / 6.0;
		volume += v;
		const double sum[3] = { double(a.x) + b.x + c.x, double(a.y) + b.y + c.y, double(a.z) + b.z + c.z };
		for (int r = 0; r < 3; ++r)
		{
			// A tetrahedron with one corner at the origin has its centroid at (a + b + c) / 4, so
			// this sums volume times centroid.
			centre[r] += v * sum[r] / 4.0;
			for (int k = 0; k < 3; ++k)
				moment[r][k] += v / 20.0 * (double(a[r]) * a[k] + double(b[r]) * b[k] + double(c[r]) * c[k] + sum[r] * sum[k]);
		}
	}
	if (triangles.empty() || !(volume > 0.0) || !std::isfinite(volume))
		return false;
	// Tiny against the hull's size: a flat hull.
	NxBounds3 bounds;
	for (const NxVec3& p : vertices)
		bounds.include(p);
	NxVec3 extents;
	bounds.getExtents(extents);
	const double largest = std::max(extents.x, std::max(extents.y, extents.z));
	// A volume at or below 1e-9 times the cube of the largest extent counts as flat and is
	// refused.
	if (volume <= 1e-9 * largest * largest * largest)
		return false;
	NxVec3 c(static_cast<float>(centre[0] / volume), static_cast<float>(centre[1] / volume), static_cast<float>(centre[2] / volume));
	// Second moments about the centre, then the inertia tensor.
	double about[3][3];
	for (int r = 0; r < 3; ++r)
		for (int k = 0; k < 3; ++k)
			about[r][k] = moment[r][k] - volume * double(c[r]) * c[k];
	const double trace = about[0][0] + about[1][1] + about[2][2];
	for (int r = 0; r < 3; ++r)
		for (int k = 0; k < 3; ++k)
			m_Inertia.m[r][k] = static_cast<float>((r == k ? trace : 0.0) - about[r][k]);
	m_Points = vertices;
	m_Triangles = triangles;
	m_Volume = static_cast<float>(volume);
	// The centre was found relative to the mean, so the mean is added back.
	m_Centre = c + mean;
	m_Bounds = bounds;
	return true;
}

NxReal NxConvexMesh::distance(const NxVec3& p) const
{
	// Inside when behind every face.
	bool inside = true;
	// With outward normals a point is inside when it lies on or behind every face's plane; the
	// loop stops at the first face it is in front of.
	for (size_t i = 0; i < m_Triangles.size() && inside; i += 3)
	{
		const NxVec3 a = m_Points[m_Triangles[i]];
		const NxVec3 normal = Cross(m_Points[m_Triangles[i + 1]] - a, m_Points[m_Triangles[i + 2]] - a);
		inside = Dot(normal, p - a) <= 0.0f;
	}
	// Inside gives 0, not a depth.
	return inside ? 0.0f : DistanceToTriangles(p, m_Points, m_Triangles);
}

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
	std::vector<NxVec3> points;
	std::vector<NxU32> indices;
	if (!ReadDescription(desc, true, points, indices))
		return false;
	bool hasArea = false;
	for (size_t i = 0; i < indices.size() && !hasArea; i += 3)
		hasArea = TwiceArea(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]) > 0.0f;
	if (!hasArea)
		return false;
	// Flipped normals: the other winding.
	if (desc.flags & NX_MF_FLIPNORMALS)
		for (size_t i = 0; i < indices.size(); i += 3)
			std::swap(indices[i + 1], indices[i + 2]);
	stream.storeDword(kTriangleMeshTag).storeDword(kVersion);
	stream.storeDword(static_cast<NxU32>(points.size())).storeDword(static_cast<NxU32>(indices.size() / 3));
	// Only the flip bit is written; reading refuses any other bit.
	stream.storeDword(desc.flags & NX_MF_FLIPNORMALS);
	StorePoints(stream, points);
	for (NxU32 index : indices)
		stream.storeDword(index);
	stream.storeDword(kEndTag);
	return true;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
	std::vector<NxVec3> points;
	std::vector<NxU32> unused;
	if (!ReadDescription(desc, false, points, unused))
		return false;
	// The hull of the points; its vertices are what the mesh keeps.
	btConvexHullComputer hull;
	if (hull.compute(&points[0].x, static_cast<int>(sizeof(NxVec3)), static_cast<int>(points.size()), 0.0f, 0.0f) < 0 || hull.vertices.size() < 4)
		return false;
	std::vector<NxVec3> vertices;
	for (int i = 0; i < hull.vertices.size(); ++i)
		vertices.push_back(NxVec3(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()));
	// Four points or more that span no volume are a flat hull: refused. The
	// widest tetrahedron found greedily tells.
	const NxVec3 origin = vertices[0];
	NxVec3 edge;
	float best = 0.0f;
	for (const NxVec3& v : vertices)
		if (SqrMagnitude(v - origin) > best)
		{
			best = SqrMagnitude(v - origin);
			// The first edge runs from the first vertex to the farthest one from it.
			edge = v - origin;
		}
	NxVec3 normal;
	best = 0.0f;
	for (const NxVec3& v : vertices)
		if (SqrMagnitude(Cross(edge, v - origin)) > best)
		{
			best = SqrMagnitude(Cross(edge, v - origin));
			// The normal comes from the vertex farthest from that edge's line, and is as long as
			// twice that triangle's area.
			normal = Cross(edge, v - origin);
		}
	float height = 0.0f;
	for (const NxVec3& v : vertices)
		height = std::max(height, std::fabs(Dot(normal, v - origin)));
	const float size = std::sqrt(SqrMagnitude(edge));
	// The height is scaled by the normal's length, so it is compared against 1e-6 times the edge
	// length times that same length (a squared length over a length).
	const bool hasVolume = height > 1e-6f * size * SqrMagnitude(normal) / std::max(Magnitude(normal), 1e-30f) && Magnitude(normal) > 0.0f;
	if (!hasVolume)
		return false;
	stream.storeDword(kConvexMeshTag).storeDword(kVersion).storeDword(static_cast<NxU32>(vertices.size()));
	StorePoints(stream, vertices);
	stream.storeDword(kEndTag);
	return true;
}

NxTriangleMesh* NxTriangleMesh::read(const NxStream& stream)
{
	if (!ReadHeader(stream, kTriangleMeshTag))
		return nullptr;
	const NxU32 vertexCount = stream.readDword();
	const NxU32 triangleCount = stream.readDword();
	const NxU32 flags = stream.readDword();
	// A triangle mesh needs at least three vertices and one triangle, and no flag but the flip
	// bit.
	if (vertexCount < 3 || vertexCount > kMaxVertices || triangleCount == 0 || triangleCount > kMaxTriangles || (flags & ~NX_MF_FLIPNORMALS))
		return nullptr;
	NxTriangleMesh* mesh = new NxTriangleMesh();
	mesh->m_Flags = flags;
	bool ok = ReadPoints(stream, vertexCount, mesh->m_Points);
	if (ok)
	{
		mesh->m_Indices.resize(static_cast<size_t>(triangleCount) * 3);
		for (NxU32& index : mesh->m_Indices)
		{
			index = stream.readDword();
			// Every index is read even after a bad one, and the whole read fails if any was bad.
			ok = ok && index < vertexCount;
		}
	}
	if (!ok || stream.readDword() != kEndTag)
	{
		delete mesh;
		return nullptr;
	}
	// Bounds are taken only once the stream has checked out.
	for (const NxVec3& p : mesh->m_Points)
		mesh->m_Bounds.include(p);
	return mesh;
}

NxConvexMesh* NxConvexMesh::read(const NxStream& stream)
{
	if (!ReadHeader(stream, kConvexMeshTag))
		return nullptr;
	const NxU32 vertexCount = stream.readDword();
	if (vertexCount < 4 || vertexCount > kMaxVertices)
		return nullptr;
	NxConvexMesh* mesh = new NxConvexMesh();
	// Besides the points and end tag, the rebuilt hull must have volume, or the mesh is deleted
	// and null returned.
	if (!ReadPoints(stream, vertexCount, mesh->m_Points) || stream.readDword() != kEndTag || !mesh->computeHull())
	{
		delete mesh;
		return nullptr;
	}
	return mesh;
}
