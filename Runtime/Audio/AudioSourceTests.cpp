// Audio sources: the gains, pitch and rolloff they give OpenAL, what the
// listener hears of them in the loopback mix (placement, distance, pitch,
// volume, loops, one-shots), their velocities and update steps, positions in
// seconds, play on awake, scene loads, and their stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/AllocationCounting.h"

namespace
{
class AudioSourceTest : public AudioTest
{
protected:
	static unsigned Own(const AudioSource& source) { return const_cast<AudioSource&>(source).GetPlayingSource().GetSource(); }

	static Vector3f SourceVector(unsigned source, ALenum parameter)
	{
		ALfloat v[3] = { -1.0F, -1.0F, -1.0F };
		alGetSourcefv(source, parameter, v);
		return Vector3f(v[0], v[1], v[2]);
	}

	using AudioTest::Own;
};

// The gain table: the global volume times the source's volume, the
// one-shot's scale on top, and the global volume left out when the source
// ignores it.
TEST_F(AudioSourceTest, GainsFollowTheVolumesAndTheGlobalVolume)
{
	AudioClip& clip = ToneClip(440.0, 1.0);
	m_Manager->SetVolume(0.5F);
	AudioSource& source = PlayingSourceWithOneShot(clip, 0.8F, 0.2F, 0.9F, 0.5F);
	const unsigned voice = Own(source);
	const unsigned oneShot = source.GetOneShots().at(0)->voice.GetSource();
	EXPECT_FLOAT_EQ(0.4F, SourceFloat(voice, AL_GAIN));
	EXPECT_FLOAT_EQ(0.1F, SourceFloat(voice, AL_MIN_GAIN));
	EXPECT_FLOAT_EQ(0.45F, SourceFloat(voice, AL_MAX_GAIN));
	EXPECT_FLOAT_EQ(0.2F, SourceFloat(oneShot, AL_GAIN));

	source.SetIgnoreListenerVolume(true);
	EXPECT_FLOAT_EQ(0.8F, SourceFloat(voice, AL_GAIN));
	EXPECT_FLOAT_EQ(0.4F, SourceFloat(oneShot, AL_GAIN));
	EXPECT_FLOAT_EQ(0.1F, SourceFloat(voice, AL_MIN_GAIN)) << "SetVolume leaves the minimum and maximum";
	EXPECT_FLOAT_EQ(0.45F, SourceFloat(voice, AL_MAX_GAIN));
	source.SetMinVolume(0.3F);
	EXPECT_FLOAT_EQ(0.3F, SourceFloat(voice, AL_MIN_GAIN)) << "SetMinVolume re-applies all three";
	EXPECT_FLOAT_EQ(0.9F, SourceFloat(voice, AL_MAX_GAIN));
	EXPECT_FLOAT_EQ(0.3F, SourceFloat(oneShot, AL_MIN_GAIN));
	source.SetMaxVolume(0.6F);
	EXPECT_FLOAT_EQ(0.6F, SourceFloat(voice, AL_MAX_GAIN));
	EXPECT_FLOAT_EQ(0.8F, SourceFloat(voice, AL_GAIN));
}

TEST_F(AudioSourceTest, PitchIsKeptWithinATenthAndTen)
{
	AudioClip& clip = ToneClip(440.0, 1.0);
	AudioSource& source = MakeSource(&clip);
	source.Play();
	const struct
	{
		float given;
		float kept;
	} cases[] = { { 20.0F, 10.0F }, { 0.0F, 0.1F }, { -3.0F, 0.1F }, { 2.5F, 2.5F }, { std::numeric_limits<float>::quiet_NaN(), 0.1F } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.given);
		source.SetPitch(c.given);
		EXPECT_EQ(c.kept, source.GetPitch());
		EXPECT_EQ(c.kept, SourceFloat(Own(source), AL_PITCH));
	}

