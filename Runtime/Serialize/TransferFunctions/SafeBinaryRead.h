#pragma once
// Reads an object whose stored layout differs from the layout its class has
// now. The reader walks the stored type tree alongside the class's Transfer:
// each field the Transfer asks for is looked up by name among the stored
// children of the current field and read from the position the stored tree
// gives it. Stored fields nobody asks for are stepped over by sizes computed
// from the tree; a requested field that is not stored keeps its value. A
// field stored under an old name or an old type name is found through the
// registered conversions, and a basic value stored with another basic type is
// converted by a registered conversion function (the standard set is
// InitializeStdConverters, SafeBinaryReadConversions.h). None of this is
// reported: an old file loads as far as its data reaches.
//
// How a maker drives it (one reader per object, never copied or reused):
//   SafeBinaryRead reader;
//   reader.CacheBegin(cache, byteStart, byteSize, storedTree, flags);
//       // the same as reader.Init(storedTree, byteStart, byteSize, nullptr, flags)
//       // followed by reader.m_Cache.InitRead(cache, byteStart, byteSize)
//   object.Reset();                           // absent fields keep defaults
//   object.VirtualRedirectTransfer(reader);   // enters as "Base"
//   int end = reader.CacheEnd();              // = reader.m_Cache.End()
// The stored tree is borrowed for the read. flags are the transfer flags:
// kReadWriteFromSerializedFile (0x1) maps stored references through the
// persistent manager, kSwapEndianess (0x200) marks opposite-order bytes.
//
// Damaged data: every element count is checked against the bytes left in the
// object before a container is resized (a negative count, or one whose stored
// elements cannot fit, is logged once and fails the read); every position is
// kept within 32 bits; reads go through the cache, which bounds them by the
// object's byte range. Once the read has failed (a bad count, or a read the
// cache found out of bounds), every later field is treated as absent and
// keeps its value.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

// Reads the stored value of the reader's current field and stores it,
// converted, at data. The result is ignored by every caller. A function
// registered for a requested type name writes exactly one value of the type
// that name stands for (at most 8 bytes).
typedef bool ConversionFunction(void* data, SafeBinaryRead& transfer);

// Orders C strings by content (strcmp), byte for byte and case-sensitive.
struct smaller_cstring
{
	bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Orders pairs of C strings by the first string's content, then the second's.
struct smaller_cstring_pair
{
	bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
	{
		const int first = std::strcmp(a.first, b.first);
		if (first != 0)
			return first < 0;
		return std::strcmp(a.second, b.second) < 0;
	}
};

// The fewest bytes one stored value of the node occupies: a lower bound for
// checking element counts against the data left. Capped at 2^40, so that no
// sum overflows.
SInt64 MinimumStoredNodeSize(const TypeTree& node);

// Advances *bytePosition over one stored value of type, reading the element
// counts of arrays through cache (reversed when swap is set). A count of zero
// or less walks nothing. The walk stops early once the position has passed
// the end of cache's read range; positions never exceed the 32-bit range.
void Walk(const TypeTree& type, CacheWrap& cache, SInt32* bytePosition, bool swap);

class SafeBinaryRead : public TransferBase
{
public:
	// One field being read.
	struct StackedInfo
	{
		const TypeTree* type;      // the stored node of the field
		const char* typeString;    // as requested; the caller keeps it alive while the field is read
		SInt32 position;           // absolute position of the field's stored data
		SInt32 version;            // declared by the class with SetVersion; 1 when begun
		SInt32 resumePosition;     // position of resumeChild
		TypeTree::TypeTreeList::const_iterator resumeChild; // where the next child lookup starts
	};

	// One array being read.
	struct ArrayPositionInfo
	{
		SInt32 nextIndex;      // element the next "data" lookup locates
		SInt32 walkedPosition; // position of element walkedIndex
		SInt32 walkedIndex;    // last element located by walking; 0x7fffffff before any
		size_t arrayField;     // index in m_InfoStack of the array's own field
	};

	SafeBinaryRead();
	~SafeBinaryRead();
	SafeBinaryRead(const SafeBinaryRead&) = delete;
	SafeBinaryRead& operator=(const SafeBinaryRead&) = delete;

	// Sets the stored root, the object's byte range and the transfer flags;
	// nothing else. The caller then opens m_Cache on the same range. No mask
	// of readable stored nodes is supported: every stored node may be read,
	// so the override set is always null.
	void Init(const TypeTree& oldBase, int bytePosition, int byteSize, std::nullptr_t overrideSet, int flags);
	// A sub-reader whose root is the parent's current field, from its
	// position to the end of the parent's object, with the parent's flags.
	// It reads through the parent's cache wrapper (the parent reads at
	// absolute positions only, so the shared cursor does not matter); the
	// parent must outlive it.
	void Init(SafeBinaryRead& parent);
	// Init, then m_Cache.InitRead(cache, byteStart, byteSize).
	void CacheBegin(CacheBase& cache, int byteStart, int byteSize, const TypeTree& storedTree, int flags);
	// Ends m_Cache and returns its final position.
	int CacheEnd() { return m_Cache.End(); }

