#pragma once
// Test helper: the audio subsystem on the loopback output, with an audio
// manager, a time manager and a delayed-call manager in their slots,
// synthesised clips, game objects with audio components, and the mix
// rendered into memory. Everything a test makes through it is destroyed
// afterwards, so no voice sounds into the next test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipTestSupport.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/LogCapture.h"
#include "Tests/SoundAnalysis.h"
#include "Tools/DataBuilder/Sounds.h"

class AudioTest : public LogCaptureTest
{
protected:
	// Frames of the mix in one 1/60 s frame of the player.
	static constexpr int kFrameSamples = kAudioMixFrequency / 60;

	void SetUp() override
	{
		InitializeObjectModelForTests();
		// A test that closed the output (or chose the default device) does
		// not leave the next one without it.
		if (GetAudioOutputKind() != kAudioOutputLoopback || GetAudioOutputContext() == nullptr)
		{
			CloseAudioOutput();
			SetAudioOutputKind(kAudioOutputLoopback);
			ASSERT_TRUE(OpenAudioOutput());
		}
		m_Manager = static_cast<AudioManager*>(InstallManager(ManagerContext::kAudioManager, ClassID::kAudioManager));
		m_Time = static_cast<TimeManager*>(InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
		InstallManager(ManagerContext::kDelayedCallManager, ClassID::kDelayedCallManager);
		alListenerf(AL_GAIN, 1.0F);
		// Pooled sources keep the placement and gains an earlier test gave
		// them (sources set all of these up, bare voices do not).
		for (UInt32 source : AudioManager::m_ReusableOpenALSourceIDs)
		{
			alSource3f(source, AL_POSITION, 0.0F, 0.0F, 0.0F);
			alSource3f(source, AL_VELOCITY, 0.0F, 0.0F, 0.0F);
			alSourcef(source, AL_GAIN, 1.0F);
			alSourcef(source, AL_MIN_GAIN, 0.0F);
			alSourcef(source, AL_MAX_GAIN, 1.0F);
			alSourcef(source, AL_PITCH, 1.0F);
			alSourcef(source, AL_ROLLOFF_FACTOR, 1.0F);
		}
	}

	void TearDown() override
	{
		// The music player goes with its settings.
		SoundEngine_Teardown();
		SoundEngine_SetMasterVolume(1.0F);
		SoundEngine_SetBackgroundMusicLooping(0);
		for (std::vector<int>::reverse_iterator it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		for (std::vector<Installed>::reverse_iterator it = m_Installed.rbegin(); it != m_Installed.rend(); ++it)
		{
			DestroyObject(Object::IDToPointer(it->instanceID));
			GetManagerContext().m_Managers[it->slot] = it->previous;
		}
		m_Installed.clear();
		// A test that paused the context leaves it processing.
		if (GetAudioOutputContext() != nullptr)
			alcProcessContext(GetAudioOutputContext());
		// OpenAL fades the voices stopped above out over the next samples:
		// they end here, not in the next test's mix.
		Render(kFrameSamples);
	}

	Object* InstallManager(int slot, int classID)
	{
		Object* manager = CreateManager(classID);
		m_Installed.push_back(Installed{slot, GetManagerContext().m_Managers[slot], manager->GetInstanceID()});
		GetManagerContext().m_Managers[slot] = manager;
		return manager;
	}

	template<class T>
	T& Own(T* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return *object;
	}

	// A clip of the signal (16-bit PCM, mono or stereo).
	AudioClip& SignalClip(const Synth::Signal& signal, const std::string& name = "clip")
	{
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		clip.SetName(name);
		FillClipWithSignal(clip, signal);
		return clip;
	}

	// A mono sine of half amplitude.
	AudioClip& ToneClip(double hertz, double seconds, int frequency = kAudioMixFrequency)
	{
		return SignalClip(Synth::Sine(hertz, seconds, 0.5, frequency), "tone");
	}

	// A clip of raw data of a format, as SetData takes it.
	AudioClip& DataClip(int format, int frequency, const std::vector<UInt8>& data, float length = 0.0F)
	{
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		clip.SetData(format, frequency, static_cast<int>(data.size()), length, data.data());
		return clip;
	}

	// A native music clip of a few packets.
	AudioClip& NativeClip()
	{
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		const StoredClip stored = StoredClip::Native(4);
		clip.SetNativeData(stored.description, stored.packets, stored.maxPacketSize, stored.compressed, stored.cookie);
		return clip;
	}

	// One frame of the player loop as audio sees it, on a clock of 60
	// frames a second: the time advances, the audio manager's fixed updates
	// run for the fixed steps due, then its frame update.
	void Frame()
	{
		m_Time->SetCaptureFramerate(60);
		m_Time->Update();
		while (m_Time->StepFixedTime())
			m_Manager->FixedUpdate();
		m_Manager->Update();
	}

	// An active game object with a transform at position.
	Vorlan::GameObject& MakeGameObject(const std::string& name, const Vector3f& position = Vector3f())
	{
		Vorlan::GameObject& go = ProduceTestGameObject(name, true, m_Owned);
		GetTransform(go).SetPosition(position);
		go.Activate();
		return go;
	}

	static Transform& GetTransform(Vorlan::GameObject& go)
	{
		return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	}

	// A component of the class added the engine's way (woken, registered).
	template<class T>
	T& AddAudioComponent(Vorlan::GameObject& go)
	{
		std::string error;
		Vorlan::Component* component = AddComponent(go, T::kClassID, nullptr, &error);
		EXPECT_NE(nullptr, component) << error;
		return *static_cast<T*>(component);
	}

	// A source on a new game object at position, with the clip, not playing
	// by itself.
	AudioSource& MakeSource(AudioClip* clip, const Vector3f& position = Vector3f(), const std::string& name = "source")
	{
		Vorlan::GameObject& go = MakeGameObject(name, position);
		AudioSource& source = AddAudioComponent<AudioSource>(go);
		source.SetPlayOnAwake(false);
		source.SetAudioClip(clip);
		return source;
	}

	// A source of the clip with these gains, playing the clip and a one-shot
	// of it at the scale.
	AudioSource& PlayingSourceWithOneShot(AudioClip& clip, float volume, float minVolume, float maxVolume, float oneShotScale)
	{
		AudioSource& source = MakeSource(&clip);
		source.SetVolume(volume);
		source.SetMinVolume(minVolume);
		source.SetMaxVolume(maxVolume);
		source.Play();
		source.PlayOneShot(clip, oneShotScale);
		EXPECT_EQ(1u, source.GetOneShots().size());
		return source;
	}

	// The mix that run() makes (it starts sounds, renders and returns what
	// it rendered, its sounds gone or stopped), twice, each time from a
	// freshly opened output with a new audio manager: the two are expected
	// the same sample for sample, and louder than minimumRms.
	template<class Run>
	void ExpectTheSameMixTwice(Run run, double minimumRms)
	{
		StereoSound mixes[2];
		for (StereoSound& mix : mixes)
		{
			SoundEngine_Teardown();
			AudioManager::CleanupClass();
			AudioManager::InitializeClass();
			AudioManager& manager = Own(static_cast<AudioManager*>(CreateManager(ClassID::kAudioManager)));
			GetManagerContext().m_Managers[ManagerContext::kAudioManager] = &manager;
			mix = run();
			GetManagerContext().m_Managers[ManagerContext::kAudioManager] = m_Manager;
		}
		EXPECT_GT(ChannelRms(mixes[0], 0, 0, mixes[0].Frames()), minimumRms);
		EXPECT_TRUE(mixes[0].samples == mixes[1].samples);
	}

	// A native clip of a format the audio queue cannot play.
	AudioClip& Ima4Clip()
	{
		AudioClip& clip = Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip)));
		AudioClip::TransferableAudioStreamBasicDescription description;
		description.mSampleRate = 44100.0;
		description.mFormatID = FourCharCode("ima4");
		description.mFramesPerPacket = 64;
		description.mBytesPerPacket = 34;
		description.mChannelsPerFrame = 1;
		clip.SetNativeData(description, { { 0, 0, 34 }, { 34, 0, 34 } }, 34, std::vector<UInt8>(68, 7), { 1, 2 });
		return clip;
	}

	// The next frames of the loopback mix.
	StereoSound Render(int frames)
	{
		StereoSound sound;
		sound.samples.resize(static_cast<size_t>(frames) * 2);
		RenderAudioMix(sound.samples.data(), frames);
		return sound;
	}

	StereoSound RenderSeconds(double seconds) { return Render(static_cast<int>(std::llround(seconds * kAudioMixFrequency))); }

	static float SourceFloat(unsigned source, ALenum parameter)
	{
		ALfloat value = -1.0F;
		alGetSourcef(source, parameter, &value);
		return value;
	}

	static int SourceInt(unsigned source, ALenum parameter)
	{
		ALint value = -1;
		alGetSourcei(source, parameter, &value);
		return value;
	}

	AudioManager* m_Manager = nullptr;
	TimeManager* m_Time = nullptr;

private:
	struct Installed
	{
		int slot;
		Object* previous;
		int instanceID;
	};
	std::vector<int> m_Owned;
	std::vector<Installed> m_Installed;
};
