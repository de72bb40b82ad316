// Feeds stored records of the scene effects (projectors, skyboxes, halos,
// halo layers, halo managers) to the streamed reader (either byte order) or
// the type-tree reader (against a stored tree, so that older versions and
// older field names are read too), puts the component on a game object of a
// small scene (or the manager in its slot) and draws the scene's camera over
// three receivers on a device over a GL that does nothing, twice, the
// second time with the component moved. Whatever the bytes (any frustum,
// any layers, any halo size or position, NaN and infinite settings),
// nothing may be read or written outside the objects' memory, and no
// undefined arithmetic may run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/SceneEffectsFuzzInput.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Camera/Skybox.h"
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
	Vorlan::Material* skybox = nullptr;
	Vorlan::Material* halo = nullptr;
	Shader* haloShader = nullptr;
	Vorlan::Material* flareMaterial = nullptr;
	Shader* flareShader = nullptr;
	Texture2D* flareTexture = nullptr;
	Flare* flare = nullptr;
	TimeManager* time = nullptr;

	Scene()
	{
		SceneEffectsTesting::InstallNullDeviceRendering();
		Vorlan::Material& white = SceneEffectsTesting::MakeMaterial("Shader \"Fuzz/Unlit\" { SubShader { Pass { Cull Off Color (1,1,1,1) } } }");
		cookie = &SceneEffectsTesting::MakeCookieMaterial();
		skybox = &SceneEffectsTesting::MakeMaterial(SceneEffectsTesting::ReadEngineShaderText("Skybox-SixFaces.shader"));
		GetManagerContext().m_Managers[ManagerContext::kHaloManager] = CreateManager(ClassID::kHaloManager);
		// The halo and flare materials and their shaders outlive every input;
		// the scene holds them, as it holds everything else it made.
		halo = HaloManager::GetHaloMaterial();
		haloShader = halo->GetShaderPtr();

		Vorlan::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
		TransformOf(*cameraObject).SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
		camera = static_cast<Camera*>(cameraObject->QueryComponentImplementation(ClassID::kCamera));
		// The camera shows flares; frames of 0.1 s fade them in.
		std::string error;
		AddComponent(*cameraObject, ClassID::kFlareLayer, nullptr, &error);
		time = static_cast<TimeManager*>(CreateManager(ClassID::kTimeManager));
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = time;
		time->SetCaptureFramerate(10);
		flareTexture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
		SceneEffectsTesting::MakeSingleColourTexture(*flareTexture, ColorRGBAf(1, 1, 1, 1));
		flare = static_cast<Flare*>(Object::Produce(ClassID::kFlare));
		flare->SetTexture(flareTexture);
		flare->SetTextureLayout(3);
		flare->GetElements().resize(3);
		flare->GetElements()[1].m_Position = 0.5F;
		flare->GetElements()[2].m_Position = 2.0F;
		flare->GetElements()[2].m_ImageIndex = 3;
		flareMaterial = FlareManager::Get().GetMaterial();
		flareShader = flareMaterial->GetShaderPtr();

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
		camera->SetClearFlags((layout & 0x40) != 0 ? Camera::kClearSkybox : Camera::kClearSolidColor);
	}

	static void Draw()
	{
		if (TimeManager* clock = GetTimeManager())
			clock->Update();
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
// A component read from the record on a game object of its own at the
// layout's layer, in front of the camera (or on the camera's own object),
// drawn, moved and drawn again, then taken off.
void DrawComponent(Vorlan::Component& component, Scene& scene, int layout, bool onCamera)
{
	Vorlan::GameObject* go = onCamera ? scene.camera->GetGameObjectPtr() : CreateGameObject("Effect", "Transform", nullptr);
	if (!onCamera)
	{
		go->SetLayer(layout & 3);
		TransformOf(*go).SetPosition(Vector3f(0.0F, 0.0F, 5.0F));
	}
	component.SetGameObject(nullptr);
	go->AddComponent(&component);
	component.AwakeFromLoad(kDidLoadFromDisk);
	Scene::Draw();
	if (!onCamera)
		TransformOf(*go).SetPosition(Vector3f(0.5F, -0.25F, 12.0F));
	Scene::Draw();
	if (onCamera)
		DestroyObject(&component);
	else
		DestroyObject(go);
}

// The record's bytes as halos of the manager, 20 bytes each.
void AddHalosFromBytes(HaloManager& manager, const uint8_t* data, const uint8_t* end)
{
	for (int count = 0; end - data >= 20 && count < 64; ++count, data += 20)
	{
		float values[4];
		std::memcpy(values, data, sizeof(values));
		ColorRGBA32 color;
		std::memcpy(&color, data + 16, sizeof(color));
		const int handle = manager.AddHalo();
		manager.UpdateHalo(handle, Vector3f(values[0], values[1], values[2]), color, values[3], 1U << (data[16] & 31));
	}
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
	case kSceneEffectsFuzzSkybox:
		if (Object* object = ReadRecord(ClassID::kSkybox, options, cursor, end))
		{
			Skybox& skybox = static_cast<Skybox&>(*object);
			skybox.SetMaterial((layout & 0x80) != 0 ? scene.skybox : nullptr);
			DrawComponent(skybox, scene, layout, true);
		}
		break;
	case kSceneEffectsFuzzHalo:
		if (Object* object = ReadRecord(ClassID::kHalo, options, cursor, end))
			DrawComponent(static_cast<Halo&>(*object), scene, layout, false);
		break;
	case kSceneEffectsFuzzHaloLayer:
		if (Object* object = ReadRecord(ClassID::kHaloLayer, options, cursor, end))
			DrawComponent(static_cast<HaloLayer&>(*object), scene, layout, true);
		break;
	case kSceneEffectsFuzzFlare:
		// A stored flare asset shown by a lens flare before the camera.
		if (Object* object = ReadRecord(ClassID::kFlare, options, cursor, end))
		{
			Flare& stored = static_cast<Flare&>(*object);
			stored.SetTexture((layout & 0x80) != 0 ? scene.flareTexture : nullptr);
			stored.AwakeFromLoad(kDidLoadFromDisk);
			Vorlan::GameObject* go = CreateGameObject("Flare", "Transform", "LensFlare", nullptr);
			go->SetLayer(layout & 3);
			TransformOf(*go).SetPosition(Vector3f(1.0F, 0.5F, 5.0F));
			static_cast<LensFlare*>(go->QueryComponentImplementation(ClassID::kLensFlare))->SetFlare(&stored);
			for (int frame = 0; frame < 3; ++frame)
				Scene::Draw();
			DestroyObject(&stored);
			Scene::Draw();
			DestroyObject(go);
		}
		break;
	case kSceneEffectsFuzzLensFlare:
		if (Object* object = ReadRecord(ClassID::kLensFlare, options, cursor, end))
		{
			LensFlare& lensFlare = static_cast<LensFlare&>(*object);
			lensFlare.SetFlare((layout & 0x80) != 0 ? scene.flare : nullptr);
			DrawComponent(lensFlare, scene, layout, false);
		}
		break;
	case kSceneEffectsFuzzHaloManager:
	{
		const uint8_t* const bytes = cursor;
		if (Object* object = ReadRecord(ClassID::kHaloManager, options, cursor, end))
		{
			HaloManager& manager = static_cast<HaloManager&>(*object);
			AddHalosFromBytes(manager, bytes, end);
			Object* standing = GetManagerContext().m_Managers[ManagerContext::kHaloManager];
			GetManagerContext().m_Managers[ManagerContext::kHaloManager] = &manager;
			Scene::Draw();
			GetManagerContext().m_Managers[ManagerContext::kHaloManager] = standing;
			DestroyObject(&manager);
		}
		break;
	}
	default:
		break;
	}
	return 0;
}
