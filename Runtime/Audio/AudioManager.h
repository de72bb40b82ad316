#pragma once
// The global owner of sound output (manager slot 3). Its class initialise
// hook opens the OpenAL output (AudioOutput.h) and its clean-up hook closes
// it; the manager sets the process-wide OpenAL state (listener defaults,
// speed of sound, Doppler factor, the inverse clamped distance model), keeps
// the enabled audio sources and listeners, drives them every frame and fixed
// step, applies the global volume to every source and pauses and resumes
// all sound. It also owns the pool of OpenAL source names that voices take
// and give back (PlayingSource.h).
//
// The global volume is applied per source: the OpenAL listener gain is only
// ever 1, or 0 while paused. Pausing leaves the background music alone.
// Main thread only.
#include <set>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"

class AudioSource;
class AudioListener;
namespace Vorlan
{
class GameObject;
}

class AudioManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(AudioManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(AudioManager)

	// The OpenAL listener at the origin looking down -z with +y up, speed of
	// sound 343.3, no Doppler shift, the inverse clamped distance model for
	// the whole run.
	explicit AudioManager(ObjectCreationMode mode);

	// Opens the output and lets the streaming thread run when streams ask
	// for it; installs the manager's updates for the player unless another
	// implementation is installed.
	static void InitializeClass();
	// Tears the background music down, deletes the pooled sources, stops the
	// streaming thread and closes the output.
	static void CleanupClass();

	// The stored volume becomes the volume in force; the stored speed of
	// sound and Doppler factor go to OpenAL; every source's gains follow.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Drives the most recently enabled listener, then every source in
	// instance-ID order; each decides by its update mode whether it moves.
	void Update() override;
	virtual void FixedUpdate();

	// The global volume in force; setting it (unclamped) re-applies every
	// source's gains. The stored volume is not changed.
	float GetVolume() const { return m_CurrentVolume; }
	void SetVolume(float volume);
	void UpdateSourceVolumes();

	// Pausing pauses every playing source voice and remembers it, mutes the
	// listener, suspends the context and stops the streaming thread;
	// resuming restarts exactly the remembered voices. A pause while paused
	// keeps the remembered voices (it finds nothing playing).
	void SetPause(bool pause);
	bool GetPause() const { return m_IsPaused; }

	void AddAudioSource(const PPtr<AudioSource>& source);
	void RemoveAudioSource(const PPtr<AudioSource>& source);
	// Appends the listener's node and updates the listener at once.
	void AddAudioListener(AudioListener* listener, ListNode_& node);
	void RemoveAudioListener(AudioListener* listener, ListNode_& node);
	// 1 (the fixed step) when the game object or an ancestor has a
	// Rigidbody; otherwise 2 (the frame update).
	static int GetAutomaticUpdateMode(Vorlan::GameObject* gameObject);

	const std::set<PPtr<AudioSource>>& GetSources() const { return m_Sources; }
	const std::set<int>& GetPausedSources() const { return m_PausedSources; }
	float GetStoredVolume() const { return m_Volume; }
	float GetSpeedOfSound() const { return m_SpeedOfSound; }
	float GetDopplerFactor() const { return m_DopplerFactor; }

	// The released OpenAL source names, reused last in first out; deleted at
	// class clean-up.
	static std::vector<UInt32> m_ReusableOpenALSourceIDs;

	float m_Volume = 1.0F;
	float m_SpeedOfSound = 343.3F;
	float m_DopplerFactor = 0.0F;

private:
	// Calls function on every registered source in instance-ID order; a
	// source that registers or leaves meanwhile does not disturb the walk.
	template<class Function>
	void ForEachSource(Function function);

	float m_CurrentVolume = 1.0F;
	bool m_IsPaused = false;
	std::set<PPtr<AudioSource>> m_Sources;
	List m_Listeners;
	std::set<int> m_PausedSources;
};

// The manager in slot 3; null when there is none.
AudioManager* GetAudioManager();

// What the player loop and the player's pause reach of audio
// (Service<AudioInterface>), installed by the subsystem's registration. Lives
// for the whole process; outside the class's initialisation it does nothing.
class AudioInterface;
AudioInterface& GetAudioService();

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Volume, "m_Volume", 2048);
	transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
	transfer.Transfer(m_DopplerFactor, "Doppler Factor");
}
