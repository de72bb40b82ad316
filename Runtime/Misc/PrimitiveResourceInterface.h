#pragma once
// The built-in mesh and material of the primitives that CreatePrimitive
// makes (GameObjectUtility.h), which the mesh, render and resource
// subsystems provide: the mesh classes' registration installs the
// implementation. Until then the primitives keep null references, as with a
// missing built-in resource.
#include <string>

#include "Runtime/Utilities/Service.h"

namespace Vorlan
{
class Component;
}

class PrimitiveResourceInterface
{
public:
	virtual ~PrimitiveResourceInterface() {}
	// The mesh filter's shared mesh becomes the built-in mesh of that name
	// (hide flags 15), or null when there is none.
	virtual void SetBuiltinMesh(Vorlan::Component& meshFilter, const std::string& meshName) { (void)meshFilter, (void)meshName; }
	// The renderer's material 0 becomes the built-in material of that name.
	virtual void SetBuiltinMaterial(Vorlan::Component& renderer, const std::string& materialName) { (void)renderer, (void)materialName; }
};
