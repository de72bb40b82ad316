#pragma once
// Whether the world is playing. The player starts playing and nothing in it
// ever stops, so every branch that depends on playing runs; tests may clear
// the flag to reach the other branches.

inline bool gIsWorldPlaying = true;

inline bool IsWorldPlaying()
{
	return gIsWorldPlaying;
}
