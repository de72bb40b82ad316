// "mainData": the global managers, the scene managers and the first scene.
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
#include <map>
#include <string>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/Shaders.h"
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
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ShaderAssets.h"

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
	case ClassID::kPhysicsManager:
	{
		// The world settings the game is tuned for, stated here rather than
		// taken from the kit's defaults.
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

// The game's shader assets, by the names their texts give; stored by
// AddShaders.
std::map<std::string, Shader*> CreateShaders(ContentFile& file)
{
	std::map<std::string, Shader*> shaders;
	for (const GameShaderFile& source : GetGameShaderFiles())
	{
		if (Shader* shader = CreateShaderAsset(file.GetBuilder(), GetGameShaderPath(source)))
			shaders[shader->GetName()] = shader;
	}
	return shaders;
}

// Stores the shaders in assets and lists each in the shader name map of file.
void AddShaders(ContentFile& file, ContentFile& assets, const std::map<std::string, Shader*>& shaders)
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
		const std::map<std::string, Shader*>::const_iterator shader = shaders.find(source.shaderName);
		if (shader == shaders.end())
			continue;
		assets.Add(*shader->second);
		mapper.AddShader(*shader->second, shader->second->GetName());
	}
}
}

const MainCameraSettings kMainCameraSettings = {Camera::kClearSolidColor, ColorRGBAf(0.18F, 0.2F, 0.3F, 1.0F), 60.0F, 0.3F, 100.0F};

const FirstSceneLighting kFirstSceneLighting = {ColorRGBAf(0.25F, 0.25F, 0.3F, 1.0F), true, ColorRGBAf(0.18F, 0.2F, 0.3F, 1.0F), 0.02F,
	ColorRGBAf(1.0F, 0.95F, 0.85F, 1.0F), 0.9F, ColorRGBAf(1.0F, 0.8F, 0.5F, 1.0F), 6.0F};

void BuildMainData(ContentFile& file)
{
	ContentFile* assets = file.GetBuilder().FindFile(kSharedAssetsFileName);
	if (assets == nullptr)
	{
		ErrorString(std::string("The assets of 'mainData' are stored in '") + kSharedAssetsFileName + "', which is not added before it");
		assets = &file;
	}
	DefineTagsAndLayers();
	AddManagers(file);
	Content::AddGameScripts(file, assets);
	const std::map<std::string, Shader*> shaders = CreateShaders(file);
	AddFirstScene(file, *assets, shaders);
	AddShaders(file, *assets, shaders);
}
