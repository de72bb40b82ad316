/*
 * Routes messages to component classes. Each class gets a MessageForwarder holding handlers
 * indexed by message number, plus an optional catch-all handler. MessageHandler numbers the
 * messages by sorted name, copies the forwarders and builds a class-by-message bit table that
 * HandleMessage checks before calling the class's handler or its catch-all. The calls must come in
 * this order: InitializeMessageIdentifiers numbers the messages, the Register functions fill
 * gRegisteredMessageForwarders using those numbers, and InitializeMessageHandlers merges
 * base-class handlers, builds the table and empties the registration vector.
 */
#include "Runtime/BaseClasses/MessageHandler.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

// MessageForwarder

void MessageForwarder::RegisterMessageCallback(int messageID, MessagePtr handler, const char* parameterType)
{
	if (messageID < 0)
	{
		AssertString("A message handler was registered for a message that has no number");
		return;
	}
	const size_t index = static_cast<size_t>(messageID);
	if (index >= m_SupportedMessages.size())
	{
		// Both vectors grow together so they keep the same length, and the new slots start null.
		// For example, registering message 5 on an empty forwarder gives six slots with 0–4 null.
		m_SupportedMessages.resize(index + 1, nullptr);
		m_SupportedMessagesParameter.resize(index + 1, nullptr);
	}
	m_SupportedMessages[index] = handler;
	m_SupportedMessagesParameter[index] = parameterType;
}

void MessageForwarder::RegisterAllMessagesCallback(MessagePtr handler, CanHandleMessagePtr canHandle)
{
	m_GeneralMessage = handler;
	m_CanHandleGeneralMessage = canHandle;
}

void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
	// The loop below fills only empty slots, so a handler the class registered itself always wins
	// over the base's, and a base handler only lands where nothing is set yet.
	const size_t count = std::max(m_SupportedMessages.size(), base.m_SupportedMessages.size());
	m_SupportedMessages.resize(count, nullptr);
	m_SupportedMessagesParameter.resize(count, nullptr);

	for (size_t i = 0; i < base.m_SupportedMessages.size(); ++i)
	{
		if (m_SupportedMessages[i] != nullptr)
			continue;
		m_SupportedMessages[i] = base.m_SupportedMessages[i];
		m_SupportedMessagesParameter[i] = base.m_SupportedMessagesParameter[i];
	}

	if (m_GeneralMessage == nullptr)
	{
		m_GeneralMessage = base.m_GeneralMessage;
		m_CanHandleGeneralMessage = base.m_CanHandleGeneralMessage;
	}
}

bool MessageForwarder::HasMessageCallback(const MessageIdentifier& message) const
{
	const int id = message.messageID;
	if (id >= 0 && static_cast<size_t>(id) < m_SupportedMessages.size() && m_SupportedMessages[static_cast<size_t>(id)] != nullptr)
		return true;
	// Reports a catch-all handler as able to take any kSendToScripts message without asking its
	// can-handle function, so the bit table marks these optimistically.
	return m_GeneralMessage != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0;
}

bool MessageForwarder::WillHandleMessage(void* receiver, const MessageIdentifier& message) const
{
	const int id = message.messageID;
	if (id >= 0 && static_cast<size_t>(id) < m_SupportedMessages.size() && m_SupportedMessages[static_cast<size_t>(id)] != nullptr)
		return true;
	if (m_GeneralMessage != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0)
	{
		if (m_CanHandleGeneralMessage == nullptr)
			return false;
		// The can-handle function gets an empty MessageData, since only the receiver and message
		// number are known here.
		MessageData none;
		return m_CanHandleGeneralMessage(receiver, id, none);
	}
	return false;
}

void MessageForwarder::HandleMessage(void* receiver, int messageID, MessageData& data) const
{
	if (messageID >= 0 && static_cast<size_t>(messageID) < m_SupportedMessages.size())
	{
		MessagePtr handler = m_SupportedMessages[static_cast<size_t>(messageID)];
		if (handler != nullptr)
		{
			handler(receiver, messageID, data);
			return;
		}
	}
	// Here the catch-all is called whatever the message's options are, so any gating happens in
	// the caller through the bit table.
	if (m_GeneralMessage != nullptr)
		m_GeneralMessage(receiver, messageID, data);
}

const char* MessageForwarder::GetMessageParameterType(int messageID) const
{
	if (messageID < 0 || static_cast<size_t>(messageID) >= m_SupportedMessagesParameter.size())
		return nullptr;
	return m_SupportedMessagesParameter[static_cast<size_t>(messageID)];
}

// MessageHandler

void MessageHandler::InitializeMessageIdentifiers()
{
	InitializeMessageIdentifiers(MessageIdentifier::GetRegisteredMessages());
}

