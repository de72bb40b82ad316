/*
 * Converts values between the engine and the managed runtime: reads and writes the instance ID and
 * native pointer fields of engine-object wrappers, and copies strings, value-type arrays and
 * booleans each way. GetClassIDFromMonoClass walks a managed class's bases to find an engine class
 * ID. LogException gets a text for a managed exception, from the engine's managed formatter or
 * else from the runtime's own text, and finds a source location in it through
 * ExceptionToLineAndPath and ExtractLineAndPath, which IsScriptAssetPath and GetScriptDataFolder
 * support. Every function that makes or reads a managed value needs the runtime started and its
 * domain current.
 */
#include "Runtime/Mono/MonoUtility.h"

#include <stdlib.h>
#include <string.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/RefCounted.h"

namespace
{
// Strings at most this long that are plain ASCII are copied without the
// runtime's conversion.
const int kFastStringLength = 256;

// The runtime's own text of an exception ("Type: message\n  at ..."), for
// when the engine's managed formatter is not there.
std::string RuntimeExceptionText(MonoException* exception)
{
	// If ToString itself throws, the thrown object lands here and the text is left empty rather
	// than reading a string that was never returned.
	MonoObject* thrown = nullptr;
	MonoString* text = mono_object_to_string(reinterpret_cast<MonoObject*>(exception), &thrown);
	return thrown == nullptr ? MonoStringToCpp(text) : std::string();
}
}

// The field sits at a fixed byte offset in the managed object, so it is read with memcpy rather
// than through a typed pointer. This makes no assumption about the alignment or type of that
// memory.
int GetWrapperInstanceID(MonoObject* wrapper)
{
	int instanceID;
	memcpy(&instanceID, reinterpret_cast<char*>(wrapper) + kWrapperInstanceIDOffset, sizeof(instanceID));
	return instanceID;
}

int WrapperInstanceIDOrZero(MonoObject* wrapper)
{
	return wrapper != nullptr ? GetWrapperInstanceID(wrapper) : 0;
}

// A plain int store into managed memory; it needs no write barrier.
void SetWrapperInstanceID(MonoObject* wrapper, int instanceID)
{
	memcpy(reinterpret_cast<char*>(wrapper) + kWrapperInstanceIDOffset, &instanceID, sizeof(instanceID));
}

// On a 64-bit build the pointer sits 8 bytes after the header: 4 bytes of instance ID, then 4
// bytes of padding.
Object* GetWrapperNativePointer(MonoObject* wrapper)
{
	Object* object;
	memcpy(&object, reinterpret_cast<char*>(wrapper) + kWrapperNativePointerOffset, sizeof(object));
	return object;
}

void SetWrapperNativePointer(MonoObject* wrapper, Object* object)
{
	memcpy(reinterpret_cast<char*>(wrapper) + kWrapperNativePointerOffset, &object, sizeof(object));
}

// The handle's native record is its first field, right after the header, so the offset is
// sizeof(MonoObject).
void* GetHandleNativePointer(MonoObject* handle)
{
	void* pointer;
	memcpy(&pointer, reinterpret_cast<char*>(handle) + sizeof(MonoObject), sizeof(pointer));
	return pointer;
}

void SetHandleNativePointer(MonoObject* handle, void* pointer)
{
	// A plain value, not an object reference: no write barrier is needed.
	memcpy(reinterpret_cast<char*>(handle) + sizeof(MonoObject), &pointer, sizeof(pointer));
}

MonoObject* SetWrappedPtr(MonoObject* wrapper, Object* object)
{
	// The ID, the pointer and the object's cached wrapper are set together while the creation lock
	// is held. Anyone else who takes that lock sees either all three stores or none.
	LockObjectCreation();
	// Plain values, not object references: no write barrier is needed.
	SetWrapperInstanceID(wrapper, object->GetInstanceID());
	SetWrapperNativePointer(wrapper, object);
	// Caching the wrapper here is what makes later lookups of the same object's wrapper return
	// this wrapper.
	object->SetCachedMonoObject(wrapper);
	UnlockObjectCreation();
	return wrapper;
}

// Example: a class Game.Enemy deriving from a VorlanEngine class X is skipped for its namespace. X
// is then tried, and if X is not a registered engine class name, its own parent is tried next.
int GetClassIDFromMonoClass(MonoClass* klass)
{
	for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
	{
		if (strcmp(mono_class_get_namespace(current), kEngineNameSpace) != 0)
			continue;
		const char* name = mono_class_get_name(current);
		// ScriptableObject has no engine class of its own name, so it is mapped to MonoBehaviour's
		// class ID.
		if (strcmp(name, "ScriptableObject") == 0)
			name = "MonoBehaviour";
		// A VorlanEngine class that is not registered (-1) does not end the walk; its parent is
		// tried next.
		const int classID = Object::StringToClassID(name);
		if (classID != -1)
			return classID;
	}
	return -1;
}

