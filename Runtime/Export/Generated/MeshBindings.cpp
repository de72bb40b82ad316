// The native side of the internal calls of VorlanEngine.Mesh and
// MeshFilter. Scripts read and write whole channels; every getter copies
// the channel into a new array, and every setter leaves the checks to the
// mesh, which reports a refused change with its own message.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"

static_assert(sizeof(BoneInfluence) == 32 && sizeof(Tangent) == 28 && sizeof(ColorRGBAf) == 16);

namespace
{
const CommonMonoClasses& Classes()
{
	return GetMonoManager().GetCommonClasses();
}

// A new array of the channel's elements; an empty array for an empty
// channel.
template<class T>
MonoArray* ChannelArray(const std::vector<T>& channel, MonoClass* elementClass)
{
	return CreateStructArray(channel.empty() ? nullptr : channel.data(), static_cast<int>(channel.size()), elementClass);
}

MonoArray* IndexArray(const Mesh::TemporaryIndexContainer& indices)
{
	return ChannelArray(indices, Classes().systemInt32);
}

// A script's index array as the mesh takes it: the same 32-bit values.
const UInt32* Indices(MonoArray* array)
{
	return reinterpret_cast<const UInt32*>(ScriptArrayElements<int>(array));
}
}

void Mesh_CUSTOM_Internal_Create(MonoObject* self)
{
	SetWrappedPtr(self, Object::Produce(ClassID::kMesh));
}

void Mesh_CUSTOM_Clear(Reference<Mesh> self)
{
	if (Mesh* mesh = self.GetReference())
		mesh->Clear();
}

MonoArray* Mesh_Get_Custom_PropVertices(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? ChannelArray(mesh->GetVertices(), Classes().vector3) : nullptr;
}

// A null array is refused before the mesh is resolved.
void Mesh_Set_Custom_PropVertices(Reference<Mesh> self, MonoArray* value)
{
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	if (Mesh* mesh = self.GetReference())
		mesh->SetVertices(ScriptArrayElements<Vector3f>(value), static_cast<unsigned>(mono_array_length(value)));
}

// Normals and tangents are read out of the tangent space, 28 bytes per
// vertex.
MonoArray* Mesh_Get_Custom_PropNormals(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	if (mesh == nullptr)
		return nullptr;
	const std::vector<Tangent>& tangents = mesh->GetTangentSpace();
	const void* source = tangents.empty() ? nullptr : &tangents[0].normal;
	return CreateStructArrayStride(source, mesh->GetVertexCount(), Classes().vector3, sizeof(Tangent));
}

void Mesh_Set_Custom_PropNormals(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetNormals(ScriptArrayElements<Vector3f>(value), mono_array_length_safe(value));
}

MonoArray* Mesh_Get_Custom_PropTangents(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	if (mesh == nullptr)
		return nullptr;
	const std::vector<Tangent>& tangents = mesh->GetTangentSpace();
	const void* source = tangents.empty() ? nullptr : &tangents[0].tangent;
	return CreateStructArrayStride(source, mesh->GetVertexCount(), Classes().vector4, sizeof(Tangent));
}

// A null array is refused before the mesh is resolved.
void Mesh_Set_Custom_PropTangents(Reference<Mesh> self, MonoArray* value)
{
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	if (Mesh* mesh = self.GetReference())
		mesh->SetTangents(ScriptArrayElements<float>(value), static_cast<int>(mono_array_length(value)));
}

MonoArray* Mesh_Get_Custom_PropUv(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? ChannelArray(mesh->GetUV(), Classes().vector2) : nullptr;
}

void Mesh_Set_Custom_PropUv(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetUV(ScriptArrayElements<Vector2f>(value), mono_array_length_safe(value));
}

MonoArray* Mesh_Get_Custom_PropUv2(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? ChannelArray(mesh->GetUV1(), Classes().vector2) : nullptr;
}

void Mesh_Set_Custom_PropUv2(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetUV1(ScriptArrayElements<Vector2f>(value), mono_array_length_safe(value));
}

// The stored 8-bit colours as floats.
MonoArray* Mesh_Get_Custom_PropColors(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	if (mesh == nullptr)
		return nullptr;
	const std::vector<ColorRGBA32>& colors = mesh->GetColors();
	MonoArray* array = mono_array_new(mono_domain_get(), Classes().color, colors.size());
	ColorRGBAf* out = ScriptArrayElements<ColorRGBAf>(array);
	for (size_t i = 0; i < colors.size(); ++i)
		out[i] = colors[i];
	return array;
}

void Mesh_Set_Custom_PropColors(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetColors(ScriptArrayElements<ColorRGBAf>(value), mono_array_length_safe(value));
}

MonoArray* Mesh_Get_Custom_PropBoneWeights(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? ChannelArray(mesh->GetBoneWeights(), Classes().boneWeight) : nullptr;
}

void Mesh_Set_Custom_PropBoneWeights(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetBoneWeights(ScriptArrayElements<BoneInfluence>(value), mono_array_length_safe(value));
}

