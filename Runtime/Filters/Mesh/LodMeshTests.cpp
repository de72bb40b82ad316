/*
 * Checks the mesh's behaviour through its public calls, with meshes made by the object factory and
 * destroyed by ID in TearDown. MeshTest supplies the helpers: NewMesh, MeshWith (vertices in a row
 * plus list submeshes) and SubMeshIndices, and it reads logged messages through m_Log. MeshVBOTest
 * installs a recording graphics device before any mesh exists, so each mesh's own vertex buffer
 * and its uploads can be counted. MeshUserTest also installs a message table that routes the three
 * mesh messages to one recorder, and restores the saved table afterwards. A test that destroys a
 * mesh itself must clear m_Owned, so that TearDown does not destroy the mesh a second time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Tests/LogCapture.h"

namespace
{
typedef Mesh::TemporaryIndexContainer Indices;

// m_Log gathers the messages logged during a test. A test clears it before the step it checks, so
// that messages from building the mesh do not count.
class MeshTest : public LogCaptureTest
{
protected:
	// Runs once for the whole suite, before any Object::Produce call, so that the factory can make
	// meshes and their users.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		// Destroys every mesh recorded in m_Owned, in the order they were made. Copies from
		// GetInstantiatedMesh are pushed into m_Owned by hand, so they are destroyed here too.
		for (int id : m_Owned)
			DestroyObject(Object::IDToPointer(id));
	}

	// The reference stays valid until TearDown, or until a test calls DestroyObject on the mesh
	// and clears m_Owned.
	Mesh& NewMesh(const std::string& name = "Test Mesh")
	{
		Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		mesh->SetName(name);
		m_Owned.push_back(mesh->GetInstanceID());
		return *mesh;
	}

	// count vertices along the x axis.
	static std::vector<Vector3f> Row(int count)
	{
		// For example, Row(3) gives (0,0,0), (1,0,0) and (2,0,0). The box of Row(n) is therefore
		// centred at x = (n-1)/2 with x-extent (n-1)/2, so Row(8) gives an extent of 3.5.
		std::vector<Vector3f> vertices;
		for (int i = 0; i < count; ++i)
			vertices.push_back(Vector3f(static_cast<float>(i), 0.0F, 0.0F));
		return vertices;
	}

	// A mesh of vertexCount vertices with the given list submeshes.
	Mesh& MeshWith(int vertexCount, const std::vector<std::vector<UInt32>>& submeshes)
	{
		// The vertices go in first because SetTriangles refuses any index at or above the vertex
		// count.
		Mesh& mesh = NewMesh();
		const std::vector<Vector3f> vertices = Row(vertexCount);
		EXPECT_TRUE(mesh.SetVertices(vertices.data(), static_cast<unsigned>(vertices.size())));
		// A new mesh has one empty submesh. A count of zero (an empty outer list) leaves the mesh
		// with no submeshes at all, and SetGetSharedVBO then has no indices to hand over.
		mesh.SetSubMeshCount(static_cast<int>(submeshes.size()));
		for (size_t i = 0; i < submeshes.size(); ++i)
			EXPECT_TRUE(mesh.SetTriangles(submeshes[i].data(), static_cast<unsigned>(submeshes[i].size()), static_cast<unsigned>(i), false));
		return mesh;
	}

	static std::vector<UInt16> SubMeshIndices(const Mesh& mesh, int submesh)
	{
		// The pointer is read as 2-byte indices starting at the submesh's firstByte. This holds
		// because a live mesh always keeps 2-byte indices.
		const UInt16* first = mesh.GetSubMeshBuffer16(submesh);
		return std::vector<UInt16>(first, first + mesh.GetSubMesh(submesh).indexCount);
	}

	std::vector<int> m_Owned;
};

// Data and vertex channels

TEST_F(MeshTest, NewMeshHasOneEmptySubMeshAndNoBuffer)
{
	Mesh& mesh = NewMesh();
	ASSERT_EQ(mesh.GetSubMeshCount(), 1);
	const SubMesh& sub = mesh.GetSubMesh(0);
	EXPECT_EQ(sub.firstByte, 0u);
	EXPECT_EQ(sub.indexCount, 0u);
	EXPECT_EQ(sub.isTriStrip, 0u);
	EXPECT_EQ(sub.triangleCount, 0u);
	EXPECT_EQ(mesh.GetBounds().m_Center, Vector3f::zero);
	EXPECT_EQ(mesh.GetBounds().m_Extent, Vector3f::zero);
	EXPECT_EQ(mesh.GetIndexSize(), 2);
	EXPECT_EQ(mesh.GetMeshUsageFlags(), 0);
	EXPECT_TRUE(mesh.HasVertexDataChanged());
	EXPECT_TRUE(mesh.HasIndexDataChanged());
	// The 77 shows that a mesh without indices gets a null buffer and leaves missing unwritten.
	unsigned missing = 77;
	EXPECT_EQ(mesh.GetSharedVBO(kShaderChannelMaskVertex, missing), nullptr);
	EXPECT_EQ(missing, 77u);
	EXPECT_EQ(mesh.GetSkinInfluence(4), nullptr);
}

TEST_F(MeshTest, VertexBufferDataOfEachChannel)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	const Vector2f uv[] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
	ASSERT_TRUE(mesh.SetUV(uv, 3));
	const Vector3f normals[] = { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } };
	ASSERT_TRUE(mesh.SetNormals(normals, 3));

	VertexBufferData data;
	unsigned missing = 0;
	mesh.GetVertexBufferData(data, kShaderChannelMaskAll, missing);
	EXPECT_EQ(missing, 0u);
	EXPECT_EQ(data.vertexCount, 3);
	EXPECT_EQ(data.indexCount, 3);
	EXPECT_EQ(data.indexSize, 2);
	EXPECT_EQ(data.indices, mesh.GetIndexBuffer().data());
	EXPECT_EQ(data.channel[kShaderChannelVertex], mesh.GetVertices().data());
	// A stride of 0 means the positions lie tightly packed. Normals and tangents share Tangent
	// records, so they step by sizeof(Tangent).
	EXPECT_EQ(data.channelStrides[kShaderChannelVertex], 0);
	EXPECT_EQ(data.channel[kShaderChannelNormal], &mesh.GetTangentSpace()[0].normal);
	EXPECT_EQ(data.channelStrides[kShaderChannelNormal], sizeof(Tangent));
	EXPECT_EQ(data.channel[kShaderChannelTangent], &mesh.GetTangentSpace()[0].tangent);
	EXPECT_EQ(data.channelStrides[kShaderChannelTangent], sizeof(Tangent));
	EXPECT_EQ(data.channel[kShaderChannelTexCoord0], mesh.GetUV().data());
	// Without a second set the first stands in for it.
	EXPECT_EQ(data.channel[kShaderChannelTexCoord1], mesh.GetUV().data());
	// Colours asked of a mesh without them become opaque white for good.
	ASSERT_EQ(mesh.GetColors().size(), 3u);
	EXPECT_EQ(data.channel[kShaderChannelColor], mesh.GetColors().data());
	for (const ColorRGBA32& c : mesh.GetColors())
		EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255);

	// A bare mesh lacks everything but the position and the colour.
	Mesh& bare = MeshWith(3, { { 0, 1, 2 } });
	bare.GetVertexBufferData(data, kShaderChannelMaskAll, missing);
	// Colour is not in missing, because the call made white colours for the bare mesh.
	EXPECT_EQ(missing, unsigned(kShaderChannelMaskNormal | kShaderChannelMaskTangent | kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1));
	EXPECT_EQ(data.channel[kShaderChannelNormal], nullptr);
	EXPECT_EQ(data.channel[kShaderChannelTexCoord1], nullptr);

	// Without vertices no colours can be made.
	Mesh& empty = NewMesh();
	// With no vertices there is nothing to colour, so colour is reported missing.
	empty.GetVertexBufferData(data, kShaderChannelMaskColor, missing);
	EXPECT_EQ(missing, unsigned(kShaderChannelMaskColor));
}

class MeshVBOTest : public MeshTest
{
protected:
	void SetUp() override
	{
		// The device is installed before any mesh is produced. Each mesh's constructor makes its
		// buffer through this device, so records[i] is the i-th buffer made.
		m_Device = new RecordingVBODevice();
		SetGfxDevice(m_Device);
	}
	void TearDown() override
	{
		// The meshes are destroyed while the recording device is still installed, so their buffers
		// are deleted through it.
		MeshTest::TearDown();
		m_Owned.clear();
		SetGfxDevice(nullptr);
	}
	// Index 0 is the buffer of the first mesh made in the test. A buffer made directly with
	// CreateVBO takes the next free slot.
	VBORecord& Record(size_t mesh) { return *m_Device->records[mesh]; }

	RecordingVBODevice* m_Device = nullptr;
};

TEST_F(MeshVBOTest, SharedBufferUploadsOnlyWhatChanged)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	VBORecord& record = Record(0);
	unsigned missing = 0;
	// A new mesh has both upload flags set, so the first call hands both the vertices and the
	// indices. It then clears both flags, as the next two checks show.
	VBO* vbo = mesh.GetSharedVBO(kShaderChannelMaskVertex, missing);
	ASSERT_NE(vbo, nullptr);
	EXPECT_EQ(record.vertexUploads, 1);
	EXPECT_EQ(record.indexUploads, 1);
	EXPECT_EQ(record.lastIndexData.indexCount, 3);
	EXPECT_FALSE(mesh.HasVertexDataChanged());
	EXPECT_FALSE(mesh.HasIndexDataChanged());

	// Nothing changed: nothing handed again.
	EXPECT_EQ(mesh.GetSharedVBO(kShaderChannelMaskVertex, missing), vbo);
	EXPECT_EQ(record.vertexUploads, 1);
	EXPECT_EQ(record.indexUploads, 1);

	// A vertex edit hands the vertices only, a triangle edit the indices only.
	const Vector2f uv[] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
	// SetUV sets only the vertex flag. SetTriangles, below, sets only the index flag.
	mesh.SetUV(uv, 3);
	mesh.GetSharedVBO(kShaderChannelMaskVertex, missing);
	EXPECT_EQ(record.vertexUploads, 2);
	EXPECT_EQ(record.indexUploads, 1);
	const UInt32 flipped[] = { 0, 2, 1 };
	mesh.SetTriangles(flipped, 3, 0, false);
	mesh.GetSharedVBO(kShaderChannelMaskVertex, missing);
	EXPECT_EQ(record.vertexUploads, 2);
	EXPECT_EQ(record.indexUploads, 2);

	// A new channel hands the vertices with it, and it stays requested.
	mesh.GetSharedVBO(kShaderChannelMaskTexCoord0, missing);
	EXPECT_EQ(record.vertexUploads, 3);
	EXPECT_NE(record.lastVertexData.channel[kShaderChannelVertex], nullptr);
	EXPECT_NE(record.lastVertexData.channel[kShaderChannelTexCoord0], nullptr);
	mesh.SetUV(uv, 3);
	// The stored request keeps TexCoord0, so it is handed again even though only the position is
	// asked for.
	mesh.GetSharedVBO(kShaderChannelMaskVertex, missing);
	EXPECT_NE(record.lastVertexData.channel[kShaderChannelTexCoord0], nullptr);
}

TEST_F(MeshVBOTest, MissingHoldsOnlyTheRequestedChannels)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	unsigned missing = 0;
	mesh.GetSharedVBO(kShaderChannelMaskVertex | kShaderChannelMaskNormal, missing);
	EXPECT_EQ(missing, unsigned(kShaderChannelMaskNormal));
	// missing reports only the channels asked for in this call. The mesh still lacks normals, but
	// the result is 0.
	mesh.GetSharedVBO(kShaderChannelMaskVertex, missing);
	EXPECT_EQ(missing, 0u);
	// The normal is asked for again at the next upload.
	mesh.SetChannelsDirty(true, false);
	// This upload still includes the earlier normal request, yet missing is 0 because only the
	// position was requested this time. Two uploads in all: the call with no change in between
	// handed nothing.
	mesh.GetSharedVBO(kShaderChannelMaskVertex, missing);
	EXPECT_EQ(missing, 0u);
	EXPECT_EQ(Record(0).vertexUploads, 2);

	const Vector2f uv[] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
	mesh.SetUV(uv, 3);
	// TexCoord1 is not missing, because the first UV set stands in for it.
	mesh.GetSharedVBO(kShaderChannelMaskTexCoord1, missing);
	EXPECT_EQ(missing, 0u);
	// A null array with count 0 removes the UV channel. After that, both texture coordinate
	// channels are missing.
	mesh.SetUV(nullptr, 0);
	mesh.GetSharedVBO(kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1, missing);
	EXPECT_EQ(missing, unsigned(kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1));
}

TEST_F(MeshVBOTest, CopyToVBOHandsExactlyTheRequestAndLeavesTheFlags)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	Mesh& other = NewMesh();
	// This buffer belongs to the test, not to a mesh. It gets its own record and is deleted by
	// hand at the end.
	RecordingVBO& vbo = *static_cast<RecordingVBO*>(m_Device->CreateVBO());
	unsigned missing = 0;
	// other has no indices, so nothing is handed.
	EXPECT_FALSE(other.CopyToVBO(kShaderChannelMaskVertex, missing, vbo));
	EXPECT_TRUE(mesh.CopyToVBO(kShaderChannelMaskVertex | kShaderChannelMaskNormal, missing, vbo));
	EXPECT_EQ(missing, unsigned(kShaderChannelMaskNormal));
	EXPECT_EQ(vbo.m_Record->vertexUploads, 1);
	EXPECT_EQ(vbo.m_Record->indexUploads, 1);
	// Colour was not requested, so no colour array is handed, and CopyToVBO makes no white
	// colours.
	EXPECT_EQ(vbo.m_Record->lastVertexData.channel[kShaderChannelColor], nullptr);
	EXPECT_TRUE(mesh.HasVertexDataChanged());
	EXPECT_TRUE(mesh.HasIndexDataChanged());
	m_Device->DeleteVBO(&vbo);
}

TEST_F(MeshTest, SkinInfluenceForms)
{
	// Two vertices and no submeshes. Without skin, every form is null.
	Mesh& mesh = MeshWith(2, {});
	EXPECT_EQ(mesh.GetSkinInfluence(2), nullptr);
	const BoneInfluence weights[] = { { { 0.6F, 0.2F, 0.2F, 0.0F }, { 3, 1, 2, 0 } }, { { 1.0F, 0.0F, 0.0F, 0.0F }, { 5, 0, 0, 0 } } };
	ASSERT_TRUE(mesh.SetBoneWeights(weights, 2));

	EXPECT_EQ(mesh.GetSkinInfluence(4), mesh.GetBoneWeights().data());
	const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2));
	// The two-bone form keeps bones 3 and 1 and rescales their weights by their sum: 0.6/0.8 =
	// 0.75 and 0.2/0.8 = 0.25.
	EXPECT_NEAR(two[0].weight[0], 0.75F, 1e-6F);
	EXPECT_NEAR(two[0].weight[1], 0.25F, 1e-6F);
	EXPECT_EQ(two[0].boneIndex[0], 3);
	EXPECT_EQ(two[0].boneIndex[1], 1);
	const SInt32* one = static_cast<const SInt32*>(mesh.GetSkinInfluence(1));
	// The one-bone form keeps each vertex's first bone index: 3 for vertex 0 and 5 for vertex 1.
	EXPECT_EQ(one[0], 3);
	EXPECT_EQ(one[1], 5);

	// New weights replace the derived forms.
	const BoneInfluence swapped[] = { weights[1], weights[0] };
	// The cached forms read back afterwards must come from the new weights. Stale caches would
	// still give 3 and 5.
	ASSERT_TRUE(mesh.SetBoneWeights(swapped, 2));
	one = static_cast<const SInt32*>(mesh.GetSkinInfluence(1));
	EXPECT_EQ(one[0], 5);
	two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2));
	EXPECT_EQ(two[1].boneIndex[0], 3);
}

TEST_F(MeshTest, BoundsOfTheVertices)
{
	Mesh& mesh = NewMesh();
	const Vector3f vertices[] = { { -1, 2, 0 }, { 3, -2, 1 }, { 1, 0, 5 } };
	ASSERT_TRUE(mesh.SetVertices(vertices, 3));
	// The first vertices compute the bounds.
	ExpectNear(mesh.GetBounds().m_Center, Vector3f(1, 0, 2.5F));
	ExpectNear(mesh.GetBounds().m_Extent, Vector3f(2, 2, 2.5F));
	// Replacing positions keeps them until they are recalculated.
	const Vector3f moved[] = { { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 } };
	// Same count as before, so the old box stays.
	ASSERT_TRUE(mesh.SetVertices(moved, 3));
	ExpectNear(mesh.GetBounds().m_Center, Vector3f(1, 0, 2.5F));
	mesh.RecalculateBounds();
	// The moved points run from (0,0,0) to (2,2,2), giving centre (1,1,1) and extent (1,1,1).
	ExpectNear(mesh.GetBounds().m_Center, Vector3f(1, 1, 1));
	ExpectNear(mesh.GetBounds().m_Extent, Vector3f(1, 1, 1));
	mesh.Clear();
	mesh.RecalculateBounds();
	EXPECT_EQ(mesh.GetBounds().m_Extent, Vector3f::zero);
	EXPECT_EQ(mesh.GetBounds().m_Center, Vector3f::zero);
}

// Users and their messages

struct MeshEvent
{
	std::string what;
	Object* receiver;
};
// Every message, intermediate callback and (in the destruction test) buffer deletion is appended
// here, so the order of calls can be checked. The receiver is null for anything that is not an
// object user.
std::vector<MeshEvent> gMeshEvents;
// While this is set, each delivered message unlinks this node from whatever list holds it.
ListNode<Object*>* gUnlinkOnMessage = nullptr;

void RecordMeshMessage(void* receiver, int messageID, MessageData&)
{
	// Only three message IDs are registered. Any ID other than modify or bounds is recorded as the
	// delete message.
	const char* name = messageID == kDidModifyMesh.messageID ? "OnDidModifyMesh" : messageID == kDidModifyBounds.messageID ? "OnDidModifyMeshBounds" : "OnDidModifyMeshDelete";
	gMeshEvents.push_back(MeshEvent { name, static_cast<Object*>(receiver) });
	if (gUnlinkOnMessage != nullptr)
		gUnlinkOnMessage->RemoveFromList();
}

class RecordingIntermediateUser : public MeshIntermediateUser
{
public:
	void OnMeshDeleted() override { gMeshEvents.push_back(MeshEvent { "OnMeshDeleted", nullptr }); }
	void OnMeshBoundsChanged() override { gMeshEvents.push_back(MeshEvent { "OnMeshBoundsChanged", nullptr }); }
};

// A mesh renderer, a skinned mesh renderer and a mesh collider that handle
// the three mesh messages, on a message table of their own.
class MeshUserTest : public MeshVBOTest
{
protected:
	void SetUp() override
	{
		MeshVBOTest::SetUp();
		m_SavedHandler = Vorlan::gMessageHandler;
		// The forwarder table is indexed by class ID, and each user class gets the same callback
		// for all three mesh messages.
		std::vector<MessageForwarder> forwarders(ClassID::kSkinnedMeshRenderer + 1);
		for (int classID : kUserClasses)
		{
			forwarders[classID].RegisterMessageCallback(kDidModifyMesh.messageID, RecordMeshMessage, nullptr);
			forwarders[classID].RegisterMessageCallback(kDidModifyBounds.messageID, RecordMeshMessage, nullptr);
			forwarders[classID].RegisterMessageCallback(kDidDeleteMesh.messageID, RecordMeshMessage, nullptr);
		}
		MessageHandler handler;
		// Message identifiers are set up before the forwarders are installed.
		handler.InitializeMessageIdentifiers();
		handler.Initialize(forwarders);
		// Replaces the global table, so the messages the mesh sends reach RecordMeshMessage. SetUp
		// saved the old table so TearDown can restore it.
		Vorlan::gMessageHandler = handler;
		for (int classID : kUserClasses)
		{
			Object* user = Object::Produce(classID);
			m_Users.push_back(user);
			// Each node's owner is the user object. AddObjectUser links these nodes, so the order
			// of m_Nodes is the order in which users are told.
			m_Nodes.push_back(std::make_unique<ListNode<Object*>>(user));
		}
		gMeshEvents.clear();
		gUnlinkOnMessage = nullptr;
	}
	void TearDown() override
	{
		// The meshes are destroyed first, which unlinks the nodes. No mesh's list then still
		// points at a node when the nodes are freed on the next line.
		MeshVBOTest::TearDown();
		m_Nodes.clear();
		for (Object* user : m_Users)
			DestroyObject(user);
		Vorlan::gMessageHandler = m_SavedHandler;
		gUnlinkOnMessage = nullptr;
	}

	// The order here is the order of m_Users and m_Nodes, so event i must name user i.
	static constexpr int kUserClasses[] = { ClassID::kMeshRenderer, ClassID::kSkinnedMeshRenderer, ClassID::kMeshCollider };
	MessageHandler m_SavedHandler;
	std::vector<Object*> m_Users;
	std::vector<std::unique_ptr<ListNode<Object*>>> m_Nodes;
};

TEST_F(MeshUserTest, EditsAndBoundsTellEveryUserInOrder)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	RecordingIntermediateUser intermediate;
	for (auto& node : m_Nodes)
		mesh.AddObjectUser(*node);
	mesh.AddIntermediateUser(intermediate);

	const Vector2f uv[] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
	mesh.SetUV(uv, 3);
	// Three events: one for each object user, in list order. The intermediate user is not told of
	// data edits.
	ASSERT_EQ(gMeshEvents.size(), 3u);
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(gMeshEvents[i].what, "OnDidModifyMesh");
		EXPECT_EQ(gMeshEvents[i].receiver, m_Users[i]);
	}

	gMeshEvents.clear();
	mesh.RecalculateBounds();
	ASSERT_EQ(gMeshEvents.size(), 4u);
	EXPECT_EQ(gMeshEvents[0].what, "OnDidModifyMeshBounds");
	// The three object users get OnDidModifyMeshBounds first. The intermediate user is told last.
	EXPECT_EQ(gMeshEvents[3].what, "OnMeshBoundsChanged");

	// Setting bind poses tells nobody; neither does the submesh count.
	gMeshEvents.clear();
	const Matrix4x4f pose;
	mesh.SetBindposes(&pose, 1);
	mesh.SetSubMeshCount(2);
	EXPECT_TRUE(gMeshEvents.empty());

	// A receiver may leave the list while it is told.
	gUnlinkOnMessage = m_Nodes[0].get();
	mesh.SetUV(uv, 3);
	EXPECT_EQ(gMeshEvents.size(), 3u);
	gUnlinkOnMessage = nullptr;
	gMeshEvents.clear();
	mesh.SetUV(uv, 3);
	// After unlinking, only users 1 and 2 remain in the list.
	ASSERT_EQ(gMeshEvents.size(), 2u);
	EXPECT_EQ(gMeshEvents[0].receiver, m_Users[1]);
}

TEST_F(MeshUserTest, DestructionTellsTheUsersBeforeTheBufferGoes)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	RecordingIntermediateUser intermediate;
	for (auto& node : m_Nodes)
		mesh.AddObjectUser(*node);
	mesh.AddIntermediateUser(intermediate);
	// Recording the buffer deletion into the same list shows where it falls relative to the
	// messages.
	m_Device->onDelete = [] { gMeshEvents.push_back(MeshEvent { "DeleteVBO", nullptr }); };
	gMeshEvents.clear();

	DestroyObject(&mesh);
	// The mesh is already destroyed, so TearDown must not destroy it again.
	m_Owned.clear();
	// Five events: the delete message to each of the three object users, then the intermediate
	// user, and last the buffer deletion.
	ASSERT_EQ(gMeshEvents.size(), 5u);
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(gMeshEvents[i].what, "OnDidModifyMeshDelete");
		EXPECT_EQ(gMeshEvents[i].receiver, m_Users[i]);
	}
	EXPECT_EQ(gMeshEvents[3].what, "OnMeshDeleted");
	EXPECT_EQ(gMeshEvents[4].what, "DeleteVBO");
	// The nodes are unlinked, and the users outlive the mesh safely.
	for (auto& node : m_Nodes)
		EXPECT_FALSE(node->IsInList());
	EXPECT_FALSE(intermediate.m_MeshUserNode.IsInList());
}

// Derived meshes

TEST_F(MeshTest, InstantiatedMeshIsTheOwnersCopy)
{
	Mesh& shared = MeshWith(3, { { 0, 1, 2 } });
	shared.SetName("Crate");
	std::vector<int> owned;
	// The owner and its components land in owned and are destroyed at the end of the test.
	Vorlan::GameObject& owner = ProduceTestGameObject("Owner", false, owned);

	Mesh* instance = Mesh::GetInstantiatedMesh(&shared, owner);
	ASSERT_NE(instance, nullptr);
	// The caller owns the copy, so the fixture takes it over.
	m_Owned.push_back(instance->GetInstanceID());
	EXPECT_NE(instance, &shared);
	EXPECT_EQ(instance->GetName(), "Crate Instance");
	EXPECT_EQ(instance->GetOwner(), owner.GetInstanceID());
	EXPECT_EQ(instance->GetVertices(), shared.GetVertices());
	EXPECT_EQ(instance->GetIndexBuffer(), shared.GetIndexBuffer());
	// The copy has its own buffer, with both upload flags still set.
	EXPECT_TRUE(instance->HasVertexDataChanged());
	EXPECT_EQ(Mesh::GetInstantiatedMesh(instance, owner), instance);

	Mesh* fresh = Mesh::GetInstantiatedMesh(nullptr, owner);
	m_Owned.push_back(fresh->GetInstanceID());
	EXPECT_EQ(fresh->GetName(), "Owner");
	EXPECT_EQ(fresh->GetVertexCount(), 0);

	// In edit mode the copy is made all the same, with a warning about it.
	gIsWorldPlaying = false;
	Mesh* edited = Mesh::GetInstantiatedMesh(&shared, owner);
	gIsWorldPlaying = true;
	m_Owned.push_back(edited->GetInstanceID());
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please use MeshFilter.sharedMesh instead.");
	EXPECT_EQ(m_Log.Logs()[0].mode, kError);
	for (int id : owned)
		DestroyObject(Object::IDToPointer(id));
}

TEST_F(MeshTest, CopyMeshTransformsPositionsAndNormals)
{
	Mesh& source = MeshWith(3, { { 0, 1, 2 } });
	const Vector3f normals[] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0 } };
	source.SetNormals(normals, 3);
	// Four floats per vertex: vertex 0 has tangent (0,1,0) with handedness -1, vertex 1 has
	// (1,0,0) with 1, and vertex 2 has (0,0,1) with 1.
	const float tangents[] = { 0, 1, 0, -1, 1, 0, 0, 1, 0, 0, 1, 1 };
	source.SetTangents(tangents, 3);
	const AABB bounds = source.GetBounds();
	// Zeroed weights, only so that the skin's copy can be checked.
	const BoneInfluence skin[3] = {};
	source.SetBoneWeights(skin, 3);

	Matrix4x4f matrix;
	matrix.SetIdentity();
	matrix.Get(0, 0) = 2.0F; // stretched along x
	matrix.Get(1, 3) = 5.0F; // moved along y
	Mesh& destination = NewMesh();
	destination.SetName("Scaled");
	CopyMesh(source, matrix, destination);

	ASSERT_EQ(destination.GetVertexCount(), 3);
	// Row vertex 2 is (2,0,0). x doubles to 4 and y moves by 5, giving (4,5,0).
	ExpectNear(destination.GetVertices()[2], Vector3f(4, 5, 0));
	const std::vector<Tangent>& t = destination.GetTangentSpace();
	// The inverse transpose of a stretch along x halves x. (1,0,0) becomes (0.5,0,0), which
	// renormalizes back to (1,0,0).
	ExpectNear(t[0].normal, Vector3f(1, 0, 0));
	ExpectNear(t[1].normal, Vector3f(0, 1, 0));
	ExpectNear(t[2].normal, Vector3f(0, 0, 0)); // too short to normalize
	ExpectNear(t[0].tangent, Vector3f(0, 1, 0));
	EXPECT_EQ(t[0].handedness, -1.0F);
	// The bounds are copied, not transformed. The centre stays even though the positions moved.
	EXPECT_EQ(destination.GetBounds().m_Center, bounds.m_Center);
	EXPECT_EQ(destination.GetIndexBuffer(), source.GetIndexBuffer());
	EXPECT_EQ(destination.GetBoneWeights().size(), 3u);
	EXPECT_EQ(destination.GetName(), "Scaled");
	EXPECT_TRUE(destination.HasIndexDataChanged());

	// A diagonal normal follows the inverse transpose: x halves, renormalized.
	const Vector3f diagonal[] = { { 1, 1, 0 }, { 1, 1, 0 }, { 1, 1, 0 } };
	source.SetNormals(diagonal, 3);
	CopyMesh(source, matrix, destination);
	// (1,1,0) becomes (0.5,1,0), about (0.447,0.894,0) once renormalized.
	ExpectNear(destination.GetTangentSpace()[0].normal, Normalize(Vector3f(0.5F, 1, 0)));
}

// Vertex editing

TEST_F(MeshTest, VertexEditingMessages)
{
	struct Case
	{
		const char* name;
		bool (*edit)(Mesh&);
		const char* message;
	};
	// These are static so the captureless lambdas below, stored as function pointers, can reach
	// them.
	static const Vector3f three[3] = {};
	static const Vector2f uv[2] = {};
	static const ColorRGBAf colors[2] = {};
	static const BoneInfluence weights[2] = {};
	static const float tangents[8] = {};
	static std::vector<Vector3f> big(65536);
	const Case cases[] = {
		{ "too many vertices", [](Mesh& m) { return m.SetVertices(big.data(), 65536); },
			"Mesh.vertices is too large. A mesh may not have more than 65000 vertices." },
		{ "fewer vertices than the triangles use", [](Mesh& m) { return m.SetVertices(three, 2); },
			"Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array." },
		{ "normals", [](Mesh& m) { return m.SetNormals(three, 2); },
			"Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
		{ "tangents", [](Mesh& m) { return m.SetTangents(tangents, 2); },
			"Mesh.tangents is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
		{ "uv", [](Mesh& m) { return m.SetUV(uv, 2); },
			"Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
		{ "uv1", [](Mesh& m) { return m.SetUV1(uv, 2); },
			"Mesh.uv1 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
		{ "colors", [](Mesh& m) { return m.SetColors(colors, 2); },
			"Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
		{ "bone weights", [](Mesh& m) { return m.SetBoneWeights(weights, 2); },
			"Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Each case starts from a fresh mesh whose triangle uses index 2. That is why two vertices
		// are too few.
		Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
		const std::vector<Vector3f> vertices = mesh.GetVertices();
		// Clears whatever building the mesh logged, so only the refused edit's message is counted.
		m_Log.Clear();
		EXPECT_FALSE(c.edit(mesh));
		ASSERT_EQ(m_Log.Count(), 1u);
		EXPECT_EQ(m_Log.Logs()[0].message, c.message);
		EXPECT_EQ(m_Log.Logs()[0].file, kMeshSourceFile);
		EXPECT_EQ(m_Log.Logs()[0].mode, kError);
		// Unchanged.
		EXPECT_EQ(mesh.GetVertices(), vertices);
		// A refused edit adds no channel.
		EXPECT_TRUE(mesh.GetTangentSpace().empty());
		EXPECT_TRUE(mesh.GetUV().empty());
		EXPECT_TRUE(mesh.GetBoneWeights().empty());
	}
}

TEST_F(MeshTest, VertexCountLimitAndUnchangedCount)
{
	Mesh& mesh = NewMesh();
	// 65535 zero positions, one fewer than the count refused in the messages test.
	std::vector<Vector3f> vertices(65535);
	// 65535 vertices pass, although the message names 65000.
	EXPECT_TRUE(mesh.SetVertices(vertices.data(), 65535));
	// The same count again runs no check at all.
	EXPECT_TRUE(mesh.SetVertices(vertices.data(), 65535));
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(MeshTest, ChangingTheVertexCountResizesThePresentChannels)
{
	Mesh& mesh = MeshWith(3, { { 0, 1, 2 } });
	const Vector2f uv[] = { { 0.5F, 0.5F }, { 1, 0 }, { 0, 1 } };
	mesh.SetUV(uv, 3);
	const ColorRGBAf colors[] = { { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 0.5F } };
	mesh.SetColors(colors, 3);
	const BoneInfluence skin[] = { { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } }, { { 1, 0, 0, 0 }, { 1, 0, 0, 0 } }, { { 0.5F, 0.5F, 0, 0 }, { 2, 3, 0, 0 } } };
	mesh.SetBoneWeights(skin, 3);
	const Vector3f normals[] = { { 0, 0, 1 }, { 0, 1, 0 }, { 1, 0, 0 } };
	mesh.SetNormals(normals, 3);
	// Builds the one-bone form before the resize, to show that it follows the new count.
	mesh.GetSkinInfluence(1);

	const std::vector<Vector3f> five = Row(5);
	ASSERT_TRUE(mesh.SetVertices(five.data(), 5));
	ASSERT_EQ(mesh.GetUV().size(), 5u);
	// New vertices get zero UVs.
	EXPECT_EQ(mesh.GetUV()[4], Vector2f(0, 0));
	ASSERT_EQ(mesh.GetColors().size(), 5u);
	// New colours are opaque white, not a copy of the last colour (0,0,255,128).
	EXPECT_EQ(mesh.GetColors()[3].r, 255);
	EXPECT_EQ(mesh.GetColors()[3].a, 255);
	ASSERT_EQ(mesh.GetBoneWeights().size(), 5u);
	// New vertices repeat the last vertex's skin (bones 2 and 3) and its tangent space (normal
	// (1,0,0)). The one-bone form therefore reads 2 for vertex 4.
	EXPECT_EQ(mesh.GetBoneWeights()[4].boneIndex[1], 3);
	EXPECT_EQ(static_cast<const SInt32*>(mesh.GetSkinInfluence(1))[4], 2);
	ASSERT_EQ(mesh.GetTangentSpace().size(), 5u);
	EXPECT_EQ(mesh.GetTangentSpace()[3].normal, Vector3f(1, 0, 0));
	EXPECT_TRUE(mesh.GetUV1().empty());
	// Changing the vertex count also marks the index data changed.
	EXPECT_TRUE(mesh.HasIndexDataChanged());

	// Shrinking below an index the triangles use is refused; clearing the
	// triangles first lets it through.
	EXPECT_FALSE(mesh.SetVertices(five.data(), 2));
	// Dropping every submesh removes all indices, so nothing limits the vertex count any more.
	mesh.SetSubMeshCount(0);
	EXPECT_TRUE(mesh.SetVertices(five.data(), 2));
	EXPECT_EQ(mesh.GetColors().size(), 2u);
}

TEST_F(MeshTest, ChannelSetters)
{
	// Two vertices and no triangles, so no setter here is limited by indices.
	Mesh& mesh = MeshWith(2, {});
	// Normals bring tangents (1, 0, 0, 1); tangents bring normals (0, 1, 0).
	const Vector3f normals[] = { { 0, 0, 1 }, { 0, 0, 1 } };
	ASSERT_TRUE(mesh.SetNormals(normals, 2));
	EXPECT_EQ(mesh.GetTangentSpace()[1].tangent, Vector3f(1, 0, 0));
	EXPECT_EQ(mesh.GetTangentSpace()[1].handedness, 1.0F);
	const float tangents[] = { 0, 1, 0, -1, 0, 0, 1, 1 };
	ASSERT_TRUE(mesh.SetTangents(tangents, 2));
	// Setting tangents keeps the normals already present.
	EXPECT_EQ(mesh.GetTangentSpace()[0].normal, Vector3f(0, 0, 1));
	EXPECT_EQ(mesh.GetTangentSpace()[0].tangent, Vector3f(0, 1, 0));
	EXPECT_EQ(mesh.GetTangentSpace()[0].handedness, -1.0F);
	// Clearing either removes both.
	ASSERT_TRUE(mesh.SetNormals(nullptr, 0));
	EXPECT_TRUE(mesh.GetTangentSpace().empty());
	ASSERT_TRUE(mesh.SetTangents(tangents, 2));
	EXPECT_EQ(mesh.GetTangentSpace()[1].normal, Vector3f(0, 1, 0));
	ASSERT_TRUE(mesh.SetTangents(nullptr, 0));
	EXPECT_TRUE(mesh.GetTangentSpace().empty());

	// Colours are clamped into bytes.
	const ColorRGBAf colors[] = { { 2, -1, 0, 1 }, { 0.5F, 0.5F, 0.5F, 0.5F } };
	ASSERT_TRUE(mesh.SetColors(colors, 2));
	// Each component is clamped to 0..1 and scaled to a byte, so (2,-1,0,1) becomes (255,0,0,255).
	const ColorRGBA32 c = mesh.GetColors()[0];
	EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 0 && c.a == 255);

	const Vector2f uv[] = { { 1, 2 }, { 3, 4 } };
	ASSERT_TRUE(mesh.SetUV1(uv, 2));
	EXPECT_EQ(mesh.GetUV1()[1], Vector2f(3, 4));
	// Count 0 clears the channel even with a non-null array.
	ASSERT_TRUE(mesh.SetUV1(uv, 0));
	EXPECT_TRUE(mesh.GetUV1().empty());

	// Bind poses take any count.
	std::vector<Matrix4x4f> poses(5);
	mesh.SetBindposes(poses.data(), 5);
	EXPECT_EQ(mesh.GetBindposes().size(), 5u);
}

TEST_F(MeshTest, ClearLeavesOneEmptySubMesh)
{
	Mesh& mesh = MeshWith(4, { { 0, 1, 2 }, { 1, 2, 3 } });
	// 4 is kPrecookTriangleMesh. Clear leaves it in place.
	mesh.SetMeshUsageFlags(4);
	const Matrix4x4f pose;
	mesh.SetBindposes(&pose, 1);
	const AABB bounds = mesh.GetBounds();
	mesh.Clear();
	ASSERT_EQ(mesh.GetSubMeshCount(), 1);
	EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 0u);
	EXPECT_TRUE(mesh.GetIndexBuffer().empty());
	EXPECT_EQ(mesh.GetVertexCount(), 0);
	EXPECT_TRUE(mesh.GetCollisionTriangles().empty());
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 0);
	EXPECT_EQ(mesh.GetBindposes().size(), 1u);
	EXPECT_EQ(mesh.GetMeshUsageFlags(), 4);
	EXPECT_EQ(mesh.GetBounds().m_Extent, bounds.m_Extent);
}

// A smaller vertex array after the triangles were cut away leaves the
// collision triangles pointing past the vertices unless they are rebuilt.
TEST_F(MeshTest, CollisionDataNeverReachesPastTheVertices)
{
	Mesh& mesh = MeshWith(6, { { 0, 1, 2 }, { 3, 4, 5 } });
	// The two submeshes use indices up to 5, so the collision data covers six vertices.
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 6);
	mesh.SetSubMeshCount(1);
	const std::vector<Vector3f> three = Row(3);
	// Index 2 is the largest remaining, so three vertices pass. The rebuild brings the collision
	// count down with them.
	ASSERT_TRUE(mesh.SetVertices(three.data(), 3));
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 3);
	EXPECT_EQ(mesh.GetCollisionTriangles(), (std::vector<UInt32> { 0, 1, 2 }));
}

// Triangles and submeshes

TEST_F(MeshTest, TriangleEditingMessages)
{
	struct Case
	{
		const char* name;
		std::vector<UInt32> indices;
		unsigned submesh;
		bool strip;
		const char* message;
	};
	const Case cases[] = {
		{ "submesh out of bounds", { 0, 1, 2 }, 2, false, "Failed setting triangles. Submesh index is out of bounds." },
		{ "not a multiple of 3", { 0, 1, 2, 3 }, 0, false, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3." },
		{ "index past the vertices", { 0, 1, 4 }, 1, false, "Failed setting triangles. Some indices are referencing out of bounds vertices." },
		{ "strip index past the vertices", { 0, 1, 2, 4 }, 0, true, "Failed setting triangles. Some indices are referencing out of bounds vertices." },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Submesh 1 starts at byte 6: three 2-byte indices come before it. Every case must leave
		// it there.
		Mesh& mesh = MeshWith(4, { { 0, 1, 2 }, { 1, 2, 3 } });
		const std::vector<UInt8> before = mesh.GetIndexBuffer();
		m_Log.Clear();
		EXPECT_FALSE(mesh.SetTriangles(c.indices.data(), static_cast<unsigned>(c.indices.size()), c.submesh, c.strip));
		ASSERT_EQ(m_Log.Count(), 1u);
		EXPECT_EQ(m_Log.Logs()[0].message, c.message);
		EXPECT_EQ(m_Log.Logs()[0].file, kMeshSourceFile);
		EXPECT_EQ(mesh.GetIndexBuffer(), before);
		EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 6u);
	}
}

TEST_F(MeshTest, SubMeshesStayBackToBack)
{
	Mesh& mesh = MeshWith(6, { { 0, 1, 2 }, { 3, 4, 5 } });
	// Enlarging submesh 0 moves submesh 1 by the added bytes.
	const UInt32 six[] = { 0, 1, 2, 2, 1, 0 };
	ASSERT_TRUE(mesh.SetTriangles(six, 6, 0, false));
	// Submesh 0 now holds 6 indices of 2 bytes, so submesh 1 starts at 12.
	EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 12u);
	EXPECT_EQ(SubMeshIndices(mesh, 1), (std::vector<UInt16> { 3, 4, 5 }));
	// 6 + 3 = 9 indices in the whole buffer.
	EXPECT_EQ(mesh.GetTotalndexCount(), 9u);

	// An empty list removes the submesh's bytes; the rest moves down.
	ASSERT_TRUE(mesh.SetTriangles(six, 0, 0, false));
	EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 0u);
	EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 0u);
	EXPECT_EQ(SubMeshIndices(mesh, 1), (std::vector<UInt16> { 3, 4, 5 }));

	// More submeshes start empty at the end; the earlier ones are kept.
	mesh.SetSubMeshCount(4);
	ASSERT_EQ(mesh.GetSubMeshCount(), 4);
	// The new submeshes start where the buffer ends, after submesh 1's three indices: 3 × 2 = 6
	// bytes.
	EXPECT_EQ(mesh.GetSubMesh(3).firstByte, 6u);
	const UInt16 strip[] = { 5, 4, 3, 2 };
	// Four strip indices (8 bytes) go into submesh 2 at byte 6, which pushes submesh 3 to byte 14.
	ASSERT_TRUE(mesh.SetTriangles(strip, 4, 2, true));
	EXPECT_EQ(SubMeshIndices(mesh, 1), (std::vector<UInt16> { 3, 4, 5 }));
	EXPECT_EQ(SubMeshIndices(mesh, 2), (std::vector<UInt16> { 5, 4, 3, 2 }));
	// isTriStrip holds the flag value kStrip, 2, not 1.
	EXPECT_EQ(mesh.GetSubMesh(2).isTriStrip, 2u);
	EXPECT_EQ(mesh.GetSubMesh(3).firstByte, 14u);

	// Fewer submeshes cut their indices away.
	mesh.SetSubMeshCount(2);
	// Dropping submeshes 2 and 3 leaves 0 + 3 indices.
	EXPECT_EQ(mesh.GetTotalndexCount(), 3u);
	mesh.SetSubMeshCount(0);
	EXPECT_EQ(mesh.GetSubMeshCount(), 0);
	EXPECT_TRUE(mesh.GetIndexBuffer().empty());

	m_Log.Clear();
	mesh.SetSubMeshCount(-1);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Mesh.subMeshCount may not be negative.");
	// The refused negative count leaves the count at 0.
	EXPECT_EQ(mesh.GetSubMeshCount(), 0);
}

TEST_F(MeshTest, StripTriangleCounts)
{
	struct Case
	{
		std::vector<UInt32> strip;
		UInt32 triangles;
	};
	// A strip of n indices has n-2 windows. For { 0, 1, 2, 2, 3, 4 }, the windows (1,2,2) and
	// (2,2,3) repeat an index, so 2 of the 4 remain.
	const Case cases[] = {
		{ { 0, 1 }, 0 },
		{ { 0, 1, 2 }, 1 },
		{ { 0, 1, 2, 3, 4 }, 3 },
		{ { 0, 1, 2, 2, 3, 4 }, 2 }, // windows with a repeated index draw nothing
	};
	for (const Case& c : cases)
	{
		Mesh& mesh = MeshWith(5, { {} });
		ASSERT_TRUE(mesh.SetTriangles(c.strip.data(), static_cast<unsigned>(c.strip.size()), 0, true));
		EXPECT_EQ(mesh.GetSubMesh(0).triangleCount, c.triangles) << c.strip.size();
		// indexCount keeps every index, degenerate windows included.
		EXPECT_EQ(mesh.GetSubMesh(0).indexCount, c.strip.size());
	}
}

TEST_F(MeshTest, ReadingTriangles)
{
	Mesh& mesh = MeshWith(5, { { 0, 1, 2 }, {} });
	const UInt32 strip[] = { 1, 2, 3, 4 };
	ASSERT_TRUE(mesh.SetTriangles(strip, 4, 1, true));

	Indices list;
	mesh.GetTriangles(list);
	// The strip 1,2,3,4 expands to (1,2,3) and then (3,2,4): every second window swaps its first
	// two corners, which keeps the winding.
	EXPECT_EQ(list, (Indices { 0, 1, 2, 1, 2, 3, 3, 2, 4 }));
	// GetTriangles replaces the list's contents; the 9 indices from before are gone.
	mesh.GetTriangles(list, 1);
	EXPECT_EQ(list, (Indices { 1, 2, 3, 3, 2, 4 }));
	mesh.GetStrips(list, 1);
	EXPECT_EQ(list, (Indices { 1, 2, 3, 4 }));

	// The 7s and the 9 below show which calls write out and which do not.
	UInt32 triangle[3] = { 7, 7, 7 };
	// Counting over all submeshes, triangle 0 is submesh 0's (0,1,2), triangle 1 is (1,2,3) and
	// triangle 2 is (3,2,4).
	EXPECT_TRUE(mesh.ExtractTriangle(2, triangle));
	EXPECT_EQ(triangle[0], 3u);
	EXPECT_EQ(triangle[2], 4u);
	// n equal to the triangle count is past the last.
	triangle[0] = 9;
	EXPECT_FALSE(mesh.ExtractTriangle(3, triangle));
	EXPECT_EQ(triangle[0], 9u);

	struct Case
	{
		void (*read)(const Mesh&, Indices&);
		const char* message;
	};
	const Case cases[] = {
		{ [](const Mesh& m, Indices& l) { m.GetTriangles(l, 2); }, "Failed getting triangles. Submesh index is out of bounds." },
		{ [](const Mesh& m, Indices& l) { m.GetStrips(l, 5); }, "Failed getting triangles. Submesh index is out of bounds." },
		{ [](const Mesh& m, Indices& l) { m.GetStrips(l, 0); }, "Failed getting triangle strip, triangle indices are not stripified. use Optimize to stripify them." },
	};
	for (const Case& c : cases)
	{
		// The list starts non-empty to show that a failed read leaves it empty.
		list = { 1, 2, 3 };
		m_Log.Clear();
		c.read(mesh, list);
		EXPECT_TRUE(list.empty());
		ASSERT_EQ(m_Log.Count(), 1u);
		EXPECT_EQ(m_Log.Logs()[0].message, c.message);
	}
}

TEST_F(MeshTest, SettingTrianglesKeepsOneSubMesh)
{
	// The script property sets the submesh count to one first.
	Mesh& mesh = MeshWith(4, { { 0, 1, 2 }, { 1, 2, 3 }, { 0, 2, 3 } });
	mesh.SetSubMeshCount(1);
	const UInt32 list[] = { 3, 2, 1 };
	ASSERT_TRUE(mesh.SetTriangles(list, 3, 0, false));
	ASSERT_EQ(mesh.GetSubMeshCount(), 1);
	EXPECT_EQ(SubMeshIndices(mesh, 0), (std::vector<UInt16> { 3, 2, 1 }));
	EXPECT_EQ(mesh.GetCollisionTriangles(), (std::vector<UInt32> { 3, 2, 1 }));
	// The collision count is the largest index plus one: 3 + 1 = 4.
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 4);
}

TEST_F(MeshTest, CollisionTrianglesFollowTheTriangles)
{
	Mesh& mesh = MeshWith(12, { { 0, 1, 9 } });
	// The largest index decides the count, not the vertex count.
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 10);
	const UInt16 strip[] = { 0, 1, 2, 3 };
	ASSERT_TRUE(mesh.SetTriangles(strip, 4, 0, true));
	// The strip is expanded as GetTriangles does it, with the second window's corners swapped.
	EXPECT_EQ(mesh.GetCollisionTriangles(), (std::vector<UInt32> { 0, 1, 2, 2, 1, 3 }));
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 4);
}

TEST_F(MeshTest, RecalculateNormals)
{
	Mesh& mesh = NewMesh();
	// Vertex 3 belongs to no triangle, so its normal stays zero.
	const Vector3f vertices[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 5, 5 } };
	mesh.SetVertices(vertices, 4);
	const float tangents[] = { 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1 };
	mesh.SetTangents(tangents, 4);
	const UInt32 triangle[] = { 0, 1, 2 };
	mesh.SetTriangles(triangle, 3, 0, false);
	mesh.RecalculateNormals();
	ASSERT_EQ(mesh.GetTangentSpace().size(), 4u);
	// The edges (1,0,0) and (0,1,0) cross to (0,0,1).
	ExpectNear(mesh.GetTangentSpace()[0].normal, Vector3f(0, 0, 1));
	EXPECT_EQ(mesh.GetTangentSpace()[3].normal, Vector3f::zero);
	for (const Tangent& t : mesh.GetTangentSpace())
	{
		// The tangents set before are zeroed too.
		EXPECT_EQ(t.tangent, Vector3f::zero);
		EXPECT_EQ(t.handedness, 0.0F);
	}
	EXPECT_TRUE(mesh.HasVertexDataChanged());
}

TEST_F(MeshTest, OptimizeStripsEveryListSubMesh)
{
	// Two quads, each as two triangles sharing a diagonal.
	Mesh& mesh = MeshWith(8, { { 0, 1, 2, 2, 1, 3 }, { 4, 5, 6, 6, 5, 7 } });
	Indices before;
	mesh.GetTriangles(before);
	mesh.Optimize();
	for (int i = 0; i < 2; ++i)
	{
		EXPECT_NE(mesh.GetSubMesh(i).isTriStrip, 0u);
		EXPECT_EQ(mesh.GetSubMesh(i).triangleCount, 2u);
	}
	Indices strips;
	mesh.GetStrips(strips, 1);
	EXPECT_FALSE(strips.empty());
	// No message was logged, so GetStrips found a strip.
	EXPECT_EQ(m_Log.Count(), 0u);
	// The same triangles (as sets of corners), and the collision triangles
	// rebuilt from them.
	Indices after;
	mesh.GetTriangles(after);
	ASSERT_EQ(after.size(), before.size());
	// The collision list is rebuilt from the stripped triangles and equals their expanded form.
	EXPECT_EQ(mesh.GetCollisionTriangles(), std::vector<UInt32>(after.begin(), after.end()));
	EXPECT_EQ(mesh.GetCollisionVertexCount(), 8);
	// The recalculated box of Row(8) runs over x from 0 to 7, so its x-extent is 3.5.
	ExpectNear(mesh.GetBounds().m_Extent, Vector3f(3.5F, 0, 0));
}
}