void MessageHandler::InitializeMessageIdentifiers(const MessageIdentifier::RegisteredMessages& messages)
{
	const MessageIdentifier::SortedMessages sorted = MessageIdentifier::GetSortedMessages(messages, false);
	m_MessageIDToIdentifier.clear();
	m_MessageNameToIndex.clear();

	// Blank entries: no name, number -1, options 1.
	MessageIdentifier blank;
	blank.options = MessageIdentifier::kSendToScripts;
	// The loop below writes every slot from 0 to sorted.size()-1.
	m_MessageIDToIdentifier.resize(sorted.size(), blank);

	int index = 0;
	for (MessageIdentifier::SortedMessages::const_iterator it = sorted.begin(); it != sorted.end(); ++it, ++index)
	{
		m_MessageNameToIndex[it->first] = index;
		m_MessageIDToIdentifier[static_cast<size_t>(index)] = it->second;
		// The stored copy gets the sorted position as its number, so the table entry and
		// m_MessageNameToIndex agree.
		m_MessageIDToIdentifier[static_cast<size_t>(index)].messageID = index;
	}

	// Writes the number back into each registered identifier with a known name, so identifiers
	// sharing a name share a number. Names missing from the map keep their old messageID.
	for (MessageIdentifier* message : messages)
	{
		if (message->messageName == nullptr)
			continue;
		std::map<std::string, int>::const_iterator found = m_MessageNameToIndex.find(message->messageName);
		if (found != m_MessageNameToIndex.end())
			message->messageID = found->second;
	}
}

void MessageHandler::Initialize(const std::vector<MessageForwarder>& forwarders)
{
	m_Forwarder = forwarders;
	m_ClassCount = static_cast<int>(m_Forwarder.size());
	// Taken from the name map, so this gives 0 messages and an empty table unless
	// InitializeMessageIdentifiers ran first.
	m_MessageCount = static_cast<int>(m_MessageNameToIndex.size());
	const size_t bits = static_cast<size_t>(m_ClassCount) * static_cast<size_t>(m_MessageCount);
	// Rounds up to whole 32-bit words: 3 classes × 40 messages = 120 bits → (120 + 31) / 32 = 4
	// words.
	m_SupportedMessages.assign((bits + 31) / 32, 0);

	for (int c = 0; c < m_ClassCount; ++c)
	{
		const MessageForwarder& forwarder = m_Forwarder[static_cast<size_t>(c)];
		for (int m = 0; m < m_MessageCount; ++m)
		{
			const MessageIdentifier& message = m_MessageIDToIdentifier[static_cast<size_t>(m)];
			bool supported = forwarder.HasMessageCallback(message);
			const char* parameterType = forwarder.GetMessageParameterType(m);
			// A null parameterType accepts any parameter. A mismatch is logged and the pair is
			// disabled, so the handler is never called with the wrong data type.
			if (supported && parameterType != nullptr && !SameMessageTypeName(parameterType, message.parameterClassName))
			{
				char text[512];
				std::snprintf(text, sizeof(text), "The message: %s in the class with classID: %d uses a parameter type that is different from the messages parameter type.", message.messageName, c);
				ErrorString(text);
				supported = false;
			}
			SetMessageEnabled(c, m, supported);
		}
	}
}

bool MessageHandler::WillHandleMessage(void* receiver, int classID, int messageID) const
{
	// Casting to unsigned turns negative IDs into huge values, so one comparison rejects both
	// negative and too-large IDs.
	if (static_cast<unsigned>(classID) >= static_cast<unsigned>(m_ClassCount) || static_cast<unsigned>(messageID) >= static_cast<unsigned>(m_MessageCount))
		return false;
	return m_Forwarder[static_cast<size_t>(classID)].WillHandleMessage(receiver, m_MessageIDToIdentifier[static_cast<size_t>(messageID)]);
}

void MessageHandler::SetMessageEnabled(int classID, int messageID, bool enabled)
{
	if (static_cast<unsigned>(classID) >= static_cast<unsigned>(m_ClassCount) || static_cast<unsigned>(messageID) >= static_cast<unsigned>(m_MessageCount))
	{
		AssertString("SetMessageEnabled: class or message outside the message table");
		return;
	}
	// The table is laid out message-major. With 10 classes, class 2 and message 3 give bit 32,
	// which is bit 0 of word 1.
	const unsigned bit = static_cast<unsigned>(messageID) * static_cast<unsigned>(m_ClassCount) + static_cast<unsigned>(classID);
	if (enabled)
		m_SupportedMessages[bit >> 5] |= 1u << (bit & 31);
	else
		m_SupportedMessages[bit >> 5] &= ~(1u << (bit & 31));
}

