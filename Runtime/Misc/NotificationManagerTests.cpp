/*
 * Tests notification numbering, the order of delivery, removal and forgetting of receivers. Record
 * logs each call as the user-data name plus the observed instance ID in gCalls, which SetUp
 * clears. The fixture produces a manager and places it in the context slot, so destroying an
 * object routes its destroyed-component notification through that manager. Tests that construct a
 * local manager renumber the notifications as they do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/ServicesTestSupport.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Tests/LogCapture.h"

namespace
{
// Each receiver's user data is its name; calls are recorded as
// "name:instanceID".
std::vector<std::string> gCalls;

// The user data must be a NUL-terminated character string, because it is read back as the
// receiver's name.
void Record(Object* observed, void* userData)
{
	gCalls.push_back(std::string(static_cast<const char*>(userData)) + ":" + std::to_string(observed->GetInstanceID()));
}

class NotificationManagerTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeServicesObjectModelForTests();
		gCalls.clear();
		m_Manager = static_cast<NotificationManager*>(Object::Produce(ClassID::kNotificationManager));
		// With this manager in the context slot, DestroyObject calls reach it through the context
		// sender.
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = m_Manager;
	}
	void TearDown() override { DestroyObject(m_Manager); }

	std::string Call(const char* name, const Object& object) { return std::string(name) + ":" + std::to_string(object.GetInstanceID()); }

	NotificationManager* m_Manager = nullptr;
};

TEST_F(NotificationManagerTest, NotificationsAreNumberedByName)
{
	// With only the engine's notifications registered, the destroyed-component notification is
	// number 0.
	EXPECT_EQ(Vorlan::kDestroyedComponentNotification.messageID, 0);
	{
		// Numbers follow byte-wise name order, so OnA comes before the destroyed-component
		// notification and OnZ after it.
		MessageIdentifier later("OnZ", MessageIdentifier::kUseNotificationManager);
		MessageIdentifier earlier("OnA", MessageIdentifier::kUseNotificationManager);
		MessageIdentifier again("OnA", MessageIdentifier::kUseNotificationManager);
		NotificationManager manager(kCreateObjectWithoutInstanceID);
		EXPECT_EQ(earlier.messageID, 0);
		EXPECT_EQ(again.messageID, 0);
		EXPECT_EQ(Vorlan::kDestroyedComponentNotification.messageID, 1);
		EXPECT_EQ(later.messageID, 2);
		EXPECT_NE(manager.GetReceivers(2), nullptr);
		// Three distinct names give sets 0 to 2, so number 3 has no set.
		EXPECT_EQ(manager.GetReceivers(3), nullptr);
	}
	// Once this scope's identifiers are gone, constructing another manager renumbers, and the
	// destroyed-component notification returns to 0.
	NotificationManager renumbered(kCreateObjectWithoutInstanceID);
	EXPECT_EQ(Vorlan::kDestroyedComponentNotification.messageID, 0);
}

TEST_F(NotificationManagerTest, EveryReceiverOfTheObjectIsCalledInTheOrderAdded)
{
	Object* a = Object::Produce(ClassID::kPipeline);
	Object* b = Object::Produce(ClassID::kPipeline);
	MessageIdentifier other("OnOther", MessageIdentifier::kUseNotificationManager);
	// The manager is built after other exists so that other gets a number; an identifier made
	// later stays unnumbered until the next construction.
	NotificationManager manager(kCreateObjectWithoutInstanceID);
	const MessageIdentifier& destroyed = Vorlan::kDestroyedComponentNotification;
	char first[] = "first", second[] = "second", third[] = "third", onB[] = "onB", onOther[] = "onOther";
	manager.AddObserver(destroyed, &Record, first, *a);
	manager.AddObserver(destroyed, &Record, onB, *b);
	manager.AddObserver(destroyed, &Record, second, *a);
	manager.AddObserver(other, &Record, onOther, *a);
	manager.AddObserver(destroyed, &Record, third, *a);

	// Only a observes other, so notifying about b calls nothing.
	manager.SendNotification(other, *b);
	EXPECT_TRUE(gCalls.empty());
	manager.SendNotification(other, *a);
	EXPECT_EQ(gCalls, std::vector<std::string>{Call("onOther", *a)});

	gCalls.clear();
	// Removal searches only the given message's set: onOther was added to other, so nothing
	// matches here.
	EXPECT_FALSE(manager.RemoveObserver(destroyed, onOther));
	EXPECT_TRUE(manager.RemoveObserver(destroyed, second));
	EXPECT_FALSE(manager.RemoveObserver(destroyed, second));
	manager.SendNotification(destroyed, *a);
	// The remaining receivers on a run in the order they were added: first, then third.
	EXPECT_EQ(gCalls, (std::vector<std::string>{Call("first", *a), Call("third", *a)}));
	DestroyObject(a);
	DestroyObject(b);
}

TEST_F(NotificationManagerTest, ADestroyedComponentNotifiesItsObserversAndIsForgotten)
{
	Object* component = Object::Produce(ClassID::kPipeline);
	Object* bystander = Object::Produce(ClassID::kPipeline);
	// The ID is taken before destruction so that it can be compared afterwards.
	const int id = component->GetInstanceID();
	MessageIdentifier other("OnOther", MessageIdentifier::kUseNotificationManager);
	// This manager replaces the fixture's in the context slot, so destruction notifies it.
	NotificationManager* manager = static_cast<NotificationManager*>(Object::Produce(ClassID::kNotificationManager));
	GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = manager;
	char one[] = "one", two[] = "two", keep[] = "keep", otherOne[] = "otherOne";
	manager->AddObserver(Vorlan::kDestroyedComponentNotification, &Record, one, *component);
	manager->AddObserver(Vorlan::kDestroyedComponentNotification, &Record, two, *component);
	manager->AddObserver(Vorlan::kDestroyedComponentNotification, &Record, keep, *bystander);
	manager->AddObserver(other, &Record, otherOne, *component);

	DestroyObject(component);
	const std::vector<std::string> expected = {"one:" + std::to_string(id), "two:" + std::to_string(id)};
	EXPECT_EQ(gCalls, expected);
	// No receiver of any notification still refers to the destroyed object.
	for (int number = 0; manager->GetReceivers(number) != nullptr; ++number)
	{
		for (const NotificationManager::Receiver& receiver : *manager->GetReceivers(number))
			EXPECT_NE(receiver.object.GetInstanceID(), id);
	}
	// The receiver of otherOne, on another message, is gone as well; only the bystander's receiver
	// is left.
	EXPECT_EQ(manager->GetReceivers(Vorlan::kDestroyedComponentNotification.messageID)->size(), 1u);

	gCalls.clear();
	// The expected call is built before the bystander is destroyed, since Call reads its instance
	// ID.
	const std::string bystanderCall = Call("keep", *bystander);
	DestroyObject(bystander);
	EXPECT_EQ(gCalls, std::vector<std::string>{bystanderCall});
	EXPECT_TRUE(manager->GetReceivers(Vorlan::kDestroyedComponentNotification.messageID)->empty());
	DestroyObject(manager);
}

// Removes the receiver whose user data it is given as its own user data.
NotificationManager* gManager = nullptr;
char gVictim[] = "victim";

void RemoveVictim(Object* observed, void* userData)
{
	Record(observed, userData);
	gManager->RemoveObserver(Vorlan::kDestroyedComponentNotification, gVictim);
}

TEST_F(NotificationManagerTest, AReceiverRemovedDuringANotificationIsNotCalled)
{
	Object* object = Object::Produce(ClassID::kPipeline);
	gManager = m_Manager;
	char remover[] = "remover", after[] = "after";
	m_Manager->AddObserver(Vorlan::kDestroyedComponentNotification, &RemoveVictim, remover, *object);
	m_Manager->AddObserver(Vorlan::kDestroyedComponentNotification, &Record, gVictim, *object);
	m_Manager->AddObserver(Vorlan::kDestroyedComponentNotification, &Record, after, *object);
	m_Manager->SendNotification(Vorlan::kDestroyedComponentNotification, *object);
	// Victim is not called because remover, added first, removed it during the same send; after is
	// still called.
	EXPECT_EQ(gCalls, (std::vector<std::string>{Call("remover", *object), Call("after", *object)}));
	DestroyObject(object);
}

TEST_F(NotificationManagerTest, OnlyNotificationsCanBeObserved)
{
	Object* object = Object::Produce(ClassID::kPipeline);
	MessageIdentifier plain("OnPlainMessage");
	char data[] = "data";
	// The refused AddObserver should raise exactly one assertion.
	m_Log.ExpectAssertions();
	m_Manager->AddObserver(plain, &Record, data, *object);
	EXPECT_EQ(m_Log.Count(), 1u);
	// Plain has no notification number, so removal and sending return without touching any set.
	EXPECT_FALSE(m_Manager->RemoveObserver(plain, data));
	m_Manager->SendNotification(plain, *object);
	EXPECT_TRUE(gCalls.empty());
	DestroyObject(object);
}
}
