#include "Runtime/Shaders/BuiltinMaterial.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The hide flags of the engine's own objects: not shown, not saved.
const int kBuiltinHideFlags = 13;
}

Vorlan::Material* BuiltinMaterial::Get(const char* shaderText)
{
	if (Vorlan::Material* material = Find())
		return material;
	return Make(shaderText);
}

Vorlan::Material* BuiltinMaterial::Find() const
{
	Object* material = Object::IDToPointer(m_MaterialID);
	if (material == nullptr || !material->IsDerivedFrom(ClassID::kMaterial) || Object::IDToPointer(m_ShaderID) == nullptr)
		return nullptr;
	return static_cast<Vorlan::Material*>(material);
}

Shader* BuiltinMaterial::FindShader() const
{
	return Find() != nullptr ? static_cast<Shader*>(Object::IDToPointer(m_ShaderID)) : nullptr;
}

Vorlan::Material* BuiltinMaterial::Make(const char* shaderText)
{
	// Whatever is left of an earlier pair goes first, so none is kept alive
	// without an owner.
	Destroy();
	Vorlan::Material* material = Vorlan::Material::CreateMaterial(shaderText, kBuiltinHideFlags);
	m_MaterialID = material->GetInstanceID();
	m_ShaderID = material->GetShaderPtr() != nullptr ? material->GetShaderPtr()->GetInstanceID() : 0;
	return material;
}

void BuiltinMaterial::Destroy()
{
	for (int id : { m_MaterialID, m_ShaderID })
	{
		if (Object* object = Object::IDToPointer(id))
			DestroyObject(object);
	}
	m_MaterialID = 0;
	m_ShaderID = 0;
}
