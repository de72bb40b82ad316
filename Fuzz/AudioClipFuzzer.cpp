// Feeds a clip's stored record, and an audio source's and a listener's, to
// the streamed reader (either byte order) or the type-tree reader. The clip
// is checked and woken as the loader does (making its OpenAL buffer) and
// played on a voice; the source and the listener are checked, put on a game
// object and woken (registering with the audio manager), the source plays
// the clip and a one-shot of it; a few frames of audio updates and of the
// loopback mix run; then everything is destroyed. Whatever the bytes,
// nothing may be read or written outside the records' arrays, the packet
// table must fit its bytes or be dropped, the pitch stays within its range,
// and memory stays in proportion to the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/AudioClipFuzzInput.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		ManagerContext& context = GetManagerContext();
		context.m_Managers[ManagerContext::kAudioManager] = CreateManager(ClassID::kAudioManager);
		TimeManager* time = static_cast<TimeManager*>(CreateManager(ClassID::kTimeManager));
		time->SetCaptureFramerate(60);
		context.m_Managers[ManagerContext::kTimeManager] = time;
		context.m_Managers[ManagerContext::kDelayedCallManager] = CreateManager(ClassID::kDelayedCallManager);
		GeneratedTypeTree<ClassID::kAudioClip>();
		GeneratedTypeTree<ClassID::kAudioSource>();
		GeneratedTypeTree<ClassID::kAudioListener>();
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

// Reads the record into a new component of the class, checks it and wakes
// it on the game object as loading does.
template<int kClassID>
Vorlan::Component* LoadComponent(std::vector<UInt8>& record, Vorlan::GameObject& go, bool typeTree, bool swapped)
{
	Vorlan::Component* component = static_cast<Vorlan::Component*>(Object::Produce(kClassID));
	ReadStoredObject<kClassID>(*component, record, typeTree, swapped);
	component->CheckConsistency();
	go.AddComponent(component);
	component->AwakeFromLoad(kDidLoadFromDisk);
	return component;
}

void RunFrames(int count)
{
	TimeManager* time = GetTimeManager();
	AudioManager* manager = GetAudioManager();
	SInt16 mix[2 * 735];
	for (int frame = 0; frame < count; ++frame)
	{
		time->Update();
		while (time->StepFixedTime())
			manager->FixedUpdate();
		manager->Update();
		RenderAudioMix(mix, 735);
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 20))
		return 0;
	const int options = data[0];
	AudioClipFuzzRecords records = SplitAudioClipFuzzInput(data + 1, size - 1);
	const bool swapped = (options & kAudioClipFuzzSwapped) != 0;
	const bool typeTree = (options & kAudioClipFuzzTypeTreeReader) != 0;

	AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip));
	ReadStoredObject<ClassID::kAudioClip>(*clip, records.clip, typeTree, swapped);
	clip->CheckConsistency();
	clip->AwakeFromLoad(kDidLoadFromDisk);
	CheckPackets(*clip);

	PlayingSource voice;
	if (voice.Setup(clip, (options & kAudioClipFuzzLoop) != 0))
		voice.Play();

	std::vector<int> owned;
	Vorlan::GameObject& go = ProduceTestGameObject("fuzz", true, owned);
	go.Activate();
	AudioSource* source = static_cast<AudioSource*>(LoadComponent<ClassID::kAudioSource>(records.source, go, typeTree, swapped));
	if (!(source->GetPitch() >= AudioSource::kMinPitch && source->GetPitch() <= AudioSource::kMaxPitch))
		__builtin_trap();
	LoadComponent<ClassID::kAudioListener>(records.listener, go, typeTree, swapped);
	source->SetAudioClip(clip);
	source->Play();
	source->PlayOneShot(*clip, 0.5F);
	RunFrames(3);
	source->SetSecPosition(source->GetSecPosition() + 0.01F);
	RunFrames(1);

	voice.Stop();
	DestroyObject(&go);
	DestroyObject(clip);
	return 0;
}
