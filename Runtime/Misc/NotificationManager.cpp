/*
 * AddObserver and RemoveObserver each edit the receiver set of one numbered notification.
 * SendNotification calls the receivers that observe an object, and after the destroyed-component
 * notification it drops every receiver of that object. Component code reaches the manager only
 * through the sender from GetContextNotificationSender. That sender looks the manager up in the
 * context slot at each send, so a manager placed there later is used, and an empty slot means
 * nothing is sent.
 */
#include "Runtime/Misc/NotificationManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The component destructor's notification reaches the manager of the
// context, when there is one.
void SendThroughContextManager(const MessageIdentifier& notification, Object& sender)
{
	// The manager is looked up anew at each send, not cached.
	NotificationManager* manager = GetNotificationManager();
	if (manager != nullptr)
		manager->SendNotification(notification, sender);
}

// Sends through the manager of the context slot, whichever is there (none:
// nothing is sent).
class ContextManagerSender : public Vorlan::NotificationSender
{
public:
	void SendNotification(const MessageIdentifier& notification, Object& sender) override { SendThroughContextManager(notification, sender); }
} gContextManagerSender;

// All three fields are compared because the set's ordering compares only the instance ID, so
// receivers on one object are equivalent in the set.
bool SameReceiver(const NotificationManager::Receiver& a, const NotificationManager::Receiver& b)
{
	return a.object.GetInstanceID() == b.object.GetInstanceID() && a.userData == b.userData && a.callback == b.callback;
}
}

Vorlan::NotificationSender& GetContextNotificationSender()
{
	return gContextManagerSender;
}

NotificationManager::NotificationManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
{
	const MessageIdentifier::SortedMessages sorted = MessageIdentifier::GetSortedMessages(true);
	// There is one receiver set per distinct notification name, indexed by its sorted position.
	m_Receivers.resize(sorted.size());

	int index = 0;
	for (MessageIdentifier::SortedMessages::const_iterator it = sorted.begin(); it != sorted.end(); ++it, ++index)
	{
		// Every registered identifier with the name gets the index, so two identifiers both named
		// "OnA" share one number. Each construction renumbers all identifiers, and identifiers
		// without the notification option keep their IDs.
		for (MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
		{
			if (message->messageName != nullptr && (message->options & MessageIdentifier::kUseNotificationManager) != 0 && it->first == message->messageName)
				message->messageID = index;
		}
	}
}

void NotificationManager::AddObserver(const MessageIdentifier& message, NotificationCallback callback, void* userData, Object& observed)
{
	// An ID outside the receiver sets, such as that of a plain message, asserts and adds nothing.
	if (!IsNotificationNumber(message.messageID))
	{
		AssertString("Observing a message that is not a notification");
		return;
	}
	Receiver receiver;
	receiver.object = &observed;
	receiver.userData = userData;
	receiver.callback = callback;
	// Inserted after the receivers of equal instance ID: they are called in
	// the order they were added.
	m_Receivers[static_cast<size_t>(message.messageID)].insert(receiver);
}

// Matching is by user data alone, across every observed object and callback in that message's set.
bool NotificationManager::RemoveObserver(const MessageIdentifier& message, void* userData)
{
	if (!IsNotificationNumber(message.messageID))
		return false;
	Receivers& receivers = m_Receivers[static_cast<size_t>(message.messageID)];
	bool removed = false;
	for (Receivers::iterator it = receivers.begin(); it != receivers.end();)
	{
		if (it->userData == userData)
		{
			it = receivers.erase(it);
			removed = true;
		}
		else
			++it;
	}
	return removed;
}

void NotificationManager::SendNotification(const MessageIdentifier& message, Object& object)
{
	if (!IsNotificationNumber(message.messageID))
		return;
	const size_t number = static_cast<size_t>(message.messageID);
	const int instanceID = object.GetInstanceID();

	// A callback may add or remove receivers: call from a copy, and skip a
	// receiver that an earlier callback removed.
	Receiver key;
	key.object = PPtr<Object>::FromInstanceID(instanceID);
	// A key holding only the instance ID selects every receiver observing this object.
	const std::pair<Receivers::iterator, Receivers::iterator> range = m_Receivers[number].equal_range(key);
	const std::vector<Receiver> toCall(range.first, range.second);
	for (const Receiver& receiver : toCall)
	{
		// The range is looked up again for each call because an earlier callback may have erased
		// receivers. A receiver added by a callback is not in the copy, so it is not called during
		// this send.
		const std::pair<Receivers::iterator, Receivers::iterator> current = m_Receivers[number].equal_range(key);
		const bool stillRegistered = std::any_of(current.first, current.second, [&](const Receiver& r) { return SameReceiver(r, receiver); });
		if (stillRegistered && receiver.callback != nullptr)
			receiver.callback(&object, receiver.userData);
	}

	// Every identifier of one notification name carries its number.
	if (message.messageID == Vorlan::kDestroyedComponentNotification.messageID)
		ForgetObservedObject(instanceID);
}

void NotificationManager::ForgetObservedObject(int instanceID)
{
	Receiver key;
	key.object = PPtr<Object>::FromInstanceID(instanceID);
	// The object's receivers are dropped from the set of every notification, not only the
	// destroyed-component one.
	for (Receivers& receivers : m_Receivers)
	{
		const std::pair<Receivers::iterator, Receivers::iterator> range = receivers.equal_range(key);
		receivers.erase(range.first, range.second);
	}
}

const NotificationManager::Receivers* NotificationManager::GetReceivers(int messageID) const
{
	// Tests walk the numbers upward until this returns null to visit every set.
	return IsNotificationNumber(messageID) ? &m_Receivers[static_cast<size_t>(messageID)] : nullptr;
}

NotificationManager* GetNotificationManager()
{
	return static_cast<NotificationManager*>(GetManagerFromContext(ManagerContext::kNotificationManager));
}

IMPLEMENT_OBJECT_SERIALIZE(NotificationManager)