	// A stored pitch of 0 loads as 0.1.
	AudioSource& stored = MakeSource(&clip, Vector3f(), "stored");
	stored.SetPitch(3.0F);
	std::vector<UInt8> bytes;
	WriteObjectToVector(stored, &bytes, 0);
	// The stored pitch is the one float of value 3.
	const float three = 3.0F;
	const float zero = 0.0F;
	const std::vector<UInt8>::iterator pitch = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const UInt8*>(&three), reinterpret_cast<const UInt8*>(&three) + 4);
	ASSERT_NE(bytes.end(), pitch);
	std::memcpy(&*pitch, &zero, 4);
	AudioSource& loaded = Own(static_cast<AudioSource*>(Object::Produce(ClassID::kAudioSource)));
	StreamedReadObject(loaded, bytes);
	loaded.CheckConsistency();
	EXPECT_EQ(0.1F, loaded.GetPitch());
}

TEST_F(AudioSourceTest, TheStoredFormHasEightFields)
{
	const TypeTree& tree = GeneratedTypeTree<ClassID::kAudioSource>();
	const std::vector<TypeTree> fields(tree.m_Children.begin(), tree.m_Children.end());
	const char* names[] = { "m_GameObject", "m_Enabled", "m_audioClip", "m_PlayOnAwake", "m_Volume", "m_Pitch", "m_MinVolume", "m_MaxVolume", "m_RolloffFactor", "Loop" };
	ASSERT_EQ(std::size(names), fields.size());
	for (size_t i = 0; i < fields.size(); ++i)
		EXPECT_EQ(names[i], fields[i].m_Name);
	EXPECT_EQ("PPtr<AudioClip>", fields[2].m_Type);

	AudioClip& clip = ToneClip(440.0, 0.1);
	AudioSource& source = MakeSource(&clip);
	source.SetVolume(0.7F);
	source.SetRolloffFactor(0.3F);
	source.SetLoop(true);
	std::vector<UInt8> bytes;
	WriteObjectToVector(source, &bytes, 0);
	AudioSource& loaded = Own(static_cast<AudioSource*>(Object::Produce(ClassID::kAudioSource)));
	StreamedReadObject(loaded, bytes);
	EXPECT_EQ(&clip, loaded.GetAudioClip());
	EXPECT_FALSE(loaded.GetPlayOnAwake());
	EXPECT_FLOAT_EQ(0.7F, loaded.GetVolume());
	EXPECT_FLOAT_EQ(0.3F, loaded.GetRolloffFactor());
	EXPECT_TRUE(loaded.GetLoop());
}

// What the listener at the origin hears.
TEST_F(AudioSourceTest, TheListenerHearsSourcesWhereTheyAre)
{
	AudioClip& clip = ToneClip(440.0, 0.5);
	const double window = 0.3;

	// Two units to the right: the right channel is at least four times
	// louder.
	{
		AudioSource& right = MakeSource(&clip, Vector3f(2.0F, 0.0F, 0.0F));
		right.Play();
		const StereoSound sound = RenderSeconds(window);
		EXPECT_GE(ChannelRms(sound, 1, 0, sound.Frames()), 4.0 * ChannelRms(sound, 0, 0, sound.Frames()));
		right.Stop();
		Render(kFrameSamples);
	}
	// Straight ahead at 11 units against 1, rolloff 0.1: half as loud.
	{
		double rms[2];
		const float distances[] = { 1.0F, 11.0F };
		for (int i = 0; i < 2; ++i)
		{
			AudioSource& ahead = MakeSource(&clip, Vector3f(0.0F, 0.0F, distances[i]));
			ahead.Play();
			const StereoSound sound = RenderSeconds(window);
			rms[i] = ChannelRms(sound, 0, 0, sound.Frames());
			ahead.Stop();
			Render(kFrameSamples);
		}
		EXPECT_NEAR(0.5, rms[1] / rms[0], 0.05);
	}
}

