#pragma once
// The contract between the serializable types and the transfer functions.
//
// Every serializable class describes its data once, in a member template
// Transfer(TransferFunction&), which calls transfer.Transfer(field, "name",
// metaFlags) for each field in stored order. SerializeTraits<T> supplies for
// every type what the transfer functions need to know about it:
//   GetTypeString()      the stored type name ("int", "vector", "PPtr<Mesh>")
//   Transfer(data, t)    how its value is visited (containers, pairs,
//                        references; a class's own Transfer)
//   IsBlockReadable()    its stored form is exactly its memory bytes in memory
//                        order, so arrays of it are read in one block
//   CanHoldReferences()  false when no value of it can contain an object
//                        reference; the remap transfer then skips it
// A class type provides these as members; the primary template forwards to
// them (IsBlockReadable defaults to false, CanHoldReferences to true).
//
// Basic types have a stored size and a stored type; the type name follows the
// declared C++ type, not its width. `long` and `unsigned long` stand for the
// 32-bit "SInt32" and "UInt32" of the stored format: they are stored as 4
// bytes (read sign- or zero-extended, written as their low 4 bytes). Note
// that SInt64 (int64_t) is `long` on this target; a stored 64-bit field is
// declared `long long` ("SInt64").
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Types.h"

// Transfer flags: held by a transfer function for the whole transfer
// (m_Flags), given by its maker.
enum TransferInstructionFlags
{
	kNoTransferInstructionFlags = 0,
	// Object references are stored as (local file index, file ID) pairs
	// through the persistent manager; when clear, as raw instance IDs.
	kReadWriteFromSerializedFile = 1 << 0,
	// A type tree for animation binding: classes leave out their object links.
	kAnimationBindingTypeTree = 1 << 1,
	// The stored bytes are in the opposite byte order; classes that copy raw
	// blocks swap their values themselves.
	kSwapEndianess = 1 << 9,
};

// Meta flags: passed with one field and recorded in its type-tree node; the
// remap transfer hands their combination to its functor.
enum TransferMetaFlags
{
	kNoTransferMetaFlags = 0,
	// The fields that the protocol adds itself: both halves of a reference and
	// the characters of a string.
	kProtocolFieldFlag = 1 << 0,
	// Copying objects keeps such a reference unchanged.
	kKeepReferenceWhenCopying = 1 << 1,
	// Collecting the objects reachable from an object follows such a reference.
	kStrongReferenceFlag = 1 << 6,
	// Copying objects clears such a reference when its target is not copied.
	kClearReferenceOutsideCopy = 1 << 7,
	// The stream is aligned to 4 bytes after this field.
	kAlignBytesFlag = 1 << 14,
	// Some field below this one carries kAlignBytesFlag.
	kAnyChildUsesAlignBytesFlag = 1 << 15,
};

// Resizes a vector to exactly n elements. Whenever the size changes the
// capacity becomes exactly n as well (0 releases the storage); new elements
// are value-initialised (zero for basic and plain types). An unchanged size
// leaves the vector as it is.
template<class Vector>
void resize_trimmed(Vector& v, size_t n)
{
	if (n == v.size())
		return;
	if (n == 0)
	{
		Vector empty(v.get_allocator());
		v.swap(empty);
		return;
	}
	if (n > v.size() && n == v.capacity())
	{
		v.resize(n);
		return;
	}
	Vector trimmed(v.get_allocator());
	trimmed.reserve(n);
	const size_t kept = n < v.size() ? n : v.size();
	trimmed.assign(std::make_move_iterator(v.begin()), std::make_move_iterator(v.begin() + kept));
	trimmed.resize(n);
	v.swap(trimmed);
}

// Classes and structures with their own Transfer.
template<class T>
struct SerializeTraits
{
	static const char* GetTypeString() { return T::GetTypeString(); }

