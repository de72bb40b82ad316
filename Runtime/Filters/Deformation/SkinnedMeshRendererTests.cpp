// Skinned mesh renderers: when they skin (the active list, the draw-time
// checks), what they write into their own vertex buffer, their bounds, the
// animation they hold back, their failures, their stored form and the legacy
// mesh renderer they replace.
//
// The fixture is a square bar from y = 0 to y = 2 along two bones: the root
// at the origin and a joint at y = 1. The rings at y <= 0.5 follow the root,
// the ring at y = 1 both bones half and half, the rings above the joint.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Fuzz/SkinnedMeshFuzzInput.h"
#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshRendererTestSupport.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace MeshRendererTesting;

const float kHalfWidth = 0.1F;
const int kRings = 5; // y = 0, 0.5, 1, 1.5, 2

// Vertex of ring r, corner c (0..3 around the bar).
int VertexIndex(int ring, int corner)
{
	return ring * 4 + corner;
}

// Records what an Animation is told.
class RecordingAnimation : public AnimationInterface
{
public:
	void SetUseVisibilityCulling(Vorlan::Component&) override { calls.push_back("culling"); }
	void SetVisible(Vorlan::Component&, bool visible) override { calls.push_back(visible ? "visible" : "invisible"); }
	std::vector<std::string> calls;
};

