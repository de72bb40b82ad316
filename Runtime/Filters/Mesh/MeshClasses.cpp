#include "Runtime/Filters/Mesh/MeshClasses.h"

#include "Runtime/Filters/Mesh/Filter.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

void RegisterMeshClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Mesh, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
}
