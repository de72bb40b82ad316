/*
 * Turns a synthesised signal into audio clip data, either as an MP3 stream or as raw 16-bit PCM.
 * For MP3, EncodeMp3 runs LAME over the clamped 16-bit samples and overwrites the stream's first
 * frame with LAME's Info frame. PacketizeMp3 then walks the bytes frame by frame, using
 * FrameLength on each header, and describes one packet per frame. FillClipWithMp3 calls the two in
 * that order, stops at the first failure and logs its reason, and otherwise hands the stream,
 * packets and largest packet to the clip. FillClipWithLinearPCM needs no encoder and describes
 * each sample frame as its own packet.
 */
#include "Tools/DataBuilder/Music.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "External/AudioQueue/AudioQueue.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace Music
{
namespace
{
// The bit rates of layer III in kbit/s by index: MPEG-1, then MPEG-2 and 2.5.
const int kBitRates[2][15] = {
	{ 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 },
	{ 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },
};
// The sample rates by index: MPEG-1, MPEG-2, MPEG-2.5.
const int kSampleRates[3][3] = { { 44100, 48000, 32000 }, { 22050, 24000, 16000 }, { 11025, 12000, 8000 } };

// The length of the layer III frame whose header starts at header; 0 when
// it is no such header.
size_t FrameLength(const UInt8* header)
{
	// Rejects bytes that lack the frame sync bits or whose layer field is not layer III, so the
	// walk in PacketizeMp3 stops on anything else.
	if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0 || ((header[1] >> 1) & 3) != 1)
		return 0;
	const int version = (header[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
	const int bitRateIndex = header[2] >> 4;
	const int sampleRateIndex = (header[2] >> 2) & 3;
	// Version 1 has no row in kSampleRates, bit rate index 15 and sample rate index 3 fall outside
	// the tables, and bit rate index 0 gives a zero rate, so all of them return 0.
	if (version == 1 || bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3)
		return 0;
	const bool mpeg1 = version == 3;
	const int sampleRate = kSampleRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][sampleRateIndex];
	const int bitRate = kBitRates[mpeg1 ? 0 : 1][bitRateIndex] * 1000;
	const int padding = (header[2] >> 1) & 1;
	// E.g. MPEG-1 at 128 kbit/s and 44,100 Hz: 144 * 128000 / 44100 = 417 after integer division,
	// or 418 with the padding bit set.
	return static_cast<size_t>((mpeg1 ? 144 : 72) * bitRate / sampleRate + padding);
}
}

bool EncodeMp3(const Synth::Signal& signal, std::vector<UInt8>* stream, std::string* error)
{
	lame_global_flags* lame = lame_init();
	if (lame == nullptr)
	{
		*error = "LAME could not start";
		return false;
	}
	// Input and output rates match, so LAME is not asked to resample; a rate it cannot take fails
	// in lame_init_params below.
	lame_set_in_samplerate(lame, signal.frequency);
	lame_set_out_samplerate(lame, signal.frequency);
	lame_set_num_channels(lame, signal.channels);
	lame_set_mode(lame, signal.channels == 2 ? JOINT_STEREO : MONO);
	lame_set_VBR(lame, vbr_default);
	lame_set_VBR_quality(lame, 2.0F);
	// With the VBR tag on, LAME leaves room at the start of the stream, which
	// lame_get_lametag_frame fills at the end.
	lame_set_bWriteVbrTag(lame, 1);
	lame_set_write_id3tag_automatic(lame, 0);
	if (lame_init_params(lame) < 0)
	{
		// Every failure path after lame_init closes the encoder before returning.
		lame_close(lame);
		*error = "LAME refuses the signal's rate or channels";
		return false;
	}

	// Each sample is clamped to [-1, 1] before scaling, so overshoot saturates instead of
	// wrapping; e.g. 0.5 gives 16383.5, which lrint rounds to the even 16384, and 1.3 gives 32767.
	std::vector<SInt16> pcm(signal.samples.size());
	for (size_t i = 0; i < pcm.size(); ++i)
		pcm[i] = static_cast<SInt16>(std::lrint(std::min(1.0F, std::max(-1.0F, signal.samples[i])) * 32767.0F));
	const int frames = static_cast<int>(signal.Frames());
	// The output buffer is sized from the frame count plus fixed headroom for the flush; e.g.
	// 44,100 frames give 55,125 + 7,200 + 16,384 = 78,709 bytes.
	stream->assign(static_cast<size_t>(frames) * 5 / 4 + 7200 + 4 * 4096, 0);
	// Stereo samples go in interleaved; mono passes the same buffer as both channel arguments.
	int written = signal.channels == 2 ? lame_encode_buffer_interleaved(lame, pcm.data(), frames, stream->data(), static_cast<int>(stream->size()))
									   : lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, stream->data(), static_cast<int>(stream->size()));
	if (written >= 0)
	{
		// The flush appends the frames the encoder still holds right after the encoded bytes, in
		// the space that is left.
		const int flushed = lame_encode_flush(lame, stream->data() + written, static_cast<int>(stream->size()) - written);
		written = flushed >= 0 ? written + flushed : flushed;
	}
	if (written < 0)
	{
		lame_close(lame);
		*error = "LAME failed to encode";
		return false;
	}
	// Trimming to the bytes written leaves no zero tail, which PacketizeMp3 would reject as a
	// partial frame.
	stream->resize(static_cast<size_t>(written));
	// The stream begins with an empty frame that the final Info frame
	// replaces.
	UInt8 tag[4096];
	// The tag is fetched before lame_close because it comes from the encoder's state.
	const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
	lame_close(lame);
	// The tag must fit both the local buffer and the stream whose start it overwrites.
	if (tagSize == 0 || tagSize > sizeof(tag) || tagSize > stream->size())
	{
		*error = "LAME wrote no Info frame";
		return false;
	}
	std::copy(tag, tag + tagSize, stream->begin());
	return true;
}

