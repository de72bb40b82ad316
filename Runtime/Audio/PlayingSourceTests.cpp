// Voices: the pool of OpenAL sources, clean pooled sources, and streamed
// voices over a test decoder that yields a tone (the engine has no Vorbis
// decoder): refills, looping, underruns, the end of a stream, decoder
// errors, the streaming thread and allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/Audio/VorbisStream.h"
#include "Tests/AllocationCounting.h"

namespace
{
// A 16-bit mono 441 Hz tone at 44.1 kHz of totalBytes bytes, handed out at
// most chunk bytes per read; a read at or past errorAt fails.
class ToneDecoder : public VorbisDecoder
{
public:
	ToneDecoder(int totalBytes, int chunk, int errorAt, int* rewinds) : m_Total(totalBytes), m_Chunk(chunk), m_ErrorAt(errorAt), m_Rewinds(rewinds) {}

	int Read(char* buffer, int size, int*) override
	{
		if (m_ErrorAt >= 0 && m_Position >= m_ErrorAt)
			return -1;
		const int count = std::min({ size, m_Chunk, m_Total - m_Position }) & ~1;
		for (int i = 0; i < count; i += 2)
		{
			const int sample = (m_Position + i) / 2;
			const SInt16 value = static_cast<SInt16>(std::lrint(12000.0 * std::sin(6.283185307179586 * 441.0 * sample / 44100.0)));
			std::memcpy(buffer + i, &value, 2);
		}
		m_Position += count;
		return count;
	}
	void Rewind() override
	{
		m_Position = 0;
		++*m_Rewinds;
	}
	double GetTimePosition() const override { return m_Position / 2 / 44100.0; }
	void SetTimePosition(double seconds) override { m_Position = std::min(m_Total, static_cast<int>(seconds * 44100.0) * 2); }

private:
	int m_Total;
	int m_Chunk;
	int m_ErrorAt;
	int* m_Rewinds;
	int m_Position = 0;
};

class ToneDecoderService : public VorbisDecoderInterface
{
public:
	VorbisDecoder* Open(const UInt8*, int, int* format, int* frequency) override
	{
		*format = AL_FORMAT_MONO16;
		*frequency = 44100;
		return new ToneDecoder(totalBytes, chunk, errorAt, &rewinds);
	}

	int totalBytes = 44100 * 2;
	int chunk = 1 << 20;
	int errorAt = -1;
	int rewinds = 0;
};

class PlayingSourceTest : public AudioTest
{
protected:
	void SetUp() override
	{
		AudioTest::SetUp();
		Service<VorbisDecoderInterface>::Install(&m_Decoder);
	}
	void TearDown() override
	{
		Service<VorbisDecoderInterface>::Install(nullptr);
		AudioTest::TearDown();
	}

	// A clip that streams through the test decoder.
	AudioClip& StreamClip()
	{
		AudioClip& clip = DataClip(AudioClip::kFormatVorbis, 44100, { 'O', 'g', 'g', 'S' }, 1.0F);
		EXPECT_EQ(AudioClip::kStreamVorbis, clip.GetStreamType());
		return clip;
	}

	static int BufferBytes(unsigned buffer)
	{
		ALint size = -1;
		alGetBufferi(buffer, AL_SIZE, &size);
		return size;
	}

	// The pooled source holds nothing, is not looping and waits at its start.
	void ExpectClean(unsigned source)
	{
		EXPECT_EQ(0, SourceInt(source, AL_BUFFER));
		EXPECT_EQ(0, SourceInt(source, AL_BUFFERS_QUEUED));
		EXPECT_EQ(AL_FALSE, SourceInt(source, AL_LOOPING));
		EXPECT_EQ(AL_INITIAL, SourceInt(source, AL_SOURCE_STATE));
		EXPECT_EQ(source, AudioManager::m_ReusableOpenALSourceIDs.back());
	}

