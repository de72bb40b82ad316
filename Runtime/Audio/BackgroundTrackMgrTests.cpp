// The background-music player against a fake audio queue that records
// every call and gives buffers back when the test says so: buffer sizes,
// format comparison, the player's answers without a track, loading,
// starting, pausing, stopping and looping, and tracks that cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Tools/DataBuilder/Music.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A fake queue service: queues are numbers, buffers live here; calls are
// recorded as text; a call can be made to fail once with a status.
class FakeQueues : public AudioQueueServices
{
public:
	struct Queue
	{
		AudioQueueOutputCallback callback = nullptr;
		void* userData = nullptr;
		AudioQueuePropertyListenerProc listener = nullptr;
		void* listenerData = nullptr;
		std::deque<AudioQueueBufferRef> enqueued;
		UInt32 running = 0;
	};

	FakeQueues() { Service<AudioQueueServices>::Install(this); }
	~FakeQueues() override
	{
		Service<AudioQueueServices>::Install(nullptr);
		for (Queue* queue : m_Queues)
			delete queue;
	}

	CFRunLoopRef RunLoopGetCurrent() override { return nullptr; }
	OSStatus NewOutput(const AudioStreamBasicDescription* format, AudioQueueOutputCallback callback, void* userData, CFRunLoopRef, CFStringRef, UInt32,
		AudioQueueRef* outQueue) override
	{
		Record(Format("NewOutput %u", format->mFormatID == kAudioFormatLinearPCM ? 1u : 0u));
		if (Fails("NewOutput"))
			return m_Status;
		Queue* queue = new Queue();
		queue->callback = callback;
		queue->userData = userData;
		m_Queues.push_back(queue);
		*outQueue = reinterpret_cast<AudioQueueRef>(queue);
		return 0;
	}
	OSStatus SetProperty(AudioQueueRef, AudioQueuePropertyID, const void*, UInt32 size) override
	{
		Record(Format("SetProperty %u", size));
		return Fails("SetProperty") ? m_Status : 0;
	}
	OSStatus GetProperty(AudioQueueRef queue, AudioQueuePropertyID, void* data, UInt32*) override
	{
		*static_cast<UInt32*>(data) = Of(queue).running;
		return 0;
	}
	OSStatus AddPropertyListener(AudioQueueRef queue, AudioQueuePropertyID, AudioQueuePropertyListenerProc listener, void* userData) override
	{
		Of(queue).listener = listener;
		Of(queue).listenerData = userData;
		return 0;
	}
	OSStatus SetParameter(AudioQueueRef, AudioQueueParameterID, AudioQueueParameterValue value) override
	{
		Record(Format("Volume %g", value));
		return 0;
	}
	OSStatus AllocateBuffer(AudioQueueRef, UInt32 byteSize, AudioQueueBufferRef* outBuffer) override
	{
		Record(Format("Allocate %u", byteSize));
		if (Fails("AllocateBuffer"))
			return m_Status;
		m_Memory.emplace_back(byteSize, 0);
		m_Buffers.push_back(std::unique_ptr<AudioQueueBuffer>(new AudioQueueBuffer { byteSize, m_Memory.back().data(), 0, nullptr }));
		*outBuffer = m_Buffers.back().get();
		return 0;
	}
	OSStatus EnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer, UInt32 packetCount, const AudioStreamPacketDescription* packets) override
	{
		Record(Format("Enqueue %u packets, %u bytes, %s, first byte %u", packetCount, buffer->mAudioDataByteSize, packets != nullptr ? "described" : "plain",
			buffer->mAudioDataByteSize > 0 ? static_cast<UInt8*>(buffer->mAudioData)[0] : 0u));
		Of(queue).enqueued.push_back(buffer);
		return 0;
	}
	OSStatus Prime(AudioQueueRef, UInt32, UInt32*) override
	{
		Record("Prime");
		return 0;
	}
	OSStatus Start(AudioQueueRef queue, const void*) override
	{
		Record("Start");
		Of(queue).running = 1;
		return 0;
	}
	OSStatus Pause(AudioQueueRef) override
	{
		Record("Pause");
		return Fails("Pause") ? m_Status : 0;
	}
	OSStatus Stop(AudioQueueRef queue, bool immediate) override
	{
		Record(immediate ? "Stop immediate" : "Stop draining");
		if (Fails("Stop"))
			return m_Status;
		if (immediate)
		{
			Of(queue).enqueued.clear();
			Of(queue).running = 0;
		}
		else
			m_Draining = queue;
		return 0;
	}
	OSStatus Flush(AudioQueueRef) override
	{
		Record("Flush");
		return 0;
	}
	OSStatus Dispose(AudioQueueRef queue, bool) override
	{
		Record("Dispose");
		Of(queue).enqueued.clear();
		Of(queue).callback = nullptr;
		return 0;
	}

	// The first enqueued buffer of the latest queue comes back, as after
	// playing it; false when none is enqueued.
	bool ReturnBuffer()
	{
		Queue& queue = *m_Queues.back();
		if (queue.enqueued.empty() || queue.callback == nullptr)
			return false;
		AudioQueueBufferRef buffer = queue.enqueued.front();
		queue.enqueued.pop_front();
		queue.callback(queue.userData, reinterpret_cast<AudioQueueRef>(&queue), buffer);
		return true;
	}

	// A draining queue has played out: it stops and tells its listener.
	void FinishDraining()
	{
		if (m_Draining == nullptr)
			return;
		Queue& queue = Of(m_Draining);
		m_Draining = nullptr;
		queue.enqueued.clear();
		queue.running = 0;
		if (queue.listener != nullptr)
			queue.listener(queue.listenerData, reinterpret_cast<AudioQueueRef>(&queue), kAudioQueueProperty_IsRunning);
	}

	// The calls recorded since the last take.
	std::vector<std::string> Take()
	{
		std::vector<std::string> calls;
		calls.swap(m_Calls);
		return calls;
	}

	void FailNext(const char* call, OSStatus status)
	{
		m_Failing = call;
		m_Status = status;
	}

	size_t QueueCount() const { return m_Queues.size(); }
	size_t Enqueued() const { return m_Queues.empty() ? 0 : m_Queues.back()->enqueued.size(); }

