#pragma once
// Writes 16-bit PCM sound as a WAV file (RIFF, little-endian): the header,
// then the samples as they are appended; closing fills in the sizes. Used
// for the headless mix (--audio-out).
#include <cstdio>
#include <string>

#include "Runtime/Utilities/Types.h"

class WavFileWriter
{
public:
	WavFileWriter() = default;
	~WavFileWriter() { Close(); }
	WavFileWriter(const WavFileWriter&) = delete;
	WavFileWriter& operator=(const WavFileWriter&) = delete;

	// Creates (or replaces) the file and writes a header for frequency and
	// channels; false when the file cannot be written.
	bool Open(const std::string& path, int frequency, int channels);
	// Appends frames of interleaved samples; false once a write failed.
	bool Append(const SInt16* samples, int frames);
	// Writes the sizes and closes the file; false when any write failed.
	// Nothing when no file is open.
	bool Close();

	bool IsOpen() const { return m_File != nullptr; }
	UInt64 GetFrameCount() const { return m_Frames; }

private:
	std::FILE* m_File = nullptr;
	int m_Channels = 0;
	UInt64 m_Frames = 0;
	bool m_Failed = false;
};
