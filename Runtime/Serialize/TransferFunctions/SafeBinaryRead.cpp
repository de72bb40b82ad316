#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/MinimumStoredSize.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
typedef std::pair<const char*, const char*> CStringPair;
typedef std::set<const char*, smaller_cstring> OldNameSet;

// The process-wide registries, filled at start-up and only read afterwards.
// Keys and values point to the strings given at registration.
std::map<CStringPair, ConversionFunction*, smaller_cstring_pair> gConverterFunctions;
std::map<CStringPair, OldNameSet, smaller_cstring_pair> gAllowNameConversion;
std::multimap<const char*, const char*, smaller_cstring> gAllowTypeNameConversions;

const SInt64 kMaxPosition = 0x7fffffff;

SInt32 ClampPosition(SInt64 position)
{
	return static_cast<SInt32>(std::clamp<SInt64>(position, -1, kMaxPosition));
}

// Equality of two runs of length bytes, sizeof(Word) <= length <=
// 2 * sizeof(Word), as two possibly overlapping words from each end: no byte
// outside [0, length) is read.
template<class Word>
inline bool EqualEnds(const char* a, const char* b, size_t length)
{
	Word aFirst, bFirst, aLast, bLast;
	std::memcpy(&aFirst, a, sizeof(Word));
	std::memcpy(&bFirst, b, sizeof(Word));
	std::memcpy(&aLast, a + length - sizeof(Word), sizeof(Word));
	std::memcpy(&bLast, b + length - sizeof(Word), sizeof(Word));
	return ((aFirst ^ bFirst) | (aLast ^ bLast)) == 0;
}

// Exact, case-sensitive equality of a stored name with a C string of known
// length. Every field lookup compares names and type names, nearly all of
// them shorter than 17 bytes: those are compared inline, in at most two
// words per side, instead of calling memcmp.
inline bool EqualsCString(const std::string& stored, const char* text, size_t length)
{
	if (stored.size() != length)
		return false;
	const char* data = stored.data();
	if (length >= 8)
		return length <= 16 ? EqualEnds<UInt64>(data, text, length) : std::memcmp(data, text, length) == 0;
	if (length >= 4)
		return EqualEnds<UInt32>(data, text, length);
	if (length >= 2)
		return EqualEnds<UInt16>(data, text, length);
	return length == 0 || data[0] == text[0];
}

// Each stored value of the node takes exactly its byte size.
bool HasFixedStoredLength(const TypeTree& node)
{
	return node.m_ByteSize >= 0 && (node.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) == 0;
}

// The byte size gives the stored length, up to the padding of the node's
// own alignment. A byte size below 0 (not just -1) is taken as variable, so
// that positions only ever move forward.
bool ByteSizeGivesStoredLength(const TypeTree& node)
{
	return node.m_ByteSize >= 0 && (node.m_MetaFlag & kAnyChildUsesAlignBytesFlag) == 0;
}

// The element node of an array: its last child, when it has one besides the
// count.
const TypeTree* ArrayElementNode(const TypeTree& array)
{
	return array.m_Children.size() >= 2 ? &array.m_Children.back() : nullptr;
}

// Walk on 64-bit positions. Stops early once the position has passed
// dataEnd (the rest would be read from beyond the data); the result never
// exceeds the 32-bit range, so sums of stored sizes cannot overflow.
SInt64 WalkStored(const TypeTree& type, CacheWrap& cache, SInt64 position, SInt64 dataEnd, bool swap)
{
	if (ByteSizeGivesStoredLength(type))
		position += type.m_ByteSize;
	else if (type.m_IsArray != 0)
	{
		SInt32 count = 0;
		cache.Read(count, ClampPosition(position));
		if (swap)
			SwapEndianBytes(count);
		position += 4;
		const TypeTree* element = ArrayElementNode(type);
		if (element != nullptr && count > 0)
		{
			if (HasFixedStoredLength(*element))
				position += static_cast<SInt64>(count) * element->m_ByteSize;
			else
			{
				for (SInt32 i = 0; i < count; ++i)
				{
					const SInt64 before = position;
					position = WalkStored(*element, cache, position, dataEnd, swap);
					// An element that occupies no bytes leaves every later
					// one at the same place.
					if (position == before || position > dataEnd)
						break;
				}
			}
		}
	}
	else
	{
		for (const TypeTree& child : type.m_Children)
		{
			position = WalkStored(child, cache, position, dataEnd, swap);
			if (position > dataEnd)
				break;
		}
	}
	if ((type.m_MetaFlag & kAlignBytesFlag) != 0)
		position = (position + 3) & ~SInt64(3);
	return std::min(position, kMaxPosition);
}

