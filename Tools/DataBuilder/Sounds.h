#pragma once
// Sounds synthesised for the data: no sound file is read. Every signal is
// computed from its parameters alone (the noise from a seed), so rebuilt
// clips are identical byte for byte.
#include <vector>

#include "Runtime/Utilities/Types.h"

class AudioClip;

namespace Synth
{
// Samples in [-1, 1], interleaved when there are two channels.
struct Signal
{
	int frequency = 44100;
	int channels = 1;
	std::vector<float> samples;

	size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
	double Seconds() const { return static_cast<double>(Frames()) / frequency; }
};

// Mono tones of the given amplitude, starting at phase 0.
Signal Sine(double hertz, double seconds, double amplitude, int frequency = 44100);
Signal Square(double hertz, double seconds, double amplitude, int frequency = 44100);
// A tone whose pitch moves linearly from one frequency to the other.
Signal Sweep(double fromHertz, double toHertz, double seconds, double amplitude, int frequency = 44100);
// White noise from a seed.
Signal Noise(double seconds, double amplitude, UInt32 seed, int frequency = 44100);

// Fades the signal in over attack and out over release seconds (linear).
void Envelope(Signal& signal, double attack, double release);
// The sum of the two mono or two stereo signals of one rate, as long as the
// longer one, clamped to [-1, 1].
Signal Mix(const Signal& a, const Signal& b);
// A stereo signal from two mono ones (the shorter padded with silence).
Signal Stereo(const Signal& left, const Signal& right);

// The signal as 16-bit little-endian PCM: each sample rounded to the nearest
// step of 1/32767.
std::vector<UInt8> ToPCM16(const Signal& signal);
}

// Gives the clip the signal as 16-bit PCM (mono or stereo) with its rate
// and length.
void FillClipWithSignal(AudioClip& clip, const Synth::Signal& signal);
