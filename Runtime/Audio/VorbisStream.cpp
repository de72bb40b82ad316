/*
 * Keeps one owned decoder stream from the installed VorbisDecoderInterface service. Init opens it,
 * and the playback methods forward to it, giving 0 or doing nothing while none is open. The static
 * helpers decode or measure a whole stream through the service and keep no state.
 */
#include "Runtime/Audio/VorbisStream.h"

bool VorbisStream::Init(const UInt8* data, int size)
{
	// Releasing any earlier decoder first lets Init run again on the same reader without leaking
	// the previous stream.
	Cleanup();
	m_Decoder = Service<VorbisDecoderInterface>::Get().Open(data, size, &m_Format, &m_Frequency);
	return m_Decoder != nullptr;
}

int VorbisStream::Read(char* buffer, int size, int* bitstream)
{
	return m_Decoder != nullptr ? m_Decoder->Read(buffer, size, bitstream) : 0;
}

void VorbisStream::Rewind()
{
	if (m_Decoder != nullptr)
		m_Decoder->Rewind();
}

void VorbisStream::Cleanup()
{
	delete m_Decoder;
	m_Decoder = nullptr;
}

double VorbisStream::GetTimePosition() const
{
	return m_Decoder != nullptr ? m_Decoder->GetTimePosition() : 0.0;
}

void VorbisStream::SetTimePosition(double seconds)
{
	if (m_Decoder != nullptr)
		m_Decoder->SetTimePosition(seconds);
}

bool VorbisStream::Decompress(const UInt8* data, int size, std::vector<UInt8>& pcm, int& format, int& frequency)
{
	return Service<VorbisDecoderInterface>::Get().Decompress(data, size, pcm, format, frequency);
}

bool VorbisStream::CalculateLengthAndFrequency(const UInt8* data, int size, float& length, int& frequency)
{
	return Service<VorbisDecoderInterface>::Get().CalculateLengthAndFrequency(data, size, length, frequency);
}
