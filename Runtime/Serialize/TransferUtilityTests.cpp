#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Misc/TextAsset.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using namespace GameObjectTesting;

class TransferUtilityTest : public GameObjectFixture
{
protected:
	static Vorlan::GameObject& GameObjectOf(Transform& transform) { return *transform.GetGameObject(); }

	static std::vector<unsigned char> Bytes(Object& object)
	{
		std::vector<unsigned char> bytes;
		WriteObjectToVector(object, &bytes, 0);
		return bytes;
	}
};

// Written fields read back whole into a new object of the class; the vector
// is exactly as long as the data.
TEST_F(TransferUtilityTest, WriteAndReadThroughMemoryKeepEveryField)
{
	Transform& parent = MakeNode("parent");
	Transform& source = MakeNode("source", &parent);
	source.SetLocalPosition(Vector3f(1.f, -2.f, 3.5f));
	source.SetLocalRotationSafe(Quaternionf(0.f, 0.6f, 0.f, 0.8f));
	source.SetLocalScale(Vector3f(2.f, 2.f, 0.5f));
	GameObjectOf(source).SetLayer(9);

	for (Object* object : { static_cast<Object*>(&source), static_cast<Object*>(&GameObjectOf(source)) })
	{
		SCOPED_TRACE(object->GetClassName());
		std::vector<unsigned char> data = { 1, 2, 3 };
		WriteObjectToVector(*object, &data, 0);
		std::vector<unsigned char> more = data;
		more.resize(more.size() + 40, 0xAB);
		EXPECT_EQ(data.size(), Bytes(*object).size());

		Object* copy = Object::Produce(object->GetClassID());
		ReadObjectFromVector(copy, more, 0); // reading less than the vector is fine
		EXPECT_EQ(data, Bytes(*copy));
		// Not woken: the copy's links point at the source's objects only as IDs.
		if (Transform* transform = dynamic_cast<Transform*>(copy))
		{
			EXPECT_EQ(source.GetLocalPosition(), transform->GetLocalPosition());
			EXPECT_EQ(&parent, transform->GetParent());
			delete copy;
		}
		else
		{
			Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(copy);
			EXPECT_EQ(9, go->GetLayer());
			EXPECT_EQ("source", go->GetName());
			EXPECT_EQ(2, go->GetComponentCount());
			ClearActiveBitHack(*go);
			go->ClearPropertiesForCloning(); // components belong to the source
			DestroyObject(go);
		}
	}

	Object* empty = Object::Produce(ClassID::kEditorExtension);
	std::vector<unsigned char> data = { 7 };
	WriteObjectToVector(*empty, &data, 0);
	EXPECT_TRUE(data.empty());
	DestroyObject(empty);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Data shorter than the object's fields: the store reports it once, the
// missing fields read as zeros, and the end never passes the vector.
TEST_F(TransferUtilityTest, ShortDataReadsZerosWithOneReport)
{
	Transform& source = MakeNode("source");
	source.SetLocalRotationSafe(Quaternionf(0.f, 0.6f, 0.f, 0.8f));
	source.SetLocalPosition(Vector3f(1.f, 2.f, 3.f));
	std::vector<unsigned char> data = Bytes(source);
	data.resize(8 + 12); // the game object and half of the rotation
	Transform* target = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	ReadObjectFromVector(target, data, 0);
	// One failed read: each bounds test it fails is logged, nothing after it.
	ASSERT_FALSE(m_Log.Messages().empty());
	for (const std::string& message : m_Log.Messages())
		EXPECT_EQ(0u, message.find("The file 'MemoryStream' is corrupted!")) << message;
	EXPECT_EQ(0.6f, target->GetLocalRotation().y);
	EXPECT_EQ(0.f, target->GetLocalRotation().w);
	EXPECT_EQ(Vector3f(0.f, 0.f, 0.f), target->GetLocalPosition());
	EXPECT_EQ(0, target->GetChildrenCount());
	delete target;
}

// The destination takes the source's fields, is cleared for cloning, woken
// with mode 0 and marked dirty.
TEST_F(TransferUtilityTest, CopySerialized)
{
	Transform& node = MakeNode("node");
	Object* source = Object::Produce(TextAsset::kClassID);
	Object* destination = Object::Produce(TextAsset::kClassID);
	source->SetName("copied");
	source->SetHideFlags(4);
	destination->SetChangeTrackingBits(0);
	destination->SetHideFlags(1);
	CopySerialized(*source, *destination);
	EXPECT_EQ("copied", destination->GetName());
	EXPECT_EQ(0, destination->GetHideFlags());
	EXPECT_EQ(3, destination->GetChangeTrackingBits());
	DestroyObject(source);
	DestroyObject(destination);

	// A component keeps its fields but loses its game object.
	ProbeComponent* probe = static_cast<ProbeComponent*>(GameObjectOf(node).GetComponentAtIndex(1));
	ProbeComponent* copy = new ProbeComponent("copy");
	Events().clear();
	CopySerialized(*probe, *copy);
	EXPECT_EQ(nullptr, copy->GetGameObject());
	EXPECT_EQ(std::vector<std::string>{ "copy.AwakeFromLoad(0)" }, Events());
	DestroyObject(copy);
}

// The remap rules, in their order of precedence.
TEST_F(TransferUtilityTest, RemapFunctorRules)
{
	PathNamePersistentManager manager(0, 2);
	const int stored = manager.GetInstanceIDFromPathAndFileID("assets", 3);
	const std::map<long, long> remap = { { -10, -20 }, { stored, -30 } };
	const struct
	{
		long id;
		int metaFlags;
		int flags;
		long expected;
	} cases[] = {
		{ -10, 0x2, 0, -10 },  // kept when copying, even when mapped
		{ -10, 0, 0, -20 },    // mapped
		{ -10, 0x80, 1, -20 }, // mapped before cleared
		{ -12, 0x80, 0, 0 },   // outside the copy, cleared
		{ -12, 0, 0, -12 },    // outside the copy, kept
		{ -12, 0, 1, 0 },      // a run-time object outside the copy
		{ stored + 100, 0, 1, 0 },
		{ stored, 0, 1, -30 },
	};
	const int other = manager.GetInstanceIDFromPathAndFileID("assets", 4);
	for (const auto& c : cases)
	{
		RemapFunctor functor(remap, c.flags);
		EXPECT_EQ(c.expected, functor.GenerateInstanceID(c.id, c.metaFlags)) << c.id << " " << c.metaFlags << " " << c.flags;
	}
	RemapFunctor functor(remap, 1);
	EXPECT_EQ(other, functor.GenerateInstanceID(other, 0)); // a stored asset is kept
}

// The island of a game object: its components, and through its transform
// the children and their components; not the parent.
TEST_F(TransferUtilityTest, CollectPPtrsFollowsStrongReferencesOnly)
{
	Transform& root = MakeNode("root");
	Transform& middle = MakeNode("middle", &root);
	Transform& leaf = MakeNode("leaf", &middle);
	std::set<long> island;
	CollectPPtrs(GameObjectOf(middle), &island);

	std::set<long> expected;
	for (Transform* t : { &middle, &leaf })
	{
		Vorlan::GameObject& go = GameObjectOf(*t);
		expected.insert(go.GetInstanceID());
		for (int i = 0; i < go.GetComponentCount(); ++i)
			expected.insert(go.GetComponentAtIndex(i)->GetInstanceID());
	}
	EXPECT_EQ(expected, island);
	EXPECT_EQ(0u, island.count(root.GetInstanceID()));

	// From a component, the walk goes up to its game object and on from there.
	std::set<long> fromComponent;
	CollectPPtrs(leaf, &fromComponent);
	EXPECT_EQ(3u, fromComponent.size());
}

// Cloning: one new object per island member not yet mapped, then the fields
// copied through memory and the references rewritten: the clone's links stay
// inside the clone, and its root has no parent.
TEST_F(TransferUtilityTest, CloneThroughMemoryKeepsFieldsAndRewiresLinks)
{
	Transform& root = MakeNode("root");
	Transform& middle = MakeNode("middle", &root);
	Transform& leaf = MakeNode("leaf", &middle);
	middle.SetLocalPosition(Vector3f(1.f, 2.f, 3.f));
	leaf.SetLocalScale(Vector3f(3.f, 3.f, 3.f));

	std::map<long, long> remap;
	const long premapped = GameObjectOf(leaf).GetComponentAtIndex(1)->GetInstanceID();
	remap[premapped] = premapped;
	CollectAndProduceIsland(GameObjectOf(middle), &remap);
	EXPECT_EQ(6u, remap.size());
	EXPECT_EQ(premapped, remap[premapped]);
	for (const auto& [original, clone] : remap)
	{
		if (original == premapped)
			continue;
		Object* source = Object::IDToPointer(static_cast<int>(original));
		Object* copy = Object::IDToPointer(static_cast<int>(clone));
		ASSERT_TRUE(source != nullptr && copy != nullptr);
		EXPECT_NE(original, clone);
		EXPECT_EQ(source->GetClassID(), copy->GetClassID());
		std::vector<unsigned char> data;
		WriteObjectToVector(*source, &data, 0);
		ReadObjectFromVector(copy, data, 0);
	}
	for (const auto& [original, clone] : remap)
		RemapPPtrs(*Object::IDToPointer(static_cast<int>(clone)), remap, 6);

	Transform* middleClone = static_cast<Transform*>(Object::IDToPointer(static_cast<int>(remap[middle.GetInstanceID()])));
	Transform* leafClone = static_cast<Transform*>(Object::IDToPointer(static_cast<int>(remap[leaf.GetInstanceID()])));
	EXPECT_EQ(nullptr, middleClone->GetParent());
	ASSERT_EQ(1, middleClone->GetChildrenCount());
	EXPECT_EQ(leafClone, &middleClone->GetChild(0));
	EXPECT_EQ(middleClone, leafClone->GetParent());
	EXPECT_EQ(Vector3f(1.f, 2.f, 3.f), middleClone->GetLocalPosition());
	EXPECT_EQ(Vector3f(3.f, 3.f, 3.f), leafClone->GetLocalScale());
	Vorlan::GameObject* middleGO = middleClone->GetGameObject();
	ASSERT_TRUE(middleGO != nullptr);
	EXPECT_EQ(remap[GameObjectOf(middle).GetInstanceID()], middleGO->GetInstanceID());
	EXPECT_EQ("middle", middleGO->GetName());
	ASSERT_EQ(2, middleGO->GetComponentCount());
	EXPECT_EQ(middleClone, middleGO->GetComponentAtIndex(0));
	// The premapped component maps to itself: the leaf clone lists it.
	Vorlan::GameObject* leafGO = leafClone->GetGameObject();
	EXPECT_EQ(premapped, leafGO->GetComponentContainer()[1].second.GetInstanceID());

	// Take the clones apart one by one: a persistent game object or
	// transform destroys no other object.
	for (const auto& [original, clone] : remap)
	{
		if (original != premapped)
			Object::IDToPointer(static_cast<int>(clone))->SetIsPersistent(true);
	}
	for (const auto& [original, clone] : remap)
	{
		if (original != premapped)
			delete Object::IDToPointer(static_cast<int>(clone));
	}
}
}