class SkinnedMeshRendererTest : public MeshRendererTest
{
protected:
	// The bar: four corners per ring, normals outward, quads between rings.
	Mesh& MakeBar(float length = 2.0F)
	{
		static const float kCorners[4][2] = { { 1, 1 }, { -1, 1 }, { -1, -1 }, { 1, -1 } };
		std::vector<Vector3f> vertices;
		std::vector<Vector3f> normals;
		std::vector<Vector2f> uv;
		std::vector<BoneInfluence> weights;
		for (int ring = 0; ring < kRings; ++ring)
		{
			const float y = length * static_cast<float>(ring) / (kRings - 1);
			for (const auto& corner : kCorners)
			{
				vertices.push_back(Vector3f(corner[0] * kHalfWidth, y, corner[1] * kHalfWidth));
				normals.push_back(Normalize(Vector3f(corner[0], 0.0F, corner[1])));
				uv.push_back(Vector2f(corner[0], y));
				BoneInfluence influence = {};
				const float upper = ring < 2 ? 0.0F : (ring == 2 ? 0.5F : 1.0F);
				// The heavier bone first, as meshes store them.
				influence.boneIndex[0] = upper > 0.5F ? 1 : 0;
				influence.boneIndex[1] = upper > 0.5F ? 0 : 1;
				influence.weight[0] = std::max(upper, 1.0F - upper);
				influence.weight[1] = std::min(upper, 1.0F - upper);
				weights.push_back(influence);
			}
		}
		std::vector<UInt32> triangles;
		for (int ring = 0; ring + 1 < kRings; ++ring)
		{
			for (int c = 0; c < 4; ++c)
			{
				const UInt32 a = static_cast<UInt32>(VertexIndex(ring, c));
				const UInt32 b = static_cast<UInt32>(VertexIndex(ring, (c + 1) % 4));
				for (UInt32 i : { a, b, b + 4, a, b + 4, a + 4 })
					triangles.push_back(i);
			}
		}
		Mesh& mesh = *Own(static_cast<Mesh*>(Object::Produce(ClassID::kMesh)));
		mesh.SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
		mesh.SetNormals(normals.data(), static_cast<int>(normals.size()));
		mesh.SetUV(uv.data(), static_cast<int>(uv.size()));
		mesh.SetBoneWeights(weights.data(), static_cast<int>(weights.size()));
		mesh.SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false);
		Matrix4x4f poses[2];
		poses[0].SetIdentity();
		poses[1].SetTranslate(Vector3f(0, -1, 0));
		mesh.SetBindposes(poses, 2);
		mesh.RecalculateBounds();
		return mesh;
	}

	// The renderer of the bar on an active game object at the origin, with
	// the root bone and the joint (its child at y = 1) under it; quality 2.
	SkinnedMeshRenderer& MakeSkinnedBar(Mesh* mesh = nullptr)
	{
		m_Bar = mesh != nullptr ? mesh : &MakeBar();
		m_Go = &MakeObject("bar", { ClassID::kSkinnedMeshRenderer });
		m_Root = &TransformOf(MakeObject("root", {}));
		m_Joint = &TransformOf(MakeObject("joint", {}));
		m_Root->SetParent(&TransformOf(*m_Go), 0);
		m_Joint->SetParent(m_Root, 0);
		m_Joint->SetLocalPosition(Vector3f(0, 1, 0));
		SkinnedMeshRenderer& renderer = Get<SkinnedMeshRenderer>(*m_Go);
		renderer.SetQuality(2);
		renderer.SetMesh(m_Bar);
		renderer.SetBones({ PPtr<Transform>(m_Root), PPtr<Transform>(m_Joint) });
		return renderer;
	}

	// Turns the joint a quarter turn about z: the top of the bar swings from
	// (0, 2, 0) to (-1, 1, 0).
	void Bend(float degrees = 90.0F) { m_Joint->SetLocalRotationSafe(AxisAngleToQuaternion(Vector3f::zAxis, degrees * 3.14159265F / 180.0F)); }

	static void SendVisibility(Vorlan::GameObject& go, bool visible)
	{
		MessageData data;
		go.SendMessageAny(visible ? Vorlan::kBecameVisible : Vorlan::kBecameInvisible, data);
	}

	// The position (or normal) of a vertex in the renderer's vertex buffer.
	static Vector3f Buffered(SkinnedMeshRenderer& renderer, int vertex, ShaderChannel channel = kShaderChannelVertex)
	{
		const VertexBufferData& data = static_cast<GLESVBO*>(renderer.GetVBO())->GetVertexData();
		EXPECT_NE(nullptr, data.channel[channel]);
		if (data.channel[channel] == nullptr || vertex >= data.vertexCount)
			return Vector3f(-1000, -1000, -1000);
		const UInt8* bytes = static_cast<const UInt8*>(data.channel[channel]) + static_cast<size_t>(data.channelStrides[channel]) * static_cast<size_t>(vertex);
		Vector3f value;
		std::memcpy(&value, bytes, sizeof(value));
		return value;
	}

	static void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extent)
	{
		ExpectNear(box.m_Center, center, 1e-4F);
		ExpectNear(box.m_Extent, extent, 1e-4F);
	}

	Mesh* m_Bar = nullptr;
	Vorlan::GameObject* m_Go = nullptr;
	Transform* m_Root = nullptr;
	Transform* m_Joint = nullptr;
};

