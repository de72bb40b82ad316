// Decoding music: one audio-queue buffer of 39 MP3 packets (about one
// second of a synthesised stereo tone, encoded by the data builder's
// encoder at VBR quality 2):
//
// - QueueBuffer: our audio queue takes the buffer (AudioQueueEnqueueBuffer:
//   mpg123 decodes the packets, the PCM goes into an OpenAL buffer queued on
//   the queue's source), then drops it again with an immediate stop, which
//   also restarts the decoder, so every iteration decodes the same packets
//   from the same state.
// - DirectReference: mpg123 decodes the same packets into a PCM area,
//   restarted before each iteration.
// Items are packets: the time per item is the time per packet.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <mpg123.h>

#include "External/AudioQueue/AudioQueue.h"
#include "Tools/DataBuilder/Music.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"

namespace
{
const int kPackets = 39;

// The encoded tone's packets 1 to 39 (after the Info frame), back to back,
// with their descriptions.
struct EncodedSecond
{
	EncodedSecond()
	{
		InitializeObjectModelForTests();
		const Synth::Signal tone = Synth::Sine(440.0, 2.0, 0.5);
		std::vector<UInt8> stream;
		std::vector<AudioClip::TransferableAudioStreamPacketDescription> all;
		UInt32 maxPacket = 0;
		std::string error;
		if (!Music::EncodeMp3(Synth::Stereo(tone, Synth::Sine(660.0, 2.0, 0.5)), &stream, &error) || !Music::PacketizeMp3(stream, &all, &maxPacket, &error))
			return;
		for (int i = 1; i <= kPackets; ++i)
		{
			const AudioClip::TransferableAudioStreamPacketDescription& packet = all[static_cast<size_t>(i)];
			packets.push_back({ static_cast<SInt64>(bytes.size()), 0, packet.mDataByteSize });
			bytes.insert(bytes.end(), stream.begin() + packet.mStartOffset, stream.begin() + packet.mStartOffset + packet.mDataByteSize);
		}
		format = { 44100.0, kAudioFormatMPEGLayer3, 0, 0, 1152, 0, 2, 0, 0 };
	}

	std::vector<UInt8> bytes;
	std::vector<AudioStreamPacketDescription> packets;
	AudioStreamBasicDescription format {};
};

const EncodedSecond& Second()
{
	static const EncodedSecond second;
	return second;
}

void QueueBuffer(benchmark::State& state)
{
	const EncodedSecond& second = Second();
	AudioQueueRef queue = nullptr;
	AudioQueueBufferRef buffer = nullptr;
	if (AudioQueueNewOutput(&second.format, nullptr, nullptr, CFRunLoopGetCurrent(), kCFRunLoopCommonModes, 0, &queue) != 0 ||
		AudioQueueAllocateBuffer(queue, static_cast<UInt32>(second.bytes.size()), &buffer) != 0)
	{
		state.SkipWithError("no audio queue");
		return;
	}
	std::memcpy(buffer->mAudioData, second.bytes.data(), second.bytes.size());
	buffer->mAudioDataByteSize = static_cast<UInt32>(second.bytes.size());
	for (auto _ : state)
	{
		AudioQueueEnqueueBuffer(queue, buffer, kPackets, second.packets.data());
		AudioQueueStop(queue, true);
	}
	state.SetItemsProcessed(state.iterations() * kPackets);
	state.counters["frames"] = static_cast<double>(AudioQueueGetDecodedFrames(queue)) / static_cast<double>(state.iterations());
	AudioQueueDispose(queue, true);
}
BENCHMARK(QueueBuffer);

void DirectReference(benchmark::State& state)
{
	const EncodedSecond& second = Second();
	mpg123_init();
	mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
	mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
	mpg123_format_none(decoder);
	mpg123_format(decoder, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
	std::vector<unsigned char> pcm(static_cast<size_t>(kPackets + 2) * 1152 * 4);
	size_t frames = 0;
	for (auto _ : state)
	{
		mpg123_open_feed(decoder);
		size_t filled = 0;
		for (const AudioStreamPacketDescription& packet : second.packets)
		{
			const unsigned char* input = second.bytes.data() + packet.mStartOffset;
			size_t inputSize = packet.mDataByteSize;
			int result;
			do
			{
				size_t done = 0;
				result = mpg123_decode(decoder, input, inputSize, pcm.data() + filled, pcm.size() - filled, &done);
				filled += done;
				input = nullptr;
				inputSize = 0;
			} while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
		}
		frames += filled / 4;
		benchmark::DoNotOptimize(pcm.data());
	}
	state.SetItemsProcessed(state.iterations() * kPackets);
	state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
	mpg123_delete(decoder);
}
BENCHMARK(DirectReference);
}