	bool IsReading() const { return true; }
	CacheWrap& GetCache() { return *m_ReadCache; }

	// Begins a field. 0: not stored (nothing pushed); 1: stored with an
	// accepted type; 2: the same with a fixed stored length, so that its data
	// may be read directly; -1: stored with a type that is not accepted (the
	// field is pushed). converter, when given, receives the registered
	// conversion function for a result of -1 and null otherwise.
	int BeginTransfer(const char* name, const char* typeString, ConversionFunction** converter)
	{
		// Inline, so that the lengths of literal names fold to constants.
		return BeginField(name, std::strlen(name), typeString, std::strlen(typeString), converter);
	}
	// Ends the field begun last (after every result other than 0).
	void EndTransfer()
	{
		if (m_InfoStack.empty())
		{
			ReportEndWithoutField();
			return;
		}
		m_InfoStack.pop_back();
		m_CurrentInfo = m_InfoStack.empty() ? nullptr : &m_InfoStack.back();
	}
	// Begins an array field and reads its stored element count into size
	// (kept when the count is not stored). False when the array is absent or
	// its count is invalid (IsElementCountValid; elementMemorySize: the bytes
	// one element takes in memory); nothing then stays pushed.
	bool BeginArrayTransfer(const char* name, const char* typeString, SInt32& size, SInt64 elementMemorySize = 1);
	// Ends the array begun last and its field.
	void EndArrayTransfer();

	// One field of the type T names.
	template<class T>
	void Transfer(T& data, const char* name, int metaFlags = 0)
	{
		TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
	}

	// One field requested with an explicit type name; metaFlags is not used.
	template<class T>
	void TransferWithTypeString(T& data, const char* name, const char* typeString, int metaFlags)
	{
		(void)metaFlags;
		// Inline, so that the lengths of literal names fold to constants.
		ReadField(data, name, std::strlen(name), typeString, std::strlen(typeString));
	}

	// A vector or string: resized to the stored count, then each element.
	template<class Container>
	void TransferSTLStyleArray(Container& data, int metaFlags = 0);
	// A set, map or multimap: emptied, then the stored elements inserted in
	// order (sets and maps keep the first of equal keys, multimaps all).
	template<class Container>
	void TransferSTLStyleMap(Container& data, int metaFlags = 0);

	// Locates a block of raw bytes stored as "TypelessData": its byte count
	// into *byteSize and the position of its first byte into *dataPosition.
	// An absent block gives 0 and -6666.
	void TransferTypeless(int* byteSize, int* dataPosition, const char* name, int metaFlags = 0);
	// Copies byteSize bytes of a located block, from dataPosition + offset,
	// into copyData, as stored (not swapped). Nothing for 0 bytes or null.
	void TransferTypelessData(int dataPosition, int offset, int byteSize, void* copyData, int metaFlags = 0);

	// Reads "m_FileID" and "m_PathID" by name; with kReadWriteFromSerializedFile
	// the persistent manager maps them to an instance ID, otherwise m_FileID
	// is the instance ID. False (instanceID kept) when m_FileID is not stored.
	bool TransferInstanceID(int& instanceID, void* fieldAddress);

	// The version the class declares for the current field.
	void SetVersion(int version);
	// True when the declared version equals the stored one.
	bool IsCurrentVersion() const;
	// True when the stored version equals version (both).
	bool IsOldVersion(int version) const;
	bool CompareVersion(int version) const;
	// Padding is taken from the stored alignment flags.
	void Align() {}

	// The stored node of the field begun last.
	const TypeTree& GetActiveOldTypeTree() const;

	// Start-up registrations. The strings are kept by pointer (pass literals).
	// (storedType, requestedType) -> fn, replacing an earlier function.
	static void RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction* fn);
	// oldName is accepted for the field newName of a node of type typeString.
	static void RegisterAllowNameConversion(const char* typeString, const char* oldName, const char* newName);
	// A stored oldTypeName is accepted where newTypeName is requested.
	static void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName);

	CacheWrap m_Cache;

