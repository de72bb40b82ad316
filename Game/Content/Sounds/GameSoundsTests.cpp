#include "Game/Content/Sounds/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/AudioQueue/AudioQueue.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/Content/SceneAssets.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/Music.h"

namespace
{
using namespace GameSounds;

// The 16-bit samples of a signal as stored, in [-1, 1].
std::vector<double> Stored(const Synth::Signal& signal)
{
	const std::vector<UInt8> pcm = Synth::ToPCM16(signal);
	std::vector<double> samples(pcm.size() / 2);
	for (size_t i = 0; i < samples.size(); ++i)
		samples[i] = static_cast<SInt16>(pcm[2 * i] | (pcm[2 * i + 1] << 8)) / 32768.0;
	return samples;
}

double Rms(const std::vector<double>& samples, size_t from, size_t count)
{
	double sum = 0.0;
	const size_t end = std::min(samples.size(), from + count);
	for (size_t i = from; i < end; ++i)
		sum += samples[i] * samples[i];
	return end > from ? std::sqrt(sum / static_cast<double>(end - from)) : 0.0;
}

double Decibels(double level)
{
	return 20.0 * std::log10(std::max(level, 1e-12));
}

// Every effect, checked as a person would judge a recording: its length,
// no clipping, not silent at its start, no offset, and, for a loop, no
// step where the end joins the start.
TEST(GameSoundsTest, EveryEffectHasItsLengthLevelsAndSeams)
{
	for (const Effect& effect : Effects())
	{
		SCOPED_TRACE(effect.name);
		const Synth::Signal signal = effect.make();
		ASSERT_EQ(signal.channels, 1);
		ASSERT_EQ(signal.frequency, kEffectFrequency);
		const std::vector<double> samples = Stored(signal);
		ASSERT_FALSE(samples.empty());
		EXPECT_NEAR(signal.Seconds(), effect.seconds, effect.seconds * 0.1);
		double peak = 0.0;
		double sum = 0.0;
		for (double sample : samples)
		{
			peak = std::max(peak, std::fabs(sample));
			sum += sample;
		}
		EXPECT_LE(Decibels(peak), -1.0);
		EXPECT_GT(Decibels(Rms(samples, 0, kEffectFrequency / 10)), -30.0);
		EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 0.005);
		if (effect.loops)
		{
			EXPECT_LT(std::fabs(samples.front() - samples.back()), 0.01);
		}
	}
}

// No effect is a copy of another: the correlation of any two (over the
// length of the shorter) stays at or below 0.9.
TEST(GameSoundsTest, NoTwoEffectsAreCopies)
{
	std::vector<std::vector<double>> stored;
	for (const Effect& effect : Effects())
		stored.push_back(Stored(effect.make()));
	for (size_t a = 0; a < stored.size(); ++a)
		for (size_t b = a + 1; b < stored.size(); ++b)
		{
			const size_t length = std::min(stored[a].size(), stored[b].size());
			double ab = 0.0, aa = 0.0, bb = 0.0;
			for (size_t i = 0; i < length; ++i)
			{
				ab += stored[a][i] * stored[b][i];
				aa += stored[a][i] * stored[a][i];
				bb += stored[b][i] * stored[b][i];
			}
			EXPECT_LE(std::fabs(ab) / std::sqrt(aa * bb), 0.9) << Effects()[a].name << " and " << Effects()[b].name;
		}
}

// The loudest 50 ms of the samples (their RMS level), in dBFS: the peak
// level a listener hears. Every effect's sample peak is brought to the same
// value, so the sample peak alone does not tell a blast from a click.
double PeakLevel(const std::vector<double>& samples)
{
	const size_t window = kEffectFrequency / 20;
	double loudest = 0.0;
	for (size_t from = 0; from + window <= samples.size(); from += window / 4)
		loudest = std::max(loudest, Rms(samples, from, window));
	return Decibels(loudest);
}

const Effect& FindEffect(const std::string& name)
{
	for (const Effect& effect : Effects())
	{
		if (name == effect.name)
			return effect;
	}
	ADD_FAILURE() << "no effect " << name;
	return Effects().front();
}

