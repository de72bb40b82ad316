/*
 * Implements the mesh renderer. It keeps a resolved pointer to its mesh, joins that mesh's user
 * list, and draws either the mesh or a hidden copy with the transform's scale baked in. Four
 * message handlers turn game-object messages into calls that mark state: transform changes, bounds
 * edits, mesh deletion and mesh edits. UpdateCachedMesh must follow any change of m_Mesh, because
 * Render and GetLocalAABB read only m_CachedMesh. MeshToDraw runs at each draw and keeps, rebuilds
 * or destroys the copy, which it tracks by instance ID.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
MeshRenderer& Receiver(void* receiver)
{
	return *static_cast<MeshRenderer*>(receiver);
}

void TransformChangedHandler(void* receiver, int, MessageData& data)
{
	MeshRenderer& renderer = Receiver(receiver);
	renderer.TransformChanged();
	// Only a change that carries the scale bit marks the copy due. Moves and rotations reach just
	// TransformChanged.
	if ((data.GetData<int>() & Transform::kChangedScale) != 0)
		renderer.ScaleChanged();
}

void DidModifyBoundsHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).BoundsChanged();
}

void DidDeleteMeshHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).DidDeleteMesh();
}

void DidModifyMeshHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).DidModifyMesh();
}
}

IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

MeshRenderer::MeshRenderer(ObjectCreationMode mode)
	: Renderer(mode)
	, m_CachedMesh(nullptr)
	, m_ScaledMeshID(0)
	, m_ScaledMeshDirty(true)
{
}

MeshRenderer::~MeshRenderer()
{
	// Resolved by ID, so a copy that a script has already destroyed is skipped rather than
	// destroyed twice.
	if (Object* copy = Object::IDToPointer(m_ScaledMeshID))
		DestroyObject(copy);
	m_ScaledMeshID = 0;
	// Leaving the mesh's user list stops the mesh from messaging a destroyed renderer.
	m_MeshNode.RemoveFromList();
}

Mesh* MeshRenderer::GetScaledMesh() const
{
	return static_cast<Mesh*>(Object::IDToPointer(m_ScaledMeshID));
}

void MeshRenderer::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kMeshRenderer, kTransformChanged, &TransformChangedHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kMeshRenderer, kDidModifyBounds, &DidModifyBoundsHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kMeshRenderer, kDidDeleteMesh, &DidDeleteMeshHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kMeshRenderer, kDidModifyMesh, &DidModifyMeshHandler, nullptr);
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Renderer::AwakeFromLoad(mode);
	UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
	m_Mesh = mesh;
	UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
	Mesh* mesh = m_Mesh;
	// Same mesh: nothing to do, and the copy keeps whatever dirty state it had.
	if (mesh == m_CachedMesh)
		return;
	m_CachedMesh = mesh;
	m_ScaledMeshDirty = true;
	m_MeshNode.RemoveFromList();
	if (mesh != nullptr)
		mesh->AddObjectUser(m_MeshNode);
	// The box the scene holds was the old mesh's.
	BoundsChanged();
}

void MeshRenderer::GetLocalAABB(AABB& out)
{
	if (m_CachedMesh != nullptr)
		out = m_CachedMesh->GetBounds();
	else
		out = AABB(Vector3f::zero, Vector3f::zero);
}

Mesh* MeshRenderer::MeshToDraw()
{
	Mesh* copy = GetScaledMesh();
	// A copy destroyed from outside is made again, whether or not it was due.
	if (!m_ScaledMeshDirty && (copy != nullptr || m_ScaledMeshID == 0))
		return copy != nullptr ? copy : m_CachedMesh;
	// Cleared before the work, so later draws skip it until a message or a new mesh marks it
	// again.
	m_ScaledMeshDirty = false;
	Vorlan::GameObject* go = GetGameObjectPtr();
	Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	Matrix4x4f scaleOnly;
	// Without a game object or transform, this counts as no scale and the mesh is drawn as is.
	const int type = transform != nullptr ? CalculateScaleOnlyTransform(*transform, scaleOnly) : kNoScaleTransform;
	if ((type & kScaleTransformMask) != 0)
	{
		if (copy == nullptr)
		{
			copy = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
			copy->SetHideFlags(13);
			m_ScaledMeshID = copy->GetInstanceID();
		}
		// An existing copy is overwritten in place, so its instance ID stays the same across
		// rebuilds.
		CopyMesh(*m_CachedMesh, scaleOnly, *copy);
		return copy;
	}
	// No scale: any copy is destroyed and the ID reset. If the cached mesh was that copy, the
	// deleted-mesh message has cleared m_CachedMesh, and null is returned.
	if (copy != nullptr)
		DestroyObject(copy);
	m_ScaledMeshID = 0;
	return m_CachedMesh;
}

void MeshRenderer::Render(int subsetIndex)
{
	if (m_CachedMesh == nullptr)
		return;
	// Dropping the scaled copy may take the mesh with it (a script can make
	// the copy the renderer's own mesh).
	if (Mesh* mesh = MeshToDraw())
		DrawUtil::DrawMeshRaw(*mesh, subsetIndex);
}