TEST_F(AudioSourceTest, PitchAndVolumeChangeWhatIsHeard)
{
	AudioClip& clip = ToneClip(440.0, 0.4);
	auto play = [&](float pitch, float volume) {
		AudioSource& source = MakeSource(&clip);
		source.SetPitch(pitch);
		source.SetVolume(volume);
		source.Play();
		StereoSound sound = RenderSeconds(0.6);
		source.Stop();
		Render(kFrameSamples);
		return sound;
	};
	const StereoSound normal = play(1.0F, 1.0F);
	const StereoSound fast = play(2.0F, 1.0F);
	const StereoSound quiet = play(1.0F, 0.5F);
	const double threshold = 0.02;
	const size_t normalLength = FindEnd(normal, 0, threshold) - FindOnset(normal, 0, threshold);
	const size_t fastLength = FindEnd(fast, 0, threshold) - FindOnset(fast, 0, threshold);
	EXPECT_NEAR(880.0, ZeroCrossingFrequency(fast, 0, 441, 4410), 10.0);
	EXPECT_NEAR(0.5 * static_cast<double>(normalLength), static_cast<double>(fastLength), kFrameSamples);
	EXPECT_NEAR(0.5, ChannelRms(quiet, 0, 441, 8820) / ChannelRms(normal, 0, 441, 8820), 0.01);
}

TEST_F(AudioSourceTest, ALoopingClipSoundsUntilStopped)
{
	AudioClip& clip = ToneClip(440.0, 0.25);
	AudioSource& source = MakeSource(&clip);
	source.SetLoop(true);
	source.Play();
	RenderSeconds(1.25);
	const StereoSound later = RenderSeconds(0.1);
	EXPECT_GT(ChannelRms(later, 0, 0, later.Frames()), 0.1) << "a second past its length";
	EXPECT_TRUE(source.IsPlaying());
	source.Stop();
	Render(kFrameSamples);
	const StereoSound stopped = Render(kFrameSamples);
	EXPECT_LT(ChannelRms(stopped, 0, 0, stopped.Frames()), 1e-4);
	EXPECT_FALSE(source.IsPlaying());
}

// Two one-shots in a row both sound; the first is dropped when it ends and
// the second keeps its voice.
TEST_F(AudioSourceTest, OneShotsInARowAreAllHeardAndDroppedWhenTheyEnd)
{
	AudioClip& shortClip = ToneClip(440.0, 0.1);
	AudioClip& longClip = ToneClip(660.0, 0.5);
	AudioSource& source = MakeSource(&shortClip);
	source.PlayOneShot(shortClip, 1.0F);
	source.PlayOneShot(longClip, 1.0F);
	ASSERT_EQ(2u, source.GetOneShots().size());
	const StereoSound sound = RenderSeconds(0.2);
	// Both tones: more crossings than either alone in the first 0.1 s.
	EXPECT_GT(ChannelRms(sound, 0, 0, 4410), ChannelRms(sound, 0, 4410 + 1000, 3000) * 1.2);
	Frame();
	ASSERT_EQ(1u, source.GetOneShots().size());
	EXPECT_EQ(&longClip, static_cast<AudioClip*>(source.GetOneShots()[0]->clip));
	EXPECT_FALSE(source.IsPlaying()) << "one-shots do not count";

	// A clip without a buffer, and a native music clip, make no voice: a
	// native one-shot would hold an OpenAL source until the one-shots stop.
	AudioClip& empty = DataClip(AudioClip::kFormatNone, 44100, { 1, 2 });
	const size_t pooled = AudioManager::m_ReusableOpenALSourceIDs.size();
	for (int i = 0; i < 300; ++i)
	{
		source.PlayOneShot(empty, 1.0F);
		source.PlayOneShot(NativeClip(), 1.0F);
	}
	EXPECT_EQ(1u, source.GetOneShots().size());
	EXPECT_EQ(pooled, AudioManager::m_ReusableOpenALSourceIDs.size());
}

