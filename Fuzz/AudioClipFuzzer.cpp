// Feeds a clip's stored bytes to the streamed reader (either byte order) or
// the type-tree reader; the clip is checked and woken as the loader does
// (making its OpenAL buffer), then played on a voice for a few frames of the
// loopback mix, stopped and destroyed. Whatever the bytes, nothing may be
// read or written outside the clip's arrays, the packet table must fit its
// bytes or be dropped, and memory stays in proportion to the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/AudioClipFuzzInput.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		GeneratedTypeTree<ClassID::kAudioClip>();
		return true;
	}();
	(void)initialized;
}

// The packet table a loaded native clip keeps lies inside its bytes.
void CheckPackets(const AudioClip& clip)
{
	const SInt64 total = static_cast<SInt64>(clip.GetCompressedAudio().size());
	for (const AudioClip::TransferableAudioStreamPacketDescription& packet : clip.GetPacketDescriptions())
	{
		if (packet.mStartOffset < 0 || packet.mStartOffset + packet.mDataByteSize > total || packet.mDataByteSize > clip.GetMaxPacketSize())
			__builtin_trap();
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 20))
		return 0;
	const int options = data[0];
	std::vector<UInt8> bytes(data + 1, data + size);
	const bool swapped = (options & kAudioClipFuzzSwapped) != 0;

	AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip));
	ReadStoredObject<ClassID::kAudioClip>(*clip, bytes, (options & kAudioClipFuzzTypeTreeReader) != 0, swapped);
	clip->CheckConsistency();
	clip->AwakeFromLoad(kDidLoadFromDisk);
	CheckPackets(*clip);

	PlayingSource voice;
	if (voice.Setup(clip, (options & kAudioClipFuzzLoop) != 0))
	{
		voice.Play();
		SInt16 mix[2 * 735];
		for (int frame = 0; frame < 3; ++frame)
		{
			RenderAudioMix(mix, 735);
			voice.IsPlaying();
			voice.CleanupIfStopped();
		}
		voice.Stop();
	}
	DestroyObject(clip);
	return 0;
}
