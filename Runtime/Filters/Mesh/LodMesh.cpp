/*
 * Keeps a mesh as separate per-vertex vectors (positions, shared normal/tangent records, two UV
 * sets, 32-bit colours, bone weights) plus one byte buffer of indices, which the submeshes split
 * by byte offset and index count. Each setter checks its input against the vertex count before
 * changing anything. SetChannelsDirty then marks the asset dirty, flags the vertex or index part
 * for re-upload and messages the object users, and GetSharedVBO later uploads only the flagged
 * parts. Physics meshes are cooked ahead into pending streams by AwakeFromLoadThreaded, turned
 * into shared meshes in AwakeFromLoad, or made on first request. ValidateAfterRead repairs loaded
 * data by dropping mismatched channels and bad triangles.
 */
#include "Runtime/Filters/Mesh/LodMesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Filters/Mesh/CalculateNormals.h"
#include "Runtime/Filters/Mesh/Stripify.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

const char* const kMeshSourceFile = "Runtime/Filters/Mesh/LodMesh";

namespace
{
// A vertex count that 2-byte indices can address.
const unsigned kMaxVertexCount = 65535;

void LogMeshError(const std::string& message, int line)
{
	DebugStringToFile(message, 0, kMeshSourceFile, line, kError);
}

// Empties a vector and releases its memory.
template<class T>
void FreeVector(std::vector<T>& v)
{
	// Swapping with an empty temporary gives up the capacity too, which clear() would keep.
	std::vector<T>().swap(v);
}

// The record that SetNormals and SetTangents give a vertex that had none.
const Tangent kDefaultTangent = { Vector3f(0.0F, 1.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F), 1.0F };

// Colour given to vertices that gain colours without data, in ResizeVertexChannels and
// GetVertexBufferData.
const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

// Index i of width indexSize at bytes.
UInt32 ReadIndex(const UInt8* bytes, size_t i, int indexSize)
{
	// Index i sits at byte i * indexSize, e.g. i = 3 at width 2 reads bytes 6 and 7. memcpy reads
	// it with no alignment demand, and any width other than 2 is read as 4.
	if (indexSize == 2)
	{
		UInt16 value;
		std::memcpy(&value, bytes + i * 2, 2);
		return value;
	}
	UInt32 value;
	std::memcpy(&value, bytes + i * 4, 4);
	return value;
}

// At width 2 only the low 16 bits are kept, so callers must already know the value fits.
void WriteIndex(UInt8* bytes, size_t i, int indexSize, UInt32 value)
{
	if (indexSize == 2)
	{
		const UInt16 narrow = static_cast<UInt16>(value);
		std::memcpy(bytes + i * 2, &narrow, 2);
	}
	else
		std::memcpy(bytes + i * 4, &value, 4);
}
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)

Mesh::Mesh(ObjectCreationMode mode)
	: NamedObject(mode)
	, m_Use16BitIndices(1)
	, m_MeshUsageFlags(0)
	, m_SubMeshes(1)
	, m_LocalAABB(Vector3f::zero, Vector3f::zero)
	, m_CollisionVertexCount(0)
	, m_SharedNxMesh(nullptr)
	, m_SharedNxConvexMesh(nullptr)
	, m_PendingNxMeshStream(nullptr)
	, m_PendingNxConvexMeshStream(nullptr)
	, m_Owner(0)
	, m_VBO(GetGfxDevice().CreateVBO())
	, m_VBOChannels(0)
	, m_VBOMissingChannels(0)
	, m_VertexDataDirty(true)
	, m_IndexDataDirty(true)
{
}

Mesh::~Mesh()
{
	// Both kinds of users hear of the deletion while the mesh is still whole, before its physics
	// meshes and VBO go.
	NotifyObjectUsers(kDidDeleteMesh);
	NotifyIntermediateUsers(kMeshDeleted);
	// The colliders told above have let go of the shared kit meshes.
	ReleaseSharedPhysicsMeshes();
	// The VBO created in the constructor goes back to the device that made it.
	GetGfxDevice().DeleteVBO(m_VBO);
	m_VBO = nullptr;
	m_ObjectUsers.clear();
	m_IntermediateUsers.clear();
}

void Mesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
	// The compacted skin tables are dropped because the loaded m_Skin may differ from the one they
	// were built from.
	Super::AwakeFromLoad(mode);
	DropDerivedSkin();
	PhysicsInterface& physics = Service<PhysicsInterface>::Get();
	// Streams cooked ahead by AwakeFromLoadThreaded become shared meshes here, and each stream is
	// deleted once used.
	if (m_PendingNxMeshStream)
	{
		m_SharedNxMesh = physics.CreateTriangleMeshFromStream(*m_PendingNxMeshStream);
		physics.DeleteCookedStream(m_PendingNxMeshStream);
		m_PendingNxMeshStream = nullptr;
	}
	if (m_PendingNxConvexMeshStream)
	{
		m_SharedNxConvexMesh = physics.CreateConvexMeshFromStream(*m_PendingNxConvexMeshStream);
		physics.DeleteCookedStream(m_PendingNxConvexMeshStream);
		m_PendingNxConvexMeshStream = nullptr;
	}
}

void Mesh::AwakeFromLoadThreaded()
{
	PhysicsInterface& physics = Service<PhysicsInterface>::Get();
	// Cooks only when the usage flag asks and neither a mesh nor a stream is held yet, so a later
	// call does not cook the same kind again.
	if ((m_MeshUsageFlags & kPrecookTriangleMesh) != 0 && !m_SharedNxMesh && !m_PendingNxMeshStream)
		m_PendingNxMeshStream = physics.CookMeshStream(*this, false);
	if ((m_MeshUsageFlags & kPrecookConvexMesh) != 0 && !m_SharedNxConvexMesh && !m_PendingNxConvexMeshStream)
		m_PendingNxConvexMeshStream = physics.CookMeshStream(*this, true);
}

