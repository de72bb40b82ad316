// Mesh filters and mesh renderers: the filter hands its mesh on, the
// renderer draws one submesh per material and keeps a private copy of its
// mesh with the world scale baked in while its transform carries scale.
#include <gtest/gtest.h>

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshRendererTestSupport.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using namespace MeshRendererTesting;

// Renames the field below the root as files of older versions stored it.
void RenameField(TypeTree& tree, const char* name, const char* oldName, const char* oldType)
{
	// Only direct children of the root are searched. The first match is renamed and the search
	// stops.
	for (TypeTree& child : tree.m_Children)
	{
		if (child.m_Name == name)
		{
			child.m_Name = oldName;
			child.m_Type = oldType;
			return;
		}
	}
	// Reached only when no child has the name. The test fails but keeps running.
	ADD_FAILURE() << "no field " << name;
}

class MeshFilterTest : public MeshRendererTest
{
};

TEST_F(MeshFilterTest, TheFilterHandsItsMeshToTheRendererOfItsGameObject)
{
	Mesh& first = MakeBox(Vector3f(1, 1, 1));
	Mesh& second = MakeBox(Vector3f(2, 2, 2));

	// Without a renderer the filter only keeps the reference.
	Vorlan::GameObject& go = MakeObject("object", { ClassID::kMeshFilter });
	MeshFilter& filter = Get<MeshFilter>(go);
	// The game object has no renderer yet, so only the filter's reference changes.
	filter.SetSharedMesh(&first);
	EXPECT_EQ(PPtr<Mesh>(&first), filter.GetSharedMesh());

	// A renderer added later gets it ("OnDidAddComponent").
	std::string error;
	// Adding the renderer sends the component-added message, whose handler calls the filter's
	// AssignMeshToRenderer.
	MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponent(go, ClassID::kMeshRenderer, nullptr, &error));
	EXPECT_EQ(PPtr<Mesh>(&first), renderer.GetSharedMesh());
	// The resolved pointer is checked too, which shows the renderer's UpdateCachedMesh ran.
	EXPECT_EQ(&first, renderer.GetCachedMesh());

	// Setting the filter's mesh sets the renderer's.
	filter.SetSharedMesh(&second);
	EXPECT_EQ(&second, renderer.GetCachedMesh());

	// Loading hands the filter's mesh over again.
	renderer.SetSharedMesh(PPtr<Mesh>());
	EXPECT_EQ(nullptr, renderer.GetCachedMesh());
	// AwakeFromLoad calls AssignMeshToRenderer, which sees that the renderer's null reference
	// differs and sets it again.
	filter.AwakeFromLoad(kDefaultAwakeFromLoad);
	EXPECT_EQ(&second, renderer.GetCachedMesh());

	// A filter on no game object just keeps the reference.
	MeshFilter& loose = *Own(static_cast<MeshFilter*>(Object::Produce(ClassID::kMeshFilter)));
	loose.SetSharedMesh(&first);
	// Not on a game object, so AssignMeshToRenderer returns at its first null check.
	loose.AssignMeshToRenderer();
	EXPECT_EQ(PPtr<Mesh>(&first), loose.GetSharedMesh());
	// None of the paths above may log anything.
	EXPECT_EQ(0, m_Log.Count());
}

