// The native side of the internal calls of VorlanEngine.Renderer and
// SkinnedMeshRenderer. Reading material or materials gives the renderer its
// own copies of the materials it draws with; the shared variants read and
// write the assets themselves.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Material slot index resolved; null for an empty slot or a material that
// is gone.
Vorlan::Material* MaterialAt(const Renderer& renderer, int index)
{
	return renderer.GetMaterial(index);
}

// The renderer's own copy of the material in slot index (a copy of the
// default material for an empty slot), stored into the slot when it is new.
Vorlan::Material* InstantiateSlot(Renderer& renderer, int index)
{
	Vorlan::Material* shared = MaterialAt(renderer, index);
	Vorlan::Material* instance = Vorlan::Material::GetInstantiatedMaterial(shared, renderer);
	if (instance != shared)
		renderer.SetMaterial(PPtr<Vorlan::Material>(instance), index);
	return instance;
}

// The materials of the array, each resolved (0 when it is null or gone), as
// the renderer's whole list. A null array raises before anything changes.
void SetMaterialsFromArray(Reference<Renderer> self, MonoArray* value)
{
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return;
	const int count = static_cast<int>(mono_array_length(value));
	renderer->SetMaterialCount(count);
	for (int i = 0; i < count; ++i)
		renderer->SetMaterial(PPtr<Vorlan::Material>(ResolveWrapperAs<Vorlan::Material>(mono_array_get(value, MonoObject*, i))), i);
}

// The argument's instance ID, unresolved, into slot 0; the other slots keep
// their materials.
void SetFirstMaterial(Reference<Renderer> self, MonoObject* value)
{
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return;
	renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
	renderer->SetMaterial(PPtr<Vorlan::Material>::FromInstanceID(WrapperInstanceIDOrZero(value)), 0);
}
}

MonoBoolean Renderer_GetEnabled(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	return renderer != nullptr && renderer->GetEnabled();
}

void Renderer_SetEnabled(Reference<Renderer> self, MonoBoolean value)
{
	if (Renderer* renderer = self.GetReference())
		renderer->SetEnabled(value != 0);
}

MonoBoolean Renderer_GetCastShadows(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	return renderer != nullptr && renderer->GetCastShadows();
}

void Renderer_SetCastShadows(Reference<Renderer> self, MonoBoolean value)
{
	if (Renderer* renderer = self.GetReference())
		renderer->SetCastShadows(value != 0);
}

MonoBoolean Renderer_GetReceiveShadows(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	return renderer != nullptr && renderer->GetReceiveShadows();
}

void Renderer_SetReceiveShadows(Reference<Renderer> self, MonoBoolean value)
{
	if (Renderer* renderer = self.GetReference())
		renderer->SetReceiveShadows(value != 0);
}

int Renderer_GetLightmapIndex(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	return renderer != nullptr ? renderer->GetLightmapIndexInt() : -1;
}

void Renderer_SetLightmapIndex(Reference<Renderer> self, int value)
{
	if (Renderer* renderer = self.GetReference())
		renderer->SetLightmapIndexInt(value);
}

Vector4f Renderer_GetLightmapTilingOffset(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	return renderer != nullptr ? renderer->GetLightmapTilingOffset() : Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
}

void Renderer_SetLightmapTilingOffset(Reference<Renderer> self, Vector4f value)
{
	if (Renderer* renderer = self.GetReference())
		renderer->SetLightmapTilingOffset(value);
}

MonoBoolean Renderer_IsVisibleInScene(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	return renderer != nullptr && renderer->IsVisibleInScene();
}

// The world box of the renderer's game object; a zero box without one.
AABB Renderer_Get_Custom_PropBounds(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	Vorlan::GameObject* gameObject = renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr;
	return gameObject != nullptr ? CalculateWorldAABB(*gameObject) : AABB(Vector3f::zero, Vector3f::zero);
}

MonoObject* Renderer_Get_Custom_PropSharedMaterial(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr || renderer->GetMaterialCount() <= 0)
		return nullptr;
	return ObjectToMonoObjectImpl(MaterialAt(*renderer, 0));
}

