/*
 * Tests the content helpers, each on a fresh DataBuilder, checking both what a helper builds and
 * what it logs through the captured log of LogCaptureTest. A content fault must log exactly one
 * error and still leave a usable result, and a clean call must log nothing. The prefab test also
 * writes the copies into a file and checks that they outlive nothing: after the builder is gone,
 * every copy's instance ID resolves to null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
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
// Tags and layers are given by name; a name the tag manager does not define
// is a content fault, logged with the object's name, and changes nothing.
TEST_F(ContentHelpersTest, TagsAndLayersAreGivenByName)
{
	// The names given, the tag and layer numbers expected afterwards, and the one message logged,
	// or null when none is.
	struct Case
	{
		const char* tag;
		const char* layer;
		int expectedTag;
		int expectedLayer;
		const char* error;
	};
	// The last two cases show that a fault in one name does not stop the other: an unknown tag
	// leaves tag 0 while the layer is still set, and an unknown layer leaves layer 0 while
	// "Player" is still applied.
	const Case cases[] = {
		{ "Player", "Default", StringToTag("Player"), 0, nullptr },
		{ "MainCamera", "Ignore Raycast", StringToTag("MainCamera"), StringToLayer("Ignore Raycast"), nullptr },
		{ "Zombiee", "Default", 0, 0, "lamp: the tag 'Zombiee' is not defined" },
		{ "Player", "Characterz", StringToTag("Player"), 0, "lamp: the layer 'Characterz' is not defined" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.tag) + " " + c.layer);
		// Cleared for each case so the count covers only this case; the builder is also new each
		// time, so each case starts from a fresh object.
		m_Log.Clear();
		DataBuilder builder;
		Vorlan::GameObject& go = builder.CreateGameObject("lamp", nullptr);
		Content::Tag(go, c.tag, c.layer);
		EXPECT_EQ(c.expectedTag, static_cast<int>(go.GetTag()));
		EXPECT_EQ(c.expectedLayer, go.GetLayer());
		if (c.error == nullptr)
			EXPECT_EQ(0u, m_Log.Count());
		else
		{
			// ASSERT, not EXPECT, so Logs()[0] is never read from an empty log.
			ASSERT_EQ(1u, m_Log.Count());
			EXPECT_EQ(c.error, m_Log.Logs()[0].message);
		}
	}
}

// A component comes after the components it requires, as the engine adds
// them; a class that is not a component is refused with the engine's reason.
TEST_F(ContentHelpersTest, AddComponentAddsWhatTheComponentRequires)
{
	DataBuilder builder;
	Vorlan::GameObject& go = builder.CreateGameObject("crate", nullptr);
	// ConstantForce requires a Rigidbody, so the order is the transform made by CreateGameObject,
	// then the required Rigidbody, then the ConstantForce itself.
	ASSERT_NE(nullptr, Content::AddComponent(go, ClassID::kConstantForce));
	EXPECT_EQ((std::vector<int>{ ClassID::kTransform, ClassID::kRigidbody, ClassID::kConstantForce }), ComponentClasses(go));
	EXPECT_EQ(0u, m_Log.Count());

	// A non-component class yields null, and the engine's reason is prefixed with the game
	// object's name.
	EXPECT_EQ(nullptr, Content::AddComponent(go, ClassID::kTextAsset));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("crate: Can't add component because 'TextAsset' is not derived from Component.", m_Log.Logs()[0].message);
}

TEST_F(ContentHelpersTest, AssetsAreNamedAfterTheirSources)
{
	DataBuilder builder;
	// Covers one folder, a name with spaces, several folders, and a bare name with neither folder
	// nor extension.
	const std::pair<const char*, const char*> cases[] = {
		{ "GameSkin/box.png", "box" },
		{ "Arial Rounded Bold.ttf", "Arial Rounded Bold" },
		{ "Assets/Resources/Texts/Credits.txt", "Credits" },
		{ "Soft", "Soft" },
	};
	for (const auto& [source, name] : cases)
	{
		Object* asset = Content::CreateAsset(builder, ClassID::kTexture2D, source);
		ASSERT_NE(nullptr, asset);
		EXPECT_EQ(name, asset->GetName()) << source;
	}
}

TEST_F(ContentHelpersTest, AResourceIsStoredAndListedUnderItsLowerCasePath)
{
	DataBuilder builder;
	ContentFile& file = builder.AddFile("mainData", "mainData");
	Object* manager = builder.Create(ClassID::kResourceManager);
	// The resource manager sits at its context slot plus one, which is where AddResource looks for
	// it.
	file.Add(*manager, ManagerContext::kResourceManager + 1);
	TextAsset* text = Content::CreateAsset<TextAsset>(builder, "Texts/Intro.txt");
	Content::AddResource(file, *text, "Texts/Intro");

	const ResourceManager::Container& listed = static_cast<ResourceManager*>(manager)->m_Container;
	ASSERT_EQ(1u, listed.size());
	// "Texts/Intro" is listed as "texts/intro"; the entry points at the asset's own instance ID.
	EXPECT_EQ("texts/intro", listed.begin()->first);
	EXPECT_EQ(text->GetInstanceID(), listed.begin()->second.GetInstanceID());
	std::string path;
	int fileID = 0;
	// Locate succeeding shows that AddResource also stored the asset in the file, not only listed
	// it.
	EXPECT_TRUE(builder.Locate(text->GetInstanceID(), &path, &fileID));
	EXPECT_EQ(0u, m_Log.Count());

	// A file without a resource manager cannot list it.
	ContentFile& level = builder.AddFile("level0", "level0");
	Content::AddResource(level, *Content::CreateAsset<TextAsset>(builder, "Texts/Outro.txt"), "Texts/Outro");
	ASSERT_EQ(1u, m_Log.Count());
	// The message names the file and the path as given, not lower-cased.
	EXPECT_EQ("'level0' holds no resource manager to list Texts/Outro in", m_Log.Logs()[0].message);
}


// A copy of a prefab is a hierarchy of its own: new game objects and
// components, references inside pointing at the copies, named and placed as
// asked, the prefab untouched. Stored without the prefab, it refers to
// nothing outside its file; the builder destroys every copy with itself.
TEST_F(ContentHelpersTest, InstantiatedPrefabsAreCopiesOwnedByTheBuilder)
{
	// Instance IDs of both copies and their copied bulbs, kept outside the builder's scope so they
	// can be checked after it is destroyed.
	std::vector<int> copies;
	{
		DataBuilder builder;
		Vorlan::GameObject& prefab = Content::MakePrefab(builder, "Lamp");
		Vorlan::GameObject& bulb = builder.CreateGameObject("Bulb", &Content::GetTransform(prefab));
		Content::Place(bulb, Vector3f(0.0f, 3.0f, 0.0f));
		Content::AddComponent(bulb, ClassID::kLight);
		Vorlan::GameObject& street = builder.CreateGameObject("Street", nullptr);

		// The second copy gets a rotation whose y component is 1 (a half turn about y), checked
		// later through GetLocalRotation().y.
		Vorlan::GameObject& first = Content::Instantiate(builder, prefab, "Lamp 1", &Content::GetTransform(street), Vector3f(-8.0f, 0.0f, 4.0f));
		Vorlan::GameObject& second = Content::Instantiate(builder, prefab, "Lamp 2", &Content::GetTransform(street), Vector3f(8.0f, 0.0f, 4.0f),
			Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));

		EXPECT_EQ("Lamp", prefab.GetName());
		// Instantiating leaves the prefab a root with its own name.
		EXPECT_EQ(nullptr, Content::GetTransform(prefab).GetParent());
		ASSERT_EQ(2, Content::GetTransform(street).GetChildrenCount());
		for (Vorlan::GameObject* copy : { &first, &second })
		{
			SCOPED_TRACE(copy->GetName());
			EXPECT_NE(&prefab, copy);
			EXPECT_TRUE(copy->IsActive());
			Transform& transform = Content::GetTransform(*copy);
			EXPECT_EQ(&Content::GetTransform(street), transform.GetParent());
			ASSERT_EQ(1, transform.GetChildrenCount());
			Vorlan::GameObject* copiedBulb = transform.GetChild(0).GetGameObjectPtr();
			ASSERT_NE(nullptr, copiedBulb);
			EXPECT_NE(&bulb, copiedBulb);
			EXPECT_EQ("Bulb", copiedBulb->GetName());
			// The bulb's local pose (0, 3, 0) is copied, while each copy's root takes the pose
			// passed in.
			EXPECT_EQ(Vector3f(0.0f, 3.0f, 0.0f), transform.GetChild(0).GetLocalPosition());
			EXPECT_EQ((std::vector<int>{ ClassID::kTransform, ClassID::kLight }), ComponentClasses(*copiedBulb));
			copies.push_back(copy->GetInstanceID());
			copies.push_back(copiedBulb->GetInstanceID());
		}
		EXPECT_EQ(Vector3f(-8.0f, 0.0f, 4.0f), Content::GetTransform(first).GetLocalPosition());
		EXPECT_EQ(Vector3f(8.0f, 0.0f, 4.0f), Content::GetTransform(second).GetLocalPosition());
		EXPECT_EQ(1.0f, Content::GetTransform(second).GetLocalRotation().y);

		ContentFile& file = builder.AddFile("scene", "scene");
		// Only the street's hierarchy is stored, never the prefab, so an empty external reference
		// list shows that no copy still refers to the prefab's objects.
		file.AddHierarchy(street);
		std::vector<UInt8> bytes;
		EXPECT_TRUE(builder.Write(file, &bytes));
		MemoryFile written(bytes);
		ASSERT_TRUE(written.opened);
		EXPECT_TRUE(written.file.GetExternalRefs().empty());
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
	// The builder's destructor has destroyed every copy, so Instantiate must have handed them to
	// the builder.
	for (int id : copies)
		EXPECT_EQ(nullptr, Object::IDToPointer(id));
}
}
