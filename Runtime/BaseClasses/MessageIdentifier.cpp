/*
 * Keeps the process-wide list of constructed MessageIdentifier addresses and turns it into
 * name-sorted maps. Constructors append and destructors remove, so the list holds only live
 * identifiers. GetSortedMessages keeps the first definition of each name and logs later
 * definitions whose parameter types or options differ; Cleanup frees the list.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"

const char* const kMonoObjectPtrType = "MonoObjectPtr";

namespace
{
// Made by the first construction (static initialisers run in no fixed order).
MessageIdentifier::RegisteredMessages* gRegisteredMessageIdentifiers = nullptr;
}

MessageIdentifier::MessageIdentifier(const char* name, Options options_, const char* parameterClassName_, const char* scriptParamName_)
	: messageName(name)
	, parameterClassName(parameterClassName_)
	, scriptParamName(scriptParamName_)
	, messageID(-1)
	, options(options_)
{
	// Going through GetRegisteredMessages creates the list for whichever global identifier is
	// initialised first.
	GetRegisteredMessages().push_back(this);
}

MessageIdentifier::~MessageIdentifier()
{
	// After Cleanup the list is gone; identifiers destroyed later, such as globals at exit, must
	// neither recreate nor touch it.
	if (gRegisteredMessageIdentifiers == nullptr)
		return;
	RegisteredMessages& list = *gRegisteredMessageIdentifiers;
	// Erase-remove drops every entry holding this address.
	list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

MessageIdentifier::RegisteredMessages& MessageIdentifier::GetRegisteredMessages()
{
	if (gRegisteredMessageIdentifiers == nullptr)
		gRegisteredMessageIdentifiers = new RegisteredMessages();
	return *gRegisteredMessageIdentifiers;
}

MessageIdentifier::SortedMessages MessageIdentifier::GetSortedMessages(bool notifications)
{
	return GetSortedMessages(GetRegisteredMessages(), notifications);
}

MessageIdentifier::SortedMessages MessageIdentifier::GetSortedMessages(const RegisteredMessages& messages, bool notifications)
{
	SortedMessages sorted;
	for (const MessageIdentifier* message : messages)
	{
		const bool isNotification = (message->options & kUseNotificationManager) != 0;
		if (isNotification != notifications)
			continue;

		const std::string name = message->messageName;
		SortedMessages::iterator found = sorted.find(name);
		if (found == sorted.end())
		{
			// std::map orders names by byte-wise string comparison, which gives the alphabetical
			// numbering; the stored copy is not registered.
			sorted.insert(std::make_pair(name, *message));
			continue;
		}

		// The first definition is kept. Type names are compared by text, so
		// two spellings of one type from different modules agree.
		const MessageIdentifier& first = found->second;
		const std::string conflictingParameter = "There are conflicting definitions of the message: " + name + ". The parameter of one message has to be the same across all definitions of that message.";
		// A parameter mismatch and a script-parameter mismatch log the same text, so a definition
		// differing in both logs it twice.
		if (!SameMessageTypeName(first.parameterClassName, message->parameterClassName))
			ErrorString(conflictingParameter);
		if (!SameMessageTypeName(first.scriptParamName, message->scriptParamName))
			ErrorString(conflictingParameter);
		if (first.options != message->options)
			ErrorString("There are conflicting options of the message: " + name);
	}
	return sorted;
}

void MessageIdentifier::Cleanup()
{
	// Live identifiers keep their values; their destructors later find null and return.
	delete gRegisteredMessageIdentifiers;
	gRegisteredMessageIdentifiers = nullptr;
}
