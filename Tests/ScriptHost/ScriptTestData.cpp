// vorlan-script-test-data [--game] DATA_FOLDER: writes the data folder the
// C# tests run on. The engine's tests (and the player's, which run on the
// same data): the game's data files with the first scene as level 0, whose
// data lists the test assembly "VorlanTests.dll" as a script assembly after
// the game's own, with a second level of the build for the level-loading
// tests, the audio tests' clips, the prefab tests' prefab, a loadable clip
// with events and a box in front of the left house for the touch test. With
// --game, the game's tests: the game's data files with "VorlanGameTests.dll"
// listed after the game's own assembly. The assemblies themselves are copied in by
// the build. Exit status as vorlan-build's.
#include <cstdio>
#include <string>

#include "Game/Content/Clips.h"
#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/Shaders.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ShaderAssets.h"
#include "Tools/DataBuilder/Sounds.h"

namespace
{
// The test level: the second level of the build (build index 1, stored in
// "level0"), holding one game object of this name.
const char* const kTestLevelName = "ScriptTestLevel";
const char* const kTestLevelFile = "level0";
const char* const kTestLevelMarker = "Script Test Level Marker";

// The manager of that class in the file; null when it has none.
template<class T>
T* FindManager(const ContentFile& file)
{
	for (const std::pair<const int, int>& entry : file.GetObjects())
	{
		Object* object = Object::IDToPointer(entry.second);
		if (object != nullptr && object->GetClassID() == T::kClassID)
			return static_cast<T*>(object);
	}
	return nullptr;
}

// The clips of the audio tests, as loadable resources: a 0.2 s tone of
// 440 Hz (mono) and a short stereo clip (a 300 Hz tone left, noise right).
const char* const kToneClipPath = "tone440";
const char* const kStereoClipPath = "stereoblip";

bool AddTestClips(DataBuilder& builder, ContentFile& mainData)
{
	ContentFile* resources = builder.FindFile(kResourcesFileName);
	if (resources == nullptr)
		return false;
	const struct
	{
		const char* path;
		Synth::Signal signal;
	} clips[] = {
		{ kToneClipPath, Synth::Sine(440.0, 0.2, 0.5) },
		{ kStereoClipPath, Synth::Stereo(Synth::Sine(300.0, 0.1, 0.4), Synth::Noise(0.1, 0.3, 1)) },
	};
	for (const auto& c : clips)
	{
		AudioClip* clip = builder.Create<AudioClip>();
		clip->SetName(c.path);
		FillClipWithSignal(*clip, c.signal);
		Content::AddResource(*resources, *clip, c.path, &mainData);
	}
	return true;
}

// The prefab of the prefab-asset tests (Managed/Tests/PrefabAssetTests.cs),
// a loadable resource: a magenta box in front of the first scene's camera,
// tagged "Respawn", with the tests' witness script, and a child.
const char* const kTestPrefabPath = "prefabs/witness";
const char* const kTestPrefabName = "Prefab Witness";
const char* const kTestPrefabChild = "Prefab Child";
const char* const kTestPrefabScript = "PrefabWitnessScript";
const char* const kGameTestAssembly = "VorlanGameTests.dll";

// The shader of that name among the shared assets, or null.
Shader* FindSharedShader(DataBuilder& builder, const std::string& name)
{
	ContentFile* assets = builder.FindFile(kSharedAssetsFileName);
	if (assets == nullptr)
		return nullptr;
	for (const std::pair<const int, int>& entry : assets->GetObjects())
	{
		Object* object = Object::IDToPointer(entry.second);
		if (object != nullptr && object->GetClassID() == ClassID::kShader && object->GetName() == name)
			return static_cast<Shader*>(object);
	}
	return nullptr;
}

bool AddTestPrefab(DataBuilder& builder, ContentFile& mainData)
{
	ContentFile* resources = builder.FindFile(kResourcesFileName);
	ContentFile* assets = builder.FindFile(kSharedAssetsFileName);
	MonoManager* scripts = FindManager<MonoManager>(mainData);
	ResourceManager* listing = FindManager<ResourceManager>(mainData);
	Shader* shader = FindSharedShader(builder, "VertexLit");
	if (resources == nullptr || assets == nullptr || scripts == nullptr || listing == nullptr || shader == nullptr)
		return false;

	MonoScript* script = builder.Create<MonoScript>();
	script->Init("", 0, kTestPrefabScript, ContentNames::kTestAssembly, false);
	script->SetName(kTestPrefabScript);
	assets->Add(*script);
	scripts->m_Scripts.insert(PPtr<MonoScript>(script));

	Mesh* box = builder.Create<Mesh>();
	box->SetName("Prefab Witness Box");
	BuildCube(*box);
	Vorlan::Material* magenta = CreateMaterialAsset(builder, *shader, "Prefab Witness Magenta");
	magenta->SetColor(DuvaveViz::FastPropertyName("_Color"), ColorRGBAf(0.0F, 0.0F, 0.0F, 1.0F));
	magenta->SetColor(DuvaveViz::FastPropertyName("_SpecColor"), ColorRGBAf(0.0F, 0.0F, 0.0F, 1.0F));
	magenta->SetColor(DuvaveViz::FastPropertyName("_Emission"), ColorRGBAf(1.0F, 0.0F, 1.0F, 1.0F));

	Vorlan::GameObject& prefab = Content::MakePrefab(builder, kTestPrefabName);
	Content::Tag(prefab, "Respawn", "Default");
	Content::Place(prefab, Vector3f(0.0F, 2.4F, -3.0F), Quaternionf::identity(), Vector3f(0.6F, 0.6F, 0.6F));
	MeshFilter* filter = Content::AddComponent<MeshFilter>(prefab);
	MeshRenderer* renderer = Content::AddComponent<MeshRenderer>(prefab);
	if (filter == nullptr || renderer == nullptr)
		return false;
	filter->SetSharedMesh(box);
	renderer->SetMaterial(magenta, 0);
	Content::AddScript(builder, prefab, *script);
	builder.CreateGameObject(kTestPrefabChild, &Content::GetTransform(prefab));

	resources->AddHierarchy(prefab);
	resources->Add(*box);
	resources->Add(*magenta);
	listing->m_Container.insert(ResourceManager::Container::value_type(kTestPrefabPath, PPtr<Object>(&prefab)));
	return true;
}

// A box on layer 2 ("Ignore Raycast") in front of the left house's walls,
// where the touch test casts its ray.
const char* const kRaycastBlocker = "Raycast Blocker";

void AddRaycastBlocker(DataBuilder& builder, ContentFile& mainData)
{
	Vorlan::GameObject& blocker = builder.CreateGameObject(kRaycastBlocker, nullptr);
	blocker.SetLayer(2);
	Content::GetTransform(blocker).SetPosition(Vector3f(-3.5F, 2.2F, 3.0F));
	if (BoxCollider* box = Content::AddComponent<BoxCollider>(blocker))
		box->SetSize(Vector3f(1.5F, 1.5F, 0.2F));
	mainData.AddHierarchy(blocker);
}

bool AddTestLevel(DataBuilder& builder, ContentFile& mainData)
{
	BuildSettings* settings = FindManager<BuildSettings>(mainData);
	if (settings == nullptr)
		return false;
	settings->m_Levels.push_back(kTestLevelName);
	ContentFile& level = builder.AddFile(kTestLevelFile, kTestLevelFile);
	level.AddHierarchy(builder.CreateGameObject(kTestLevelMarker, nullptr));
	return true;
}

// The clip of the animation tests, loadable as kTestClipResource: a second
// of "Arm" turning 90 degrees about z, with events at 0.25 ("Step", "left")
// and 0.75 ("Step", "right").
const char* const kTestClipResource = "Animation/TestClipWithEvents";

bool AddTestClip(DataBuilder& builder, ContentFile& mainData)
{
	ContentFile* resources = builder.FindFile(kResourcesFileName);
	if (resources == nullptr)
		return false;
	Content::ClipChannel arm = { "Arm", Content::ClipChannel::kRotation, { { 0.0f, Vector3f(0, 0, 0) }, { 1.0f, Vector3f(0, 0, 90) } } };
	AnimationClip& clip = Content::AuthorClip(builder, "TestClipWithEvents", { arm }, { { 0.25f, "Step", "left" }, { 0.75f, "Step", "right" } });
	Content::AddResource(*resources, clip, kTestClipResource, &mainData);
	return true;
}
}

