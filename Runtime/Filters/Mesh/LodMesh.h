#pragma once
// The mesh asset: vertex channels held as separate arrays, one byte array of
// indices cut into submeshes, per-vertex skin weights with one bind pose per
// bone, a bounding box, and a triangle list kept for collision.
//
// Mesh renderers draw it, skinned mesh renderers deform it, mesh colliders
// cook it, particle emitters sample it and 3-D text builds it. The objects
// that use a mesh link a node into its user list and are told of every change
// with three messages sent straight to them: "OnDidModifyMesh" (any data
// edit), "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete". The mesh hands
// its arrays to its own vertex buffer (GetSharedVBO) only when they changed
// since the last upload.
//
// Invariants, kept by every operation and checked on every read from a file:
// - each per-vertex array (m_Skin, m_UV, m_UV1, m_Colors, m_TangentSpace) is
//   empty (the channel is absent) or exactly as long as m_Vertices;
// - the indices are 2 bytes wide (m_Use16BitIndices is nonzero);
// - the submeshes lie in order and back to back, from byte 0 to the end of
//   the index buffer;
// - every index is smaller than the vertex count;
// - the collision triangles index only the first m_CollisionVertexCount
//   vertices, and that count is not above the vertex count.
//
// Refused edits log their message with the file name
// "Runtime/Filters/Mesh/LodMesh" and leave the mesh as it was. Main thread
// only.
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Filters/Mesh/Tangent.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/Types.h"

class SafeBinaryRead;
class VBO;
class MemoryStream;
class NxTriangleMesh;
class NxConvexMesh;
struct VertexBufferData;
struct MessageIdentifier;

// The file name the mesh's messages carry.
extern const char* const kMeshSourceFile;

// Stores a UInt32 under the stored type "UInt32" (declared `unsigned long`,
// SerializeTraits.h); an absent field keeps the value.
template<class TransferFunction>
void TransferUInt32(TransferFunction& transfer, UInt32& value, const char* name, int metaFlags = 0)
{
	unsigned long stored = value;
	transfer.Transfer(stored, name, metaFlags);
	value = static_cast<UInt32>(stored);
}

// One index range of the index buffer.
struct SubMesh
{
	UInt32 firstByte = 0;     // byte position of the first index
	UInt32 indexCount = 0;
	UInt32 isTriStrip = 0;    // nonzero: one triangle strip; 0: a triangle list
	UInt32 triangleCount = 0; // list: indexCount / 3; strip: its non-degenerate triangles

	static const char* GetTypeString() { return "SubMesh"; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		TransferUInt32(transfer, firstByte, "firstByte");
		TransferUInt32(transfer, indexCount, "indexCount");
		TransferUInt32(transfer, isTriStrip, "isTriStrip");
		TransferUInt32(transfer, triangleCount, "triangleCount");
	}
};

// The serialized records of version-1 meshes, which stored their triangles
// per level of detail; read only to upgrade them.
struct DeprecatedFace
{
	UInt16 v1 = 0;
	UInt16 v2 = 0;
	UInt16 v3 = 0;

	static const char* GetTypeString() { return "Face"; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(v1, "v1");
		transfer.Transfer(v2, "v2");
		transfer.Transfer(v3, "v3");
	}
};

struct DeprecatedMeshData
{
	std::vector<DeprecatedFace> faces;
	std::vector<UInt16> strips; // one triangle strip
	int triangleCount = 0;      // not used: the upgrade counts the triangles itself

	static const char* GetTypeString() { return "MeshData"; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(faces, "faces");
		transfer.Transfer(strips, "strips");
		transfer.Transfer(triangleCount, "triangleCount");
	}
};

struct DeprecatedLOD
{
	std::vector<DeprecatedMeshData> m_MeshData;

	static const char* GetTypeString() { return "LOD"; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_MeshData, "m_MeshData");
	}
};

// What the mesh tells the one-frame renderers that draw it. The render loop's
// one-frame renderer implements it and links its node into the mesh with
// Mesh::AddIntermediateUser.
class MeshIntermediateUser
{
public:
	virtual ~MeshIntermediateUser() {}
	// The mesh is being destroyed: forget it.
	virtual void OnMeshDeleted() = 0;
	virtual void OnMeshBoundsChanged() = 0;

