#pragma once
// Sounds synthesised for the data: no sound file is read. Every signal is
// computed from its parameters alone (the noise from a seed), so rebuilt
// clips are identical byte for byte.
#include <cmath>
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

// Silence of that length.
Signal Silence(double seconds, int frequency = 44100);
// A rising sawtooth at the given amplitude, starting at -amplitude.
Signal Saw(double hertz, double seconds, double amplitude, int frequency = 44100);
// The waves an oscillator can follow.
enum class Wave
{
	kSine,
	kSquare,
	kSaw,
	kTriangle,
};
// A tone whose pitch follows pitch(t) (hertz at t seconds), phase kept
// continuous as the pitch moves.
template<class Pitch>
Signal Oscillator(Wave wave, Pitch pitch, double seconds, double amplitude, int frequency = 44100);
// Pink noise (power falling 3 dB an octave) from a seed: the sum of sixteen
// white sources, the k-th drawn anew every 2^k samples.
Signal PinkNoise(double seconds, double amplitude, UInt32 seed, int frequency = 44100);

// Fades the signal in over attack and out over release seconds (linear).
void Envelope(Signal& signal, double attack, double release);
// Attack (linear rise to 1), decay (to the sustain level), sustain, and
// release over the last release seconds (to 0).
void ADSR(Signal& signal, double attack, double decay, double sustain, double release);
// Multiplies the signal by exp(-t / timeConstant).
void Decay(Signal& signal, double timeConstant);
// Multiplies every sample by gain.
void Gain(Signal& signal, double gain);
// Multiplies a by b sample for sample (b shorter: the rest of a silenced).
void Multiply(Signal& a, const Signal& b);
// Adds source into target from at seconds on (target grows when needed).
void AddAt(Signal& target, const Signal& source, double at, double gain = 1.0);

// One-pole low- and high-pass filters at the cutoff (hertz).
void OnePoleLowPass(Signal& signal, double cutoff);
void OnePoleHighPass(Signal& signal, double cutoff);
// A second-order (biquad) filter whose centre or cutoff moves
// exponentially from fromHertz to toHertz over the signal, at quality q.
enum class Biquad
{
	kLowPass,
	kHighPass,
	kBandPass,
};
void BiquadFilter(Signal& signal, Biquad kind, double fromHertz, double toHertz, double q);
inline void BiquadFilter(Signal& signal, Biquad kind, double hertz, double q)
{
	BiquadFilter(signal, kind, hertz, hertz, q);
}
// A vowel: its first three formants (hertz) and their gains.
struct Vowel
{
	double f1, f2, f3;
	double g1, g2, g3;
};
// Shapes a voice (a saw or a buzz) into a vowel that moves from one to the
// other over the signal: three band-pass filters in parallel.
void FormantFilter(Signal& signal, const Vowel& from, const Vowel& to);
// Squashes the signal smoothly below ceiling: ceiling * tanh(x / ceiling).
void SoftLimit(Signal& signal, double ceiling);
// Removes the mean (DC offset) of the signal.
void RemoveDC(Signal& signal);
// Scales the signal so that its largest sample is peak (nothing for silence).
void Normalize(Signal& signal, double peak);
// Makes a loop of length seconds out of a signal at least overlap seconds
// longer: its last overlap seconds fade into its first, so that the end
// runs on into the start, then the loop is turned round (a circular shift)
// so that it starts where two neighbouring samples differ least, making
// the join of end and start as small as the signal's smoothest step.
Signal MakeLoop(const Signal& signal, double seconds, double overlap);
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

template<class Pitch>
Synth::Signal Synth::Oscillator(Wave wave, Pitch pitch, double seconds, double amplitude, int frequency)
{
	Signal signal = Silence(seconds, frequency);
	double phase = 0.0; // in cycles
	for (size_t i = 0; i < signal.samples.size(); ++i)
	{
		const double cycle = phase - std::floor(phase);
		double value = 0.0;
		switch (wave)
		{
		case Wave::kSine: value = std::sin(6.283185307179586 * cycle); break;
		case Wave::kSquare: value = cycle < 0.5 ? 1.0 : -1.0; break;
		case Wave::kSaw: value = 2.0 * cycle - 1.0; break;
		case Wave::kTriangle: value = cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle; break;
		}
		signal.samples[i] = static_cast<float>(amplitude * value);
		phase += pitch(static_cast<double>(i) / frequency) / frequency;
	}
	return signal;
}