private:
	static Queue& Of(AudioQueueRef queue) { return *reinterpret_cast<Queue*>(queue); }
	void Record(const std::string& call) { m_Calls.push_back(call); }
	bool Fails(const char* call)
	{
		if (m_Failing != call)
			return false;
		m_Failing.clear();
		return true;
	}

	std::vector<Queue*> m_Queues;
	std::vector<std::unique_ptr<AudioQueueBuffer>> m_Buffers;
	std::deque<std::vector<UInt8>> m_Memory;
	std::vector<std::string> m_Calls;
	std::string m_Failing;
	OSStatus m_Status = 0;
	AudioQueueRef m_Draining = nullptr;
};

class BackgroundTrackMgrTest : public AudioTest
{
protected:
	// A native clip of count packets of size bytes each (variable-size
	// packets, as MP3 has), the packets' bytes numbering them; a packet
	// starts every stride bytes (back to back when stride is size).
	AudioClip& PacketClip(int count, UInt32 size, const char* name = "music", UInt32 stride = 0)
	{
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		clip.SetName(name);
		AudioClip::TransferableAudioStreamBasicDescription description;
		description.mSampleRate = 44100.0;
		description.mFormatID = kAudioFormatMPEGLayer3;
		description.mFramesPerPacket = 1152;
		description.mChannelsPerFrame = 2;
		std::vector<AudioClip::TransferableAudioStreamPacketDescription> packets;
		std::vector<UInt8> bytes;
		for (int i = 0; i < count; ++i)
		{
			packets.push_back({ static_cast<SInt64>(bytes.size()), 0, size });
			bytes.insert(bytes.end(), size, static_cast<UInt8>(i));
			bytes.insert(bytes.end(), std::max(stride, size) - size, 0xEE);
		}
		clip.SetNativeData(description, packets, size, bytes, std::vector<UInt8>());
		return clip;
	}

	FakeQueues m_Queues;
};

