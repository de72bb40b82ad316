// The audio manager: its stored form and OpenAL defaults, the global volume
// on every voice, pausing and resuming, the automatic update mode, and
// start-up without a sound device.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
class AudioManagerTest : public AudioTest
{
protected:
	static ALint SampleOffset(const AudioSource& source)
	{
		return SourceInt(const_cast<AudioSource&>(source).GetPlayingSource().GetSource(), AL_SAMPLE_OFFSET);
	}

	static float ListenerGain()
	{
		ALfloat gain = -1.0F;
		alGetListenerf(AL_GAIN, &gain);
		return gain;
	}
};

TEST_F(AudioManagerTest, StoresItsThreeFieldsAndSetsOpenAL)
{
	const TypeTree& tree = GeneratedTypeTree<ClassID::kAudioManager>();
	const std::vector<TypeTree> fields(tree.m_Children.begin(), tree.m_Children.end());
	ASSERT_EQ(3u, fields.size());
	EXPECT_EQ("m_Volume", fields[0].m_Name);
	EXPECT_EQ(2048, fields[0].m_MetaFlag & 2048);
	EXPECT_EQ("m_SpeedOfSound", fields[1].m_Name);
	EXPECT_EQ("Doppler Factor", fields[2].m_Name);
	EXPECT_EQ(1, tree.m_Version);

	EXPECT_FLOAT_EQ(343.3F, alGetFloat(AL_SPEED_OF_SOUND));
	EXPECT_FLOAT_EQ(0.0F, alGetFloat(AL_DOPPLER_FACTOR));
	EXPECT_EQ(AL_INVERSE_DISTANCE_CLAMPED, alGetInteger(AL_DISTANCE_MODEL));
	ALfloat orientation[6] = {};
	alGetListenerfv(AL_ORIENTATION, orientation);
	EXPECT_EQ(std::vector<float>({ 0, 0, -1, 0, 1, 0 }), std::vector<float>(orientation, orientation + 6));

	m_Manager->m_Volume = 0.25F;
	m_Manager->m_SpeedOfSound = 100.0F;
	m_Manager->m_DopplerFactor = 2.0F;
	std::vector<UInt8> bytes;
	WriteObjectToVector(*m_Manager, &bytes, 0);
	ASSERT_EQ(12u, bytes.size());
	AudioManager& loaded = Own(static_cast<AudioManager*>(Object::Produce(ClassID::kAudioManager)));
	StreamedReadObject(loaded, bytes);
	loaded.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_FLOAT_EQ(0.25F, loaded.GetVolume());
	EXPECT_FLOAT_EQ(100.0F, alGetFloat(AL_SPEED_OF_SOUND));
	EXPECT_FLOAT_EQ(2.0F, alGetFloat(AL_DOPPLER_FACTOR));
}

// The global volume reaches every gain of every voice, own and one-shot,
// except of sources that ignore it; the stored volume stays.
TEST_F(AudioManagerTest, TheGlobalVolumeScalesEveryGainOfEveryVoice)
{
	AudioClip& clip = ToneClip(440.0, 1.0);
	AudioSource& source = PlayingSourceWithOneShot(clip, 0.8F, 0.1F, 0.9F, 0.5F);
	AudioSource& ignoring = MakeSource(&clip, Vector3f(), "ignoring");
	ignoring.SetIgnoreListenerVolume(true);
	ignoring.Play();
	const unsigned own = source.GetPlayingSource().GetSource();
	const unsigned oneShot = source.GetOneShots()[0]->voice.GetSource();

	const struct
	{
		float global;
	} steps[] = { { 0.5F }, { 2.0F }, { 1.0F } };
	for (const auto& step : steps)
	{
		SCOPED_TRACE(step.global);
		m_Manager->SetVolume(step.global);
		EXPECT_FLOAT_EQ(step.global, m_Manager->GetVolume());
		EXPECT_FLOAT_EQ(1.0F, m_Manager->GetStoredVolume());
		EXPECT_FLOAT_EQ(0.8F * step.global, SourceFloat(own, AL_GAIN));
		EXPECT_FLOAT_EQ(0.1F * step.global, SourceFloat(own, AL_MIN_GAIN));
		EXPECT_FLOAT_EQ(0.9F * step.global, SourceFloat(own, AL_MAX_GAIN));
		EXPECT_FLOAT_EQ(0.4F * step.global, SourceFloat(oneShot, AL_GAIN));
		EXPECT_FLOAT_EQ(0.1F * step.global, SourceFloat(oneShot, AL_MIN_GAIN));
		EXPECT_FLOAT_EQ(0.9F * step.global, SourceFloat(oneShot, AL_MAX_GAIN));
		EXPECT_FLOAT_EQ(1.0F, SourceFloat(ignoring.GetPlayingSource().GetSource(), AL_GAIN));
	}
}

