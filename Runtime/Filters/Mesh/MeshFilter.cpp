/*
 * Keeps a mesh filter's mesh reference and pushes it to its game object's MeshRenderer and mesh
 * particle emitter. AssignMeshToRenderer runs on load, on the component-added message registered
 * in InitializeClass, and on direct calls; it sets only the targets that hold another mesh.
 * SetSharedMesh pushes unconditionally and marks the filter dirty. GetInstantiatedMesh replaces
 * the reference with a per-filter copy through SetSharedMesh, so the renderer and emitter follow.
 */
#include "Runtime/Filters/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Particles/ParticleInterface.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
void DidAddComponentHandler(void* receiver, int, MessageData&)
{
	static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

MeshRenderer* RendererOf(Vorlan::GameObject& go)
{
	return static_cast<MeshRenderer*>(go.QueryComponentImplementation(ClassID::kMeshRenderer));
}
}

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

MeshFilter::MeshFilter(ObjectCreationMode mode)
	: Vorlan::Component(mode)
{
}

MeshFilter::~MeshFilter()
{
}

void MeshFilter::InitializeClass()
{
	// Lets files that stored the field as m_LodMesh, of type PPtr<LodMesh>, load into m_Mesh.
	SafeBinaryRead::RegisterAllowNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
	// Adding any component to a filter's game object reruns the push, so a renderer added after
	// the filter still gets the mesh.
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kMeshFilter, Vorlan::kDidAddComponent, &DidAddComponentHandler, nullptr);
}

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	AssignMeshToRenderer();
}

void MeshFilter::AssignMeshToRenderer()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go == nullptr)
		return;
	MeshRenderer* renderer = RendererOf(*go);
	if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
		renderer->SetSharedMesh(m_Mesh);
	// The renderer's update may have run handlers: look the emitter up anew.
	go = GetGameObjectPtr();
	if (go == nullptr)
		return;
	if (Vorlan::Component* emitter = go->QueryComponentImplementation(ClassID::kMeshParticleEmitter))
	{
		ParticleInterface& particles = Service<ParticleInterface>::Get();
		// Compared first, so an emitter that already holds the mesh is not set again.
		if (particles.GetEmitterMesh(*emitter) != m_Mesh)
			particles.SetEmitterMesh(*emitter, m_Mesh);
	}
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
	m_Mesh = mesh;
	if (Vorlan::GameObject* go = GetGameObjectPtr())
	{
		if (MeshRenderer* renderer = RendererOf(*go))
			renderer->SetSharedMesh(m_Mesh);
		if (Vorlan::Component* emitter = go->QueryComponentImplementation(ClassID::kMeshParticleEmitter))
			Service<ParticleInterface>::Get().SetEmitterMesh(*emitter, m_Mesh);
	}
	SetDirty();
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
	Mesh* shared = m_Mesh;
	Mesh* instance = Mesh::GetInstantiatedMesh(shared, *this);
	// Writes back only when a different mesh came back. A repeated call that returns the filter's
	// existing copy then neither re-pushes it nor marks the filter dirty.
	if (PPtr<Mesh>(instance) != m_Mesh)
		SetSharedMesh(instance);
	return instance;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh)
{
	SetSharedMesh(mesh);
}
