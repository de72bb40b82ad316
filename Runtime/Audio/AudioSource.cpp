/*
 * Drives an engine audio source through OpenAL. A main PlayingSource voice is built lazily from
 * the clip on Play, and heap-owned one-shot voices are kept in m_OneShots until they stop. Every
 * gain is the source's volume times a global factor from the audio manager. Setters therefore push
 * changed values to each live voice and also store them for voices set up later. Update or
 * FixedUpdate, chosen by the settled velocity mode, moves the voices with the game object and
 * drops finished one-shots.
 */
#include "Runtime/Audio/AudioSource.h"

#include <cmath>

#include <AL/al.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlacement.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

AudioSource::AudioSource(ObjectCreationMode mode)
	: Behaviour(mode)
{
}

// One-shots are stopped and freed before the main voice stops, so no voice outlives the object.
AudioSource::~AudioSource()
{
	StopOneShots();
	m_PlayingSource.Stop();
	// A source whose game object was deactivated by a level load is still
	// registered when the load destroys it.
	if (AudioManager* manager = GetAudioManager())
		manager->RemoveAudioSource(PPtr<AudioSource>(this));
}

// This factor multiplies every gain: it is 1 when the listener's volume is ignored or there is no
// audio manager, and the manager's volume otherwise.
float AudioSource::GetGlobalFactor() const
{
	if (m_IgnoreListenerVolume)
		return 1.0F;
	const AudioManager* manager = GetAudioManager();
	return manager != nullptr ? manager->GetVolume() : 1.0F;
}

AudioClip* AudioSource::GetAudioClip() const
{
	return m_audioClip;
}

Vector3f AudioSource::GetOpenALPosition() const
{
	return OpenALPositionOf(*this);
}

// Min and max gains scale by the same factor as the gain. For example, volume 0.5, factor 0.8 and
// min 0.1 give gain 0.4 and min gain 0.08.
void AudioSource::ApplyGains(unsigned source, float gain, float globalFactor) const
{
	alSourcef(source, AL_GAIN, gain * globalFactor);
	alSourcef(source, AL_MIN_GAIN, m_MinVolume * globalFactor);
	alSourcef(source, AL_MAX_GAIN, m_MaxVolume * globalFactor);
}

void AudioSource::UpdatePosition(unsigned source) const
{
	if (source == 0)
		return;
	const Vector3f position = GetOpenALPosition();
	alSource3f(source, AL_POSITION, position.x, position.y, position.z);
}

void AudioSource::Play()
{
	// The voice is built on the first play; when setup leaves no source, as without a clip, Play
	// does nothing.
	if (m_PlayingSource.GetSource() == 0)
	{
		Setup(GetAudioClip(), m_PlayingSource, m_Volume, m_Loop);
		if (m_PlayingSource.GetSource() == 0)
			return;
	}
	// The voice is placed before it starts, so the first mixed samples come from the object's
	// position; SetVolume then reapplies the global factor.
	UpdatePosition(m_PlayingSource.GetSource());
	m_PlayingSource.Play();
	SetVolume(m_Volume);
}

void AudioSource::Stop()
{
	m_PlayingSource.Stop();
}

void AudioSource::Pause()
{
	m_PlayingSource.Pause();
}

bool AudioSource::IsPlaying() const
{
	return m_PlayingSource.GetSource() != 0 && m_PlayingSource.IsPlaying();
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
	// A native music clip has nothing for OpenAL and is not handed to the
	// music player: a voice of its own would only hold a source until the
	// one-shots stop.
	if (clip.IsAppleNative())
		return;
	// The list owns each record until StopOneShots or DoUpdate deletes it; the record's gain is
	// volumeScale times the source's volume.
	OneShotSound* oneShot = new OneShotSound();
	oneShot->volumeScale = volumeScale;
	oneShot->clip = &clip;
	Setup(&clip, oneShot->voice, volumeScale * m_Volume, false);
	const unsigned source = oneShot->voice.GetSource();
	// A voice that got no source is freed at once and never listed.
	if (source == 0)
	{
		delete oneShot;
		return;
	}
	UpdatePosition(source);
	oneShot->voice.SetHasBeenPlayed();
	alSourcePlay(source);
	m_OneShots.push_back(oneShot);
}

// Leaves m_OneShots empty with every record freed; the destructor, AwakeFromLoad and Deactivate
// rely on this.
void AudioSource::StopOneShots()
{
	for (OneShotSound* oneShot : m_OneShots)
	{
		if (oneShot->voice.GetSource() != 0)
		{
			alSourceStop(oneShot->voice.GetSource());
			oneShot->voice.Cleanup();
		}
		delete oneShot;
	}
	m_OneShots.clear();
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
	// A null clip compares as instance ID 0, so setting the same clip again neither stops the
	// voice nor dirties the object.
	const int instanceID = clip != nullptr ? clip->GetInstanceID() : 0;
	if (instanceID == m_audioClip.GetInstanceID())
		return;
	m_PlayingSource.Stop();
	m_audioClip = clip;
	SetDirty();
}

