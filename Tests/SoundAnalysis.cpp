/*
 * Reads a 16-bit PCM WAV file into interleaved stereo samples, and measures one channel of such a
 * sound: its RMS level, the first and last frames above a threshold, and a tone's frequency from
 * zero crossings. The window-based measures share WindowEnd, which clips a requested range to the
 * sound's frames.
 */
#include "Tests/SoundAnalysis.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Reads four bytes little-endian, the byte order RIFF stores its numbers in.
UInt32 GetUInt32(const UInt8* at)
{
	return static_cast<UInt32>(at[0]) | static_cast<UInt32>(at[1]) << 8 | static_cast<UInt32>(at[2]) << 16 | static_cast<UInt32>(at[3]) << 24;
}

UInt16 GetUInt16(const UInt8* at)
{
	return static_cast<UInt16>(at[0] | at[1] << 8);
}

size_t WindowEnd(const StereoSound& sound, size_t start, size_t count)
{
	const size_t frames = sound.Frames();
	// Comparing count with frames - start rather than adding them cannot overflow; a start past
	// the end gives an empty window. E.g. 100 frames, start 90, count 20 gives 100.
	return start >= frames ? start : (count > frames - start ? frames : start + count);
}
}

bool ReadWavFile(const std::string& path, StereoSound* sound, std::string* error)
{
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
	{
		*error = "cannot open " + path;
		return false;
	}
	std::vector<UInt8> bytes;
	UInt8 chunk[65536];
	size_t read;
	while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
		bytes.insert(bytes.end(), chunk, chunk + read);
	std::fclose(file);

	if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
	{
		*error = path + " is no RIFF WAVE file";
		return false;
	}
	int channels = 0;
	bool formatSeen = false;
	// Each chunk is a four-byte id and a four-byte size, then its body; the loop stops when no
	// whole header is left.
	for (size_t at = 12; at + 8 <= bytes.size();)
	{
		const UInt32 size = GetUInt32(&bytes[at + 4]);
		const size_t body = at + 8;
		// Compared with the bytes left rather than body + size, so a huge size cannot wrap.
		if (size > bytes.size() - body)
		{
			*error = path + " has a chunk that runs past its end";
			return false;
		}
		if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16)
		{
			// The format tag (1 for PCM) is at offset 0, the channels at 2, the rate at 4 and the
			// bits per sample at 14.
			channels = GetUInt16(&bytes[body + 2]);
			sound->frequency = static_cast<int>(GetUInt32(&bytes[body + 4]));
			if (GetUInt16(&bytes[body]) != 1 || GetUInt16(&bytes[body + 14]) != 16 || (channels != 1 && channels != 2))
			{
				*error = path + " is not 16-bit PCM in one or two channels";
				return false;
			}
			formatSeen = true;
		}
		else if (std::memcmp(&bytes[at], "data", 4) == 0 && formatSeen)
		{
			// A data chunk is taken only after the format; one that comes before it is skipped.
			sound->samples.clear();
			for (size_t i = 0; i + 2 <= size; i += 2)
			{
				const SInt16 value = static_cast<SInt16>(GetUInt16(&bytes[body + i]));
				sound->samples.push_back(value);
				if (channels == 1)
					sound->samples.push_back(value);
			}
			return true;
		}
		// Chunks are padded to an even length, so an odd size skips one more byte.
		at = body + size + (size & 1);
	}
	*error = path + " has no format and data chunks";
	return false;
}

double ChannelRms(const StereoSound& sound, int channel, size_t start, size_t count)
{
	const size_t end = WindowEnd(sound, start, count);
	if (end <= start)
		return 0.0;
	double sum = 0.0;
	for (size_t frame = start; frame < end; ++frame)
	{
		const double value = sound.At(frame, channel);
		sum += value * value;
	}
	return std::sqrt(sum / static_cast<double>(end - start));
}

size_t FindOnset(const StereoSound& sound, int channel, double threshold, size_t from)
{
	for (size_t frame = from; frame < sound.Frames(); ++frame)
	{
		if (std::fabs(sound.At(frame, channel)) > threshold)
			return frame;
	}
	return kNoFrame;
}

size_t FindEnd(const StereoSound& sound, int channel, double threshold, size_t from)
{
	size_t end = from;
	// Scans to the end rather than stopping at the first quiet sample, so silent gaps inside the
	// sound don't end it early.
	for (size_t frame = from; frame < sound.Frames(); ++frame)
	{
		if (std::fabs(sound.At(frame, channel)) > threshold)
			end = frame + 1;
	}
	return end;
}

double ZeroCrossingFrequency(const StereoSound& sound, int channel, size_t start, size_t count)
{
	const size_t end = WindowEnd(sound, start, count);
	if (end <= start + 1)
		return 0.0;
	int crossings = 0;
	for (size_t frame = start + 1; frame < end; ++frame)
	{
		if ((sound.At(frame - 1, channel) < 0.0) != (sound.At(frame, channel) < 0.0))
			++crossings;
	}
	// Each cycle crosses zero twice: 441 frames at 44100 Hz last 0.01 s, and 20 crossings give 10
	// / 0.01 = 1000 Hz.
	return crossings / 2.0 / (static_cast<double>(end - start) / sound.frequency);
}