TEST(CalculateBytesForTime, BuffersHoldHalfASecondWithinTheirBounds)
{
	const struct
	{
		const char* what;
		double sampleRate;
		UInt32 framesPerPacket;
		UInt32 maxPacket;
		UInt32 bytes;
		UInt32 packets;
	} cases[] = {
		{ "AAC-like", 44100.0, 1024, 1536, 33075, 21 },
		{ "our MP3", 44100.0, 1152, 418, 16384, 39 },
		{ "capped", 44100.0, 1152, 4000, 65536, 16 },
		{ "variable frames, huge packets", 44100.0, 0, 70000, 70000, 1 },
		{ "variable frames", 44100.0, 0, 1000, 65536, 65 },
		// A buffer always holds at least one largest packet.
		{ "fixed frames, huge packets", 44100.0, 1152, 100000, 100000, 1 },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		AudioStreamBasicDescription description {};
		description.mSampleRate = c.sampleRate;
		description.mFramesPerPacket = c.framesPerPacket;
		UInt32 bytes = 0;
		UInt32 packets = 0;
		CalculateBytesForTime(description, c.maxPacket, 0.5, &bytes, &packets);
		EXPECT_EQ(c.bytes, bytes);
		EXPECT_EQ(c.packets, packets);
	}
}

TEST(FormatIsEqual, ZerosMatchAnythingAndLinearPCMFlagsAreNormalised)
{
	const auto pcm = [](UInt32 flags, UInt32 channels, UInt32 bits) {
		AudioStreamBasicDescription d {};
		d.mSampleRate = 44100.0;
		d.mFormatID = kAudioFormatLinearPCM;
		d.mFormatFlags = flags;
		d.mChannelsPerFrame = channels;
		d.mBitsPerChannel = bits;
		return d;
	};
	const UInt32 kSigned = kAudioFormatFlagIsSignedInteger;
	const UInt32 kPacked = kAudioFormatFlagIsPacked;
	const UInt32 kFloat = kAudioFormatFlagIsFloat;
	AudioStreamBasicDescription mp3 {};
	mp3.mSampleRate = 44100.0;
	mp3.mFormatID = kAudioFormatMPEGLayer3;
	mp3.mFramesPerPacket = 1152;
	AudioStreamBasicDescription other = mp3;
	other.mSampleRate = 22050.0;
	AudioStreamBasicDescription unknown {};
	const struct
	{
		const char* what;
		AudioStreamBasicDescription a;
		AudioStreamBasicDescription b;
		bool equal;
	} cases[] = {
		{ "the same", mp3, mp3, true },
		{ "another rate", mp3, other, false },
		{ "all zero matches", unknown, mp3, true },
		{ "another format", mp3, pcm(kSigned, 2, 16), false },
		{ "the all-clear bit ignored", pcm(kSigned | kAudioFormatFlagsAreAllClear, 2, 16), pcm(kSigned, 2, 16), true },
		{ "aligned high ignored when both are packed", pcm(kSigned | kPacked | kAudioFormatFlagIsAlignedHigh, 2, 16), pcm(kSigned | kPacked, 2, 16), true },
		{ "aligned high counts otherwise", pcm(kSigned | kAudioFormatFlagIsAlignedHigh, 2, 16), pcm(kSigned, 2, 16), false },
		{ "signed ignored for floats", pcm(kFloat | kSigned, 2, 32), pcm(kFloat, 2, 32), true },
		{ "byte order ignored for packed bytes", pcm(kPacked | kAudioFormatFlagIsBigEndian, 2, 8), pcm(kPacked, 2, 8), true },
		{ "byte order counts for 16 bits", pcm(kPacked | kAudioFormatFlagIsBigEndian, 2, 16), pcm(kPacked, 2, 16), false },
		{ "non-interleaved ignored for mono", pcm(kSigned | kAudioFormatFlagIsNonInterleaved, 1, 16), pcm(kSigned, 1, 16), true },
		{ "non-interleaved counts for stereo", pcm(kSigned | kAudioFormatFlagIsNonInterleaved, 2, 16), pcm(kSigned, 2, 16), false },
		{ "other channels", pcm(kSigned, 1, 16), pcm(kSigned, 2, 16), false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.equal, FormatIsEqual(c.a, c.b));
	}
}

TEST_F(BackgroundTrackMgrTest, WithoutAPlayerThereIsNothingToActOn)
{
	EXPECT_EQ(1, SoundEngine_StartBackgroundMusic());
	EXPECT_EQ(1, SoundEngine_StopBackgroundMusic(0));
	EXPECT_EQ(1, SoundEngine_PauseBackgroundMusic());
	EXPECT_EQ(nullptr, SoundEngine_GetBackgroundMusicClip());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
	EXPECT_TRUE(m_Queues.Take().empty());
}