private:
	// Storage of the two stacks: the first kInline entries live inside the
	// reader, so that reading an object allocates nothing; a deeper stack
	// moves to the heap. Pointers to entries stay valid until the next push.
	template<class T, size_t kInline>
	class Stack
	{
	public:
		Stack() : m_Begin(m_Inline), m_End(m_Inline), m_Capacity(m_Inline + kInline) {}
		Stack(const Stack&) = delete;
		Stack& operator=(const Stack&) = delete;

		bool empty() const { return m_End == m_Begin; }
		size_t size() const { return static_cast<size_t>(m_End - m_Begin); }
		T& back() { return m_End[-1]; }
		T& operator[](size_t index) { return m_Begin[index]; }
		T& push_back(const T& value)
		{
			if (m_End == m_Capacity)
				Grow();
			*m_End = value;
			return *m_End++;
		}
		void pop_back() { --m_End; }

	private:
		void Grow()
		{
			const size_t count = size();
			std::vector<T> larger(count * 2);
			std::copy(m_Begin, m_End, larger.begin());
			m_Heap.swap(larger);
			m_Begin = m_Heap.data();
			m_End = m_Begin + count;
			m_Capacity = m_Begin + m_Heap.size();
		}

		T m_Inline[kInline];
		std::vector<T> m_Heap; // empty while the inline entries suffice
		T* m_Begin;
		T* m_End;
		T* m_Capacity;
	};

	enum FieldResult
	{
		kFieldAbsent,  // not stored
		kFieldRead,    // read, directly or converted
		kFieldSkipped, // stored with a type that is neither accepted nor convertible
	};

	template<class T>
	FieldResult ReadField(T& data, const char* name, const char* typeString)
	{
		return ReadField(data, name, std::strlen(name), typeString, std::strlen(typeString));
	}

	template<class T>
	FieldResult ReadField(T& data, const char* name, size_t nameLength, const char* typeString, size_t typeLength)
	{
		if constexpr (kIsBasicSerializeType<T>)
		{
			typename SerializeTraits<T>::StoredType stored;
			static_assert(sizeof(stored) == 1 || sizeof(stored) == 2 || sizeof(stored) == 4 || sizeof(stored) == 8, "stored width");
			const FieldResult read = ReadBasicField(name, nameLength, typeString, typeLength, &stored, sizeof(stored));
			// Past the object's bytes the cache reports and yields zeros;
			// the field keeps its value instead.
			if (read == kFieldRead && !m_ReadCache->IsOutOfBounds())
				SerializeTraits<T>::FromStored(data, stored);
			return read;
		}
		else
		{
			ConversionFunction* converter;
			const int result = BeginField(name, nameLength, typeString, typeLength, &converter);
			if (result == 0)
				return kFieldAbsent;
			FieldResult read = kFieldRead;
			if (result > 0)
				SerializeTraits<T>::Transfer(data, *this);
			else if (converter != nullptr)
				converter(&data, *this);
			else
				read = kFieldSkipped;
			EndTransfer();
			return read;
		}
	}

	// The value of the current field, whose type was accepted.
	template<class T>
	void ReadValue(T& data)
	{
		if constexpr (kIsBasicSerializeType<T>)
		{
			typename SerializeTraits<T>::StoredType stored;
			CacheWrap& cache = *m_ReadCache;
			cache.Read(stored, m_CurrentInfo->position);
			// Past the object's bytes the cache reports and yields zeros;
			// the field keeps its value instead.
			if (cache.IsOutOfBounds())
				return;
			if (ConvertEndianess())
				SwapEndianBytes(stored);
			SerializeTraits<T>::FromStored(data, stored);
		}
		else
			SerializeTraits<T>::Transfer(data, *this);
	}

	// BeginTransfer with the lengths of name and typeString.
	int BeginField(const char* name, size_t nameLength, const char* typeString, size_t typeLength, ConversionFunction** converter);
	// Begins the root field: the stored root, whatever its name and type.
	int BeginRoot(const char* name, size_t nameLength, const char* typeString);
	// One whole basic value (a number or bool) of size bytes (1, 2, 4 or 8),
	// looked up as BeginTransfer does, in one call. An accepted value is read
	// in place without beginning its field, since nothing can ask for the
	// field in between; a converted one is begun for its conversion function
	// and ended. For kFieldRead *stored receives the value in its stored width
	// (reversed under kSwapEndianess), unless the read went out of bounds.
	FieldResult ReadBasicField(const char* name, size_t nameLength, const char* typeString, size_t typeLength, void* stored, size_t size);
	// ReadBasicField for a stored child whose type is not accepted: converted
	// by the registered function, if there is one.
	FieldResult ConvertBasicField(const TypeTree& child, const char* typeString, SInt32 position, void* stored, size_t size);
	// The child lookup of BeginTransfer below the current field, with its
	// type check, without beginning the child: 0 when the field is not stored
	// (or the read has failed); else the stored child into *child, the
	// position of its data into *position, and 1 when its type is accepted,
	// -1 when not. The parent's resume point and the current array's element
	// index move on.
	int FindChild(const char* name, size_t nameLength, const char* typeString, size_t typeLength, const TypeTree** child, SInt32* position);
	// EndTransfer with no field begun: a programmer error.
	void ReportEndWithoutField();
	// Begins the field of the stored node type at position.
	void PushInfo(const TypeTree& type, const char* typeString, SInt32 position)
	{
		m_CurrentInfo = &m_InfoStack.push_back(StackedInfo{ &type, typeString, position, 1, position, type.m_Children.begin() });
	}
	// Checks a stored element count of the array field at arrayField against
	// the stored size of its element (IsElementCountValid); logs and fails
	// the read when it is refused.
	bool IsValidCount(SInt32 count, size_t arrayField, SInt64 elementMemorySize, const char* what);
	// The position just after the stored count of the array field.
	SInt64 PositionAfterCount(const StackedInfo& arrayInfo) const;

	// The info stack is as deep as the stored tree (plus one), the array
	// stack no deeper: enough for the trees of the engine's classes.
	enum { kInlineFields = 16, kInlineArrays = 8 };

	SInt32 m_ObjectStart = 0;
	SInt32 m_ObjectSize = 0;
	const TypeTree* m_OldBaseType = nullptr; // borrowed from the maker
	StackedInfo* m_CurrentInfo = nullptr;     // top of m_InfoStack, or null
	SInt32* m_CurrentArrayIndex = nullptr;    // nextIndex of the top of m_ArrayStack, or null
	Stack<StackedInfo, kInlineFields> m_InfoStack;
	Stack<ArrayPositionInfo, kInlineArrays> m_ArrayStack;
	CacheWrap* m_ReadCache;                   // m_Cache, or the parent's for a sub-reader
	// End of the readable stored data: the object's end, or the store's
	// when that comes first. Set when the root is begun.
	SInt64 m_DataEnd = 0;
};

