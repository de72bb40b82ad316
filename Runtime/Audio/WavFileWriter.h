#pragma once
// Writes 16-bit PCM sound as a WAV file (RIFF, little-endian): the header,
// then the samples as they are appended; closing fills in the sizes. The
// file is written beside its target and replaces it only when closed whole
// (OutputFile.h): until then, and when anything fails, the target stays as
// it was. Used for the headless mix (--audio-out).
#include <string>

#include "Runtime/Utilities/OutputFile.h"
#include "Runtime/Utilities/Types.h"

class WavFileWriter
{
public:
	WavFileWriter() = default;
	// Abandons a file that was not closed: the target stays as it was.
	~WavFileWriter() { Abandon(); }
	WavFileWriter(const WavFileWriter&) = delete;
	WavFileWriter& operator=(const WavFileWriter&) = delete;

	// Starts a file that will replace path (a regular file or nothing;
	// anything else is refused without being opened) and writes a header for
	// frequency and channels; false, with the reason in *error when given,
	// when it cannot be written.
	bool Open(const std::string& path, int frequency, int channels, std::string* error = nullptr);
	// Appends frames of interleaved samples; false once a write failed.
	bool Append(const SInt16* samples, int frames);
	// Writes the sizes, closes the file and puts it in place of the target;
	// false (the target left as it was, the reason in *error when given)
	// when any write failed. True when no file is open.
	bool Close(std::string* error = nullptr);
	// Drops the file: the target stays as it was.
	void Abandon();

	bool IsOpen() const { return m_Output.IsOpen(); }
	UInt64 GetFrameCount() const { return m_Frames; }

private:
	OutputFile m_Output;
	std::FILE* m_File = nullptr; // m_Output's stream while open
	int m_Channels = 0;
	UInt64 m_Frames = 0;
	bool m_Failed = false;
};
