#pragma once
// Shader keywords: named switches (light types, shadow modes) that lights and
// the render loop turn on and off and by which GPU sub-programs are chosen.
// Each name gets a small index on first registration; the current set is 64
// bits, bit i belonging to the keyword of index i. The eleven built-in names
// always hold 0 to 10; later names take 11 up to 62, and every name beyond
// those shares index 63. Names are case-sensitive. Main thread only.
#include <string>

#include "Runtime/Utilities/Types.h"

namespace keywords
{
enum
{
	kMaxKeywords = 64,
	// Names registered at most; further new names all answer this index.
	kSharedKeywordIndex = 63
};

// Creates the registry with the built-in names in order ("SPOT",
// "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE",
// "POINT_NOATT", "SHADOWS_OFF", "SHADOWS_NATIVE", "SHADOWS_SCREEN",
// "SHADOWS_CUBE", "SHADOWS_PCF4") and an all-clear current set.
void Initialize();
// The index of name, registering it when new (the registry is created on
// first use). With 63 names registered a new name is not registered and 63
// is returned.
int Create(const std::string& name);
// Sets or clears bit index (0 to 63) of the current set.
void Enable(int index);
void Disable(int index);
UInt64 GetCurrentKeywords();
// Forgets every name and clears the current set (at the shader library's
// clean-up).
void Cleanup();
}