MonoArray* Mesh_Get_Custom_PropBindposes(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? ChannelArray(mesh->GetBindposes(), Classes().matrix4x4) : nullptr;
}

void Mesh_Set_Custom_PropBindposes(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetBindposes(ScriptArrayElements<Matrix4x4f>(value), mono_array_length_safe(value));
}

AABB Mesh_GetBounds(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? mesh->GetBounds() : AABB();
}

void Mesh_SetBounds(Reference<Mesh> self, AABB value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetBounds(value);
}

void Mesh_CUSTOM_RecalculateBounds(Reference<Mesh> self)
{
	if (Mesh* mesh = self.GetReference())
		mesh->RecalculateBounds();
}

void Mesh_CUSTOM_RecalculateNormals(Reference<Mesh> self)
{
	if (Mesh* mesh = self.GetReference())
		mesh->RecalculateNormals();
}

void Mesh_CUSTOM_Optimize(Reference<Mesh> self)
{
	if (Mesh* mesh = self.GetReference())
		mesh->Optimize();
}

int Mesh_GetVertexCount(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? mesh->GetVertexCount() : 0;
}

int Mesh_GetSubMeshCount(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	return mesh != nullptr ? mesh->GetSubMeshCount() : 0;
}

void Mesh_SetSubMeshCount(Reference<Mesh> self, int value)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetSubMeshCount(value);
}

// Every submesh as one triangle list (strips expanded).
MonoArray* Mesh_Get_Custom_PropTriangles(Reference<Mesh> self)
{
	Mesh* mesh = self.GetReference();
	if (mesh == nullptr)
		return nullptr;
	Mesh::TemporaryIndexContainer indices;
	mesh->GetTriangles(indices);
	return IndexArray(indices);
}

// The mesh keeps one submesh, holding these triangles.
void Mesh_Set_Custom_PropTriangles(Reference<Mesh> self, MonoArray* value)
{
	if (Mesh* mesh = self.GetReference())
	{
		mesh->SetSubMeshCount(1);
		mesh->SetTriangles(Indices(value), static_cast<unsigned>(mono_array_length_safe(value)), 0, false);
	}
}

MonoArray* Mesh_CUSTOM_GetTriangles(Reference<Mesh> self, int submesh)
{
	Mesh* mesh = self.GetReference();
	if (mesh == nullptr)
		return nullptr;
	Mesh::TemporaryIndexContainer indices;
	mesh->GetTriangles(indices, static_cast<unsigned>(submesh));
	return IndexArray(indices);
}

// The submesh count stays as it is.
void Mesh_CUSTOM_SetTriangles(Reference<Mesh> self, MonoArray* triangles, int submesh)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetTriangles(Indices(triangles), static_cast<unsigned>(mono_array_length_safe(triangles)), static_cast<unsigned>(submesh), false);
}

// Empty when the submesh is not a strip (reported by the mesh).
MonoArray* Mesh_CUSTOM_GetTriangleStrip(Reference<Mesh> self, int submesh)
{
	Mesh* mesh = self.GetReference();
	if (mesh == nullptr)
		return nullptr;
	Mesh::TemporaryIndexContainer indices;
	mesh->GetStrips(indices, static_cast<unsigned>(submesh));
	return IndexArray(indices);
}

void Mesh_CUSTOM_SetTriangleStrip(Reference<Mesh> self, MonoArray* triangles, int submesh)
{
	if (Mesh* mesh = self.GetReference())
		mesh->SetTriangles(Indices(triangles), static_cast<unsigned>(mono_array_length_safe(triangles)), static_cast<unsigned>(submesh), true);
}

// ---------------------------------------------------------------------------
// MeshFilter

MonoObject* MeshFilter_GetSharedMesh(Reference<MeshFilter> self)
{
	MeshFilter* filter = self.GetReference();
	return filter != nullptr ? ObjectToMonoObjectImpl(static_cast<Mesh*>(filter->GetSharedMesh())) : nullptr;
}

// The mesh's instance ID, unresolved (0 for null): a mesh destroyed
// meanwhile is stored and reads back as null. The filter hands it to its
// game object's renderer.
void MeshFilter_SetSharedMesh(Reference<MeshFilter> self, MonoObject* value)
{
	if (MeshFilter* filter = self.GetReference())
		filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(WrapperInstanceIDOrZero(value)));
}

// The filter's own copy of its mesh, made on the first read.
MonoObject* MeshFilter_GetInstantiatedMesh(Reference<MeshFilter> self)
{
	MeshFilter* filter = self.GetReference();
	return filter != nullptr ? ObjectToMonoObjectImpl(filter->GetInstantiatedMesh()) : nullptr;
}

void MeshFilter_SetInstantiatedMesh(Reference<MeshFilter> self, MonoObject* value)
{
	if (MeshFilter* filter = self.GetReference())
		filter->SetInstantiatedMesh(ResolveWrapperAs<Mesh>(value));
}