NxTriangleMesh* Mesh::GetSharedNxMesh()
{
	// Made on first request and kept until ReleaseSharedPhysicsMeshes; a null result means the
	// next call tries again.
	if (!m_SharedNxMesh)
		m_SharedNxMesh = Service<PhysicsInterface>::Get().CreateSharedTriangleMesh(*this);
	return m_SharedNxMesh;
}

NxConvexMesh* Mesh::GetSharedNxConvexMesh()
{
	if (!m_SharedNxConvexMesh)
		m_SharedNxConvexMesh = Service<PhysicsInterface>::Get().CreateSharedConvexMesh(*this);
	return m_SharedNxConvexMesh;
}

// Releases both shared meshes and any cooked streams AwakeFromLoad has not consumed, then nulls
// all four so the getters make new ones on demand.
void Mesh::ReleaseSharedPhysicsMeshes()
{
	PhysicsInterface& physics = Service<PhysicsInterface>::Get();
	if (m_SharedNxMesh)
		physics.ReleaseTriangleMesh(m_SharedNxMesh);
	if (m_SharedNxConvexMesh)
		physics.ReleaseConvexMesh(m_SharedNxConvexMesh);
	if (m_PendingNxMeshStream)
		physics.DeleteCookedStream(m_PendingNxMeshStream);
	if (m_PendingNxConvexMeshStream)
		physics.DeleteCookedStream(m_PendingNxConvexMeshStream);
	m_SharedNxMesh = nullptr;
	m_SharedNxConvexMesh = nullptr;
	m_PendingNxMeshStream = nullptr;
	m_PendingNxConvexMeshStream = nullptr;
}

void Mesh::DropDerivedSkin()
{
	// Must follow every change to m_Skin, since GetSkinInfluence rebuilds these tables only when
	// they are empty.
	FreeVector(m_CachedSkin2);
	FreeVector(m_CachedSkin1);
}

// Changes and users

void Mesh::SetChannelsDirty(bool vertexDataChanged, bool indexDataChanged)
{
	// The upload flags are set here, by SetSubMeshCount and in the constructor; only GetSharedVBO
	// clears them, after uploading.
	SetDirty();
	if (vertexDataChanged)
		m_VertexDataDirty = true;
	if (indexDataChanged)
		m_IndexDataDirty = true;
	NotifyObjectUsers(kDidModifyMesh);
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
	List::iterator it = m_ObjectUsers.begin();
	while (it != m_ObjectUsers.end())
	{
		ListNode<Object*>& node = static_cast<ListNode<Object*>&>(*it);
		// The iterator moves on before the message is sent, so the current node may leave the list
		// during the call without breaking the walk.
		++it;
		MessageData data;
		Vorlan::SendMessageDirect(*node.GetData(), message, data);
	}
}

void Mesh::NotifyIntermediateUsers(int kind)
{
	// Only deletion and bounds changes have a callback on MeshIntermediateUser; any other kind is
	// ignored.
	if (kind != kMeshDeleted && kind != kMeshBoundsChanged)
		return;
	List::iterator it = m_IntermediateUsers.begin();
	while (it != m_IntermediateUsers.end())
	{
		MeshIntermediateUser* user = static_cast<ListNode<MeshIntermediateUser*>&>(*it).GetData();
		++it;
		if (kind == kMeshDeleted)
			user->OnMeshDeleted();
		else
			user->OnMeshBoundsChanged();
	}
}

// Bounds

void Mesh::SetBounds(const AABB& aabb)
{
	m_LocalAABB = aabb;
	// Bounds are stored with the asset, and both user lists are told: object users by message,
	// intermediate users by callback.
	SetDirty();
	NotifyObjectUsers(kDidModifyBounds);
	NotifyIntermediateUsers(kMeshBoundsChanged);
}

void Mesh::RecalculateBounds()
{
	// With no vertices the bounds are a zero box at the origin; otherwise they span the min and
	// max of all positions, e.g. (1,0,0) and (-1,2,0) span (-1,0,0) to (1,2,0).
	AABB bounds(Vector3f::zero, Vector3f::zero);
	if (!m_Vertices.empty())
	{
		MinMaxAABB box;
		for (const Vector3f& v : m_Vertices)
			box.Encapsulate(v);
		bounds.FromMinMaxAABB(box);
	}
	SetBounds(bounds);
}

// Skin

const void* Mesh::GetSkinInfluence(int bonesPerVertex)
{
	// Four bones per vertex is the stored data itself. A count of 2, and any count other than 4,
	// gets a compacted table built from m_Skin once and cached until DropDerivedSkin. No skin
	// gives null.
	if (m_Skin.empty())
		return nullptr;
	if (bonesPerVertex == 4)
		return m_Skin.data();
	if (bonesPerVertex == 2)
	{
		if (m_CachedSkin2.empty())
		{
			m_CachedSkin2.resize(m_Skin.size());
			CompactBoneInfluences(m_Skin.data(), static_cast<int>(m_Skin.size()), m_CachedSkin2.data());
		}
		return m_CachedSkin2.data();
	}
	if (m_CachedSkin1.empty())
	{
		m_CachedSkin1.resize(m_Skin.size());
		CompactBoneInfluences(m_Skin.data(), static_cast<int>(m_Skin.size()), m_CachedSkin1.data());
	}
	return m_CachedSkin1.data();
}

// Vertex editing

