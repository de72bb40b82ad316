/*
 * Synthesises sound effects as float sample buffers and stores them in audio clips. Generators
 * build a Signal of a given length at a sample frequency, filling only its frequency and samples,
 * and shapers and filters then change it in place. Mix, Stereo and MakeLoop combine or cut
 * signals, and ToPCM16 turns the result into 16-bit little-endian PCM for FillClipWithSignal.
 * Samples are interleaved by channel: the envelopes and AddAt work per frame through
 * signal.channels, while the filters, Gain and the limits run over every sample alike.
 */
#include "Tools/DataBuilder/Sounds.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioClip.h"

namespace Synth
{
namespace
{
const double kTwoPi = 6.283185307179586;

// xorshift32: the next state (never 0 from a state that is not 0).
UInt32 NextRandom(UInt32& state)
{
	// A state of zero stays zero under these shifts, which is why each caller replaces a zero seed
	// with 1.
	state ^= state << 13;
	state ^= state >> 17;
	state ^= state << 5;
	return state;
}

// A uniform value in [-1, 1] from the state.
double RandomSigned(UInt32& state)
{
	// Dividing by 2147483647.5 maps the state range 0..4294967295 onto 0..2, so subtracting 1
	// gives at most exactly 1.0, and a nonzero state stays just above -1.
	return static_cast<double>(NextRandom(state)) / 2147483647.5 - 1.0;
}

// Direct form I biquad state, coefficients normalised by a0.
struct BiquadState
{
	double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

	double Run(double x, double b0, double b1, double b2, double a1, double a2)
	{
		// The history is shifted after the output is computed, with x2 taking the old x1 before x1
		// is overwritten.
		const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return y;
	}
};

// One sample through a biquad of the kind at hertz and q (bilinear
// transform of the analogue second-order sections).
double BiquadStep(BiquadState& state, Biquad kind, double hertz, double q, int frequency, double x)
{
	// The frequency is kept below 0.49 of the sample rate so that w stays under pi; at 22050 Hz, a
	// request for 2000 Hz gives w of about 0.570.
	const double w = kTwoPi * std::min(hertz, frequency * 0.49) / frequency;
	const double cosW = std::cos(w);
	const double alpha = std::sin(w) / (2.0 * q);
	const double a0 = 1.0 + alpha;
	double b0 = 0.0, b1 = 0.0, b2 = 0.0;
	switch (kind)
	{
	case Biquad::kLowPass:
		b0 = (1.0 - cosW) * 0.5;
		b1 = 1.0 - cosW;
		b2 = b0;
		break;
	case Biquad::kHighPass:
		b0 = (1.0 + cosW) * 0.5;
		b1 = -(1.0 + cosW);
		b2 = b0;
		break;
	case Biquad::kBandPass: // peak gain 1 at the centre
		b0 = alpha;
		b1 = 0.0;
		b2 = -alpha;
		break;
	}
	// Every coefficient is divided by a0 so that Run can use the difference equation without a
	// leading factor.
	return state.Run(x, b0 / a0, b1 / a0, b2 / a0, -2.0 * cosW / a0, (1.0 - alpha) / a0);
}
}

Signal Silence(double seconds, int frequency)
{
	Signal signal;
	signal.frequency = frequency;
	// The count is rounded to the nearest sample: 0.5 s at 22050 Hz gives 11025 samples.
	signal.samples.assign(static_cast<size_t>(std::llround(seconds * frequency)), 0.0F);
	return signal;
}

Signal Saw(double hertz, double seconds, double amplitude, int frequency)
{
	return Oscillator(Wave::kSaw, [hertz](double) { return hertz; }, seconds, amplitude, frequency);
}

Signal PinkNoise(double seconds, double amplitude, UInt32 seed, int frequency)
{
	const int kRows = 16;
	Signal signal = Silence(seconds, frequency);
	// A zero seed would leave the generator stuck at zero, so it becomes 1.
	UInt32 state = seed != 0 ? seed : 1;
	double rows[kRows];
	double sum = 0.0;
	for (double& row : rows)
	{
		row = RandomSigned(state);
		sum += row;
	}
	for (size_t i = 0; i < signal.samples.size(); ++i)
	{
		// Row k changes on every sample whose index has k trailing zeros:
		// each row changes half as often as the one before.
		const size_t counter = i + 1;
		int row = 0;
		// The row index is the count of trailing zero bits of counter, capped at the last row:
		// counter 1 gives row 0, counter 4 gives row 2, and 65536 or more trailing zeros give row
		// 15.
		while (row < kRows - 1 && ((counter >> row) & 1) == 0)
			++row;
		sum -= rows[row];
		rows[row] = RandomSigned(state);
		sum += rows[row];
		const double white = RandomSigned(state);
		// The 16 rows and one white value are averaged and tripled, so a sample can reach up to
		// three times the amplitude.
		signal.samples[i] = static_cast<float>(amplitude * (sum + white) / (kRows + 1) * 3.0);
	}
	return signal;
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
		// The first half of each cycle is positive: 100 Hz at 8000 Hz gives 40 samples at
		// +amplitude, then 40 at -amplitude.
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
		// The sample is written before the phase advances, so the first sample is 0 and the
		// frequency rises or falls without jumps in phase.
		signal.samples[i] = static_cast<float>(amplitude * std::sin(phase));
		// The frequency moves linearly with the index and stays just short of toHertz, since
		// i/count is below 1.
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
		sample = static_cast<float>(amplitude * RandomSigned(state));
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
		// The attack ramps up linearly from gain 0 at frame 0.
		if (attackFrames > 0.0 && static_cast<double>(frame) < attackFrames)
			gain = static_cast<double>(frame) / attackFrames;
		const double left = static_cast<double>(frames - frame);
		// The distance left runs from frames down to 1, so with 10 release frames the last frame
		// keeps gain 0.1, not 0; where attack and release overlap, the smaller gain wins.
		if (releaseFrames > 0.0 && left < releaseFrames)
			gain = std::min(gain, left / releaseFrames);
		for (int channel = 0; channel < signal.channels; ++channel)
			signal.samples[frame * static_cast<size_t>(signal.channels) + static_cast<size_t>(channel)] *= static_cast<float>(gain);
	}
}

