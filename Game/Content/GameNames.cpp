/*
 * Reads named values from static fields of the managed class named by kTableClass in the game's
 * script assembly, through the embedded Mono runtime. ReadField does the shared lookup and
 * logging; Get keeps only a string field and GetList only a string array field. Every failure is
 * logged and yields an empty result, so callers get an empty string or list rather than an error.
 */
#include "Game/Content/GameNames.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Game/Content/ContentNames.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kTableClass = "GameNames";

// The value of the table's static field of that name, or null (logged) when
// the table or the field is missing.
MonoObject* ReadField(const char* name, const char* what)
{
	MonoManager* manager = GetMonoManagerPtr();
	// Each step falls back to -1 or null when the one before it failed, so any missing link ends
	// at the one logged error below.
	const int index = manager != nullptr ? manager->GetAssemblyIndexFromIdentifier(ContentNames::kGameAssembly) : -1;
	MonoImage* image = index >= 0 ? manager->GetScriptImage(index) : nullptr;
	MonoClass* table = image != nullptr ? mono_class_from_name(image, "", kTableClass) : nullptr;
	if (table == nullptr)
	{
		ErrorString(std::string("The game's scripts are not loaded or hold no table of names ") + kTableClass + ": " + name + " cannot be read");
		return nullptr;
	}
	MonoClassField* field = mono_class_get_field_from_name(table, name);
	MonoVTable* vtable = mono_class_vtable(mono_domain_get(), table);
	// An instance field is refused as well, since only static fields can be read without an
	// object.
	if (field == nullptr || vtable == nullptr || (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
	{
		ErrorString(std::string("The table of names ") + kTableClass + " has no " + what + " " + name);
		return nullptr;
	}
	// The lists are static fields set by the class's static constructor.
	mono_runtime_class_init(vtable);
	MonoObject* value = nullptr;
	mono_field_static_get_value(vtable, field, &value);
	if (value == nullptr)
		ErrorString(std::string("The table of names ") + kTableClass + " holds nothing in " + name);
	return value;
}
}

namespace GameNames
{
std::string Get(const char* name)
{
	MonoObject* value = ReadField(name, "text");
	if (value == nullptr)
		return std::string();
	// The class must be exactly the string class, so a field holding an array or another object
	// counts as missing text.
	if (mono_object_get_class(value) != mono_get_string_class())
	{
		ErrorString(std::string("The table of names ") + kTableClass + " has no text " + name);
		return std::string();
	}
	return MonoStringToCpp(reinterpret_cast<MonoString*>(value));
}

std::vector<std::string> GetList(const char* name)
{
	std::vector<std::string> texts;
	MonoObject* value = ReadField(name, "list");
	if (value == nullptr)
		return texts;
	MonoClass* klass = mono_object_get_class(value);
	// Only a one-dimensional array whose element class is string passes, so an object array that
	// happens to hold strings is rejected.
	if (mono_class_get_rank(klass) != 1 || mono_class_get_element_class(klass) != mono_get_string_class())
	{
		ErrorString(std::string("The table of names ") + kTableClass + " has no list " + name);
		return texts;
	}
	MonoArray* array = reinterpret_cast<MonoArray*>(value);
	for (uintptr_t i = 0; i < mono_array_length(array); ++i)
		texts.push_back(MonoStringToCpp(mono_array_get(array, MonoString*, i)));
	return texts;
}
}
