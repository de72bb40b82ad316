#pragma once
// The sound asset. A clip holds one of three kinds of data:
// - PCM samples (8 or 16 bit, mono or stereo), uploaded whole into one
//   OpenAL buffer made on first use (GetBufferID);
// - Ogg Vorbis data (format 5), uploaded whole when OpenAL takes Vorbis,
//   decoded at load when the clip asks for it, and otherwise decoded while
//   playing by the streaming thread (PlayingSource.h);
// - compressed audio in the native music format (m_AppleNative): its stream
//   description, packet table, magic cookie, channel layout and packet
//   bytes, never given to OpenAL but played by the background-music player.
// A clip can also be made from a download (WWW); it holds a reference on the
// download until it is destroyed.
//
// The voices set up with a clip are linked to it (PlayingSource.h): a clip
// that is destroyed stops them first, so no voice keeps its buffer or reads
// its data afterwards. Main thread only; a streaming voice's reader reads
// the audio data on the streaming thread under the streaming lock.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/LinkedList.h"

class WWW;

// The OpenAL format of each clip format: none, mono 8, mono 16, stereo 8,
// stereo 16, and Vorbis, whose entry stays 0 unless OpenAL offers the Vorbis
// extension (InitOpenALFormats).
extern int kFormat[6];
// Completes kFormat with the Vorbis format when OpenAL has the extension.
void InitOpenALFormats();

class AudioClip : public NamedObject
{
	REGISTER_DERIVED_CLASS(AudioClip, NamedObject)
	DECLARE_OBJECT_SERIALIZE(AudioClip)

	// The native format's stream description, field for field (40 bytes).
	struct TransferableAudioStreamBasicDescription
	{
		double mSampleRate = 0.0;
		UInt32 mFormatID = 0;
		UInt32 mFormatFlags = 0;
		UInt32 mBytesPerPacket = 0;
		UInt32 mFramesPerPacket = 0;
		UInt32 mBytesPerFrame = 0;
		UInt32 mChannelsPerFrame = 0;
		UInt32 mBitsPerChannel = 0;
		UInt32 mReserved = 0;

		static const char* GetTypeString() { return "AudioClip_AudioStreamBasicDescription"; }
		static bool CanHoldReferences() { return false; }
		template<class TransferFunction>
		void Transfer(TransferFunction& transfer);
	};

	// Where one packet lies in the compressed audio.
	struct TransferableAudioStreamPacketDescription
	{
		SInt64 mStartOffset = 0;             // byte offset in the compressed audio
		UInt32 mVariableFramesInPacket = 0;  // frames, when the format's frames per packet is 0
		UInt32 mDataByteSize = 0;

		static const char* GetTypeString() { return "AudioClip_AudioStreamPacketDescription"; }
		static bool CanHoldReferences() { return false; }
		template<class TransferFunction>
		void Transfer(TransferFunction& transfer);
	};

	// The clip formats (indices into kFormat).
	enum
	{
		kFormatNone = 0,
		kFormatMono8 = 1,
		kFormatMono16 = 2,
		kFormatStereo8 = 3,
		kFormatStereo16 = 4,
		kFormatVorbis = 5,
	};
	// How a voice plays a clip (GetStreamType).
	enum
	{
		kStreamBuffer = 0,
		kStreamVorbis = 1,
		kStreamDownload = 2,
	};

	// The factory's clip: no data, no download.
	explicit AudioClip(ObjectCreationMode mode) : AudioClip(mode, nullptr) {}
	// A clip that plays from a download: holds a reference on it (when not
	// null) until it is destroyed.
	AudioClip(ObjectCreationMode mode, WWW* www);
	// Stops the voices that play the clip, then frees its buffer and data and
	// lets go of its download.
	~AudioClip() override;

	// The class's start-up hooks; clips need nothing at start-up or shutdown.
	static void InitializeClass() {}
	static void CleanupClass() {}

	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void AwakeFromLoadThreaded() override;
	// A format outside 0 to 5 becomes 0.
	void CheckConsistency() override;

	// 2 for a clip made from a download; 1 for Vorbis that OpenAL cannot take
	// and that is not decoded at load; otherwise 0.
	int GetStreamType() const;
	// The OpenAL buffer holding the clip, made and filled on first use; 0 for
	// a clip that has no buffer and can have none: native audio, a format
	// without an OpenAL format, PCM without a positive frequency or that is
	// not whole frames, or data that fails to decode.
	unsigned GetBufferID();
	// Fills the buffer (when there is one) from the clip's data; false when
	// decoding at load fails.
	bool SetAudioBufferData();
	// Replaces the clip's data with a copy of size bytes and uploads it into
	// the buffer when there is one; marks the clip changed.
	bool SetData(int format, int frequency, int size, float length, const void* data);
	// Gives the clip Ogg Vorbis data; false, leaving the clip as it was, when
	// the data cannot be read.
	bool SetOggVorbis(const void* data, int size);
	// True for a clip without a download; for a download clip, once the
	// download is done (or expected to be done within the ready threshold).
	bool ReadyToPlay() const;

	int GetFormat() const { return m_Format; }
	int GetFrequency() const { return m_Frequency; }
	int GetSize() const { return m_Size; }
	float GetLength() const { return m_Length; }
	bool GetDecompressOnLoad() const { return m_DecompressOnLoad; }
	void SetDecompressOnLoad(bool decompress) { m_DecompressOnLoad = decompress; }
	const UInt8* GetAudioData() const { return m_AudioData.empty() ? nullptr : m_AudioData.data(); }
	WWW* GetStreamData() const { return m_StreamData; }
	bool IsStreamedFromDownload() const { return m_StreamedFromDownload; }
	// The OpenAL buffer made so far (0 when none), without making one.
	unsigned GetExistingBuffer() const { return m_Buffer; }