// Weapon B plays one of its two shot sounds a shot: both are blasts, as
// loud as each other (peak levels within 2 dB) and as loud as a blast
// (above -8 dBFS); neither is a quiet click.
TEST(GameSoundsTest, TheShotgunsTwoShotSoundsAreBlastsOfOneLevel)
{
	const double first = PeakLevel(Stored(FindEffect("shotSoundB1").make()));
	const double second = PeakLevel(Stored(FindEffect("shotSoundB2").make()));
	EXPECT_NEAR(first, second, 2.0);
	EXPECT_GT(first, -8.0);
	EXPECT_GT(second, -8.0);
}

// A second build makes the same bytes.
TEST(GameSoundsTest, TheSameRecipesGiveTheSameBytes)
{
	for (const Effect& effect : Effects())
		EXPECT_EQ(Synth::ToPCM16(effect.make()), Synth::ToPCM16(effect.make())) << effect.name;
	for (const Track& track : Tracks())
		EXPECT_EQ(Synth::ToPCM16(track.make()), Synth::ToPCM16(track.make())) << track.name;
}

// The music: 44,100 Hz, the title 32 s and the game about 64 s, not
// clipping, and the end running on into the start (no larger step at the
// join than the track takes anywhere else).
TEST(GameSoundsTest, TheTracksHaveTheirLengthsAndJoinEndToStart)
{
	const double lengths[2] = { 32.0, 64.0 };
	ASSERT_EQ(Tracks().size(), 2U);
	for (size_t t = 0; t < 2; ++t)
	{
		SCOPED_TRACE(Tracks()[t].name);
		const Synth::Signal signal = Tracks()[t].make();
		EXPECT_EQ(signal.frequency, kMusicFrequency);
		EXPECT_NEAR(signal.Seconds(), lengths[t], lengths[t] * 0.02);
		const std::vector<double> samples = Stored(signal);
		double largestStep = 0.0;
		double peak = 0.0;
		for (size_t i = 1; i < samples.size(); ++i)
		{
			largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
			peak = std::max(peak, std::fabs(samples[i]));
		}
		EXPECT_LE(Decibels(peak), -1.0);
		EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep);
		EXPECT_GT(Decibels(Rms(samples, 0, samples.size())), -30.0);
	}
}

// Each track as the game stores it (an MP3 music clip) through the engine's
// streaming path, our audio queue: one pass decodes to the track's length
// within 50 ms, and the next pass follows it frame for frame (the queue's
// loop enqueues the same bytes again), so the loop has no gap.
TEST(GameSoundsTest, TheTracksStreamToTheirLengthAndLoopWithoutAGap)
{
	InitializeObjectModelForTests();
	if (GetAudioOutputContext() == nullptr)
	{
		SetAudioOutputKind(kAudioOutputLoopback);
		ASSERT_TRUE(OpenAudioOutput());
	}
	for (const Track& track : Tracks())
	{
		SCOPED_TRACE(track.name);
		const Synth::Signal signal = track.make();
		AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip));
		ASSERT_TRUE(FillClipWithMp3(*clip, signal));
		const AudioStreamBasicDescription format = GetStreamDescription(*clip);
		AudioQueueRef queue = nullptr;
		ASSERT_EQ(0, AudioQueueNewOutput(&format, nullptr, nullptr, CFRunLoopGetCurrent(), kCFRunLoopCommonModes, 0, &queue));
		const std::vector<UInt8>& bytes = clip->GetCompressedAudio();
		std::vector<AudioStreamPacketDescription> packets;
		for (const AudioClip::TransferableAudioStreamPacketDescription& packet : clip->GetPacketDescriptions())
			packets.push_back({ packet.mStartOffset, packet.mVariableFramesInPacket, packet.mDataByteSize });
		UInt64 passFrames = 0;
		for (int pass = 1; pass <= 2; ++pass)
		{
			AudioQueueBufferRef buffer = nullptr;
			ASSERT_EQ(0, AudioQueueAllocateBuffer(queue, static_cast<UInt32>(bytes.size()), &buffer));
			std::memcpy(buffer->mAudioData, bytes.data(), bytes.size());
			buffer->mAudioDataByteSize = static_cast<UInt32>(bytes.size());
			ASSERT_EQ(0, AudioQueueEnqueueBuffer(queue, buffer, static_cast<UInt32>(packets.size()), packets.data()));
			if (pass == 1)
			{
				passFrames = AudioQueueGetDecodedFrames(queue);
				EXPECT_NEAR(static_cast<double>(passFrames) / kMusicFrequency, clip->GetLength(), 0.05);
			}
			else
			{
				EXPECT_EQ(2 * passFrames, AudioQueueGetDecodedFrames(queue));
			}
		}
		EXPECT_EQ(0, AudioQueueDispose(queue, true));
		DestroyObject(clip);
	}
}

