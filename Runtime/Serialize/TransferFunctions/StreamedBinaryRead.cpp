/*
 * The out-of-line members of both byte-order readers check element counts before use, skip
 * typeless blocks on the first pass so they can be fetched later by position, and turn stored
 * references into instance IDs. ReadCount serves the array, map and typeless paths, so every
 * refused count leaves count at 0 and the cache out of bounds.
 */
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

template<bool kSwap>
bool StreamedBinaryRead<kSwap>::ReadCount(SInt32& count, SInt64 minElementSize, SInt64 elementMemorySize, const char* what)
{
	TransferBasicData(count);
	const SInt64 bytesLeft = m_Cache.GetReadBytesLeft();
	if (IsElementCountValid(count, minElementSize, elementMemorySize, bytesLeft))
		return true;

	// A corrupt count: never allocate for it. Data already past the read
	// range has been reported by the cache.
	if (m_Cache.IsOutOfBounds())
	{
		count = 0;
		return false;
	}
	std::string message = "Invalid " + std::string(what) + " " + std::to_string(count) + " while reading serialized data at position " +
		std::to_string(m_Cache.GetPosition()) + " (" + std::to_string(bytesLeft) + " bytes left).";
	ErrorString(message);
	m_Cache.FailRead();
	count = 0;
	return false;
}

template<bool kSwap>
void StreamedBinaryRead<kSwap>::TransferTypeless(int* byteSize, int* dataPosition, const char*, int)
{
	SInt32 count;
	// With minimum and memory size 1, a block of n bytes needs n bytes left. On failure *byteSize
	// is 0 and *dataPosition is the position just after the count.
	const bool valid = ReadCount(count, 1, 1, "typeless data size");
	*byteSize = count;
	*dataPosition = m_Cache.GetPosition();
	if (!valid)
		return;
	// Example: a count of 10 read at 8 puts the bytes at 12..21, and alignment then moves the
	// cursor to 24.
	m_Cache.SetPosition(*dataPosition + count);
	m_Cache.Align4Read();
}

template<bool kSwap>
void StreamedBinaryRead<kSwap>::TransferTypelessData(int dataPosition, int offset, int byteSize, void* data, int)
{
	if (byteSize == 0 || data == nullptr)
		return;
	const int position = m_Cache.GetPosition();
	m_Cache.SetPosition(dataPosition + offset);
	m_Cache.Read(data, byteSize);
	// Restoring the position lets the caller keep reading the fields that follow the block.
	m_Cache.SetPosition(position);
}

template<bool kSwap>
bool StreamedBinaryRead<kSwap>::TransferInstanceID(int& instanceID, void*)
{
	long fileID = 0;
	long pathID = 0;
	TransferBasicData(fileID);
	TransferBasicData(pathID);
	instanceID = StoredReferenceToInstanceID(fileID, pathID);
	return true;
}

template class StreamedBinaryRead<false>;
template class StreamedBinaryRead<true>;