TEST_F(SkinnedMeshRendererTest, AFreshRendererTakesBoundsFromPositionsThenSkinsWhatItsShaderReads)
{
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	EXPECT_TRUE(renderer.IsOnActiveList()) << "bounds still to compute";
	Bend();
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	// Positions only, into working memory: the bent bar's box.
	EXPECT_EQ(0u, renderer.GetChannelsInUse());
	EXPECT_FALSE(renderer.GetNeedsBounds());
	EXPECT_FALSE(renderer.IsOnActiveList()) << "bounds known, not visible";
	const AABB bent = renderer.GetSkinnedBounds();
	EXPECT_NEAR(-1.0F, bent.m_Center.x - bent.m_Extent.x, 1e-4F);
	EXPECT_NEAR(1.0F + kHalfWidth, bent.m_Center.y + bent.m_Extent.y, 1e-4F);

	// The first draw finds channels not skinned yet and skins them into the
	// buffer.
	renderer.Render(0);
	EXPECT_EQ(unsigned(kShaderChannelMaskVertex | kShaderChannelMaskNormal), renderer.GetChannelsInUse());
	EXPECT_EQ((std::vector<int> { 96 }), TakeDrawnIndexCounts());
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(-1.0F, 1.0F + kHalfWidth, kHalfWidth), 1e-4F);
	ExpectNear(Buffered(renderer, VertexIndex(4, 0), kShaderChannelNormal), Normalize(Vector3f(0, 1, 1)), 1e-4F);
	ExpectNear(Buffered(renderer, VertexIndex(0, 0)), Vector3f(kHalfWidth, 0, kHalfWidth), 1e-5F);

	// Off the list, moving the bone changes nothing until the renderer is
	// visible again; then the frame's skinning follows the bone.
	Bend(0.0F);
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	renderer.Render(0);
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(-1.0F, 1.0F + kHalfWidth, kHalfWidth), 1e-4F);
	SendVisibility(*m_Go, true);
	EXPECT_TRUE(renderer.IsOnActiveList());
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(kHalfWidth, 2.0F, kHalfWidth), 1e-4F);
	// The box of the first skinning stays.
	ExpectBox(renderer.GetSkinnedBounds(), bent.m_Center, bent.m_Extent);

	SendVisibility(*m_Go, false);
	EXPECT_FALSE(renderer.IsOnActiveList());
	EXPECT_EQ(0, m_Log.Count());
}

TEST_F(SkinnedMeshRendererTest, ComingIntoViewSkinsAtTheFirstDraw)
{
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	renderer.Render(0);
	Bend();
	// Becoming visible marks the renderer: its first draw skins, even
	// before the frame's skinning has run.
	SendVisibility(*m_Go, true);
	renderer.Render(0);
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(-1.0F, 1.0F + kHalfWidth, kHalfWidth), 1e-4F);
}

TEST_F(SkinnedMeshRendererTest, UpdatingOffScreenKeepsSkinningWithBoundsAndLeavesTheAnimationAlone)
{
	for (bool offScreen : { false, true })
	{
		SCOPED_TRACE(offScreen ? "updated off screen" : "culled");
		RecordingAnimation animation;
		ScopedService<AnimationInterface> install(&animation);
		SkinnedMeshRenderer& renderer = MakeSkinnedBar();
		std::string error;
		Vorlan::Component* animationComponent = AddComponent(*m_Go, ClassID::kAnimation, nullptr, &error);
		ASSERT_NE(nullptr, animationComponent) << error;
		renderer.SetDisableAnimationWhenOffscreen(AnimationPPtr::FromInstanceID(animationComponent->GetInstanceID()));
		renderer.SetUpdateWhenOffscreen(offScreen);
		renderer.AwakeFromLoad(kDefaultAwakeFromLoad);
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		SendVisibility(*m_Go, true);
		SendVisibility(*m_Go, false);
		EXPECT_EQ(offScreen, renderer.IsOnActiveList());
		EXPECT_EQ(offScreen ? std::vector<std::string> {} : (std::vector<std::string> { "culling", "visible", "invisible" }), animation.calls);

		// Every skinning off screen takes new bounds; a culled renderer keeps
		// its first ones.
		Bend();
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		const AABB box = renderer.GetSkinnedBounds();
		EXPECT_NEAR(offScreen ? 1.0F + kHalfWidth : 2.0F, box.m_Center.y + box.m_Extent.y, 1e-4F);
		Bend(0.0F);
		DestroyObject(m_Go);
	}
}

TEST_F(SkinnedMeshRendererTest, WithoutSkinningNormalsOnlyTheRefillDeformsThem)
{
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	renderer.SetSkinNormals(false);
	SendVisibility(*m_Go, true);
	Bend();
	renderer.Render(0);
	// The refill deforms the normals once.
	ExpectNear(Buffered(renderer, VertexIndex(4, 0), kShaderChannelNormal), Normalize(Vector3f(0, 1, 1)), 1e-4F);
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	// Later skinnings copy the undeformed ones, and still move positions.
	ExpectNear(Buffered(renderer, VertexIndex(4, 0), kShaderChannelNormal), Normalize(Vector3f(1, 0, 1)), 1e-4F);
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(-1.0F, 1.0F + kHalfWidth, kHalfWidth), 1e-4F);
}

