#pragma once
// The reader of Ogg Vorbis data that streamed voices decode while they play
// (PlayingSource.h), and the whole-stream decoding of clips that decode at
// load.
//
// The engine carries no Vorbis decoder: every reader reports that it cannot
// open its data, so streamed Vorbis clips do not play and decode-at-load
// clips stay silent. The decoding itself sits behind VorbisDecoderInterface
// (Service<VorbisDecoderInterface>), whose default decodes nothing; the
// tests install one that produces a tone, to drive the streaming path.
#include <vector>

#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

// One open stream of a decoder: PCM in the format and frequency the decoder
// reported when it opened the data.
class VorbisDecoder
{
public:
	virtual ~VorbisDecoder() {}
	// Decodes up to size bytes of PCM into buffer: the bytes written, 0 at
	// the end of the stream, negative on an error.
	virtual int Read(char* buffer, int size, int* bitstream) = 0;
	virtual void Rewind() = 0;
	virtual double GetTimePosition() const = 0;
	virtual void SetTimePosition(double seconds) = 0;
};

class VorbisDecoderInterface
{
public:
	virtual ~VorbisDecoderInterface() {}
	// A new stream over data (kept by pointer: it must outlive the stream),
	// with the OpenAL format and frequency of its PCM; null when the data
	// cannot be read.
	virtual VorbisDecoder* Open(const UInt8* data, int size, int* format, int* frequency)
	{
		(void)data, (void)size, (void)format, (void)frequency;
		return nullptr;
	}
	// Decodes a whole stream into pcm; false when it cannot.
	virtual bool Decompress(const UInt8* data, int size, std::vector<UInt8>& pcm, int& format, int& frequency)
	{
		(void)data, (void)size, (void)pcm, (void)format, (void)frequency;
		return false;
	}
	virtual bool CalculateLengthAndFrequency(const UInt8* data, int size, float& length, int& frequency)
	{
		(void)data, (void)size, (void)length, (void)frequency;
		return false;
	}
};

// A voice's reader: the decoder state, then the OpenAL format and the
// frequency of the PCM it produces.
class VorbisStream
{
public:
	VorbisStream() = default;
	~VorbisStream() { Cleanup(); }
	VorbisStream(const VorbisStream&) = delete;
	VorbisStream& operator=(const VorbisStream&) = delete;

	// Prepares to read data (not copied); false when it cannot be read.
	bool Init(const UInt8* data, int size);
	// As VorbisDecoder::Read; 0 when nothing is open.
	int Read(char* buffer, int size, int* bitstream);
	void Rewind();
	// Releases the decoder state; the reader can be initialised again.
	void Cleanup();
	double GetTimePosition() const;
	void SetTimePosition(double seconds);

	static bool Decompress(const UInt8* data, int size, std::vector<UInt8>& pcm, int& format, int& frequency);
	static bool CalculateLengthAndFrequency(const UInt8* data, int size, float& length, int& frequency);

	int GetFormat() const { return m_Format; }
	int GetFrequency() const { return m_Frequency; }

private:
	VorbisDecoder* m_Decoder = nullptr; // owned
	int m_Format = 0;
	int m_Frequency = 0;
};
