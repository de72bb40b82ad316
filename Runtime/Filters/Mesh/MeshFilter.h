#pragma once
// MeshFilter: names the mesh its game object shows. It owns the choice: when
// its mesh is set or loaded, or a component is added to its game object, it
// pushes the reference into the game object's MeshRenderer (and the mesh
// particle emitter, which emits from the same mesh). It owns no mesh itself
// (an instantiated copy is owned by whoever destroys it).
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

class MeshFilter : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(MeshFilter, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(MeshFilter)

	// No mesh.
	explicit MeshFilter(ObjectCreationMode mode);
	~MeshFilter() override;

	// The old stored names ("m_LodMesh", "PPtr<LodMesh>") and the
	// component-added handler.
	static void InitializeClass();
	static void CleanupClass() {}

	// Hands the loaded mesh to the renderer.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
	// Stores the reference and hands it to the game object's renderer and
	// emitter, whether or not they hold it already; marks the filter
	// changed. A filter not on a game object only stores it.
	void SetSharedMesh(PPtr<Mesh> mesh);
	// The filter's own copy of its mesh ("<name> Instance"), made on the
	// first call and made the shared mesh of filter, renderer and emitter.
	Mesh* GetInstantiatedMesh();
	void SetInstantiatedMesh(Mesh* mesh);
	// Pushes the reference into the renderer and the emitter where they
	// hold another one.
	void AssignMeshToRenderer();

private:
	PPtr<Mesh> m_Mesh;
};

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Mesh, "m_Mesh", 2050);
}
