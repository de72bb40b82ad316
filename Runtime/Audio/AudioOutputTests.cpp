// The loopback mix: what a clip sounds like when rendered, when it starts
// following game time, that the same inputs give the same samples, and the
// WAV file the headless player writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/Audio/WavFileWriter.h"
#include "Tests/TemporaryFolder.h"

namespace
{
class AudioOutputTest : public AudioTest
{
};

const double kOnsetThreshold = 0.02;

// A 0.2 s clip of 440 Hz sounds at 440 Hz for 0.2 s.
TEST_F(AudioOutputTest, AToneSoundsAtItsPitchForItsLength)
{
	AudioClip& clip = ToneClip(440.0, 0.2);
	PlayingSource voice;
	ASSERT_TRUE(voice.Setup(&clip, false));
	voice.Play();
	const StereoSound sound = RenderSeconds(0.5);
	const size_t onset = FindOnset(sound, 0, kOnsetThreshold);
	const size_t end = FindEnd(sound, 0, kOnsetThreshold);
	ASSERT_NE(kNoFrame, onset);
	EXPECT_LE(onset, static_cast<size_t>(kFrameSamples));
	EXPECT_NEAR(0.2 * kAudioMixFrequency, static_cast<double>(end - onset), kFrameSamples);
	EXPECT_NEAR(440.0, ZeroCrossingFrequency(sound, 0, onset + 441, 4410 + 2205), 5.0);
	EXPECT_NEAR(440.0, ZeroCrossingFrequency(sound, 1, onset + 441, 4410 + 2205), 5.0);
	EXPECT_NEAR(ChannelRms(sound, 0, onset, end - onset), ChannelRms(sound, 1, onset, end - onset), 1e-3) << "centred";
	voice.Cleanup();
}

// Following the game clock: two clips started in frames whose game times
// are 0.5 s apart start 0.5 s apart in the mix, whatever the frame rate.
// Each frame starts its sounds, then renders up to its time, so a sound
// starts where the previous frame's mix ended; the first frame, at time 0,
// renders nothing, so a sound of the first frame starts with those of the
// second (one frame late against the others).
TEST_F(AudioOutputTest, ClipsStartedHalfASecondApartSoundHalfASecondApart)
{
	for (int framesPerSecond : { 60, 120, 30 })
	{
		SCOPED_TRACE(framesPerSecond);
		StereoSound sound;
		AudioMixRecorder recorder([](const SInt16* samples, int frames, void* user) { static_cast<StereoSound*>(user)->Append(samples, frames); }, &sound);
		AudioClip& clip = ToneClip(440.0, 0.1);
		PlayingSource a;
		PlayingSource b;
		ASSERT_TRUE(a.Setup(&clip, false));
		ASSERT_TRUE(b.Setup(&clip, false));
		for (int frame = 0; frame <= framesPerSecond + 1; ++frame)
		{
			if (frame == 1)
				a.Play();
			if (frame == 1 + framesPerSecond / 2)
				b.Play();
			recorder.AdvanceTo(static_cast<double>(frame) / framesPerSecond);
		}
		EXPECT_EQ(static_cast<UInt64>(std::llround(kAudioMixFrequency * (framesPerSecond + 1.0) / framesPerSecond)), recorder.GetRenderedFrames());

		const size_t firstOnset = FindOnset(sound, 0, kOnsetThreshold);
		const size_t secondOnset = FindOnset(sound, 0, kOnsetThreshold, firstOnset + kAudioMixFrequency / 4);
		ASSERT_NE(kNoFrame, secondOnset);
		EXPECT_NEAR(0.5 * kAudioMixFrequency, static_cast<double>(secondOnset - firstOnset), 1.0);
		a.Cleanup();
		b.Cleanup();
	}
}

// Game time, not wall time: each call renders the frames due at its time,
// with the remainders of fractional frames carried, and time that runs
// backwards adds nothing.
TEST_F(AudioOutputTest, TheRecorderRendersTheFramesOfTheGameTimeThatPassed)
{
	AudioMixRecorder recorder;
	EXPECT_EQ(0, recorder.AdvanceTo(0.0));
	EXPECT_EQ(735, recorder.AdvanceTo(1.0 / 60.0));
	EXPECT_EQ(368, recorder.AdvanceTo(1.0 / 60.0 + 1.0 / 120.0));
	EXPECT_EQ(367, recorder.AdvanceTo(2.0 / 60.0));
	EXPECT_EQ(0, recorder.AdvanceTo(0.0)) << "a reset";
	EXPECT_EQ(735, recorder.AdvanceTo(1.0 / 60.0));
	EXPECT_EQ(2205u, recorder.GetRenderedFrames());
}

// The same sounds started at the same frames give the same samples, from a
// freshly opened output.
TEST_F(AudioOutputTest, TheSameInputsGiveTheSameSamples)
{
	ExpectTheSameMixTwice(
		[this] {
			AudioClip& tone = ToneClip(440.0, 0.3);
			AudioClip& noise = SignalClip(Synth::Stereo(Synth::Noise(0.2, 0.3, 7), Synth::Sweep(200.0, 900.0, 0.2, 0.4)));
			AudioSource& left = MakeSource(&tone, Vector3f(-2.0F, 0.0F, 1.0F), "left");
			AudioSource& right = MakeSource(&noise, Vector3f(3.0F, 1.0F, -2.0F), "right");
			left.SetPitch(1.37F);
			left.SetLoop(true);
			left.Play();
			StereoSound sound = Render(kFrameSamples * 5);
			right.Play();
			right.PlayOneShot(tone, 0.5F);
			for (int frame = 0; frame < 20; ++frame)
				sound.Append(Render(kFrameSamples).samples.data(), kFrameSamples);
			left.Stop();
			right.Stop();
			right.StopOneShots();
			return sound;
		},
		0.05);
}

// The output the player's start-up opens on a thread of its own, while it
// loads the graphics driver, mixes exactly as one opened when asked.
TEST_F(AudioOutputTest, AnOutputOpenedBesideTheStartUpMixesAlike)
{
	StereoSound mixes[2];
	for (int run = 0; run < 2; ++run)
	{
		SoundEngine_Teardown();
		AudioManager::CleanupClass();
		ASSERT_EQ(nullptr, GetAudioOutputContext());
		if (run == 0)
		{
			BeginOpeningAudioOutput();
			// A second call while the first opening is under way opens nothing more.
			BeginOpeningAudioOutput();
		}
		AudioManager::InitializeClass();
		ASSERT_TRUE(IsAudioMixRendered());
		AudioManager& manager = Own(static_cast<AudioManager*>(CreateManager(ClassID::kAudioManager)));
		GetManagerContext().m_Managers[ManagerContext::kAudioManager] = &manager;
		AudioClip& tone = ToneClip(440.0, 0.2);
		AudioSource& source = MakeSource(&tone, Vector3f(-2.0F, 0.0F, 1.0F), "left");
		source.Play();
		mixes[run] = Render(kFrameSamples * 15);
		source.Stop();
		GetManagerContext().m_Managers[ManagerContext::kAudioManager] = m_Manager;
	}
	EXPECT_GT(ChannelRms(mixes[0], 0, 0, mixes[0].Frames()), 0.05);
	EXPECT_TRUE(mixes[0].samples == mixes[1].samples);
}

TEST_F(AudioOutputTest, TheWavFileHoldsTheMixAsSixteenBitStereo)
{
	TemporaryFolder folder;
	const std::string path = folder.Path() + "/mix.wav";
	StereoSound written;
	for (int i = 0; i < 1000; ++i)
	{
		written.samples.push_back(static_cast<SInt16>(i * 37 - 20000));
		written.samples.push_back(static_cast<SInt16>(-i * 11));
	}
	WavFileWriter writer;
	ASSERT_TRUE(writer.Open(path, kAudioMixFrequency, 2));
	ASSERT_TRUE(writer.Append(written.samples.data(), 400));
	ASSERT_TRUE(writer.Append(written.samples.data() + 800, 600));
	ASSERT_TRUE(writer.Close());

	StereoSound read;
	std::string error;
	ASSERT_TRUE(ReadWavFile(path, &read, &error)) << error;
	EXPECT_EQ(kAudioMixFrequency, read.frequency);
	EXPECT_EQ(written.samples, read.samples);
	std::FILE* file = std::fopen(path.c_str(), "rb");
	std::fseek(file, 0, SEEK_END);
	EXPECT_EQ(44 + 4000, std::ftell(file));
	std::fclose(file);

	EXPECT_FALSE(writer.Open(folder.Path() + "/missing/mix.wav", kAudioMixFrequency, 2));
}
}
