#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "External/PhysicsKit/PhysicsKitTestSupport.h"

namespace
{
// A stream over a growing byte vector, read from the start.
class BytesStream : public NxStream
{
public:
	std::vector<unsigned char> bytes;
	mutable size_t position = 0;

	NxU8 readByte() const override { return Read<NxU8>(); }
	NxU16 readWord() const override { return Read<NxU16>(); }
	NxU32 readDword() const override { return Read<NxU32>(); }
	NxF32 readFloat() const override { return Read<NxF32>(); }
	NxF64 readDouble() const override { return Read<NxF64>(); }
	void readBuffer(void* buffer, NxU32 size) const override
	{
		if (size > bytes.size() - position)
			return;
		std::memcpy(buffer, bytes.data() + position, size);
		position += size;
	}
	NxStream& storeByte(NxU8 b) override { return storeBuffer(&b, 1); }
	NxStream& storeWord(NxU16 w) override { return storeBuffer(&w, 2); }
	NxStream& storeDword(NxU32 d) override { return storeBuffer(&d, 4); }
	NxStream& storeFloat(NxF32 f) override { return storeBuffer(&f, 4); }
	NxStream& storeDouble(NxF64 f) override { return storeBuffer(&f, 8); }
	NxStream& storeBuffer(const void* buffer, NxU32 size) override
	{
		const unsigned char* b = static_cast<const unsigned char*>(buffer);
		bytes.insert(bytes.end(), b, b + size);
		return *this;
	}

private:
	template<class T>
	T Read() const
	{
		T value = T();
		readBuffer(&value, sizeof(T));
		return value;
	}
};

// A unit cube's corners and its twelve triangles.
const float kCube[8][3] = { { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f },
	{ -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f } };
const NxU32 kCubeTriangles[12][3] = { { 0, 2, 1 }, { 0, 3, 2 }, { 4, 5, 6 }, { 4, 6, 7 }, { 0, 1, 5 }, { 0, 5, 4 },
	{ 3, 7, 6 }, { 3, 6, 2 }, { 0, 4, 7 }, { 0, 7, 3 }, { 1, 2, 6 }, { 1, 6, 5 } };

template<class Desc>
Desc Describe(const void* points, NxU32 vertices, const void* triangles, NxU32 count, NxU32 flags = 0)
{
	Desc desc;
	desc.numVertices = vertices;
	desc.numTriangles = count;
	desc.pointStrideBytes = 12;
	desc.triangleStrideBytes = 12;
	desc.points = points;
	desc.triangles = triangles;
	desc.flags = flags;
	return desc;
}
}

TEST_F(PhysicsKitTest, ATriangleMeshCooksAndReadsBackWithItsWinding)
{
	for (NxU32 flags : { 0u, NxU32(NX_MF_FLIPNORMALS) })
	{
		BytesStream stream;
		ASSERT_TRUE(NxCookTriangleMesh(Describe<NxTriangleMeshDesc>(kCube, 8, kCubeTriangles, 12, flags), stream));
		NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(8u, mesh->getNbVertices());
		EXPECT_EQ(12u, mesh->getNbTriangles());
		EXPECT_EQ(NxVec3(0.5f, 0.5f, 0.5f), mesh->getPoints()[6]);
		// Flipped: the second and third index change places.
		EXPECT_EQ(flags ? 1u : 2u, mesh->getIndices()[1]);
		EXPECT_EQ(flags ? 2u : 1u, mesh->getIndices()[2]);
		EXPECT_EQ(1u, sdk->getNbTriangleMeshes());
		sdk->releaseTriangleMesh(*mesh);
		EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
	}
	// 16-bit indices with their own stride.
	const NxU16 shortTriangles[3] = { 0, 1, 2 };
	NxTriangleMeshDesc shortDesc = Describe<NxTriangleMeshDesc>(kCube, 8, shortTriangles, 1, NX_MF_16_BIT_INDICES);
	shortDesc.triangleStrideBytes = 6;
	BytesStream stream;
	ASSERT_TRUE(NxCookTriangleMesh(shortDesc, stream));
	NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(1u, mesh->getNbTriangles());
	// Released with the SDK.
}