// Whether a stored node's type, other than the requested type string, is
// accepted for it: by a registered type-name conversion of the stored name to
// the requested one, or as a reference to a script class ("PPtr<$...")
// requested for any stored reference.
bool IsAcceptedByConversion(const TypeTree& stored, const char* typeString)
{
	auto range = gAllowTypeNameConversions.equal_range(stored.m_Type.c_str());
	for (auto it = range.first; it != range.second; ++it)
		if (std::strcmp(it->second, typeString) == 0)
			return true;
	return std::strncmp(typeString, "PPtr<$", 6) == 0 && stored.m_Type.compare(0, 5, "PPtr<") == 0;
}

// The conversion function registered from the stored node's type to the
// requested type string, or null.
ConversionFunction* FindConverter(const TypeTree& stored, const char* typeString)
{
	auto found = gConverterFunctions.find(CStringPair(stored.m_Type.c_str(), typeString));
	return found != gConverterFunctions.end() ? found->second : nullptr;
}

// Copies the size bytes (1, 2, 4 or 8) of one stored value at position into
// stored, reversed when swap is set (single bytes never are).
inline void ReadStoredValue(CacheWrap& cache, SInt32 position, void* stored, size_t size, bool swap)
{
	switch (size)
	{
		case 1:
		{
			UInt8 value;
			cache.Read(value, position);
			std::memcpy(stored, &value, sizeof(value));
			break;
		}
		case 2:
		{
			UInt16 value;
			cache.Read(value, position);
			if (swap)
				SwapEndianBytes(value);
			std::memcpy(stored, &value, sizeof(value));
			break;
		}
		case 4:
		{
			UInt32 value;
			cache.Read(value, position);
			if (swap)
				SwapEndianBytes(value);
			std::memcpy(stored, &value, sizeof(value));
			break;
		}
		default:
		{
			AssertOrReturn(size == 8);
			UInt64 value;
			cache.Read(value, position);
			if (swap)
				SwapEndianBytes(value);
			std::memcpy(stored, &value, sizeof(value));
			break;
		}
	}
}

// WalkStored with its most common case inline: a node of fixed stored length.
inline SInt64 StepOver(const TypeTree& type, CacheWrap& cache, SInt64 position, SInt64 dataEnd, bool swap)
{
	if (HasFixedStoredLength(type))
		return std::min(position + type.m_ByteSize, kMaxPosition);
	return WalkStored(type, cache, position, dataEnd, swap);
}
}

SInt64 MinimumStoredNodeSize(const TypeTree& node)
{
	const SInt64 kCap = SInt64(1) << 40;
	if (ByteSizeGivesStoredLength(node))
		return node.m_ByteSize;
	if (node.m_IsArray != 0)
		return 4;
	SInt64 size = 0;
	for (const TypeTree& child : node.m_Children)
	{
		size += MinimumStoredNodeSize(child);
		if (size >= kCap)
			return kCap;
	}
	return size;
}

void Walk(const TypeTree& type, CacheWrap& cache, SInt32* bytePosition, bool swap)
{
	const SInt64 dataEnd = static_cast<SInt64>(cache.GetPosition()) + cache.GetReadBytesLeft();
	*bytePosition = ClampPosition(WalkStored(type, cache, *bytePosition, dataEnd, swap));
}

SafeBinaryRead::SafeBinaryRead()
	: m_ReadCache(&m_Cache)
{
}

SafeBinaryRead::~SafeBinaryRead()
{
}

void SafeBinaryRead::Init(const TypeTree& oldBase, int bytePosition, int byteSize, std::nullptr_t, int flags)
{
	m_OldBaseType = &oldBase;
	m_ObjectStart = bytePosition;
	m_ObjectSize = byteSize;
	m_Flags = flags;
}

void SafeBinaryRead::Init(SafeBinaryRead& parent)
{
	AssertOrReturn(parent.m_CurrentInfo != nullptr);
	m_OldBaseType = parent.m_CurrentInfo->type;
	m_ObjectStart = parent.m_CurrentInfo->position;
	m_ObjectSize = ClampPosition(static_cast<SInt64>(parent.m_ObjectSize) - (static_cast<SInt64>(m_ObjectStart) - parent.m_ObjectStart));
	m_Flags = parent.m_Flags;
	m_ReadCache = parent.m_ReadCache;
	m_DataEnd = parent.m_DataEnd;
}