void AudioSource::SetLoop(bool loop)
{
	m_Loop = loop;
	m_PlayingSource.SetLooping(loop);
	SetDirty();
}

void AudioSource::SetPlayOnAwake(bool playOnAwake)
{
	m_PlayOnAwake = playOnAwake;
	SetDirty();
}

void AudioSource::SetVolume(float volume)
{
	// Only AL_GAIN changes here, and UpdateListenerVolume refreshes the min and max gains. A
	// one-shot keeps its scale: volume 0.6, scale 0.5 and factor 1 give 0.3.
	const float globalFactor = GetGlobalFactor();
	m_PlayingSource.SetVolume(volume * globalFactor);
	if (m_PlayingSource.GetSource() != 0)
		alSourcef(m_PlayingSource.GetSource(), AL_GAIN, volume * globalFactor);
	for (OneShotSound* oneShot : m_OneShots)
	{
		if (oneShot->voice.GetSource() != 0)
			alSourcef(oneShot->voice.GetSource(), AL_GAIN, volume * oneShot->volumeScale * globalFactor);
	}
	m_Volume = volume;
	SetDirty();
}

void AudioSource::SetMinVolume(float volume)
{
	m_MinVolume = volume;
	UpdateListenerVolume();
	SetDirty();
}

void AudioSource::SetMaxVolume(float volume)
{
	m_MaxVolume = volume;
	UpdateListenerVolume();
	SetDirty();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
	m_IgnoreListenerVolume = ignore;
	SetVolume(m_Volume);
}

void AudioSource::UpdateListenerVolume()
{
	// Unlike SetVolume, this pushes the gain, min gain and max gain to every live voice with the
	// current factor.
	const float globalFactor = GetGlobalFactor();
	m_PlayingSource.SetVolume(m_Volume * globalFactor);
	if (m_PlayingSource.GetSource() != 0)
		ApplyGains(m_PlayingSource.GetSource(), m_Volume, globalFactor);
	for (OneShotSound* oneShot : m_OneShots)
	{
		if (oneShot->voice.GetSource() != 0)
			ApplyGains(oneShot->voice.GetSource(), m_Volume * oneShot->volumeScale, globalFactor);
	}
}

void AudioSource::SetPitch(float pitch)
{
	// The negated test also sends NaN to kMinPitch.
	if (!(pitch >= kMinPitch))
		pitch = kMinPitch;
	if (pitch > kMaxPitch)
		pitch = kMaxPitch;
	if (m_PlayingSource.GetSource() != 0)
		alSourcePitchWrapper(m_PlayingSource.GetSource(), pitch);
	for (OneShotSound* oneShot : m_OneShots)
	{
		if (oneShot->voice.GetSource() != 0)
			alSourcePitchWrapper(oneShot->voice.GetSource(), pitch);
	}
	m_Pitch = pitch;
	SetDirty();
}

void AudioSource::SetRolloffFactor(float rolloff)
{
	m_RolloffFactor = rolloff;
	if (m_PlayingSource.GetSource() != 0)
		alSourcef(m_PlayingSource.GetSource(), AL_ROLLOFF_FACTOR, rolloff);
	for (OneShotSound* oneShot : m_OneShots)
	{
		if (oneShot->voice.GetSource() != 0)
			alSourcef(oneShot->voice.GetSource(), AL_ROLLOFF_FACTOR, rolloff);
	}
	SetDirty();
}

float AudioSource::GetSecPosition() const
{
	const unsigned source = m_PlayingSource.GetSource();
	if (source == 0)
		return 0.0F;
	// Streams report their own time, while other clips convert OpenAL's sample offset: 22050 at
	// 44100 Hz gives 0.5 s. A frequency of 0 or below returns 0 instead of dividing by it.
	if (m_PlayingSource.IsStream())
		return m_PlayingSource.StreamTimeTell();
	const AudioClip* clip = GetAudioClip();
	if (clip == nullptr || clip->GetFrequency() <= 0)
		return 0.0F;
	ALint offset = 0;
	alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
	return static_cast<float>(offset) / static_cast<float>(clip->GetFrequency());
}

void AudioSource::SetSecPosition(float seconds)
{
	const unsigned source = m_PlayingSource.GetSource();
	const AudioClip* clip = GetAudioClip();
	if (source == 0 || clip == nullptr || !std::isfinite(seconds))
		return;
	// Within the clip: a position outside it has no sample to go to.
	const float clamped = std::min(std::max(seconds, 0.0F), std::max(clip->GetLength(), 0.0F));
	if (m_PlayingSource.IsStream())
	{
		m_PlayingSource.StreamTimeSeek(clamped);
		return;
	}
	// The offset truncates: 0.25 s at 44100 Hz becomes sample 11025.
	alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(static_cast<float>(clip->GetFrequency()) * clamped));
}

void AudioSource::Setup(AudioClip* clip, PlayingSource& voice, float volume, bool loop)
{
	// No state is applied when the voice cannot be set up. Otherwise Update runs once, which
	// places the voice right away when the mode is frame-based.
	if (!voice.Setup(clip, loop))
		return;
	SetupState(voice, volume, loop);
	Update();
}

