#pragma once
// Test helper: sound as the loopback mix renders it (44,100 Hz interleaved
// 16-bit stereo), read from a WAV file or taken from the mix directly, and
// the measures the audio tests judge it by.
#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Utilities/Types.h"

struct StereoSound
{
	int frequency = 44100;
	std::vector<SInt16> samples; // left, right, left, right, ...

	size_t Frames() const { return samples.size() / 2; }
	// Channel 0 is left, 1 right; as a fraction of full scale.
	double At(size_t frame, int channel) const { return samples[frame * 2 + static_cast<size_t>(channel)] / 32767.0; }
	void Append(const SInt16* interleaved, int frames) { samples.insert(samples.end(), interleaved, interleaved + 2 * frames); }
};

// Reads a 16-bit PCM WAV file of one or two channels (mono is duplicated to
// both); false with the reason in *error when it is not one.
bool ReadWavFile(const std::string& path, StereoSound* sound, std::string* error);

inline constexpr size_t kNoFrame = static_cast<size_t>(-1);

// The root mean square of one channel over count frames from start (cut at
// the end of the sound), as a fraction of full scale; 0 for no frames.
double ChannelRms(const StereoSound& sound, int channel, size_t start, size_t count);
// The first frame at or after from whose sample on the channel exceeds
// threshold in magnitude; kNoFrame when none does.
size_t FindOnset(const StereoSound& sound, int channel, double threshold, size_t from = 0);
// The frame after the last one (at or after from) whose sample exceeds
// threshold in magnitude; from when none does.
size_t FindEnd(const StereoSound& sound, int channel, double threshold, size_t from = 0);
// The frequency of a tone in Hz by its zero crossings over count frames
// from start: crossings / 2 / the window's duration.
double ZeroCrossingFrequency(const StereoSound& sound, int channel, size_t start, size_t count);