// A load makes the queue with the master gain set before, allocates three
// buffers of half a second and fills each with the packets that fit,
// described (variable-size packets); it does not start.
TEST_F(BackgroundTrackMgrTest, ALoadPreparesThreeDescribedBuffersWithTheMasterGain)
{
	SoundEngine_SetMasterVolume(0.5F);
	AudioClip& clip = PacketClip(100, 418);
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	EXPECT_EQ(&clip, SoundEngine_GetBackgroundMusicClip());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
	const std::vector<std::string> expected = { "NewOutput 0", "Volume 0.5", "Allocate 16384", "Enqueue 39 packets, 16302 bytes, described, first byte 0",
		"Allocate 16384", "Enqueue 39 packets, 16302 bytes, described, first byte 39", "Allocate 16384",
		"Enqueue 22 packets, 9196 bytes, described, first byte 78" };
	EXPECT_EQ(expected, m_Queues.Take());

	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	EXPECT_EQ(std::vector<std::string>({ "Volume 0.5", "Prime", "Start" }), m_Queues.Take());
	EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying());
	SoundEngine_SetMasterVolume(0.25F);
	EXPECT_EQ(std::vector<std::string>({ "Volume 0.25" }), m_Queues.Take());
}

// Fixed-size packets (linear PCM) are enqueued without descriptions.
TEST_F(BackgroundTrackMgrTest, FixedSizePacketsGetNoDescriptions)
{
	AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
	FillClipWithLinearPCM(clip, Synth::Sine(440.0, 0.1, 0.5));
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	const std::vector<std::string> calls = m_Queues.Take();
	const std::vector<std::string> expected = { "NewOutput 1", "Volume 1", "Allocate 44100", "Enqueue 0 packets, 8820 bytes, plain, first byte 0", "Allocate 44100",
		"Allocate 44100" };
	EXPECT_EQ(expected, calls) << "the clip fits in one buffer";
}

// A looping track goes on from its first packet in the buffer that found it
// exhausted; a non-looping one is read once: when a buffer comes back with
// nothing left, playing ends and the queued buffers play out.
TEST_F(BackgroundTrackMgrTest, ATrackLoopsOrIsReadOnce)
{
	AudioClip& clip = PacketClip(50, 418);
	SoundEngine_SetBackgroundMusicLooping(1);
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	const std::vector<std::string> prepared = m_Queues.Take();
	ASSERT_EQ(8u, prepared.size());
	EXPECT_EQ("Enqueue 11 packets, 4598 bytes, described, first byte 39", prepared[5]) << "the end of the first pass";
	EXPECT_EQ("Enqueue 39 packets, 16302 bytes, described, first byte 0", prepared[7]) << "the second pass, in the buffer that found the end";
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	m_Queues.Take();
	ASSERT_TRUE(m_Queues.ReturnBuffer());
	EXPECT_EQ(std::vector<std::string>({ "Enqueue 11 packets, 4598 bytes, described, first byte 39" }), m_Queues.Take());
	EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying());

	SoundEngine_SetBackgroundMusicLooping(0);
	ASSERT_TRUE(m_Queues.ReturnBuffer());
	EXPECT_EQ(std::vector<std::string>({ "Stop draining" }), m_Queues.Take());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
	// The buffers still queued come back and read nothing: the track is not
	// read again.
	while (m_Queues.ReturnBuffer())
	{
	}
	EXPECT_TRUE(m_Queues.Take().empty());
}

// A clip shorter than the buffers is read to its end while they are
// prepared; it is heard once, and its loop wish, given before the load,
// holds from the first buffer.
TEST_F(BackgroundTrackMgrTest, AShortTrackIsReadOnceOrLoopsFromItsPreparation)
{
	AudioClip& clip = PacketClip(10, 418);
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	EXPECT_EQ(1u, m_Queues.Enqueued()) << "the second and third buffer read nothing";
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	m_Queues.Take();
	ASSERT_TRUE(m_Queues.ReturnBuffer());
	EXPECT_EQ(std::vector<std::string>({ "Stop draining" }), m_Queues.Take());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());

	SoundEngine_SetBackgroundMusicLooping(1);
	AudioClip& looping = PacketClip(10, 418, "looping");
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(looping, 0));
	EXPECT_EQ(3u, m_Queues.Enqueued()) << "every buffer holds the clip from its start";
}