void Mesh::ResizeVertexChannels(size_t count)
{
	// Only channels that already exist follow the new count: new UVs are zero, new colours opaque
	// white, and skin and tangent records repeat the last one, while shrinking cuts from the end.
	// E.g. 3 vertices with UVs grown to 5 gain two (0,0) UVs.
	if (!m_UV.empty())
		m_UV.resize(count, Vector2f(0.0F, 0.0F));
	if (!m_UV1.empty())
		m_UV1.resize(count, Vector2f(0.0F, 0.0F));
	if (!m_Colors.empty())
		m_Colors.resize(count, kOpaqueWhite);
	if (!m_Skin.empty())
	{
		const BoneInfluence last = m_Skin.back();
		m_Skin.resize(count, last);
		DropDerivedSkin();
	}
	if (!m_TangentSpace.empty())
	{
		const Tangent last = m_TangentSpace.back();
		m_TangentSpace.resize(count, last);
	}
}

bool Mesh::SetVertices(const Vector3f* vertices, unsigned count)
{
	// A null array is accepted only with count 0, which removes every vertex.
	AssertOrReturn(vertices != nullptr || count == 0, false);
	// Bounds are computed only when vertices arrive in an empty mesh; later edits keep the old
	// bounds until RecalculateBounds or SetBounds.
	const bool hadNoVertices = m_Vertices.empty();
	const bool countChanged = count != m_Vertices.size();
	if (countChanged)
	{
		// The count checks run only when the count changes, and both run before anything is
		// modified, so a refusal leaves the mesh as it was.
		if (count > kMaxVertexCount)
		{
			LogMeshError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", __LINE__);
			return false;
		}
		// Checks the stored indices against the new count: with triangles using vertex 9,
		// shrinking to 8 vertices fails.
		if (!ValidateVertexCount(count, nullptr, 0, 0))
		{
			LogMeshError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.", __LINE__);
			return false;
		}
		ResizeVertexChannels(count);
	}
	m_Vertices.assign(vertices, vertices + count);
	if (hadNoVertices)
		RecalculateBounds();
	// The collision triangles may still index vertices that the triangles no
	// longer use (after SetSubMeshCount); they must never reach past the
	// vertices.
	if (m_CollisionVertexCount > static_cast<int>(count))
		RebuildCollisionTriangles();
	// Index data is flagged for re-upload only when the vertex count changed.
	SetChannelsDirty(true, countChanged);
	return true;
}

bool Mesh::SetNormals(const Vector3f* normals, int count)
{
	// Normals and tangents share the Tangent records, so removing normals removes tangents too.
	if (normals == nullptr || count == 0)
	{
		FreeVector(m_TangentSpace);
		SetChannelsDirty(true, false);
		return true;
	}
	if (count != GetVertexCount())
	{
		LogMeshError("Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", __LINE__);
		return false;
	}
	// Vertices gaining a record start from kDefaultTangent, so their tangent is defined; existing
	// tangents stay.
	m_TangentSpace.resize(m_Vertices.size(), kDefaultTangent);
	for (int i = 0; i < count; ++i)
		m_TangentSpace[static_cast<size_t>(i)].normal = normals[i];
	SetChannelsDirty(true, false);
	return true;
}

bool Mesh::SetTangents(const float* tangents, int count)
{
	// A zero count removes the whole tangent space, normals included; a null array is accepted
	// only then.
	if (count == 0)
	{
		FreeVector(m_TangentSpace);
		SetChannelsDirty(true, false);
		return true;
	}
	if (count != GetVertexCount())
	{
		LogMeshError("Mesh.tangents is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", __LINE__);
		return false;
	}
	AssertOrReturn(tangents != nullptr, false);
	m_TangentSpace.resize(m_Vertices.size(), kDefaultTangent);
	for (int i = 0; i < count; ++i)
	{
		Tangent& record = m_TangentSpace[static_cast<size_t>(i)];
		// Each vertex takes four floats, xyz then handedness, e.g. vertex 1 reads tangents[4] to
		// tangents[7].
		record.tangent = Vector3f(tangents[i * 4], tangents[i * 4 + 1], tangents[i * 4 + 2]);
		record.handedness = tangents[i * 4 + 3];
	}
	SetChannelsDirty(true, false);
	return true;
}

bool Mesh::SetUV(const Vector2f* uv, int count)
{
	// A null array or zero count removes the channel instead of failing.
	if (uv == nullptr || count == 0)
		FreeVector(m_UV);
	else if (count != GetVertexCount())
	{
		LogMeshError("Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", __LINE__);
		return false;
	}
	else
		m_UV.assign(uv, uv + count);
	SetChannelsDirty(true, false);
	return true;
}

bool Mesh::SetUV1(const Vector2f* uv, int count)
{
	if (uv == nullptr || count == 0)
		FreeVector(m_UV1);
	else if (count != GetVertexCount())
	{
		LogMeshError("Mesh.uv1 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", __LINE__);
		return false;
	}
	else
		m_UV1.assign(uv, uv + count);
	SetChannelsDirty(true, false);
	return true;
}

bool Mesh::SetColors(const ColorRGBAf* colors, int count)
{
	if (colors == nullptr || count == 0)
		FreeVector(m_Colors);
	else if (count != GetVertexCount())
	{
		LogMeshError("Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", __LINE__);
		return false;
	}
	else
	{
		// Float colours are converted one by one into the stored 32-bit form.
		m_Colors.resize(static_cast<size_t>(count));
		for (int i = 0; i < count; ++i)
			m_Colors[static_cast<size_t>(i)].Set(colors[i]);
	}
	SetChannelsDirty(true, false);
	return true;
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, int count)
{
	// A zero count removes the skin whatever weights points at.
	if (count == 0)
		FreeVector(m_Skin);
	else if (count != GetVertexCount())
	{
		LogMeshError("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", __LINE__);
		return false;
	}
	else
	{
		AssertOrReturn(weights != nullptr, false);
		m_Skin.assign(weights, weights + count);
	}
	DropDerivedSkin();
	// Bone weights feed no vertex buffer channel, so no re-upload is flagged; the asset is still
	// marked dirty and users told.
	SetChannelsDirty(false, false);
	return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, int count)
{
	AssertOrReturn(count >= 0 && (poses != nullptr || count == 0));
	// Bind poses are only stored: no user is told and no buffer is flagged.
	m_BindPose.assign(poses, poses + count);
	SetDirty();
}

