// The native side of the internal calls of VorlanEngine.AudioSource,
// AudioListener and AudioClip, and of the WWW members that make clips from
// downloads. Getters of stored fields read them directly; setters go
// through the component's setter so that a sounding voice picks the change
// up. Only the instances and the clip of PlayOneShot raise when they are
// null or gone; values are passed on unchecked (the components keep their
// own limits).
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Export/Generated/WWWBindings.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Calls setter with value on the source when the wrapper resolves (it
// raised otherwise).
template<class Value, class Setter>
void SetSourceValue(Reference<AudioSource> self, Value value, Setter setter)
{
	if (AudioSource* source = self.GetReference())
		(source->*setter)(value);
}

// The getter's value on the source; the neutral value when the wrapper did
// not resolve (it raised).
template<class Value, class Getter>
Value GetSourceValue(Reference<AudioSource> self, Getter getter)
{
	AudioSource* source = self.GetReference();
	return source != nullptr ? (source->*getter)() : Value();
}
}

// ---------------------------------------------------------------------------
// AudioSource

void AudioSource_Play(Reference<AudioSource> self)
{
	if (AudioSource* source = self.GetReference())
		source->Play();
}

void AudioSource_Stop(Reference<AudioSource> self)
{
	if (AudioSource* source = self.GetReference())
		source->Stop();
}

void AudioSource_Pause(Reference<AudioSource> self)
{
	if (AudioSource* source = self.GetReference())
		source->Pause();
}

MonoBoolean AudioSource_IsPlaying(Reference<AudioSource> self)
{
	return GetSourceValue<bool>(self, &AudioSource::IsPlaying) ? 1 : 0;
}

void AudioSource_CUSTOM_PlayOneShot(Reference<AudioSource> self, Reference<AudioClip> clip, float volumeScale)
{
	AudioSource* source = self.GetReference();
	if (source == nullptr)
		return;
	if (AudioClip* played = clip.GetReference())
		source->PlayOneShot(*played, volumeScale);
}

MonoObject* AudioSource_GetAudioClip(Reference<AudioSource> self)
{
	AudioSource* source = self.GetReference();
	AudioClip* clip = source != nullptr ? source->GetAudioClip() : nullptr;
	return clip != nullptr ? ObjectToMonoObjectImpl(clip) : nullptr;
}

void AudioSource_SetAudioClip(Reference<AudioSource> self, MonoObject* value)
{
	// A null or destroyed clip clears the clip instead of raising.
	SetSourceValue(self, ResolveWrapperAs<AudioClip>(value), &AudioSource::SetAudioClip);
}

float AudioSource_GetVolume(Reference<AudioSource> self)
{
	return GetSourceValue<float>(self, &AudioSource::GetVolume);
}

void AudioSource_SetVolume(Reference<AudioSource> self, float value)
{
	SetSourceValue(self, value, &AudioSource::SetVolume);
}

float AudioSource_GetPitch(Reference<AudioSource> self)
{
	return GetSourceValue<float>(self, &AudioSource::GetPitch);
}

void AudioSource_SetPitch(Reference<AudioSource> self, float value)
{
	SetSourceValue(self, value, &AudioSource::SetPitch);
}

float AudioSource_GetSecPosition(Reference<AudioSource> self)
{
	return GetSourceValue<float>(self, &AudioSource::GetSecPosition);
}

void AudioSource_SetSecPosition(Reference<AudioSource> self, float value)
{
	SetSourceValue(self, value, &AudioSource::SetSecPosition);
}

MonoBoolean AudioSource_GetLoop(Reference<AudioSource> self)
{
	return GetSourceValue<bool>(self, &AudioSource::GetLoop) ? 1 : 0;
}

void AudioSource_SetLoop(Reference<AudioSource> self, MonoBoolean value)
{
	SetSourceValue(self, value != 0, &AudioSource::SetLoop);
}

MonoBoolean AudioSource_GetIgnoreListenerVolume(Reference<AudioSource> self)
{
	return GetSourceValue<bool>(self, &AudioSource::GetIgnoreListenerVolume) ? 1 : 0;
}

void AudioSource_SetIgnoreListenerVolume(Reference<AudioSource> self, MonoBoolean value)
{
	SetSourceValue(self, value != 0, &AudioSource::SetIgnoreListenerVolume);
}

