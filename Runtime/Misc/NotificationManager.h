#pragma once
// Notifications: messages delivered not to a game object's components but to
// the receivers that observe one object, such as the animation bindings that
// watch a component for its destruction. Context slot 12.
//
// Each notification message (kUseNotificationManager) is numbered by the
// manager's constructor: its position among the notification names in
// byte-wise order. Each number has its own set of receivers, ordered by the
// observed object's instance ID; several receivers may observe one object.
#include <set>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"

class NotificationManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(NotificationManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(NotificationManager)

	typedef void (*NotificationCallback)(Object* observed, void* userData);

	struct Receiver
	{
		PPtr<Object> object; // the observed object, compared by instance ID
		void* userData = nullptr;
		NotificationCallback callback = nullptr;

		bool operator<(const Receiver& other) const { return object.GetInstanceID() < other.object.GetInstanceID(); }
	};
	typedef std::multiset<Receiver> Receivers;

	// Numbers the registered notification messages and makes one empty
	// receiver set for each.
	explicit NotificationManager(ObjectCreationMode mode);

	// Calls callback(observed, userData) for every later notification of the
	// message about the observed object. A message that is not a numbered
	// notification is refused.
	void AddObserver(const MessageIdentifier& message, NotificationCallback callback, void* userData, Object& observed);
	// Removes every receiver of the message with that user data; true when
	// there was one.
	bool RemoveObserver(const MessageIdentifier& message, void* userData);
	// Calls every receiver of the message that observes the object, in the
	// order they were added. Receivers removed by an earlier callback of the
	// same notification are not called. The destroyed-component notification
	// then forgets every receiver (of any message) that observes the object,
	// so none is left referring to a destroyed object.
	void SendNotification(const MessageIdentifier& message, Object& object);

	// The receivers of a message number (for inspection); null when the
	// number has no set.
	const Receivers* GetReceivers(int messageID) const;

private:
	bool IsNotificationNumber(int messageID) const { return messageID >= 0 && static_cast<size_t>(messageID) < m_Receivers.size(); }
	// Removes every receiver of every message that observes the instance ID.
	void ForgetObservedObject(int instanceID);

	std::vector<Receivers> m_Receivers;
};

template<class TransferFunction>
void NotificationManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The notification manager of the manager context; null before it is
// created.
NotificationManager* GetNotificationManager();

// Sends a component's notifications through the notification manager of the
// manager context (none: nothing is sent); installed by the registration of
// the settings managers (Service<NotificationSender>) for the whole process.
namespace Vorlan { class NotificationSender; }
Vorlan::NotificationSender& GetContextNotificationSender();
