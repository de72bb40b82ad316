/*
 * Returns the installed audio implementation, or a shared instance whose calls do nothing while
 * none is installed.
 */
#include "Runtime/Audio/AudioInterface.h"

namespace
{
AudioInterface gEmptyAudioInterface;
AudioInterface* gInstalledAudioInterface = nullptr;
}

AudioInterface& GetAudioInterface()
{
	return gInstalledAudioInterface != nullptr ? *gInstalledAudioInterface : gEmptyAudioInterface;
}

void SetAudioInterface(AudioInterface* implementation)
{
	gInstalledAudioInterface = implementation;
}
