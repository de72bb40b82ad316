// A music clip's stored record (its stream description, packet table, magic
// cookie and bytes, read by the streamed reader) goes through the
// background-music player: the track is loaded, which fills the three
// queue buffers, started, and a dozen buffers' worth of the loopback mix
// is rendered, so that buffers come back, are refilled and are decoded by
// our audio queue (MP3 by mpg123, linear PCM as it is; other formats make
// no queue); then it is paused, stopped and torn down. Whatever the bytes,
// no read goes outside the clip's bytes or a buffer, and nothing loops for
// ever.
//   input: one options byte (bit 0: the track loops; bit 1: pause and go
//   on midway), then the clip's stored record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		return true;
	}();
	(void)initialized;
	if (size < 1 || size > (1u << 20))
		return 0;
	const int options = data[0];
	std::vector<UInt8> bytes(data + 1, data + size);

	AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip));
	StreamedReadObject(*clip, bytes);
	clip->CheckConsistency();
	SoundEngine_SetBackgroundMusicLooping((options & 1) != 0 ? 1 : 0);
	SoundEngine_LoadBackgroundMusicTrack(*clip, 0);
	SoundEngine_StartBackgroundMusic();
	SInt16 mix[2 * 4096];
	for (int round = 0; round < 12; ++round)
	{
		RenderAudioMix(mix, 4096);
		if ((options & 2) != 0 && round == 5)
		{
			SoundEngine_PauseBackgroundMusic();
			RenderAudioMix(mix, 1024);
			SoundEngine_StartBackgroundMusic();
		}
	}
	SoundEngine_IsBackgroundMusicPlaying();
	SoundEngine_StopBackgroundMusic(0);
	SoundEngine_Teardown();
	DestroyObject(clip);
	return 0;
}