	ListNode<MeshIntermediateUser*> m_MeshUserNode { this };
};

class Mesh : public NamedObject
{
	REGISTER_DERIVED_CLASS(Mesh, NamedObject)
	DECLARE_OBJECT_SERIALIZE(Mesh)

	typedef std::vector<UInt32> TemporaryIndexContainer;

	// Flags of SetTrianglesComplex.
	enum
	{
		k16BitIndices = 1,             // the given indices are 2 bytes wide (else 4)
		kStrip = 2,                    // they form one triangle strip (else a list)
		kRebuildCollisionTriangles = 4,
	};

	// Bits of m_MeshUsageFlags.
	enum
	{
		kPrecookConvexMesh = 2,
		kPrecookTriangleMesh = 4,
	};

	// What NotifyIntermediateUsers tells.
	enum
	{
		kMeshDeleted = 0,
		kMeshBoundsChanged = 1,
	};

	// No vertices, 2-byte indices, one submesh of zeros, zero bounds, both
	// upload flags set; makes the mesh's own vertex buffer.
	explicit Mesh(ObjectCreationMode mode);
	// Tells the users (see LodMesh.cpp), then frees the vertex buffer.
	~Mesh() override;

	// Drops the derived skin arrays, and turns the streams pre-cooked by
	// AwakeFromLoadThreaded into kit meshes. (A loader that ran the threaded
	// part would tell so by a mode bit of value 2, which the modes of this
	// engine do not hold; a pending stream tells the same.)
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Pre-cooks the collision meshes that m_MeshUsageFlags asks for
	// (kPrecookTriangleMesh, kPrecookConvexMesh) into streams.
	void AwakeFromLoadThreaded() override;

	// Vertex editing. Each returns false after logging its message when
	// refused; the mesh is then unchanged.

	bool SetVertices(const Vector3f* vertices, unsigned count);
	bool SetNormals(const Vector3f* normals, int count);
	// Four floats per vertex: the tangent and its handedness.
	bool SetTangents(const float* tangents, int count);
	bool SetUV(const Vector2f* uv, int count);
	bool SetUV1(const Vector2f* uv, int count);
	bool SetColors(const ColorRGBAf* colors, int count);
	bool SetBoneWeights(const BoneInfluence* weights, int count);
	void SetBindposes(const Matrix4x4f* poses, int count);
	// Empties every channel, the triangles and the collision triangles,
	// leaving one empty submesh; keeps the bind poses, bounds and usage flags.
	void Clear();

	// Triangles and submeshes.

