#pragma once
// MemoryStream: the kit's stream over memory, into which meshes are cooked
// and from which the kit reads them back. Values travel in the machine's
// byte order. Reads stop at the bytes written: a read past them yields 0
// (typed reads) or nothing (readBuffer) and leaves the read position. A
// stream made without data owns a buffer that grows by 4,096 bytes, or by
// twice a larger store; a growth the 32-bit capacity cannot hold fails the
// stream (Failed()) and drops the store.
#include "External/PhysicsKit/NxFoundation.h"

class MemoryStream : public NxStream
{
public:
	// With data, reads and writes that buffer of size bytes without owning
	// it (a store past its end is refused); without, owns size bytes.
	MemoryStream(unsigned char* data, unsigned size);
	~MemoryStream() override;
	MemoryStream(const MemoryStream&) = delete;
	MemoryStream& operator=(const MemoryStream&) = delete;

	NxU8 readByte() const override;
	NxU16 readWord() const override;
	NxU32 readDword() const override;
	NxF32 readFloat() const override;
	NxF64 readDouble() const override;
	void readBuffer(void* buffer, NxU32 size) const override;
	NxStream& storeByte(NxU8 b) override;
	NxStream& storeWord(NxU16 w) override;
	NxStream& storeDword(NxU32 d) override;
	NxStream& storeFloat(NxF32 f) override;
	NxStream& storeDouble(NxF64 f) override;
	NxStream& storeBuffer(const void* buffer, NxU32 size) override;

	NxU32 GetCapacity() const { return m_Capacity; }
	NxU32 GetReadPosition() const { return m_ReadPosition; }
	NxU32 GetWritePosition() const { return m_WritePosition; }
	const unsigned char* GetData() const { return m_Data; }
	// Whether a store was dropped because the buffer could not grow.
	bool Failed() const { return m_Failed; }

private:
	template<class T>
	T Read() const
	{
		T value = T();
		readBuffer(&value, sizeof(T));
		return value;
	}

	bool m_Owns;
	mutable NxU32 m_ReadPosition = 0;
	NxU32 m_WritePosition = 0;
	NxU32 m_Capacity;
	unsigned char* m_Data;
	bool m_Failed = false;
};
