/*
 * Registers the mesh classes at start-up and installs two services through which engine code
 * reaches renderers and mesh filters by abstract interfaces only. RegisterMeshClasses expands the
 * class table once and keeps only the rows whose home is Mesh. It then installs two file-scope
 * objects, one for game-object bounds and one for primitive resources. The services point at these
 * statics, which outlive every caller.
 */
#include "Runtime/Filters/Mesh/MeshClasses.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Filter.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Misc/PrimitiveResourceInterface.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// What a game object's bounds read of its renderer and its mesh filter.
class MeshBounds : public GameObjectBoundsInterface
{
public:
	bool IsRendererVisible(Vorlan::Component& renderer) override { return static_cast<Renderer&>(renderer).GetVisible(); }
	void GetRendererLocalAABB(Vorlan::Component& renderer, AABB& out) override { static_cast<Renderer&>(renderer).GetLocalAABB(out); }
	void GetRendererWorldAABB(Vorlan::Component& renderer, AABB& out) override { static_cast<Renderer&>(renderer).GetWorldAABB(out); }
	// Returns false when the filter has no mesh, so bounds code can try something else. Otherwise
	// it copies the mesh's own untransformed bounds.
	bool GetMeshFilterLocalAABB(Vorlan::Component& meshFilter, AABB& out) override
	{
		Mesh* mesh = static_cast<MeshFilter&>(meshFilter).GetSharedMesh();
		if (mesh == nullptr)
			return false;
		out = mesh->GetBounds();
		return true;
	}
};

// The built-in mesh and material of created primitives, hide flags 15.
class PrimitiveResources : public PrimitiveResourceInterface
{
public:
	void SetBuiltinMesh(Vorlan::Component& meshFilter, const std::string& meshName) override
	{
		Object* mesh = GetBuiltinResourceManager().GetResource(ClassID::kMesh, meshName, 15);
		static_cast<MeshFilter&>(meshFilter).SetSharedMesh(static_cast<Mesh*>(mesh));
	}
	void SetBuiltinMaterial(Vorlan::Component& renderer, const std::string& materialName) override
	{
		Object* material = GetBuiltinResourceManager().GetResource(ClassID::kMaterial, materialName, 15);
		Renderer& target = static_cast<Renderer&>(renderer);
		// A renderer with no material slots gets one, so slot 0 exists for SetMaterial. Existing
		// slots are kept, and only the first one is replaced.
		if (target.GetMaterialCount() == 0)
			target.SetMaterialCount(1);
		target.SetMaterial(static_cast<Vorlan::Material*>(material), 0);
	}
};

MeshBounds gMeshBounds;
PrimitiveResources gPrimitiveResources;
}

void RegisterMeshClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Mesh, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	// Both installs pass addresses of the file-scope objects above, so the services never own or
	// free them.
	Service<GameObjectBoundsInterface>::Install(&gMeshBounds);
	Service<PrimitiveResourceInterface>::Install(&gPrimitiveResources);
}