TEST_F(MeshFilterTest, ReadingTheFiltersMeshTwiceGivesOneCopyThatFilterAndRendererDraw)
{
	Mesh& shared = MakeBox(Vector3f(1, 1, 1), 1, "Crate");
	Vorlan::GameObject& go = MakeObject("object", { ClassID::kMeshFilter, ClassID::kMeshRenderer });
	MeshFilter& filter = Get<MeshFilter>(go);
	filter.SetSharedMesh(&shared);

	// Own hands the copy to TearDown, because the filter never destroys it.
	Mesh* copy = Own(filter.GetInstantiatedMesh());
	ASSERT_NE(nullptr, copy);
	EXPECT_NE(&shared, copy);
	EXPECT_EQ("Crate Instance", copy->GetName());
	// The second call must return the same copy, not a copy of the copy.
	EXPECT_EQ(copy, filter.GetInstantiatedMesh());
	EXPECT_EQ(PPtr<Mesh>(copy), filter.GetSharedMesh());
	EXPECT_EQ(copy, Get<MeshRenderer>(go).GetCachedMesh());
	// Same vertex count: the copy was taken from the shared mesh.
	EXPECT_EQ(shared.GetVertices().size(), copy->GetVertices().size());

	// Setting a mesh by the filter's own-mesh setter shares it.
	filter.SetInstantiatedMesh(&shared);
	EXPECT_EQ(&shared, Get<MeshRenderer>(go).GetCachedMesh());
}

TEST_F(MeshFilterTest, FiltersAndSkinnedRenderersStoredUnderTheOldNamesLoadTheirReferences)
{
	Mesh& mesh = MakeBox(Vector3f(1, 1, 1));
	Object& animation = *Own(Object::Produce(ClassID::kAnimation));

	MeshFilter& filter = *Own(static_cast<MeshFilter*>(Object::Produce(ClassID::kMeshFilter)));
	filter.SetSharedMesh(&mesh);
	TypeTree tree;
	// The tree describes the current layout. Renaming a field in it makes the bytes read as an
	// older file would have stored them.
	GenerateTypeTree(filter, &tree, 0);
	RenameField(tree, "m_Mesh", "m_LodMesh", "PPtr<LodMesh>");
	std::vector<UInt8> bytes;
	WriteObjectToVector(filter, &bytes, 0);
	MeshFilter& readFilter = *Own(static_cast<MeshFilter*>(Object::Produce(ClassID::kMeshFilter)));
	// The safe reader maps m_LodMesh/PPtr<LodMesh> onto m_Mesh through the conversions
	// MeshFilter::InitializeClass registered.
	SafeReadObject(readFilter, tree, bytes);
	EXPECT_EQ(PPtr<Mesh>(&mesh), readFilter.GetSharedMesh());

	SkinnedMeshRenderer& skinned = *Own(static_cast<SkinnedMeshRenderer*>(Object::Produce(ClassID::kSkinnedMeshRenderer)));
	skinned.SetMesh(&mesh);
	skinned.SetDisableAnimationWhenOffscreen(AnimationPPtr::FromInstanceID(animation.GetInstanceID()));
	// Regenerated for the skinned renderer, which overwrites the filter's tree.
	GenerateTypeTree(skinned, &tree, 0);
	RenameField(tree, "m_Mesh", "m_LodMesh", "PPtr<LodMesh>");
	// A second renamed field in the same tree checks both conversions in one read.
	RenameField(tree, "m_DisableAnimationWhenOffscreen", "m_Animation", "PPtr<Animation>");
	WriteObjectToVector(skinned, &bytes, 0);
	SkinnedMeshRenderer& readSkinned = *Own(static_cast<SkinnedMeshRenderer*>(Object::Produce(ClassID::kSkinnedMeshRenderer)));
	SafeReadObject(readSkinned, tree, bytes);
	// The read sets only the reference, so the resolved mesh is updated before GetMesh is
	// compared.
	readSkinned.UpdateCachedMesh();
	EXPECT_EQ(&mesh, readSkinned.GetMesh());
	EXPECT_EQ(animation.GetInstanceID(), readSkinned.GetDisableAnimationWhenOffscreen().GetInstanceID());
}

