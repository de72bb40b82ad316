#include "Runtime/Audio/AudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/StartupTimes.h"

std::vector<UInt32> AudioManager::m_ReusableOpenALSourceIDs;

namespace
{
// Whether the class initialisation found sound output.
bool s_HaveAudio = false;

// Between the class's initialisation and its clean-up.
bool s_AudioClassInitialized = false;

// What the player loop and the player's pause reach of the manager. Installed
// by the subsystem's registration for the rest of the process; outside the
// class's initialisation it does nothing, as AudioInterface's own bodies.
class AudioManagerService : public AudioInterface
{
public:
	void FixedUpdate() override
	{
		if (AudioManager* manager = s_AudioClassInitialized ? GetAudioManager() : nullptr)
			manager->FixedUpdate();
	}
	void Update() override
	{
		if (AudioManager* manager = s_AudioClassInitialized ? GetAudioManager() : nullptr)
			manager->Update();
	}
	void SetPause(bool pause) override
	{
		if (AudioManager* manager = s_AudioClassInitialized ? GetAudioManager() : nullptr)
			manager->SetPause(pause);
	}
};

AudioManagerService gAudioManagerService;

// Pauses the OpenAL source when it plays, remembering it.
void PauseIfPlaying(unsigned source, std::set<int>& paused)
{
	if (source == 0)
		return;
	ALint state = AL_INITIAL;
	alGetSourcei(source, AL_SOURCE_STATE, &state);
	if (state != AL_PLAYING)
		return;
	paused.insert(static_cast<int>(source));
	alSourcePause(source);
}
}

AudioManager* GetAudioManager()
{
	Object* manager = GetManagerPtrFromContext(ManagerContext::kAudioManager);
	return manager != nullptr && manager->IsDerivedFrom(ClassID::kAudioManager) ? static_cast<AudioManager*>(manager) : nullptr;
}

AudioInterface& GetAudioService()
{
	return gAudioManagerService;
}

AudioManager::AudioManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
{
	InitOpenALFormats();
	const ALfloat orientation[6] = {0.0F, 0.0F, -1.0F, 0.0F, 1.0F, 0.0F};
	alListener3f(AL_POSITION, 0.0F, 0.0F, 0.0F);
	alListener3f(AL_VELOCITY, 0.0F, 0.0F, 0.0F);
	alListenerfv(AL_ORIENTATION, orientation);
	alSpeedOfSound(m_SpeedOfSound);
	alDopplerFactor(m_DopplerFactor);
	alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

void AudioManager::InitializeClass()
{
	ScopedStartupPhase phase(kStartupAudio);
	// A second initialisation finds the output open and keeps it.
	s_HaveAudio = OpenAudioOutput() || GetAudioOutputContext() != nullptr;
	PlayingSource::SetPauseStreaming(false);
	s_AudioClassInitialized = true;
}

void AudioManager::CleanupClass()
{
	s_AudioClassInitialized = false;
	SoundEngine_Teardown();
	for (UInt32 source : m_ReusableOpenALSourceIDs)
		alDeleteSources(1, &source);
	// The names are gone: an engine brought up again must not reuse them.
	m_ReusableOpenALSourceIDs.clear();
	PlayingSource::SetPauseStreaming(true);
	if (s_HaveAudio)
		CloseAudioOutput();
}

void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	m_CurrentVolume = m_Volume;
	alSpeedOfSound(m_SpeedOfSound);
	alDopplerFactor(m_DopplerFactor);
	UpdateSourceVolumes();
}

template<class Function>
void AudioManager::ForEachSource(Function function)
{
	// Resolving a reference may load its source, which registers itself;
	// the next source is looked up anew after each one.
	for (std::set<PPtr<AudioSource>>::iterator it = m_Sources.begin(); it != m_Sources.end();)
	{
		const PPtr<AudioSource> reference = *it;
		if (AudioSource* source = reference)
			function(*source);
		it = m_Sources.upper_bound(reference);
	}
}

void AudioManager::Update()
{
	if (!m_Listeners.empty())
		AudioListener::FromNode(*--m_Listeners.end()).Update();
	ForEachSource([](AudioSource& source) { source.Update(); });
}

void AudioManager::FixedUpdate()
{
	if (!m_Listeners.empty())
		AudioListener::FromNode(*--m_Listeners.end()).FixedUpdate();
	ForEachSource([](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::SetVolume(float volume)
{
	m_CurrentVolume = volume;
	UpdateSourceVolumes();
}

void AudioManager::UpdateSourceVolumes()
{
	ForEachSource([](AudioSource& source) { source.UpdateListenerVolume(); });
}

void AudioManager::SetPause(bool pause)
{
	const bool wasPaused = m_IsPaused;
	m_IsPaused = pause;
	ALCcontext* context = GetAudioOutputContext();
	if (pause)
	{
		// A second pause finds nothing playing; it keeps what the first one
		// saved, so that the resume restarts those voices.
		if (!wasPaused)
			m_PausedSources.clear();
		ForEachSource([this](AudioSource& source) {
			PauseIfPlaying(source.GetPlayingSource().GetSource(), m_PausedSources);
			for (AudioSource::OneShotSound* oneShot : source.GetOneShots())
				PauseIfPlaying(oneShot->voice.GetSource(), m_PausedSources);
		});
		alListenerf(AL_GAIN, 0.0F);
		if (context != nullptr)
			alcSuspendContext(context);
		PlayingSource::SetPauseStreaming(true);
		return;
	}
	for (int source : m_PausedSources)
		alSourcePlay(static_cast<ALuint>(source));
	m_PausedSources.clear();
	if (context != nullptr)
		alcProcessContext(context);
	alListenerf(AL_GAIN, 1.0F);
	PlayingSource::SetPauseStreaming(false);
}

void AudioManager::AddAudioSource(const PPtr<AudioSource>& source)
{
	m_Sources.insert(source);
}

void AudioManager::RemoveAudioSource(const PPtr<AudioSource>& source)
{
	m_Sources.erase(source);
}

void AudioManager::AddAudioListener(AudioListener* listener, ListNode_& node)
{
	m_Listeners.push_back(node);
	if (listener != nullptr)
		listener->Update();
}

void AudioManager::RemoveAudioListener(AudioListener*, ListNode_& node)
{
	node.RemoveFromList();
}

int AudioManager::GetAutomaticUpdateMode(Vorlan::GameObject* gameObject)
{
	if (gameObject == nullptr)
		return 2;
	if (gameObject->QueryComponentImplementation(ClassID::kRigidbody) != nullptr)
		return 1;
	const Transform* transform = static_cast<Transform*>(gameObject->QueryComponentImplementation(ClassID::kTransform));
	for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
	{
		const Vorlan::GameObject* owner = parent->GetGameObjectPtr();
		if (owner != nullptr && owner->QueryComponentImplementation(ClassID::kRigidbody) != nullptr)
			return 1;
	}
	return 2;
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)