// Pause keeps the track playing (paused); a start goes on where it
// stopped. Stop, then start: a new queue plays from the first packet.
TEST_F(BackgroundTrackMgrTest, PauseStopAndStartAgain)
{
	AudioClip& clip = PacketClip(200, 418);
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	ASSERT_TRUE(m_Queues.ReturnBuffer());
	m_Queues.Take();

	ASSERT_EQ(0, SoundEngine_PauseBackgroundMusic());
	EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying()) << "paused counts as playing";
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	EXPECT_EQ(std::vector<std::string>({ "Pause", "Start" }), m_Queues.Take()) << "the start goes on";
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	EXPECT_TRUE(m_Queues.Take().empty()) << "nothing while playing";

	ASSERT_EQ(0, SoundEngine_StopBackgroundMusic(0));
	EXPECT_EQ(std::vector<std::string>({ "Stop immediate", "Flush" }), m_Queues.Take());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
	EXPECT_EQ(0, SoundEngine_StopBackgroundMusic(0)) << "not playing";
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	const std::vector<std::string> calls = m_Queues.Take();
	ASSERT_GE(calls.size(), 4u);
	EXPECT_EQ("Dispose", calls[0]);
	EXPECT_EQ("NewOutput 0", calls[1]);
	EXPECT_EQ("Enqueue 39 packets, 16302 bytes, described, first byte 0", calls[4]);
	EXPECT_EQ("Start", calls.back());
}

// Packets need not lie back to back: a buffer takes the packets whose bytes
// fit into it, however many of the largest would.
TEST_F(BackgroundTrackMgrTest, ABufferTakesNoMoreBytesThanItHolds)
{
	AudioClip& clip = PacketClip(50, 100, "spread", 1000);
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	const std::vector<std::string> expected = { "NewOutput 0", "Volume 1", "Allocate 16384", "Enqueue 17 packets, 16100 bytes, described, first byte 0",
		"Allocate 16384", "Enqueue 17 packets, 16100 bytes, described, first byte 17", "Allocate 16384",
		"Enqueue 16 packets, 15100 bytes, described, first byte 34" };
	EXPECT_EQ(expected, m_Queues.Take());
}

// A replacing load stops the old track at once and prepares the new one,
// unstarted, from the first track of the new list.
TEST_F(BackgroundTrackMgrTest, AReplacingLoadStopsTheOldTrackAndPreparesTheNew)
{
	AudioClip& title = PacketClip(200, 418, "title");
	AudioClip& game = PacketClip(200, 300, "game");
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(title, 0));
	ASSERT_EQ(0, SoundEngine_StartBackgroundMusic());
	m_Queues.Take();
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(game, 0));
	const std::vector<std::string> calls = m_Queues.Take();
	ASSERT_GE(calls.size(), 4u);
	EXPECT_EQ((std::vector<std::string>({ "Stop immediate", "Flush", "Dispose", "NewOutput 0" })), std::vector<std::string>(calls.begin(), calls.begin() + 4));
	EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "Start")) << "not started";
	EXPECT_EQ(&game, SoundEngine_GetBackgroundMusicClip());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
}

// A list of two tracks read into the second, then replaced by a load: the
// new list is read from its first track.
TEST_F(BackgroundTrackMgrTest, AReplacedListIsReadFromItsFirstTrack)
{
	AudioClip& first = PacketClip(10, 418, "first");
	AudioClip& second = PacketClip(100, 418, "second");
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(first, 0));
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(second, 1));
	ASSERT_EQ(&second, SoundEngine_GetBackgroundMusicClip()) << "the first track was read to its end";
	m_Queues.Take();

	AudioClip& replacement = PacketClip(200, 300, "replacement");
	ASSERT_EQ(0, SoundEngine_LoadBackgroundMusicTrack(replacement, 0));
	EXPECT_EQ(&replacement, SoundEngine_GetBackgroundMusicClip());
	const std::vector<std::string> calls = m_Queues.Take();
	ASSERT_GE(calls.size(), 5u);
	EXPECT_EQ("Enqueue 54 packets, 16200 bytes, described, first byte 0", calls[4]);
	EXPECT_EQ(3u, m_Queues.Enqueued());
}

