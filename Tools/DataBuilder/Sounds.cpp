#include "Tools/DataBuilder/Sounds.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioClip.h"

namespace Synth
{
namespace
{
const double kTwoPi = 6.283185307179586;

Signal Silence(double seconds, int frequency)
{
	Signal signal;
	signal.frequency = frequency;
	signal.samples.assign(static_cast<size_t>(std::llround(seconds * frequency)), 0.0F);
	return signal;
}
}

Signal Sine(double hertz, double seconds, double amplitude, int frequency)
{
	Signal signal = Silence(seconds, frequency);
	for (size_t i = 0; i < signal.samples.size(); ++i)
		signal.samples[i] = static_cast<float>(amplitude * std::sin(kTwoPi * hertz * static_cast<double>(i) / frequency));
	return signal;
}

Signal Square(double hertz, double seconds, double amplitude, int frequency)
{
	Signal signal = Silence(seconds, frequency);
	for (size_t i = 0; i < signal.samples.size(); ++i)
	{
		const double cycles = hertz * static_cast<double>(i) / frequency;
		signal.samples[i] = static_cast<float>(cycles - std::floor(cycles) < 0.5 ? amplitude : -amplitude);
	}
	return signal;
}

Signal Sweep(double fromHertz, double toHertz, double seconds, double amplitude, int frequency)
{
	Signal signal = Silence(seconds, frequency);
	double phase = 0.0;
	const size_t count = signal.samples.size();
	for (size_t i = 0; i < count; ++i)
	{
		signal.samples[i] = static_cast<float>(amplitude * std::sin(phase));
		const double hertz = fromHertz + (toHertz - fromHertz) * static_cast<double>(i) / static_cast<double>(count);
		phase += kTwoPi * hertz / frequency;
	}
	return signal;
}

Signal Noise(double seconds, double amplitude, UInt32 seed, int frequency)
{
	Signal signal = Silence(seconds, frequency);
	UInt32 state = seed != 0 ? seed : 1;
	for (float& sample : signal.samples)
	{
		// xorshift32
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		sample = static_cast<float>(amplitude * (static_cast<double>(state) / 2147483647.5 - 1.0));
	}
	return signal;
}

void Envelope(Signal& signal, double attack, double release)
{
	const size_t frames = signal.Frames();
	const double attackFrames = attack * signal.frequency;
	const double releaseFrames = release * signal.frequency;
	for (size_t frame = 0; frame < frames; ++frame)
	{
		double gain = 1.0;
		if (attackFrames > 0.0 && static_cast<double>(frame) < attackFrames)
			gain = static_cast<double>(frame) / attackFrames;
		const double left = static_cast<double>(frames - frame);
		if (releaseFrames > 0.0 && left < releaseFrames)
			gain = std::min(gain, left / releaseFrames);
		for (int channel = 0; channel < signal.channels; ++channel)
			signal.samples[frame * static_cast<size_t>(signal.channels) + static_cast<size_t>(channel)] *= static_cast<float>(gain);
	}
}

Signal Mix(const Signal& a, const Signal& b)
{
	Signal mixed = a.samples.size() >= b.samples.size() ? a : b;
	const Signal& other = a.samples.size() >= b.samples.size() ? b : a;
	for (size_t i = 0; i < other.samples.size(); ++i)
		mixed.samples[i] = std::min(1.0F, std::max(-1.0F, mixed.samples[i] + other.samples[i]));
	return mixed;
}

Signal Stereo(const Signal& left, const Signal& right)
{
	Signal stereo;
	stereo.frequency = left.frequency;
	stereo.channels = 2;
	const size_t frames = std::max(left.samples.size(), right.samples.size());
	stereo.samples.assign(frames * 2, 0.0F);
	for (size_t i = 0; i < left.samples.size(); ++i)
		stereo.samples[2 * i] = left.samples[i];
	for (size_t i = 0; i < right.samples.size(); ++i)
		stereo.samples[2 * i + 1] = right.samples[i];
	return stereo;
}

std::vector<UInt8> ToPCM16(const Signal& signal)
{
	std::vector<UInt8> bytes;
	bytes.reserve(signal.samples.size() * 2);
	for (float sample : signal.samples)
	{
		const float clamped = std::min(1.0F, std::max(-1.0F, sample));
		const UInt16 value = static_cast<UInt16>(static_cast<SInt16>(std::lrint(clamped * 32767.0F)));
		bytes.push_back(static_cast<UInt8>(value));
		bytes.push_back(static_cast<UInt8>(value >> 8));
	}
	return bytes;
}
}

void FillClipWithSignal(AudioClip& clip, const Synth::Signal& signal)
{
	const std::vector<UInt8> pcm = Synth::ToPCM16(signal);
	const int format = signal.channels == 2 ? AudioClip::kFormatStereo16 : AudioClip::kFormatMono16;
	clip.SetData(format, signal.frequency, static_cast<int>(pcm.size()), static_cast<float>(signal.Seconds()), pcm.data());
}
