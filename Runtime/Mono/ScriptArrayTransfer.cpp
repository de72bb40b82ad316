/*
 * Serializes array fields of managed script objects through the engine's transfer functions: the
 * type-tree proxy, safe and streamed binary readers, the streamed writer and the reference
 * remapper. TransferScriptArray picks a helper from the element class. For builtins, strings and
 * references, the current managed array is copied into a native vector, the vector is passed to
 * the transfer, and when reading a managed array is rebuilt from it and stored back into the
 * field. Arrays of nested classes are walked in place through TransferArrayScriptInstance, whose
 * iterator creates missing elements on demand. Only the six transfer functions instantiated at the
 * end link against TransferScriptArray.
 */
#include "Runtime/Mono/ScriptArrayTransfer.h"

#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptTransferKinds.h"
#include "Runtime/Serialize/TransferFunctions/MinimumStoredSize.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
MonoArray* GetArrayField(MonoObject* owner, MonoClassField* field)
{
	MonoArray* array = nullptr;
	// Copies the field's reference into array; it stays null when the field holds no array.
	mono_field_get_value(owner, field, &array);
	return array;
}

void SetArrayField(MonoObject* owner, MonoClassField* field, MonoArray* array)
{
	mono_field_set_value(owner, field, array);
}

// The array to hold count elements after a safe read or a remap: the
// current one when its length is count, else a new one.
MonoArray* ReuseOrCreateArray(MonoArray* current, MonoClass* elementClass, size_t count)
{
	// Example: a current array of length 3 is reused for count 3. Count 4, or a null array, gets a
	// new array whose elements start zeroed or null.
	if (current != nullptr && mono_array_length(current) == count)
		return current;
	return mono_array_new(mono_domain_get(), elementClass, count);
}

// How elements of the engine type T sit in a managed array: at the element
// class's stride, each as a T, or (enumSize 1, 2 or 4) as an enum's
// integer of that size, widened to T = int.
template<class T>
struct ElementLayout
{
	// Element size of the managed array's element class, used to address each element.
	int stride;
	// 0 for elements that are not enums.
	int enumSize;
	bool enumSigned;

	void Load(MonoArray* array, std::vector<T>& values) const
	{
		const size_t count = mono_array_length(array);
		// The vector takes the array's length; any earlier contents are overwritten.
		values.resize(count);
		for (size_t i = 0; i < count; ++i)
		{
			const char* element = mono_array_addr_with_size(array, stride, i);
			// The enum branch exists only for T = int. For other element types enumSize is never
			// consulted.
			if constexpr (std::is_same_v<T, int>)
			{
				if (enumSize != 0)
				{
					// The enum's 1, 2 or 4 bytes are widened to int, with sign extension when
					// enumSigned is set.
					values[i] = ReadEnumValue(element, enumSize, enumSigned);
					continue;
				}
			}
			memcpy(&values[i], element, sizeof(T));
		}
	}

	// The array holds values.size() elements; they hold no references.
	void Store(const std::vector<T>& values, MonoArray* array) const
	{
		// The caller provides an array at least as long as values; no bounds check is made here.
		for (size_t i = 0; i < values.size(); ++i)
		{
			char* element = mono_array_addr_with_size(array, stride, i);
			if constexpr (std::is_same_v<T, int>)
			{
				if (enumSize != 0)
				{
					// Writes back only enumSize bytes of each int.
					WriteEnumValue(element, enumSize, values[i]);
					continue;
				}
			}
			memcpy(element, &values[i], sizeof(T));
		}
	}
};