TEST_F(SkinnedMeshRendererTest, BonesPerVertexFollowTheQuality)
{
	// The middle ring (half on each bone) with the joint turned a quarter.
	const struct
	{
		int quality;
		Vector3f middle;
	} cases[] = {
		{ 1, Vector3f(kHalfWidth, 1, kHalfWidth) },      // the first bone only: the root
		// half the root's (0.1, 1, 0.1), half the joint's (0, 1.1, 0.1)
		{ 2, Vector3f(0.5F * kHalfWidth, 1.0F + 0.5F * kHalfWidth, kHalfWidth) },
		{ 4, Vector3f(0.5F * kHalfWidth, 1.0F + 0.5F * kHalfWidth, kHalfWidth) },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.quality);
		SkinnedMeshRenderer& renderer = MakeSkinnedBar();
		renderer.SetQuality(c.quality);
		Bend();
		renderer.Render(0);
		ExpectNear(Buffered(renderer, VertexIndex(2, 0)), c.middle, 1e-4F);
		DestroyObject(m_Go);
	}
	// A count the skinning has no routine for writes nothing: the buffer
	// keeps the undeformed bar.
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	renderer.SetQuality(3);
	Bend();
	renderer.Render(0);
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(kHalfWidth, 2, kHalfWidth), 1e-5F);
}

TEST_F(SkinnedMeshRendererTest, BadBonesSkinNothing)
{
	const char* const kPoses = "Number of bind poses doesn't match number of bones in skinned mesh.";
	{
		SCOPED_TRACE("three bones, two bind poses");
		SkinnedMeshRenderer& renderer = MakeSkinnedBar();
		renderer.SetBones({ PPtr<Transform>(m_Root), PPtr<Transform>(m_Joint), PPtr<Transform>(m_Joint) });
		Bend();
		renderer.Render(0);
		SendVisibility(*m_Go, true);
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		// One error per attempt; the buffer holds the undeformed mesh of the
		// refill, which is drawn.
		ASSERT_EQ(2, m_Log.Count());
		EXPECT_EQ(kPoses, m_Log.Messages()[0]);
		EXPECT_EQ(kPoses, m_Log.Messages()[1]);
		EXPECT_EQ((std::vector<int> { 96 }), TakeDrawnIndexCounts());
		ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(kHalfWidth, 2, kHalfWidth), 1e-5F);
		m_Log.Clear();
		DestroyObject(m_Go);
	}
	{
		SCOPED_TRACE("the mesh names a bone past the bones");
		Mesh& bar = MakeBar();
		std::vector<BoneInfluence> weights = bar.GetBoneWeights();
		weights[VertexIndex(3, 1)].boneIndex[0] = 5;
		bar.SetBoneWeights(weights.data(), static_cast<int>(weights.size()));
		SkinnedMeshRenderer& renderer = MakeSkinnedBar(&bar);
		Bend();
		renderer.Render(0);
		SendVisibility(*m_Go, true);
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		// Checked once per mesh: one error; nothing is skinned.
		ASSERT_EQ(1, m_Log.Count());
		EXPECT_EQ("Skinned mesh vertex 13 uses bone 5, but the skinned mesh has 2 bones.", m_Log.Messages()[0]);
		ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(kHalfWidth, 2, kHalfWidth), 1e-5F);
		m_Log.Clear();
		DestroyObject(m_Go);
	}
	{
		SCOPED_TRACE("bones that resolve to nothing");
		SkinnedMeshRenderer& renderer = MakeSkinnedBar();
		renderer.Render(0);
		SendVisibility(*m_Go, true);
		Bend();
		// A lost bone stands still (identity): the top, on the joint alone,
		// drops by the joint's bind offset.
		DestroyObject(m_Joint->GetGameObjectPtr());
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(kHalfWidth, 1, kHalfWidth), 1e-5F);
		// Without any bone nothing is skinned, and nothing is logged.
		TransformOf(*m_Go).SetLocalPosition(Vector3f(5, 0, 0));
		DestroyObject(m_Root->GetGameObjectPtr());
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(kHalfWidth, 1, kHalfWidth), 1e-5F);
		EXPECT_EQ(0, m_Log.Count());
	}
}

