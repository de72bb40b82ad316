#pragma once
// A serialized time stamp: a 48-bit count of seconds split into its high 16
// and low 32 bits, and a 16-bit fraction of a second. The engine only
// constructs, stores and restores it.
#include "Runtime/Utilities/Types.h"

struct DateTime
{
	UInt16 highSeconds = 0;
	UInt16 fraction = 0;
	unsigned long lowSeconds = 0; // stored as "UInt32"; holds 32 bits

	static const char* GetTypeString() { return "DateTime"; }

	// Stored with exactly these field names, in this order.
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(highSeconds, "highSeconds");
		transfer.Transfer(fraction, "fraction");
		transfer.Transfer(lowSeconds, "lowSeconds");
	}
};
