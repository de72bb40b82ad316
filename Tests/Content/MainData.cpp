// "mainData": the global managers, the scene managers and the scene of
// level 0 (here the first scene; a game's content makes its own with the
// same helpers).
// The assets they use (script assets, shaders, the scene's meshes, textures
// and materials) are stored in the shared assets' file, which the managers
// and the scene refer to.
//
// The manager of context slot i is stored at file ID i + 1: the global
// managers at 1 to 17 (start-up reads them by that rule), then the scene
// managers at 18 to 26, so the file begins with its head of managers as the
// scene loader expects. A slot whose class is not registered leaves its file
// ID unused. The scene's objects follow the managers, each game object right
// before its components.
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Content.h"
#include "Tests/Content/ContentNames.h"
#include "Tests/Content/MainData.h"
#include "Tests/Content/Shaders.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ShaderAssets.h"

namespace
{
LevelSetup FirstSceneSetup()
{
	return LevelSetup{ std::vector<std::string>(std::begin(ContentNames::kUserTags), std::end(ContentNames::kUserTags)),
		std::vector<std::string>(std::begin(ContentNames::kUserLayers), std::end(ContentNames::kUserLayers)),
		std::vector<std::string>(std::begin(ContentNames::kLevels), std::end(ContentNames::kLevels)), kFirstSceneLighting.ambient, kFirstSceneLighting.fog,
		kFirstSceneLighting.fogColor, kFirstSceneLighting.fogDensity };
}

}

void DefineTagsAndLayers(const LevelSetup& setup)
{
	RegisterDefaultTagsAndLayerMasks();
	int tag = kFirstUserTag;
	for (const std::string& name : setup.tags)
		RegisterTag(static_cast<unsigned long>(tag++), name);
	int layer = kFirstUserLayer;
	for (const std::string& name : setup.layers)
		RegisterLayer(static_cast<unsigned long>(layer++), name);
}

namespace
{
void ConfigureManager(Object& manager, const LevelSetup& setup)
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
		settings.SetAmbientLight(setup.ambient);
		settings.SetUseFog(setup.fog);
		settings.SetFogColor(setup.fogColor);
		settings.SetFogDensity(setup.fogDensity);
		break;
	}
	case ClassID::kPhysicsManager:
	{
		// The world settings the contents are tuned for, stated here rather
		// than taken from the kit's defaults.
		PhysicsManager& physics = static_cast<PhysicsManager&>(manager);
		physics.SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
		physics.SetDefaultMaterial(nullptr);
		physics.SetBounceThreshold(2.0f);
		physics.SetSleepVelocity(0.15f);
		physics.SetSleepAngularVelocity(0.14f);
		physics.SetMaxAngularVelocity(7.0f);
		physics.SetMinPenetrationForPenalty(0.01f);
		physics.SetSolverIterationCount(6);
		break;
	}
	case ClassID::kBuildSettings:
	{
		BuildSettings& settings = static_cast<BuildSettings&>(manager);
		settings.m_Levels = setup.levels;
		break;
	}
	default:
		break;
	}
}

}

void AddManagers(ContentFile& file, const LevelSetup& setup)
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
		ConfigureManager(*manager, setup);
		file.Add(*manager, slot + 1);
	}
}

std::map<std::string, Shader*> CreateShaders(ContentFile& file, const std::vector<ContentShaderFile>& list)
{
	std::map<std::string, Shader*> shaders;
	for (const ContentShaderFile& source : list)
	{
		if (Shader* shader = CreateShaderAsset(file.GetBuilder(), GetContentShaderPath(source)))
			shaders[shader->GetName()] = shader;
	}
	return shaders;
}

void AddShaders(ContentFile& file, ContentFile& assets, const std::map<std::string, Shader*>& shaders, const std::vector<ContentShaderFile>& list)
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
	for (const ContentShaderFile& source : list)
	{
		const std::map<std::string, Shader*>::const_iterator shader = shaders.find(source.shaderName);
		if (shader == shaders.end())
			continue;
		assets.Add(*shader->second);
		mapper.AddShader(*shader->second, shader->second->GetName());
	}
}

const MainCameraSettings kMainCameraSettings = {Camera::kClearSolidColor, ColorRGBAf(0.18F, 0.2F, 0.3F, 1.0F), 60.0F, 0.3F, 100.0F};

const FirstSceneLighting kFirstSceneLighting = {ColorRGBAf(0.25F, 0.25F, 0.3F, 1.0F), true, ColorRGBAf(0.18F, 0.2F, 0.3F, 1.0F), 0.02F,
	ColorRGBAf(1.0F, 0.95F, 0.85F, 1.0F), 0.9F, ColorRGBAf(1.0F, 0.8F, 0.5F, 1.0F), 6.0F};

ContentFile& SharedAssets(ContentFile& file)
{
	ContentFile* assets = file.GetBuilder().FindFile(kSharedAssetsFileName);
	if (assets != nullptr)
		return *assets;
	ErrorString(std::string("The assets of 'mainData' are stored in '") + kSharedAssetsFileName + "', which is not added before it");
	return file;
}

void BuildFirstSceneMainData(ContentFile& file)
{
	ContentFile& assets = SharedAssets(file);
	file.GetBuilder().LoadScriptAssemblies({ ContentNames::kTestAssembly });
	const LevelSetup setup = FirstSceneSetup();
	DefineTagsAndLayers(setup);
	AddManagers(file, setup);
	Content::AddScripts(file, ContentNames::kTestAssemblyIndex, ContentNames::kTestAssembly, ContentNames::kFirstSceneScriptFiles, &assets);
	const std::map<std::string, Shader*> shaders = CreateShaders(file, GetFirstSceneShaderFiles());
	AddFirstScene(file, assets, shaders);
	AddShaders(file, assets, shaders, GetFirstSceneShaderFiles());
}