TEST_F(SkinnedMeshRendererTest, AShaderThatReadsTangentsSkinsWithinTheBuffer)
{
	Mesh& bar = MakeBar();
	std::vector<float> tangents;
	for (int i = 0; i < bar.GetVertexCount(); ++i)
		tangents.insert(tangents.end(), { 0, 1, 0, 1 });
	bar.SetTangents(tangents.data(), bar.GetVertexCount());
	SkinnedMeshRenderer& renderer = MakeSkinnedBar(&bar);
	m_Shaders.Read(kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0 | kShaderChannelMaskTangent);
	Bend();
	renderer.Render(0);
	// The device's buffer keeps no tangents: positions, normals and UVs are
	// written in its layout, every vertex.
	for (int ring = 0; ring < kRings; ++ring)
		EXPECT_NEAR(0.0F, Buffered(renderer, VertexIndex(ring, 1), kShaderChannelTexCoord0).x + 1.0F, 1e-5F) << ring;
	ExpectNear(Buffered(renderer, VertexIndex(4, 0)), Vector3f(-1.0F, 1.0F + kHalfWidth, kHalfWidth), 1e-4F);
	ExpectNear(Buffered(renderer, VertexIndex(4, 0), kShaderChannelNormal), Normalize(Vector3f(0, 1, 1)), 1e-4F);
	EXPECT_EQ(0, m_Log.Count());
}

TEST_F(SkinnedMeshRendererTest, ANewMeshGetsNewBoundsAndAStaleBufferIsNotDrawn)
{
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	SendVisibility(*m_Go, true);
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	ExpectBox(renderer.GetSkinnedBounds(), Vector3f(0, 1, 0), Vector3f(kHalfWidth, 1, kHalfWidth));
	renderer.Render(0);
	TakeDrawnIndexCounts();

	// A longer bar: its bounds are taken at the next skinning.
	renderer.SetMesh(&MakeBar(4.0F));
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	const AABB box = renderer.GetSkinnedBounds();
	EXPECT_NEAR(4.0F, box.m_Center.y + box.m_Extent.y, 1e-4F);

	// The mesh loses its skin and its triangles: the buffer, filled from the
	// old data, is not drawn.
	renderer.Render(0);
	EXPECT_EQ(1u, TakeDrawnIndexCounts().size());
	Mesh& mesh = *renderer.GetMesh();
	const std::vector<Vector3f> vertices = mesh.GetVertices();
	mesh.Clear();
	mesh.SetVertices(vertices.data(), 3);
	const UInt32 triangle[] = { 0, 1, 2 };
	mesh.SetTriangles(triangle, 3, 0, false);
	renderer.Render(0);
	EXPECT_TRUE(TakeDrawnIndexCounts().empty());
}

