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

// At least 1, so that a count is always bounded by the bytes left. Computed
// once per type.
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
			return measure.m_Size > 0 ? measure.m_Size : SInt64(1);
		}();
		return size;
	}
}