// The sources as the game's player script takes them: the "Sounds" object
// at the listener's place holds a source for each of Playercontrol's sound
// fields, none playing on awake, and every field is set by its name; the
// player's own footstep source waits likewise.
class GameSoundSourcesTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		m_File = &m_Builder.AddFile("scene", "scene");
		ASSERT_TRUE(m_Builder.LoadScriptAssemblies({ "VorlanGame.dll" }));
	}

	DataBuilder m_Builder;
	ContentFile* m_File = nullptr;
};

TEST_F(GameSoundSourcesTest, EveryFieldOfThePlayersScriptGetsItsSource)
{
	Vorlan::GameObject& listener = m_Builder.CreateGameObject("Listener", nullptr);
	Vorlan::GameObject& player = m_Builder.CreateGameObject("Player", nullptr);
	MonoScript* script = m_Builder.Create<MonoScript>();
	script->Init("", 0, "Playercontrol", "VorlanGame.dll", false);
	script->SetName("Playercontrol");
	m_File->Add(*script);
	Vorlan::Component* playercontrol = Content::AddScript(m_Builder, player, *script);
	ASSERT_NE(nullptr, playercontrol);
	const std::map<std::string, Shader*> noShaders;
	SceneAssets assets(*m_File, noShaders);
	const std::map<std::string, AudioClip*> clips = MakeClips(assets);
	EXPECT_EQ(Effects().size() + Tracks().size(), clips.size());

	const std::map<std::string, AudioSource*> sources = AddSoundsObject(m_Builder, listener, clips);
	ASSERT_EQ(kScriptSourceCount, sources.size());
	for (const auto& source : sources)
	{
		EXPECT_EQ(clips.at(source.first), source.second->GetAudioClip()) << source.first;
		EXPECT_FALSE(source.second->GetPlayOnAwake()) << source.first;
		EXPECT_EQ(&Content::GetTransform(listener), Content::GetTransform(*source.second->GetGameObject()).GetParent()) << source.first;
	}
	EXPECT_TRUE(SetSoundFields(*playercontrol, sources));

	AudioSource* footstep = AddFootstepSource(player, clips);
	ASSERT_NE(nullptr, footstep);
	EXPECT_EQ(clips.at(kFootstepSound), footstep->GetAudioClip());
	EXPECT_FALSE(footstep->GetPlayOnAwake());
}

// The synthesiser's parts: filters pass and stop what they should, pink
// noise falls toward the treble, a loop joins where it is smoothest.
double GainAt(double hertz, void (*filter)(Synth::Signal&))
{
	Synth::Signal tone = Synth::Sine(hertz, 1.0, 0.5, 22050);
	filter(tone);
	const std::vector<double> samples(tone.samples.begin() + 11025, tone.samples.end());
	return Rms(samples, 0, samples.size()) / (0.5 / std::sqrt(2.0));
}

TEST(SynthTest, FiltersPassAndStopTheirBands)
{
	struct Case
	{
		const char* name;
		void (*filter)(Synth::Signal&);
		double hertz;
		double low, high; // the gain's bounds
	};
	const Case cases[] = {
		{ "one-pole low-pass, far below", [](Synth::Signal& s) { Synth::OnePoleLowPass(s, 1000.0); }, 100.0, 0.95, 1.01 },
		{ "one-pole low-pass, at the cutoff", [](Synth::Signal& s) { Synth::OnePoleLowPass(s, 1000.0); }, 1000.0, 0.6, 0.8 },
		{ "one-pole high-pass, far below", [](Synth::Signal& s) { Synth::OnePoleHighPass(s, 1000.0); }, 50.0, 0.0, 0.1 },
		{ "biquad low-pass, two octaves above", [](Synth::Signal& s) { Synth::BiquadFilter(s, Synth::Biquad::kLowPass, 1000.0, 0.707); }, 4000.0, 0.0, 0.08 },
		{ "biquad high-pass, two octaves below", [](Synth::Signal& s) { Synth::BiquadFilter(s, Synth::Biquad::kHighPass, 1000.0, 0.707); }, 250.0, 0.0, 0.08 },
		{ "biquad band-pass, at the centre", [](Synth::Signal& s) { Synth::BiquadFilter(s, Synth::Biquad::kBandPass, 1000.0, 4.0); }, 1000.0, 0.97, 1.03 },
		{ "biquad band-pass, an octave off", [](Synth::Signal& s) { Synth::BiquadFilter(s, Synth::Biquad::kBandPass, 1000.0, 4.0); }, 2000.0, 0.0, 0.2 },
		{ "formant, at the first formant",
			[](Synth::Signal& s) { Synth::FormantFilter(s, { 700.0, 1200.0, 2600.0, 1.0, 0.0, 0.0 }, { 700.0, 1200.0, 2600.0, 1.0, 0.0, 0.0 }); }, 700.0, 0.9,
			1.1 },
		{ "formant, between the formants",
			[](Synth::Signal& s) { Synth::FormantFilter(s, { 700.0, 2600.0, 4000.0, 1.0, 1.0, 1.0 }, { 700.0, 2600.0, 4000.0, 1.0, 1.0, 1.0 }); }, 1500.0, 0.0,
			0.35 },
	};
	for (const Case& c : cases)
	{
		const double gain = GainAt(c.hertz, c.filter);
		EXPECT_GE(gain, c.low) << c.name;
		EXPECT_LE(gain, c.high) << c.name;
	}
}