void mono_runtime_object_init_exception(MonoObject* object, MonoException** exception)
{
	*exception = nullptr;
	MonoClass* klass = mono_object_get_class(object);
	void* iterator = nullptr;
	// mono_class_get_methods lists only the methods the class itself declares, so a base class's
	// constructor is never picked here.
	while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
	{
		// Only the instance constructor named ".ctor" with no parameters matches. The static
		// constructor ".cctor" and constructors that take arguments are skipped.
		if (strcmp(mono_method_get_name(method), ".ctor") != 0 || mono_signature_get_param_count(mono_method_signature(method)) != 0)
			continue;
		MonoObject* thrown = nullptr;
		// Passing &thrown makes the runtime catch a managed exception and hand it back here
		// instead of letting it propagate into native code.
		mono_runtime_invoke(method, object, nullptr, &thrown);
		*exception = reinterpret_cast<MonoException*>(thrown);
		return;
	}
}

MonoString* MonoStringNew(const char* text)
{
	// A null text skips the runtime call. When the runtime's conversion gives null, the domain's
	// empty string is used instead.
	MonoString* string = text != nullptr ? mono_string_new_wrapper(text) : nullptr;
	return string != nullptr ? string : mono_string_empty(mono_domain_get());
}

MonoString* MonoStringNew(const std::string& text)
{
	return MonoStringNew(text.c_str());
}

MonoString* MonoStringNewLength(const char* text, int length)
{
	// A length of 0 or less gives the empty string without reading text.
	if (text == nullptr || length <= 0)
		return MonoStringNew("");
	// The runtime's conversion needs a zero-terminated string, so the bytes are copied first.
	// Example: "ab\0cd" with length 5 is copied whole, but c_str() is read only up to the zero,
	// giving "ab".
	const std::string terminated(text, static_cast<size_t>(length));
	return MonoStringNew(terminated.c_str());
}

bool FastTestAndConvertUtf16ToAscii(char* destination, const unsigned short* source, int count)
{
	for (int i = 0; i < count; ++i)
	{
		// Units below 128 are the same single byte in ASCII and in UTF-8, so copying them narrowed
		// needs no conversion.
		if (source[i] >= 128)
			return false;
		destination[i] = static_cast<char>(source[i]);
	}
	return true;
}

std::string MonoStringToCpp(MonoString* string)
{
	if (string == nullptr)
		return std::string();
	const int length = mono_string_length(string);
	// Strings of 256 units or fewer try the copy without allocation first; 257 units always take
	// the runtime's UTF-8 conversion.
	if (length <= kFastStringLength)
	{
		// The buffer has no room for a terminator and needs none, because strnlen below is bounded
		// by length.
		char buffer[kFastStringLength];
		if (FastTestAndConvertUtf16ToAscii(buffer, mono_string_chars(string), length))
			return std::string(buffer, strnlen(buffer, static_cast<size_t>(length)));
	}
	// Taken for long strings and for any string with a unit of 128 or more. The runtime allocates
	// the result, so it is freed with mono_free after the copy.
	char* utf8 = mono_string_to_utf8(string);
	if (utf8 == nullptr)
		return std::string();
	// Constructing from a char pointer stops at the first zero byte.
	std::string copy(utf8);
	mono_free(utf8);
	return copy;
}

MonoArray* CreateStructArray(const void* source, int count, MonoClass* elementClass)
{
	return CreateStructArrayStride(source, count, elementClass, 0);
}

MonoArray* CreateStructArrayStride(const void* source, int count, MonoClass* elementClass, int stride)
{
	AssertOrReturn(elementClass != nullptr && count >= 0, nullptr);
	// A null source gives an empty array instead of reading from null.
	if (source == nullptr)
		count = 0;
	MonoArray* array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
	const int elementSize = mono_class_array_element_size(elementClass);
	// Example: for 12-byte Vector3 elements, stride 0 becomes 12 and the source is read densely.
	// Stride 16 reads elements at bytes 0, 16, 32 and so on, skipping 4 bytes after each.
	if (stride == 0)
		stride = elementSize;
	const char* bytes = static_cast<const char*>(source);
	// Each element is copied byte for byte. This relies on the element type holding no object
	// references, so no write barrier is needed.
	for (int i = 0; i < count; ++i)
		memcpy(mono_array_addr_with_size(array, elementSize, static_cast<uintptr_t>(i)), bytes + static_cast<ptrdiff_t>(i) * stride, static_cast<size_t>(elementSize));
	return array;
}

int mono_array_length_safe(MonoArray* array)
{
	// The runtime's length is an unsigned word; it is narrowed to int.
	return array != nullptr ? static_cast<int>(mono_array_length(array)) : 0;
}