TEST_F(SkinnedMeshRendererTest, ALegacyMeshRendererBesideHandsOverItsMaterialsAndIsDetached)
{
	Object* time = CreateManager(ClassID::kTimeManager);
	Object* delayed = CreateManager(ClassID::kDelayedCallManager);
	GetManagerContext().m_Managers[ManagerContext::kTimeManager] = time;
	GetManagerContext().m_Managers[ManagerContext::kDelayedCallManager] = delayed;

	Object& material = *Own(Object::Produce(ClassID::kMaterial));
	Vorlan::GameObject& go = MakeObject("legacy", { ClassID::kMeshRenderer, ClassID::kSkinnedMeshRenderer });
	MeshRenderer& legacy = Get<MeshRenderer>(go);
	Own(&legacy);
	legacy.SetMaterialCount(2);
	legacy.SetMaterial(PPtr<Vorlan::Material>(static_cast<Vorlan::Material*>(&material)), 1);
	SkinnedMeshRenderer& renderer = Get<SkinnedMeshRenderer>(go);
	renderer.AwakeFromLoad(kDidLoadFromDisk);
	ASSERT_EQ(2, renderer.GetMaterialCount());
	EXPECT_EQ(material.GetInstanceID(), renderer.GetMaterial(1).GetInstanceID());
	EXPECT_EQ(&go, legacy.GetGameObjectPtr()) << "detached later";

	GetDelayedCallManager()->Update(DelayedCallManager::kPassAfterInput);
	EXPECT_EQ(nullptr, legacy.GetGameObjectPtr());
	EXPECT_EQ(nullptr, go.QueryComponentImplementation(ClassID::kMeshRenderer));
	EXPECT_EQ(13, legacy.GetHideFlags());

	GetManagerContext().m_Managers[ManagerContext::kDelayedCallManager] = nullptr;
	GetManagerContext().m_Managers[ManagerContext::kTimeManager] = nullptr;
	DestroyObject(delayed);
	DestroyObject(time);
}