TEST_F(MeshFilterTest, ALostMeshDrawsNothingAndGivesAZeroBox)
{
	Mesh& mesh = MakeBox(Vector3f(1, 2, 3));
	Vorlan::GameObject& go = MakeObject("object", { ClassID::kMeshFilter, ClassID::kMeshRenderer });
	Get<MeshFilter>(go).SetSharedMesh(&mesh);
	MeshRenderer& renderer = Get<MeshRenderer>(go);
	AABB box;
	renderer.GetLocalAABB(box);
	// MakeBox's half extents (1,2,3) become the bounds' extent.
	ExpectNear(box.m_Extent, Vector3f(1, 2, 3), 1e-5F);

	// Destroying the mesh tells its users, which clears the renderer's cached pointer.
	DestroyObject(&mesh);
	EXPECT_EQ(nullptr, renderer.GetCachedMesh());
	// Render returns before drawing when the cached mesh is null.
	renderer.Render(0);
	EXPECT_TRUE(TakeDrawnIndexCounts().empty());
	renderer.GetLocalAABB(box);
	// Tolerance 0: GetLocalAABB builds this box from exact zeros.
	ExpectNear(box.m_Center, Vector3f::zero, 0.0F);
	ExpectNear(box.m_Extent, Vector3f::zero, 0.0F);
}

TEST_F(MeshFilterTest, AGameObjectsBoxIsItsRenderersOrElseItsMeshs)
{
	Mesh& mesh = MakeBox(Vector3f(1, 2, 3));
	Vorlan::GameObject& go = MakeObject("object", { ClassID::kMeshFilter });
	// A local box ignores the transform, so the scale of 2 must not show up below.
	TransformOf(go).SetLocalScale(Vector3f(2, 2, 2));
	AABB box;
	// No renderer and no mesh yet, so there is no box at all.
	EXPECT_FALSE(CalculateLocalAABB(go, &box));
	Get<MeshFilter>(go).SetSharedMesh(&mesh);
	// With only a filter, the box comes from the mesh through GetMeshFilterLocalAABB.
	ASSERT_TRUE(CalculateLocalAABB(go, &box));
	ExpectNear(box.m_Extent, Vector3f(1, 2, 3), 1e-5F);

	// A visible renderer's box wins; an invisible one does not count.
	std::string error;
	MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponent(go, ClassID::kMeshRenderer, nullptr, &error));
	// New bounds: center (0,1,0) and extent 1 on each axis.
	mesh.SetBounds(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
	ASSERT_TRUE(CalculateWorldAABB(go, &box));
	ExpectNear(box.m_Center, Vector3f(0, 2, 0), 1e-5F);
	// World box under scale 2: center (0,1,0)*2 = (0,2,0), extent 1*2 = 2.
	ExpectNear(box.m_Extent, Vector3f(2, 2, 2), 1e-5F);
	// An invisible renderer is skipped, so the filter's mesh decides the box.
	renderer.SetVisible(false);
	Get<MeshFilter>(go).SetSharedMesh(&MakeBox(Vector3f(3, 3, 3)));
	// The renderer is pointed back at the 1x2x3 mesh, so an extent of 3,3,3 can only come from the
	// filter's mesh.
	renderer.SetSharedMesh(&mesh);
	ASSERT_TRUE(CalculateLocalAABB(go, &box));
	ExpectNear(box.m_Extent, Vector3f(3, 3, 3), 1e-5F);
}

class MeshRendererDrawTest : public MeshRendererTest
{
protected:
	// A renderer of a 1 x 2 x 3 box (half extents 0.5, 1, 1.5).
	MeshRenderer& MakeBoxRenderer(Vorlan::GameObject** outGo = nullptr)
	{
		// Kept so that tests can compare the scaled copy with its source.
		m_Mesh = &MakeBox(Vector3f(0.5F, 1.0F, 1.5F));
		Vorlan::GameObject& go = MakeObject("box", { ClassID::kMeshFilter, ClassID::kMeshRenderer });
		Get<MeshFilter>(go).SetSharedMesh(m_Mesh);
		if (outGo != nullptr)
			*outGo = &go;
		return Get<MeshRenderer>(go);
	}

	// A box renderer scaled by 2 and drawn once, so that it holds its hidden
	// scaled copy of the mesh.
	MeshRenderer& MakeScaledBoxRenderer(Vorlan::GameObject** outGo)
	{
		MeshRenderer& renderer = MakeBoxRenderer(outGo);
		TransformOf(**outGo).SetLocalScale(Vector3f(2, 2, 2));
		// Setting the scale only marks the copy due; this draw builds it.
		renderer.Render(0);
		return renderer;
	}

