#pragma once
// A growable store of 16- and 32-bit values in native byte order, kept as a
// chain of blocks that each double the capacity of the one before, so that a
// store never moves what was stored. Collapse copies the blocks into one
// contiguous array at the end.
#include "Runtime/Utilities/Types.h"

class CustomArray
{
public:
	struct CustomCell
	{
		CustomCell* next;
		UInt8* data;
		UInt32 used;     // bytes
		UInt32 capacity; // bytes
	};

	// The first block holds size bytes.
	explicit CustomArray(UInt32 size);
	~CustomArray();
	CustomArray(const CustomArray&) = delete;
	CustomArray& operator=(const CustomArray&) = delete;

	// Append a value; false when a new block was needed and could not be
	// allocated (the value is then not stored).
	bool Store(UInt32 value);
	bool Store(UInt16 value);

	// Total bytes stored.
	UInt32 GetUsedSize() const;

	// With a null dst: frees the previous contiguous copy, makes a new one of
	// all stored bytes and returns it; the array owns it (null when nothing
	// was stored or it could not be allocated). With a dst: copies all stored
	// bytes there and returns dst.
	void* Collapse(void* dst = nullptr);

	// False when the first block could not be allocated.
	bool IsValid() const { return m_InitCell != nullptr; }

private:
	bool Append(const void* value, UInt32 size);
	static CustomCell* NewCell(UInt32 capacity);

	CustomCell* m_CurrentCell;
	CustomCell* m_InitCell;
	void* m_Collapsed;
};