	template<class TransferFunction>
	static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }

	static bool IsBlockReadable()
	{
		if constexpr (requires { T::IsBlockReadable(); })
			return T::IsBlockReadable();
		else
			return false;
	}

	static bool CanHoldReferences()
	{
		if constexpr (requires { T::CanHoldReferences(); })
			return T::CanHoldReferences();
		else
			return true;
	}
};

// True for the basic types: those stored as one value of a fixed size.
template<class T>
inline constexpr bool kIsBasicSerializeType = false;

// A basic type T stored as one value of type Stored.
template<class T, class Stored, bool kBlockReadable>
struct SerializeTraitsForBasicType
{
	typedef Stored StoredType;
	static constexpr int kStoredSize = sizeof(Stored);

	static bool IsBlockReadable() { return kBlockReadable; }
	static bool CanHoldReferences() { return false; }

	static Stored ToStored(const T& data)
	{
		if constexpr (std::is_same_v<T, bool>)
			return data ? 1 : 0;
		else if constexpr (sizeof(T) > sizeof(Stored))
		{
			// A 32-bit stored value held in a wider `long`; a value that does
			// not fit is a programmer error, stored truncated.
			const Stored stored = static_cast<Stored>(data);
			AssertOrReturn(static_cast<T>(stored) == data, stored);
			return stored;
		}
		else
			return data;
	}

	static void FromStored(T& data, Stored stored)
	{
		if constexpr (std::is_same_v<T, bool>)
			data = stored != 0;
		else
			data = static_cast<T>(stored);
	}
};

#define SERIALIZE_BASIC_TYPE(TYPE, STORED, NAME, BLOCK_READABLE) \
	template<> inline constexpr bool kIsBasicSerializeType<TYPE> = true; \
	template<> \
	struct SerializeTraits<TYPE> : SerializeTraitsForBasicType<TYPE, STORED, BLOCK_READABLE> \
	{ \
		static const char* GetTypeString() { return NAME; } \
	};

// A bool is one byte holding 0 or 1; it is read as "not zero" so that a bool
// never holds another value. Arrays of the types whose memory size differs
// from their stored size (long, unsigned long) or whose bytes may not hold
// every value (bool) are read element by element.
SERIALIZE_BASIC_TYPE(bool, UInt8, "bool", false)
SERIALIZE_BASIC_TYPE(char, char, "char", true)
SERIALIZE_BASIC_TYPE(signed char, signed char, "SInt8", true)
SERIALIZE_BASIC_TYPE(unsigned char, unsigned char, "UInt8", true)
SERIALIZE_BASIC_TYPE(short, short, "SInt16", true)
SERIALIZE_BASIC_TYPE(unsigned short, unsigned short, "UInt16", true)
SERIALIZE_BASIC_TYPE(int, int, "int", true)
SERIALIZE_BASIC_TYPE(unsigned int, unsigned int, "unsigned int", true)
SERIALIZE_BASIC_TYPE(long, SInt32, "SInt32", false)
SERIALIZE_BASIC_TYPE(unsigned long, UInt32, "UInt32", false)
SERIALIZE_BASIC_TYPE(long long, long long, "SInt64", true)
SERIALIZE_BASIC_TYPE(float, float, "float", true)
SERIALIZE_BASIC_TYPE(double, double, "double", true)

#undef SERIALIZE_BASIC_TYPE

// A string: its characters as an array of char (meta flag 0x1), then Align.
template<class CharTraits, class Allocator>
struct SerializeTraits<std::basic_string<char, CharTraits, Allocator>>
{
	typedef std::basic_string<char, CharTraits, Allocator> value_type;
	static const char* GetTypeString() { return "string"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }

	template<class TransferFunction>
	static void Transfer(value_type& data, TransferFunction& transfer)
	{
		transfer.TransferSTLStyleArray(data, kProtocolFieldFlag);
		transfer.Align();
	}
};