void AudioSource::SetupState(PlayingSource& voice, float volume, bool loop)
{
	// Rolloff and pitch come from the stored fields, so a new voice matches earlier setter calls.
	const float globalFactor = GetGlobalFactor();
	voice.SetVolume(volume * globalFactor);
	const unsigned source = voice.GetSource();
	if (source != 0)
	{
		ApplyGains(source, volume, globalFactor);
		alSourcef(source, AL_ROLLOFF_FACTOR, m_RolloffFactor);
		alSourcePitchWrapper(source, m_Pitch);
	}
	voice.SetLooping(loop);
}

void AudioSource::AddToManager()
{
	// The first velocity is measured from where the source registers.
	m_LastPosition = GetOpenALPosition();
	if (AudioManager* manager = GetAudioManager())
		manager->AddAudioSource(PPtr<AudioSource>(this));
	// Without a delayed-call manager nothing would ever run the call.
	if (m_PlayOnAwake && IsWorldPlaying() && GetDelayedCallManager() != nullptr)
		CallDelayed(&AudioSource::PlayOnAwakeDelayed, PPtr<Object>(this), -10.0F, nullptr, 0.0F, nullptr, DelayedCallManager::kPassFrame);
}

void AudioSource::RemoveFromManager()
{
	if (AudioManager* manager = GetAudioManager())
		manager->RemoveAudioSource(PPtr<AudioSource>(this));
}

void AudioSource::PlayOnAwakeDelayed(Object* object, void*)
{
	AudioSource* source = static_cast<AudioSource*>(object);
	// Every condition is checked again when the call runs, since the world may have stopped, the
	// source may already be playing, or the flag may have been cleared in the meantime.
	if (source == nullptr || !IsWorldPlaying() || source->IsPlaying() || !source->m_PlayOnAwake)
		return;
	const Vorlan::GameObject* go = source->GetGameObjectPtr();
	if (go == nullptr || !go->IsActive())
		return;
	source->Play();
}

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Stored settings are pushed to an existing voice only when the object was not loaded from
	// disk; one-shots are stopped on every awake.
	if ((mode & kDidLoadFromDisk) == 0 && m_PlayingSource.GetSource() != 0)
		SetupState(m_PlayingSource, m_Volume, m_Loop);
	StopOneShots();
}

void AudioSource::CheckConsistency()
{
	Super::CheckConsistency();
	// Serialized pitch gets the same clamp as SetPitch, including NaN.
	if (!(m_Pitch >= kMinPitch))
		m_Pitch = kMinPitch;
	if (m_Pitch > kMaxPitch)
		m_Pitch = kMaxPitch;
}

void AudioSource::Deactivate(Vorlan::DeactivateOperation operation)
{
	// A level load leaves the source playing and skips the base class; the destructor unregisters
	// the source if it is then destroyed.
	if (operation == Vorlan::kDeactivateForLevelLoad)
		return;
	Super::Deactivate(operation);
	m_PlayingSource.Stop();
	StopOneShots();
}

void AudioSource::Update()
{
	// Mode 2 updates per frame here and mode 1 in FixedUpdate; the mode is settled from 0 on the
	// first call.
	if (SettleVelocityUpdateMode(m_VelocityUpdateMode, *this) == 2)
		DoUpdate();
}

void AudioSource::FixedUpdate()
{
	if (SettleVelocityUpdateMode(m_VelocityUpdateMode, *this) == 1)
		DoUpdate();
}

void AudioSource::DoUpdate()
{
	if (m_PlayingSource.GetSource() == 0 && m_OneShots.empty())
		return;
	// Velocity is measured from the last stored position, which AddToManager first sets; the new
	// position is then kept for the next step.
	const Vector3f position = GetOpenALPosition();
	const Vector3f velocity = AudioVelocity(position, m_LastPosition);
	m_LastPosition = position;

	// The main voice is moved only while CleanupIfStopped returns false.
	if (m_PlayingSource.GetSource() != 0 && !m_PlayingSource.CleanupIfStopped())
	{
		alSource3f(m_PlayingSource.GetSource(), AL_POSITION, position.x, position.y, position.z);
		alSource3f(m_PlayingSource.GetSource(), AL_VELOCITY, velocity.x, velocity.y, velocity.z);
	}
	// Finished one-shots are dropped: the last one takes the slot.
	for (size_t i = 0; i < m_OneShots.size();)
	{
		OneShotSound* oneShot = m_OneShots[i];
		if (oneShot->voice.GetSource() != 0)
			oneShot->voice.CleanupIfStopped();
		const unsigned source = oneShot->voice.GetSource();
		if (source != 0)
		{
			alSource3f(source, AL_POSITION, position.x, position.y, position.z);
			alSource3f(source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
			++i;
			continue;
		}
		// i is not advanced, so the one-shot moved into slot i is checked next; order among
		// one-shots is not kept.
		m_OneShots[i] = m_OneShots.back();
		m_OneShots.pop_back();
		delete oneShot;
	}
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)
