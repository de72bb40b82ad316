// The game's content helpers: its script assets and its table of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/GameNames.h"
#include "Game/Content/GameScripts.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/ContentHelpersTestSupport.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// "mainData" with the script host's manager (given back in manager, when
// asked) at its slot, listing the game's scripts.
ContentFile& MainDataWithTheGamesScripts(DataBuilder& builder, MonoManager** manager = nullptr)
{
	ContentFile& file = builder.AddFile("mainData", "mainData");
	MonoManager* made = builder.Create<MonoManager>();
	file.Add(*made, ManagerContext::kMonoManager + 1);
	Content::AddGameScripts(file);
	if (manager != nullptr)
		*manager = made;
	return file;
}

// Every game script gets a script asset named after its file, listed by the
// script host's manager with the game's assembly; a script component of one
// has an instance of the script, made by its constructor, whose fields it
// stores.
TEST_F(ContentHelpersTest, TheGamesScriptsAreListedAndPutOnGameObjects)
{
	DataBuilder builder;
	MonoManager* manager = nullptr;
	ContentFile& file = MainDataWithTheGamesScripts(builder, &manager);

	ASSERT_EQ(std::size(kGameScriptFiles), manager->m_Scripts.size());
	EXPECT_EQ(ContentNames::kGameAssembly, manager->GetAssemblyPath(ContentNames::kGameAssemblyIndex));
	EXPECT_EQ(ContentNames::kGameAssemblyIndex, manager->GetAssemblyIndexFromIdentifier(ContentNames::kGameAssembly));
	MonoScript* house = Content::FindScript(file, "HouseScript");
	ASSERT_NE(nullptr, house);
	EXPECT_EQ("HouseScript", house->GetName());
	EXPECT_EQ("HouseScript", house->GetScriptClassName());
	EXPECT_EQ("Game/Scripts/HouseScript.cs", house->GetPathName());
	EXPECT_EQ(ContentNames::kGameAssembly, house->GetAssemblyIdentifier());
	std::string path;
	int fileID = 0;
	EXPECT_TRUE(builder.Locate(house->GetInstanceID(), &path, &fileID));

	Vorlan::GameObject& go = builder.CreateGameObject("house", nullptr);
	Vorlan::Component* added = Content::AddScript(builder, go, *house);
	EXPECT_EQ((std::vector<int>{ClassID::kTransform, ClassID::kMonoBehaviour}), ComponentClasses(go));
	EXPECT_EQ(house, static_cast<MonoBehaviour*>(added)->GetScript());
	MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(added);
	ASSERT_TRUE(behaviour->HasInstance());
	int value = 0;
	mono_field_get_value(behaviour->GetInstance(), mono_class_get_field_from_name(behaviour->GetClass(), "houseValue"), &value);
	EXPECT_EQ(47, value);
	TypeTree tree;
	GenerateTypeTree(*behaviour, &tree, 0);
	const TypeTree* stored = FindAttributeInTypeTree(tree, "houseValue");
	ASSERT_NE(nullptr, stored);
	EXPECT_EQ("int", stored->m_Type);
	EXPECT_EQ(0u, m_Log.Count());

	EXPECT_EQ(nullptr, Content::FindScript(file, "Missing"));
	EXPECT_EQ((std::vector<std::string>{"'mainData' lists no script Missing"}), m_Log.Messages());
}

// The builder reads the game's table of names from the game's scripts: texts
// and lists as the scripts hold them. A name the table lacks, or one of the
// other kind, is a content fault naming it (the build fails) and reads as
// nothing.
TEST_F(ContentHelpersTest, TheTableOfNamesIsReadFromTheGamesScripts)
{
	DataBuilder builder;
	MainDataWithTheGamesScripts(builder);
	ASSERT_EQ(0u, m_Log.Count());

	const std::string hud = GameNames::Get("LayerHUD");
	EXPECT_FALSE(hud.empty());
	EXPECT_EQ(std::vector<std::string>{ hud }, GameNames::GetList("Layers"));
	const std::vector<std::string> tags = GameNames::GetList("Tags");
	ASSERT_FALSE(tags.empty());
	EXPECT_EQ(GameNames::Get("TagZombie"), tags[0]);
	// A name built from two others holds their joined texts.
	EXPECT_EQ(GameNames::Get("ClipWalkPrefix") + GameNames::Get("DigitChar3"), GameNames::Get("ClipWalk3"));
	EXPECT_EQ(0u, m_Log.Count());

	struct Case
	{
		bool list;
		const char* name;
		const char* error;
	};
	const Case cases[] = {
		{ false, "TagZombi", "The table of names GameNames has no text TagZombi" },
		{ true, "Tag", "The table of names GameNames has no list Tag" },
		{ false, "Tags", "The table of names GameNames has no text Tags" },
		{ true, "TagZombie", "The table of names GameNames has no list TagZombie" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		if (c.list)
			EXPECT_TRUE(GameNames::GetList(c.name).empty());
		else
			EXPECT_EQ("", GameNames::Get(c.name));
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_EQ(c.error, m_Log.Logs()[0].message);
		// An error: it fails the data build.
		EXPECT_NE(0, m_Log.Logs()[0].mode & kError);
	}
}
}