	Mesh* m_Mesh = nullptr;
};

TEST_F(MeshRendererDrawTest, EachMaterialDrawsItsSubMeshAndExtraMaterialsTheLast)
{
	// Two submeshes: faces 0-1 give 2*6 = 12 indices, and faces 2-5 give 4*6 = 24.
	Mesh& mesh = MakeBox(Vector3f(1, 1, 1), 2);
	ASSERT_EQ(12u, mesh.GetSubMesh(0).indexCount);
	ASSERT_EQ(24u, mesh.GetSubMesh(1).indexCount);
	Vorlan::GameObject& go = MakeObject("object", { ClassID::kMeshFilter, ClassID::kMeshRenderer });
	Get<MeshFilter>(go).SetSharedMesh(&mesh);
	MeshRenderer& renderer = Get<MeshRenderer>(go);
	// Three materials for two submeshes.
	renderer.SetMaterialCount(3);
	for (int material = 0; material < renderer.GetMaterialCount(); ++material)
		renderer.Render(material);
	// Material 2 has no submesh of its own and draws the last one, 24 indices.
	EXPECT_EQ((std::vector<int> { 12, 24, 24 }), TakeDrawnIndexCounts());
}

TEST_F(MeshRendererDrawTest, TheScaledCopyFollowsTheWorldScale)
{
	Vorlan::GameObject* go = nullptr;
	MeshRenderer& renderer = MakeBoxRenderer(&go);
	Transform& transform = TransformOf(*go);
	Vorlan::GameObject& parent = MakeObject("parent", {});
	// Vertex 0 is corner a = b = -1 of face +x: (1,-1,-1) times half (0.5,1,1.5) gives
	// (0.5,-1,-1.5). Its normal is (1,0,0).
	const Vector3f corner = m_Mesh->GetVertices()[0];
	const Vector3f normal = m_Mesh->GetTangentSpace()[0].normal;

	struct Case
	{
		const char* name;
		Vector3f parentScale;
		Vector3f scale;
		bool copied;
	};
	// Mirrored and non-uniform scales count as scale. A scale of 1.000001 must count as none and
	// leave no copy.
	const Case cases[] = {
		{ "unscaled", Vector3f(1, 1, 1), Vector3f(1, 1, 1), false },
		{ "uniform", Vector3f(1, 1, 1), Vector3f(2, 2, 2), true },
		{ "mirrored", Vector3f(1, 1, 1), Vector3f(-1, -1, -1), true },
		{ "non-uniform", Vector3f(1, 1, 1), Vector3f(2, 1, 0.5F), true },
		{ "unscaled again", Vector3f(1, 1, 1), Vector3f(1, 1, 1), false },
		{ "scaled by its parent", Vector3f(3, 3, 3), Vector3f(1, 1, 1), true },
		{ "within the tolerance of one", Vector3f(1, 1, 1), Vector3f(1.000001F, 1, 1), false },
	};
	int lastCopy = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		TransformOf(parent).SetLocalScale(c.parentScale);
		// Reparented only in the parent case, so every other case has a world scale equal to its
		// local scale.
		transform.SetParent(c.parentScale.x != 1.0F ? &TransformOf(parent) : nullptr, 0);
		transform.SetLocalScale(c.scale);
		renderer.Render(0);
		// Exactly one draw per case, with or without a copy.
		EXPECT_EQ(1u, TakeDrawnIndexCounts().size());
		Mesh* copy = renderer.GetScaledMesh();
		EXPECT_EQ(c.copied, copy != nullptr);
		// Going back to no scale after a scaled case must destroy the previous copy, not just stop
		// using it.
		if (!c.copied && lastCopy != 0)
		{
			EXPECT_EQ(nullptr, Object::IDToPointer(lastCopy)) << "the copy of the scaled transform is destroyed";
		}
		if (copy == nullptr)
			continue;
		lastCopy = copy->GetInstanceID();
		EXPECT_EQ(13, copy->GetHideFlags());
		// World scale is the local scale times the parent's uniform factor, for example 1 * 3 = 3
		// in the parent case.
		const Vector3f world = c.scale * c.parentScale.x;
		ExpectNear(copy->GetVertices()[0], Vector3f(corner.x * world.x, corner.y * world.y, corner.z * world.z), 1e-5F);
		// Normals scale by the inverse and are renormalized. For scale (2,1,0.5), normal (1,0,0)
		// becomes (0.5,0,0), which normalizes back to (1,0,0).
		const Vector3f expectedNormal = Normalize(Vector3f(normal.x / world.x, normal.y / world.y, normal.z / world.z));
		ExpectNear(copy->GetTangentSpace()[0].normal, expectedNormal, 1e-5F);
		// Indices are untouched: only vertices and normals differ in the copy.
		EXPECT_EQ(m_Mesh->GetIndexBuffer(), copy->GetIndexBuffer());
	}
}

