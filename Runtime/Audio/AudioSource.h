#pragma once
// The component that makes a game object sound. It plays its own clip on
// one voice and any number of further clips once each on extra voices
// (one-shots), places every voice at its game object with the object's
// velocity, and gives them its gains, rolloff and pitch:
//
//   OpenAL value       own voice              one-shot voice
//   AL_GAIN            volume x g             volume x scale x g
//   AL_MIN_GAIN        min volume x g         min volume x g
//   AL_MAX_GAIN        max volume x g         max volume x g
//   AL_ROLLOFF_FACTOR  rolloff                rolloff
//   AL_PITCH           pitch (0.1 to 10)      pitch
//   AL_LOOPING         loop (buffer voices)   off
//   AL_POSITION        (x, y, -z) of the object's world position
//   AL_VELOCITY        (x, y, -z) of its velocity, 0 above 1000 units/s
//
// where g is the audio manager's global volume, or 1 when the source
// ignores it. A source is registered with the audio manager exactly while
// it is enabled on an active game object; only then is it updated. It can
// start by itself in the frame its game object wakes (play on awake).
// Main thread only.
#include <vector>

#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Vector3.h"

class AudioClip;

class AudioSource : public Behaviour
{
	REGISTER_DERIVED_CLASS(AudioSource, Behaviour)
	DECLARE_OBJECT_SERIALIZE(AudioSource)

	// One clip played once.
	struct OneShotSound
	{
		float volumeScale = 1.0F;
		PlayingSource voice;
		PPtr<AudioClip> clip;
	};

	explicit AudioSource(ObjectCreationMode mode);
	// Stops the one-shots and the own voice.
	~AudioSource() override;

	// Changed fields reach a sounding voice (unless just read from a file);
	// the one-shots stop.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Pitch within 0.1 to 10.
	void CheckConsistency() override;
	// The deactivation of a scene load is ignored: the old scene's sources
	// sound until they are destroyed. Any other stops every voice.
	void Deactivate(Vorlan::DeactivateOperation operation) override;
	void AddToManager() override;
	void RemoveFromManager() override;
	// The audio manager's per-frame and per-fixed-step calls: an automatic
	// update mode is settled first; then the voices move in the update that
	// the mode names (2 the frame, 1 the fixed step; others never).
	void Update() override;
	void FixedUpdate() override;

	// Sets the own voice up when it holds no source, places it and plays it.
	void Play();
	// Stops the own voice; one-shots go on.
	void Stop();
	void Pause();
	// Whether the own voice plays; one-shots do not count.
	bool IsPlaying() const;
	// Plays clip once on a new voice at volume scale x the source's volume;
	// a clip without OpenAL data (a native music clip, a clip without a
	// buffer) makes no voice.
	void PlayOneShot(AudioClip& clip, float volumeScale);
	void StopOneShots();

	AudioClip* GetAudioClip() const;
	// Stops the own voice when the clip changes; the new clip plays at the
	// next Play.
	void SetAudioClip(AudioClip* clip);
	bool GetLoop() const { return m_Loop; }
	void SetLoop(bool loop);
	bool GetPlayOnAwake() const { return m_PlayOnAwake; }
	void SetPlayOnAwake(bool playOnAwake);
	float GetVolume() const { return m_Volume; }
	// The own voice's and the one-shots' gains; minimum and maximum gains
	// stay.
	void SetVolume(float volume);
	float GetMinVolume() const { return m_MinVolume; }
	void SetMinVolume(float volume);
	float GetMaxVolume() const { return m_MaxVolume; }
	void SetMaxVolume(float volume);
	bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
	void SetIgnoreListenerVolume(bool ignore);
	// Every gain again with the global volume in force.
	void UpdateListenerVolume();
	float GetPitch() const { return m_Pitch; }
	void SetPitch(float pitch);
	float GetRolloffFactor() const { return m_RolloffFactor; }
	void SetRolloffFactor(float rolloff);
	// The own voice's position in seconds: 0 without a source.
	float GetSecPosition() const;
	// Moves the own voice's position; seconds that are not finite are
	// ignored, others are kept within 0 and the clip's length.
	void SetSecPosition(float seconds);
	int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
	void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }

	PlayingSource& GetPlayingSource() { return m_PlayingSource; }
	const std::vector<OneShotSound*>& GetOneShots() const { return m_OneShots; }

	// The delayed play on awake of a source that registered while the world
	// plays.
	static void PlayOnAwakeDelayed(Object* object, void* userData);

	static constexpr float kMinPitch = 0.1F;
	static constexpr float kMaxPitch = 10.0F;

private:
	// The global factor: 1 when the source ignores the global volume.
	float GetGlobalFactor() const;
	// Sets voice up for clip and gives it the source's state; then the
	// source's own update places it.
	void Setup(AudioClip* clip, PlayingSource& voice, float volume, bool loop);
	void SetupState(PlayingSource& voice, float volume, bool loop);
	// The three gains of a voice that holds a source.
	void ApplyGains(unsigned source, float gain, float globalFactor) const;
	void UpdatePosition(unsigned source) const;
	// The game object's world position in OpenAL coordinates (z negated).
	Vector3f GetOpenALPosition() const;
	void DoUpdate();

	PlayingSource m_PlayingSource;
	PPtr<AudioClip> m_audioClip;
	Vector3f m_LastPosition;
	float m_Pitch = 1.0F;
	float m_Volume = 1.0F;
	float m_MinVolume = 0.0F;
	float m_MaxVolume = 1.0F;
	float m_RolloffFactor = 0.1F;
	bool m_Loop = false;
	bool m_IgnoreListenerVolume = false;
	bool m_PlayOnAwake = true;
	int m_VelocityUpdateMode = 0;
	std::vector<OneShotSound*> m_OneShots;
};

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_audioClip, "m_audioClip", 2);
	transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
	transfer.Align();
	transfer.Transfer(m_Volume, "m_Volume", 2048);
	transfer.Transfer(m_Pitch, "m_Pitch", 2048);
	transfer.Transfer(m_MinVolume, "m_MinVolume");
	transfer.Transfer(m_MaxVolume, "m_MaxVolume");
	transfer.Transfer(m_RolloffFactor, "m_RolloffFactor");
	transfer.Transfer(m_Loop, "Loop");
}
