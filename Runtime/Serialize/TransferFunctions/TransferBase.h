#pragma once
// The members every transfer function shares. A transfer function is made for
// one object (or one buffer) by the code that reads, writes, describes or
// remaps it, used once and discarded; it owns no object data.
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class TransferBase
{
public:
	explicit TransferBase(int flags = 0) : m_Flags(flags) {}

	int GetFlags() const { return m_Flags; }
	// True for the readers: fields receive new values.
	bool IsReading() const { return false; }
	// True for the writer: fields are stored.
	bool IsWriting() const { return false; }
	// True when the stored bytes are in the opposite byte order; a class that
	// copies raw blocks swaps them itself.
	bool ConvertEndianess() const { return (m_Flags & kSwapEndianess) != 0; }

	// The version of the class or structure being transferred (default 1);
	// only the type-tree builder records it.
	void SetVersion(int) {}

	// The instance ID a reference read from stored data stands for. With
	// kReadWriteFromSerializedFile the reference is (local file index, file
	// ID) of the file being read and the persistent manager maps it
	// (assigning an ID, loading nothing); otherwise the stored file ID is the
	// instance ID itself.
	int StoredReferenceToInstanceID(long fileID, long pathID) const;

	// The transfer flags (TransferInstructionFlags).
	int m_Flags;
};
