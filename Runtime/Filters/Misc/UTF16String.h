#pragma once
// UTF16String: the UTF-16 code units of a string for the GUI's native
// calls. Made from a managed string it is a view on the string's own
// characters (valid during the call that received it); a copy owns its
// storage.
#include "Runtime/Utilities/Types.h"

typedef struct _MonoString MonoString;

class UTF16String
{
public:
	UTF16String() {}
	// A view; a null or empty string gives no text and length 0.
	explicit UTF16String(MonoString* string);
	// A view on length units (null for none).
	UTF16String(const UInt16* units, int count) : text(count > 0 ? units : nullptr), length(count > 0 ? count : 0) {}
	// A deep copy: its own storage, or no text for length 0.
	UTF16String(const UTF16String& other);
	UTF16String& operator=(const UTF16String&) = delete;
	~UTF16String();

	const UInt16* text = nullptr;
	int length = 0;
	bool owns = false;
};
