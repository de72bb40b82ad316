/*
 * Implements the block chain. The constructor makes the first block; Append fills the current last
 * block or chains a new one after it. GetUsedSize and Collapse walk the chain from the first
 * block, in store order. Each block is one malloc holding its header followed by its data bytes.
 */
#include "Runtime/Filters/Mesh/CustomArray.h"

#include <cstdlib>
#include <cstring>

CustomArray::CustomCell* CustomArray::NewCell(UInt32 capacity)
{
	CustomCell* cell = static_cast<CustomCell*>(std::malloc(sizeof(CustomCell) + capacity));
	if (cell == nullptr)
		return nullptr;
	cell->next = nullptr;
	// The data starts right after the header in the same allocation, so freeing the cell frees
	// both.
	cell->data = reinterpret_cast<UInt8*>(cell + 1);
	cell->used = 0;
	cell->capacity = capacity;
	return cell;
}

CustomArray::CustomArray(UInt32 size)
	: m_CurrentCell(nullptr)
	, m_InitCell(NewCell(size))
	, m_Collapsed(nullptr)
{
	m_CurrentCell = m_InitCell;
}

CustomArray::~CustomArray()
{
	CustomCell* cell = m_InitCell;
	while (cell != nullptr)
	{
		CustomCell* next = cell->next;
		std::free(cell);
		cell = next;
	}
	std::free(m_Collapsed);
}

bool CustomArray::Append(const void* value, UInt32 size)
{
	// This is null only when the constructor's first allocation failed; nothing can then be
	// stored.
	if (m_CurrentCell == nullptr)
		return false;
	if (m_CurrentCell->capacity - m_CurrentCell->used < size)
	{
		// The new block doubles the current capacity, or takes exactly size when that is larger.
		// For example, a full 16-byte block gets a 32-byte successor. Space left over in the old
		// block stays unused.
		UInt32 capacity = m_CurrentCell->capacity * 2;
		if (capacity < size)
			capacity = size;
		CustomCell* cell = NewCell(capacity);
		if (cell == nullptr)
			return false;
		m_CurrentCell->next = cell;
		m_CurrentCell = cell;
	}
	std::memcpy(m_CurrentCell->data + m_CurrentCell->used, value, size);
	m_CurrentCell->used += size;
	return true;
}

bool CustomArray::Store(UInt32 value)
{
	return Append(&value, sizeof(value));
}

bool CustomArray::Store(UInt16 value)
{
	return Append(&value, sizeof(value));
}

UInt32 CustomArray::GetUsedSize() const
{
	UInt32 total = 0;
	for (const CustomCell* cell = m_InitCell; cell != nullptr; cell = cell->next)
		total += cell->used;
	return total;
}

void* CustomArray::Collapse(void* dst)
{
	const UInt32 total = GetUsedSize();
	if (dst == nullptr)
	{
		// Each null-dst call replaces the earlier copy, so a pointer it returned before is no
		// longer valid.
		std::free(m_Collapsed);
		m_Collapsed = nullptr;
		if (total == 0)
			return nullptr;
		m_Collapsed = std::malloc(total);
		if (m_Collapsed == nullptr)
			return nullptr;
		dst = m_Collapsed;
	}
	UInt8* out = static_cast<UInt8*>(dst);
	// With a caller's dst, it must hold GetUsedSize bytes.
	for (const CustomCell* cell = m_InitCell; cell != nullptr; cell = cell->next)
	{
		std::memcpy(out, cell->data, cell->used);
		out += cell->used;
	}
	return dst;
}
