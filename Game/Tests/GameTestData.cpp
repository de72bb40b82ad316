// vorlan-game-test-data (--game | --gallery | --zombie-gallery | --player-runs | --busy-street) DATA_FOLDER:
// writes a data folder of the game's tests. With --game, the game's C#
// tests: the game's data files with "VorlanGameTests.dll" listed after the
// game's own assembly. With --gallery, the game's data files with the
// gallery of the player's clips as level 0, for the player's golden picture
// of it (--zombie-gallery: the zombie's). With --player-runs, the game's
// data with two more objects in the street for the player's runs: "Sound
// Roll", whose test script (Game/Tests/SoundRoll.cs) plays every sound
// source of the scene in turn, and "Run Report" (Game/Tests/RunReport.cs),
// which logs the scripts' first random draw and the touches. With
// --busy-street, the game's data with one more object, "Busy Street", whose
// test script (Game/Tests/BusyStreet.cs) fills the street with zombies and
// debris for the busy street's benchmark. The assemblies themselves are
// copied in by the build. Exit status as vorlan-build's.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "Game/Content/Content.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
const char* const kGameTestAssembly = "VorlanGameTests.dll";

// Objects of the player's runs or the benchmark, each with its script of
// the game tests' assembly, listed after the game's (the builder has loaded
// both).
struct AddedObject
{
	const char* object;
	const char* script;
};

bool AddTestScriptObjects(DataBuilder& builder, ContentFile& mainData, MonoManager& scripts, std::initializer_list<AddedObject> added)
{
	ContentFile* assets = builder.FindFile(kSharedAssetsFileName);
	if (assets == nullptr)
		return false;
	scripts.SetAssemblyName(scripts.GetAssemblyCount(), kGameTestAssembly, kGameTestAssembly);
	for (const AddedObject& a : added)
	{
		MonoScript* script = builder.Create<MonoScript>();
		script->Init("", 0, a.script, kGameTestAssembly, false);
		script->SetName(a.script);
		assets->Add(*script);
		scripts.m_Scripts.insert(PPtr<MonoScript>(script));
		Vorlan::GameObject& go = builder.CreateGameObject(a.object, nullptr);
		Content::AddScript(builder, go, *script);
		mainData.AddHierarchy(go);
	}
	return true;
}
}

int main(int argc, char** argv)
{
	const std::string mode = argc == 3 ? argv[1] : "";
	const bool game = mode == "--game";
	const bool playerGallery = mode == "--gallery";
	const bool zombieGallery = mode == "--zombie-gallery";
	const bool gallery = playerGallery || zombieGallery;
	const bool playerRuns = mode == "--player-runs";
	const bool busyStreet = mode == "--busy-street";
	if (!game && !gallery && !playerRuns && !busyStreet)
	{
		std::fprintf(stderr, "usage: vorlan-game-test-data (--game | --gallery | --zombie-gallery | --player-runs | --busy-street) DATA_FOLDER\n");
		return 2;
	}
	const char* const dataFolder = argv[argc - 1];
	BuildErrorCounter errors;
	DataBuilder::InitializeEngine();
	DataBuilder builder;
	// A gallery (the player's clips, the zombie's) is the game's data with
	// the gallery as level 0, nothing added. The player runs' scripts are
	// classes of the game tests' assembly, which the builder loads with the
	// game's.
	if ((playerRuns || busyStreet) && !builder.LoadScriptAssemblies({ "VorlanGame.dll", kGameTestAssembly }))
		return 1;
	MainScene scene = MainScene::kGameStreet;
	if (gallery)
		scene = playerGallery ? MainScene::kPlayerGallery : MainScene::kZombieGallery;
	BuildAllGameContent(builder, scene);
	if (gallery)
		return errors.GetCount() == 0 && builder.WriteAll(dataFolder) && errors.GetCount() == 0 ? 0 : 1;
	ContentFile* mainData = builder.FindFile(kMainData);
	MonoManager* manager = mainData != nullptr ? mainData->FindObjectOfClass<MonoManager>() : nullptr;
	if (manager == nullptr)
	{
		std::fprintf(stderr, "vorlan-game-test-data: the main data holds no script host manager\n");
		return 1;
	}
	if (playerRuns || busyStreet)
	{
		const bool added = playerRuns ? AddTestScriptObjects(builder, *mainData, *manager, { { "Sound Roll", "SoundRoll" }, { "Run Report", "RunReport" } })
		                              : AddTestScriptObjects(builder, *mainData, *manager, { { "Busy Street", "BusyStreet" } });
		if (!added)
		{
			std::fprintf(stderr, "vorlan-game-test-data: the data holds no shared assets file\n");
			return 1;
		}
		return errors.GetCount() == 0 && builder.WriteAll(dataFolder) && errors.GetCount() == 0 ? 0 : 1;
	}
	manager->SetAssemblyName(manager->GetAssemblyCount(), kGameTestAssembly, kGameTestAssembly);
	if (errors.GetCount() != 0 || !builder.WriteAll(dataFolder) || errors.GetCount() != 0)
	{
		std::fprintf(stderr, "vorlan-game-test-data: the data was not written\n");
		return 1;
	}
	return 0;
}
