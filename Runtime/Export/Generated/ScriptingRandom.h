#pragma once
// The scripts' shared random generator (VorlanEngine.Random): one for the
// process, seeded from the calendar clock when the program starts unless the
// player is given a seed, then changed only by Random.seed and by the
// scripts' draws.
#include "Runtime/Utilities/Types.h"

// Seeds it: the draws that follow are those of that seed, as after
// Random.seed = seed.
void SetScriptingRandomSeed(SInt32 seed);