TEST_F(PhysicsKitTest, AConvexMeshKeepsTheHullOfItsPoints)
{
	// The cube's corners and its centre: the centre is no hull point.
	float points[9][3];
	std::memcpy(points, kCube, sizeof(kCube));
	points[8][0] = points[8][1] = points[8][2] = 0.0f;
	BytesStream stream;
	ASSERT_TRUE(NxCookConvexMesh(Describe<NxConvexMeshDesc>(points, 9, kCubeTriangles, 12, NX_CF_COMPUTE_CONVEX), stream));
	NxConvexMesh* mesh = sdk->createConvexMesh(stream);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(8u, mesh->getNbVertices());
	EXPECT_EQ(1u, sdk->getNbConvexMeshes());
	sdk->releaseConvexMesh(*mesh);
	EXPECT_EQ(0u, sdk->getNbConvexMeshes());
}

TEST_F(PhysicsKitTest, DegenerateMeshesCookNothing)
{
	const float line[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } };
	const NxU32 lineTriangle[3] = { 0, 1, 2 };
	const NxU32 pastTheEnd[3] = { 0, 1, 8 };
	const float square[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
	const float notFinite[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, NAN, 0 } };
	struct Case
	{
		const char* what;
		bool triangleMesh;
		NxTriangleMeshDesc desc;
	};
	const Case cases[] = {
		{ "no area", true, Describe<NxTriangleMeshDesc>(line, 3, lineTriangle, 1) },
		{ "an index past the vertices", true, Describe<NxTriangleMeshDesc>(kCube, 8, pastTheEnd, 1) },
		{ "no triangles", true, Describe<NxTriangleMeshDesc>(kCube, 8, kCubeTriangles, 0) },
		{ "no points", true, Describe<NxTriangleMeshDesc>(nullptr, 8, kCubeTriangles, 12) },
		{ "a NaN point", true, Describe<NxTriangleMeshDesc>(notFinite, 3, lineTriangle, 1) },
		{ "a flat hull", false, Describe<NxTriangleMeshDesc>(square, 4, nullptr, 0) },
		{ "a hull of a line", false, Describe<NxTriangleMeshDesc>(line, 3, nullptr, 0) },
	};
	for (const Case& c : cases)
	{
		BytesStream stream;
		NxConvexMeshDesc convex;
		static_cast<NxSimpleTriangleMesh&>(convex) = c.desc;
		EXPECT_FALSE(c.triangleMesh ? NxCookTriangleMesh(c.desc, stream) : NxCookConvexMesh(convex, stream)) << c.what;
		EXPECT_TRUE(stream.bytes.empty()) << c.what;
	}
}

TEST_F(PhysicsKitTest, MeshCreationRefusesStreamsThatAreNotAWholeCookedMesh)
{
	BytesStream cooked;
	ASSERT_TRUE(NxCookTriangleMesh(Describe<NxTriangleMeshDesc>(kCube, 8, kCubeTriangles, 12), cooked));
	// Cut short, an index changed past the vertices, the other kind, a huge count.
	BytesStream shortened = cooked;
	shortened.bytes.resize(shortened.bytes.size() - 1);
	BytesStream badIndex = cooked;
	const NxU32 tooFar = 8;
	std::memcpy(badIndex.bytes.data() + 16 + 8 * 12, &tooFar, 4);
	BytesStream huge = cooked;
	const NxU32 many = 0xffffffffu;
	std::memcpy(huge.bytes.data() + 12, &many, 4);
	for (BytesStream* stream : { &shortened, &badIndex, &huge })
	{
		EXPECT_EQ(nullptr, sdk->createTriangleMesh(*stream));
	}
	cooked.position = 0;
	EXPECT_EQ(nullptr, sdk->createConvexMesh(cooked));
	EXPECT_EQ(0u, sdk->getNbConvexMeshes());
	EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
	BytesStream empty;
	EXPECT_EQ(nullptr, sdk->createTriangleMesh(empty));
}
