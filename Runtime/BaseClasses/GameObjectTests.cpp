/*
 * Tests for game objects and components. They build game objects with MakeGameObject, add
 * ProbeComponent instances that record every call and message into Events() as "<label>.<call>",
 * and compare that list with the expected sequence. Most tests are tables of cases run in a loop.
 * Each case builds a fresh game object and clears Events() before the step it checks, so one
 * case's calls never show up in the next. The second half writes and reads the stored form:
 * StoredGameObject writes the same fields without the class, so comparing bytes checks
 * GameObject::Transfer's layout, and hand-built entries drive the load-time checks. Game objects
 * from MakeGameObject are destroyed by the fixture's TearDown; components that end up in no game
 * object's list are destroyed by the test itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace GameObjectTesting;
using Vorlan::GameObject;

namespace
{
// An expected sequence of recorded events, compared element by element with Events().
typedef std::vector<std::string> Calls;

// Adds helpers that look at the game-object manager's lists and at a game object's component list
// in order.
class GameObjectTest : public GameObjectFixture
{
protected:
	// Which active list holds the game object: "tagged", "untagged" or "none".
	static std::string ActiveList(GameObject& go)
	{
		Vorlan::GameObjectManager& manager = Vorlan::GetGameObjectManager();
		// The tagged list is searched first. A game object has one active node, so it is in at
		// most one list, and the first match decides.
		for (List::iterator it = manager.m_TaggedNodes.begin(); it != manager.m_TaggedNodes.end(); ++it)
		{
			if (&Vorlan::GameObjectManager::GetGameObject(*it) == &go)
				return "tagged";
		}
		for (List::iterator it = manager.m_ActiveNodes.begin(); it != manager.m_ActiveNodes.end(); ++it)
		{
			if (&Vorlan::GameObjectManager::GetGameObject(*it) == &go)
				return "untagged";
		}
		return "none";
	}

	// Probes give their label, other components their class name (the "Transform" that
	// MakeGameObject adds when asked), and an entry that resolves to nothing gives "null".
	static std::vector<std::string> ComponentLabels(GameObject& go)
	{
		std::vector<std::string> labels;
		for (int i = 0; i < go.GetComponentCount(); ++i)
			labels.push_back(Label(go.GetComponentAtIndex(i)));
		return labels;
	}
};

TEST_F(GameObjectTest, AddingAComponentActivatesOrWakesItAndAnnouncesItToAll)
{
	struct Case
	{
		bool active;
		Calls expected;
	};
	// When active, B is given its game object and activated. Every component, B included, then
	// hears OnDidAddComponent(B) in list order. Because B's mask 16 turns the union from 0 into
	// 16, both hear SupportedMessagesDidChange(16).
	const Case cases[] = {
		{true, {"B.SetGameObject(go)", "B.Activate", "A.OnDidAddComponent(B)", "B.OnDidAddComponent(B)", "A.SupportedMessagesDidChange(16)", "B.SupportedMessagesDidChange(16)"}},
		// Inactive: woken with mode 0; the mask waits for the next query.
		{false, {"B.SetGameObject(go)", "B.AwakeFromLoad(0)", "A.OnDidAddComponent(B)", "B.OnDidAddComponent(B)"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.active);
		GameObject& go = MakeGameObject("go");
		go.AddComponent(new ProbeComponent("A"));
		if (!c.active)
			go.Deactivate(Vorlan::kNormalDeactivate);
		// Set before B is added, so the check below shows that a newly added component takes its
		// game object's hide flags.
		go.SetHideFlags(1);
		Events().clear();

		ProbeComponent* b = new ProbeComponent("B", kProbeClassID, 16);
		go.AddComponent(b);
		EXPECT_EQ(Events(), c.expected);
		EXPECT_EQ(b->GetHideFlags(), 1);
		EXPECT_EQ(b->GetGameObjectPtr(), &go);
		// In the inactive case the mask is computed only here: A's 0 united with B's 16 gives 16.
		EXPECT_EQ(go.GetSupportedMessages(), 16);
		EXPECT_EQ(ComponentLabels(go), (std::vector<std::string>{"A", "B"}));
		EXPECT_EQ(go.GetComponentClassIDAtIndex(1), kProbeClassID);

		// Activating later activates every component in list order.
		Events().clear();
		go.Activate();
		// Activating an already active game object calls nothing. The inactive one re-gives each
		// component its game object and then activates it, A before B.
		EXPECT_EQ(Events(), c.active ? Calls{} : Calls({"A.SetGameObject(go)", "A.Activate", "B.SetGameObject(go)", "B.Activate"}));
	}
}

TEST_F(GameObjectTest, RemovingAComponentAnnouncesItFirstAndDoesNotDestroyIt)
{
	GameObject& go = MakeGameObject("go");
	ProbeComponent* a = new ProbeComponent("A");
	ProbeComponent* b = new ProbeComponent("B");
	go.AddComponent(a);
	go.AddComponent(b);
	// On the stack and never added: removing it only sends the removal message.
	ProbeComponent stranger("C");

	struct Case
	{
		ProbeComponent* component;
		Calls expected;
		std::vector<std::string> remaining;
	};
	// Both probes report mask 0, so the union stays 0 after B goes and no
	// SupportedMessagesDidChange follows. B hears its own removal before it is deactivated and
	// detached.
	const Case cases[] = {
		// Not listed: the message goes out anyway and nothing is removed.
		{&stranger, {"A.OnDidRemoveComponent(C)", "B.OnDidRemoveComponent(C)"}, {"A", "B"}},
		{b, {"A.OnDidRemoveComponent(B)", "B.OnDidRemoveComponent(B)", "B.Deactivate(0)", "B.SetGameObject(null)"}, {"A"}},
	};
	for (const Case& c : cases)
	{
		Events().clear();
		go.RemoveComponent(c.component);
		EXPECT_EQ(Events(), c.expected);
		EXPECT_EQ(ComponentLabels(go), c.remaining);
	}
	EXPECT_EQ(b->GetGameObjectPtr(), nullptr);
	// B is still a live registered object: removal detached it without destroying it, so the test
	// destroys it.
	EXPECT_EQ(Object::IDToPointer(b->GetInstanceID()), b);
	DestroyObject(b);
}

TEST_F(GameObjectTest, AComponentDestroyedAloneLeavesItsGameObjectFirst)
{
	// DestroyObject removes it as RemoveComponent does, then destroys it; a
	// plain delete (an owner cleaning up) takes it off the list silently. In
	// both cases the game object never reaches the freed component again.
	struct Case
	{
		bool plainDelete;
		Calls expected;
	};
	const Case cases[] = {
		{false, {"A.OnDidRemoveComponent(B)", "B.OnDidRemoveComponent(B)", "B.Deactivate(0)", "B.SetGameObject(null)", "A.SupportedMessagesDidChange(16)", "B.Destroyed"}},
		{true, {"B.Destroyed"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.plainDelete);
		GameObject& go = MakeGameObject("go");
		ProbeComponent* a = new ProbeComponent("A", kProbeClassID, 16);
		ProbeComponent* b = new ProbeComponent("B", kProbeClassID, 8);
		go.AddComponent(a);
		go.AddComponent(b);
		// A's 16 united with B's 8.
		EXPECT_EQ(go.GetSupportedMessages(), 24);
		Events().clear();
		if (c.plainDelete)
			delete b;
		else
			DestroyObject(b);
		EXPECT_EQ(Events(), c.expected);
		EXPECT_EQ(ComponentLabels(go), (std::vector<std::string>{"A"}));
		EXPECT_EQ(go.GetSupportedMessages(), 16);
		// A dispatch and the game object's own destruction touch only A.
		Events().clear();
		DestroyObject(&go);
		// B is gone from the list, so the game object's destruction deactivates, detaches and
		// destroys only A.
		EXPECT_EQ(Events(), (Calls{"A.Deactivate(0)", "A.SetGameObject(null)", "A.Destroyed"}));
	}
}

// Damaged data can name any object as a component's owner: destroying the
// component then leaves that object alone unless it is a game object.
TEST_F(GameObjectTest, AComponentWhoseStoredOwnerIsNoGameObjectIsDestroyedAlone)
{
	GameObject& go = MakeGameObject("go", true);
	Transform& other = TransformOf(go);
	// A fresh transform with no owner; its stored owner reference is overwritten below.
	Object* component = Object::Produce(ClassID::kTransform);
	std::vector<unsigned char> data;
	WriteObjectToVector(*component, &data, 0);
	// The owner reference comes first: its instance ID names the other
	// game object's transform.
	const int otherID = other.GetInstanceID();
	ASSERT_GE(data.size(), sizeof(otherID));
	std::memcpy(data.data(), &otherID, sizeof(otherID));
	ReadObjectFromVector(component, data, 0);
	// The read keeps the instance ID of a Transform as the owner ID, although no game object has
	// that ID.
	ASSERT_EQ(otherID, static_cast<Vorlan::Component*>(component)->GetGameObjectInstanceID());
	DestroyObject(component);
	// The transform named as owner survives, is still attached to go, and go still lists only it.
	EXPECT_EQ(&other, Object::IDToPointer(otherID));
	EXPECT_EQ(&go, other.GetGameObjectPtr());
	EXPECT_EQ(1, go.GetComponentCount());
}

TEST_F(GameObjectTest, QueriesFollowTheRecordedClassInListOrder)
{
	GameObject& go = MakeGameObject("go", true);
	go.AddComponent(new ProbeComponent("script", ClassID::kMonoBehaviour));
	go.AddComponent(new ProbeComponent("renderer", ClassID::kMeshRenderer));
	go.AddComponent(new ProbeComponent("script2", ClassID::kMonoBehaviour));

	struct Case
	{
		int classID;
		const char* found;
		int count;
	};
	// The list is Transform, script, renderer, script2. Behaviour matches the two scripts (first
	// "script"), Component matches all four (first the Transform), and GameObject and the unknown
	// ID 100000 match nothing.
	const Case cases[] = {
		{ClassID::kBehaviour, "script", 2},
		{ClassID::kComponent, "Transform", 4},
		{ClassID::kRenderer, "renderer", 1},
		{ClassID::kTransform, "Transform", 1},
		{ClassID::kMeshFilter, "null", 0},
		{ClassID::kGameObject, "null", 0},
		{100000, "null", 0},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Label(go.QueryComponentImplementation(c.classID)), c.found) << c.classID;
		EXPECT_EQ(go.CountDerivedComponents(c.classID), c.count) << c.classID;
	}
}

TEST_F(GameObjectTest, DestructionDestroysComponentsLastFirst)
{
	struct Case
	{
		bool active;
		bool persistent;
		Calls expected;
	};
	// An active game object deactivates each component before detaching it, going last first. An
	// inactive one only detaches. A persistent one touches none of its components.
	const Case cases[] = {
		{true, false, {"C.Deactivate(0)", "C.SetGameObject(null)", "C.Destroyed", "B.Deactivate(0)", "B.SetGameObject(null)", "B.Destroyed", "A.Deactivate(0)", "A.SetGameObject(null)", "A.Destroyed"}},
		{false, false, {"C.SetGameObject(null)", "C.Destroyed", "B.SetGameObject(null)", "B.Destroyed", "A.SetGameObject(null)", "A.Destroyed"}},
		// The components of a file are unloaded with the file.
		{true, true, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.active << c.persistent);
		GameObject& go = MakeGameObject("go");
		std::vector<ProbeComponent*> probes = {new ProbeComponent("A"), new ProbeComponent("B"), new ProbeComponent("C")};
		for (ProbeComponent* probe : probes)
			go.AddComponent(probe);
		if (!c.active)
			go.Deactivate(Vorlan::kNormalDeactivate);
		// Persistence is set after the components are added, so only the destruction path differs
		// between cases.
		go.SetIsPersistent(c.persistent);
		Events().clear();
		DestroyObject(&go);
		EXPECT_EQ(Events(), c.expected);
		if (c.persistent)
		{
			Events().clear();
			// The persistent game object left its components alive; recording is switched off
			// because these calls are not checked.
			for (ProbeComponent* probe : probes)
			{
				probe->m_Recording = false;
				DestroyObject(probe);
			}
		}
	}
}

TEST_F(GameObjectTest, DestroyedComponentsAreNotified)
{
	struct RecordingSender : Vorlan::NotificationSender
	{
		void SendNotification(const MessageIdentifier& notification, Object& sender) override
		{
			EXPECT_EQ(&notification, &Vorlan::kDestroyedComponentNotification);
			notified.push_back(sender.GetInstanceID());
		}
		std::vector<int> notified;
	} recorder;
	// Installs the recorder for the length of the test, so the component destructors'
	// notifications reach it.
	ScopedService<Vorlan::NotificationSender> installed(&recorder);
	GameObject& go = MakeGameObject("go");
	ProbeComponent* a = new ProbeComponent("A");
	ProbeComponent* b = new ProbeComponent("B");
	go.AddComponent(a);
	go.AddComponent(b);
	// Destruction goes last first, so B is notified before A.
	const std::vector<int> expected = {b->GetInstanceID(), a->GetInstanceID()};
	DestroyObject(&go);
	EXPECT_EQ(recorder.notified, expected);
}

TEST_F(GameObjectTest, ActivationAndDeactivationHappenOnceAndSendNothing)
{
	struct Case
	{
		bool startActive;
		bool activate;
		Vorlan::DeactivateOperation operation;
		Calls expected;
		const char* list;
	};
	// Deactivation gives each component Deactivate with the operation and then SetGameObject(go).
	// Deactivating an inactive game object and activating an active one call nothing. Only an
	// active game object is in a list, the untagged one here since its tag is 0.
	const Case cases[] = {
		{true, false, Vorlan::kNormalDeactivate, {"A.Deactivate(0)", "A.SetGameObject(go)", "B.Deactivate(0)", "B.SetGameObject(go)"}, "none"},
		{true, false, Vorlan::kDeactivateForLevelLoad, {"A.Deactivate(1)", "A.SetGameObject(go)", "B.Deactivate(1)", "B.SetGameObject(go)"}, "none"},
		{false, false, Vorlan::kNormalDeactivate, {}, "none"},
		{false, true, Vorlan::kNormalDeactivate, {"A.SetGameObject(go)", "A.Activate", "B.SetGameObject(go)", "B.Activate"}, "untagged"},
		{true, true, Vorlan::kNormalDeactivate, {}, "untagged"},
	};
	for (const Case& c : cases)
	{
		GameObject& go = MakeGameObject("go");
		go.AddComponent(new ProbeComponent("A"));
		go.AddComponent(new ProbeComponent("B"));
		if (!c.startActive)
			go.Deactivate(Vorlan::kNormalDeactivate);
		Events().clear();
		if (c.activate)
			go.Activate();
		else
			go.Deactivate(c.operation);
		EXPECT_EQ(Events(), c.expected);
		// Every case ends active exactly when it activates.
		EXPECT_EQ(go.IsActive(), c.activate);
		EXPECT_EQ(ActiveList(go), c.list);
	}
}

TEST_F(GameObjectTest, TagsMoveGameObjectsBetweenTheActiveLists)
{
	GameObject& go = MakeGameObject("go");
	go.AddComponent(new ProbeComponent("A"));
	EXPECT_EQ(ActiveList(go), "untagged");

	struct Step
	{
		const char* action;
		unsigned long tag;
		int storedTag;
		const char* list;
		Calls expected;
	};
	// The steps run in order on one game object. Deactivating keeps tag 5 but leaves every list,
	// and activating puts it back in the tagged list. 0x10000 + 20001 = 85537 keeps its low 16
	// bits, 20001. 0x10000 keeps 0, so the game object becomes untagged. Each tag change also
	// sends OnLayersChanged.
	const Step steps[] = {
		{"tag", 5, 5, "tagged", {"A.OnLayersChanged()"}},
		{"deactivate", 0, 5, "none", {"A.Deactivate(0)", "A.SetGameObject(go)"}},
		{"activate", 0, 5, "tagged", {"A.SetGameObject(go)", "A.Activate"}},
		{"tag", 0, 0, "untagged", {"A.OnLayersChanged()"}},
		// Only the low 16 bits are kept.
		{"tag", 0x10000 + 20001, 20001, "tagged", {"A.OnLayersChanged()"}},
		{"tag", 0x10000, 0, "untagged", {"A.OnLayersChanged()"}},
	};
	for (const Step& step : steps)
	{
		Events().clear();
		const std::string action = step.action;
		if (action == "tag")
			go.SetTag(step.tag);
		else if (action == "deactivate")
			go.Deactivate(Vorlan::kNormalDeactivate);
		else
			go.Activate();
		EXPECT_EQ(go.GetTag(), step.storedTag) << action;
		EXPECT_EQ(ActiveList(go), step.list) << action;
		EXPECT_EQ(Events(), step.expected) << action;
	}

	// Reset puts the tag back to 0 and the layer to the default.
	go.SetTag(7);
	go.SetLayer(9);
	// Reset gives tag 0, so the game object moves back to the untagged list.
	go.Reset();
	EXPECT_EQ(go.GetTag(), 0);
	EXPECT_EQ(go.GetLayer(), GetDefaultLayer());
	EXPECT_EQ(ActiveList(go), "untagged");
}

TEST_F(GameObjectTest, LayersOutsideTheRangeAreRefused)
{
	GameObject& go = MakeGameObject("go");
	go.AddComponent(new ProbeComponent("A"));
	struct Case
	{
		int layer;
		int stored;
		bool accepted;
	};
	// The cases run in order on one game object, and a refused layer keeps the previous one: 32
	// and -1 leave 31, and 1 << 30 leaves the 0 set just before. A refused layer sends no message
	// and logs one error.
	const Case cases[] = {{8, 8, true}, {31, 31, true}, {32, 31, false}, {-1, 31, false}, {0, 0, true}, {1 << 30, 0, false}};
	for (const Case& c : cases)
	{
		Events().clear();
		m_Log.Clear();
		go.SetLayer(c.layer);
		EXPECT_EQ(go.GetLayer(), c.stored) << c.layer;
		EXPECT_EQ(Events(), c.accepted ? Calls{"A.OnLayersChanged()"} : Calls{}) << c.layer;
		EXPECT_EQ(m_Log.Messages(), c.accepted ? Calls{} : Calls{"A game object can only be in one layer. The layer needs to be in the range [0...32]"}) << c.layer;
	}
}

// A stored layer outside 0-31 (damaged data) is refused by both readers: the
// game object loads in the default layer and the message names it. Layer
// masks are made by shifting by the layer.
TEST_F(GameObjectTest, StoredLayersOutsideTheRangeAreRefusedAtLoad)
{
	GameObject& source = MakeGameObject("Lamp");
	source.SetLayer(27);
	std::vector<unsigned char> stored;
	WriteObjectToVector(source, &stored, 0);
	// The layer is stored just before the name.
	const UInt32 layer = 27;
	const UInt32 nameLength = 4;
	std::vector<unsigned char> pattern(8);
	std::memcpy(pattern.data(), &layer, 4);
	std::memcpy(pattern.data() + 4, &nameLength, 4);
	pattern.insert(pattern.end(), {'L', 'a', 'm', 'p'});
	const auto found = std::search(stored.begin(), stored.end(), pattern.begin(), pattern.end());
	ASSERT_NE(found, stored.end());
	const size_t layerOffset = static_cast<size_t>(found - stored.begin());

	struct Case
	{
		UInt32 stored;
		int loaded;
		const char* message;
	};
	const Case cases[] = {
		{31, 31, nullptr},
		{32, 0, "The game object 'Lamp' is stored in layer 32, outside 0-31: it is put in layer 0."},
		{0x40000000, 0, "The game object 'Lamp' is stored in layer 1073741824, outside 0-31: it is put in layer 0."},
		{0xFFFFFFFF, 0, "The game object 'Lamp' is stored in layer 4294967295, outside 0-31: it is put in layer 0."},
	};
	for (const Case& c : cases)
	{
		// Each stored layer goes through both readers: the streamed one and the one driven by the
		// generated type tree.
		for (bool typeTree : {false, true})
		{
			SCOPED_TRACE(std::to_string(c.stored) + (typeTree ? " type tree" : " streamed"));
			std::vector<unsigned char> bytes = stored;
			std::memcpy(bytes.data() + layerOffset, &c.stored, 4);
			// A fresh empty game object for each read, so the layer seen is the one just loaded.
			GameObject& loaded = MakeGameObject("");
			m_Log.Clear();
			if (typeTree)
				EXPECT_FALSE(SafeReadObject(loaded, GeneratedTypeTree<ClassID::kGameObject>(), bytes));
			else
				ReadObjectFromVector(&loaded, bytes, 0);
			EXPECT_EQ(loaded.GetLayer(), c.loaded);
			EXPECT_EQ(m_Log.Messages(), c.message != nullptr ? Calls{c.message} : Calls{});
		}
	}
}

TEST_F(GameObjectTest, SupportedMessagesAreTheUnionOfTheComponents)
{
	GameObject& go = MakeGameObject("go", true);
	EXPECT_EQ(go.GetSupportedMessages(), 0);
	// A component that handles "OnTransformChanged" makes the transform
	// report the bit.
	go.AddComponent(new ProbeComponent("A", kProbeClassID, 1));
	EXPECT_EQ(go.GetSupportedMessages(), 1 | Vorlan::kSupportsTransformChanged);
	ProbeComponent* b = new ProbeComponent("B", kSilentClassID, 16);
	go.AddComponent(b);
	// A's 1, the transform's 8 and B's 16 give 25. B's class has no handlers, but its own mask
	// still counts. Removing B leaves 9.
	EXPECT_EQ(go.GetSupportedMessages(), 1 | 8 | 16);
	go.RemoveComponent(b);
	EXPECT_EQ(go.GetSupportedMessages(), 1 | 8);
	DestroyObject(b);
}

TEST_F(GameObjectTest, AMessageReachesExactlyTheComponentsThatHandleItWithItsArgument)
{
	GameObject& go = MakeGameObject("go");
	go.AddComponent(new ProbeComponent("A"));
	go.AddComponent(new ProbeComponent("B", kSilentClassID));
	go.AddComponent(new ProbeComponent("C"));
	Events().clear();
	MessageData data(7, typeid(int).name());
	go.SendMessageAny(kTransformChanged, data);
	// B's class has no handler for the message and is skipped; A and C get the argument 7 in list
	// order.
	EXPECT_EQ(Events(), (Calls{"A.OnTransformChanged(7)", "C.OnTransformChanged(7)"}));
}

TEST_F(GameObjectTest, ComponentNamesAreTheGameObjectsName)
{
	GameObject& go = MakeGameObject("Hero");
	ProbeComponent* a = new ProbeComponent("A");
	// Without a game object the name is the class name (kProbeClassID is Rigidbody's), SetName
	// does nothing, and the component is inactive.
	EXPECT_EQ(a->GetName(), "Rigidbody");
	a->SetName("ignored");
	EXPECT_FALSE(a->IsActive());
	go.AddComponent(a);
	EXPECT_EQ(a->GetName(), "Hero");
	EXPECT_TRUE(a->IsActive());
	a->SetName("Villain");
	EXPECT_EQ(go.GetName(), "Villain");
	// Empties the game object's list without detaching A; A's own ClearPropertiesForCloning then
	// drops its link, and the test destroys it.
	go.ClearPropertiesForCloning();
	EXPECT_EQ(go.GetComponentCount(), 0);
	a->ClearPropertiesForCloning();
	EXPECT_EQ(a->GetGameObjectPtr(), nullptr);
	DestroyObject(a);
}

TEST_F(GameObjectTest, AHandlerThatDestroysTheGameObjectEndsTheDispatch)
{
	GameObject& go = MakeGameObject("go");
	go.AddComponent(new ProbeComponent("A"));
	go.AddComponent(new ProbeComponent("B"));
	go.AddComponent(new ProbeComponent("C"));
	bool destroyed = false;
	// Destroys the game object once, from B's handler. Destruction runs last first (C, B, A), and
	// the walk stops, so C never hears OnLayersChanged.
	OnMessage() = [&](ProbeComponent& probe, const std::string& message) {
		if (!destroyed && probe.m_Label == "B" && message == "OnLayersChanged")
		{
			destroyed = true;
			DestroyObject(probe.GetGameObjectPtr());
		}
	};
	Events().clear();
	go.SetLayer(3);
	EXPECT_EQ(Events(), (Calls{"A.OnLayersChanged()", "B.OnLayersChanged()", "C.Deactivate(0)", "C.SetGameObject(null)", "C.Destroyed", "B.Deactivate(0)", "B.SetGameObject(null)", "B.Destroyed", "A.Deactivate(0)", "A.SetGameObject(null)", "A.Destroyed"}));
}

TEST_F(GameObjectTest, SendingToAComponentWithoutGameObjectDoesNothing)
{
	// Has no game object, so its send goes nowhere. The empty game object has no components, so
	// nothing handles the message.
	ProbeComponent lonely("A");
	MessageData none;
	lonely.SendMessageAny(Vorlan::kLayerChanged, none);
	GameObject& empty = MakeGameObject("empty");
	empty.SendMessageAny(Vorlan::kLayerChanged, none);
	EXPECT_FALSE(empty.WillHandleMessage(Vorlan::kLayerChanged));
	EXPECT_TRUE(Events().empty());
}
}

// Stored form

namespace
{
// The stored fields of a game object, written independently of the class.
struct StoredGameObject
{
	// Fields in the order GameObject::Transfer writes them; the class ID is a long, stored as
	// SInt32.
	std::vector<std::pair<long, PPtr<Vorlan::Component>>> components;
	unsigned long layer = 0;
	std::string name;
	UInt16 tag = 0;
	// Matches a new game object's active flag.
	UInt8 active = 1;

	static const char* GetTypeString() { return "GameObject"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(components, "m_Component");
		transfer.Transfer(layer, "m_Layer");
		transfer.Transfer(name, "m_Name");
		transfer.Transfer(tag, "m_Tag");
		transfer.Transfer(active, "m_IsActive");
	}
};

// Builds an entry from a raw instance ID, which may name an object that does not exist or is of
// another class than recorded.
std::pair<long, PPtr<Vorlan::Component>> Entry(int classID, int instanceID)
{
	return std::make_pair(static_cast<long>(classID), PPtr<Vorlan::Component>::FromInstanceID(instanceID));
}

TEST_F(GameObjectTest, TheStoredFormRoundTrips)
{
	GameObject& go = MakeGameObject("Hero", true);
	ProbeComponent* probe = new ProbeComponent("P");
	go.AddComponent(probe);
	go.SetLayer(9);
	go.SetTag(5);
	// Index 0 is the transform MakeGameObject added.
	const int transformID = go.GetComponentAtIndex(0)->GetInstanceID();

	StoredGameObject expected;
	expected.components = {Entry(ClassID::kTransform, transformID), Entry(kProbeClassID, probe->GetInstanceID())};
	expected.layer = 9;
	expected.name = "Hero";
	expected.tag = 5;
	expected.active = 1;
	// 4 + 24 + 4 + 8 + 2 + 1 = 43 bytes. The name takes 8: a 4-byte length and the four characters
	// of "Hero".
	const std::vector<UInt8> bytes = WriteToBytes(go);
	EXPECT_EQ(bytes, WriteToBytes(expected));
	// Count, two (class ID, file ID, path ID) entries, layer, name, tag, flag:
	// the 2-byte tag and the 1-byte flag end the data, with no padding.
	EXPECT_EQ(bytes.size(), 4u + 2u * 12u + 4u + 8u + 2u + 1u);

	GameObject& copy = MakeGameObject("");
	std::vector<UInt8> input = bytes;
	ReadResult result = ReadFromBytes<false>(copy, input);
	EXPECT_FALSE(result.failed);
	EXPECT_EQ(result.endPosition, static_cast<int>(bytes.size()));
	EXPECT_EQ(copy.GetName(), "Hero");
	EXPECT_EQ(copy.GetLayer(), 9);
	EXPECT_EQ(copy.GetTag(), 5);
	EXPECT_TRUE(copy.IsActive());
	ASSERT_EQ(copy.GetComponentCount(), 2);
	// The read leaves the entry unresolved; GetComponentAtIndex resolves it to the probe, which is
	// still in memory.
	EXPECT_TRUE(copy.GetComponentContainer()[1].second.IsUnresolved());
	EXPECT_EQ(copy.GetComponentAtIndex(1), probe);
	EXPECT_EQ(copy.GetComponentClassIDAtIndex(0), ClassID::kTransform);
	EXPECT_EQ(WriteToBytes(copy), bytes);
	copy.ClearPropertiesForCloning(); // the components are go's

	// The type tree: version 3, the fields with their types and meta flags.
	TypeTree tree;
	GenerateTypeTree(go, &tree, 0);
	EXPECT_EQ(tree.m_Type, "GameObject");
	EXPECT_EQ(tree.m_Version, 3);
	struct Field
	{
		const char* name;
		const char* type;
		int metaFlags;
	};
	const Field fields[] = {{"m_Component", "vector", 0x10061}, {"m_Layer", "UInt32", 0}, {"m_Name", "string", 0x8000}, {"m_Tag", "UInt16", 0}, {"m_IsActive", "UInt8", 1}};
	ASSERT_EQ(tree.m_Children.size(), std::size(fields));
	size_t i = 0;
	for (const TypeTree& node : tree.m_Children)
	{
		EXPECT_EQ(node.m_Name, fields[i].name);
		EXPECT_EQ(node.m_Type, fields[i].type);
		EXPECT_EQ(node.m_MetaFlag, fields[i].metaFlags) << node.m_Name;
		++i;
	}
	const TypeTree* pair = FindAttributeInTypeTree(tree, "m_Component.Array.data");
	ASSERT_NE(pair, nullptr);
	EXPECT_EQ(pair->m_Type, "pair");
	// The C++ long of the class ID appears as SInt32 in the tree.
	EXPECT_EQ(FindAttributeInTypeTree(tree, "m_Component.Array.data.first")->m_Type, "SInt32");
	EXPECT_EQ(FindAttributeInTypeTree(tree, "m_Component.Array.data.second")->m_Type, "PPtr<Component>");

	// A component stores its owner, except in a type tree for animation
	// binding.
	TypeTree componentTree;
	GenerateTypeTree(*probe, &componentTree, 0);
	ASSERT_EQ(componentTree.m_Children.size(), 1u);
	EXPECT_EQ(componentTree.m_Children.front().m_Name, "m_GameObject");
	EXPECT_EQ(componentTree.m_Children.front().m_Type, "PPtr<GameObject>");
	EXPECT_EQ(componentTree.m_Children.front().m_MetaFlag, 0x10061);
	TypeTree bindingTree;
	// Flag 0x2 is the animation-binding tree, which leaves the owner out.
	GenerateTypeTree(*probe, &bindingTree, 0x2);
	EXPECT_TRUE(bindingTree.m_Children.empty());
}

TEST_F(GameObjectTest, BrokenComponentEntriesAreDroppedAfterLoading)
{
	FakePersistentManager files;
	// Stored as an abstract class: loadable, but loads as nothing.
	const int kLoadsAsNothing = 2000;
	// Stored as Behaviour under this instance ID: loadable, but it loads as nothing.
	files.m_Stored[kLoadsAsNothing] = ClassID::kBehaviour;
	const int kMissing = 4000;

	GameObject& loaded = MakeGameObject("loaded");
	GameObject& other = MakeGameObject("other");
	ProbeComponent* good = new ProbeComponent("good");
	ProbeComponent* elsewhere = new ProbeComponent("elsewhere");
	ProbeComponent* mislabelled = new ProbeComponent("mislabelled");
	other.AddComponent(elsewhere);
	// Components whose own owner link names the loaded game object.
	good->SetGameObject(&loaded);
	mislabelled->SetGameObject(&loaded);

	StoredGameObject stored;
	stored.name = "loaded";
	// Entries: an instance ID with no object, a good one, one that loads as nothing, another game
	// object's component, a probe recorded as a Transform, and the good one again.
	stored.components = {
		Entry(kProbeClassID, kMissing),
		Entry(kProbeClassID, good->GetInstanceID()),
		Entry(kProbeClassID, kLoadsAsNothing),
		Entry(kProbeClassID, elsewhere->GetInstanceID()),
		Entry(ClassID::kTransform, mislabelled->GetInstanceID()),
		Entry(kProbeClassID, good->GetInstanceID()),
	};
	std::vector<UInt8> bytes = WriteToBytes(stored);
	loaded.ClearPropertiesForCloning();
	ReadFromBytes<false>(loaded, bytes);
	Events().clear();
	m_Log.Clear();

	// Woken as from a file: checked whatever the loader's options; the
	// entries that need no loading to judge first.
	loaded.AwakeFromLoad(kDidLoadFromDisk);
	// The checks that load nothing log first: the missing object, the two load failures and the
	// second good entry. The component that belongs to other is found only when entries are
	// resolved, so its message comes last. Every message is an error.
	EXPECT_EQ(m_Log.Messages(), (Calls{
		"Component could not be loaded. Cleaning up!",
		"Failed to load component (Rigidbody)! Removing it!",
		"Failed to load component (Rigidbody)! Removing it!",
		"The game object 'loaded' lists the component (Rigidbody) twice! Removing the second entry!",
		"The component (Rigidbody) listed by the game object 'loaded' belongs to the game object 'other'! Removing it from 'loaded'!"}));
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(log.mode, kError);
	EXPECT_EQ(ComponentLabels(loaded), (std::vector<std::string>{"good"}));
	// The component that other keeps is hidden with flags 13 and stays attached to other; the
	// mislabelled one is hidden and left with no game object.
	EXPECT_EQ(elsewhere->GetHideFlags(), 13);
	EXPECT_EQ(elsewhere->GetGameObjectPtr(), &other);
	EXPECT_EQ(mislabelled->GetHideFlags(), 13);
	EXPECT_EQ(mislabelled->GetGameObjectPtr(), nullptr);

	// Only the kept component hears the game object's messages.
	Events().clear();
	loaded.SetLayer(2);
	EXPECT_EQ(Events(), Calls{"good.OnLayersChanged()"});
	// The mislabelled component is in no list, so the test destroys it. Good and elsewhere go with
	// their game objects.
	DestroyObject(mislabelled);
}
}
