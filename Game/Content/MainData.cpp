// "mainData": the global managers, the scene managers and the first scene.
//
// The manager of context slot i is stored at file ID i + 1: the global
// managers at 1 to 17 (start-up reads them by that rule), then the scene
// managers at 18 to 26, so the file begins with its head of managers as the
// scene loader expects. A slot whose class is not registered leaves its file
// ID unused. The scene's objects follow the managers, each game object right
// before its components.
#include "Game/Content/Content.h"
#include "Game/Content/ContentHelpers.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/Shaders.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// The tag and layer tables as the tag manager will store them: the built-in
// entries, then the project's own.
void DefineTagsAndLayers()
{
	RegisterDefaultTagsAndLayerMasks();
	int tag = kFirstUserTag;
	for (const char* name : ContentNames::kUserTags)
		RegisterTag(static_cast<unsigned long>(tag++), name);
	int layer = kFirstUserLayer;
	for (const char* name : ContentNames::kUserLayers)
		RegisterLayer(static_cast<unsigned long>(layer++), name);
}

void ConfigureManager(Object& manager)
{
	switch (manager.GetClassID())
	{
	case ClassID::kPlayerSettings:
	{
		PlayerSettings& settings = static_cast<PlayerSettings&>(manager);
		settings.m_CompanyName = ContentNames::kCompanyName;
		settings.m_ProductName = ContentNames::kProductName;
		break;
	}
	case ClassID::kRenderSettings:
	{
		RenderSettings& settings = static_cast<RenderSettings&>(manager);
		settings.SetAmbientLight(kFirstSceneLighting.ambient);
		settings.SetUseFog(kFirstSceneLighting.fog);
		settings.SetFogColor(kFirstSceneLighting.fogColor);
		settings.SetFogDensity(kFirstSceneLighting.fogDensity);
		break;
	}
	case ClassID::kBuildSettings:
	{
		BuildSettings& settings = static_cast<BuildSettings&>(manager);
		settings.m_Levels.assign(std::begin(ContentNames::kLevels), std::end(ContentNames::kLevels));
		break;
	}
	default:
		break;
	}
}

// Every manager slot whose class is registered, at file ID slot + 1, made the
// way the engine makes a missing manager (produced, reset, named after its
// class) and then given the content's settings.
void AddManagers(ContentFile& file)
{
	const ManagerContext& context = GetManagerContext();
	for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
	{
		const int classID = context.m_ManagerClassIDs[slot];
		if (classID == -1)
			continue;
		Object* manager = file.GetBuilder().Create(classID);
		if (manager == nullptr)
			continue;
		manager->SetName(Object::ClassIDToString(classID));
		ConfigureManager(*manager);
		file.Add(*manager, slot + 1);
	}
}

