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
	, m_ScaledMesh(nullptr)
	, m_ScaledMeshDirty(true)
{
}

MeshRenderer::~MeshRenderer()
{
	DestroyObject(m_ScaledMesh);
	m_ScaledMesh = nullptr;
	m_MeshNode.RemoveFromList();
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
	if (!m_ScaledMeshDirty)
		return m_ScaledMesh != nullptr ? m_ScaledMesh : m_CachedMesh;
	m_ScaledMeshDirty = false;
	Vorlan::GameObject* go = GetGameObjectPtr();
	Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	Matrix4x4f scaleOnly;
	const int type = transform != nullptr ? CalculateScaleOnlyTransform(*transform, scaleOnly) : kNoScaleTransform;
	if ((type & kScaleTransformMask) != 0)
	{
		if (m_ScaledMesh == nullptr)
		{
			m_ScaledMesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
			m_ScaledMesh->SetHideFlags(13);
		}
		CopyMesh(*m_CachedMesh, scaleOnly, *m_ScaledMesh);
		return m_ScaledMesh;
	}
	DestroyObject(m_ScaledMesh);
	m_ScaledMesh = nullptr;
	return m_CachedMesh;
}

void MeshRenderer::Render(int subsetIndex)
{
	if (m_CachedMesh == nullptr)
		return;
	DrawUtil::DrawMeshRaw(*MeshToDraw(), subsetIndex);
}