TEST_F(SkinnedMeshRendererTest, TheStoredFormFollowsTheRenderersFieldsAndRoundTrips)
{
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	renderer.SetQuality(4);
	renderer.SetUpdateWhenOffscreen(true);
	renderer.SetSkinNormals(false);
	Matrix4x4f pose;
	pose.SetTranslate(Vector3f(1, 2, 3));
	renderer.SetBindPoses({ pose });
	TypeTree tree;
	GenerateTypeTree(renderer, &tree, 0);
	std::vector<std::string> fields;
	for (const TypeTree& child : tree.m_Children)
	{
		fields.push_back(child.m_Type + " " + child.m_Name + " " + std::to_string(child.m_MetaFlag & ~(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) +
			((child.m_MetaFlag & kAlignBytesFlag) != 0 ? " aligned" : ""));
	}
	ASSERT_GE(fields.size(), 7u);
	EXPECT_EQ((std::vector<std::string> { "int m_Quality 2048", "bool m_UpdateWhenOffscreen 2048", "bool m_SkinNormals 2048 aligned",
				  "PPtr<Animation> m_DisableAnimationWhenOffscreen 0", "PPtr<Mesh> m_Mesh 0", "vector m_Bones 1", "vector m_BindPose 1" }),
		std::vector<std::string>(fields.end() - 7, fields.end()));

	std::vector<UInt8> bytes;
	WriteObjectToVector(renderer, &bytes, 0);
	SkinnedMeshRenderer& read = *Own(static_cast<SkinnedMeshRenderer*>(Object::Produce(ClassID::kSkinnedMeshRenderer)));
	MemoryCacherRead source(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<false> reader;
	reader.m_Cache.InitRead(source, 0, static_cast<int>(bytes.size()));
	read.VirtualRedirectTransfer(reader);
	EXPECT_EQ(static_cast<int>(bytes.size()), reader.m_Cache.End());
	EXPECT_EQ(4, read.GetQuality());
	EXPECT_TRUE(read.GetUpdateWhenOffscreen());
	EXPECT_FALSE(read.GetSkinNormals());
	EXPECT_EQ(renderer.GetBones(), read.GetBones());
	ASSERT_EQ(1u, read.GetBindPoses().size());
	EXPECT_EQ(3.0F, read.GetBindPoses()[0].Get(2, 3));
	read.UpdateCachedMesh();
	EXPECT_EQ(m_Bar, read.GetMesh());
}

TEST_F(SkinnedMeshRendererTest, SkinningEveryFrameAllocatesNothing)
{
	SkinnedMeshRenderer& renderer = MakeSkinnedBar();
	renderer.Render(0);
	SendVisibility(*m_Go, true);
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	BeginCountingAllocations();
	for (int frame = 0; frame < 10; ++frame)
	{
		Bend(static_cast<float>(frame * 9));
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	}
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_TRUE(renderer.IsOnActiveList());
}

std::vector<UInt8> StoredBytes(Object& object)
{
	std::vector<UInt8> bytes;
	WriteObjectToVector(object, &bytes, 0);
	return bytes;
}

// Writes the skinned mesh fuzz target's corpus (Fuzz/corpus/SkinnedMesh):
// the bar in the ways the renderer meets it.
TEST_F(SkinnedMeshRendererTest, DISABLED_WriteSkinnedMeshFuzzCorpus)
{
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "SkinnedMesh";
	std::filesystem::create_directories(folder);
	auto write = [&](const char* name, int options, int bones, SkinnedMeshRenderer& renderer) {
		const std::vector<UInt8> input = MakeSkinnedMeshFuzzInput(options, bones, StoredBytes(renderer), StoredBytes(*renderer.GetMesh()));
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
	};
	const int positionsAndNormals = (kShaderChannelMaskVertex | kShaderChannelMaskNormal) << kSkinnedMeshFuzzChannelShift;
	const int twoBonesBent = 1 | (8 << 3);

	write("bar", positionsAndNormals, twoBonesBent, MakeSkinnedBar());
	write("bar-type-tree", kSkinnedMeshFuzzTypeTreeReader | (kShaderChannelMaskAll & ~kShaderChannelMaskTangent) << kSkinnedMeshFuzzChannelShift, twoBonesBent,
		MakeSkinnedBar());

	Mesh& badIndex = MakeBar();
	std::vector<BoneInfluence> weights = badIndex.GetBoneWeights();
	weights[7].boneIndex[1] = 7;
	badIndex.SetBoneWeights(weights.data(), static_cast<int>(weights.size()));
	write("bad-bone-index", positionsAndNormals, twoBonesBent, MakeSkinnedBar(&badIndex));

	SkinnedMeshRenderer& threeBones = MakeSkinnedBar();
	threeBones.SetBones({ PPtr<Transform>(m_Root), PPtr<Transform>(m_Joint), PPtr<Transform>(m_Joint) });
	write("three-bones-two-poses", positionsAndNormals, 2 | (3 << 3), threeBones);

	Mesh& tangents = MakeBar();
	std::vector<float> values(static_cast<size_t>(tangents.GetVertexCount()) * 4, 1.0F);
	tangents.SetTangents(values.data(), tangents.GetVertexCount());
	SkinnedMeshRenderer& fourBones = MakeSkinnedBar(&tangents);
	fourBones.SetQuality(4);
	write("quality-4-tangents", kShaderChannelMaskAll << kSkinnedMeshFuzzChannelShift, twoBonesBent, fourBones);

	Mesh& ownPoses = MakeBar();
	ownPoses.SetBindposes(nullptr, 0);
	SkinnedMeshRenderer& renderPoses = MakeSkinnedBar(&ownPoses);
	Matrix4x4f poses[2];
	poses[0].SetIdentity();
	poses[1].SetTranslate(Vector3f(0, -1, 0));
	renderPoses.SetBindPoses({ poses[0], poses[1] });
	renderPoses.SetSkinNormals(false);
	renderPoses.SetUpdateWhenOffscreen(true);
	write("renderer-bind-poses", positionsAndNormals, twoBonesBent, renderPoses);

	Mesh& noTriangles = MakeBar();
	noTriangles.SetSubMeshCount(0);
	noTriangles.SetSubMeshCount(1);
	write("no-triangles", positionsAndNormals, twoBonesBent, MakeSkinnedBar(&noTriangles));
}
}