// Tracks that cannot play: a queue the service refuses, and a clip whose
// packet table was dropped (no largest packet).
TEST_F(BackgroundTrackMgrTest, TracksThatCannotPlayAreReported)
{
	AudioClip& clip = PacketClip(20, 418);
	const OSStatus status = kAudioFormatUnsupportedDataFormatError;
	m_Queues.FailNext("NewOutput", status);
	testing::internal::CaptureStdout();
	EXPECT_EQ(status, SoundEngine_LoadBackgroundMusicTrack(clip, 0));
	EXPECT_EQ(Format("Error creating queue: %d\nError setting up queue: %d\nError preparing track: %d\n", status, status, status), testing::internal::GetCapturedStdout());
	EXPECT_EQ(nullptr, SoundEngine_GetBackgroundMusicClip()) << "the list holds no track";
	EXPECT_EQ(1, SoundEngine_StartBackgroundMusic());

	AudioClip& empty = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
	empty.SetNativeData(clip.GetAudioStreamDescription(), {}, 0, {}, {});
	testing::internal::CaptureStdout();
	EXPECT_EQ(status, SoundEngine_LoadBackgroundMusicTrack(empty, 0));
	EXPECT_EQ(Format("Error setting up queue buffers: %d\nError preparing track: %d\n", status, status), testing::internal::GetCapturedStdout());
}

// A looping track without packets would read nothing for ever: a clip
// that claims a largest packet without having any packets loses the claim
// when it is given its data (with an error naming it), and the player then
// refuses it at load, so nothing is read, queued or looped.
TEST_F(BackgroundTrackMgrTest, ALoopingTrackWithoutPacketsIsRefused)
{
	AudioClip& clip = PacketClip(1, 418);
	AudioClip& silent = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
	silent.SetName("silent");
	EXPECT_FALSE(silent.SetNativeData(clip.GetAudioStreamDescription(), {}, 418, {}, {}));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_NE(std::string::npos, m_Log.Messages()[0].find("'silent'"));
	m_Log.Clear();
	EXPECT_EQ(0u, silent.GetMaxPacketSize());

	SoundEngine_SetBackgroundMusicLooping(1);
	const OSStatus status = kAudioFormatUnsupportedDataFormatError;
	testing::internal::CaptureStdout();
	EXPECT_EQ(status, SoundEngine_LoadBackgroundMusicTrack(silent, 0));
	EXPECT_EQ(Format("Error setting up queue buffers: %d\nError preparing track: %d\n", status, status), testing::internal::GetCapturedStdout());
	EXPECT_EQ(0u, m_Queues.Enqueued());
	EXPECT_EQ(1, SoundEngine_StartBackgroundMusic());
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
}

// The voices of two music clips, as the title and the game switch tracks:
// each acts on the music only while its clip is the player's track.
TEST_F(BackgroundTrackMgrTest, AVoiceActsOnTheMusicOnlyWhileItsClipIsTheTrack)
{
	AudioClip& title = PacketClip(200, 418, "title");
	AudioClip& game = PacketClip(200, 418, "game");
	AudioSource& titleSource = MakeSource(&title, Vector3f(), "title");
	AudioSource& gameSource = MakeSource(&game, Vector3f(), "game");
	titleSource.Play();
	EXPECT_TRUE(titleSource.IsPlaying());
	gameSource.Play();
	EXPECT_EQ(&game, SoundEngine_GetBackgroundMusicClip());
	EXPECT_TRUE(gameSource.IsPlaying());
	EXPECT_FALSE(titleSource.IsPlaying()) << "the game's music is not the title's";
	m_Queues.Take();
	titleSource.Stop();
	titleSource.Pause();
	EXPECT_TRUE(m_Queues.Take().empty());
	EXPECT_TRUE(gameSource.IsPlaying());
	gameSource.SetVolume(0.5F);
	EXPECT_EQ(std::vector<std::string>({ "Volume 0.5" }), m_Queues.Take());
	gameSource.Stop();
	EXPECT_FALSE(gameSource.IsPlaying());
}
}
