#pragma once
// Reads an object's fields as a plain byte stream in the order its Transfer
// visits them: no names, types or sizes in the stream. StreamedBinaryRead<false>
// reads data in the machine's byte order, StreamedBinaryRead<true> data in the
// opposite order, reversing every 2-, 4- and 8-byte value (counts and both
// halves of references included; 1-byte values and typeless blocks as stored).
//
// The maker constructs the reader, sets m_Flags, starts m_Cache with InitRead,
// calls the object's VirtualRedirectTransfer and ends the cache; the reader
// never starts or ends it. Every value goes through m_Cache: a value inside
// the locked block is copied inline, anything else through the cache's
// bounds-checked slow path, which yields zeros past the read range.
//
// Element counts are checked before a container is resized: a negative count,
// or one whose elements cannot fit in the bytes left in the read range, is
// logged once, leaves the container empty and fails the read (the cache is
// then out of bounds: later values read as zeros and the position stays).
#include <string>
#include <type_traits>

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/MinimumStoredSize.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

template<bool kSwap>
class StreamedBinaryRead : public TransferBase
{
public:
	StreamedBinaryRead() {}
	StreamedBinaryRead(const StreamedBinaryRead&) = delete;
	StreamedBinaryRead& operator=(const StreamedBinaryRead&) = delete;

	bool IsReading() const { return true; }
	bool ConvertEndianess() const { return kSwap || TransferBase::ConvertEndianess(); }
	CacheWrap& GetCache() { return m_Cache; }

	// One field; name and metaFlags are not used.
	template<class T>
	void Transfer(T& data, const char* name = nullptr, int metaFlags = 0);

	// One basic value, inline when it lies in the locked block.
	template<class T>
	void TransferBasicData(T& data)
	{
		typename SerializeTraits<T>::StoredType stored;
		m_Cache.ReadValue(stored);
		if constexpr (kSwap)
			SwapEndianBytes(stored);
		SerializeTraits<T>::FromStored(data, stored);
	}

	// A vector or string: the count, then the elements; in native order an
	// array of block-readable elements is read with one block copy.
	template<class Container>
	void TransferSTLStyleArray(Container& data, int metaFlags = 0);
	// A set, map or multimap: the count, then the elements inserted one by
	// one (sets and maps keep the first of equal keys, multimaps all).
	template<class Container>
	void TransferSTLStyleMap(Container& data, int metaFlags = 0);

	void Align() { m_Cache.Align4Read(); }
	// Reads byteSize bytes at the cursor.
	void ReadDirect(void* data, int byteSize) { m_Cache.Read(data, byteSize); }

	// Reads the stored byte count into *byteSize, stores the position of the
	// bytes in *dataPosition and moves past the bytes and their alignment.
	void TransferTypeless(int* byteSize, int* dataPosition, const char* name, int metaFlags = 0);
	// Reads byteSize bytes from dataPosition + offset into data (not swapped)
	// and returns to the current position. Nothing for 0 bytes or null data.
	void TransferTypelessData(int dataPosition, int offset, int byteSize, void* data, int metaFlags = 0);

	// Reads "m_FileID" and "m_PathID"; with kReadWriteFromSerializedFile the
	// persistent manager maps them to an instance ID (loading nothing),
	// otherwise m_FileID is the instance ID.
	bool TransferInstanceID(int& instanceID, void* fieldAddress);

	CacheWrap m_Cache;

private:
	// Reads an element count. False, after the count has been logged and the
	// read failed, when IsElementCountValid refuses it against the bytes left
	// in the read range.
	bool ReadCount(SInt32& count, SInt64 minElementSize, SInt64 elementMemorySize, const char* what);
};

template<bool kSwap>
template<class T>
void StreamedBinaryRead<kSwap>::Transfer(T& data, const char*, int)
{
	if constexpr (kIsBasicSerializeType<T>)
		TransferBasicData(data);
	else
		SerializeTraits<T>::Transfer(data, *this);
}

template<bool kSwap>
template<class Container>
void StreamedBinaryRead<kSwap>::TransferSTLStyleArray(Container& data, int)
{
	typedef typename Container::value_type Element;
	constexpr bool kIsString = requires { data.c_str(); };

	SInt32 count;
	if (!ReadCount(count, MinimumStoredByteSize<Element>(), sizeof(Element), "array size"))
		count = 0;
	if constexpr (kIsString)
		data.resize(count);
	else
		resize_trimmed(data, count);
	if (count == 0)
		return;

	if (!kSwap && SerializeTraits<Element>::IsBlockReadable())
	{
		// count x sizeof(Element) fits in the bytes left (ReadCount).
		ReadDirect(&*data.begin(), static_cast<int>(count * static_cast<SInt64>(sizeof(Element))));
		return;
	}
	for (Element& element : data)
		Transfer(element, "data", 0);
}

template<bool kSwap>
template<class Container>
void StreamedBinaryRead<kSwap>::TransferSTLStyleMap(Container& data, int)
{
	typedef typename ContainerElement<Container>::type Element;

	SInt32 count;
	const bool valid = ReadCount(count, MinimumStoredByteSize<Element>(), sizeof(Element), "array size");
	Element element{};
	data.clear();
	if (!valid)
		return;
	for (SInt32 i = 0; i < count; i++)
	{
		Transfer(element, "data", 0);
		data.insert(data.end(), element);
	}
}