// An empty stream yields no packets and returns true. Any stray byte, including a trailing partial
// frame, fails the whole stream, so on success the packets tile it exactly from 0 to its end.
bool PacketizeMp3(const std::vector<UInt8>& stream, std::vector<AudioClip::TransferableAudioStreamPacketDescription>* packets, UInt32* maxPacketSize,
	std::string* error)
{
	packets->clear();
	*maxPacketSize = 0;
	for (size_t at = 0; at < stream.size();)
	{
		// Four bytes must remain before FrameLength reads a header; fewer count as no frame.
		const size_t length = at + 4 <= stream.size() ? FrameLength(&stream[at]) : 0;
		if (length == 0 || length > stream.size() - at)
		{
			*error = Format("no whole MPEG layer III frame at byte %zu of %zu", at, stream.size());
			return false;
		}
		AudioClip::TransferableAudioStreamPacketDescription packet;
		packet.mStartOffset = static_cast<SInt64>(at);
		// Left at 0 because the frame count per packet comes from the description's
		// mFramesPerPacket.
		packet.mVariableFramesInPacket = 0;
		packet.mDataByteSize = static_cast<UInt32>(length);
		packets->push_back(packet);
		*maxPacketSize = std::max(*maxPacketSize, packet.mDataByteSize);
		at += length;
	}
	return true;
}
}

bool FillClipWithMp3(AudioClip& clip, const Synth::Signal& signal)
{
	std::vector<UInt8> stream;
	std::vector<AudioClip::TransferableAudioStreamPacketDescription> packets;
	UInt32 maxPacketSize = 0;
	std::string error;
	if (!Music::EncodeMp3(signal, &stream, &error) || !Music::PacketizeMp3(stream, &packets, &maxPacketSize, &error))
	{
		ErrorString("The music '" + clip.GetName() + "' could not be made: " + error);
		return false;
	}
	AudioClip::TransferableAudioStreamBasicDescription description;
	description.mSampleRate = signal.frequency;
	description.mFormatID = kAudioFormatMPEGLayer3;
	// 1152 for the MPEG-1 rates in kSampleRates (32,000 Hz and up), 576 for the MPEG-2 and 2.5
	// rates.
	description.mFramesPerPacket = signal.frequency >= 32000 ? 1152 : 576;
	description.mChannelsPerFrame = static_cast<UInt32>(signal.channels);
	clip.SetNativeData(description, packets, maxPacketSize, stream, std::vector<UInt8>());
	clip.SetLength(static_cast<float>(signal.Seconds()), signal.frequency);
	return true;
}

void FillClipWithLinearPCM(AudioClip& clip, const Synth::Signal& signal)
{
	const std::vector<UInt8> bytes = Synth::ToPCM16(signal);
	// Two bytes per channel, so stereo gives 4-byte packets and packet i starts at byte i * 4.
	const UInt32 frameBytes = 2 * static_cast<UInt32>(signal.channels);
	std::vector<AudioClip::TransferableAudioStreamPacketDescription> packets(signal.Frames());
	for (size_t i = 0; i < packets.size(); ++i)
	{
		packets[i].mStartOffset = static_cast<SInt64>(i * frameBytes);
		packets[i].mDataByteSize = frameBytes;
	}
	AudioClip::TransferableAudioStreamBasicDescription description;
	description.mSampleRate = signal.frequency;
	description.mFormatID = kAudioFormatLinearPCM;
	description.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
	description.mBytesPerPacket = frameBytes;
	description.mFramesPerPacket = 1;
	description.mBytesPerFrame = frameBytes;
	description.mChannelsPerFrame = static_cast<UInt32>(signal.channels);
	description.mBitsPerChannel = 16;
	// All packets have the same size, so that size is also the largest packet.
	clip.SetNativeData(description, packets, frameBytes, bytes, std::vector<UInt8>());
	clip.SetLength(static_cast<float>(signal.Seconds()), signal.frequency);
}