// Arrays of numbers, bools, enums and the engine's value types.
template<class T, class TransferFunction>
void TransferArrayBuiltins(const TransferScriptInstance& owner, MonoClassField* field, const char* name, MonoClass* elementClass, TransferFunction& transfer,
	int metaFlags, int enumSize = 0, bool enumSigned = false)
{
	ElementLayout<T> layout = { mono_class_array_element_size(elementClass), enumSize, enumSigned };
	// A managed element of another size than its engine type is not stored.
	if (enumSize == 0 && layout.stride != static_cast<int>(sizeof(T)))
		return;
	std::vector<T> values;
	// Type trees, remapping and passes without an instance transfer an empty vector. That
	// describes the field's shape without touching any managed array.
	if (kIsTypeTree<TransferFunction> || kIsRemap<TransferFunction> || owner.instance == nullptr)
	{
		transfer.Transfer(values, name, metaFlags);
		return;
	}
	MonoArray* current = GetArrayField(owner.instance, field);
	// Writing starts from the array's contents; a safe read also starts from them.
	if ((transfer.IsWriting() || kIsSafeRead<TransferFunction>) && current != nullptr)
		layout.Load(current, values);
	if constexpr (kIsSafeRead<TransferFunction>)
		transfer.TransferWithTypeString(values, name, "vector", 0);
	else
		transfer.Transfer(values, name, metaFlags);
	if (!transfer.IsReading())
		return;
	// A streamed read always makes a new array. A safe read keeps the current one when its length
	// already matches.
	MonoArray* array = kIsSafeRead<TransferFunction> ? ReuseOrCreateArray(current, elementClass, values.size()) : mono_array_new(mono_domain_get(), elementClass, values.size());
	layout.Store(values, array);
	SetArrayField(owner.instance, field, array);
}

// Arrays of strings: a null element is stored as the empty string.
template<class TransferFunction>
void TransferArrayString(const TransferScriptInstance& owner, MonoClassField* field, const char* name, MonoClass* elementClass, TransferFunction& transfer,
	int metaFlags)
{
	// Same steps as TransferArrayBuiltins, with strings converted to and from UTF-8.
	std::vector<std::string> values;
	if (kIsTypeTree<TransferFunction> || kIsRemap<TransferFunction> || owner.instance == nullptr)
	{
		transfer.Transfer(values, name, metaFlags);
		return;
	}
	MonoArray* current = GetArrayField(owner.instance, field);
	if ((transfer.IsWriting() || kIsSafeRead<TransferFunction>) && current != nullptr)
	{
		values.resize(mono_array_length(current));
		for (size_t i = 0; i < values.size(); ++i)
			values[i] = MonoStringToCpp(mono_array_get(current, MonoString*, i));
	}
	if constexpr (kIsSafeRead<TransferFunction>)
		transfer.TransferWithTypeString(values, name, "vector", 0);
	else
		transfer.Transfer(values, name, metaFlags);
	if (!transfer.IsReading())
		return;
	MonoArray* array = kIsSafeRead<TransferFunction> ? ReuseOrCreateArray(current, elementClass, values.size()) : mono_array_new(mono_domain_get(), elementClass, values.size());
	for (size_t i = 0; i < values.size(); ++i)
		mono_array_setref(array, i, MonoStringNew(values[i]));
	SetArrayField(owner.instance, field, array);
}

