#pragma once
// What the graphics bindings (cameras, lights, materials, textures, meshes,
// renderers) share: shader property names from managed strings, and direct
// access to the elements of managed arrays of value types.
//
// Main thread only, inside internal calls.
#include <cstddef>

#include <mono/metadata/object.h>

#include "External/duvaveviz/Library/FastPropertyName.h"

// The shader property name of a managed string (registered when new). A
// name of at most 255 ASCII characters is converted on the stack; any other
// goes through UTF-8. A null string is the empty name.
DuvaveViz::FastPropertyName MonoStringToProperty(MonoString* name);

// The first element of a managed array whose elements are the value type T
// (no object references), for reading or writing in place; null for a null
// array. The element size must be sizeof(T).
template<class T>
T* ScriptArrayElements(MonoArray* array)
{
	return array != nullptr ? reinterpret_cast<T*>(mono_array_addr_with_size(array, sizeof(T), 0)) : nullptr;
}