TEST_F(MeshRendererDrawTest, MovingKeepsTheCopyWhileMeshEditsAndNewScalesRebuildIt)
{
	Vorlan::GameObject* go = nullptr;
	MeshRenderer& renderer = MakeScaledBoxRenderer(&go);
	Transform& transform = TransformOf(*go);
	Mesh* copy = renderer.GetScaledMesh();
	ASSERT_NE(nullptr, copy);
	const int copyID = copy->GetInstanceID();

	// A mark in the copy survives what does not rebuild it.
	std::vector<Vector3f> vertices = copy->GetVertices();
	const Vector3f mark(99, 99, 99);
	// Writes a sentinel into the copy's first vertex. Any rebuild overwrites it, so its survival
	// shows no rebuild happened.
	auto markCopy = [&] {
		std::vector<Vector3f> marked = renderer.GetScaledMesh()->GetVertices();
		marked[0] = mark;
		renderer.GetScaledMesh()->SetVertices(marked.data(), static_cast<unsigned>(marked.size()));
	};
	markCopy();
	// Position and rotation changes carry no scale bit, so they do not mark the copy due.
	transform.SetLocalPosition(Vector3f(5, 0, 0));
	transform.SetLocalRotationSafe(AxisAngleToQuaternion(Vector3f::yAxis, 1.0F));
	renderer.Render(0);
	renderer.Render(0);
	// After two draws the copy is the same object and still holds the mark.
	EXPECT_EQ(copyID, renderer.GetScaledMesh()->GetInstanceID());
	ExpectNear(renderer.GetScaledMesh()->GetVertices()[0], mark, 0.0F);

	// Editing the mesh rebuilds the copy at the next draw.
	std::vector<Vector3f> edited = m_Mesh->GetVertices();
	edited[0] = Vector3f(1, 1, 1);
	// The edit reaches the renderer, which is on the mesh's user list, and marks the copy due.
	m_Mesh->SetVertices(edited.data(), static_cast<unsigned>(edited.size()));
	renderer.Render(0);
	EXPECT_EQ(copyID, renderer.GetScaledMesh()->GetInstanceID());
	// Edited vertex (1,1,1) times scale 2 gives (2,2,2), written into the same copy object.
	ExpectNear(renderer.GetScaledMesh()->GetVertices()[0], Vector3f(2, 2, 2), 1e-5F);

	// So does a new scale.
	markCopy();
	transform.SetLocalScale(Vector3f(3, 3, 3));
	renderer.Render(0);
	// Vertex (1,1,1) times the new scale 3 gives (3,3,3).
	ExpectNear(renderer.GetScaledMesh()->GetVertices()[0], Vector3f(3, 3, 3), 1e-5F);

	// And a new mesh.
	markCopy();
	// A new mesh through the filter makes UpdateCachedMesh mark the copy due.
	Get<MeshFilter>(*go).SetSharedMesh(&MakeBox(Vector3f(1, 1, 1)));
	renderer.Render(0);
	// Compared with the new mesh's vertex times the scale of 3 that is still set.
	ExpectNear(renderer.GetScaledMesh()->GetVertices()[0], renderer.GetCachedMesh()->GetVertices()[0] * 3.0F, 1e-5F);
}