// Arrays of references: the elements' instance IDs in transit. Every
// element's stored type name matches any stored reference.
template<class TransferFunction>
void TransferArrayPPtr(const TransferScriptInstance& owner, MonoClassField* field, const char* name, MonoClass* elementClass, int classID,
	TransferFunction& transfer, int metaFlags)
{
	if constexpr (kIsTypeTree<TransferFunction>)
	{
		// The element node names the element class.
		MonoPPtr prototype;
		prototype.m_Class = elementClass;
		prototype.m_TypeName = CalculateMonoPPtrTypeString(elementClass);
		long size = 0;
		transfer.BeginTransfer(name, "vector", nullptr, metaFlags);
		transfer.BeginArrayTransfer("Array", "Array", size, 0);
		transfer.BeginTransfer("data", prototype.m_TypeName.c_str(), nullptr, 0);
		prototype.Transfer(transfer);
		transfer.EndTransfer();
		transfer.EndArrayTransfer();
		transfer.EndTransfer();
		return;
	}
	else
	{
		// Outside type trees, a pass with no instance has nothing to transfer.
		if (owner.instance == nullptr)
			return;
		std::vector<MonoPPtr> values;
		MonoArray* current = GetArrayField(owner.instance, field);
		// Every pass except a streamed read first collects the current elements' instance IDs.
		// Null elements become ID 0.
		if ((!transfer.IsReading() || kIsSafeRead<TransferFunction>) && current != nullptr)
		{
			values.resize(mono_array_length(current));
			for (size_t i = 0; i < values.size(); ++i)
			{
				MonoObject* element = mono_array_get(current, MonoObject*, i);
				values[i].m_InstanceID = WrapperInstanceIDOrZero(element);
			}
		}
		if constexpr (kIsSafeRead<TransferFunction>)
			transfer.TransferWithTypeString(values, name, "vector", 0);
		else
			transfer.Transfer(values, name, metaFlags);
		// Writing ends here. Reads and remaps go on to rebuild the array from the IDs the transfer
		// left in values.
		if (!transfer.IsReading() && !kIsRemap<TransferFunction>)
			return;
		// Only a streamed read always makes a new array. Safe reads and remaps reuse an array of
		// matching length.
		MonoArray* array = kIsStreamedRead<TransferFunction> ? mono_array_new(mono_domain_get(), elementClass, values.size()) : ReuseOrCreateArray(current, elementClass, values.size());
		for (size_t i = 0; i < values.size(); ++i)
			mono_array_setref(array, i, TransferPPtrToMonoObject(values[i].m_InstanceID, elementClass, classID, field, owner.instance));
		SetArrayField(owner.instance, field, array);
	}
}

// The fewest bytes one element of a nested class stores: checked against the
// data left before a streamed count is believed.
SInt64 MinimumStoredElementSize(const TransferArrayScriptInstance& state)
{
	// A prototype with no instance describes one element. Its type tree gives the smallest number
	// of bytes one element can take in the data.
	TransferScriptInstance prototype = { nullptr, state.elementClass, CalculateTransferPrivateVariables(state.elementClass), state.commonClasses, state.depth };
	TypeTree tree;
	ProxyTransfer proxy(tree, 0, nullptr, 0);
	proxy.BeginTransfer("data", TransferScriptInstance::GetTypeString(), nullptr, 0);
	TransferScriptData(prototype, proxy);
	proxy.EndTransfer();
	return MinimumStoredNodeSize(tree);
}

// The streamed readers' container protocol for an array of nested classes:
// the count (refused when its elements cannot fit in the data left), then
// each element's fields.
template<bool kSwap>
void ReadNestedArray(TransferArrayScriptInstance& state, StreamedBinaryRead<kSwap>& transfer)
{
	SInt32 count = 0;
	transfer.Transfer(count);
	CacheWrap& cache = transfer.GetCache();
	const SInt64 bytesLeft = cache.GetReadBytesLeft();
	// Each element costs a pointer slot in the array plus an instance of the class. Both the
	// stored size and the memory size are passed to the count check.
	const SInt64 elementMemorySize = static_cast<SInt64>(sizeof(void*)) + mono_class_instance_size(state.elementClass);
	if (!IsElementCountValid(count, MinimumStoredElementSize(state), elementMemorySize, bytesLeft))
	{
		// The error is logged and the read failed only once; when the cache is already out of
		// bounds, the count is silently set to 0.
		if (!cache.IsOutOfBounds())
		{
			ErrorString("Invalid array size " + std::to_string(count) + " while reading serialized data at position " + std::to_string(cache.GetPosition()) + " (" +
				std::to_string(bytesLeft) + " bytes left).");
			cache.FailRead();
		}
		count = 0;
	}
	// The array is sized to the count. Walking it then creates each missing element through the
	// iterator before its fields are read.
	resize_trimmed(state, static_cast<size_t>(count));
	for (TransferScriptInstance& element : state)
		TransferScriptData(element, transfer);
}