// The first scene: a street with the player, a house (with its door) and a
// turning street lamp under it, a camera beside it and the sun above. The
// house, its door and the lamp are drawn by renderers; the lamp lights the
// street around it.
void AddFirstScene(ContentFile& file)
{
	using namespace ContentNames;
	using namespace Content;
	DataBuilder& builder = file.GetBuilder();
	// A half turn about y, exactly representable.
	const Quaternionf halfTurn(0.0f, 1.0f, 0.0f, 0.0f);

	Vorlan::GameObject& street = builder.CreateGameObject(kStreetObject, nullptr);
	Vorlan::GameObject& player = builder.CreateGameObject(kPlayerObject, &GetTransform(street));
	Tag(player, kTagPlayer, kLayerCharacters);
	Place(player, Vector3f(0.0f, 1.0f, 0.0f));

	Vorlan::GameObject& house = builder.CreateGameObject(kHouseObject, &GetTransform(street));
	Tag(house, kTagHouse, kLayerProps);
	Place(house, Vector3f(12.0f, 0.0f, 6.0f), halfTurn, Vector3f(2.0f, 3.0f, 2.0f));
	AddComponent(house, ClassID::kMeshRenderer);
	Vorlan::GameObject& door = builder.CreateGameObject(kHouseDoorObject, &GetTransform(house));
	Tag(door, kTagStreetProp, kLayerProps);
	Place(door, Vector3f(0.0f, 0.5f, -1.0f), Quaternionf::identity(), Vector3f(0.25f, 0.5f, 0.125f));
	AddComponent(door, ClassID::kMeshRenderer);

	// Street lamps are copies of one lamp; this one turns.
	Vorlan::GameObject& lamp = MakePrefab(builder, kStreetLampObject);
	Tag(lamp, kTagStreetProp, kLayerProps);
	AddComponent(lamp, ClassID::kMeshRenderer);
	if (Light* light = AddComponent<Light>(lamp))
	{
		light->SetType(kLightPoint);
		light->SetColor(kFirstSceneLighting.lampColor);
		light->SetRange(kFirstSceneLighting.lampRange);
	}
	Vorlan::GameObject& streetLamp = Instantiate(builder, lamp, kStreetLampObject, &GetTransform(street), Vector3f(-8.0f, 0.0f, 4.0f));
	if (MonoScript* spinner = FindScript(file, kSpinnerScript))
		AddScript(builder, streetLamp, *spinner);

	Vorlan::GameObject& camera = builder.CreateGameObject(kMainCameraObject, nullptr);
	Tag(camera, kTagMainCamera, kLayerDefault);
	Place(camera, Vector3f(0.0f, 2.0f, -10.0f));
	if (Camera* mainCamera = AddComponent<Camera>(camera))
	{
		mainCamera->SetClearFlags(kMainCameraSettings.clearFlags);
		mainCamera->SetBackgroundColor(kMainCameraSettings.background);
		mainCamera->SetFov(kMainCameraSettings.fieldOfView);
		mainCamera->SetNear(kMainCameraSettings.nearClip);
		mainCamera->SetFar(kMainCameraSettings.farClip);
	}

	// The sun shines down the street from above and behind the camera.
	Vorlan::GameObject& sun = builder.CreateGameObject(kSunObject, nullptr);
	Place(sun, Vector3f(0.0f, 10.0f, 0.0f), Quaternionf(0.3826834f, 0.0f, 0.0f, 0.9238795f));
	if (Light* light = AddComponent<Light>(sun))
	{
		light->SetType(kLightDirectional);
		light->SetColor(kFirstSceneLighting.sunColor);
		light->SetIntensity(kFirstSceneLighting.sunIntensity);
	}

	file.AddHierarchy(street);
	file.AddHierarchy(camera);
	file.AddHierarchy(sun);
}

// The game's shaders, each found by the name its text gives through the
// shader name map.
void AddShaders(ContentFile& file)
{
	const std::map<int, int>& objects = file.GetObjects();
	const std::map<int, int>::const_iterator stored = objects.find(ManagerContext::kScriptMapper + 1);
	Object* manager = stored != objects.end() ? Object::IDToPointer(stored->second) : nullptr;
	if (manager == nullptr || !manager->IsDerivedFrom(ClassID::kScriptMapper))
	{
		ErrorString("'" + file.GetPathName() + "' holds no shader name map");
		return;
	}
	ScriptMapper& mapper = static_cast<ScriptMapper&>(*manager);
	for (const GameShaderFile& source : GetGameShaderFiles())
	{
		Shader* shader = CreateShaderAsset(file.GetBuilder(), source.fileName);
		if (shader == nullptr)
			continue;
		file.Add(*shader);
		mapper.AddShader(*shader, shader->GetName());
	}
}
}

const MainCameraSettings kMainCameraSettings = {Camera::kClearSolidColor, ColorRGBAf(0.18F, 0.2F, 0.3F, 1.0F), 60.0F, 0.3F, 100.0F};

const FirstSceneLighting kFirstSceneLighting = {ColorRGBAf(0.25F, 0.25F, 0.3F, 1.0F), true, ColorRGBAf(0.18F, 0.2F, 0.3F, 1.0F), 0.02F,
	ColorRGBAf(1.0F, 0.95F, 0.85F, 1.0F), 0.9F, ColorRGBAf(1.0F, 0.8F, 0.5F, 1.0F), 6.0F};

void BuildMainData(ContentFile& file)
{
	DefineTagsAndLayers();
	AddManagers(file);
	Content::AddGameScripts(file);
	AddFirstScene(file);
	AddShaders(file);
}
