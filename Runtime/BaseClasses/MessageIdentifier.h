#pragma once
// Named messages that components send to the other components of their game
// object. Each message is declared once as a global MessageIdentifier; at
// start-up all non-notification messages are numbered in byte-wise
// alphabetical order of their names (MessageHandler::InitializeMessageIdentifiers),
// and every global of one name gets that name's number.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The parameter type name of a message whose argument is a managed object.
extern const char* const kMonoObjectPtrType;

// The argument of a message: its type name (null when there is none) and one
// pointer-sized word holding an int, a bool, a float's bits or a pointer.
struct MessageData
{
	const char* type = nullptr;
	intptr_t data = 0;

	MessageData() {}

	template<class T>
	MessageData(T value, const char* typeName) : type(typeName)
	{
		SetData(value, typeName);
	}

	template<class T>
	void SetData(T value, const char* typeName)
	{
		static_assert(sizeof(T) <= sizeof(data), "a message argument must fit in one pointer-sized word");
		type = typeName;
		data = 0;
		std::memcpy(&data, &value, sizeof(T));
	}

	template<class T>
	T GetData() const
	{
		static_assert(sizeof(T) <= sizeof(data), "a message argument must fit in one pointer-sized word");
		T value;
		std::memcpy(&value, &data, sizeof(T));
		return value;
	}
};

struct MessageIdentifier
{
	enum Options
	{
		kNoOptions = 0,
		// Also offered to the catch-all handler of script components.
		kSendToScripts = 1,
		// A notification: numbered and delivered by the notification manager,
		// left out of the message tables.
		kUseNotificationManager = 2,
	};

	// Registers the identifier's address. Identifiers are globals; they must
	// outlive every use. Copies are plain values and are not registered.
	MessageIdentifier(const char* name, Options options = kNoOptions, const char* parameterClassName = nullptr, const char* scriptParamName = nullptr);
	// A blank, unregistered identifier: no name, no parameter, number -1.
	MessageIdentifier() : messageName(nullptr), parameterClassName(nullptr), scriptParamName(nullptr), messageID(-1), options(kNoOptions) {}
	MessageIdentifier(const MessageIdentifier&) = default;
	MessageIdentifier& operator=(const MessageIdentifier&) = default;
	// A registered identifier leaves the list, so the list never holds a
	// dangling address.
	~MessageIdentifier();

	const char* messageName;
	// The argument's type-info name (or kMonoObjectPtrType); null for none.
	const char* parameterClassName;
	const char* scriptParamName;
	// -1 until start-up numbers it.
	int messageID;
	int options;

	typedef std::vector<MessageIdentifier*> RegisteredMessages;
	typedef std::map<std::string, MessageIdentifier> SortedMessages;

	// Every identifier constructed, in construction order.
	static RegisteredMessages& GetRegisteredMessages();
	// The registered identifiers whose kUseNotificationManager bit equals
	// `notifications`, by name; the first definition of a name wins, and a
	// later one that differs from it is logged.
	static SortedMessages GetSortedMessages(bool notifications);
	static SortedMessages GetSortedMessages(const RegisteredMessages& messages, bool notifications);
	// Releases the list (engine shutdown).
	static void Cleanup();
};

// Two type names are the same when both are null or their texts are equal.
inline bool SameMessageTypeName(const char* a, const char* b)
{
	if (a == b)
		return true;
	if (a == nullptr || b == nullptr)
		return false;
	return std::strcmp(a, b) == 0;
}