TEST_F(MeshRendererDrawTest, TheCopyOfANonUniformlyScaledRendererIsDestroyedWithIt)
{
	for (bool destroyGameObject : { false, true })
	{
		SCOPED_TRACE(destroyGameObject ? "with its game object" : "alone");
		Vorlan::GameObject* go = nullptr;
		MeshRenderer& renderer = MakeBoxRenderer(&go);
		// A non-uniform scale also needs a copy.
		TransformOf(*go).SetLocalScale(Vector3f(1, 2, 3));
		renderer.Render(0);
		ASSERT_NE(nullptr, renderer.GetScaledMesh());
		const int copyID = renderer.GetScaledMesh()->GetInstanceID();
		if (destroyGameObject)
			DestroyObject(go);
		else
			DestroyObject(&renderer);
		// Both paths reach the renderer's destructor, which destroys the copy.
		EXPECT_EQ(nullptr, Object::IDToPointer(copyID));
		// The mesh no longer tells the destroyed renderer of its edits.
		m_Mesh->RecalculateBounds();
	}
}

// Scripts can find every mesh, the hidden scaled copy too, and destroy it:
// the renderer then makes itself a new copy rather than use the old one.
TEST_F(MeshRendererDrawTest, AScaledCopyDestroyedFromOutsideIsMadeAgain)
{
	struct Case
	{
		const char* name;
		Vector3f scaleAfter;
		bool destroyRenderer;
	};
	const Case cases[] = {
		{ "drawn again", Vector3f(2, 2, 2), false },
		{ "rescaled", Vector3f(3, 3, 3), false },
		{ "unscaled", Vector3f(1, 1, 1), false },
		{ "renderer destroyed", Vector3f(2, 2, 2), true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Vorlan::GameObject* go = nullptr;
		MeshRenderer& renderer = MakeScaledBoxRenderer(&go);
		Transform& transform = TransformOf(*go);
		ASSERT_NE(nullptr, renderer.GetScaledMesh());
		const int oldID = renderer.GetScaledMesh()->GetInstanceID();
		// Destroyed from outside, so the renderer still holds the instance ID of an object that is
		// gone.
		DestroyObject(renderer.GetScaledMesh());
		ASSERT_EQ(nullptr, Object::IDToPointer(oldID));
		// GetScaledMesh resolves the ID, so it reports null instead of the destroyed object.
		EXPECT_EQ(nullptr, renderer.GetScaledMesh());
		TakeDrawnIndexCounts();

		if (c.destroyRenderer)
		{
			// The destructor has to cope with the ID of the already destroyed copy.
			DestroyObject(&renderer);
			continue;
		}
		// Drawn again with nothing changed, the copy is not even due.
		if (c.scaleAfter.x != 2.0F)
			transform.SetLocalScale(c.scaleAfter);
		// In the drawn-again case the dirty flag is clear. A set ID with no object behind it is
		// what makes MeshToDraw build the copy again.
		renderer.Render(0);
		// 36 indices: all six faces in the single submesh.
		EXPECT_EQ((std::vector<int> { 36 }), TakeDrawnIndexCounts());
		Mesh* copy = renderer.GetScaledMesh();
		if (c.scaleAfter.x == 1.0F)
		{
			EXPECT_EQ(nullptr, copy);
			continue;
		}
		ASSERT_NE(nullptr, copy);
		// A new object, not the destroyed one brought back.
		EXPECT_NE(oldID, copy->GetInstanceID());
		EXPECT_EQ(13, copy->GetHideFlags());
		ExpectNear(copy->GetVertices()[0], m_Mesh->GetVertices()[0] * c.scaleAfter.x, 1e-5F);
		const int copyID = copy->GetInstanceID();
		// Destroying the game object destroys the new copy along with the renderer.
		DestroyObject(go);
		EXPECT_EQ(nullptr, Object::IDToPointer(copyID));
	}
	// None of these cases may log anything.
	EXPECT_EQ(0, m_Log.Count());
}

// A script can also hand the renderer its own scaled copy as its mesh;
// dropping the copy when the scale goes back to one then takes the mesh
// with it, and the renderer draws nothing rather than a null mesh.
TEST_F(MeshRendererDrawTest, ARendererGivenItsOwnScaledCopyDrawsNothingOnceTheCopyIsDropped)
{
	Vorlan::GameObject* go = nullptr;
	MeshRenderer& renderer = MakeScaledBoxRenderer(&go);
	Transform& transform = TransformOf(*go);
	Mesh* copy = renderer.GetScaledMesh();
	ASSERT_NE(nullptr, copy);
	const int copyID = copy->GetInstanceID();
	// The filter passes the renderer's own copy back to it as its mesh.
	Get<MeshFilter>(*go).SetSharedMesh(copy);
	ASSERT_EQ(copy, renderer.GetCachedMesh());
	renderer.Render(0);
	TakeDrawnIndexCounts();

	// Back to scale one, so the next draw destroys the copy, which is also the mesh.
	transform.SetLocalScale(Vector3f(1, 1, 1));
	renderer.Render(0);
	EXPECT_EQ(nullptr, Object::IDToPointer(copyID));
	// The deleted-mesh message has cleared the cached pointer.
	EXPECT_EQ(nullptr, renderer.GetCachedMesh());
	EXPECT_TRUE(TakeDrawnIndexCounts().empty());
	// Later draws return at the null check and draw nothing.
	renderer.Render(0);
	EXPECT_TRUE(TakeDrawnIndexCounts().empty());
	EXPECT_EQ(0, m_Log.Count());
}

TEST_F(MeshRendererDrawTest, TheScenesBoxFollowsANewMesh)
{
	Vorlan::Scene* scene = static_cast<Vorlan::Scene*>(Object::Produce(ClassID::kScene));
	// The scene manager is installed by hand so that UpdateAllRenderers gives the renderer a scene
	// node.
	GetManagerContext().m_Managers[ManagerContext::kScene] = scene;
	Vorlan::GameObject* go = nullptr;
	MeshRenderer& renderer = MakeBoxRenderer(&go);
	Renderer::UpdateAllRenderers();
	ASSERT_NE(nullptr, renderer.GetSceneNode());
	ExpectNear(renderer.GetSceneNode()->worldBounds.m_Extent, Vector3f(0.5F, 1, 1.5F), 1e-5F);

	// UpdateCachedMesh calls BoundsChanged for the new mesh, so the next update replaces the
	// 0.5,1,1.5 extent.
	Get<MeshFilter>(*go).SetSharedMesh(&MakeBox(Vector3f(4, 4, 4)));
	Renderer::UpdateAllRenderers();
	ExpectNear(renderer.GetSceneNode()->worldBounds.m_Extent, Vector3f(4, 4, 4), 1e-5F);

	// Editing the mesh's bounds moves the box too.
	renderer.GetCachedMesh()->SetBounds(AABB(Vector3f(1, 0, 0), Vector3f(2, 2, 2)));
	Renderer::UpdateAllRenderers();
	ExpectNear(renderer.GetSceneNode()->worldBounds.m_Center, Vector3f(1, 0, 0), 1e-5F);
	ExpectNear(renderer.GetSceneNode()->worldBounds.m_Extent, Vector3f(2, 2, 2), 1e-5F);

	// The game object goes first, then the manager slot is cleared, and only then is the scene
	// destroyed.
	DestroyObject(go);
	GetManagerContext().m_Managers[ManagerContext::kScene] = nullptr;
	DestroyObject(scene);
}
}
