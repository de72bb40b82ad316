// Background music through our audio queue on the loopback mix: MP3 tracks
// encoded by the data builder's encoder loop without a gap and decode to
// exactly their length, linear PCM plays sample for sample, the mix is the
// same on every run, a non-looping track is heard once, the listener's
// pause leaves the music alone, and formats the queue cannot play are
// reported.
#include <gtest/gtest.h>

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "External/AudioQueue/AudioQueue.h"
#include "Tools/DataBuilder/Music.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/Audio/WavFileWriter.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/AllocationCounting.h"
#include "Tests/SoundAnalysis.h"
#include "Tests/TemporaryFolder.h"

namespace
{
class BackgroundMusicTest : public AudioTest
{
protected:
	// An MP3 music clip of a stereo tone of the frequency.
	AudioClip& Mp3Clip(double hertz, double seconds, const char* name = "music")
	{
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		clip.SetName(name);
		const Synth::Signal tone = Synth::Sine(hertz, seconds, 0.5);
		EXPECT_TRUE(FillClipWithMp3(clip, Synth::Stereo(tone, tone)));
		return clip;
	}

	// The music is played by a source of the clip, as scripts do.
	AudioSource& PlayMusic(AudioClip& clip, bool loop)
	{
		AudioSource& source = MakeSource(&clip, Vector3f(), clip.GetName());
		source.SetLoop(loop);
		source.Play();
		return source;
	}
};

// The builder's MP3 music: the encoder's frames one packet each, back to
// back over all the bytes, the Info frame first, under a stream description
// of 1,152 frames a packet and variable-size packets.
TEST_F(BackgroundMusicTest, AnMp3ClipHoldsItsEncodersFramesAsPackets)
{
	AudioClip& clip = Mp3Clip(440.0, 2.0);
	EXPECT_TRUE(clip.IsAppleNative());
	EXPECT_FLOAT_EQ(2.0F, clip.GetLength());
	const AudioStreamBasicDescription format = GetStreamDescription(clip);
	EXPECT_EQ(44100.0, format.mSampleRate);
	EXPECT_EQ(kAudioFormatMPEGLayer3, format.mFormatID);
	EXPECT_EQ(1152u, format.mFramesPerPacket);
	EXPECT_EQ(0u, format.mBytesPerPacket);
	EXPECT_EQ(2u, format.mChannelsPerFrame);

	const std::vector<UInt8>& bytes = clip.GetCompressedAudio();
	const std::vector<AudioClip::TransferableAudioStreamPacketDescription>& packets = clip.GetPacketDescriptions();
	ASSERT_GT(packets.size(), 77u) << "2 s are more than 76 frames of 1,152";
	SInt64 end = 0;
	UInt32 largest = 0;
	for (const AudioClip::TransferableAudioStreamPacketDescription& packet : packets)
	{
		EXPECT_EQ(end, packet.mStartOffset);
		end = packet.mStartOffset + packet.mDataByteSize;
		largest = std::max(largest, packet.mDataByteSize);
	}
	EXPECT_EQ(static_cast<SInt64>(bytes.size()), end);
	EXPECT_EQ(largest, clip.GetMaxPacketSize());
	const std::string first(bytes.begin(), bytes.begin() + packets[0].mDataByteSize);
	EXPECT_TRUE(first.find("Xing") != std::string::npos || first.find("Info") != std::string::npos) << "the encoder's Info frame (Xing for VBR)";
	EXPECT_NE(std::string::npos, first.find("LAME")) << "with its delay and padding";
}

// Every pass over a looping track is the track: no 10 ms of the mix falls
// 40 dB below the tone, at the seams either.
TEST_F(BackgroundMusicTest, ALoopingMp3TrackLoopsWithoutAGap)
{
	AudioClip& clip = Mp3Clip(440.0, 2.0);
	AudioSource& source = PlayMusic(clip, true);
	const StereoSound sound = RenderSeconds(5.0);
	EXPECT_TRUE(source.IsPlaying());
	const double tone = ChannelRms(sound, 0, 22050, 44100);
	EXPECT_GT(tone, 0.2);
	const size_t window = 441;
	for (size_t start = window; start + window <= sound.Frames(); start += window)
		EXPECT_GT(ChannelRms(sound, 0, start, window), tone * 0.01) << "the 10 ms from frame " << start;
	EXPECT_NEAR(440.0, ZeroCrossingFrequency(sound, 0, 88200 - 2205, 4410), 5.0) << "across the first seam";
}

// One pass decodes to exactly the signal's frames: the decoder trims the
// encoder's delay and padding, and starts afresh at the next pass.
TEST_F(BackgroundMusicTest, APassDecodesToExactlyTheTracksLength)
{
	AudioClip& clip = Mp3Clip(440.0, 2.0);
	const AudioStreamBasicDescription format = GetStreamDescription(clip);
	AudioQueueRef queue = nullptr;
	ASSERT_EQ(0, AudioQueueNewOutput(&format, nullptr, nullptr, CFRunLoopGetCurrent(), kCFRunLoopCommonModes, 0, &queue));
	const std::vector<UInt8>& bytes = clip.GetCompressedAudio();
	std::vector<AudioStreamPacketDescription> packets;
	for (const AudioClip::TransferableAudioStreamPacketDescription& packet : clip.GetPacketDescriptions())
		packets.push_back({ packet.mStartOffset, packet.mVariableFramesInPacket, packet.mDataByteSize });
	for (int pass = 1; pass <= 2; ++pass)
	{
		AudioQueueBufferRef buffer = nullptr;
		ASSERT_EQ(0, AudioQueueAllocateBuffer(queue, static_cast<UInt32>(bytes.size()), &buffer));
		std::memcpy(buffer->mAudioData, bytes.data(), bytes.size());
		buffer->mAudioDataByteSize = static_cast<UInt32>(bytes.size());
		ASSERT_EQ(0, AudioQueueEnqueueBuffer(queue, buffer, static_cast<UInt32>(packets.size()), packets.data()));
		EXPECT_EQ(static_cast<UInt64>(88200 * pass), AudioQueueGetDecodedFrames(queue));
	}
	EXPECT_EQ(0, AudioQueueDispose(queue, true));
}

// Linear PCM music reaches the mix sample for sample, from the first frame.
TEST_F(BackgroundMusicTest, LinearPCMMusicIsMixedSampleForSample)
{
	AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
	const Synth::Signal signal = Synth::Stereo(Synth::Sine(440.0, 0.5, 0.3), Synth::Sweep(200.0, 2000.0, 0.5, 0.4));
	FillClipWithLinearPCM(clip, signal);
	const std::vector<UInt8> pcm = Synth::ToPCM16(signal);
	PlayMusic(clip, false);
	const StereoSound sound = RenderSeconds(0.6);
	// The mix comes out of OpenAL's limiter a fixed few samples late.
	size_t latency = 0;
	while (latency < 512 && sound.samples[2 * latency] == 0)
		++latency;
	EXPECT_LE(latency, 64u);
	--latency; // the signal's first frame is 0
	int worst = 0;
	for (size_t i = 0; i < pcm.size() / 2; ++i)
	{
		const SInt16 expected = static_cast<SInt16>(pcm[2 * i] | pcm[2 * i + 1] << 8);
		worst = std::max(worst, std::abs(expected - sound.samples[2 * latency + i]));
	}
	EXPECT_LE(worst, 2) << "16 bits through OpenAL's float mix and back";
	EXPECT_LT(ChannelRms(sound, 0, 22050 + 441, 4410 - 441), 1e-4) << "after its end";
}

// MP3 of a constant bit rate whose frames are all one size: its stream
// description gives that size, so the player hands the queue its buffers
// without packet descriptions, and every whole packet of a buffer is
// decoded all the same.
TEST_F(BackgroundMusicTest, FixedSizeMp3PacketsAreHeard)
{
	// 128 kbit/s at 48,000 Hz: every frame, the Info frame too, is 384
	// bytes, none padded.
	const Synth::Signal tone = Synth::Sine(440.0, 1.0, 0.5, 48000);
	const Synth::Signal signal = Synth::Stereo(tone, tone);
	lame_global_flags* lame = lame_init();
	ASSERT_NE(nullptr, lame);
	lame_set_in_samplerate(lame, 48000);
	lame_set_out_samplerate(lame, 48000);
	lame_set_num_channels(lame, 2);
	lame_set_mode(lame, JOINT_STEREO);
	lame_set_VBR(lame, vbr_off);
	lame_set_brate(lame, 128);
	lame_set_bWriteVbrTag(lame, 1);
	lame_set_write_id3tag_automatic(lame, 0);
	ASSERT_GE(lame_init_params(lame), 0);
	std::vector<SInt16> pcm(signal.samples.size());
	for (size_t i = 0; i < pcm.size(); ++i)
		pcm[i] = static_cast<SInt16>(std::lrint(signal.samples[i] * 32767.0F));
	std::vector<UInt8> stream(static_cast<size_t>(signal.Frames()) + 7200 + 16384);
	int written = lame_encode_buffer_interleaved(lame, pcm.data(), static_cast<int>(signal.Frames()), stream.data(), static_cast<int>(stream.size()));
	ASSERT_GE(written, 0);
	const int flushed = lame_encode_flush(lame, stream.data() + written, static_cast<int>(stream.size()) - written);
	ASSERT_GE(flushed, 0);
	stream.resize(static_cast<size_t>(written + flushed));
	UInt8 tag[4096];
	const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
	lame_close(lame);
	ASSERT_EQ(384u, tagSize);
	std::copy(tag, tag + tagSize, stream.begin());

	std::vector<AudioClip::TransferableAudioStreamPacketDescription> packets;
	UInt32 maxPacketSize = 0;
	std::string error;
	ASSERT_TRUE(Music::PacketizeMp3(stream, &packets, &maxPacketSize, &error)) << error;
	ASSERT_EQ(384u, maxPacketSize);
	for (const AudioClip::TransferableAudioStreamPacketDescription& packet : packets)
		ASSERT_EQ(384u, packet.mDataByteSize);
	AudioClip::TransferableAudioStreamBasicDescription description;
	description.mSampleRate = 48000.0;
	description.mFormatID = kAudioFormatMPEGLayer3;
	description.mBytesPerPacket = 384;
	description.mFramesPerPacket = 1152;
	description.mChannelsPerFrame = 2;
	AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
	clip.SetName("constant");
	ASSERT_TRUE(clip.SetNativeData(description, packets, maxPacketSize, stream, std::vector<UInt8>()));
	clip.SetLength(1.0F, 48000);

	PlayMusic(clip, false);
	const StereoSound sound = RenderSeconds(1.0);
	EXPECT_GT(ChannelRms(sound, 0, 4410, 35280), 0.2);
	EXPECT_NEAR(440.0, ZeroCrossingFrequency(sound, 0, 4410, 35280), 5.0);
}

// Packets that hold no bytes decode to nothing: a linear PCM track of
// them is played, silent, to its end.
TEST_F(BackgroundMusicTest, PacketsWithoutBytesPlayAsSilence)
{
	AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
	AudioClip::TransferableAudioStreamBasicDescription description;
	description.mSampleRate = 44100.0;
	description.mFormatID = kAudioFormatLinearPCM;
	description.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
	description.mBytesPerPacket = 2;
	description.mFramesPerPacket = 1;
	description.mBytesPerFrame = 2;
	description.mChannelsPerFrame = 1;
	description.mBitsPerChannel = 16;
	ASSERT_TRUE(clip.SetNativeData(description, { { 0, 0, 0 }, { 0, 0, 0 } }, 2, { 0, 0 }, {}));
	AudioSource& source = PlayMusic(clip, false);
	const StereoSound sound = RenderSeconds(0.2);
	EXPECT_LT(ChannelRms(sound, 0, 0, sound.Frames()), 1e-9);
	EXPECT_FALSE(source.IsPlaying());
}

// A non-looping track is heard once, then the player has stopped.
TEST_F(BackgroundMusicTest, ANonLoopingTrackIsHeardOnce)
{
	AudioClip& clip = Mp3Clip(440.0, 1.0);
	AudioSource& source = PlayMusic(clip, false);
	const StereoSound sound = RenderSeconds(3.0);
	const size_t onset = FindOnset(sound, 0, 0.02);
	const size_t end = FindEnd(sound, 0, 0.02);
	EXPECT_LE(onset, 100u);
	EXPECT_NEAR(44100.0, static_cast<double>(end - onset), 200.0);
	EXPECT_LT(ChannelRms(sound, 0, 44100 + 441, 88200), 1e-4) << "not again";
	EXPECT_FALSE(source.IsPlaying());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
}

// The listener's pause (the audio manager's) pauses sources, not the music:
// it plays through a context of its own.
TEST_F(BackgroundMusicTest, TheListenersPauseLeavesTheMusicPlaying)
{
	AudioClip& music = Mp3Clip(440.0, 2.0);
	AudioClip& tone = ToneClip(1000.0, 2.0);
	PlayMusic(music, true);
	AudioSource& effect = MakeSource(&tone, Vector3f(), "effect");
	effect.Play();
	Render(kFrameSamples * 6);
	m_Manager->SetPause(true);
	Render(kFrameSamples);
	const StereoSound paused = RenderSeconds(0.3);
	EXPECT_FALSE(effect.IsPlaying());
	EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying());
	m_Manager->SetPause(false);
	EXPECT_GT(ChannelRms(paused, 0, 0, paused.Frames()), 0.2) << "the music plays on";
	EXPECT_NEAR(440.0, ZeroCrossingFrequency(paused, 0, 0, paused.Frames()), 5.0) << "the music alone";
}