	ToneDecoderService m_Decoder;
};

TEST_F(PlayingSourceTest, SourcesAreReusedLastInFirstOut)
{
	AudioClip& clip = ToneClip(440.0, 0.1);
	PlayingSource a;
	PlayingSource b;
	ASSERT_TRUE(a.Setup(&clip, false));
	ASSERT_TRUE(b.Setup(&clip, false));
	const unsigned sourceA = a.GetSource();
	const unsigned sourceB = b.GetSource();
	ASSERT_NE(sourceA, sourceB);
	a.Cleanup();
	b.Cleanup();
	EXPECT_EQ(0u, a.GetSource());

	PlayingSource next;
	PlayingSource after;
	ASSERT_TRUE(next.Setup(&clip, false));
	ASSERT_TRUE(after.Setup(&clip, false));
	EXPECT_EQ(sourceB, next.GetSource());
	EXPECT_EQ(sourceA, after.GetSource());
	next.Cleanup();
	after.Cleanup();
}

TEST_F(PlayingSourceTest, ASetupWithoutAClipTakesNoSource)
{
	const size_t pooled = AudioManager::m_ReusableOpenALSourceIDs.size();
	PlayingSource voice;
	EXPECT_FALSE(voice.Setup(nullptr, true));
	EXPECT_EQ(0u, voice.GetSource());
	EXPECT_EQ(pooled, AudioManager::m_ReusableOpenALSourceIDs.size());
}

// Whatever a voice did, its source goes back to the pool with nothing
// attached or queued and not looping; a streamed voice's buffers are gone.
TEST_F(PlayingSourceTest, ACleanedUpVoicePoolsItsSourceClean)
{
	for (bool streamed : { false, true })
	{
		SCOPED_TRACE(streamed ? "streamed" : "buffer");
		AudioClip& clip = streamed ? StreamClip() : ToneClip(440.0, 0.1);
		PlayingSource voice;
		ASSERT_TRUE(voice.Setup(&clip, true));
		voice.SetLooping(true);
		voice.Play();
		Render(kFrameSamples);
		const unsigned source = voice.GetSource();
		const std::vector<unsigned> buffers(voice.GetStreamBuffers(), voice.GetStreamBuffers() + PlayingSource::kStreamBufferCount);
		voice.Cleanup();
		ExpectClean(source);
		for (unsigned buffer : buffers)
			EXPECT_FALSE(buffer != 0 && alIsBuffer(buffer)) << buffer;
	}
}

TEST_F(PlayingSourceTest, LoopingIsOpenALsForBuffersAndTheReadersForStreams)
{
	AudioClip& tone = ToneClip(440.0, 0.1);
	PlayingSource buffered;
	ASSERT_TRUE(buffered.Setup(&tone, false));
	buffered.SetLooping(true);
	EXPECT_EQ(AL_TRUE, SourceInt(buffered.GetSource(), AL_LOOPING));

	PlayingSource streamed;
	ASSERT_TRUE(streamed.Setup(&StreamClip(), false));
	streamed.SetLooping(true);
	EXPECT_TRUE(streamed.GetLoop());
	EXPECT_EQ(AL_FALSE, SourceInt(streamed.GetSource(), AL_LOOPING));
	buffered.Cleanup();
	streamed.Cleanup();
}

TEST_F(PlayingSourceTest, AVoiceNeverPlayedIsNeverReleasedByItsEnd)
{
	AudioClip& clip = ToneClip(440.0, 0.02);
	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&clip, false));
	Render(kFrameSamples * 3);
	EXPECT_FALSE(voice.CleanupIfStopped());
	EXPECT_NE(0u, voice.GetSource());

	voice.Play();
	Render(kFrameSamples * 3);
	EXPECT_FALSE(voice.IsPlaying());
	EXPECT_TRUE(voice.CleanupIfStopped());
	EXPECT_EQ(0u, voice.GetSource());
}

// A looping stream shorter than a buffer is rewound once per buffer: the
// first buffer holds it, then it again from its start; each later buffer
// finds it at its end, rewinds and holds it once.
TEST_F(PlayingSourceTest, AShortLoopingStreamRewindsOncePerBuffer)
{
	m_Decoder.totalBytes = 1000;
	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&StreamClip(), true));
	EXPECT_EQ(PlayingSource::kStreamBufferCount, m_Decoder.rewinds);
	EXPECT_EQ(PlayingSource::kStreamBufferCount, SourceInt(voice.GetSource(), AL_BUFFERS_QUEUED));
	EXPECT_EQ(2000, BufferBytes(voice.GetStreamBuffers()[0]));
	EXPECT_EQ(1000, BufferBytes(voice.GetStreamBuffers()[1]));
	EXPECT_EQ(1000, BufferBytes(voice.GetStreamBuffers()[2]));
	voice.Cleanup();
}