TEST(SynthTest, PinkNoiseFallsTowardTheTrebleAndFollowsItsSeed)
{
	const Synth::Signal pink = Synth::PinkNoise(2.0, 0.5, 7, 22050);
	// Power in the octave 3.2-6.4 kHz against 100-200 Hz: white noise gives
	// 32 (the bandwidths' ratio), pink noise about 1.
	auto octave = [&](double from) {
		Synth::Signal band = pink;
		Synth::BiquadFilter(band, Synth::Biquad::kBandPass, from * 1.414, 1.4);
		const std::vector<double> samples(band.samples.begin(), band.samples.end());
		return Rms(samples, 0, samples.size());
	};
	const double ratio = std::pow(octave(3200.0) / octave(100.0), 2.0);
	EXPECT_GT(ratio, 0.4);
	EXPECT_LT(ratio, 2.5);
	EXPECT_EQ(Synth::ToPCM16(pink), Synth::ToPCM16(Synth::PinkNoise(2.0, 0.5, 7, 22050)));
	EXPECT_NE(Synth::ToPCM16(pink), Synth::ToPCM16(Synth::PinkNoise(2.0, 0.5, 8, 22050)));
}

TEST(SynthTest, EnvelopesShapeTheLevel)
{
	Synth::Signal adsr = Synth::Sine(0.0, 1.0, 0.0, 1000);
	for (float& s : adsr.samples)
		s = 1.0F;
	Synth::ADSR(adsr, 0.1, 0.1, 0.5, 0.2);
	EXPECT_NEAR(adsr.samples[50], 0.5, 0.01); // half way up
	EXPECT_NEAR(adsr.samples[150], 0.75, 0.01); // half way down to the sustain
	EXPECT_NEAR(adsr.samples[500], 0.5, 0.001); // sustained
	EXPECT_NEAR(adsr.samples[900], 0.25, 0.01); // half released
	Synth::Signal decay = Synth::Sine(0.0, 1.0, 0.0, 1000);
	for (float& s : decay.samples)
		s = 1.0F;
	Synth::Decay(decay, 0.1);
	EXPECT_NEAR(decay.samples[100], std::exp(-1.0), 0.001);
	Synth::Signal loud = Synth::Sine(10.0, 1.0, 3.0, 1000);
	Synth::SoftLimit(loud, 0.5);
	for (float s : loud.samples)
		EXPECT_LT(std::fabs(s), 0.5F);
}

TEST(SynthTest, ALoopJoinsItsEndToItsStartSmoothly)
{
	Synth::Signal noise = Synth::Noise(1.5, 0.8, 3, 22050);
	Synth::OnePoleLowPass(noise, 300.0);
	const Synth::Signal loop = Synth::MakeLoop(noise, 1.0, 0.5);
	ASSERT_EQ(loop.samples.size(), 22050U);
	float largest = 0.0F;
	for (size_t i = 1; i < loop.samples.size(); ++i)
		largest = std::max(largest, std::fabs(loop.samples[i] - loop.samples[i - 1]));
	const float seam = std::fabs(loop.samples.front() - loop.samples.back());
	EXPECT_LT(seam, largest * 0.05F);
}
}
