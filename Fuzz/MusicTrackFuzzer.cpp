// A music clip's stored record (its stream description, packet table, magic
// cookie and bytes, read by the streamed reader) goes through the
// background-music player: the track is loaded, which fills the three
// queue buffers, and started, and the loopback mix is rendered until a
// dozen buffers have come back and been refilled (or the music has ended),
// so that our audio queue decodes them (MP3 by mpg123, linear PCM as it is;
// other formats make no queue); then it is stopped and torn down.
// Whatever the bytes, no read goes outside the clip's bytes or a buffer,
// and nothing loops for ever.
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
#include "Runtime/Utilities/Service.h"

namespace
{
// Our audio queue as the player calls it, counting the buffers it fills and
// enqueues: three when the track is prepared, then one for each buffer that
// comes back with packets left to read.
class CountingQueues : public AudioQueueServices
{
public:
	OSStatus EnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer, UInt32 packetCount, const AudioStreamPacketDescription* packets) override
	{
		++m_Enqueued;
		return AudioQueueServices::EnqueueBuffer(queue, buffer, packetCount, packets);
	}

	int m_Enqueued = 0;
};

// Buffers filled for one input: the three of the preparation and nine
// that came back.
const int kFilledBuffers = 12;
// The most of the mix one input renders (about 7.4 s), in rounds of
// kRoundFrames.
const int kRoundFrames = 4096;
const int kMostRounds = 80;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static CountingQueues& queues = *new CountingQueues();
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		Service<AudioQueueServices>::Install(&queues);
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
	queues.m_Enqueued = 0;
	SoundEngine_LoadBackgroundMusicTrack(*clip, 0);
	SoundEngine_StartBackgroundMusic();
	static SInt16 mix[2 * kRoundFrames];
	for (int round = 0; round < kMostRounds && queues.m_Enqueued < kFilledBuffers && SoundEngine_IsBackgroundMusicPlaying(); ++round)
	{
		RenderAudioMix(mix, kRoundFrames);
		if ((options & 2) != 0 && round == 2)
		{
			SoundEngine_PauseBackgroundMusic();
			RenderAudioMix(mix, 1024);
			SoundEngine_StartBackgroundMusic();
		}
	}
	SoundEngine_StopBackgroundMusic(0);
	SoundEngine_Teardown();
	DestroyObject(clip);
	return 0;
}