void Mesh::Clear()
{
	// One empty submesh is kept so that submesh 0 stays valid for SetTriangles.
	m_SubMeshes.clear();
	m_SubMeshes.push_back(SubMesh());
	// The index memory stays: vertex buffers may still point at it until
	// they hear of the change.
	m_IndexBuffer.clear();
	m_Use16BitIndices = 1;
	FreeVector(m_Vertices);
	FreeVector(m_UV);
	FreeVector(m_UV1);
	FreeVector(m_Colors);
	FreeVector(m_TangentSpace);
	FreeVector(m_Skin);
	DropDerivedSkin();
	// The collision vertex count is zeroed with its triangles so the pair stays consistent.
	m_CollisionVertexCount = 0;
	FreeVector(m_CollisionTriangles);
	SetChannelsDirty(true, true);
}

// Triangles and submeshes

const UInt16* Mesh::GetSubMeshBuffer16(int index) const
{
	AssertOrReturn(index >= 0 && index < GetSubMeshCount(), nullptr);
	// Points at the submesh's byte offset in the shared buffer, read as 2-byte indices; an
	// out-of-range index asserts and yields null.
	return reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + m_SubMeshes[static_cast<size_t>(index)].firstByte);
}

unsigned Mesh::GetTotalndexCount() const
{
	// Byte size over index width, e.g. 12 bytes of 2-byte indices gives 6.
	return static_cast<unsigned>(m_IndexBuffer.size() / static_cast<size_t>(GetIndexSize()));
}

void Mesh::ByteSwapIndices()
{
	// Every index is reversed in place at the current width, so two calls restore the buffer.
	const size_t count = GetTotalndexCount();
	if (GetIndexSize() == 2)
	{
		for (size_t i = 0; i < count; ++i)
		{
			UInt16 value;
			std::memcpy(&value, m_IndexBuffer.data() + i * 2, 2);
			SwapEndianBytes(value);
			std::memcpy(m_IndexBuffer.data() + i * 2, &value, 2);
		}
	}
	else
	{
		for (size_t i = 0; i < count; ++i)
		{
			UInt32 value;
			std::memcpy(&value, m_IndexBuffer.data() + i * 4, 4);
			SwapEndianBytes(value);
			std::memcpy(m_IndexBuffer.data() + i * 4, &value, 4);
		}
	}
}

void Mesh::SetSubMeshCount(int count)
{
	// Negative counts are refused with an error and nothing changes.
	if (count < 0)
	{
		LogMeshError("Mesh.subMeshCount may not be negative.", __LINE__);
		return;
	}
	const size_t newCount = static_cast<size_t>(count);
	if (newCount == 0)
	{
		m_IndexBuffer.clear();
		m_SubMeshes.clear();
	}
	else if (newCount < m_SubMeshes.size())
	{
		// Shrinking cuts the buffer at the first dropped submesh, e.g. submeshes at bytes 0 (6
		// indices) and 12 (3 indices) cut to one leave 12 bytes. Collision triangles are not
		// rebuilt here.
		m_IndexBuffer.resize(m_SubMeshes[newCount].firstByte);
		m_SubMeshes.resize(newCount);
	}
	else if (newCount > m_SubMeshes.size())
	{
		// New submeshes are empty and start at the buffer's end, which keeps the submeshes back to
		// back.
		SubMesh appended;
		appended.firstByte = static_cast<UInt32>(m_IndexBuffer.size());
		m_SubMeshes.resize(newCount, appended);
	}
	else
		return;
	// Nobody is told: the triangles follow. The mesh's own buffer takes the
	// index data again at its next upload all the same.
	m_IndexDataDirty = true;
}

bool Mesh::ValidateVertexCount(unsigned vertexCount, const void* indices, unsigned count, int flags) const
{
	// With an array, its indices are read at the width the flags give; without one, the whole
	// stored buffer is checked. True only when every index is below vertexCount, so an empty array
	// or buffer passes, while vertexCount 4 with index 4 fails.
	if (indices != nullptr)
	{
		const int indexSize = (flags & k16BitIndices) != 0 ? 2 : 4;
		const UInt8* bytes = static_cast<const UInt8*>(indices);
		for (size_t i = 0; i < count; ++i)
		{
			if (ReadIndex(bytes, i, indexSize) >= vertexCount)
				return false;
		}
		return true;
	}
	const size_t total = GetTotalndexCount();
	const int indexSize = GetIndexSize();
	for (size_t i = 0; i < total; ++i)
	{
		if (ReadIndex(m_IndexBuffer.data(), i, indexSize) >= vertexCount)
			return false;
	}
	return true;
}