int main(int argc, char** argv)
{
	const bool game = argc == 3 && std::string(argv[1]) == "--game";
	if (argc != 2 && !game)
	{
		std::fprintf(stderr, "usage: vorlan-script-test-data [--game] DATA_FOLDER\n");
		return 2;
	}
	const char* const dataFolder = argv[argc - 1];
	BuildErrorCounter errors;
	DataBuilder::InitializeEngine();
	DataBuilder builder;
	// The engine's tests run on the first scene, whose data lists the tests'
	// assembly after the game's; the game's tests on the game's street.
	BuildAllContent(builder, game ? MainScene::kGameStreet : MainScene::kFirstScene);
	ContentFile* mainData = builder.FindFile(kMainData);
	MonoManager* manager = mainData != nullptr ? FindManager<MonoManager>(*mainData) : nullptr;
	if (manager == nullptr)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the main data holds no script host manager\n");
		return 1;
	}
	if (game)
		manager->SetAssemblyName(manager->GetAssemblyCount(), kGameTestAssembly, kGameTestAssembly);
	if (!game && !AddTestClips(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data holds no resources file\n");
		return 1;
	}
	if (!game && !AddTestPrefab(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the prefab of the tests could not be made\n");
		return 1;
	}
	if (!game)
		AddRaycastBlocker(builder, *mainData);
	if (!game && !AddTestLevel(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the main data holds no build settings\n");
		return 1;
	}
	if (!game && !AddTestClip(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the build has no resources file\n");
		return 1;
	}
	if (errors.GetCount() != 0 || !builder.WriteAll(dataFolder) || errors.GetCount() != 0)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data was not written\n");
		return 1;
	}
	return 0;
}