// Pausing stops what plays where it is, and resuming goes on from there; a
// voice that was paused before, or stopped, is not started by the resume.
TEST_F(AudioManagerTest, PauseAndResumeContinueExactlyWhatPlayed)
{
	AudioClip& clip = ToneClip(440.0, 2.0);
	AudioSource& playing = MakeSource(&clip, Vector3f(), "playing");
	AudioSource& pausedBefore = MakeSource(&clip, Vector3f(), "paused before");
	AudioSource& stopped = MakeSource(&clip, Vector3f(), "stopped");
	playing.Play();
	pausedBefore.Play();
	stopped.Play();
	Render(kFrameSamples);
	pausedBefore.Pause();
	alSourceStop(stopped.GetPlayingSource().GetSource());

	m_Manager->SetPause(true);
	EXPECT_TRUE(m_Manager->GetPause());
	EXPECT_EQ(0.0F, ListenerGain());
	EXPECT_FALSE(playing.IsPlaying());
	EXPECT_EQ(std::set<int>({ static_cast<int>(playing.GetPlayingSource().GetSource()) }), m_Manager->GetPausedSources());
	const ALint offset = SampleOffset(playing);
	EXPECT_NEAR(kFrameSamples, offset, 1);
	// OpenAL fades paused and stopped voices out over the first samples.
	Render(kFrameSamples);
	const StereoSound paused = Render(kFrameSamples * 3);
	EXPECT_EQ(offset, SampleOffset(playing));
	EXPECT_LT(ChannelRms(paused, 0, 0, paused.Frames()), 1e-4);

	m_Manager->SetPause(false);
	EXPECT_FALSE(m_Manager->GetPause());
	EXPECT_EQ(1.0F, ListenerGain());
	EXPECT_TRUE(playing.IsPlaying());
	EXPECT_FALSE(pausedBefore.IsPlaying());
	EXPECT_EQ(AL_PAUSED, SourceInt(pausedBefore.GetPlayingSource().GetSource(), AL_SOURCE_STATE));
	EXPECT_EQ(AL_STOPPED, SourceInt(stopped.GetPlayingSource().GetSource(), AL_SOURCE_STATE));
	EXPECT_TRUE(m_Manager->GetPausedSources().empty());
	const StereoSound resumed = Render(kFrameSamples);
	EXPECT_EQ(offset + kFrameSamples, SampleOffset(playing));
	EXPECT_GT(ChannelRms(resumed, 0, 0, resumed.Frames()), 0.1);
}

// A pause while paused (a script's, then the player's) finds nothing
// playing, and keeps what the first pause saved, so that the resume
// restarts it.
TEST_F(AudioManagerTest, APauseWhilePausedKeepsWhatTheFirstPauseSaved)
{
	AudioClip& clip = ToneClip(440.0, 2.0);
	AudioSource& source = MakeSource(&clip);
	source.Play();
	m_Manager->SetPause(true);
	m_Manager->SetPause(true);
	EXPECT_EQ(1u, m_Manager->GetPausedSources().size());
	m_Manager->SetPause(false);
	EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioManagerTest, AResumeWithoutAPauseStartsNothing)
{
	AudioClip& clip = ToneClip(440.0, 0.05);
	AudioSource& source = MakeSource(&clip);
	source.Play();
	Render(kFrameSamples * 4);
	EXPECT_FALSE(source.IsPlaying());
	alListenerf(AL_GAIN, 0.5F);
	m_Manager->SetPause(false);
	EXPECT_EQ(1.0F, ListenerGain());
	EXPECT_FALSE(source.IsPlaying());
	EXPECT_EQ(AL_STOPPED, SourceInt(source.GetPlayingSource().GetSource(), AL_SOURCE_STATE));
}