bool MonoObjectToBool(MonoObject* object)
{
	// The class must be exactly System.Boolean. A boxed int holding 1 still gives false.
	if (object == nullptr || mono_object_get_class(object) != mono_get_boolean_class())
		return false;
	return *static_cast<MonoBoolean*>(mono_object_unbox(object)) != 0;
}

MonoClass* mono_reflection_type_get_class(MonoObject* typeObject)
{
	if (typeObject == nullptr)
		return nullptr;
	return mono_class_from_mono_type(mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(typeObject)));
}

void LogException(MonoException* exception, const Object* context, const std::string& prefix)
{
	AssertOrReturn(exception != nullptr);
	std::string text;
	// There may be no script host manager, for example in tools or in tests that started the
	// runtime without one.
	MonoManager* manager = GetMonoManagerPtr();
	MonoMethod* extract = manager != nullptr ? manager->GetCommonClasses().extractStringFromException : nullptr;
	if (extract != nullptr)
	{
		void* arguments[] = {exception};
		MonoObject* thrown = nullptr;
		MonoObject* result = mono_runtime_invoke(extract, nullptr, arguments, &thrown);
		// If the formatter throws, only a note is logged against context; the original exception's
		// text is not logged.
		if (thrown != nullptr)
		{
			DebugStringToFile("Couldn't extract exception string from exception", 0, __FILE__, __LINE__, kLog, context);
			return;
		}
		text = MonoStringToCpp(reinterpret_cast<MonoString*>(result));
	}
	else
	{
		// Without the engine's formatter the runtime's own text still tells
		// what was thrown and where.
		text = RuntimeExceptionText(exception);
	}
	// The prefix is added before the location search, so "(at " inside the prefix would also be
	// found.
	if (!prefix.empty())
		text = prefix + text;

	// These defaults remain when the text has no location, so the message is logged with an empty
	// path and line -1.
	int line = -1;
	std::string path;
	ExceptionToLineAndPath(text, line, path);
	DebugStringToFile(text, 0, path.c_str(), line, kScriptingException, context);
}

bool ExtractLineAndPath(const std::string& text, unsigned long& position, int& line, std::string& path)
{
	// Example: in "f() (at A.cs:12)", "(at " is found at offset 4. The path starts at offset 8 and
	// ends at the colon at offset 12, giving "A.cs", and atoi reads 12, stopping at ')'.
	const size_t at = text.find("(at ", position);
	if (at == std::string::npos)
		return false;
	// The position moves past "(at " before the colon search, so a failed colon search still
	// leaves it advanced.
	position = at + 4;
	const size_t colon = text.find(':', position);
	if (colon == std::string::npos)
		return false;
	path = text.substr(position, colon - position);
	line = atoi(text.c_str() + colon + 1);
	// The position stays on the colon, so the next search starts after this location and finds the
	// next one.
	position = colon;
	return true;
}

bool ExceptionToLineAndPath(const std::string& text, int& line, std::string& path)
{
	unsigned long position = 0;
	int firstLine = 0;
	std::string firstPath;
	if (!ExtractLineAndPath(text, position, firstLine, firstPath))
		return false;
	// A first frame in the game's own scripts is reported at once.
	if (IsScriptAssetPath(firstPath))
	{
		line = firstLine;
		path = firstPath;
		return false;
	}

	int nextLine = 0;
	std::string nextPath;
	// Later frames are searched for the first path that is relative or empty.
	while (ExtractLineAndPath(text, position, nextLine, nextPath))
	{
		if (nextPath.empty() || nextPath[0] != '/')
		{
			line = nextLine;
			path = nextPath;
			return true;
		}
	}
	// No later frame is relative, so the innermost frame is used after all.
	line = firstLine;
	path = firstPath;
	return true;
}

std::string GetScriptDataFolder()
{
	const PersistentManager* persistent = GetPersistentManagerPtr();
	// An empty data folder counts as none and falls through to the current directory.
	if (persistent != nullptr && !persistent->GetDataFolder().empty())
		return persistent->GetDataFolder();
	return File::GetCurrentDirectory();
}

bool IsScriptAssetPath(const std::string& path)
{
	const std::string current = GetScriptDataFolder();
	// Example: with data folder "/game/Data", "/game/Data/Scripts/A.cs" matches as a prefix.
	// "/usr/src/A.cs" fails here and below, since it starts with '/'.
	if (!current.empty() && path.compare(0, current.size(), current) == 0)
		return true;
	// An empty path is never a script asset path.
	return !path.empty() && path[0] != '/';
}

MonoObject* RefCountedToMonoObjectImpl(RefCounted* record, MonoClass* klass)
{
	if (record == nullptr)
		return nullptr;
	// mono_object_new only allocates, so no managed constructor runs and only the native pointer
	// is set.
	MonoObject* handle = mono_object_new(mono_domain_get(), klass);
	SetHandleNativePointer(handle, record);
	// The count is raised once per handle made, including repeated calls for the same record.
	record->RetainMonoReference();
	return handle;
}
