#pragma once
// The background-music player: native compressed clips (AudioClip with
// m_AppleNative) play through it instead of OpenAL. Its interface is the
// SoundEngine_* functions; the results are status codes, 0 for success and
// 1 when there is no player, no queue or no track.
//
// The audio queue it streams through is not built yet: no track ever loads
// (a load answers 1), so the player never exists and every function answers
// as it does without one.
class AudioClip;

typedef int SoundEngineStatus;

// Makes clip the current track (addToQueue 0 replaces the list).
SoundEngineStatus SoundEngine_LoadBackgroundMusicTrack(const AudioClip& clip, unsigned char addToQueue);
SoundEngineStatus SoundEngine_StartBackgroundMusic();
SoundEngineStatus SoundEngine_StopBackgroundMusic(unsigned char flag);
SoundEngineStatus SoundEngine_PauseBackgroundMusic();
void SoundEngine_SetBackgroundMusicLooping(unsigned char loop);
bool SoundEngine_IsBackgroundMusicPlaying();
// The clip of the current track; null without a player or without tracks.
const AudioClip* SoundEngine_GetBackgroundMusicClip();
// The gain of the track, kept for queues made later.
void SoundEngine_SetMasterVolume(float gain);
// Destroys the player; the next load makes a new one.
void SoundEngine_Teardown();
