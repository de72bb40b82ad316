#pragma once
// Test and fuzz helper: an audio clip's stored form written field by field
// in either byte order (the engine writes only its own), and the version-1
// form that named the frequency "m_Freq".
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Utilities/Types.h"

// Writes stored values in field order, in the machine's byte order or the
// opposite one.
struct StoredBytesWriter
{
	bool swapped;
	std::vector<UInt8> bytes;

	template<class T>
	void Value(T value)
	{
		UInt8 raw[sizeof(T)];
		std::memcpy(raw, &value, sizeof(T));
		for (size_t i = 0; i < sizeof(T); ++i)
			bytes.push_back(raw[swapped ? sizeof(T) - 1 - i : i]);
	}
	void Align()
	{
		while (bytes.size() % 4 != 0)
			bytes.push_back(0);
	}
	void Block(const std::vector<UInt8>& data, bool overstated)
	{
		Value(overstated ? static_cast<SInt32>(0x7fff0000) : static_cast<SInt32>(data.size()));
		bytes.insert(bytes.end(), data.begin(), data.end());
		Align();
	}
};

struct StoredClip
{
	std::string name = "clip";
	int format = AudioClip::kFormatMono16;
	float length = 0.5F;
	int frequency = 44100;
	bool decompressOnLoad = false;
	std::vector<UInt8> audioData;
	int appleNative = 0;
	AudioClip::TransferableAudioStreamBasicDescription description;
	std::vector<UInt8> cookie;
	std::vector<UInt8> layout;
	std::vector<AudioClip::TransferableAudioStreamPacketDescription> packets;
	UInt32 maxPacketSize = 0;
	std::vector<UInt8> compressed;
	// The stored field whose count is written as 0x7fff0000 instead of its
	// true count (" m_PacketDesc" or the name of a block); null: none.
	const char* overstatedCount = nullptr;

	// A native clip of count packets of 4 to 8 bytes, back to back.
	static StoredClip Native(int count)
	{
		StoredClip stored;
		stored.format = AudioClip::kFormatNone;
		stored.appleNative = 1;
		stored.description.mSampleRate = 44100.0;
		stored.description.mFormatID = 0x2e6d7033; // '.mp3'
		stored.description.mFramesPerPacket = 1152;
		stored.description.mChannelsPerFrame = 2;
		stored.cookie = { 9, 8, 7 };
		for (int i = 0; i < count; ++i)
		{
			AudioClip::TransferableAudioStreamPacketDescription packet;
			packet.mStartOffset = static_cast<SInt64>(stored.compressed.size());
			packet.mDataByteSize = static_cast<UInt32>(4 + i % 5);
			for (UInt32 b = 0; b < packet.mDataByteSize; ++b)
				stored.compressed.push_back(static_cast<UInt8>(i * 16 + b));
			stored.packets.push_back(packet);
			stored.maxPacketSize = std::max(stored.maxPacketSize, packet.mDataByteSize);
		}
		return stored;
	}

	std::vector<UInt8> Bytes(bool swapped) const
	{
		StoredBytesWriter out { swapped, {} };
		out.Block(std::vector<UInt8>(name.begin(), name.end()), Overstated("m_Name"));
		out.Value(static_cast<SInt32>(format));
		out.Value(length);
		out.Value(static_cast<SInt32>(frequency));
		out.Value(static_cast<SInt32>(audioData.size()));
		out.bytes.push_back(decompressOnLoad ? 1 : 0);
		out.Align();
		// 16-bit samples are stored in the file's byte order.
		std::vector<UInt8> samples = audioData;
		if (swapped && (format == AudioClip::kFormatMono16 || format == AudioClip::kFormatStereo16))
			for (size_t i = 0; i + 1 < samples.size(); i += 2)
				std::swap(samples[i], samples[i + 1]);
		out.Block(samples, Overstated("audio data"));
		out.Value(static_cast<SInt32>(appleNative));
		out.Value(description.mSampleRate);
		for (UInt32 field : { description.mFormatID, description.mFormatFlags, description.mBytesPerPacket, description.mFramesPerPacket, description.mBytesPerFrame,
				 description.mChannelsPerFrame, description.mBitsPerChannel, description.mReserved })
			out.Value(field);
		out.Block(cookie, Overstated("magic cookie data"));
		out.Block(layout, Overstated("channel layout data"));
		out.Value(Overstated(" m_PacketDesc") ? 0x7fff0000 : static_cast<SInt32>(packets.size()));
		for (const AudioClip::TransferableAudioStreamPacketDescription& packet : packets)
		{
			out.Value(packet.mStartOffset);
			out.Value(packet.mVariableFramesInPacket);
			out.Value(packet.mDataByteSize);
		}
		out.Value(maxPacketSize);
		out.Block(compressed, Overstated("comressed audio data"));
		return out.bytes;
	}

private:
	bool Overstated(const char* field) const { return overstatedCount != nullptr && std::strcmp(overstatedCount, field) == 0; }
};

// An audio source's stored record (after the component's game object and
// the behaviour's enabled byte), and a listener's (those two only).
struct StoredSource
{
	UInt8 enabled = 1;
	SInt32 clipFileID = 0;
	SInt32 clipPathID = 0;
	bool playOnAwake = true;
	float volume = 1.0F;
	float pitch = 1.0F;
	float minVolume = 0.0F;
	float maxVolume = 1.0F;
	float rolloff = 0.1F;
	bool loop = false;

	std::vector<UInt8> Bytes(bool swapped) const
	{
		StoredBytesWriter out { swapped, {} };
		out.Value(SInt32(0));
		out.Value(SInt32(0));
		out.bytes.push_back(enabled);
		out.Align();
		out.Value(clipFileID);
		out.Value(clipPathID);
		out.bytes.push_back(playOnAwake ? 1 : 0);
		out.Align();
		for (float value : { volume, pitch, minVolume, maxVolume, rolloff })
			out.Value(value);
		out.bytes.push_back(loop ? 1 : 0);
		return out.bytes;
	}

	static std::vector<UInt8> ListenerBytes(UInt8 enabled) { return { 0, 0, 0, 0, 0, 0, 0, 0, enabled, 0, 0, 0 }; }
};

// A version-1 clip: "m_Freq" for the frequency, and nothing after the audio
// data.
struct OldStoredClip
{
	std::string name = "old";
	long format = AudioClip::kFormatMono8;
	float length = 0.25F;
	int frequency = 11025;
	int size = 4;
	bool decompressOnLoad = false;

	static const char* GetTypeString() { return "AudioClip"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(name, "m_Name");
		transfer.Transfer(format, "m_Format");
		transfer.Transfer(length, "m_Length");
		transfer.Transfer(frequency, "m_Freq");
		transfer.Transfer(size, "m_Size");
		transfer.Transfer(decompressOnLoad, "m_DecompressOnLoad");
		transfer.Align();
		std::vector<UInt8> data = { 1, 2, 3, 4 };
		TransferByteBlock(transfer, data, "audio data");
	}
};