void SafeBinaryRead::CacheBegin(CacheBase& cache, int byteStart, int byteSize, const TypeTree& storedTree, int flags)
{
	Init(storedTree, byteStart, byteSize, nullptr, flags);
	m_Cache.InitRead(cache, byteStart, byteSize);
}

// Inlined into both of its callers (BeginField and ReadBasicField), so that
// looking up a field costs one call.
[[gnu::always_inline]] inline int SafeBinaryRead::FindChild(const char* name, size_t nameLength, const char* typeString, size_t typeLength, const TypeTree** child, SInt32* childPosition)
{
	CacheWrap& cache = *m_ReadCache;
	// A failed read has been reported; nothing after it is trusted.
	if (cache.IsOutOfBounds())
		return 0;
	const size_t parentField = m_InfoStack.size() - 1;
	StackedInfo& parent = *m_CurrentInfo;
	const TypeTree& parentNode = *parent.type;
	const bool swap = ConvertEndianess();
	typedef TypeTree::TypeTreeList::const_iterator Iterator;
	const Iterator end = parentNode.m_Children.end();

	// From the child matched last to the end.
	SInt64 position = parent.resumePosition;
	Iterator match = parent.resumeChild;
	while (match != end && !EqualsCString(match->m_Name, name, nameLength))
	{
		position = StepOver(*match, cache, position, m_DataEnd, swap);
		++match;
	}

	// From the first child, accepting the old names registered for the field.
	if (match == end)
	{
		const OldNameSet* oldNames = nullptr;
		if (parent.typeString != nullptr)
		{
			auto found = gAllowNameConversion.find(CStringPair(parent.typeString, name));
			if (found != gAllowNameConversion.end())
				oldNames = &found->second;
		}
		position = parent.position;
		for (Iterator it = parentNode.m_Children.begin(); it != end; ++it)
		{
			if (EqualsCString(it->m_Name, name, nameLength) || (oldNames != nullptr && oldNames->count(it->m_Name.c_str()) != 0))
			{
				match = it;
				break;
			}
			position = StepOver(*it, cache, position, m_DataEnd, swap);
		}
		if (match == end)
			return 0;
	}

	parent.resumeChild = match;
	parent.resumePosition = ClampPosition(position);

	// An element of the array begun last: locate element nextIndex. The
	// array's own entry must be the parent, so that a stored node marked as
	// an array that was not begun as one is read as a plain field.
	if (parentNode.m_IsArray != 0 && match != parentNode.m_Children.begin() && !m_ArrayStack.empty() &&
		m_ArrayStack.back().arrayField == parentField)
	{
		ArrayPositionInfo& array = m_ArrayStack.back();
		const SInt32 index = array.nextIndex;
		if (HasFixedStoredLength(*match))
			position += static_cast<SInt64>(match->m_ByteSize) * index;
		else
		{
			SInt32 walked = 0;
			if (index >= array.walkedIndex)
			{
				walked = array.walkedIndex;
				position = array.walkedPosition;
			}
			for (; walked < index; ++walked)
			{
				const SInt64 before = position;
				position = WalkStored(*match, cache, position, m_DataEnd, swap);
				if (position == before || position > m_DataEnd)
					break;
			}
			array.walkedIndex = index;
			array.walkedPosition = ClampPosition(position);
		}
		++array.nextIndex;
	}

	*child = &*match;
	*childPosition = ClampPosition(position);
	const bool accepted = EqualsCString(match->m_Type, typeString, typeLength) || IsAcceptedByConversion(*match, typeString);
	return accepted ? 1 : -1;
}

int SafeBinaryRead::BeginField(const char* name, size_t nameLength, const char* typeString, size_t typeLength, ConversionFunction** converter)
{
	if (converter != nullptr)
		*converter = nullptr;
	if (m_InfoStack.empty())
		return BeginRoot(name, nameLength, typeString);

	const TypeTree* child;
	SInt32 position;
	const int found = FindChild(name, nameLength, typeString, typeLength, &child, &position);
	if (found == 0)
		return 0;
	PushInfo(*child, typeString, position);
	if (found > 0)
		return HasFixedStoredLength(*child) ? 2 : 1;
	if (converter != nullptr)
		*converter = FindConverter(*child, typeString);
	return -1;
}