void ADSR(Signal& signal, double attack, double decay, double sustain, double release)
{
	const size_t frames = signal.Frames();
	const double rate = signal.frequency;
	for (size_t frame = 0; frame < frames; ++frame)
	{
		const double t = static_cast<double>(frame) / rate;
		double gain = sustain;
		// After attack and decay the gain holds at sustain; the decay falls linearly from 1 to
		// sustain.
		if (attack > 0.0 && t < attack)
			gain = t / attack;
		else if (decay > 0.0 && t < attack + decay)
			gain = 1.0 - (1.0 - sustain) * (t - attack) / decay;
		const double left = static_cast<double>(frames - frame) / rate;
		if (release > 0.0 && left < release)
			gain *= left / release;
		for (int channel = 0; channel < signal.channels; ++channel)
			signal.samples[frame * static_cast<size_t>(signal.channels) + static_cast<size_t>(channel)] *= static_cast<float>(gain);
	}
}

void Decay(Signal& signal, double timeConstant)
{
	// The per-frame factor makes the gain fall to 1/e after timeConstant seconds.
	const double step = std::exp(-1.0 / (timeConstant * signal.frequency));
	double gain = 1.0;
	for (size_t frame = 0; frame < signal.Frames(); ++frame, gain *= step)
		for (int channel = 0; channel < signal.channels; ++channel)
			signal.samples[frame * static_cast<size_t>(signal.channels) + static_cast<size_t>(channel)] *= static_cast<float>(gain);
}

void Gain(Signal& signal, double gain)
{
	for (float& sample : signal.samples)
		sample = static_cast<float>(sample * gain);
}

void Multiply(Signal& a, const Signal& b)
{
	// a keeps its length, and samples past the end of b become 0.
	for (size_t i = 0; i < a.samples.size(); ++i)
		a.samples[i] = i < b.samples.size() ? a.samples[i] * b.samples[i] : 0.0F;
}

void AddAt(Signal& target, const Signal& source, double at, double gain)
{
	// The start is counted in frames and then scaled to samples: 0.5 s at 22050 Hz with 2 channels
	// starts at sample 22050. The target grows as needed, with the new samples set to 0.
	const size_t start = static_cast<size_t>(std::llround(at * target.frequency)) * static_cast<size_t>(target.channels);
	if (target.samples.size() < start + source.samples.size())
		target.samples.resize(start + source.samples.size(), 0.0F);
	for (size_t i = 0; i < source.samples.size(); ++i)
		target.samples[start + i] += static_cast<float>(source.samples[i] * gain);
}

void OnePoleLowPass(Signal& signal, double cutoff)
{
	// This smoothing factor gives a first-order response with its corner near cutoff, with the
	// filter starting from 0.
	const double a = 1.0 - std::exp(-kTwoPi * cutoff / signal.frequency);
	double y = 0.0;
	for (float& sample : signal.samples)
	{
		y += a * (sample - y);
		sample = static_cast<float>(y);
	}
}

void OnePoleHighPass(Signal& signal, double cutoff)
{
	const double a = 1.0 - std::exp(-kTwoPi * cutoff / signal.frequency);
	double low = 0.0;
	for (float& sample : signal.samples)
	{
		low += a * (sample - low);
		// The high-pass output is the input minus the same one-pole low-pass.
		sample = static_cast<float>(sample - low);
	}
}