MonoBoolean AudioSource_GetPlayOnAwake(Reference<AudioSource> self)
{
	return GetSourceValue<bool>(self, &AudioSource::GetPlayOnAwake) ? 1 : 0;
}

void AudioSource_SetPlayOnAwake(Reference<AudioSource> self, MonoBoolean value)
{
	SetSourceValue(self, value != 0, &AudioSource::SetPlayOnAwake);
}

float AudioSource_GetMinVolume(Reference<AudioSource> self)
{
	return GetSourceValue<float>(self, &AudioSource::GetMinVolume);
}

void AudioSource_SetMinVolume(Reference<AudioSource> self, float value)
{
	SetSourceValue(self, value, &AudioSource::SetMinVolume);
}

float AudioSource_GetMaxVolume(Reference<AudioSource> self)
{
	return GetSourceValue<float>(self, &AudioSource::GetMaxVolume);
}

void AudioSource_SetMaxVolume(Reference<AudioSource> self, float value)
{
	SetSourceValue(self, value, &AudioSource::SetMaxVolume);
}

float AudioSource_GetRolloffFactor(Reference<AudioSource> self)
{
	return GetSourceValue<float>(self, &AudioSource::GetRolloffFactor);
}

void AudioSource_SetRolloffFactor(Reference<AudioSource> self, float value)
{
	SetSourceValue(self, value, &AudioSource::SetRolloffFactor);
}

int AudioSource_GetVelocityUpdateMode(Reference<AudioSource> self)
{
	return GetSourceValue<int>(self, &AudioSource::GetVelocityUpdateMode);
}

void AudioSource_SetVelocityUpdateMode(Reference<AudioSource> self, int value)
{
	SetSourceValue(self, value, &AudioSource::SetVelocityUpdateMode);
}

// ---------------------------------------------------------------------------
// AudioListener: the volume and the pause are the audio manager's.

float AudioListener_Get_Custom_PropVolume()
{
	const AudioManager* manager = GetAudioManager();
	return manager != nullptr ? manager->GetVolume() : 1.0F;
}

void AudioListener_Set_Custom_PropVolume(float value)
{
	if (AudioManager* manager = GetAudioManager())
		manager->SetVolume(value);
}

MonoBoolean AudioListener_Get_Custom_PropPause()
{
	const AudioManager* manager = GetAudioManager();
	return manager != nullptr && manager->GetPause() ? 1 : 0;
}

void AudioListener_Set_Custom_PropPause(MonoBoolean value)
{
	if (AudioManager* manager = GetAudioManager())
		manager->SetPause(value != 0);
}

int AudioListener_GetVelocityUpdateMode(Reference<AudioListener> self)
{
	AudioListener* listener = self.GetReference();
	return listener != nullptr ? listener->GetVelocityUpdateMode() : 0;
}

void AudioListener_SetVelocityUpdateMode(Reference<AudioListener> self, int value)
{
	if (AudioListener* listener = self.GetReference())
		listener->SetVelocityUpdateMode(value);
}

// ---------------------------------------------------------------------------
// AudioClip

float AudioClip_GetLength(Reference<AudioClip> self)
{
	AudioClip* clip = self.GetReference();
	return clip != nullptr ? clip->GetLength() : 0.0F;
}

MonoBoolean AudioClip_ReadyToPlay(Reference<AudioClip> self)
{
	AudioClip* clip = self.GetReference();
	return clip != nullptr && clip->ReadyToPlay() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// WWW: clips made from downloads.

MonoObject* WWW_Get_Custom_PropAudioClip(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	if (request == nullptr)
		return nullptr;
	// Made at once, whatever the state of the download: the clip holds it.
	return ObjectToMonoObjectImpl(new AudioClip(kCreateObjectDefault, request));
}

MonoObject* WWW_Get_Custom_PropOggVorbis(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	if (request == nullptr || !request->MayReadData())
		return nullptr;
	AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip));
	clip->SetName(GetLastPathNameComponent(request->GetUrl()));
	if (!clip->SetOggVorbis(request->GetData(), static_cast<int>(request->GetSize())))
	{
		// The bytes are no readable Ogg Vorbis stream.
		DestroyObject(clip);
		return nullptr;
	}
	return ObjectToMonoObjectImpl(clip);
}