// Arrays of nested serializable classes, walked in place.
template<class TransferFunction>
void TransferArrayEmbeddedClass(const TransferScriptInstance& owner, MonoClassField* field, const char* name, MonoClass* elementClass, TransferFunction& transfer,
	int metaFlags)
{
	TransferArrayScriptInstance state;
	// Preparation fails at the nesting limit or for a class that cannot be transferred, and then
	// the field is skipped entirely.
	if (!PrepareTransferEmbeddedArrayClass(field, elementClass, owner, state))
		return;
	const char* typeName = mono_class_get_name(elementClass);
	if constexpr (kIsTypeTree<TransferFunction>)
	{
		// The element node is described from a prototype with no instance, inside an array of size
		// 0.
		TransferScriptInstance prototype = { nullptr, elementClass, CalculateTransferPrivateVariables(elementClass), owner.commonClasses, state.depth };
		long size = 0;
		transfer.BeginTransfer(name, typeName, nullptr, metaFlags);
		transfer.BeginArrayTransfer("Array", "Array", size, 0);
		transfer.BeginTransfer("data", TransferScriptInstance::GetTypeString(), nullptr, 0);
		TransferScriptData(prototype, transfer);
		transfer.EndTransfer();
		transfer.EndArrayTransfer();
		transfer.EndTransfer();
		return;
	}
	else
	{
		if (owner.instance == nullptr)
			return;
		// Each transfer kind has its own array protocol. Only streamed reads use ReadNestedArray,
		// with its count check; writes go through the STL-style array path.
		if constexpr (kIsSafeRead<TransferFunction>)
			transfer.TransferWithTypeString(state, name, typeName, metaFlags);
		else if constexpr (kIsRemap<TransferFunction>)
			transfer.Transfer(state, name, metaFlags);
		else if constexpr (kIsStreamedRead<TransferFunction>)
			ReadNestedArray(state, transfer);
		else
			transfer.TransferSTLStyleArray(state);
	}
}
}

size_t TransferArrayScriptInstance::size() const
{
	// A field without an array has size 0.
	return static_cast<size_t>(mono_array_length_safe(array));
}

TransferScriptInstance& TransferArrayScriptInstance::iterator::operator*()
{
	const TransferArrayScriptInstance& state = *m_State;
	MonoObject* element = mono_array_get(state.array, MonoObject*, m_Index);
	if (element == nullptr)
	{
		// Null slots are filled on first access, so walking the array for a read or write gives
		// each element an object whose fields can be transferred.
		element = mono_object_new(mono_domain_get(), state.elementClass);
		if (element != nullptr)
		{
			MonoException* exception = nullptr;
			mono_runtime_object_init_exception(element, &exception);
			// A throwing constructor is logged, and the element is still stored and transferred.
			if (exception != nullptr)
				LogException(exception, nullptr, std::string());
			mono_array_setref(state.array, m_Index, element);
		}
	}
	// m_Unit is rebuilt on every dereference, so the returned reference is valid only until the
	// next one.
	m_Unit = TransferScriptInstance{ element, state.elementClass, CalculateTransferPrivateVariables(state.elementClass), state.commonClasses, state.depth };
	return m_Unit;
}

void SerializeTraits<TransferArrayScriptInstance>::ResizeSTLStyleArray(TransferArrayScriptInstance& data, int count)
{
	// A negative count is treated as 0.
	const uintptr_t length = static_cast<uintptr_t>(count > 0 ? count : 0);
	// With the same length the existing array and its elements are kept. Otherwise a new array
	// replaces the field, and none of the old elements carry over.
	if (data.array != nullptr && mono_array_length(data.array) == length)
		return;
	data.array = mono_array_new(mono_domain_get(), data.elementClass, length);
	SetArrayField(data.owner, data.field, data.array);
}