template<class Container>
void SafeBinaryRead::TransferSTLStyleArray(Container& data, int)
{
	typedef typename Container::value_type Element;
	constexpr bool kIsString = requires { data.c_str(); };

	SInt32 count = static_cast<SInt32>(data.size());
	if (!BeginArrayTransfer("Array", "Array", count, sizeof(Element)))
		return;
	// The count is valid: at most the bytes left in the object, or few
	// elements that store nothing.
	if constexpr (kIsString)
		data.resize(static_cast<size_t>(count), static_cast<Element>(1));
	else
		resize_trimmed(data, static_cast<size_t>(count));

	if (count != 0)
	{
		const char* elementType = SerializeTraits<Element>::GetTypeString();
		const int result = BeginTransfer("data", elementType, nullptr);
		// The lookup counted element 0.
		*m_CurrentArrayIndex = 0;
		if (result == 2)
		{
			// Fixed-length elements at computed positions.
			const size_t elementField = m_InfoStack.size() - 1;
			const SInt64 base = m_CurrentInfo->position;
			const SInt64 stride = m_CurrentInfo->type->m_ByteSize;
			SInt64 index = 0;
			for (auto it = data.begin(); it != data.end(); ++it, ++index)
			{
				if (m_ReadCache->IsOutOfBounds())
					break;
				StackedInfo& element = m_InfoStack[elementField];
				const SInt64 position = base + stride * index;
				element.position = element.resumePosition = position < 0x7fffffff ? static_cast<SInt32>(position) : 0x7fffffff;
				element.resumeChild = element.type->m_Children.begin();
				++*m_CurrentArrayIndex;
				ReadValue(*it);
			}
			EndTransfer();
		}
		else
		{
			if (result != 0)
				EndTransfer();
			for (auto it = data.begin(); it != data.end(); ++it)
				TransferWithTypeString(*it, "data", elementType, 0);
		}
	}
	EndArrayTransfer();
}

template<class Container>
void SafeBinaryRead::TransferSTLStyleMap(Container& data, int)
{
	typedef typename ContainerElement<Container>::type Element;

	SInt32 count = static_cast<SInt32>(data.size());
	if (!BeginArrayTransfer("Array", "Array", count, sizeof(Element)))
		return;
	// One value serves every element: a part the stored data lacks keeps the
	// previous element's value.
	Element element{};
	data.clear();
	const char* elementType = SerializeTraits<Element>::GetTypeString();
	for (SInt32 i = 0; i < count && !m_ReadCache->IsOutOfBounds(); ++i)
	{
		TransferWithTypeString(element, "data", elementType, 0);
		data.insert(data.end(), element);
	}
	EndArrayTransfer();
}
