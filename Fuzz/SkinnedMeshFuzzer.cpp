// Feeds a skinned mesh renderer's stored bytes to the streamed reader or the
// type-tree reader and a mesh's to the streamed reader, then uses them as the
// player does: the renderer, on a game object with a chain of bones, wakes,
// becomes visible, skins every frame, is drawn by a shader reading the
// channels the input names (on a device over a GL that does nothing) and
// reports its bounds, while the bones move. Whatever the bytes (bone lists
// and bind poses of any length, any quality, bone indices of any value, any
// mesh), nothing may be read or written outside the renderer's, the mesh's
// and the vertex buffer's memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/NullDeviceFuzzSupport.h"
#include "Fuzz/SkinnedMeshFuzzInput.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
// The drawing shader reads the input's channels.
ChannelShaders gShaders;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelOverNullDevice();
		// Lives as long as the process: every draw names it.
		gShaders.shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		Service<ShaderInterface>::Install(&gShaders);
		GeneratedTypeTree<ClassID::kSkinnedMeshRenderer>();
		return true;
	}();
	(void)initialized;
}

void SendVisibility(Vorlan::GameObject& go, bool visible)
{
	MessageData data;
	go.SendMessageAny(visible ? Vorlan::kBecameVisible : Vorlan::kBecameInvisible, data);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 6 || size > (1u << 18))
		return 0;
	const int options = data[0];
	const int boneCount = 1 + (data[1] & 7);
	const float angle = static_cast<float>(data[1] >> 3) * 11.0F * 3.14159265F / 180.0F;
	const size_t rendererLength = static_cast<size_t>(data[2]) | static_cast<size_t>(data[3]) << 8 | static_cast<size_t>(data[4]) << 16 |
		static_cast<size_t>(data[5]) << 24;
	if (rendererLength > size - 6)
		return 0;
	std::vector<UInt8> rendererBytes(data + 6, data + 6 + rendererLength);
	std::vector<UInt8> meshBytes(data + 6 + rendererLength, data + size);
	gShaders.Read(static_cast<unsigned>(options >> kSkinnedMeshFuzzChannelShift) & kShaderChannelMaskAll);

	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	StreamedReadObject(*mesh, meshBytes, false);
	mesh->AwakeFromLoad(kDidLoadFromDisk);

	// The stored renderer, on a game object of its own with a chain of bones.
	SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(Object::Produce(ClassID::kSkinnedMeshRenderer));
	if ((options & kSkinnedMeshFuzzTypeTreeReader) != 0)
		SafeReadObject(*renderer, GeneratedTypeTree<ClassID::kSkinnedMeshRenderer>(), rendererBytes);
	else
		StreamedReadObject(*renderer, rendererBytes);
	renderer->SetGameObject(nullptr);
	Vorlan::GameObject* go = CreateGameObject("Fuzz", "Transform", nullptr);
	Transform* parent = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
	std::vector<Transform*> bones;
	for (int i = 0; i < boneCount; ++i)
	{
		Vorlan::GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
		Transform* transform = static_cast<Transform*>(bone->QueryComponentImplementation(ClassID::kTransform));
		transform->SetParent(parent, 0);
		transform->SetLocalPosition(Vector3f(0.0F, i == 0 ? 0.0F : 1.0F, 0.0F));
		bones.push_back(transform);
		parent = transform;
	}
	std::vector<PPtr<Transform>> references = renderer->GetBones();
	for (PPtr<Transform>& reference : references)
	{
		const int id = reference.GetInstanceID();
		reference = id == 0 ? nullptr : bones[static_cast<size_t>(static_cast<unsigned>(id) % static_cast<unsigned>(boneCount))];
	}
	renderer->SetBones(references);
	renderer->SetMaterialArray(std::vector<PPtr<Vorlan::Material>>(1));
	go->AddComponent(renderer);
	renderer->SetMesh(mesh);
	renderer->AwakeFromLoad(kDidLoadFromDisk);

	// Frames: skinned by the frame's pass and at draw time, bones moving,
	// out of view and back.
	AABB box;
	for (int frame = 0; frame < 3; ++frame)
	{
		for (Transform* bone : bones)
			bone->SetLocalRotationSafe(AxisAngleToQuaternion(Vector3f::zAxis, angle * static_cast<float>(frame)));
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		renderer->Render(0);
		renderer->GetWorldAABB(box);
		SendVisibility(*go, frame != 1);
	}
	// The mesh changes under the renderer, then goes.
	mesh->RecalculateNormals();
	renderer->Render(0);
	DestroyObject(mesh);
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
	renderer->Render(0);
	DestroyObject(go);
	return 0;
}