int SafeBinaryRead::BeginRoot(const char* name, size_t nameLength, const char* typeString)
{
	CacheWrap& cache = *m_ReadCache;
	// A failed read has been reported; nothing after it is trusted.
	if (cache.IsOutOfBounds())
		return 0;
	AssertOrReturn(m_OldBaseType != nullptr, 0);
	if (!EqualsCString(m_OldBaseType->m_Name, name, nameLength))
		ErrorString("name != m_OldBaseType->m_Name");
	if (m_ReadCache == &m_Cache)
	{
		// The cache was just opened on the object's range: its cursor is at
		// the start and the bytes left end at the object's end or the
		// store's, whichever comes first.
		const SInt64 objectEnd = static_cast<SInt64>(m_ObjectStart) + std::max(m_ObjectSize, 0);
		m_DataEnd = std::min(objectEnd, static_cast<SInt64>(cache.GetPosition()) + cache.GetReadBytesLeft());
	}
	PushInfo(*m_OldBaseType, typeString, ClampPosition(m_ObjectStart));
	return 1;
}

SafeBinaryRead::FieldResult SafeBinaryRead::ReadBasicField(const char* name, size_t nameLength, const char* typeString, size_t typeLength, void* stored,
	size_t size)
{
	SInt32 position;
	if (m_InfoStack.empty())
	{
		// The root of a conversion's sub-reader: taken as it stands.
		if (BeginField(name, nameLength, typeString, typeLength, nullptr) == 0)
			return kFieldAbsent;
		position = m_CurrentInfo->position;
		EndTransfer();
	}
	else
	{
		const TypeTree* child;
		const int found = FindChild(name, nameLength, typeString, typeLength, &child, &position);
		if (found == 0)
			return kFieldAbsent;
		if (found < 0)
			return ConvertBasicField(*child, typeString, position, stored, size);
	}
	ReadStoredValue(*m_ReadCache, position, stored, size, ConvertEndianess());
	return kFieldRead;
}

SafeBinaryRead::FieldResult SafeBinaryRead::ConvertBasicField(const TypeTree& child, const char* typeString, SInt32 position, void* stored, size_t size)
{
	// The function reads the current field and writes a value of the
	// requested type name in its stored width (a "SInt32" as 4 bytes, even
	// where a `long` takes 8), which this buffer holds for any of them.
	alignas(8) unsigned char buffer[8] = {};
	AssertOrReturn(size <= sizeof(buffer), kFieldSkipped);
	ConversionFunction* converter = FindConverter(child, typeString);
	if (converter == nullptr)
		return kFieldSkipped;
	PushInfo(child, typeString, position);
	converter(buffer, *this);
	EndTransfer();
	std::memcpy(stored, buffer, size);
	return kFieldRead;
}


void SafeBinaryRead::ReportEndWithoutField()
{
	AssertString("EndTransfer without a field begun");
}

SInt64 SafeBinaryRead::PositionAfterCount(const StackedInfo& arrayInfo) const
{
	// After the count lookup the array resumes at its "size" child.
	const TypeTree::TypeTreeList::const_iterator count = arrayInfo.resumeChild;
	SInt64 size = 4;
	if (count != arrayInfo.type->m_Children.end() && ByteSizeGivesStoredLength(*count))
		size = count->m_ByteSize;
	return static_cast<SInt64>(arrayInfo.resumePosition) + size;
}

bool SafeBinaryRead::IsValidCount(SInt32 count, size_t arrayField, SInt64 elementMemorySize, const char* what)
{
	const StackedInfo& array = m_InfoStack[arrayField];
	const SInt64 bytesLeft = std::max<SInt64>(m_DataEnd - PositionAfterCount(array), 0);
	const TypeTree* element = ArrayElementNode(*array.type);
	const SInt64 elementSize = element != nullptr ? MinimumStoredNodeSize(*element) : 0;
	if (IsElementCountValid(count, elementSize, elementMemorySize, bytesLeft))
		return true;

	// A corrupt count: never allocate for it.
	std::string message = "Invalid " + std::string(what) + " " + std::to_string(count) + " while reading serialized data at position " +
		std::to_string(array.resumePosition) + " (" + std::to_string(bytesLeft) + " bytes left).";
	ErrorString(message);
	m_ReadCache->FailRead();
	return false;
}