	int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
	const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[static_cast<size_t>(index)]; }
	// Drops or appends empty submeshes; tells nobody. A negative count is
	// refused with a message.
	void SetSubMeshCount(int count);
	// Replaces one submesh's indices (flags above); false after logging when
	// the submesh, the index count or an index is out of bounds.
	bool SetTrianglesComplex(const void* indices, unsigned count, unsigned submesh, int flags);
	bool SetTriangles(const UInt16* indices, unsigned count, unsigned submesh, bool strip);
	bool SetTriangles(const UInt32* indices, unsigned count, unsigned submesh, bool strip);
	// True when every index is below vertexCount: the given ones (2 bytes
	// wide with flag k16BitIndices, else 4), or without any, the whole index
	// buffer.
	bool ValidateVertexCount(unsigned vertexCount, const void* indices, unsigned count, int flags) const;
	// Appends one submesh's triangles to list as a triangle list (strips
	// expanded); logs and appends nothing for a submesh out of bounds.
	void AppendTriangles(TemporaryIndexContainer& list, unsigned submesh) const;
	void GetTriangles(TemporaryIndexContainer& list, unsigned submesh) const;
	// Every submesh's triangles, in order.
	void GetTriangles(TemporaryIndexContainer& list) const;
	// A strip submesh's indices as they are; empty (after logging) for a
	// list submesh or a submesh out of bounds.
	void GetStrips(TemporaryIndexContainer& list, unsigned submesh) const;
	// The three indices of the n-th triangle counted over all submeshes;
	// false (out untouched) past the last.
	bool ExtractTriangle(unsigned n, UInt32 out[3]) const;
	// Normals from the triangles; tangents and handedness become zero.
	void RecalculateNormals();
	// Recalculates the bounds and turns every list submesh into a strip
	// where that succeeds.
	void Optimize();

	// Index buffer.

	// The first index of submesh index, read as 2-byte indices.
	const UInt16* GetSubMeshBuffer16(int index) const;
	// The number of indices in the index buffer.
	unsigned GetTotalndexCount() const;
	// Bytes per index: 2, or 4 in a file that stored 4-byte indices (never
	// in a live mesh: reading converts them).
	int GetIndexSize() const { return m_Use16BitIndices != 0 ? 2 : 4; }
	const std::vector<UInt8>& GetIndexBuffer() const { return m_IndexBuffer; }
	// Reverses the byte order of every index in place.
	void ByteSwapIndices();

	// Collision triangles: every submesh's triangles as one list; rebuilt by
	// SetTriangles and Optimize.
	void RebuildCollisionTriangles();
	const std::vector<UInt32>& GetCollisionTriangles() const { return m_CollisionTriangles; }
	int GetCollisionVertexCount() const { return m_CollisionVertexCount; }
	// The kit meshes cooked without scale and shared by the mesh colliders
	// without scale: made on first use and kept until the mesh goes (later
	// edits do not cook them again); null when cooking failed, which the
	// next call tries again.
	NxTriangleMesh* GetSharedNxMesh();
	NxConvexMesh* GetSharedNxConvexMesh();
	// Releases the shared kit meshes and pre-cooked streams (the physics kit
	// is going away, or the mesh is).
	void ReleaseSharedPhysicsMeshes();

	// Channels.

	int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }
	const std::vector<Vector3f>& GetVertices() const { return m_Vertices; }
	const std::vector<Tangent>& GetTangentSpace() const { return m_TangentSpace; }
	const std::vector<Vector2f>& GetUV() const { return m_UV; }
	const std::vector<Vector2f>& GetUV1() const { return m_UV1; }
	const std::vector<ColorRGBA32>& GetColors() const { return m_Colors; }
	const std::vector<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
	const std::vector<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
	int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
	void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

	// Skin weights as skinning reads them: BoneInfluence records for 4 bones
	// per vertex, BoneInfluence2 for 2, one SInt32 bone index for any other
	// count; null without skin. The compact forms are built on first use.
	const void* GetSkinInfluence(int bonesPerVertex);

	// Bounds.

	const AABB& GetBounds() const { return m_LocalAABB; }
	// Stores the box and tells the users.
	void SetBounds(const AABB& aabb);
	// The box of the vertices (zero without vertices), through SetBounds.
	void RecalculateBounds();

	// Changes and users.

	// Marks the object changed, sets the upload flags asked for (never
	// clears them) and sends "OnDidModifyMesh" to the users.
	void SetChannelsDirty(bool vertexDataChanged, bool indexDataChanged);
	// Sends message, without data, to each object user in list order; a
	// receiver may unlink itself (or others after it are skipped).
	void NotifyObjectUsers(const MessageIdentifier& message);
	// kMeshDeleted or kMeshBoundsChanged to each intermediate user.
	void NotifyIntermediateUsers(int kind);
	// Links a user's node (its owner is the object told) at the end of the
	// list; the user keeps the node and unlinks it when it stops using the
	// mesh. A node linked elsewhere moves here.
	void AddObjectUser(ListNode<Object*>& node) { m_ObjectUsers.push_back(node); }
	void AddIntermediateUser(MeshIntermediateUser& user) { m_IntermediateUsers.push_back(user.m_MeshUserNode); }
	bool HasVertexDataChanged() const { return m_VertexDataDirty; }
	bool HasIndexDataChanged() const { return m_IndexDataDirty; }

	// Vertex buffers.

	// Describes the arrays of the requested channels (a channel mask) and the
	// index buffer; missing receives the requested channels the mesh cannot
	// supply. Requesting the colour of a mesh without colours gives it opaque
	// white colours for good.
	void GetVertexBufferData(VertexBufferData& data, unsigned channels, unsigned& missing);
	// The mesh's own vertex buffer, brought up to date with the requested
	// channels (and every channel requested before); null without indices.
	// missing receives the requested channels the mesh lacks.
	VBO* GetSharedVBO(unsigned channels, unsigned& missing);
	// Hands exactly the requested channels and the indices to vbo; false
	// without indices. Leaves the upload flags alone.
	bool CopyToVBO(unsigned channels, unsigned& missing, VBO& vbo);

	// Derived meshes.

	// The owner's private copy of mesh (a copy of its stored fields named
	// "<name> Instance"), or mesh itself when it already is one; without a
	// mesh, a new empty mesh named like the owner. The caller owns the copy.
	static Mesh* GetInstantiatedMesh(Mesh* mesh, Object& owner);
	int GetOwner() const { return m_Owner; }

