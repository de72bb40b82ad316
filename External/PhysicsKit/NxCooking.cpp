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
	const bool shortIndices = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
	const NxU32 indexSize = shortIndices ? 2 : 4;
	if (desc.numVertices == 0 || desc.numVertices > kMaxVertices || !desc.points || desc.pointStrideBytes < 12)
		return false;
	points.resize(desc.numVertices);
	const unsigned char* pointBytes = static_cast<const unsigned char*>(desc.points);
	for (NxU32 i = 0; i < desc.numVertices; ++i)
	{
		float xyz[3];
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
			if (index >= desc.numVertices)
				return false;
			indices[t * 3 + k] = index;
		}
	return true;
}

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
	return stream.readDword() == tag && stream.readDword() == kVersion;
}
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
	NxVec3 edge, side;
	float best = 0.0f;
	for (const NxVec3& v : vertices)
		if (SqrMagnitude(v - origin) > best)
		{
			best = SqrMagnitude(v - origin);
			edge = v - origin;
		}
	NxVec3 normal;
	best = 0.0f;
	for (const NxVec3& v : vertices)
		if (SqrMagnitude(Cross(edge, v - origin)) > best)
		{
			best = SqrMagnitude(Cross(edge, v - origin));
			normal = Cross(edge, v - origin);
		}
	float height = 0.0f;
	for (const NxVec3& v : vertices)
		height = std::max(height, std::fabs(Dot(normal, v - origin)));
	const float size = std::sqrt(SqrMagnitude(edge));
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
	if (vertexCount < 3 || vertexCount > kMaxVertices || triangleCount == 0 || triangleCount > kMaxTriangles)
		return nullptr;
	NxTriangleMesh* mesh = new NxTriangleMesh();
	bool ok = ReadPoints(stream, vertexCount, mesh->m_Points);
	if (ok)
	{
		mesh->m_Indices.resize(static_cast<size_t>(triangleCount) * 3);
		for (NxU32& index : mesh->m_Indices)
		{
			index = stream.readDword();
			ok = ok && index < vertexCount;
		}
	}
	if (!ok || stream.readDword() != kEndTag)
	{
		delete mesh;
		return nullptr;
	}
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
	if (!ReadPoints(stream, vertexCount, mesh->m_Points) || stream.readDword() != kEndTag)
	{
		delete mesh;
		return nullptr;
	}
	return mesh;
}