MonoArray* Renderer_Get_Custom_PropSharedMaterials(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return nullptr;
	const int count = renderer->GetMaterialCount();
	MonoArray* array = NewObjectArray(ClassID::kMaterial, static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		SetObjectArrayElement(array, static_cast<size_t>(i), MaterialAt(*renderer, i));
	return array;
}

void Renderer_Set_Custom_PropSharedMaterial(Reference<Renderer> self, MonoObject* value)
{
	SetFirstMaterial(self, value);
}

void Renderer_Set_Custom_PropMaterial(Reference<Renderer> self, MonoObject* value)
{
	SetFirstMaterial(self, value);
}

void Renderer_Set_Custom_PropSharedMaterials(Reference<Renderer> self, MonoArray* value)
{
	SetMaterialsFromArray(self, value);
}

void Renderer_Set_Custom_PropMaterials(Reference<Renderer> self, MonoArray* value)
{
	SetMaterialsFromArray(self, value);
}

// The renderer's own copy of its first material, made on the first read
// (named with " (Instance)"); a renderer without materials gets a copy of
// the default material in a new first slot.
MonoObject* Renderer_Get_Custom_PropMaterial(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return nullptr;
	Vorlan::Material* shared = renderer->GetMaterialCount() > 0 ? MaterialAt(*renderer, 0) : nullptr;
	Vorlan::Material* instance = Vorlan::Material::GetInstantiatedMaterial(shared, *renderer);
	if (instance != shared)
	{
		renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
		renderer->SetMaterial(PPtr<Vorlan::Material>(instance), 0);
	}
	return ObjectToMonoObjectImpl(instance);
}

// Every slot's own copy; a material shared by two slots gives two copies.
MonoArray* Renderer_Get_Custom_PropMaterials(Reference<Renderer> self)
{
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return nullptr;
	const int count = renderer->GetMaterialCount();
	MonoArray* array = NewObjectArray(ClassID::kMaterial, static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		SetObjectArrayElement(array, static_cast<size_t>(i), InstantiateSlot(*renderer, i));
	return array;
}

// Draws the part of the renderer that uses material slot `material` at
// once, placed by the renderer's transform, with the pass set up last. A
// negative slot names no part: it raises System.IndexOutOfRangeException
// before anything is drawn.
void Renderer_CUSTOM_Render(Reference<Renderer> self, int material)
{
	Renderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return;
	if (material < 0)
	{
		RaiseOutOfRangeException("Material index out of range.");
		return;
	}
	Vorlan::GameObject* gameObject = renderer->GetGameObjectPtr();
	Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	GfxDevice& device = GetGfxDevice();
	device.PushMatrix();
	if (transform != nullptr)
		GLSetupMatrix(*transform);
	renderer->Render(material);
	device.PopMatrix();
}

// ---------------------------------------------------------------------------
// SkinnedMeshRenderer

// Bones per vertex; 0 chooses by the mesh.
int SkinnedMeshRenderer_GetQuality(Reference<SkinnedMeshRenderer> self)
{
	SkinnedMeshRenderer* renderer = self.GetReference();
	return renderer != nullptr ? renderer->GetQuality() : 0;
}

void SkinnedMeshRenderer_SetQuality(Reference<SkinnedMeshRenderer> self, int value)
{
	if (SkinnedMeshRenderer* renderer = self.GetReference())
		renderer->SetQuality(value);
}

MonoBoolean SkinnedMeshRenderer_GetSkinNormals(Reference<SkinnedMeshRenderer> self)
{
	SkinnedMeshRenderer* renderer = self.GetReference();
	return renderer != nullptr && renderer->GetSkinNormals();
}

void SkinnedMeshRenderer_SetSkinNormals(Reference<SkinnedMeshRenderer> self, MonoBoolean value)
{
	if (SkinnedMeshRenderer* renderer = self.GetReference())
		renderer->SetSkinNormals(value != 0);
}

MonoBoolean SkinnedMeshRenderer_GetUpdateWhenOffscreen(Reference<SkinnedMeshRenderer> self)
{
	SkinnedMeshRenderer* renderer = self.GetReference();
	return renderer != nullptr && renderer->GetUpdateWhenOffscreen();
}

void SkinnedMeshRenderer_SetUpdateWhenOffscreen(Reference<SkinnedMeshRenderer> self, MonoBoolean value)
{
	if (SkinnedMeshRenderer* renderer = self.GetReference())
		renderer->SetUpdateWhenOffscreen(value != 0);
}

MonoObject* SkinnedMeshRenderer_GetMesh(Reference<SkinnedMeshRenderer> self)
{
	SkinnedMeshRenderer* renderer = self.GetReference();
	return renderer != nullptr ? ObjectToMonoObjectImpl(renderer->GetMesh()) : nullptr;
}

// A mesh that cannot be resolved leaves the renderer without one.
void SkinnedMeshRenderer_SetMesh(Reference<SkinnedMeshRenderer> self, MonoObject* value)
{
	if (SkinnedMeshRenderer* renderer = self.GetReference())
		renderer->SetMesh(ResolveWrapperAs<Mesh>(value));
}

// Element i is bone i's transform, null when it cannot be resolved.
MonoArray* SkinnedMeshRenderer_Get_Custom_PropBones(Reference<SkinnedMeshRenderer> self)
{
	SkinnedMeshRenderer* renderer = self.GetReference();
	if (renderer == nullptr)
		return nullptr;
	const std::vector<PPtr<Transform>>& bones = renderer->GetBones();
	MonoArray* array = NewObjectArray(ClassID::kTransform, bones.size());
	for (size_t i = 0; i < bones.size(); ++i)
		SetObjectArrayElement(array, i, static_cast<Transform*>(bones[i]));
	return array;
}

// Each element's instance ID, unresolved (0 for a null element); a null
// array clears the bones.
void SkinnedMeshRenderer_Set_Custom_PropBones(Reference<SkinnedMeshRenderer> self, MonoArray* value)
{
	const int count = mono_array_length_safe(value);
	std::vector<PPtr<Transform>> bones(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		bones[static_cast<size_t>(i)] = PPtr<Transform>::FromInstanceID(WrapperInstanceIDOrZero(mono_array_get(value, MonoObject*, i)));
	if (SkinnedMeshRenderer* renderer = self.GetReference())
		renderer->SetBones(bones);
}