bool Mesh::SetTrianglesComplex(const void* indices, unsigned count, unsigned submesh, int flags)
{
	// All checks run before the buffer changes, so a refusal leaves the mesh untouched.
	AssertOrReturn(indices != nullptr || count == 0, false);
	if (submesh >= m_SubMeshes.size())
	{
		LogMeshError("Failed setting triangles. Submesh index is out of bounds.", __LINE__);
		return false;
	}
	const bool strip = (flags & kStrip) != 0;
	// Strips may have any length, lists only whole triangles.
	if (!strip && count % 3 != 0)
	{
		LogMeshError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", __LINE__);
		return false;
	}
	if (count != 0 && !ValidateVertexCount(static_cast<unsigned>(m_Vertices.size()), indices, count, flags))
	{
		LogMeshError("Failed setting triangles. Some indices are referencing out of bounds vertices.", __LINE__);
		return false;
	}

	const int indexSize = GetIndexSize();
	SubMesh& target = m_SubMeshes[submesh];
	const size_t oldBytes = static_cast<size_t>(target.indexCount) * static_cast<size_t>(indexSize);
	const size_t newBytes = static_cast<size_t>(count) * static_cast<size_t>(indexSize);
	// The submesh's region is grown with zero bytes or shrunk at its start, which moves the bytes
	// of every later submesh along.
	const std::vector<UInt8>::iterator at = m_IndexBuffer.begin() + target.firstByte;
	if (newBytes > oldBytes)
		m_IndexBuffer.insert(at, newBytes - oldBytes, 0);
	else if (newBytes < oldBytes)
		m_IndexBuffer.erase(at, at + static_cast<std::ptrdiff_t>(oldBytes - newBytes));

	target.indexCount = count;
	// isTriStrip is 2 for strips and 0 for lists; readers here test only for nonzero.
	target.isTriStrip = strip ? 2 : 0;
	// Later offsets are rebuilt as a running sum: with 2-byte submeshes A (offset 0, 6 indices)
	// and B (offset 12), giving A 9 indices inserts 6 bytes and moves B to 0 + 2 * 9 = 18.
	for (size_t j = submesh + 1; j < m_SubMeshes.size(); ++j)
		m_SubMeshes[j].firstByte = m_SubMeshes[j - 1].firstByte + static_cast<UInt32>(indexSize) * m_SubMeshes[j - 1].indexCount;

	// Indices are converted from the given width to the buffer's width while copied.
	const int givenSize = (flags & k16BitIndices) != 0 ? 2 : 4;
	UInt8* out = m_IndexBuffer.data() + target.firstByte;
	for (size_t i = 0; i < count; ++i)
		WriteIndex(out, i, indexSize, ReadIndex(static_cast<const UInt8*>(indices), i, givenSize));

	if (strip)
	{
		if (indexSize == 2)
			target.triangleCount = static_cast<UInt32>(CountTrianglesInStrip(reinterpret_cast<const UInt16*>(out), static_cast<int>(count)));
		else
			target.triangleCount = static_cast<UInt32>(CountTrianglesInStrip(reinterpret_cast<const UInt32*>(out), static_cast<int>(count)));
	}
	else
		target.triangleCount = count / 3;

	// Only when asked: both SetTriangles overloads ask, LoadDeprecatedMeshData does not.
	if ((flags & kRebuildCollisionTriangles) != 0)
		RebuildCollisionTriangles();
	SetChannelsDirty(false, true);
	return true;
}

bool Mesh::SetTriangles(const UInt16* indices, unsigned count, unsigned submesh, bool strip)
{
	return SetTrianglesComplex(indices, count, submesh, k16BitIndices | kRebuildCollisionTriangles | (strip ? kStrip : 0));
}

bool Mesh::SetTriangles(const UInt32* indices, unsigned count, unsigned submesh, bool strip)
{
	return SetTrianglesComplex(indices, count, submesh, kRebuildCollisionTriangles | (strip ? kStrip : 0));
}

void Mesh::AppendTriangles(TemporaryIndexContainer& list, unsigned submesh) const
{
	if (submesh >= m_SubMeshes.size())
	{
		LogMeshError("Failed getting triangles. Submesh index is out of bounds.", __LINE__);
		return;
	}
	const SubMesh& sub = m_SubMeshes[submesh];
	const UInt16* indices = GetSubMeshBuffer16(static_cast<int>(submesh));
	// Strip submeshes are expanded into whole triangles, lists are copied. Both append, so
	// GetTriangles over all submeshes joins them in order.
	if (sub.isTriStrip != 0)
		Destripify(indices, static_cast<int>(sub.indexCount), &list);
	else
		list.insert(list.end(), indices, indices + sub.indexCount);
}

void Mesh::GetTriangles(TemporaryIndexContainer& list, unsigned submesh) const
{
	list.clear();
	AppendTriangles(list, submesh);
}

void Mesh::GetTriangles(TemporaryIndexContainer& list) const
{
	list.clear();
	for (size_t i = 0; i < m_SubMeshes.size(); ++i)
		AppendTriangles(list, static_cast<unsigned>(i));
}

void Mesh::GetStrips(TemporaryIndexContainer& list, unsigned submesh) const
{
	list.clear();
	if (submesh >= m_SubMeshes.size())
	{
		LogMeshError("Failed getting triangles. Submesh index is out of bounds.", __LINE__);
		return;
	}
	const SubMesh& sub = m_SubMeshes[submesh];
	// Only strip submeshes have strips to hand out; for a list an error is logged and the list
	// stays empty.
	if (sub.isTriStrip == 0)
	{
		LogMeshError("Failed getting triangle strip, triangle indices are not stripified. use Optimize to stripify them.", __LINE__);
		return;
	}
	const UInt16* indices = GetSubMeshBuffer16(static_cast<int>(submesh));
	list.assign(indices, indices + sub.indexCount);
}

bool Mesh::ExtractTriangle(unsigned n, UInt32 out[3]) const
{
	TemporaryIndexContainer triangles;
	// Builds the whole triangle list on every call, so n counts across submeshes in order: with 2
	// triangles in submesh 0, n = 2 is the first triangle of submesh 1. Past the end it returns
	// false.
	GetTriangles(triangles);
	const size_t first = static_cast<size_t>(n) * 3;
	if (triangles.size() < first + 3)
		return false;
	out[0] = triangles[first];
	out[1] = triangles[first + 1];
	out[2] = triangles[first + 2];
	return true;
}

