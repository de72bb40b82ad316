/*
 * Tests how a Mesh is written to serialized files and read back. Tests either build a live mesh
 * and write it, or describe a file layout with StoredMesh and read it through an in-memory file,
 * the streamed reader (field order) or the safe reader (by name, using a type tree).
 * MeshTransferTest records every object it creates through Keep, destroys them all in TearDown,
 * and captures log output so each test can assert exactly which warnings a read produced. A
 * disabled test at the end writes the fuzz corpus inputs from the same StoredMesh layouts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"

namespace
{
// Container filled by GetTriangles in the truncation test.
typedef Mesh::TemporaryIndexContainer Indices;

class MeshTransferTest : public LogCaptureTest
{
protected:
	// Runs once before any test in the suite, so Object::Produce and ReadObject have an object
	// model to work with.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	// Destroys every object whose ID Keep recorded. A test that destroys one of its meshes itself
	// must also pop that ID from m_Owned, or the mesh would be destroyed twice.
	void TearDown() override
	{
		for (int id : m_Owned)
			DestroyObject(Object::IDToPointer(id));
	}

	// Records the object's instance ID for TearDown and returns it as a Mesh; callers must pass an
	// object of the Mesh class.
	Mesh& Keep(Object* object)
	{
		EXPECT_NE(object, nullptr);
		m_Owned.push_back(object->GetInstanceID());
		return *static_cast<Mesh*>(object);
	}

	// Produces an empty Mesh that TearDown destroys.
	Mesh& NewMesh() { return Keep(Object::Produce(ClassID::kMesh)); }

	// The stored mesh in a file of the given byte order, read back from it.
	// readSafely tells whether it was read by name (its layout differs from
	// the current one) or in field order.
	Mesh& ReadThroughFile(StoredMesh& stored, bool bigEndian, bool* readSafely = nullptr)
	{
		// Writes the stored layout, with its own type tree, as object 1 of a one-object file, then
		// opens those bytes from memory and reads object 1 back. The reader picks field order or
		// by-name reading by comparing that tree with the current one.
		SerializedFileWriter writer("meshes", SerializedFile::kCurrentFileVersion, bigEndian);
		AddStoredLayout(writer, 1, ClassID::kMesh, stored);
		MemoryFile file(WriteFileBytes(writer));
		EXPECT_TRUE(file.opened);
		TypeTree* tree = nullptr;
		bool safe = false;
		Mesh& mesh = Keep(file.file.ReadObject(1, 0, kCreateObjectDefault, &tree, &safe));
		if (readSafely != nullptr)
			*readSafely = safe;
		return mesh;
	}

	// Copies indexCount 16-bit values starting at the submesh's first index; this is only
	// meaningful when the mesh's index size is 2.
	static std::vector<UInt16> Indices16(const Mesh& mesh, int submesh)
	{
		const UInt16* first = mesh.GetSubMeshBuffer16(submesh);
		return std::vector<UInt16>(first, first + mesh.GetSubMesh(submesh).indexCount);
	}

	// Vertices (i, 1, 2), so a count of n makes indices 0 to n-1 valid.
	static std::vector<Vector3f> Row(int count)
	{
		std::vector<Vector3f> vertices;
		for (int i = 0; i < count; ++i)
			vertices.push_back(Vector3f(static_cast<float>(i), 1.0F, 2.0F));
		return vertices;
	}

	std::vector<int> m_Owned;
};

// Looks up a dotted path such as "m_LocalAABB.m_Extent". On a miss the test fails with the path,
// and an empty static tree is returned so the caller can still read m_Type.
const TypeTree& Child(const TypeTree& node, const char* name)
{
	const TypeTree* child = FindAttributeInTypeTree(node, name);
	EXPECT_NE(child, nullptr) << name;
	static const TypeTree kNone;
	return child != nullptr ? *child : kNone;
}

// Generates the type tree of a fresh mesh and checks its version, field order, field types and
// element types.
TEST_F(MeshTransferTest, StoredFormIsVersion2WithFourteenFields)
{
	Mesh& mesh = NewMesh();
	TypeTree tree;
	GenerateTypeTree(mesh, &tree, 0);
	EXPECT_EQ(tree.m_Type, "Mesh");
	EXPECT_EQ(tree.m_Name, "Base");
	EXPECT_EQ(tree.m_Version, 2);

	const char* const expected[][2] = {
		{ "m_Name", "string" },
		{ "m_Use16BitIndices", "int" },
		{ "m_IndexBuffer", "vector" },
		{ "m_SubMeshes", "vector" },
		{ "m_Vertices", "vector" },
		{ "m_Skin", "vector" },
		{ "m_BindPose", "vector" },
		{ "m_UV", "vector" },
		{ "m_UV1", "vector" },
		{ "m_TangentSpace", "vector" },
		{ "m_LocalAABB", "AABB" },
		{ "m_Colors", "vector" },
		{ "m_CollisionTriangles", "vector" },
		{ "m_CollisionVertexCount", "int" },
		{ "m_MeshUsageFlags", "int" },
	};
	ASSERT_EQ(tree.m_Children.size(), 15u);
	size_t i = 0;
	for (const TypeTree& field : tree.m_Children)
	{
		EXPECT_EQ(field.m_Name, expected[i][0]);
		EXPECT_EQ(field.m_Type, expected[i][1]);
		// Every field after m_Name must have bit 0 of its meta flag set.
		if (i > 0)
		{
			EXPECT_EQ(field.m_MetaFlag & 1, 1) << field.m_Name;
		}
		++i;
	}
	// Element records.
	const char* const elements[][2] = {
		{ "m_IndexBuffer.Array.data", "UInt8" },
		{ "m_SubMeshes.Array.data", "SubMesh" },
		{ "m_SubMeshes.Array.data.firstByte", "UInt32" },
		{ "m_SubMeshes.Array.data.triangleCount", "UInt32" },
		{ "m_Skin.Array.data.weight[3]", "float" },
		{ "m_Skin.Array.data.boneIndex[0]", "int" },
		{ "m_BindPose.Array.data", "Matrix4x4f" },
		{ "m_TangentSpace.Array.data.tangent", "Vector3f" },
		{ "m_TangentSpace.Array.data.handedness", "float" },
		{ "m_LocalAABB.m_Extent", "Vector3f" },
		{ "m_Colors.Array.data.rgba", "UInt32" },
		{ "m_CollisionTriangles.Array.data", "UInt32" },
	};
	// Each path goes through the vector's Array.data node to the element's type.
	for (const auto& element : elements)
		EXPECT_EQ(Child(tree, element[0]).m_Type, element[1]) << element[0];
	// The stream aligns after the index bytes.
	EXPECT_NE(Child(tree, "m_IndexBuffer.Array").m_MetaFlag & kAlignBytesFlag, 0);

	// The tests' stored layout is the same layout.
	StoredMesh stored;
	// Streamed compatibility means the StoredMesh layouts used below match byte for byte what the
	// engine writes for version 2.
	EXPECT_TRUE(IsStreamedBinaryCompatbile(StoredMeshTypeTree(stored), tree));
}

// The first index of each submesh, as the file stores it: byte 20 of the
// object's data is the first index byte (a 4-byte name length, 8 characters,
// the index width and the index byte count come before it).
TEST_F(MeshTransferTest, TwoSubMeshesRoundTripInBothByteOrders)
{
	// Writes a live mesh with every channel filled and two submeshes, checks the raw index bytes
	// in the file, then reads it back and compares each channel.
	for (bool bigEndian : { false, true })
	{
		SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
		Mesh& mesh = NewMesh();
		mesh.SetName("TwoParts");
		const std::vector<Vector3f> vertices = Row(300);
		// 300 vertices keep every index valid, including 0x0102 = 258.
		ASSERT_TRUE(mesh.SetVertices(vertices.data(), 300));
		std::vector<Vector2f> uv(300, Vector2f(0.25F, 0.75F));
		mesh.SetUV(uv.data(), 300);
		std::vector<ColorRGBAf> colors(300, ColorRGBAf(1, 0.5F, 0, 1));
		mesh.SetColors(colors.data(), 300);
		std::vector<BoneInfluence> skin(300, BoneInfluence { { 0.5F, 0.5F, 0, 0 }, { 1, 2, 0, 0 } });
		mesh.SetBoneWeights(skin.data(), 300);
		std::vector<Matrix4x4f> poses(3);
		poses[2].Get(0, 3) = 4.0F;
		mesh.SetBindposes(poses.data(), 3);
		mesh.SetSubMeshCount(2);
		// 0x0102 and 0x0103 have two different bytes, so the byte order of the written indices is
		// visible in the file.
		const UInt32 list[] = { 0x0102, 1, 2, 2, 1, 3 };
		ASSERT_TRUE(mesh.SetTriangles(list, 6, 0, false));
		const UInt32 strip[] = { 0x0103, 5, 6, 7 };
		// A strip of 4 indices makes 2 triangles.
		ASSERT_TRUE(mesh.SetTriangles(strip, 4, 1, true));
		mesh.RecalculateNormals();
		mesh.SetMeshUsageFlags(4);

		// A big-endian machine holds (and writes) its indices big-endian.
		SerializedFileWriter writer("meshes", SerializedFile::kCurrentFileVersion, bigEndian);
		// The indices are swapped only for the write and swapped back afterwards, so the live mesh
		// stays in native order for the comparisons below.
		if (bigEndian)
			mesh.ByteSwapIndices();
		ASSERT_TRUE(writer.AddObject(mesh, 1));
		if (bigEndian)
			mesh.ByteSwapIndices();
		SerializedFileWriter::Layout layout;
		std::vector<UInt8> bytes = WriteFileBytes(writer, &layout);
		const SInt64 indexStart = layout.objectStart[1] + 20;
		// The word before the index bytes is their count: 6 + 4 indices at 2 bytes each is 20.
		EXPECT_EQ(ReadWord(bytes, indexStart - 4, bigEndian), 20u);
		const UInt8 first0[2] = { bytes[indexStart], bytes[indexStart + 1] };
		// Submesh 1 starts 12 bytes in, after submesh 0's 6 indices of 2 bytes.
		const UInt8 first1[2] = { bytes[indexStart + 12], bytes[indexStart + 13] };
		// Little-endian writes 0x0102 low byte first (0x02, 0x01); big-endian writes 0x01, 0x02.
		EXPECT_EQ(first0[0], bigEndian ? 0x01 : 0x02);
		EXPECT_EQ(first0[1], bigEndian ? 0x02 : 0x01);
		EXPECT_EQ(first1[0], bigEndian ? 0x01 : 0x03);
		EXPECT_EQ(first1[1], bigEndian ? 0x03 : 0x01);

		MemoryFile file(bytes);
		ASSERT_TRUE(file.opened);
		TypeTree* tree = nullptr;
		// Starting at true proves ReadObject wrote false: the current layout is read in field
		// order.
		bool safe = true;
		Mesh& read = Keep(file.file.ReadObject(1, 0, kCreateObjectDefault, &tree, &safe));
		EXPECT_FALSE(safe);
		EXPECT_EQ(read.GetName(), "TwoParts");
		ASSERT_EQ(read.GetSubMeshCount(), 2);
		EXPECT_EQ(Indices16(read, 0), (std::vector<UInt16> { 0x0102, 1, 2, 2, 1, 3 }));
		EXPECT_EQ(Indices16(read, 1), (std::vector<UInt16> { 0x0103, 5, 6, 7 }));
		EXPECT_EQ(read.GetSubMesh(1).firstByte, 12u);
		// A strip submesh reads back with isTriStrip 2.
		EXPECT_EQ(read.GetSubMesh(1).isTriStrip, 2u);
		EXPECT_EQ(read.GetSubMesh(1).triangleCount, 2u);
		EXPECT_EQ(read.GetIndexBuffer(), mesh.GetIndexBuffer());
		EXPECT_EQ(read.GetVertices(), mesh.GetVertices());
		EXPECT_EQ(read.GetUV(), mesh.GetUV());
		ASSERT_EQ(read.GetColors().size(), 300u);
		EXPECT_EQ(read.GetColors()[7].g, mesh.GetColors()[7].g);
		// Colors come back as 8-bit channels, so a red of 1.0 reads as 255.
		EXPECT_EQ(read.GetColors()[7].r, 255);
		EXPECT_EQ(read.GetBoneWeights()[9].boneIndex[1], 2);
		EXPECT_EQ(read.GetBindposes()[2].Get(0, 3), 4.0F);
		EXPECT_EQ(read.GetTangentSpace()[1].normal, mesh.GetTangentSpace()[1].normal);
		EXPECT_EQ(read.GetBounds().m_Center, mesh.GetBounds().m_Center);
		EXPECT_EQ(read.GetCollisionTriangles(), mesh.GetCollisionTriangles());
		EXPECT_EQ(read.GetCollisionVertexCount(), mesh.GetCollisionVertexCount());
		EXPECT_EQ(read.GetMeshUsageFlags(), 4);
		// A well-formed mesh produces no warnings in either byte order.
		EXPECT_EQ(m_Log.Count(), 0u);
	}
}

// Both readers, in either byte order, reverse the indices at the width the
// file states: 2-byte indices pairwise, 4-byte ones by fours.
TEST_F(MeshTransferTest, SwappedIndicesAreReversedAtTheStoredWidth)
{
	for (int width : { 2, 4 })
	{
		for (bool byName : { false, true })
		{
			SCOPED_TRACE(testing::Message() << width << "-byte indices, " << (byName ? "safe reader" : "streamed reader"));
			StoredMesh stored;
			stored.m_Name = "Swapped";
			// 600 vertices keep every index in range; the largest is 0x0203 = 515.
			stored.m_Vertices = Row(600);
			// 1 stores 2-byte indices, 0 stores 4-byte ones.
			stored.m_Use16BitIndices = width == 2 ? 1 : 0;
			stored.AppendIndices({ 0x0102, 0x0203, 0x0201 }, true);
			stored.AddSubMesh(3);
			// A layout without the usage flags is read by name.
			stored.storeUsageFlags = !byName;
			bool safe = false;
			Mesh& mesh = ReadThroughFile(stored, true, &safe);
			EXPECT_EQ(safe, byName);
			// The mesh always holds 2-byte indices, so stored 4-byte indices are narrowed after
			// swapping.
			EXPECT_EQ(mesh.GetIndexSize(), 2);
			EXPECT_EQ(Indices16(mesh, 0), (std::vector<UInt16> { 0x0102, 0x0203, 0x0201 }));
			// 3 indices make 1 triangle.
			EXPECT_EQ(mesh.GetSubMesh(0).triangleCount, 1u);
			EXPECT_EQ(m_Log.Count(), 0u);
		}
	}

	// The swap itself, on a live mesh.
	Mesh& mesh = NewMesh();
	// 0x0300 = 768 vertices let SetTriangles accept the unswapped indices, the largest being
	// 0x0200 = 512.
	const std::vector<Vector3f> vertices = Row(0x0300);
	mesh.SetVertices(vertices.data(), 0x0300);
	const UInt32 triangle[] = { 0x0102, 0x0003, 0x0200 };
	mesh.SetTriangles(triangle, 3, 0, false);
	mesh.ByteSwapIndices();
	// Each 2-byte index has its two bytes exchanged: 0x0102 becomes 0x0201 and 0x0003 becomes
	// 0x0300.
	EXPECT_EQ(Indices16(mesh, 0), (std::vector<UInt16> { 0x0201, 0x0300, 0x0002 }));
}

TEST_F(MeshTransferTest, AbsentFieldsKeepTheirDefaults)
{
	StoredMesh stored;
	stored.m_Vertices = Row(3);
	stored.AppendIndices({ 0, 1, 2 });
	stored.AddSubMesh(3);
	stored.m_MeshUsageFlags = 2;
	// Leaving out the index width and the usage flags makes the layout differ, so it is read by
	// name. The usage flags set to 2 above are never written, so the mesh keeps 0, and indices
	// default to 2 bytes.
	stored.storeIndexWidth = false;
	stored.storeUsageFlags = false;
	bool safe = false;
	Mesh& mesh = ReadThroughFile(stored, false, &safe);
	EXPECT_TRUE(safe);
	EXPECT_EQ(mesh.GetIndexSize(), 2);
	EXPECT_EQ(mesh.GetMeshUsageFlags(), 0);
	EXPECT_EQ(Indices16(mesh, 0), (std::vector<UInt16> { 0, 1, 2 }));
}

// Version-1 meshes stored their triangles per level of detail; only the first
// level is kept, its entries becoming submeshes.
TEST_F(MeshTransferTest, Version1KeepsTheFirstLevelOfDetail)
{
	// Groups corners into triangles three at a time; one or two trailing corners are dropped.
	auto faces = [](std::vector<UInt16> corners) {
		DeprecatedMeshData entry;
		for (size_t i = 0; i + 2 < corners.size(); i += 3)
			entry.faces.push_back(DeprecatedFace { corners[i], corners[i + 1], corners[i + 2] });
		entry.triangleCount = 99; // never used
		return entry;
	};
	// An entry holding only a strip.
	auto strip = [](std::vector<UInt16> indices) {
		DeprecatedMeshData entry;
		entry.strips = indices;
		return entry;
	};

	StoredMesh stored;
	stored.version = 1;
	stored.m_Name = "Old";
	stored.m_Vertices = Row(6);
	stored.m_CollisionTriangles = { 5, 4, 3 };
	stored.m_CollisionVertexCount = 6;
	DeprecatedLOD first;
	first.m_MeshData.push_back(faces({ 0, 1, 2, 2, 1, 3 }));
	first.m_MeshData.push_back(strip({ 2, 3, 4, 5 }));
	// An entry with both faces and a strip; only its faces are kept.
	DeprecatedMeshData both = faces({ 3, 4, 5 });
	both.strips = { 0, 1, 2, 3 };
	first.m_MeshData.push_back(both);
	// The second level of detail is different so the test can show it is ignored.
	DeprecatedLOD second;
	second.m_MeshData.push_back(faces({ 5, 4, 3 }));
	stored.m_LODData = { first, second };

	bool safe = false;
	Mesh& mesh = ReadThroughFile(stored, false, &safe);
	EXPECT_TRUE(safe);
	EXPECT_EQ(m_Log.Count(), 0u);
	ASSERT_EQ(mesh.GetSubMeshCount(), 3);
	EXPECT_EQ(Indices16(mesh, 0), (std::vector<UInt16> { 0, 1, 2, 2, 1, 3 }));
	EXPECT_EQ(mesh.GetSubMesh(0).isTriStrip, 0u);
	// 6 face indices make 2 triangles; the 4-index strip below also makes 2.
	EXPECT_EQ(mesh.GetSubMesh(0).triangleCount, 2u);
	EXPECT_EQ(Indices16(mesh, 1), (std::vector<UInt16> { 2, 3, 4, 5 }));
	EXPECT_EQ(mesh.GetSubMesh(1).isTriStrip, 2u);
	EXPECT_EQ(mesh.GetSubMesh(1).triangleCount, 2u);
	// Faces win over strips.
	EXPECT_EQ(Indices16(mesh, 2), (std::vector<UInt16> { 3, 4, 5 }));
	// The stored collision triangles stay as they were.
	EXPECT_EQ(mesh.GetCollisionTriangles(), (std::vector<UInt32> { 5, 4, 3 }));
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 6);

	// Without a level of detail the mesh has no submesh.
	stored.m_LODData.clear();
	stored.m_CollisionTriangles.clear();
	stored.m_CollisionVertexCount = 0;
	// Read big-endian, so the empty case is covered in the other byte order too.
	Mesh& bare = ReadThroughFile(stored, true);
	EXPECT_EQ(bare.GetSubMeshCount(), 0);
	EXPECT_TRUE(bare.GetIndexBuffer().empty());
	EXPECT_TRUE(bare.GetCollisionTriangles().empty());

	// An index past the vertices is refused as setting triangles refuses it;
	// the other entries load.
	DeprecatedLOD broken;
	// Index 9 is past the 6 vertices. Exactly one message is logged, that entry's submesh stays
	// but is empty, and the next entry still loads.
	broken.m_MeshData.push_back(faces({ 0, 1, 9 }));
	broken.m_MeshData.push_back(faces({ 0, 1, 2 }));
	stored.m_LODData = { broken };
	Mesh& refused = ReadThroughFile(stored, false);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Failed setting triangles. Some indices are referencing out of bounds vertices.");
	ASSERT_EQ(refused.GetSubMeshCount(), 2);
	EXPECT_EQ(refused.GetSubMesh(0).indexCount, 0u);
	EXPECT_EQ(Indices16(refused, 1), (std::vector<UInt16> { 0, 1, 2 }));
}

// Whatever a file holds, a read mesh keeps the invariants: channels of
// another length are dropped; 4-byte indices are narrowed when they fit, and
// dropped with the triangles otherwise; submeshes outside the index buffer or
// indices past the vertices drop the triangles; collision data that reaches
// past the vertices is rebuilt (valid collision data stays as stored).
TEST_F(MeshTransferTest, ReadMeshesAreBroughtToTheInvariants)
{
	// One damaged layout: damage edits the intact layout, message is the single expected log line,
	// and indices0 and collision are what the read mesh must hold.
	struct Case
	{
		const char* name;
		void (*damage)(StoredMesh&);
		const char* message; // null: none
		std::vector<UInt16> indices0; // what submesh 0 keeps
		std::vector<UInt32> collision;
	};
	// Worked cases: 0x80000000 indices at 2 bytes each is 2^32 bytes, which wraps to 0 in 32-bit
	// arithmetic and must still be refused. firstByte 2 leaves bytes 0 and 1 uncovered. Byte 2 of
	// the little-endian buffer is the low byte of the second index, so it becomes 4, past the 4
	// vertices. A stale count of 1000 is recomputed as 1.
	const Case cases[] = {
		{ "intact", [](StoredMesh&) {}, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
		{ "short uv", [](StoredMesh& s) { s.m_UV.resize(2); },
			"Mesh 'Broken' has 2 uv for 4 vertices. The channel is dropped.", { 0, 1, 2 }, { 0, 1, 2 } },
		{ "long tangents", [](StoredMesh& s) { s.m_TangentSpace.resize(5); },
			"Mesh 'Broken' has 5 normals and tangents for 4 vertices. The channel is dropped.", { 0, 1, 2 }, { 0, 1, 2 } },
		{ "4-byte indices", [](StoredMesh& s) {
			s.m_Use16BitIndices = 0;
			s.m_IndexBuffer.clear();
			s.m_SubMeshes.clear();
			s.AppendIndices({ 0, 1, 2, 3, 2, 1 });
			s.AddSubMesh(3);
			s.AddSubMesh(3);
		}, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
		{ "4-byte index above 65535", [](StoredMesh& s) {
			s.m_Use16BitIndices = 0;
			s.m_IndexBuffer.clear();
			s.m_SubMeshes.clear();
			s.AppendIndices({ 0, 1, 70000 });
			s.AddSubMesh(3);
		}, "Mesh 'Broken' has 4-byte indices up to 70000, but a mesh can only index 65536 vertices. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "submesh past the indices", [](StoredMesh& s) { s.m_SubMeshes[0].indexCount = 4; },
			"Mesh 'Broken' has submeshes outside of its index buffer. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "submesh with a huge count", [](StoredMesh& s) { s.m_SubMeshes[0].indexCount = 0x80000000u; },
			"Mesh 'Broken' has submeshes outside of its index buffer. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "gap before a submesh", [](StoredMesh& s) { s.m_SubMeshes[0].firstByte = 2; },
			"Mesh 'Broken' has submeshes outside of its index buffer. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "indices no submesh covers", [](StoredMesh& s) { s.AppendIndices({ 1, 2, 3 }); },
			"Mesh 'Broken' has submeshes outside of its index buffer. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "odd byte count", [](StoredMesh& s) { s.m_IndexBuffer.push_back(0); },
			"Mesh 'Broken' has submeshes outside of its index buffer. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "index past the vertices", [](StoredMesh& s) { s.m_IndexBuffer[2] = 4; },
			"Mesh 'Broken' has triangles that reference vertices it does not have. Its triangles are dropped.", {}, { 0, 1, 2 } },
		{ "stale triangle count", [](StoredMesh& s) { s.m_SubMeshes[0].triangleCount = 1000; }, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
		{ "collision count above the vertices", [](StoredMesh& s) { s.m_CollisionVertexCount = 40; }, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
		{ "collision index past its count", [](StoredMesh& s) { s.m_CollisionTriangles = { 0, 1, 3 }; s.m_CollisionVertexCount = 3; }, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
		{ "partial collision triangle", [](StoredMesh& s) { s.m_CollisionTriangles.push_back(1); }, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
		{ "negative collision count", [](StoredMesh& s) { s.m_CollisionVertexCount = -5; }, nullptr, { 0, 1, 2 }, { 0, 1, 2 } },
	};
	for (const Case& c : cases)
	{
		for (bool byName : { false, true })
		{
			SCOPED_TRACE(testing::Message() << c.name << (byName ? ", safe reader" : ", streamed reader"));
			// The intact layout: 4 vertices, full-length uv and tangents, one 3-index submesh, and
			// collision triangles 0, 1, 2 over 3 vertices.
			StoredMesh stored;
			stored.m_Name = "Broken";
			stored.m_Vertices = Row(4);
			stored.m_UV.resize(4);
			stored.m_TangentSpace.resize(4);
			stored.AppendIndices({ 0, 1, 2 });
			stored.AddSubMesh(3);
			stored.m_CollisionTriangles = { 0, 1, 2 };
			stored.m_CollisionVertexCount = 3;
			// Each case is read both ways: with the usage flags the layout is current and
			// streamed, without them it is read by name.
			stored.storeUsageFlags = !byName;
			c.damage(stored);
			// Cleared so only this read's messages are counted.
			m_Log.Clear();
			Mesh& mesh = ReadThroughFile(stored, false);
			if (c.message != nullptr)
			{
				ASSERT_EQ(m_Log.Count(), 1u);
				EXPECT_EQ(m_Log.Logs()[0].message, c.message);
				EXPECT_EQ(m_Log.Logs()[0].file, kMeshSourceFile);
			}
			else
				EXPECT_EQ(m_Log.Count(), 0u);

			// The invariants.
			EXPECT_EQ(mesh.GetIndexSize(), 2);
			ASSERT_GE(mesh.GetSubMeshCount(), 1);
			EXPECT_EQ(Indices16(mesh, 0), c.indices0);
			EXPECT_EQ(mesh.GetSubMesh(0).triangleCount, c.indices0.size() / 3);
			// Submeshes must tile the buffer: each starts where the one before ended, at 2 bytes
			// per index, and the last one ends at the buffer's size.
			UInt32 end = 0;
			for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
			{
				EXPECT_EQ(mesh.GetSubMesh(i).firstByte, end);
				end += mesh.GetSubMesh(i).indexCount * 2;
			}
			EXPECT_EQ(end, mesh.GetIndexBuffer().size());
			EXPECT_TRUE(mesh.ValidateVertexCount(static_cast<unsigned>(mesh.GetVertexCount()), nullptr, 0, 0));
			// A channel is either dropped or exactly one entry per vertex.
			for (size_t size : { mesh.GetUV().size(), mesh.GetTangentSpace().size() })
				EXPECT_TRUE(size == 0 || size == 4u);
			EXPECT_EQ(mesh.GetCollisionTriangles(), c.collision);
			EXPECT_LE(mesh.GetCollisionVertexCount(), mesh.GetVertexCount());
		}
	}
}

// Reading a mesh truncated anywhere leaves a mesh that keeps its invariants.
TEST_F(MeshTransferTest, TruncatedDataLeavesAUsableMesh)
{
	StoredMesh stored;
	stored.m_Name = "Cut";
	stored.m_Vertices = Row(4);
	stored.m_UV.resize(4);
	stored.m_Colors.resize(4);
	stored.AppendIndices({ 0, 1, 2, 1, 2, 3 });
	stored.AddSubMesh(3);
	stored.AddSubMesh(3, true);
	stored.m_CollisionTriangles = { 0, 1, 2 };
	stored.m_CollisionVertexCount = 3;
	// Serializes the intact mesh once; each prefix of it stands for a cut-off file.
	const std::vector<UInt8> whole = StoredMeshBytes(stored);
	const TypeTree tree = StoredMeshTypeTree(stored);
	// Every third length from 0 up to one byte short of the whole is tried, with both readers.
	for (size_t length = 0; length < whole.size(); length += 3)
	{
		std::vector<UInt8> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
		for (bool byName : { false, true })
		{
			Mesh& mesh = NewMesh();
			// The safe reader is given the stored tree; the streamed reader reads in field order.
			if (byName)
				SafeReadObject(mesh, tree, bytes, false);
			else
				StreamedReadObject(mesh, bytes, false);
			Indices triangles;
			mesh.GetTriangles(triangles);
			// Every remaining index must be below the vertex count, whatever was cut off.
			for (UInt32 index : triangles)
				ASSERT_LT(index, static_cast<UInt32>(mesh.GetVertexCount())) << length;
			ASSERT_LE(mesh.GetCollisionVertexCount(), mesh.GetVertexCount()) << length;
			// Destroyed at once, and its ID, the last one NewMesh pushed, is popped so TearDown
			// does not destroy it again.
			DestroyObject(&mesh);
			m_Owned.pop_back();
		}
	}
}

// ---------------------------------------------------------------------------
// The fuzz target's corpus: run with --gtest_also_run_disabled_tests to
// rewrite Fuzz/corpus/Mesh. Each input is the options byte (bit 0 swapped,
// bit 1 safe reader), the stored tree for the safe reader, then the bytes.

StoredMesh CorpusMesh()
{
	// Five vertices with every channel at length 5, a 6-index list submesh and a 4-index strip
	// submesh, so every field of the format carries data.
	StoredMesh stored;
	stored.m_Name = "Corpus";
	stored.m_Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 0, 0, 1 } };
	stored.m_UV.resize(5, Vector2f(0.5F, 0.25F));
	stored.m_UV1.resize(5, Vector2f(0.75F, 1.0F));
	stored.m_Colors.resize(5, ColorRGBA32(10, 20, 30, 40));
	stored.m_TangentSpace.resize(5, Tangent { { 0, 0, 1 }, { 1, 0, 0 }, 1 });
	stored.m_Skin.resize(5, BoneInfluence { { 0.6F, 0.4F, 0, 0 }, { 0, 1, 0, 0 } });
	stored.m_BindPose.resize(2);
	stored.AppendIndices({ 0, 1, 2, 2, 1, 3 });
	stored.AddSubMesh(6);
	stored.AppendIndices({ 1, 2, 3, 4 });
	stored.AddSubMesh(4, true);
	stored.m_CollisionTriangles = { 0, 1, 2, 2, 1, 3 };
	stored.m_CollisionVertexCount = 4;
	stored.m_LocalAABB = AABB(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(0.5F, 0.5F, 0.5F));
	return stored;
}

// Builds one input as the options byte, then the type tree when the safe reader is chosen, then
// the mesh bytes. A failed swap aborts this function before any file is written.
void WriteCorpusFile(const std::string& name, StoredMesh stored, bool swapped, bool safe)
{
	std::vector<UInt8> input(1, static_cast<UInt8>((swapped ? 1 : 0) | (safe ? 2 : 0)));
	const TypeTree tree = StoredMeshTypeTree(stored);
	if (safe)
		WriteTypeTree(tree, input, 6);
	if (swapped)
	{
		// The index bytes are the writer's own indices, in its byte order.
		const size_t width = stored.m_Use16BitIndices != 0 ? 2 : 4;
		for (size_t i = 0; i + width <= stored.m_IndexBuffer.size(); i += width)
			std::reverse(stored.m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(i), stored.m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(i + width));
	}
	std::vector<UInt8> bytes = StoredMeshBytes(stored);
	if (swapped)
	{
		// Swaps the remaining fields according to the tree; the index bytes were already handled
		// above.
		ASSERT_TRUE(SwapStoredBytes(tree, bytes));
	}
	input.insert(input.end(), bytes.begin(), bytes.end());
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "Mesh";
	// The folder is created if missing, and an existing file of the same name is overwritten.
	std::filesystem::create_directories(folder);
	std::ofstream out(folder / name, std::ios::binary);
	out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

TEST(MeshFuzzCorpus, DISABLED_Write)
{
	// A plain TEST does not run the fixture's suite setup, so the object model is initialized
	// here.
	InitializeObjectModelForTests();
	StoredMesh mesh = CorpusMesh();
	WriteCorpusFile("streamed", mesh, false, false);
	WriteCorpusFile("streamed-swapped", mesh, true, false);
	WriteCorpusFile("safe", mesh, false, true);
	WriteCorpusFile("safe-swapped", mesh, true, true);

	// 4-byte indices without usage flags, so the layout differs and the safe reader narrows the
	// indices.
	StoredMesh wide = CorpusMesh();
	wide.m_Use16BitIndices = 0;
	wide.m_IndexBuffer.clear();
	wide.m_SubMeshes.clear();
	wide.AppendIndices({ 0, 1, 2, 2, 1, 3 });
	wide.AddSubMesh(6);
	wide.storeUsageFlags = false;
	WriteCorpusFile("safe-4-byte-indices", wide, true, true);

	// Version 1 with two identical levels of detail, of which only the first becomes submeshes.
	StoredMesh old = CorpusMesh();
	old.version = 1;
	DeprecatedLOD lod;
	DeprecatedMeshData faces;
	faces.faces = { { 0, 1, 2 }, { 2, 1, 3 } };
	DeprecatedMeshData strip;
	strip.strips = { 1, 2, 3, 4 };
	lod.m_MeshData = { faces, strip };
	old.m_LODData = { lod, lod };
	WriteCorpusFile("safe-version-1", old, false, true);

	StoredMesh broken = CorpusMesh();
	// Submesh 1 claims 40 indices though the buffer holds 10, uv has 3 entries for 5 vertices, and
	// the collision count 9 exceeds the 5 vertices.
	broken.m_SubMeshes[1].indexCount = 40;
	broken.m_UV.resize(3);
	broken.m_CollisionVertexCount = 9;
	WriteCorpusFile("streamed-damaged", broken, false, false);
}
}
