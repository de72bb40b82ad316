#pragma once
// What the player reaches of the audio manager: its fixed-step and frame
// updates and pausing. The audio subsystem installs its implementation;
// until then every call does nothing.

class AudioInterface
{
public:
	virtual ~AudioInterface() {}

	// AudioManager::FixedUpdate: once per fixed step.
	virtual void FixedUpdate() {}

	// AudioManager::Update: once per frame.
	virtual void Update() {}

	// AudioManager::SetPause: pauses every playing source and remembers it, or resumes them.
	virtual void SetPause(bool) {}
};

// The installed audio implementation, or one that does nothing. Never null.
AudioInterface& GetAudioInterface();
// Installs an implementation (null: the empty one again). The caller keeps it
// alive while it is installed.
void SetAudioInterface(AudioInterface* implementation);