// The same music started the same way gives the same mix, from a freshly
// opened output: written as the headless player writes it (the mix of each
// 1/60 s frame, following the game clock, into a WAV file), both runs'
// files are the same bytes.
TEST_F(BackgroundMusicTest, TheSameMusicGivesTheSameMix)
{
	AudioClip& clip = Mp3Clip(523.25, 1.0);
	TemporaryFolder folder;
	int run = 0;
	ExpectTheSameMixTwice(
		[&] {
			const std::string path = Format("%s/run%d.wav", folder.Path().c_str(), ++run);
			WavFileWriter writer;
			EXPECT_TRUE(writer.Open(path, kAudioMixFrequency, 2));
			AudioMixRecorder recorder(
				[](const SInt16* samples, int frames, void* user) { static_cast<WavFileWriter*>(user)->Append(samples, frames); }, &writer);
			recorder.AdvanceTo(0.0);
			AudioSource& source = PlayMusic(clip, true);
			for (int frame = 1; frame <= 150; ++frame)
				recorder.AdvanceTo(frame / 60.0);
			// Gone before the output is opened anew: its source's name would
			// not be the new output's.
			DestroyObject(source.GetGameObjectPtr());
			EXPECT_TRUE(writer.Close());
			StereoSound sound;
			std::string error;
			EXPECT_TRUE(ReadWavFile(path, &sound, &error)) << error;
			EXPECT_EQ(110250u, sound.Frames()) << "2.5 s of game time";
			return sound;
		},
		0.1);
	std::ifstream first(folder.Path() + "/run1.wav", std::ios::binary);
	std::ifstream second(folder.Path() + "/run2.wav", std::ios::binary);
	const std::vector<char> firstBytes((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
	const std::vector<char> secondBytes((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
	EXPECT_GT(firstBytes.size(), 110250u * 4);
	EXPECT_TRUE(firstBytes == secondBytes) << "byte-identical WAV files";
}

// A format the queue cannot play: three lines, and nothing plays.
TEST_F(BackgroundMusicTest, AnUnplayableFormatIsReportedAndNothingPlays)
{
	AudioSource& source = MakeSource(&Ima4Clip());
	testing::internal::CaptureStdout();
	source.Play();
	const std::string printed = testing::internal::GetCapturedStdout();
	const int status = kAudioFormatUnsupportedDataFormatError;
	EXPECT_EQ(Format("Error creating queue: %d\nError setting up queue: %d\nError preparing track: %d\n", status, status, status), printed);
	EXPECT_FALSE(source.IsPlaying());
	const StereoSound sound = RenderSeconds(0.2);
	EXPECT_LT(ChannelRms(sound, 0, 0, sound.Frames()), 1e-9);
}

// Buffers that decode to nothing are played at once; their owner fills
// them again as they come back. Each comes back once per run of the run
// loop, so that a run always ends; after an immediate stop none comes back.
TEST_F(BackgroundMusicTest, EachBufferComesBackOncePerRunOfTheRunLoop)
{
	struct Owner
	{
		int callbacks = 0;
		bool refill = true;
	} owner;
	const AudioStreamBasicDescription format = { 44100.0, kAudioFormatMPEGLayer3, 0, 0, 1152, 0, 2, 0, 0 };
	AudioQueueRef queue = nullptr;
	auto callback = [](void* user, AudioQueueRef queue, AudioQueueBufferRef buffer) {
		Owner& owner = *static_cast<Owner*>(user);
		++owner.callbacks;
		if (owner.refill)
			AudioQueueEnqueueBuffer(queue, buffer, 0, nullptr);
	};
	ASSERT_EQ(0, AudioQueueNewOutput(&format, callback, &owner, CFRunLoopGetCurrent(), kCFRunLoopCommonModes, 0, &queue));
	for (int i = 0; i < 3; ++i)
	{
		AudioQueueBufferRef buffer = nullptr;
		ASSERT_EQ(0, AudioQueueAllocateBuffer(queue, 64, &buffer));
		std::memset(buffer->mAudioData, 0x55, 64);
		buffer->mAudioDataByteSize = 64;
		ASSERT_EQ(0, AudioQueueEnqueueBuffer(queue, buffer, 0, nullptr));
	}
	ASSERT_EQ(0, AudioQueueStart(queue, nullptr));
	Render(kAudioMixPieceFrames);
	for (int run = 0; run < 5; ++run)
	{
		owner.callbacks = 0;
		RunAudioQueueRunLoop(CFRunLoopGetCurrent());
		EXPECT_LE(owner.callbacks, 3) << "run " << run;
	}
	EXPECT_EQ(0u, AudioQueueGetDecodedFrames(queue)) << "nothing of that decodes";

	ASSERT_EQ(0, AudioQueueStop(queue, true));
	owner.callbacks = 0;
	Render(kAudioMixPieceFrames);
	RunAudioQueueRunLoop(CFRunLoopGetCurrent());
	EXPECT_EQ(0, owner.callbacks);
	UInt32 running = 1;
	UInt32 size = sizeof(running);
	ASSERT_EQ(0, AudioQueueGetProperty(queue, kAudioQueueProperty_IsRunning, &running, &size));
	EXPECT_EQ(0u, running);
	EXPECT_EQ(0, AudioQueueDispose(queue, true));
}

// A callback that stops its own queue at once ends the delivery: the other
// buffers played in the same run do not come back, and the queue works as
// before when it is filled and started again.
TEST_F(BackgroundMusicTest, AnImmediateStopFromACallbackEndsTheDelivery)
{
	int callbacks = 0;
	const AudioStreamBasicDescription format = { 44100.0, kAudioFormatLinearPCM, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked, 2, 1, 2, 1, 16, 0 };
	auto callback = [](void* user, AudioQueueRef queue, AudioQueueBufferRef) {
		++*static_cast<int*>(user);
		AudioQueueStop(queue, true);
	};
	AudioQueueRef queue = nullptr;
	ASSERT_EQ(0, AudioQueueNewOutput(&format, callback, &callbacks, CFRunLoopGetCurrent(), kCFRunLoopCommonModes, 0, &queue));
	AudioQueueBufferRef buffers[3] = {};
	for (AudioQueueBufferRef& buffer : buffers)
		ASSERT_EQ(0, AudioQueueAllocateBuffer(queue, 64, &buffer));
	for (int round = 0; round < 3; ++round)
	{
		for (AudioQueueBufferRef buffer : buffers)
		{
			std::memset(buffer->mAudioData, 0, 64);
			buffer->mAudioDataByteSize = 64;
			ASSERT_EQ(0, AudioQueueEnqueueBuffer(queue, buffer, 0, nullptr)) << "round " << round;
		}
		ASSERT_EQ(0, AudioQueueStart(queue, nullptr));
		callbacks = 0;
		// The three buffers of 32 frames are played within the piece; the
		// run loop after it gives them back.
		Render(kAudioMixPieceFrames);
		RunAudioQueueRunLoop(CFRunLoopGetCurrent());
		EXPECT_EQ(1, callbacks) << "round " << round;
		UInt32 running = 1;
		UInt32 size = sizeof(running);
		ASSERT_EQ(0, AudioQueueGetProperty(queue, kAudioQueueProperty_IsRunning, &running, &size));
		EXPECT_EQ(0u, running) << "round " << round;
	}
	EXPECT_EQ(0, AudioQueueDispose(queue, true));
}

// Once running, the music's buffers come back and are refilled with no
// allocation.
TEST_F(BackgroundMusicTest, RefillingTheMusicAllocatesNothing)
{
	AudioClip& clip = Mp3Clip(440.0, 2.0);
	PlayMusic(clip, true);
	std::vector<SInt16> samples(static_cast<size_t>(kFrameSamples) * 2);
	for (int frame = 0; frame < 240; ++frame)
		RenderAudioMix(samples.data(), kFrameSamples);
	BeginCountingAllocations();
	for (int frame = 0; frame < 300; ++frame)
	{
		RenderAudioMix(samples.data(), kFrameSamples);
		RunAudioQueueRunLoop(CFRunLoopGetCurrent());
	}
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying());
}

// The music fuzz target's corpus: MP3 and linear PCM tracks, looping or
// not, paused midway or not, and a format the queue cannot play. Rewritten
// by running this disabled test.
class MusicTrackFuzzCorpus : public BackgroundMusicTest
{
protected:
	static std::string CorpusFolder() { return std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/MusicTrack/"; }

	// The input for the clip: the options byte, then the clip's record.
	static std::vector<UInt8> Input(int options, AudioClip& clip)
	{
		std::vector<UInt8> input(1, static_cast<UInt8>(options));
		std::vector<UInt8> record;
		WriteObjectToVector(clip, &record, 0);
		input.insert(input.end(), record.begin(), record.end());
		return input;
	}

	std::vector<std::pair<std::string, std::vector<UInt8>>> Entries()
	{
		AudioClip& mp3 = Mp3Clip(440.0, 0.3);
		AudioClip& pcm = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		FillClipWithLinearPCM(pcm, Synth::Sine(330.0, 0.05, 0.4));
		AudioClip& other = Ima4Clip();
		return {
			{ "mp3", Input(0, mp3) },
			{ "mp3-loop-pause", Input(3, mp3) },
			{ "pcm-loop", Input(1, pcm) },
			{ "pcm-pause", Input(2, pcm) },
			{ "ima4", Input(0, other) },
		};
	}
};

TEST_F(MusicTrackFuzzCorpus, DISABLED_WriteCorpus)
{
	for (const auto& [name, input] : Entries())
	{
		std::ofstream out(CorpusFolder() + name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
		ASSERT_TRUE(out.good()) << name;
	}
}

// The committed corpus holds what its names say: each clip loads whole and
// without a message.
TEST_F(MusicTrackFuzzCorpus, EveryInputLoadsWhole)
{
	for (const auto& [name, expected] : Entries())
	{
		SCOPED_TRACE(name);
		std::ifstream in(CorpusFolder() + name, std::ios::binary);
		const std::vector<UInt8> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		ASSERT_EQ(expected, input);
		std::vector<UInt8> record(input.begin() + 1, input.end());
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		EXPECT_FALSE(StreamedReadObject(clip, record));
		EXPECT_TRUE(clip.IsAppleNative());
		EXPECT_FALSE(clip.GetPacketDescriptions().empty());
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
}
}