bool PrepareTransferEmbeddedArrayClass(MonoClassField* field, MonoClass* elementClass, const TransferScriptInstance& owner, TransferArrayScriptInstance& out)
{
	// Each nesting level adds one to depth. This stops a class that holds an array of itself,
	// directly or indirectly, at kMaxScriptNestingDepth instead of recursing without end.
	if (owner.depth >= kMaxScriptNestingDepth || !IsTransferableEmbeddedClass(elementClass))
		return false;
	// Without an instance the array is null, which is enough for type-tree passes.
	out = TransferArrayScriptInstance{ owner.instance != nullptr ? GetArrayField(owner.instance, field) : nullptr, elementClass, owner.commonClasses, field, owner.instance,
		owner.depth + 1 };
	return true;
}

template<class TransferFunction>
void TransferScriptArray(const TransferScriptInstance& owner, MonoClassField* field, const char* name, MonoClass* elementClass, TransferFunction& transfer,
	int metaFlags)
{
	// An element class that could not be resolved leaves the field untransferred.
	if (elementClass == nullptr)
		return;
	// Engine value types such as Vector3 are tried first. The lambda is instantiated with T as the
	// engine type matching the element class.
	if (VisitEngineValueType(*owner.commonClasses, elementClass,
			[&]<class T>(T*) { TransferArrayBuiltins<T>(owner, field, name, elementClass, transfer, metaFlags); }))
		return;
	const int elementType = mono_type_get_type(mono_class_get_type(elementClass));
	// Order matters: primitive and string element types come before enums, engine references come
	// next, and plain classes come last. Element types matched by none, such as double, are not
	// transferred.
	if (elementType == MONO_TYPE_I4)
		TransferArrayBuiltins<int>(owner, field, name, elementClass, transfer, metaFlags);
	else if (elementType == MONO_TYPE_R4)
		TransferArrayBuiltins<float>(owner, field, name, elementClass, transfer, metaFlags);
	else if (elementType == MONO_TYPE_U1)
		TransferArrayBuiltins<unsigned char>(owner, field, name, elementClass, transfer, metaFlags);
	else if (elementType == MONO_TYPE_STRING)
		TransferArrayString(owner, field, name, elementClass, transfer, metaFlags);
	else if (elementType == MONO_TYPE_BOOLEAN)
		TransferArrayBuiltins<unsigned char>(owner, field, name, elementClass, transfer, metaFlags);
	else if (mono_class_is_enum(elementClass))
	{
		bool isSigned = true;
		const int size = EnumElementSize(elementClass, &isSigned);
		// An enum whose size EnumElementSize does not report (0) is skipped.
		if (size != 0)
			TransferArrayBuiltins<int>(owner, field, name, elementClass, transfer, metaFlags, size, isSigned);
	}
	else if (const int classID = GetClassIDFromMonoClass(elementClass); classID != -1)
		TransferArrayPPtr(owner, field, name, elementClass, classID, transfer, metaFlags);
	else if (elementType == MONO_TYPE_CLASS)
		TransferArrayEmbeddedClass(owner, field, name, elementClass, transfer, metaFlags);
}

// Only these transfer functions are instantiated; another transfer type would fail to link.
template void TransferScriptArray(const TransferScriptInstance&, MonoClassField*, const char*, MonoClass*, ProxyTransfer&, int);
template void TransferScriptArray(const TransferScriptInstance&, MonoClassField*, const char*, MonoClass*, SafeBinaryRead&, int);
template void TransferScriptArray(const TransferScriptInstance&, MonoClassField*, const char*, MonoClass*, StreamedBinaryWrite<false>&, int);
template void TransferScriptArray(const TransferScriptInstance&, MonoClassField*, const char*, MonoClass*, StreamedBinaryRead<false>&, int);
template void TransferScriptArray(const TransferScriptInstance&, MonoClassField*, const char*, MonoClass*, StreamedBinaryRead<true>&, int);
template void TransferScriptArray(const TransferScriptInstance&, MonoClassField*, const char*, MonoClass*, RemapPPtrTransfer&, int);