// Sources and listeners on or below a Rigidbody move in the fixed step.
TEST_F(AudioManagerTest, TheAutomaticUpdateModeFollowsRigidbodiesUpTheHierarchy)
{
	Vorlan::GameObject& root = MakeGameObject("root");
	Vorlan::GameObject& child = MakeGameObject("child");
	Vorlan::GameObject& grandchild = MakeGameObject("grandchild");
	GetTransform(child).SetParent(&GetTransform(root), 0);
	GetTransform(grandchild).SetParent(&GetTransform(child), 0);
	EXPECT_EQ(2, AudioManager::GetAutomaticUpdateMode(&grandchild));
	std::string error;
	ASSERT_NE(nullptr, AddComponent(root, ClassID::kRigidbody, nullptr, &error)) << error;
	EXPECT_EQ(1, AudioManager::GetAutomaticUpdateMode(&grandchild));
	EXPECT_EQ(1, AudioManager::GetAutomaticUpdateMode(&root));
	EXPECT_EQ(2, AudioManager::GetAutomaticUpdateMode(nullptr));
}

// Without a sound device (a window on this machine) the start-up prints
// one line, and the engine runs on without sound: nothing sets up.
TEST_F(AudioManagerTest, WithoutASoundDeviceOneLineSaysSoAndNothingSounds)
{
	AudioManager::CleanupClass();
	SetAudioOutputKind(kAudioOutputDefaultDevice);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	AudioManager::InitializeClass();
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string err = testing::internal::GetCapturedStderr();
	if (GetAudioOutputContext() != nullptr)
		GTEST_SKIP() << "this machine has a sound device";
	EXPECT_EQ("Failed OpenAL device initialization\n", out);
	EXPECT_EQ("", err);

	AudioManager& manager = Own(static_cast<AudioManager*>(CreateManager(ClassID::kAudioManager)));
	GetManagerContext().m_Managers[ManagerContext::kAudioManager] = &manager;
	AudioClip& clip = ToneClip(440.0, 0.1);
	AudioSource& source = MakeSource(&clip);
	source.Play();
	EXPECT_FALSE(source.IsPlaying());
	manager.SetPause(true);
	manager.SetPause(false);
	manager.Update();
	StereoSound silence = Render(kFrameSamples);
	EXPECT_LT(ChannelRms(silence, 0, 0, silence.Frames()), 1e-9);
	GetManagerContext().m_Managers[ManagerContext::kAudioManager] = m_Manager;

	AudioManager::CleanupClass();
	SetAudioOutputKind(kAudioOutputLoopback);
	AudioManager::InitializeClass();
	EXPECT_TRUE(IsAudioMixRendered());
}

// Shutdown gives the pooled sources back to OpenAL and closes the output; a
// second initialisation while open keeps the output it has.
TEST_F(AudioManagerTest, CleanupDeletesThePoolAndClosesTheOutput)
{
	AudioClip& clip = ToneClip(440.0, 0.1);
	AudioSource& source = MakeSource(&clip);
	source.Play();
	const unsigned name = source.GetPlayingSource().GetSource();
	source.Stop();
	ASSERT_FALSE(AudioManager::m_ReusableOpenALSourceIDs.empty());

	AudioManager::InitializeClass();
	EXPECT_NE(nullptr, GetAudioOutputContext());
	EXPECT_TRUE(alIsSource(name)) << "the second initialisation kept the output";

	AudioManager::CleanupClass();
	EXPECT_TRUE(AudioManager::m_ReusableOpenALSourceIDs.empty());
	EXPECT_EQ(nullptr, GetAudioOutputContext());
	EXPECT_EQ(nullptr, GetAudioOutputDevice());
	AudioManager::InitializeClass();
	EXPECT_TRUE(IsAudioMixRendered());
}
}