void Mesh::RecalculateNormals()
{
	// New records are default-constructed, then CalculateNormals writes into them from the
	// positions and the triangle list.
	m_TangentSpace.resize(m_Vertices.size());
	if (!m_Vertices.empty())
	{
		TemporaryIndexContainer triangles;
		GetTriangles(triangles);
		CalculateNormals(m_Vertices.data(), triangles.data(), GetVertexCount(), static_cast<int>(triangles.size() / 3), m_TangentSpace.data());
	}
	SetChannelsDirty(true, false);
}

void Mesh::Optimize()
{
	RecalculateBounds();
	TemporaryIndexContainer triangles;
	TemporaryIndexContainer strip;
	for (size_t i = 0; i < m_SubMeshes.size(); ++i)
	{
		// Strips and empty submeshes are skipped; if Stripify fails the submesh stays a list.
		if (m_SubMeshes[i].isTriStrip != 0 || m_SubMeshes[i].indexCount == 0)
			continue;
		GetTriangles(triangles, static_cast<unsigned>(i));
		if (Stripify(triangles.data(), static_cast<int>(triangles.size()), &strip))
			SetTrianglesComplex(strip.data(), static_cast<unsigned>(strip.size()), static_cast<unsigned>(i), kStrip | kRebuildCollisionTriangles);
	}
	SetChannelsDirty(false, true);
}

void Mesh::RebuildCollisionTriangles()
{
	TemporaryIndexContainer triangles;
	GetTriangles(triangles);
	UInt32 largest = 0;
	for (UInt32 index : triangles)
		largest = std::max(largest, index);
	// The collision vertex count is one past the largest index used, e.g. indices {0, 5, 2} give
	// 6; no triangles give 0.
	m_CollisionVertexCount = triangles.empty() ? 0 : static_cast<int>(largest) + 1;
	// Swapping hands over the built list without copying it.
	m_CollisionTriangles.swap(triangles);
}

// Vertex buffers

void Mesh::GetVertexBufferData(VertexBufferData& data, unsigned channels, unsigned& missing)
{
	// Every channel starts null with stride 0; only the interleaved channels get a stride.
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		data.channel[c] = nullptr;
		data.channelStrides[c] = 0;
	}
	missing = 0;
	data.indices = m_IndexBuffer.empty() ? nullptr : m_IndexBuffer.data();
	data.indexSize = GetIndexSize();
	data.indexCount = static_cast<int>(GetTotalndexCount());

	if ((channels & kShaderChannelMaskVertex) != 0)
		data.channel[kShaderChannelVertex] = m_Vertices.empty() ? nullptr : m_Vertices.data();
	if ((channels & kShaderChannelMaskTangent) != 0)
	{
		if (m_TangentSpace.empty())
			missing |= kShaderChannelMaskTangent;
		else
		{
			// Tangents and normals point into the same Tangent array, each with the record's size
			// as stride.
			data.channel[kShaderChannelTangent] = &m_TangentSpace[0].tangent;
			data.channelStrides[kShaderChannelTangent] = sizeof(Tangent);
		}
	}
	if ((channels & kShaderChannelMaskNormal) != 0)
	{
		if (m_TangentSpace.empty())
			missing |= kShaderChannelMaskNormal;
		else
		{
			data.channel[kShaderChannelNormal] = &m_TangentSpace[0].normal;
			data.channelStrides[kShaderChannelNormal] = sizeof(Tangent);
		}
	}
	if ((channels & kShaderChannelMaskTexCoord0) != 0)
	{
		if (m_UV.empty())
			missing |= kShaderChannelMaskTexCoord0;
		else
			data.channel[kShaderChannelTexCoord0] = m_UV.data();
	}
	if ((channels & kShaderChannelMaskTexCoord1) != 0)
	{
		// The second UV set falls back to the first when absent.
		if (!m_UV1.empty())
			data.channel[kShaderChannelTexCoord1] = m_UV1.data();
		else if (!m_UV.empty())
			data.channel[kShaderChannelTexCoord1] = m_UV.data();
		else
			missing |= kShaderChannelMaskTexCoord1;
	}
	if ((channels & kShaderChannelMaskColor) != 0)
	{
		// Absent colours are created as opaque white for every vertex, so this call changes the
		// mesh; the channel is missing only when there are no vertices.
		if (m_Colors.empty())
			m_Colors.assign(m_Vertices.size(), kOpaqueWhite);
		if (m_Colors.empty())
			missing |= kShaderChannelMaskColor;
		else
		{
			data.channel[kShaderChannelColor] = m_Colors.data();
			data.channelStrides[kShaderChannelColor] = sizeof(ColorRGBA32);
		}
	}
	data.vertexCount = GetVertexCount();
}

VBO* Mesh::GetSharedVBO(unsigned channels, unsigned& missing)
{
	// Nothing is built for a mesh with no indices or no VBO.
	if (m_IndexBuffer.empty() || m_VBO == nullptr)
		return nullptr;
	// Channels only accumulate. After a call for Vertex|Normal, a call for Vertex|TexCoord0
	// uploads all three once, and later calls asking for any subset reuse that upload.
	const UInt32 wanted = channels | m_VBOChannels;
	if (!m_VertexDataDirty && !m_IndexDataDirty && wanted == m_VBOChannels)
		missing = m_VBOMissingChannels;
	else
	{
		VertexBufferData data;
		unsigned reported = 0;
		GetVertexBufferData(data, wanted, reported);
		// Vertex data is sent again when flagged or when the channel set grew; index data only
		// when flagged.
		if (m_VertexDataDirty || wanted != m_VBOChannels)
			m_VBO->UpdateVertexData(data);
		if (m_IndexDataDirty)
			m_VBO->UpdateIndexData(data);
		m_VertexDataDirty = false;
		m_IndexDataDirty = false;
		m_VBOChannels = wanted;
		m_VBOMissingChannels = reported;
		missing = reported;
	}
	// Only channels this caller asked for are reported missing.
	missing &= channels;
	return m_VBO;
}