// A vector: its elements as an array; a vector of bytes is followed by Align.
template<class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>>
{
	typedef std::vector<T, Allocator> value_type;
	static const char* GetTypeString() { return "vector"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return SerializeTraits<T>::CanHoldReferences(); }

	template<class TransferFunction>
	static void Transfer(value_type& data, TransferFunction& transfer)
	{
		transfer.TransferSTLStyleArray(data, kNoTransferMetaFlags);
		if constexpr (std::is_same_v<T, unsigned char>)
			transfer.Align();
	}
};

template<class T, class Compare, class Allocator>
struct SerializeTraits<std::set<T, Compare, Allocator>>
{
	typedef std::set<T, Compare, Allocator> value_type;
	static const char* GetTypeString() { return "set"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return SerializeTraits<T>::CanHoldReferences(); }

	template<class TransferFunction>
	static void Transfer(value_type& data, TransferFunction& transfer)
	{
		transfer.TransferSTLStyleMap(data, kNoTransferMetaFlags);
	}
};

// Maps and multimaps: their elements as an array of (key, value) pairs.
template<class Map>
struct SerializeTraitsForMap
{
	static const char* GetTypeString() { return "map"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }

	template<class TransferFunction>
	static void Transfer(Map& data, TransferFunction& transfer)
	{
		transfer.TransferSTLStyleMap(data, kNoTransferMetaFlags);
	}
};

template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
	: SerializeTraitsForMap<std::map<Key, Value, Compare, Allocator>>
{
};

template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
	: SerializeTraitsForMap<std::multimap<Key, Value, Compare, Allocator>>
{
};

template<class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
	typedef std::pair<First, Second> value_type;
	static const char* GetTypeString() { return "pair"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }

	template<class TransferFunction>
	static void Transfer(value_type& data, TransferFunction& transfer)
	{
		transfer.Transfer(data.first, "first", kNoTransferMetaFlags);
		transfer.Transfer(data.second, "second", kNoTransferMetaFlags);
	}
};

// The element type a set or map is read into and visited through: the
// container's value type without the const of a map's key.
template<class Container>
struct ContainerElement
{
	typedef typename Container::value_type type;
};

template<class Key, class Value, class Compare, class Allocator>
struct ContainerElement<std::map<Key, Value, Compare, Allocator>>
{
	typedef std::pair<Key, Value> type;
};

template<class Key, class Value, class Compare, class Allocator>
struct ContainerElement<std::multimap<Key, Value, Compare, Allocator>>
{
	typedef std::pair<Key, Value> type;
};

// Object references. Every transfer function provides
// TransferInstanceID(int& instanceID, void* fieldAddress): it stores, reads,
// describes or remaps the two stored halves "m_FileID" and "m_PathID" and
// returns true when instanceID was given a new value to be stored back.
template<class T>
struct SerializeTraits<PPtr<T>>
{
	static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }

	template<class TransferFunction>
	static void Transfer(PPtr<T>& data, TransferFunction& transfer)
	{
		int instanceID = data.GetInstanceID();
		if (transfer.TransferInstanceID(instanceID, &data))
			data.SetInstanceID(instanceID);
	}
};

template<class Base, int kTargetClassID>
struct SerializeTraits<PPtrByClassID<Base, kTargetClassID>>
{
	static const char* GetTypeString() { return PPtrByClassID<Base, kTargetClassID>::GetTypeString(); }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }

	template<class TransferFunction>
	static void Transfer(PPtrByClassID<Base, kTargetClassID>& data, TransferFunction& transfer)
	{
		int instanceID = data.GetInstanceID();
		if (transfer.TransferInstanceID(instanceID, &data))
			data.SetInstanceID(instanceID);
	}
};

// Stored exactly like PPtr<T>. A read or a remap stores the resulting ID back
// tagged, to be resolved on first use.
template<class T>
struct SerializeTraits<ImmediatePtr<T>>
{
	static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }

	template<class TransferFunction>
	static void Transfer(ImmediatePtr<T>& data, TransferFunction& transfer)
	{
		int instanceID = data.GetInstanceID();
		if (transfer.TransferInstanceID(instanceID, &data))
			data.SetInstanceID(instanceID);
	}
};
