/*
 * Writes typeless blocks in two steps, the size and then the bytes at a recorded position, and
 * stores references as an m_FileID and m_PathID pair.
 */
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Writes byteSize bytes of data. No data is a programmer error: nothing is
// written, and the caller still moves past the bytes.
void WriteTypelessBytes(CacheWrap& cache, const void* data, int byteSize)
{
	AssertOrReturn(data != nullptr);
	cache.Write(data, byteSize);
}
}

void StreamedBinaryWrite<false>::TransferTypeless(int* byteSize, int* dataPosition, const char*, int)
{
	const SInt32 count = *byteSize;
	// Only the count is written here; the cursor stays at *dataPosition until TransferTypelessData
	// writes the bytes.
	m_Cache.WriteValue(count);
	*dataPosition = m_Cache.GetPosition();
}

void StreamedBinaryWrite<false>::TransferTypelessData(int dataPosition, int offset, int byteSize, void* data, int)
{
	m_Cache.SetPosition(dataPosition + offset);
	if (byteSize > 0)
		WriteTypelessBytes(m_Cache, data, byteSize);
	// The cursor is set past the block even when nothing was written, so the layout matches the
	// size already stored.
	m_Cache.SetPosition(dataPosition + offset + byteSize);
	m_Cache.Align4Write();
}

bool StreamedBinaryWrite<false>::TransferInstanceID(int& instanceID, void*)
{
	long fileID = 0;
	long pathID = 0;
	if ((m_Flags & kReadWriteFromSerializedFile) != 0)
		MemoryIDToFileIDWrapper(instanceID, &fileID, &pathID);
	else
		fileID = instanceID;
	TransferBasicData(fileID);
	TransferBasicData(pathID);
	return false;
}