bool Mesh::CopyToVBO(unsigned channels, unsigned& missing, VBO& vbo)
{
	// Fills the caller's buffer with both parts on every call, without touching the upload flags
	// or the shared VBO's channel set.
	if (m_IndexBuffer.empty())
		return false;
	VertexBufferData data;
	GetVertexBufferData(data, channels, missing);
	vbo.UpdateVertexData(data);
	vbo.UpdateIndexData(data);
	return true;
}

// Derived meshes

Mesh* Mesh::GetInstantiatedMesh(Mesh* mesh, Object& owner)
{
	// A mesh this owner already owns is returned as it is; otherwise each call creates a new copy
	// owned by the owner.
	if (mesh != nullptr && mesh->m_Owner == owner.GetInstanceID())
		return mesh;
	if (!IsWorldPlaying())
	{
		DebugStringToFile("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please use MeshFilter.sharedMesh instead.", 0,
			kMeshSourceFile, __LINE__, kError, &owner);
	}
	Mesh* instance = new Mesh(kCreateObjectDefault);
	// A copy is named after its source plus " Instance"; with no source an empty mesh takes the
	// owner's name.
	if (mesh != nullptr)
	{
		CopySerialized(*mesh, *instance);
		instance->SetName(mesh->GetName() + " Instance");
	}
	else
		instance->SetName(owner.GetName());
	instance->m_Owner = owner.GetInstanceID();
	return instance;
}

void CopyMesh(const Mesh& source, const Matrix4x4f& matrix, Mesh& destination)
{
	const size_t vertexCount = source.m_Vertices.size();
	destination.m_Vertices.resize(vertexCount);
	// Positions go through the 3x4 part of the matrix.
	TransformPoints3x4(matrix, source.m_Vertices.data(), destination.m_Vertices.data(), static_cast<int>(vertexCount));

	Matrix3x3f normalMatrix(matrix);
	// Normals and tangents use the inverse transpose and are renormalised: scaling x by 2 turns
	// normal (1,1,0) into (0.5,1,0) before normalising.
	normalMatrix.InvertTranspose();
	destination.m_TangentSpace.resize(source.m_TangentSpace.size());
	for (size_t i = 0; i < source.m_TangentSpace.size(); ++i)
	{
		const Tangent& in = source.m_TangentSpace[i];
		Tangent& out = destination.m_TangentSpace[i];
		// All three values are computed before any write, which keeps the transform correct when
		// source and destination are the same mesh.
		const float handedness = in.handedness;
		const Vector3f normal = NormalizeSafe(normalMatrix.MultiplyVector3(in.normal));
		const Vector3f tangent = NormalizeSafe(normalMatrix.MultiplyVector3(in.tangent));
		out.normal = normal;
		out.tangent = tangent;
		out.handedness = handedness;
	}

	// When transforming in place the other channels are already there; otherwise they, the bounds
	// and the collision data are copied unchanged.
	if (&source != &destination)
	{
		destination.m_Use16BitIndices = source.m_Use16BitIndices;
		destination.m_IndexBuffer = source.m_IndexBuffer;
		destination.m_SubMeshes = source.m_SubMeshes;
		destination.m_Skin = source.m_Skin;
		destination.m_UV = source.m_UV;
		destination.m_UV1 = source.m_UV1;
		destination.m_Colors = source.m_Colors;
		destination.m_LocalAABB = source.m_LocalAABB;
		destination.m_CollisionVertexCount = source.m_CollisionVertexCount;
		destination.m_CollisionTriangles = source.m_CollisionTriangles;
	}
	destination.DropDerivedSkin();
	destination.SetChannelsDirty(true, true);
}

// Reading

void Mesh::LoadDeprecatedMeshData(std::vector<DeprecatedLOD>& lods)
{
	// Only the first LOD is read; with none the mesh is left with no submeshes.
	m_Use16BitIndices = 1;
	m_IndexBuffer.clear();
	m_SubMeshes.clear();
	if (lods.empty())
		return;
	std::vector<DeprecatedMeshData>& entries = lods[0].m_MeshData;
	SetSubMeshCount(static_cast<int>(entries.size()));
	std::vector<UInt16> indices;
	for (size_t i = 0; i < entries.size(); ++i)
	{
		const DeprecatedMeshData& entry = entries[i];
		// A submesh with faces becomes a triangle list of three indices per face; otherwise its
		// strip data is taken as it is. Collision triangles are not rebuilt here.
		if (!entry.faces.empty())
		{
			indices.resize(entry.faces.size() * 3);
			for (size_t f = 0; f < entry.faces.size(); ++f)
			{
				indices[f * 3] = entry.faces[f].v1;
				indices[f * 3 + 1] = entry.faces[f].v2;
				indices[f * 3 + 2] = entry.faces[f].v3;
			}
			SetTrianglesComplex(indices.data(), static_cast<unsigned>(indices.size()), static_cast<unsigned>(i), k16BitIndices);
		}
		else
			SetTrianglesComplex(entry.strips.data(), static_cast<unsigned>(entry.strips.size()), static_cast<unsigned>(i), k16BitIndices | kStrip);
	}
}