	// The native music format.
	bool IsAppleNative() const { return m_AppleNative != 0; }
	const TransferableAudioStreamBasicDescription& GetAudioStreamDescription() const { return m_AudioStreamDescription; }
	const std::vector<UInt8>& GetMagicCookie() const { return m_MagicCookie; }
	const std::vector<UInt8>& GetChannelLayout() const { return m_ChannelLayout; }
	const std::vector<TransferableAudioStreamPacketDescription>& GetPacketDescriptions() const { return m_PacketDesc; }
	UInt32 GetMaxPacketSize() const { return m_MaxPacketsize; }
	const std::vector<UInt8>& GetCompressedAudio() const { return m_CompressedAudio; }
	// Gives the clip native audio: the description, the packets, the cookie
	// and the largest packet size; the packets are checked as loading checks
	// them (false, with the native data dropped, when they do not fit).
	bool SetNativeData(const TransferableAudioStreamBasicDescription& description, const std::vector<TransferableAudioStreamPacketDescription>& packets,
		UInt32 maxPacketSize, const std::vector<UInt8>& compressed, const std::vector<UInt8>& magicCookie);

	// The length in seconds and the rate of a clip whose data was given
	// another way (native audio).
	void SetLength(float length, int frequency)
	{
		m_Length = length;
		m_Frequency = frequency;
		SetDirty();
	}

	// The voices set up with the clip (PlayingSource::m_ClipNode).
	List& GetVoices() { return m_Voices; }

private:
	// True when there is no native data (no packets, no bytes, largest
	// packet 0), or when the native packets lie inside the compressed bytes
	// and the largest packet size is positive, covers every packet and is no
	// larger than the bytes; otherwise drops the native data with an error
	// naming the clip.
	bool ValidateNativeData();
	// Whether PCM data can go into a buffer: a positive frequency and whole
	// frames.
	bool HasPlayablePCM() const;
	void StopVoices();

	int m_Format = 0;
	int m_Size = 0; // always the byte count of m_AudioData once loaded
	int m_Frequency = 0;
	float m_Length = 0.0F;
	unsigned m_Buffer = 0;
	std::vector<UInt8> m_AudioData;
	bool m_DecompressOnLoad = false;
	bool m_StreamedFromDownload = false;
	WWW* m_StreamData = nullptr;
	int m_ReadyThreshold = -1;
	int m_AppleNative = 0;
	TransferableAudioStreamBasicDescription m_AudioStreamDescription;
	std::vector<UInt8> m_MagicCookie;
	std::vector<UInt8> m_ChannelLayout;
	std::vector<TransferableAudioStreamPacketDescription> m_PacketDesc;
	UInt32 m_MaxPacketsize = 0;
	std::vector<UInt8> m_CompressedAudio;
	List m_Voices;
};

// A value stored as another basic type (a UInt32 as "UInt32", which the
// transfer functions know as unsigned long; an int as "SInt32"); an absent
// field keeps the value.
template<class Stored, class TransferFunction, class T>
void TransferAs(TransferFunction& transfer, T& value, const char* name, int metaFlags = 0)
{
	Stored stored = static_cast<Stored>(value);
	transfer.Transfer(stored, name, metaFlags);
	value = static_cast<T>(stored);
}

// A typeless block of bytes: its count, the bytes, padding to 4. Reading
// replaces the bytes with the stored ones (the readers bound the count by
// the bytes left).
template<class TransferFunction>
void TransferByteBlock(TransferFunction& transfer, std::vector<UInt8>& bytes, const char* name)
{
	int size = static_cast<int>(bytes.size());
	int position = 0;
	transfer.TransferTypeless(&size, &position, name, 0);
	if (transfer.IsReading())
		resize_trimmed(bytes, static_cast<size_t>(size > 0 ? size : 0));
	transfer.TransferTypelessData(position, 0, static_cast<int>(bytes.size()), bytes.empty() ? nullptr : bytes.data(), 0);
}

template<class TransferFunction>
void AudioClip::TransferableAudioStreamBasicDescription::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(mSampleRate, "mSampleRate");
	TransferAs<unsigned long>(transfer, mFormatID, "mFormatID");
	TransferAs<unsigned long>(transfer, mFormatFlags, "mFormatFlags");
	TransferAs<unsigned long>(transfer, mBytesPerPacket, "mBytesPerPacket");
	TransferAs<unsigned long>(transfer, mFramesPerPacket, "mFramesPerPacket");
	TransferAs<unsigned long>(transfer, mBytesPerFrame, "mBytesPerFrame");
	TransferAs<unsigned long>(transfer, mChannelsPerFrame, "mChannelsPerFrame");
	TransferAs<unsigned long>(transfer, mBitsPerChannel, "mBitsPerChannel");
	TransferAs<unsigned long>(transfer, mReserved, "mReserved");
}

template<class TransferFunction>
void AudioClip::TransferableAudioStreamPacketDescription::Transfer(TransferFunction& transfer)
{
	TransferAs<long long>(transfer, mStartOffset, "mStartOffset");
	TransferAs<unsigned long>(transfer, mVariableFramesInPacket, "mVariableFramesInPacket");
	TransferAs<unsigned long>(transfer, mDataByteSize, "mDataByteSize");
}
