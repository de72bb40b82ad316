#pragma once
// A 32-bit mask, one bit per layer (culling masks, ignored layers). Stored as
// "BitField", version 2, with one field "m_Bits".
#include <type_traits>

#include "Runtime/Utilities/Types.h"

class SafeBinaryRead;

struct BitField
{
	UInt32 m_Bits;

	BitField() : m_Bits(0) {}
	explicit BitField(UInt32 bits) : m_Bits(bits) {}

	bool IsSet(int bit) const { return ((m_Bits >> bit) & 1) != 0; }

	// A mask stored with version 1 names only the first 16 layers: when its
	// bit 5 is set, the type-tree reader sets bits 16 to 31 as well.
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(2);
		// Stored as "UInt32", the type `unsigned long` stands for.
		unsigned long bits = m_Bits;
		transfer.Transfer(bits, "m_Bits", 1);
		if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
		{
			if (transfer.IsOldVersion(1) && (bits & 0x20) != 0)
				bits |= 0xFFFF0000UL;
		}
		m_Bits = static_cast<UInt32>(bits);
	}

	static const char* GetTypeString() { return "BitField"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
};
