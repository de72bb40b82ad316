#pragma once
// Small conversions between native and managed values, used wherever native
// code hands values to managed code or takes them back: engine class IDs of
// managed classes, managed strings and value-type arrays, booleans and type
// objects, binding a managed wrapper to an engine object, running a managed
// default constructor, and logging a managed exception with its trace and
// source location.
//
// Main thread only (the runtime must be running for every function that
// takes or makes a managed value).
#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

class Object;
class RefCounted;

// The managed wrapper of an engine object: right after the object header,
// the engine object's instance ID (int) and its native pointer (zero once
// the engine object is gone), as VorlanEngine.Object declares them.
constexpr size_t kWrapperInstanceIDOffset = sizeof(MonoObject);
constexpr size_t kWrapperNativePointerOffset = sizeof(MonoObject) + sizeof(void*);

int GetWrapperInstanceID(MonoObject* wrapper);
// The same for a wrapper that may be null (null names no object: 0).
int WrapperInstanceIDOrZero(MonoObject* wrapper);
void SetWrapperInstanceID(MonoObject* wrapper, int instanceID);
Object* GetWrapperNativePointer(MonoObject* wrapper);
void SetWrapperNativePointer(MonoObject* wrapper, Object* object);

// The native record a managed handle owns or borrows (an animation curve, a
// coroutine, a download, a property block, a ping): its first field, right
// after the object header.
void* GetHandleNativePointer(MonoObject* handle);
void SetHandleNativePointer(MonoObject* handle, void* pointer);
template<class T>
T* GetHandleNativePointer(MonoObject* handle)
{
	return static_cast<T*>(GetHandleNativePointer(handle));
}

// A new handle of the managed class (its constructor not run) over a
// reference-counted record, whose script-side count it raises; null for a
// null record. Every call makes a new handle.
MonoObject* RefCountedToMonoObjectImpl(RefCounted* record, MonoClass* klass);

// Stores the object's instance ID and native pointer into the wrapper and
// caches the wrapper in the object (held there by a GC handle), under the
// object-creation lock; returns the wrapper.
MonoObject* SetWrappedPtr(MonoObject* wrapper, Object* object);

// The engine class ID of a managed class: from the class up its bases, the
// first class of namespace "VorlanEngine" whose name is a registered engine
// class name ("ScriptableObject" counts as "MonoBehaviour"); -1 when none.
int GetClassIDFromMonoClass(MonoClass* klass);

// Runs the parameterless constructor declared by the object's own class (not
// its bases); a thrown exception is stored in *exception, else null. Without
// such a constructor nothing runs and *exception is null.
void mono_runtime_object_init_exception(MonoObject* object, MonoException** exception);

// Managed strings from UTF-8 text; the empty managed string (never null) for
// a null pointer or text that is not valid UTF-8.
MonoString* MonoStringNew(const char* text);
MonoString* MonoStringNew(const std::string& text);
// The same for length bytes of text; the text ends at an embedded zero byte.
MonoString* MonoStringNewLength(const char* text, int length);
// UTF-8 copy of a managed string; empty for null. The copy ends at an
// embedded zero character.
std::string MonoStringToCpp(MonoString* string);
// Copies count UTF-16 units as bytes while each is below 128; false at the
// first unit of 128 or more (the bytes before it are written). Writes no
// terminator.
bool FastTestAndConvertUtf16ToAscii(char* destination, const unsigned short* source, int count);

// A new managed array of count elements of a value type that holds no object
// references, filled from source (element i at source + i * stride bytes;
// stride 0 means the element size); an empty array when source is null.
MonoArray* CreateStructArray(const void* source, int count, MonoClass* elementClass);
MonoArray* CreateStructArrayStride(const void* source, int count, MonoClass* elementClass, int stride);
// 0 for null, else the array's length.
int mono_array_length_safe(MonoArray* array);

// True only for a non-null boxed boolean holding true.
bool MonoObjectToBool(MonoObject* object);
// The class of the type a System.Type object stands for; null for null.
MonoClass* mono_reflection_type_get_class(MonoObject* typeObject);

// Logs an exception thrown by managed code: prefix + the text of the managed
// StackTraceUtility.ExtractStringFromException (type, message, trace), at
// the innermost source location that lies in the game's own scripts, as a
// script exception against context.
void LogException(MonoException* exception, const Object* context, const std::string& prefix);
// The source location reported for an exception text: the first "(at
// path:line)" when its path is a script asset path (result false); else the
// first later location whose path is relative, or the first location when
// none is (result true). False with line and path unchanged when the text
// has no location.
bool ExceptionToLineAndPath(const std::string& text, int& line, std::string& path);
// The next "(at path:line)" at or after position: true with path, line and
// position at the colon; false when there is none (position is then past the
// "(at " found, if any).
bool ExtractLineAndPath(const std::string& text, unsigned long& position, int& line, std::string& path);
// The folder of the data files (where the assemblies lie and what script
// file names are relative to): the persistent manager's data folder, or the
// engine's current directory where there is no persistent manager (tools and
// tests without a player).
std::string GetScriptDataFolder();
// True for a path inside the data folder, or a non-empty relative one.
bool IsScriptAssetPath(const std::string& path);
