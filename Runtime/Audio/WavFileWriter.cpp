/*
 * Writes a 16-bit little-endian PCM WAV file through an OutputFile. Open writes a 44-byte header
 * whose sizes are 0. Append converts interleaved samples in fixed-size chunks and counts frames.
 * Close seeks back to patch the RIFF and data sizes, then commits the file. A failed write sets
 * m_Failed, which makes later appends fail and makes Close abandon the output.
 */
#include "Runtime/Audio/WavFileWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
void PutUInt16(UInt8* at, UInt32 value)
{
	at[0] = static_cast<UInt8>(value);
	at[1] = static_cast<UInt8>(value >> 8);
}

void PutUInt32(UInt8* at, UInt32 value)
{
	PutUInt16(at, value & 0xFFFF);
	PutUInt16(at + 2, value >> 16);
}

const int kHeaderSize = 44;

// The canonical 44-byte header of PCM data of dataBytes bytes.
void MakeHeader(UInt8* header, int frequency, int channels, UInt32 dataBytes)
{
	std::memcpy(header, "RIFF", 4);
	// The RIFF size counts every byte after its first 8: the 36 remaining header bytes plus the
	// data.
	PutUInt32(header + 4, 36 + dataBytes);
	std::memcpy(header + 8, "WAVEfmt ", 8);
	PutUInt32(header + 16, 16);
	PutUInt16(header + 20, 1); // PCM
	PutUInt16(header + 22, static_cast<UInt32>(channels));
	PutUInt32(header + 24, static_cast<UInt32>(frequency));
	// Bytes per second at 2 bytes a sample: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
	PutUInt32(header + 28, static_cast<UInt32>(frequency * channels * 2));
	PutUInt16(header + 32, static_cast<UInt32>(channels * 2));
	PutUInt16(header + 34, 16);
	std::memcpy(header + 36, "data", 4);
	PutUInt32(header + 40, dataBytes);
}
}

bool WavFileWriter::Open(const std::string& path, int frequency, int channels, std::string* error)
{
	Abandon();
	if (!m_Output.Open(path, 0666, error))
		return false;
	m_File = m_Output.GetStream();
	m_Channels = channels;
	m_Frames = 0;
	m_Failed = false;
	UInt8 header[kHeaderSize];
	MakeHeader(header, frequency, channels, 0);
	m_Failed = std::fwrite(header, 1, kHeaderSize, m_File) != kHeaderSize;
	if (m_Failed && error != nullptr)
		*error = "the header could not be written";
	return !m_Failed;
}

bool WavFileWriter::Append(const SInt16* samples, int frames)
{
	// Zero or negative frames report the writer's state: true on a healthy open file, false when
	// nothing is open or a write already failed.
	if (m_File == nullptr || m_Failed || frames <= 0)
		return m_File != nullptr && !m_Failed;
	const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(m_Channels);
	UInt8 bytes[4096];
	for (size_t done = 0; done < count;)
	{
		// The 4096-byte buffer holds 2048 samples, so 5000 stereo frames (10000 samples) go out in
		// five pieces.
		const size_t piece = std::min(count - done, sizeof(bytes) / 2);
		for (size_t i = 0; i < piece; ++i)
			PutUInt16(bytes + 2 * i, static_cast<UInt16>(samples[done + i]));
		if (std::fwrite(bytes, 2, piece, m_File) != piece)
		{
			m_Failed = true;
			return false;
		}
		done += piece;
	}
	m_Frames += static_cast<UInt64>(frames);
	return true;
}

bool WavFileWriter::Close(std::string* error)
{
	if (m_File == nullptr)
		return true;
	const UInt64 dataBytes = m_Frames * static_cast<UInt64>(m_Channels) * 2;
	UInt8 sizes[4];
	PutUInt32(sizes, static_cast<UInt32>(36 + dataBytes));
	// Both sizes are 32-bit, so more than 0xFFFFFFFF - 36 data bytes fails the close rather than
	// recording a truncated size.
	bool ok = !m_Failed && dataBytes <= 0xFFFFFFFFull - 36 && std::fseek(m_File, 4, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, m_File) == 4;
	PutUInt32(sizes, static_cast<UInt32>(dataBytes));
	ok = ok && std::fseek(m_File, 40, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, m_File) == 4;
	m_File = nullptr;
	if (!ok)
	{
		m_Output.Abandon();
		if (error != nullptr)
			*error = dataBytes > 0xFFFFFFFFull - 36 ? "the sound is too long for a WAV file" : "it could not be written in full";
		return false;
	}
	return m_Output.Commit(OutputFile::kKeepInCache, error);
}

void WavFileWriter::Abandon()
{
	m_File = nullptr;
	m_Output.Abandon();
}