private:
	friend void CopyMesh(const Mesh& source, const Matrix4x4f& matrix, Mesh& destination);

	// The upgrade of version-1 triangles; the vertices are already read.
	void LoadDeprecatedMeshData(std::vector<DeprecatedLOD>& lods);
	// Brings data read from a file to the invariants above, logging what it
	// drops (LodMesh.cpp).
	void ValidateAfterRead();
	void DropDerivedSkin();
	// Resizes the channels to count vertices, as SetVertices describes.
	void ResizeVertexChannels(size_t count);

	int m_Use16BitIndices;
	int m_MeshUsageFlags;
	std::vector<UInt8> m_IndexBuffer;
	std::vector<SubMesh> m_SubMeshes;
	std::vector<Matrix4x4f> m_BindPose;
	std::vector<Vector3f> m_Vertices;
	std::vector<BoneInfluence> m_Skin;
	std::vector<BoneInfluence2> m_CachedSkin2;
	std::vector<SInt32> m_CachedSkin1;
	std::vector<Vector2f> m_UV;
	std::vector<Vector2f> m_UV1;
	std::vector<ColorRGBA32> m_Colors;
	std::vector<Tangent> m_TangentSpace;
	AABB m_LocalAABB;
	int m_CollisionVertexCount;
	std::vector<UInt32> m_CollisionTriangles;
	// Owned through the physics seam.
	NxTriangleMesh* m_SharedNxMesh;
	NxConvexMesh* m_SharedNxConvexMesh;
	MemoryStream* m_PendingNxMeshStream;
	MemoryStream* m_PendingNxConvexMeshStream;
	List m_ObjectUsers;
	List m_IntermediateUsers;
	int m_Owner;
	VBO* m_VBO;
	UInt32 m_VBOChannels;
	UInt32 m_VBOMissingChannels;
	bool m_VertexDataDirty;
	bool m_IndexDataDirty;
};

// Fills destination with source's data, positions transformed by matrix and
// normals and tangents by its inverse transpose (renormalized); bounds,
// indices, skin, UVs, colours and collision data copied as they are.
void CopyMesh(const Mesh& source, const Matrix4x4f& matrix, Mesh& destination);

// The stored form, version 2: the name, then fourteen fields.
template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_Use16BitIndices, "m_Use16BitIndices", 1);
	transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
	if (transfer.IsReading() && transfer.ConvertEndianess())
		ByteSwapIndices();
	transfer.Transfer(m_SubMeshes, "m_SubMeshes", 1);
	transfer.Transfer(m_Vertices, "m_Vertices", 1);
	transfer.Transfer(m_Skin, "m_Skin", 1);
	transfer.Transfer(m_BindPose, "m_BindPose", 1);
	transfer.Transfer(m_UV, "m_UV", 1);
	transfer.Transfer(m_UV1, "m_UV1", 1);
	transfer.Transfer(m_TangentSpace, "m_TangentSpace", 1);
	transfer.Transfer(m_LocalAABB, "m_LocalAABB", 1);
	transfer.Transfer(m_Colors, "m_Colors", 1);
	// Held as 32-bit values in memory, stored as "UInt32".
	std::vector<unsigned long> collisionTriangles(m_CollisionTriangles.begin(), m_CollisionTriangles.end());
	transfer.Transfer(collisionTriangles, "m_CollisionTriangles", 1);
	if (transfer.IsReading())
		m_CollisionTriangles.assign(collisionTriangles.begin(), collisionTriangles.end());
	transfer.Transfer(m_CollisionVertexCount, "m_CollisionVertexCount", 1);
	transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", 1);

	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
	{
		if (transfer.IsOldVersion(1))
		{
			std::vector<DeprecatedLOD> lods;
			transfer.Transfer(lods, "m_LODData", 1);
			LoadDeprecatedMeshData(lods);
		}
	}
	if (transfer.IsReading())
		ValidateAfterRead();
}