bool SafeBinaryRead::BeginArrayTransfer(const char* name, const char* typeString, SInt32& size, SInt64 elementMemorySize)
{
	if (BeginTransfer(name, typeString, nullptr) == 0)
		return false;
	const size_t arrayField = m_InfoStack.size() - 1;
	const char* what = std::strcmp(typeString, "TypelessData") == 0 ? "typeless data size" : "array size";
	const FieldResult count = ReadField(size, "size", "SInt32");
	if (m_ReadCache->IsOutOfBounds() || (count == kFieldRead && !IsValidCount(size, arrayField, elementMemorySize, what)))
	{
		EndTransfer();
		return false;
	}

	ArrayPositionInfo array;
	array.nextIndex = 0;
	array.walkedPosition = -1;
	array.walkedIndex = 0x7fffffff;
	array.arrayField = arrayField;
	m_CurrentArrayIndex = &m_ArrayStack.push_back(array).nextIndex;
	return true;
}

void SafeBinaryRead::EndArrayTransfer()
{
	// Without an array begun there is no field of it to end either.
	AssertOrReturn(!m_ArrayStack.empty());
	m_ArrayStack.pop_back();
	m_CurrentArrayIndex = m_ArrayStack.empty() ? nullptr : &m_ArrayStack.back().nextIndex;
	EndTransfer();
}

void SafeBinaryRead::TransferTypeless(int* byteSize, int* dataPosition, const char* name, int)
{
	SInt32 count = 0;
	if (!BeginArrayTransfer(name, "TypelessData", count))
	{
		*byteSize = 0;
		*dataPosition = -6666;
		return;
	}
	*byteSize = count;
	*dataPosition = ClampPosition(PositionAfterCount(*m_CurrentInfo));
	EndArrayTransfer();
}

void SafeBinaryRead::TransferTypelessData(int dataPosition, int offset, int byteSize, void* copyData, int)
{
	if (byteSize == 0 || copyData == nullptr)
		return;
	CacheWrap& cache = *m_ReadCache;
	const int position = cache.GetPosition();
	cache.SetPosition(ClampPosition(static_cast<SInt64>(dataPosition) + offset));
	cache.Read(copyData, byteSize);
	cache.SetPosition(position);
}

bool SafeBinaryRead::TransferInstanceID(int& instanceID, void*)
{
	long fileID = 0;
	long pathID = 0;
	const FieldResult found = ReadField(fileID, "m_FileID", "SInt32");
	ReadField(pathID, "m_PathID", "SInt32");
	if (found != kFieldRead)
		return false;
	instanceID = StoredReferenceToInstanceID(fileID, pathID);
	return true;
}

void SafeBinaryRead::SetVersion(int version)
{
	if (m_CurrentInfo != nullptr)
		m_CurrentInfo->version = version;
}

bool SafeBinaryRead::IsCurrentVersion() const
{
	return m_CurrentInfo != nullptr && m_CurrentInfo->version == m_CurrentInfo->type->m_Version;
}

bool SafeBinaryRead::IsOldVersion(int version) const
{
	return m_CurrentInfo != nullptr && m_CurrentInfo->type->m_Version == version;
}

bool SafeBinaryRead::CompareVersion(int version) const
{
	return IsOldVersion(version);
}

const TypeTree& SafeBinaryRead::GetActiveOldTypeTree() const
{
	static const TypeTree kNoField;
	AssertOrReturn(m_CurrentInfo != nullptr, kNoField);
	return *m_CurrentInfo->type;
}

void SafeBinaryRead::RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction* fn)
{
	gConverterFunctions[CStringPair(storedType, requestedType)] = fn;
}

void SafeBinaryRead::RegisterAllowNameConversion(const char* typeString, const char* oldName, const char* newName)
{
	gAllowNameConversion[CStringPair(typeString, newName)].insert(oldName);
}

void SafeBinaryRead::RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
	// A repeated registration (start-up run twice) adds nothing.
	auto range = gAllowTypeNameConversions.equal_range(oldTypeName);
	for (auto it = range.first; it != range.second; ++it)
		if (std::strcmp(it->second, newTypeName) == 0)
			return;
	gAllowTypeNameConversions.insert(std::make_pair(oldTypeName, newTypeName));
}