void BiquadFilter(Signal& signal, Biquad kind, double fromHertz, double toHertz, double q)
{
	BiquadState state;
	const size_t count = signal.samples.size();
	const double ratio = toHertz / fromHertz;
	for (size_t i = 0; i < count; ++i)
	{
		// The centre frequency glides exponentially from fromHertz towards toHertz; coefficients
		// are recomputed each sample while the state carries on.
		const double hertz = fromHertz * std::pow(ratio, static_cast<double>(i) / static_cast<double>(std::max<size_t>(count, 1)));
		signal.samples[i] = static_cast<float>(BiquadStep(state, kind, hertz, q, signal.frequency, signal.samples[i]));
	}
}

void FormantFilter(Signal& signal, const Vowel& from, const Vowel& to)
{
	BiquadState states[3];
	const size_t count = signal.samples.size();
	for (size_t i = 0; i < count; ++i)
	{
		const double m = static_cast<double>(i) / static_cast<double>(std::max<size_t>(count, 1));
		const double x = signal.samples[i];
		// The three formant frequencies and gains move linearly from one vowel to the other over
		// the signal.
		const double f[3] = { from.f1 + (to.f1 - from.f1) * m, from.f2 + (to.f2 - from.f2) * m, from.f3 + (to.f3 - from.f3) * m };
		const double g[3] = { from.g1 + (to.g1 - from.g1) * m, from.g2 + (to.g2 - from.g2) * m, from.g3 + (to.g3 - from.g3) * m };
		double y = 0.0;
		for (int k = 0; k < 3; ++k)
			y += g[k] * BiquadStep(states[k], Biquad::kBandPass, f[k], f[k] / 80.0 + 2.0, signal.frequency, x);
		signal.samples[i] = static_cast<float>(y);
	}
}

void SoftLimit(Signal& signal, double ceiling)
{
	for (float& sample : signal.samples)
		sample = static_cast<float>(ceiling * std::tanh(sample / ceiling));
}

void RemoveDC(Signal& signal)
{
	if (signal.samples.empty())
		return;
	double sum = 0.0;
	for (float sample : signal.samples)
		sum += sample;
	// Subtracting the mean of all samples leaves their sum at about 0; an empty signal returns
	// early to avoid dividing by 0.
	const double mean = sum / static_cast<double>(signal.samples.size());
	for (float& sample : signal.samples)
		sample = static_cast<float>(sample - mean);
}

void Normalize(Signal& signal, double peak)
{
	float largest = 0.0F;
	for (float sample : signal.samples)
		largest = std::max(largest, std::fabs(sample));
	// A silent signal is left as it is; otherwise the largest absolute sample becomes peak.
	if (largest > 0.0F)
		Gain(signal, peak / largest);
}

Signal MakeLoop(const Signal& signal, double seconds, double overlap)
{
	Signal loop = Silence(seconds, signal.frequency);
	const size_t length = loop.samples.size();
	const size_t fade = static_cast<size_t>(std::llround(overlap * signal.frequency));
	for (size_t i = 0; i < length; ++i)
	{
		// The loop takes the first seconds of the signal, padded with 0 when the signal is
		// shorter.
		double value = i < signal.samples.size() ? signal.samples[i] : 0.0;
		// The first overlap seconds are cross-faded with the samples that follow the loop's end,
		// where the signal reaches that far.
		if (i < fade && length + i < signal.samples.size())
		{
			const double w = static_cast<double>(i) / static_cast<double>(fade);
			value = value * w + signal.samples[length + i] * (1.0 - w);
		}
		loop.samples[i] = static_cast<float>(value);
	}
	if (length < 2)
		return loop;
	size_t best = 0;
	// Index 0 stands for the step from the last sample back to the first, so every neighbouring
	// pair in the circle is compared.
	float bestStep = std::fabs(loop.samples[0] - loop.samples[length - 1]);
	for (size_t i = 1; i < length; ++i)
	{
		const float step = std::fabs(loop.samples[i] - loop.samples[i - 1]);
		if (step < bestStep)
		{
			bestStep = step;
			best = i;
		}
	}
	// Rotating makes the loop start at the smallest step, which then falls at the wrap point.
	std::rotate(loop.samples.begin(), loop.samples.begin() + static_cast<std::ptrdiff_t>(best), loop.samples.end());
	return loop;
}

Signal Mix(const Signal& a, const Signal& b)
{
	// The copy of the longer signal keeps its frequency and its tail; only the overlapping part is
	// summed and clamped to ±1.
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
	// The shorter input is padded with 0, and the frequency is taken from left.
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
		// Samples are clamped to ±1 and rounded to the nearest step, so -1 becomes -32767; the low
		// byte is stored first.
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
	// Any channel count other than 2 is written as mono; the data size passed is the PCM byte
	// count.
	const int format = signal.channels == 2 ? AudioClip::kFormatStereo16 : AudioClip::kFormatMono16;
	clip.SetData(format, signal.frequency, static_cast<int>(pcm.size()), static_cast<float>(signal.Seconds()), pcm.data());
}
