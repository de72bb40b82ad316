#pragma once
// Writes an object's fields as a plain byte stream, in the order its Transfer
// visits them and in the machine's byte order (the stream format of
// StreamedBinaryRead). There is no byte-swapping writer:
// StreamedBinaryWrite<true> is only declared, for Object's dispatch slot.
//
// The maker constructs the writer, calls Init with the transfer flags, starts
// m_Cache with InitWrite, calls the object's VirtualRedirectTransfer and ends
// the cache. Values are written one at a time, inline while they fit the
// locked block.
#include <climits>

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

template<>
class StreamedBinaryWrite<false> : public TransferBase
{
public:
	StreamedBinaryWrite() {}
	StreamedBinaryWrite(const StreamedBinaryWrite&) = delete;
	StreamedBinaryWrite& operator=(const StreamedBinaryWrite&) = delete;

	StreamedBinaryWrite& Init(int flags)
	{
		m_Flags = flags;
		return *this;
	}

	bool IsWriting() const { return true; }
	CacheWrap& GetCache() { return m_Cache; }

	// One field; name and metaFlags are not used.
	template<class T>
	void Transfer(T& data, const char* = nullptr, int = 0)
	{
		if constexpr (kIsBasicSerializeType<T>)
			TransferBasicData(data);
		else
			SerializeTraits<T>::Transfer(data, *this);
	}

	template<class T>
	void TransferBasicData(const T& data)
	{
		m_Cache.WriteValue(SerializeTraits<T>::ToStored(data));
	}

	// The count, then every element in index order.
	template<class Container>
	void TransferSTLStyleArray(Container& data, int = 0)
	{
		if (!WriteCount(data.size()))
			return;
		for (auto& element : data)
			Transfer(element, "data", 0);
	}

	// The count, then every element in iteration order (key, then value).
	template<class Container>
	void TransferSTLStyleMap(Container& data, int = 0)
	{
		if (!WriteCount(data.size()))
			return;
		for (auto& element : data)
			TransferElement(element);
	}

	void Align() { m_Cache.Align4Write(); }

	// Writes *byteSize and stores the position after it in *dataPosition;
	// the bytes follow through TransferTypelessData.
	void TransferTypeless(int* byteSize, int* dataPosition, const char* name, int metaFlags = 0);
	// Writes byteSize bytes of data at dataPosition + offset, moves past them
	// and aligns.
	void TransferTypelessData(int dataPosition, int offset, int byteSize, void* data, int metaFlags = 0);

	// Writes "m_FileID" and "m_PathID": with kReadWriteFromSerializedFile the
	// pair the persistent manager gives for the instance ID, otherwise the
	// instance ID and 0. Never changes instanceID.
	bool TransferInstanceID(int& instanceID, void* fieldAddress);

	CacheWrap m_Cache;

private:
	// A container's count. One too long for its stored 32-bit count is a
	// programmer error: it is written as empty (count 0, false: no elements
	// follow), so that the stream stays readable.
	bool WriteCount(size_t size)
	{
		AssertOrReturn(size <= static_cast<size_t>(INT_MAX), WriteEmptyCount());
		m_Cache.WriteValue(static_cast<SInt32>(size));
		return true;
	}

	bool WriteEmptyCount()
	{
		m_Cache.WriteValue(SInt32(0));
		return false;
	}

	// A map element: its key is const in the container but only read here.
	template<class Key, class Value>
	void TransferElement(std::pair<const Key, Value>& element)
	{
		Transfer(const_cast<Key&>(element.first), "first", 0);
		Transfer(element.second, "second", 0);
	}

	// A set element, likewise only read.
	template<class T>
	void TransferElement(const T& element)
	{
		Transfer(const_cast<T&>(element), "data", 0);
	}
};
