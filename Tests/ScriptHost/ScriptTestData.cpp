// vorlan-script-test-data DATA_FOLDER: writes the data folder the engine's
// C# tests run on (and the player's tests and the benchmarks, which run on
// the same data): the engine's content with the first scene as level 0
// (Tests/Content), whose data lists the test assembly "VorlanTests.dll" as
// its script assembly, with a second level of the build for the
// level-loading tests, the audio, skybox and lens-flare tests' resources,
// the prefab tests' prefab, a loadable clip with events and a box in front
// of the left house for the touch test. The assemblies themselves are
// copied in by the build. Exit status as vorlan-build's.
#include <cstdio>
#include <string>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/Content.h"
#include "Tests/Content/ContentNames.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/Music.h"
#include "Tools/DataBuilder/ShaderAssets.h"
#include "Tools/DataBuilder/Sounds.h"

namespace
{
// The test level: the second level of the build (build index 1, stored in
// "level0"), holding one game object of this name.
const char* const kTestLevelName = "ScriptTestLevel";
const char* const kTestLevelFile = "level0";
const char* const kTestLevelMarker = "Script Test Level Marker";

// The clips of the audio tests, as loadable resources: a 0.2 s tone of
// 440 Hz (mono), a short stereo clip (a 300 Hz tone left, noise right), and
// two MP3 music clips of one second, the title's and the game's.
const char* const kToneClipPath = "tone440";
const char* const kStereoClipPath = "stereoblip";
const char* const kTitleMusicPath = "music/title";
const char* const kGameMusicPath = "music/game";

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
	const struct
	{
		const char* path;
		Synth::Signal signal;
	} music[] = {
		{ kTitleMusicPath, Synth::Stereo(Synth::Sine(440.0, 1.0, 0.3), Synth::Sine(660.0, 1.0, 0.3)) },
		{ kGameMusicPath, Synth::Stereo(Synth::Square(110.0, 1.0, 0.2), Synth::Sine(330.0, 1.0, 0.3)) },
	};
	for (const auto& m : music)
	{
		AudioClip* clip = builder.Create<AudioClip>();
		clip->SetName(m.path);
		if (!FillClipWithMp3(*clip, m.signal))
			return false;
		Content::AddResource(*resources, *clip, m.path, &mainData);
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
	MonoManager* scripts = mainData.FindObjectOfClass<MonoManager>();
	ResourceManager* listing = mainData.FindObjectOfClass<ResourceManager>();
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

// The skybox of the skybox tests, as a loadable resource: a material of the
// engine's six-sided skybox shader with a 2 x 2 texture of one colour a face
// (+Z red, -Z green, +X blue, -X yellow, +Y magenta, -Y cyan). The textures
// lie in the resources' file beside it.
const char* const kSkyboxMaterialPath = "testskybox";

bool AddTestSkybox(DataBuilder& builder, ContentFile& mainData)
{
	ContentFile* resources = builder.FindFile(kResourcesFileName);
	Shader* shader = FindSharedShader(builder, "Skybox/Six Faces");
	if (resources == nullptr || shader == nullptr)
		return false;
	Vorlan::Material* material = CreateMaterialAsset(builder, *shader, kSkyboxMaterialPath);
	if (material == nullptr)
		return false;
	const struct
	{
		const char* property;
		ColorRGBAf colour;
	} faces[] = {
		{ "_FrontTex", ColorRGBAf(1, 0, 0, 1) },
		{ "_BackTex", ColorRGBAf(0, 1, 0, 1) },
		{ "_RightTex", ColorRGBAf(0, 0, 1, 1) },
		{ "_LeftTex", ColorRGBAf(1, 1, 0, 1) },
		{ "_UpTex", ColorRGBAf(1, 0, 1, 1) },
		{ "_DownTex", ColorRGBAf(0, 1, 1, 1) },
	};
	for (const auto& face : faces)
	{
		Texture2D* texture = builder.Create<Texture2D>();
		texture->SetName(std::string(kSkyboxMaterialPath) + face.property);
		if (!texture->InitTexture(2, 2, kTexFormatARGB32, 0, 1))
			return false;
		const ColorRGBAf pixels[4] = { face.colour, face.colour, face.colour, face.colour };
		texture->SetPixels(0, 0, 2, 2, 4, pixels, 0);
		texture->SetWrapMode(kTexWrapClamp);
		texture->UpdateImageData();
		resources->Add(*texture);
		material->SetTexture(DuvaveViz::FastPropertyName(face.property), texture);
	}
	Content::AddResource(*resources, *material, kSkyboxMaterialPath, &mainData);
	return true;
}

// The flare of the lens-flare tests, as a loadable resource: a texture of
// four images (layout 3, a 2 x 2 grid of 4 x 4 texels each: white, red,
// green, blue row by row from the top left of the picture, where the
// layouts start counting; texel rows are stored bottom row first) and three elements without fog, image 0
// at the screen centre in the flare's colour, image 1 halfway, image 3
// mirrored through the centre.
const char* const kFlarePath = "testflare";

bool AddTestFlare(DataBuilder& builder, ContentFile& mainData)
{
	ContentFile* resources = builder.FindFile(kResourcesFileName);
	if (resources == nullptr)
		return false;
	Texture2D* texture = builder.Create<Texture2D>();
	texture->SetName(std::string(kFlarePath) + "Texture");
	if (!texture->InitTexture(8, 8, kTexFormatARGB32, 0, 1))
		return false;
	const ColorRGBAf images[4] = { ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1) };
	for (int y = 0; y < 8; ++y)
	{
		for (int x = 0; x < 8; ++x)
			texture->SetPixel(0, x, y, images[((7 - y) / 4) * 2 + x / 4]);
	}
	texture->SetWrapMode(kTexWrapClamp);
	texture->UpdateImageData();
	resources->Add(*texture);

	Flare* flare = builder.Create<Flare>();
	flare->SetName(kFlarePath);
	flare->SetTexture(texture);
	flare->SetTextureLayout(3);
	flare->SetUseFog(false);
	std::vector<Flare::FlareElement>& elements = flare->GetElements();
	elements.assign(3, Flare::FlareElement());
	const struct
	{
		unsigned image;
		float position;
	} placed[3] = { { 0, 1.0F }, { 1, 0.5F }, { 3, 2.0F } };
	for (int i = 0; i < 3; ++i)
	{
		elements[i].m_ImageIndex = placed[i].image;
		elements[i].m_Position = placed[i].position;
		elements[i].m_Size = 2.0F;
		elements[i].m_Color = ColorRGBAf(1, 1, 1, 1);
	}
	Content::AddResource(*resources, *flare, kFlarePath, &mainData);
	return true;
}

bool AddTestLevel(DataBuilder& builder, ContentFile& mainData)
{
	BuildSettings* settings = mainData.FindObjectOfClass<BuildSettings>();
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
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vorlan-script-test-data DATA_FOLDER\n");
		return 2;
	}
	const char* const dataFolder = argv[1];
	BuildErrorCounter errors;
	DataBuilder::InitializeEngine();
	DataBuilder builder;
	BuildAllContent(builder, GetFirstSceneFileRecipes());
	ContentFile* mainData = builder.FindFile(kMainData);
	MonoManager* manager = mainData != nullptr ? mainData->FindObjectOfClass<MonoManager>() : nullptr;
	if (manager == nullptr)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the main data holds no script host manager\n");
		return 1;
	}
	if (!AddTestClips(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data holds no resources file\n");
		return 1;
	}
	if (!AddTestPrefab(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the prefab of the tests could not be made\n");
		return 1;
	}
	AddRaycastBlocker(builder, *mainData);
	if (!AddTestSkybox(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data holds no skybox shader\n");
		return 1;
	}
	if (!AddTestFlare(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the flare could not be made\n");
		return 1;
	}
	if (!AddTestLevel(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the main data holds no build settings\n");
		return 1;
	}
	if (!AddTestClip(builder, *mainData))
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
