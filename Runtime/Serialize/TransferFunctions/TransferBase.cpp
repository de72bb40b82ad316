/*
 * Maps a stored file reference back to an instance ID for readers.
 */
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include "Runtime/BaseClasses/BaseObject.h"

int TransferBase::StoredReferenceToInstanceID(long fileID, long pathID) const
{
	// Without the flag, m_FileID holds the instance ID itself.
	if ((m_Flags & kReadWriteFromSerializedFile) == 0)
		return static_cast<int>(fileID);
	long memoryID = 0;
	FileIDToMemoryIDWrapper(fileID, pathID, &memoryID);
	return static_cast<int>(memoryID);
}
