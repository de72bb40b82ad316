/*
 * Holds an audio clip's sound data and turns it into an OpenAL buffer on demand. Serialization
 * reads PCM or Vorbis bytes and the packet table of compressed native audio, swaps 16-bit samples
 * when the endianness differs, and validates the packet table. Loading then creates the buffer for
 * clips that play from one. GetStreamType chooses between a download, a Vorbis stream and a
 * buffer. GetBufferID keeps a buffer once it is made, and returns 0 when the format has no OpenAL
 * format, the PCM is not whole frames or decoding fails.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <AL/al.h>

#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/Audio/VorbisStream.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// OpenAL formats indexed by the clip's format code, where 0 means no OpenAL format; the Vorbis
// entry is set only by InitOpenALFormats.
int kFormat[6] = {0, AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, 0};

void InitOpenALFormats()
{
	if (alIsExtensionPresent("AL_EXT_vorbis"))
		kFormat[AudioClip::kFormatVorbis] = alGetEnumValue("AL_FORMAT_VORBIS_EXT");
}

namespace
{
// The bytes of one sample frame of a PCM format; 0 for the others.
int PCMFrameBytes(int format)
{
	switch (format)
	{
	case AudioClip::kFormatMono8: return 1;
	case AudioClip::kFormatMono16: return 2;
	case AudioClip::kFormatStereo8: return 2;
	case AudioClip::kFormatStereo16: return 4;
	default: return 0;
	}
}
}

AudioClip::AudioClip(ObjectCreationMode mode, WWW* www)
	: NamedObject(mode)
{
	// The clip holds one reference to the download, which the destructor releases, and it reports
	// the download stream type from now on.
	if (www != nullptr)
	{
		www->Retain();
		m_StreamData = www;
		m_StreamedFromDownload = true;
	}
}

// Voices stop before the buffer they play is deleted.
AudioClip::~AudioClip()
{
	StopVoices();
	if (m_Buffer != 0)
		alDeleteBuffers(1, &m_Buffer);
	if (m_StreamData != nullptr)
		m_StreamData->Release();
}

void AudioClip::StopVoices()
{
	// A voice unlinks itself when it is cleaned up.
	while (!m_Voices.empty())
	{
		// The front node is taken each time instead of iterating, since cleanup changes the list.
		ListNode_& node = *m_Voices.begin();
		static_cast<ListNode<PlayingSource*>&>(node).GetData()->Cleanup();
		node.RemoveFromList();
	}
	// The background-music player reads the clip's packets while it plays.
	if (IsAppleNative() && SoundEngine_GetBackgroundMusicClip() == this)
		SoundEngine_Teardown();
}

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	TransferAs<long>(transfer, m_Format, "m_Format", 16);
	transfer.Transfer(m_Length, "m_Length", 16);
	transfer.Transfer(m_Frequency, "m_Frequency", 16);
	// Only SafeBinaryRead tries the old name; for other transfer functions this block is compiled
	// out.
	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
	{
		// Version 1 data named the frequency "m_Freq".
		if (!transfer.IsCurrentVersion())
			transfer.Transfer(m_Frequency, "m_Freq", 16);
	}
	transfer.Transfer(m_Size, "m_Size", 16);
	transfer.Transfer(m_DecompressOnLoad, "m_DecompressOnLoad", 16);
	transfer.Align();

	// The audio data's count is m_Size, and is read back into it.
	TransferByteBlock(transfer, m_AudioData, "audio data");
	if (transfer.IsReading())
	{
		// The size is taken from the bytes read, so the size and the data cannot disagree.
		m_Size = static_cast<int>(m_AudioData.size());
		// The swap covers m_Size/2 16-bit samples: 6 bytes are 3 samples, and an odd last byte is
		// left as it is.
		if (transfer.ConvertEndianess() && (m_Format == kFormatMono16 || m_Format == kFormatStereo16))
			SwapEndianArray(m_AudioData.data(), 2, m_Size / 2);
	}

	transfer.Transfer(m_AppleNative, "m_AppleNative", 16);
	// This is only logged; the native data is kept as read.
	if (transfer.IsReading() && transfer.ConvertEndianess() && m_AppleNative != 0)
		DebugStringToFile("Endianess conversion is not supported for compressed audio files on iPhone!", 0, "Runtime/Audio/AudioClip", 630, kError);
	transfer.Transfer(m_AudioStreamDescription, "m_AudioStreamDescription", 17);
	TransferByteBlock(transfer, m_MagicCookie, "magic cookie data");
	TransferByteBlock(transfer, m_ChannelLayout, "channel layout data");
	transfer.Transfer(m_PacketDesc, " m_PacketDesc", 17);
	TransferAs<unsigned long>(transfer, m_MaxPacketsize, " m_MaxPacketsize", 17);
	TransferByteBlock(transfer, m_CompressedAudio, "comressed audio data");
	// Drops an inconsistent packet table before any player uses it.
	if (transfer.IsReading())
		ValidateNativeData();
}

bool AudioClip::ValidateNativeData()
{
	// No native data at all: no largest packet either.
	if (m_PacketDesc.empty() && m_CompressedAudio.empty() && m_MaxPacketsize == 0)
		return true;
	// Each packet must fit: with 100 bytes and a largest packet of 40, {start 70, size 30} passes
	// but size 31 fails. Writing the check as total − start avoids overflowing start + size. A
	// largest packet that is nonzero while there are no bytes also fails.
	const SInt64 total = static_cast<SInt64>(m_CompressedAudio.size());
	// The largest packet sizes the player's buffers: it is one of the
	// packets, so it lies within the bytes.
	bool valid = m_MaxPacketsize > 0 && static_cast<SInt64>(m_MaxPacketsize) <= total;
	for (const TransferableAudioStreamPacketDescription& packet : m_PacketDesc)
	{
		if (!valid)
			break;
		valid = packet.mStartOffset >= 0 && packet.mStartOffset <= total && static_cast<SInt64>(packet.mDataByteSize) <= total - packet.mStartOffset &&
			packet.mDataByteSize <= m_MaxPacketsize;
	}
	if (valid)
		return true;
	ErrorStringObject(Format("The compressed audio of the clip '%s' does not match its packet table (%d packets, largest packet %u bytes, %d bytes of audio); "
		"the compressed audio is dropped",
		GetName().c_str(), static_cast<int>(m_PacketDesc.size()), m_MaxPacketsize, static_cast<int>(total)), this);
	// The table, the bytes and the largest packet are dropped together, so no table stays without
	// its bytes.
	resize_trimmed(m_PacketDesc, 0);
	resize_trimmed(m_CompressedAudio, 0);
	m_MaxPacketsize = 0;
	return false;
}

bool AudioClip::SetNativeData(const TransferableAudioStreamBasicDescription& description, const std::vector<TransferableAudioStreamPacketDescription>& packets,
	UInt32 maxPacketSize, const std::vector<UInt8>& compressed, const std::vector<UInt8>& magicCookie)
{
	m_AppleNative = 1;
	m_AudioStreamDescription = description;
	m_PacketDesc = packets;
	m_MaxPacketsize = maxPacketSize;
	m_CompressedAudio = compressed;
	m_MagicCookie = magicCookie;
	SetDirty();
	// The stored data may be dropped again here; the result tells whether it was kept.
	return ValidateNativeData();
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	AwakeFromLoadThreaded();
}

void AudioClip::AwakeFromLoadThreaded()
{
	// Downloads and Vorbis streams get no buffer at load.
	if (GetStreamType() != kStreamBuffer)
		return;
	GetBufferID();
}

void AudioClip::CheckConsistency()
{
	// The unsigned cast turns negative codes into large values, so both they and codes past Vorbis
	// become none.
	if (static_cast<unsigned>(m_Format) > kFormatVorbis)
		m_Format = kFormatNone;
}

int AudioClip::GetStreamType() const
{
	if (m_StreamedFromDownload)
		return kStreamDownload;
	// Vorbis streams only when it is not decompressed on load and OpenAL has no Vorbis format;
	// otherwise it goes to a buffer.
	if (m_Format == kFormatVorbis && !m_DecompressOnLoad && kFormat[kFormatVorbis] == 0)
		return kStreamVorbis;
	return kStreamBuffer;
}

bool AudioClip::HasPlayablePCM() const
{
	const int frameBytes = PCMFrameBytes(m_Format);
	// Formats other than PCM pass. PCM needs a positive frequency and whole frames: 10 bytes of
	// stereo16 leave 10 % 4 = 2 and fail, while 12 bytes are 3 frames.
	return frameBytes == 0 || (m_Frequency > 0 && m_Size % frameBytes == 0);
}

unsigned AudioClip::GetBufferID()
{
	// Native clips keep buffer 0, so they return here without making one.
	if (m_Buffer != 0 || m_AppleNative != 0)
		return m_Buffer;
	// Guards the kFormat lookup against codes outside the table.
	if (static_cast<unsigned>(m_Format) > kFormatVorbis)
		return 0;
	// A format without an OpenAL format gets no buffer, unless it is Vorbis decoded to PCM on
	// load.
	if (kFormat[m_Format] == 0 && !(m_Format == kFormatVorbis && m_DecompressOnLoad))
		return 0;
	if (!HasPlayablePCM())
		return 0;
	alGenBuffers(1, &m_Buffer);
	// alGenBuffers can leave the ID 0; the upload runs only for a real buffer.
	if (m_Buffer != 0 && !SetAudioBufferData())
	{
		// A silent buffer is no buffer: a clip whose data cannot be decoded
		// does not play.
		alDeleteBuffers(1, &m_Buffer);
		m_Buffer = 0;
	}
	return m_Buffer;
}

bool AudioClip::SetAudioBufferData()
{
	if (m_Format == kFormatVorbis && m_DecompressOnLoad)
	{
		std::vector<UInt8> pcm;
		int format = 0;
		int frequency = 0;
		// Decoding yields its own PCM format and frequency, which are used for the upload.
		if (!VorbisStream::Decompress(GetAudioData(), m_Size, pcm, format, frequency))
			return false;
		// With no buffer yet, success only means that the data decodes; SetData relies on this
		// check.
		if (m_Buffer == 0)
			return true;
		alBufferData(m_Buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size()), frequency);
		return true;
	}
	if (m_AppleNative != 0)
	{
		m_Buffer = 0;
		return true;
	}
	// The upload needs a buffer and whole PCM frames; with the Vorbis extension the compressed
	// bytes go up in its format.
	if (m_Buffer != 0)
	{
		if (!HasPlayablePCM())
			return false;
		alBufferData(m_Buffer, kFormat[m_Format], GetAudioData(), m_Size, m_Frequency);
	}
	return true;
}

bool AudioClip::SetData(int format, int frequency, int size, float length, const void* data)
{
	m_Format = format;
	m_Frequency = frequency;
	// A negative size becomes 0, and null data gives an empty clip; the size is then re-read from
	// the stored bytes.
	m_Size = size > 0 ? size : 0;
	m_Length = length;
	const UInt8* bytes = static_cast<const UInt8*>(data);
	m_AudioData.assign(bytes, bytes + (bytes != nullptr ? m_Size : 0));
	m_Size = static_cast<int>(m_AudioData.size());
	m_StreamedFromDownload = false;
	// Re-uploads into an existing buffer; the clip is marked dirty whether or not the upload
	// succeeds.
	const bool uploaded = SetAudioBufferData();
	SetDirty();
	return uploaded;
}

bool AudioClip::SetOggVorbis(const void* data, int size)
{
	float length = 0.0F;
	int frequency = 0;
	// The clip's data is replaced only after the stream's length and frequency are read.
	if (!VorbisStream::CalculateLengthAndFrequency(static_cast<const UInt8*>(data), size, length, frequency))
		return false;
	SetData(kFormatVorbis, frequency, size, length, data);
	return true;
}

bool AudioClip::ReadyToPlay() const
{
	if (m_StreamData == nullptr)
		return true;
	// A finished download has all there will be.
	if (m_StreamData->IsDone())
		return true;
	// With no positive threshold, only a finished download is ready.
	if (m_ReadyThreshold <= 0)
		return false;
	// Ready with a 10% margin over the threshold: a threshold of 2 is met by an ETA below 2.2.
	return m_StreamData->GetETA() < static_cast<double>(m_ReadyThreshold) * 1.1;
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)
