#pragma once
// Message dispatch. Every class registers a handler per message it
// understands (in its initialize hook); classes inherit their bases'
// handlers; and a bit table of class x message tells in one test whether a
// component of a class handles a message.
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/Types.h"

class Object;

// receiver is the component the message is delivered to.
typedef void (*MessagePtr)(void* receiver, int messageID, MessageData& data);
typedef bool (*CanHandleMessagePtr)(void* receiver, int messageID, MessageData& data);

// One class's handlers, indexed by message ID.
class MessageForwarder
{
public:
	MessageForwarder() : m_GeneralMessage(nullptr), m_CanHandleGeneralMessage(nullptr) {}

	// parameterType is the type name the handler expects (null: any).
	void RegisterMessageCallback(int messageID, MessagePtr handler, const char* parameterType);
	// The catch-all handler, offered every message sent to scripts.
	void RegisterAllMessagesCallback(MessagePtr handler, CanHandleMessagePtr canHandle);
	// Takes the base's handlers where this class has none, and its catch-all
	// handler when this class has none.
	void AddBaseMessages(const MessageForwarder& base);

	bool HasMessageCallback(const MessageIdentifier& message) const;
	bool WillHandleMessage(void* receiver, const MessageIdentifier& message) const;
	// The handler of the message, else the catch-all handler, else nothing.
	void HandleMessage(void* receiver, int messageID, MessageData& data) const;
	// The parameter type name registered with the message's handler (null:
	// none or any).
	const char* GetMessageParameterType(int messageID) const;

private:
	std::vector<MessagePtr> m_SupportedMessages;
	std::vector<const char*> m_SupportedMessagesParameter;
	MessagePtr m_GeneralMessage;
	CanHandleMessagePtr m_CanHandleGeneralMessage;
};

class MessageHandler
{
public:
	MessageHandler() : m_ClassCount(0), m_MessageCount(0) {}

	// Numbers the registered non-notification messages (byte-wise order of
	// their names, from 0) and stores each number in every identifier of
	// that name.
	void InitializeMessageIdentifiers();
	void InitializeMessageIdentifiers(const MessageIdentifier::RegisteredMessages& messages);
	// Takes a copy of the forwarders (indexed by class ID) and builds the bit
	// table. A handler declared with another parameter type than its message
	// is logged and left out.
	void Initialize(const std::vector<MessageForwarder>& forwarders);

	// The supported bit; false for a class or message outside the table, so a
	// class ID read from a file never indexes past it.
	bool HasMessageCallback(int classID, int messageID) const
	{
		if (static_cast<unsigned>(classID) >= static_cast<unsigned>(m_ClassCount) || static_cast<unsigned>(messageID) >= static_cast<unsigned>(m_MessageCount))
			return false;
		const unsigned bit = static_cast<unsigned>(messageID) * static_cast<unsigned>(m_ClassCount) + static_cast<unsigned>(classID);
		return ((m_SupportedMessages[bit >> 5] >> (bit & 31)) & 1) != 0;
	}

	// Delivers the message to one receiver of class classID when the class's
	// supported bit is set; otherwise does nothing.
	void HandleMessage(void* receiver, int classID, int messageID, MessageData& data) const
	{
		if (HasMessageCallback(classID, messageID))
			m_Forwarder[static_cast<size_t>(classID)].HandleMessage(receiver, messageID, data);
	}

	// Whether this receiver will really handle the message (asks a catch-all
	// handler's can-handle function).
	bool WillHandleMessage(void* receiver, int classID, int messageID) const;
	void SetMessageEnabled(int classID, int messageID, bool enabled);

	MessageIdentifier MessageIDToMessageIdentifier(int messageID) const;
	const char* MessageIDToParameter(int messageID) const;
	const char* MessageIDToName(int messageID) const;

	int GetMessageCount() const { return m_MessageCount; }
	int GetClassCount() const { return m_ClassCount; }

private:
	// Bit (messageID * m_ClassCount + classID).
	std::vector<UInt32> m_SupportedMessages;
	std::vector<MessageForwarder> m_Forwarder;
	int m_ClassCount;
	int m_MessageCount;
	std::vector<MessageIdentifier> m_MessageIDToIdentifier;
	std::map<std::string, int> m_MessageNameToIndex;
};

namespace Vorlan
{
	// The engine's one dispatch table, and the forwarders that the classes'
	// initialize hooks fill before InitializeMessageHandlers builds it.
	extern MessageHandler gMessageHandler;
	extern std::vector<MessageForwarder> gRegisteredMessageForwarders;

	// The highest class ID derived from Vorlan::Component (abstract ones
	// included); computed once the registry is complete, then cached.
	int GetHighestGOComponentClassID();

	// Registration from the initialize hooks, which run after numbering.
	void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, const char* parameterType);
	void RegisterAllMessagesHandler(int classID, MessagePtr handler, CanHandleMessagePtr canHandle);

	// Start-up: numbering after Object::InitializeAllClasses; the table after
	// Object::CallInitializeClass. No message may be sent before the table.
	void InitializeMessageIdentifiers();
	void InitializeMessageHandlers();
	MessageHandler& GetMessageHandler();

	// Sizes the table to every concrete class and merges into each registered
	// class the handlers of its bases, nearest base first.
	void AddBaseClassMessages(std::vector<MessageForwarder>& forwarders);

	// Delivers a message to one object, without a game object.
	void SendMessageDirect(Object& receiver, const MessageIdentifier& message, MessageData& data);
}