// The mix refills streams as it renders: a stream with enough data plays on
// without a gap.
TEST_F(PlayingSourceTest, AStreamPlaysWithoutAGap)
{
	m_Decoder.totalBytes = 44100 * 2;
	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&StreamClip(), false));
	voice.Play();
	const StereoSound sound = RenderSeconds(0.9);
	EXPECT_TRUE(voice.IsPlaying());
	for (size_t start = 0; start + 441 <= sound.Frames(); start += 441)
		EXPECT_GT(ChannelRms(sound, 0, start, 441), 0.05) << "at frame " << start;
	EXPECT_NEAR(441.0, ZeroCrossingFrequency(sound, 0, 0, sound.Frames()), 3.0);
	voice.Cleanup();
}

// A stream that gives too little to fill its queue runs dry inside one
// piece of the mix: the source stops, the voice still counts as playing,
// and its end-of-frame check starts it again.
TEST_F(PlayingSourceTest, AnUnderrunRelaunchesTheStream)
{
	m_Decoder.totalBytes = 50;
	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&StreamClip(), true));
	voice.Play();
	Render(kAudioMixPieceFrames);
	ASSERT_EQ(AL_STOPPED, SourceInt(voice.GetSource(), AL_SOURCE_STATE));
	EXPECT_TRUE(voice.IsPlaying()) << "stopped with data left";

	testing::internal::CaptureStdout();
	EXPECT_FALSE(voice.CleanupIfStopped());
	EXPECT_EQ("Relaunching Vorbis sound\n", testing::internal::GetCapturedStdout());
	EXPECT_EQ(AL_PLAYING, SourceInt(voice.GetSource(), AL_SOURCE_STATE));
	voice.Cleanup();
}

// A stream that ends, or whose decoder fails, is released once its queue
// has played out.
TEST_F(PlayingSourceTest, AStreamThatEndsOrFailsIsReleasedWhenItHasPlayedOut)
{
	for (bool failing : { false, true })
	{
		SCOPED_TRACE(failing ? "decoder error" : "end of stream");
		m_Decoder.totalBytes = 100000;
		m_Decoder.errorAt = failing ? 40000 : -1;
		PlayingSource voice;
		ASSERT_TRUE(voice.Setup(&StreamClip(), false));
		voice.Play();
		RenderSeconds(0.3);
		EXPECT_TRUE(voice.IsPlaying());
		EXPECT_FALSE(voice.CleanupIfStopped());
		RenderSeconds(1.0);
		EXPECT_FALSE(voice.IsPlaying());
		EXPECT_TRUE(voice.CleanupIfStopped());
		EXPECT_EQ(0u, voice.GetSource());
	}
}

TEST_F(PlayingSourceTest, TheStreamingThreadStartsWithTheFirstStreamAndStopsForAPause)
{
	if (PlayingSource::IsStreamingThreadNeeded())
		GTEST_SKIP() << "a stream was set up earlier in this process";
	PlayingSource::SetPauseStreaming(false);
	EXPECT_FALSE(PlayingSource::IsStreamingThreadRunning()) << "no stream yet";

	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&StreamClip(), true));
	EXPECT_TRUE(PlayingSource::IsStreamingThreadRunning());
	PlayingSource::SetPauseStreaming(true);
	EXPECT_FALSE(PlayingSource::IsStreamingThreadRunning());
	PlayingSource::SetPauseStreaming(false);
	EXPECT_TRUE(PlayingSource::IsStreamingThreadRunning());
	voice.Cleanup();
}

TEST_F(PlayingSourceTest, RefillsAllocateNothing)
{
	m_Decoder.totalBytes = 1 << 30;
	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&StreamClip(), true));
	voice.Play();
	StereoSound warm = Render(kFrameSamples);
	std::vector<SInt16> samples(static_cast<size_t>(kFrameSamples) * 2);
	BeginCountingAllocations();
	for (int frame = 0; frame < 60; ++frame)
		RenderAudioMix(samples.data(), kFrameSamples);
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_TRUE(voice.IsPlaying());
	voice.Cleanup();
}
}