void Mesh::ValidateAfterRead()
{
	const size_t vertexCount = m_Vertices.size();
	const char* name = m_Name.c_str();

	// Per-vertex channels of another length than the positions are dropped.
	struct Channel
	{
		const char* what;
		size_t size;
		void (*drop)(Mesh&);
	};
	// Sizes are taken before any channel is dropped, and each drop frees only its own vector.
	// Captureless lambdas convert to the plain function pointers Channel holds.
	const Channel channels[] = {
		{ "bone weights", m_Skin.size(), [](Mesh& m) { FreeVector(m.m_Skin); } },
		{ "uv", m_UV.size(), [](Mesh& m) { FreeVector(m.m_UV); } },
		{ "uv1", m_UV1.size(), [](Mesh& m) { FreeVector(m.m_UV1); } },
		{ "colors", m_Colors.size(), [](Mesh& m) { FreeVector(m.m_Colors); } },
		{ "normals and tangents", m_TangentSpace.size(), [](Mesh& m) { FreeVector(m.m_TangentSpace); } },
	};
	for (const Channel& channel : channels)
	{
		if (channel.size == 0 || channel.size == vertexCount)
			continue;
		LogMeshError(Format("Mesh '%s' has %zu %s for %zu vertices. The channel is dropped.", name, channel.size, channel.what, vertexCount), __LINE__);
		channel.drop(*this);
	}
	// Dropped or absent skin also clears the compacted tables.
	if (m_Skin.empty())
		DropDerivedSkin();

	// The triangles: the submeshes must cover the index buffer back to back,
	// the indices must fit 2 bytes and address existing vertices; otherwise
	// every submesh is emptied (their number stays, so materials still map).
	bool dropTriangles = false;
	const size_t indexSize = static_cast<size_t>(GetIndexSize());
	size_t expected = 0;
	for (const SubMesh& sub : m_SubMeshes)
	{
		const size_t bytes = static_cast<size_t>(sub.indexCount) * indexSize;
		// expected never exceeds the buffer size here, so the subtraction cannot wrap. E.g. an
		// 18-byte buffer with 2-byte submeshes at 0 (6 indices) and 12 (3 indices) ends with
		// expected 18 and passes.
		if (sub.firstByte != expected || bytes > m_IndexBuffer.size() - expected)
		{
			dropTriangles = true;
			break;
		}
		expected += bytes;
	}
	// Trailing bytes that no submesh covers also drop the triangles.
	if (!dropTriangles && expected != m_IndexBuffer.size())
		dropTriangles = true;
	if (dropTriangles)
		LogMeshError(Format("Mesh '%s' has submeshes outside of its index buffer. Its triangles are dropped.", name), __LINE__);

	if (!dropTriangles && m_Use16BitIndices == 0)
	{
		// Stored 4-byte indices are kept as 2-byte ones when they fit.
		const size_t count = m_IndexBuffer.size() / 4;
		UInt32 largest = 0;
		for (size_t i = 0; i < count; ++i)
			largest = std::max(largest, ReadIndex(m_IndexBuffer.data(), i, 4));
		if (largest > 0xFFFF)
		{
			LogMeshError(Format("Mesh '%s' has 4-byte indices up to %u, but a mesh can only index 65536 vertices. Its triangles are dropped.", name, largest), __LINE__);
			dropTriangles = true;
		}
		else
		{
			std::vector<UInt8> narrow(count * 2);
			for (size_t i = 0; i < count; ++i)
				WriteIndex(narrow.data(), i, 2, ReadIndex(m_IndexBuffer.data(), i, 4));
			m_IndexBuffer.swap(narrow);
			// Halving each offset matches halving each index, e.g. offset 24 after six 4-byte
			// indices becomes 12.
			for (SubMesh& sub : m_SubMeshes)
				sub.firstByte /= 2;
		}
	}
	// Holds on every path: the buffer is already 2-byte, narrowed, or about to be freed.
	m_Use16BitIndices = 1;

	// Runs after narrowing, so the stored buffer is read at its 2-byte width.
	if (!dropTriangles && !ValidateVertexCount(static_cast<unsigned>(vertexCount), nullptr, 0, 0))
	{
		LogMeshError(Format("Mesh '%s' has triangles that reference vertices it does not have. Its triangles are dropped.", name), __LINE__);
		dropTriangles = true;
	}

	if (dropTriangles)
	{
		FreeVector(m_IndexBuffer);
		for (SubMesh& sub : m_SubMeshes)
			sub = SubMesh();
	}
	else
	{
		// Triangle counts are derived rather than taken from storage, and are recounted from the
		// checked indices.
		for (size_t i = 0; i < m_SubMeshes.size(); ++i)
		{
			SubMesh& sub = m_SubMeshes[i];
			if (sub.isTriStrip != 0)
				sub.triangleCount = static_cast<UInt32>(CountTrianglesInStrip(GetSubMeshBuffer16(static_cast<int>(i)), static_cast<int>(sub.indexCount)));
			else
				sub.triangleCount = sub.indexCount / 3;
		}
	}

	// Collision triangles that are not whole, or reach past the collision
	// vertex count or the vertices, are rebuilt from the triangles.
	bool collisionValid = m_CollisionTriangles.size() % 3 == 0 && m_CollisionVertexCount >= 0 && static_cast<size_t>(m_CollisionVertexCount) <= vertexCount;
	// Collision triangles must be whole, their vertex count must lie within the vertices, and each
	// index must be below that count; any failure rebuilds them from the triangles.
	for (size_t i = 0; collisionValid && i < m_CollisionTriangles.size(); ++i)
		collisionValid = m_CollisionTriangles[i] < static_cast<UInt32>(m_CollisionVertexCount);
	if (!collisionValid)
		RebuildCollisionTriangles();
}
