#pragma once
// The identifier of a networked view as scripts pass it: three 32-bit
// integers, the managed NetworkViewID field for field. This player has no
// network: every identifier it makes is all zero.
#include "Runtime/Utilities/Types.h"

struct NetworkViewID
{
	SInt32 a = 0;
	SInt32 b = 0;
	SInt32 c = 0;
};
