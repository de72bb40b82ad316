/*
 * Builds the UTF-16 views and copies the header declares. A managed string is borrowed without
 * copying. A copy gets its own array of exactly length units. The destructor frees only storage
 * marked as owned, so views never free their text.
 */
#include "Runtime/Filters/Misc/UTF16String.h"

#include <cstring>

#include <mono/metadata/object.h>

UTF16String::UTF16String(MonoString* string)
{
	const int count = string != nullptr ? mono_string_length(string) : 0;
	if (count <= 0)
		return;
	text = reinterpret_cast<const UInt16*>(mono_string_chars(string));
	length = count;
}

UTF16String::UTF16String(const UTF16String& other)
{
	// A copy of an empty or textless string stays a default: null text, length 0, not owning.
	if (other.length <= 0 || other.text == nullptr)
		return;
	UInt16* copy = new UInt16[static_cast<size_t>(other.length)];
	std::memcpy(copy, other.text, sizeof(UInt16) * static_cast<size_t>(other.length));
	text = copy;
	length = other.length;
	owns = true;
}

UTF16String::~UTF16String()
{
	if (owns)
		delete[] text;
}
