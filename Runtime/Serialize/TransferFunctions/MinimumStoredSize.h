#pragma once
// The fewest bytes one value of a type can occupy in a stream: what the
// readers check an element count against before they resize a container.
// Basic values count their stored size, arrays, strings, maps and typeless
// blocks their 4-byte count only (they may be empty), references 8 bytes,
// alignment nothing. Classes count the fields of their Transfer.
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

class StoredSizeTransfer : public TransferBase
{
public:
	template<class T>
	void Transfer(T& data, const char* = nullptr, int = 0)
	{
		if constexpr (kIsBasicSerializeType<T>)
			m_Size += SerializeTraits<T>::kStoredSize;
		else
			SerializeTraits<T>::Transfer(data, *this);
	}

	template<class Container>
	void TransferSTLStyleArray(Container&, int = 0) { m_Size += 4; }
	template<class Container>
	void TransferSTLStyleMap(Container&, int = 0) { m_Size += 4; }
	void TransferTypeless(int*, int*, const char*, int = 0) { m_Size += 4; }
	void TransferTypelessData(int, int, int, void*, int = 0) {}
	void Align() {}

	bool TransferInstanceID(int&, void*)
	{
		m_Size += 8;
		return false;
	}

	SInt64 m_Size = 0;
};

// Computed once per type; 0 for a type that stores nothing (an empty
// structure).
template<class T>
SInt64 MinimumStoredByteSize()
{
	if constexpr (kIsBasicSerializeType<T>)
		return SerializeTraits<T>::kStoredSize;
	else
	{
		static const SInt64 size = [] {
			T value{};
			StoredSizeTransfer measure;
			measure.Transfer(value);
			return measure.m_Size;
		}();
		return size;
	}
}

// Elements that store no bytes leave their count unbounded by the data. So
// that a damaged count costs neither memory nor time, at most this many are
// read, taking at most this much memory: far beyond any array of nothing
// that content holds.
const SInt64 kMaxStorelessElementCount = SInt64(1) << 20;
const SInt64 kMaxStorelessArrayBytes = SInt64(64) << 20;

// Whether a stored element count can be read: elements that store at least
// minStoredSize bytes each must fit in the bytes left, so that nothing is
// allocated for data that is not there; elements that store nothing are
// bounded as above (elementMemorySize: the bytes one takes in memory). Valid
// data always passes.
inline bool IsElementCountValid(SInt64 count, SInt64 minStoredSize, SInt64 elementMemorySize, SInt64 bytesLeft)
{
	if (count < 0)
		return false;
	if (minStoredSize > 0)
		return count * minStoredSize <= bytesLeft;
	return count <= kMaxStorelessElementCount && count * elementMemorySize <= kMaxStorelessArrayBytes;
}
