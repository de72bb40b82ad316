#pragma once
// What the player reaches of the audio manager: its fixed-step and frame
// updates and pausing. The audio subsystem installs its implementation;
// until then every call does nothing.
#include "Runtime/Utilities/Service.h"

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
