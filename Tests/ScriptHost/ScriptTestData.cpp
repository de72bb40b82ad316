// vorlan-script-test-data DATA_FOLDER: writes the data folder the C# tests
// run on: the game's data files, with the test assembly "VorlanTests.dll"
// listed as a script assembly after the game's own, a second level of the
// build for the level-loading tests, and a loadable clip with events. The
// assemblies themselves are copied in by the build. Exit status as vorlan-build's.
#include <cstdio>

#include "Game/Content/Clips.h"
#include "Game/Content/Content.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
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
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vorlan-script-test-data DATA_FOLDER\n");
		return 2;
	}
	BuildErrorCounter errors;
	DataBuilder::InitializeEngine();
	DataBuilder builder;
	BuildAllContent(builder);
	ContentFile* mainData = builder.FindFile(kMainData);
	MonoManager* manager = mainData != nullptr ? FindManager<MonoManager>(*mainData) : nullptr;
	if (manager == nullptr)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the main data holds no script host manager\n");
		return 1;
	}
	manager->SetAssemblyName(manager->GetAssemblyCount(), "VorlanTests.dll", "VorlanTests.dll");
	if (!AddTestClips(builder, *mainData))
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data holds no resources file\n");
		return 1;
	}
	AddRaycastBlocker(builder, *mainData);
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
	if (errors.GetCount() != 0 || !builder.WriteAll(argv[1]) || errors.GetCount() != 0)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data was not written\n");
		return 1;
	}
	return 0;
}