MessageIdentifier MessageHandler::MessageIDToMessageIdentifier(int messageID) const
{
	if (messageID < 0 || static_cast<size_t>(messageID) >= m_MessageIDToIdentifier.size())
	{
		MessageIdentifier blank;
		blank.options = MessageIdentifier::kSendToScripts;
		return blank;
	}
	return m_MessageIDToIdentifier[static_cast<size_t>(messageID)];
}

const char* MessageHandler::MessageIDToParameter(int messageID) const
{
	if (messageID < 0 || static_cast<size_t>(messageID) >= m_MessageIDToIdentifier.size())
		return nullptr;
	return m_MessageIDToIdentifier[static_cast<size_t>(messageID)].parameterClassName;
}

const char* MessageHandler::MessageIDToName(int messageID) const
{
	if (messageID < 0 || static_cast<size_t>(messageID) >= m_MessageIDToIdentifier.size())
		return nullptr;
	return m_MessageIDToIdentifier[static_cast<size_t>(messageID)].messageName;
}

// The engine's table

namespace Vorlan
{
MessageHandler gMessageHandler;
std::vector<MessageForwarder> gRegisteredMessageForwarders;

namespace
{
// -1 means not computed yet.
int gHighestGOComponentClassID = -1;
}

int GetHighestGOComponentClassID()
{
	if (gHighestGOComponentClassID >= 0)
		return gHighestGOComponentClassID;
	std::vector<int> components;
	Object::FindAllDerivedClasses(ClassID::kComponent, &components, false);
	if (components.empty())
		return 0; // the registry is not complete yet: not cached
	// The last ID returned is cached as the highest and never recomputed.
	gHighestGOComponentClassID = components.back();
	return gHighestGOComponentClassID;
}

namespace
{
MessageForwarder* RegisteredForwarder(int classID)
{
	if (classID < 0)
	{
		AssertString("A message handler was registered for a negative class ID");
		return nullptr;
	}
	// The vector covers at least every component class ID, so each component class has a slot even
	// if it registers nothing. The returned pointer is valid only until the vector is resized
	// again.
	const size_t size = static_cast<size_t>(std::max(GetHighestGOComponentClassID(), classID)) + 1;
	if (gRegisteredMessageForwarders.size() < size)
		gRegisteredMessageForwarders.resize(size);
	return &gRegisteredMessageForwarders[static_cast<size_t>(classID)];
}
}

void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, const char* parameterType)
{
	MessageForwarder* forwarder = RegisteredForwarder(classID);
	if (forwarder != nullptr)
		forwarder->RegisterMessageCallback(message.messageID, handler, parameterType);
}

void RegisterAllMessagesHandler(int classID, MessagePtr handler, CanHandleMessagePtr canHandle)
{
	MessageForwarder* forwarder = RegisteredForwarder(classID);
	if (forwarder != nullptr)
		forwarder->RegisterAllMessagesCallback(handler, canHandle);
}

void InitializeMessageIdentifiers()
{
	gMessageHandler.InitializeMessageIdentifiers();
}

void AddBaseClassMessages(std::vector<MessageForwarder>& forwarders)
{
	std::vector<int> classes;
	Object::FindAllDerivedClasses(ClassID::kObject, &classes, true);
	// The last ID returned is taken as the highest class ID.
	const size_t highest = classes.empty() ? 0 : static_cast<size_t>(classes.back());
	if (forwarders.size() < highest + 1)
		forwarders.resize(highest + 1);

	for (size_t c = 0; c < forwarders.size(); ++c)
	{
		// Skips IDs with no class behind them.
		if (Object::ClassIDToRTTI(static_cast<int>(c)) == nullptr)
			continue;
		// Walks the superclass chain until it reaches 0, nearest base first. Because
		// AddBaseMessages fills only empty slots, a nearer base's handler wins over a farther
		// one's.
		for (int base = Object::GetSuperClassID(static_cast<int>(c)); base != 0; base = Object::GetSuperClassID(base))
		{
			if (static_cast<size_t>(base) < forwarders.size())
				forwarders[c].AddBaseMessages(forwarders[static_cast<size_t>(base)]);
		}
	}
}

void InitializeMessageHandlers()
{
	AddBaseClassMessages(gRegisteredMessageForwarders);
	gMessageHandler.Initialize(gRegisteredMessageForwarders);
	// The table keeps its own copy. Registrations made after this point never reach
	// gMessageHandler.
	gRegisteredMessageForwarders.clear();
}

MessageHandler& GetMessageHandler()
{
	return gMessageHandler;
}

void SendMessageDirect(Object& receiver, const MessageIdentifier& message, MessageData& data)
{
	// The class ID comes from the receiver itself. Pairs outside the table or without a set bit
	// are dropped without any message.
	gMessageHandler.HandleMessage(&receiver, receiver.GetClassID(), message.messageID, data);
}
}
