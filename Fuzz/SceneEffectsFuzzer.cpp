// Feeds stored records of the scene effects to the streamed reader (either
// byte order) or the type-tree reader (against a stored tree, so that older
// versions and older field names are read too), puts the component on a
// game object of a small scene and draws the scene's camera over three
// receivers on a device over a GL that does nothing, twice, the second time
// with the component moved. Whatever the bytes (any frustum, any layers, NaN
// and infinite settings), nothing may be read or written outside the
// objects' memory, and no undefined arithmetic may run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/SceneEffectsFuzzInput.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
// The scene every input draws in: a camera and three quad receivers, and
// the materials the stored references are pointed at.
struct Scene
{
	Camera* camera = nullptr;
	Vorlan::GameObject* receivers[3] = {};
	Vorlan::Material* cookie = nullptr;

	Scene()
	{
		SceneEffectsTesting::InstallNullDeviceRendering();
		Vorlan::Material& white = SceneEffectsTesting::MakeMaterial("Shader \"Fuzz/Unlit\" { SubShader { Pass { Cull Off Color (1,1,1,1) } } }");
		cookie = &SceneEffectsTesting::MakeCookieMaterial();

		Vorlan::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
		TransformOf(*cameraObject).SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
		camera = static_cast<Camera*>(cameraObject->QueryComponentImplementation(ClassID::kCamera));

		Mesh* quad = SceneEffectsTesting::MakeQuadMesh(1.0F);
		const Vector3f places[] = {Vector3f(0, 0, 0), Vector3f(1.5F, 0.5F, 2.0F), Vector3f(-1.0F, -2.0F, 30.0F)};
		for (int i = 0; i < 3; ++i)
			receivers[i] = &SceneEffectsTesting::MakeReceiver(*quad, white, places[i]);
	}

	void Arrange(int layout)
	{
		receivers[1]->SetLayer((layout >> 2) & 3);
		receivers[2]->SetLayer((layout >> 2) & 3);
		camera->SetOrthographic((layout & 0x10) != 0);
		camera->SetCullingMask((layout & 0x20) != 0 ? ~(1U << 2) : 0xFFFFFFFFU);
	}

	static void Draw()
	{
		RenderLoopInterface& renderLoop = Service<RenderLoopInterface>::Get();
		renderLoop.UpdateAllRenderers();
		renderLoop.RenderCameras();
		renderLoop.ClearIntermediateRenderers();
	}
};

Scene& GetScene()
{
	static Scene scene;
	return scene;
}

// The record read into a new object of the class, or null when nothing was
// read (a tree that does not parse).
Object* ReadRecord(int classID, int options, const uint8_t*& cursor, const uint8_t* end)
{
	const bool swapped = (options & kSceneEffectsFuzzSwapped) != 0;
	Object* object = Object::Produce(classID);
	if ((options & kSceneEffectsFuzzTypeTreeReader) != 0)
	{
		TypeTree tree;
		if (!ReadTypeTree(tree, cursor, end, kSceneEffectsFuzzTreeVersion, false))
		{
			DestroyObject(object);
			return nullptr;
		}
		std::vector<UInt8> bytes(cursor, end);
		SafeReadObject(*object, tree, bytes, swapped);
	}
	else
	{
		std::vector<UInt8> bytes(cursor, end);
		StreamedReadObject(*object, bytes, swapped);
	}
	return object;
}

void DrawProjector(Projector& projector, Scene& scene, int layout)
{
	projector.SetMaterialInstanceID(projector.GetMaterialInstanceID() != 0 ? scene.cookie->GetInstanceID() : 0);
	Vorlan::GameObject* go = CreateGameObject("Projector", "Transform", nullptr);
	go->SetLayer(layout & 3);
	TransformOf(*go).SetPosition(Vector3f(0.0F, 0.0F, -5.0F));
	projector.SetGameObject(nullptr);
	go->AddComponent(&projector);
	projector.AwakeFromLoad(kDidLoadFromDisk);
	Scene::Draw();
	TransformOf(*go).SetPosition(Vector3f(0.5F, -0.25F, -2.0F));
	TransformOf(*go).SetLocalScale(Vector3f(2.0F, 0.5F, 1.0F));
	Scene::Draw();
	DestroyObject(go);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Scene& scene = GetScene();
	if (size < 2 || size > (1u << 16))
		return 0;
	const int options = data[0];
	const int layout = data[1];
	const uint8_t* cursor = data + 2;
	const uint8_t* end = data + size;
	scene.Arrange(layout);
	switch ((options >> kSceneEffectsFuzzKindShift) % kSceneEffectsFuzzKindCount)
	{
	case kSceneEffectsFuzzProjector:
		if (Object* object = ReadRecord(ClassID::kProjector, options, cursor, end))
			DrawProjector(static_cast<Projector&>(*object), scene, layout);
		break;
	default:
		break;
	}
	return 0;
}