void ExpectVector(const Vector3f& expected, const Vector3f& actual, const char* what = "", float tolerance = 1e-3F)
{
	SCOPED_TRACE(what);
	EXPECT_NEAR(expected.x, actual.x, tolerance);
	EXPECT_NEAR(expected.y, actual.y, tolerance);
	EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Positions go to OpenAL with z negated; velocities are the motion of the
// frame, measured from where the source registered, and 0 for a jump.
TEST_F(AudioSourceTest, PositionsAndVelocitiesFollowTheGameObject)
{
	AudioClip& clip = ToneClip(440.0, 2.0);
	AudioSource& source = MakeSource(&clip, Vector3f(1.0F, 2.0F, 3.0F));
	source.Play();
	Frame();
	ExpectVector(Vector3f(1.0F, 2.0F, -3.0F), SourceVector(Own(source), AL_POSITION));
	ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), SourceVector(Own(source), AL_VELOCITY));

	Transform& transform = GetTransform(*source.GetGameObjectPtr());
	transform.SetPosition(Vector3f(1.0F, 2.0F, 3.5F));
	Frame();
	ExpectVector(Vector3f(0.0F, 0.0F, -30.0F), SourceVector(Own(source), AL_VELOCITY), "", 0.01F);

	transform.SetPosition(Vector3f(5001.0F, 2.0F, 3.5F));
	Frame();
	ExpectVector(Vector3f(5001.0F, 2.0F, -3.5F), SourceVector(Own(source), AL_POSITION));
	ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), SourceVector(Own(source), AL_VELOCITY), "a jump");
}

// On or below a Rigidbody a source moves in the fixed step only; with an
// update mode of 3 it never moves.
TEST_F(AudioSourceTest, TheUpdateModeDecidesWhenTheSourceMoves)
{
	AudioClip& clip = ToneClip(440.0, 2.0);
	Vorlan::GameObject& body = MakeGameObject("body");
	std::string error;
	ASSERT_NE(nullptr, AddComponent(body, ClassID::kRigidbody, nullptr, &error)) << error;
	AudioSource& below = MakeSource(&clip, Vector3f(), "below");
	GetTransform(*below.GetGameObjectPtr()).SetParent(&GetTransform(body), 0);
	AudioSource& never = MakeSource(&clip, Vector3f(), "never");
	never.SetVelocityUpdateMode(3);
	below.Play();
	never.Play();
	EXPECT_EQ(1, below.GetVelocityUpdateMode()) << "settled at the first update";

	GetTransform(body).SetPosition(Vector3f(4.0F, 0.0F, 0.0F));
	GetTransform(*never.GetGameObjectPtr()).SetPosition(Vector3f(4.0F, 0.0F, 0.0F));
	m_Manager->Update();
	ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), SourceVector(Own(below), AL_POSITION));
	m_Manager->FixedUpdate();
	ExpectVector(Vector3f(4.0F, 0.0F, 0.0F), SourceVector(Own(below), AL_POSITION));
	Frame();
	ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), SourceVector(Own(never), AL_POSITION));
	EXPECT_EQ(3, never.GetVelocityUpdateMode());
}

TEST_F(AudioSourceTest, ThePositionInSecondsIsTheSampleOffsetOverTheFrequency)
{
	AudioClip& clip = ToneClip(440.0, 3.0, 22050);
	AudioSource& source = MakeSource(&clip);
	EXPECT_EQ(0.0F, source.GetSecPosition()) << "never played";
	source.SetSecPosition(1.0F);
	EXPECT_EQ(0.0F, source.GetSecPosition()) << "nothing to move";
	source.Play();
	alSourcei(Own(source), AL_SAMPLE_OFFSET, 44100);
	EXPECT_FLOAT_EQ(2.0F, source.GetSecPosition());

	const struct
	{
		float seconds;
		int offset; // -1: unchanged
	} cases[] = {
		{ 1.5F, 33075 },
		{ -4.0F, 0 },
		{ std::numeric_limits<float>::quiet_NaN(), -1 },
		{ std::numeric_limits<float>::infinity(), -1 },
		{ 0.25F, 5512 },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.seconds);
		const int before = SourceInt(Own(source), AL_SAMPLE_OFFSET);
		source.SetSecPosition(c.seconds);
		EXPECT_EQ(c.offset < 0 ? before : c.offset, SourceInt(Own(source), AL_SAMPLE_OFFSET));
	}
	// Far past the end: kept at the clip's end at most.
	source.SetSecPosition(1e30F);
	EXPECT_LE(SourceInt(Own(source), AL_SAMPLE_OFFSET), 3 * 22050);
}

