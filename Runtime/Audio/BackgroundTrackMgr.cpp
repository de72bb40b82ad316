#include "Runtime/Audio/BackgroundTrackMgr.h"

namespace
{
// The gain set on the queue of the track.
float gMasterVolumeGain = 1.0F;
}

SoundEngineStatus SoundEngine_LoadBackgroundMusicTrack(const AudioClip&, unsigned char)
{
	return 1;
}

SoundEngineStatus SoundEngine_StartBackgroundMusic()
{
	return 1;
}

SoundEngineStatus SoundEngine_StopBackgroundMusic(unsigned char)
{
	return 1;
}

SoundEngineStatus SoundEngine_PauseBackgroundMusic()
{
	return 1;
}

void SoundEngine_SetBackgroundMusicLooping(unsigned char)
{
}

bool SoundEngine_IsBackgroundMusicPlaying()
{
	return false;
}

const AudioClip* SoundEngine_GetBackgroundMusicClip()
{
	return nullptr;
}

void SoundEngine_SetMasterVolume(float gain)
{
	gMasterVolumeGain = gain;
}

void SoundEngine_Teardown()
{
}
