/*
 * Turns a managed string into a shader property name, through a stack ASCII copy or a heap UTF-8
 * copy.
 */
#include "Runtime/Export/Generated/GraphicsBindingSupport.h"

#include <mono/metadata/object.h>
#include <mono/utils/mono-publib.h>

#include "Runtime/Mono/MonoUtility.h"

DuvaveViz::FastPropertyName MonoStringToProperty(MonoString* name)
{
	DuvaveViz::FastPropertyName property;
	if (name == nullptr)
	{
		property.SetName("");
		return property;
	}
	const int length = mono_string_length(name);
	char buffer[256];
	// Length 255 still fits, with its terminator at buffer[255]; length 256 goes to UTF-8.
	if (length <= 255 && FastTestAndConvertUtf16ToAscii(buffer, mono_string_chars(name), length))
	{
		buffer[length] = '\0';
		property.SetName(buffer);
		return property;
	}
	char* utf8 = mono_string_to_utf8(name);
	property.SetName(utf8 != nullptr ? utf8 : "");
	mono_free(utf8);
	return property;
}