// A scene load deactivates the old scene before destroying it: its sources
// go on sounding until they are destroyed.
TEST_F(AudioSourceTest, ASceneLoadsDeactivationLeavesSourcesSounding)
{
	AudioClip& clip = ToneClip(440.0, 2.0);
	AudioSource& source = MakeSource(&clip);
	source.Play();
	source.PlayOneShot(clip, 1.0F);
	source.GetGameObjectPtr()->Deactivate(Vorlan::kDeactivateForLevelLoad);
	EXPECT_TRUE(source.IsPlaying());
	EXPECT_EQ(1u, source.GetOneShots().size());
	const unsigned voice = Own(source);
	DestroyObject(source.GetGameObjectPtr());
	EXPECT_EQ(AL_INITIAL, SourceInt(voice, AL_SOURCE_STATE)) << "stopped and pooled";
	EXPECT_TRUE(m_Manager->GetSources().empty()) << "the destroyed source left the manager";

	AudioSource& other = MakeSource(&clip, Vector3f(), "other");
	other.Play();
	other.PlayOneShot(clip, 1.0F);
	other.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_FALSE(other.IsPlaying());
	EXPECT_TRUE(other.GetOneShots().empty());
}

// Changing the clip stops the own voice; the new clip plays at the next
// Play. Play on a clip that ended sets the voice up again from the start.
TEST_F(AudioSourceTest, ANewClipPlaysAtTheNextPlay)
{
	AudioClip& first = ToneClip(440.0, 0.05);
	AudioClip& second = ToneClip(660.0, 1.0);
	AudioSource& source = MakeSource(&first);
	source.Play();
	RenderSeconds(0.2);
	Frame();
	EXPECT_EQ(0u, Own(source)) << "released when it ended";
	source.Play();
	EXPECT_TRUE(source.IsPlaying()) << "set up again";
	source.SetAudioClip(&second);
	EXPECT_FALSE(source.IsPlaying());
	source.Play();
	const StereoSound sound = RenderSeconds(0.2);
	EXPECT_NEAR(660.0, ZeroCrossingFrequency(sound, 0, 441, 4410), 10.0);
}

// The manager's frame and fixed updates of a scene like the game's (40
// playing sources and a listener) allocate nothing once running.
TEST_F(AudioSourceTest, TheManagersUpdatesAllocateNothing)
{
	AudioClip& clip = ToneClip(440.0, 1.0);
	AddAudioComponent<AudioListener>(MakeGameObject("ear"));
	std::vector<AudioSource*> sources;
	for (int i = 0; i < 40; ++i)
	{
		AudioSource& source = MakeSource(&clip, Vector3f(static_cast<float>(i % 8), 0.0F, static_cast<float>(i / 8)));
		source.SetLoop(true);
		source.Play();
		sources.push_back(&source);
	}
	Frame();
	BeginCountingAllocations();
	for (int frame = 0; frame < 30; ++frame)
	{
		for (AudioSource* source : sources)
			GetTransform(*source->GetGameObjectPtr()).SetPosition(Vector3f(static_cast<float>(frame) * 0.1F, 0.0F, 1.0F));
		Frame();
	}
	EXPECT_EQ(0, EndCountingAllocations());
}
}
