// The native side of the internal calls of VorlanEngine.Animation,
// VorlanEngine.AnimationClip, VorlanEngine.AnimationState,
// VorlanEngine.AnimationEvent, GameObject's SampleAnimation and the release
// of reference-counted handles.
//
// A state reaches scripts only through handles (MonoRefCounted): every
// lookup makes a new handle, which holds one script-side reference until it
// is finalized. A handle a script made itself (new AnimationState()) holds
// no state: every state binding raises System.NullReferenceException for
// it. An event handle either owns a record a script made (ownership word 1)
// or views, only while it is delivered, an event an animation fires
// (word 0, read-only).
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---------------------------------------------------------------------------
// Handles of states and events

// A new handle of the state (one more script-side reference), or null.
MonoObject* StateToMonoObject(AnimationState* state)
{
	return state != nullptr ? RefCountedToMonoObjectImpl(state, GetMonoManager().GetCommonClasses().animationState) : nullptr;
}

// The state, or null with System.NullReferenceException pending.
AnimationState* StateOf(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = self.GetReference();
	if (state == nullptr)
		RaiseNullException(std::string());
	return state;
}

// The handle's ownership word, right after its record pointer.
int& EventOwnership(MonoObject* handle)
{
	return *reinterpret_cast<int*>(reinterpret_cast<char*>(handle) + sizeof(MonoObject) + sizeof(void*));
}

void DeleteEvent(void* event)
{
	delete static_cast<AnimationEvent*>(event);
}

void ReleaseMonoReference(void* record)
{
	static_cast<RefCounted*>(record)->ReleaseMonoReference();
}

// The event record of a handle; null with System.NullReferenceException
// "Animation Event is out of scope" pending when the handle reaches none
// (a delivered event after its call).
AnimationEvent* GetAnimationEvent(MonoObject* handle)
{
	AnimationEvent* event = GetHandleNativePointer<AnimationEvent>(handle);
	if (event == nullptr)
		RaiseNullException("Animation Event is out of scope");
	return event;
}

// The record of a handle that may change it; null with the exception pending
// for a delivered event (read-only) or an out-of-scope one.
AnimationEvent* VerifyReadOnly(MonoObject* handle)
{
	if (EventOwnership(handle) != 1)
	{
		RaiseMonoException("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
		return nullptr;
	}
	return GetAnimationEvent(handle);
}
}

// ---------------------------------------------------------------------------
// Animation
//
// State names are compared byte for byte; a null name is "". An unknown
// name never raises: the playing calls log the component's error.

MonoObject* Animation_GetClip(Reference<Animation> self)
{
	Animation* animation = self.GetReference();
	return animation != nullptr ? ObjectToMonoObjectImpl(static_cast<AnimationClip*>(animation->GetClip())) : nullptr;
}

// A null or destroyed clip clears the default clip.
void Animation_SetClip(Reference<Animation> self, MonoObject* value)
{
	if (Animation* animation = self.GetReference())
		animation->SetClip(PPtr<AnimationClip>(ResolveWrapperAs<AnimationClip>(value)));
}

MonoBoolean Animation_GetPlayAutomatically(Reference<Animation> self)
{
	Animation* animation = self.GetReference();
	return animation != nullptr && animation->GetPlayAutomatically();
}

void Animation_SetPlayAutomatically(Reference<Animation> self, MonoBoolean value)
{
	if (Animation* animation = self.GetReference())
		animation->SetPlayAutomatically(value != 0);
}

int Animation_GetWrapMode(Reference<Animation> self)
{
	Animation* animation = self.GetReference();
	return animation != nullptr ? animation->GetWrapMode() : 0;
}

void Animation_SetWrapMode(Reference<Animation> self, int value)
{
	if (Animation* animation = self.GetReference())
		animation->SetWrapMode(value);
}

MonoBoolean Animation_GetAnimatePhysics(Reference<Animation> self)
{
	Animation* animation = self.GetReference();
	return animation != nullptr && animation->GetAnimatePhysics();
}

void Animation_SetAnimatePhysics(Reference<Animation> self, MonoBoolean value)
{
	if (Animation* animation = self.GetReference())
		animation->SetAnimatePhysics(value != 0);
}

MonoBoolean Animation_IsPlaying(Reference<Animation> self)
{
	Animation* animation = self.GetReference();
	return animation != nullptr && animation->IsPlaying();
}

MonoBoolean Animation_CUSTOM_IsPlaying(Reference<Animation> self, MonoString* name)
{
	Animation* animation = self.GetReference();
	return animation != nullptr && animation->IsPlaying(MonoStringToCpp(name));
}

void Animation_Stop(Reference<Animation> self)
{
	if (Animation* animation = self.GetReference())
		animation->Stop();
}

void Animation_CUSTOM_Internal_StopByName(Reference<Animation> self, MonoString* name)
{
	if (Animation* animation = self.GetReference())
		animation->Stop(MonoStringToCpp(name));
}

void Animation_Rewind(Reference<Animation> self)
{
	if (Animation* animation = self.GetReference())
		animation->Rewind();
}

void Animation_CUSTOM_Internal_RewindByName(Reference<Animation> self, MonoString* name)
{
	if (Animation* animation = self.GetReference())
		animation->Rewind(MonoStringToCpp(name));
}

void Animation_Sample(Reference<Animation> self)
{
	if (Animation* animation = self.GetReference())
		animation->Sample();
}

// False for a name no state has (the error is logged).
MonoBoolean Animation_CUSTOM_Play(Reference<Animation> self, MonoString* animation, int mode)
{
	Animation* component = self.GetReference();
	return component != nullptr && component->Play(MonoStringToCpp(animation), mode);
}

MonoBoolean Animation_CUSTOM_PlayDefaultAnimation(Reference<Animation> self, int mode)
{
	Animation* component = self.GetReference();
	return component != nullptr && component->Play(mode);
}

void Animation_CUSTOM_CrossFade(Reference<Animation> self, MonoString* animation, float fadeLength, int mode)
{
	if (Animation* component = self.GetReference())
		component->CrossFade(MonoStringToCpp(animation), fadeLength, mode);
}

void Animation_CUSTOM_Blend(Reference<Animation> self, MonoString* animation, float targetWeight, float fadeLength)
{
	if (Animation* component = self.GetReference())
		component->Blend(MonoStringToCpp(animation), targetWeight, fadeLength);
}

MonoObject* Animation_CUSTOM_CrossFadeQueued(Reference<Animation> self, MonoString* animation, float fadeLength, int queue, int mode)
{
	Animation* component = self.GetReference();
	return component != nullptr ? StateToMonoObject(component->QueueCrossFade(MonoStringToCpp(animation), fadeLength, queue, mode)) : nullptr;
}

MonoObject* Animation_CUSTOM_PlayQueued(Reference<Animation> self, MonoString* animation, int queue, int mode)
{
	Animation* component = self.GetReference();
	return component != nullptr ? StateToMonoObject(component->QueueCrossFade(MonoStringToCpp(animation), 0.0f, queue, mode)) : nullptr;
}

void Animation_CUSTOM_AddClip(Reference<Animation> self, Reference<AnimationClip> clip, MonoString* newName, int firstFrame, int lastFrame, MonoBoolean addLoopFrame)
{
	Animation* component = self.GetReference();
	if (component == nullptr)
		return;
	if (AnimationClip* added = clip.GetReference())
		component->AddClip(*added, MonoStringToCpp(newName), firstFrame, lastFrame, addLoopFrame != 0);
}

void Animation_CUSTOM_RemoveClip(Reference<Animation> self, Reference<AnimationClip> clip)
{
	Animation* component = self.GetReference();
	if (component == nullptr)
		return;
	if (AnimationClip* removed = clip.GetReference())
		component->RemoveClip(*removed);
}

void Animation_CUSTOM_RemoveClip2(Reference<Animation> self, MonoString* clipName)
{
	if (Animation* component = self.GetReference())
		component->RemoveClip(MonoStringToCpp(clipName));
}

int Animation_CUSTOM_GetClipCount(Reference<Animation> self)
{
	Animation* component = self.GetReference();
	return component != nullptr ? component->GetClipCount() : 0;
}

int Animation_CUSTOM_GetStateCount(Reference<Animation> self)
{
	Animation* component = self.GetReference();
	return component != nullptr ? component->GetAnimationStateCount() : 0;
}

MonoObject* Animation_CUSTOM_GetState(Reference<Animation> self, MonoString* name)
{
	Animation* component = self.GetReference();
	return component != nullptr ? StateToMonoObject(component->GetState(MonoStringToCpp(name))) : nullptr;
}

// Raises "Animation State out of bounds!" for an index outside the states.
MonoObject* Animation_CUSTOM_GetStateAtIndex(Reference<Animation> self, int index)
{
	Animation* component = self.GetReference();
	if (component == nullptr)
		return nullptr;
	if (index < 0 || index >= component->GetAnimationStateCount())
	{
		RaiseMonoException("Animation State out of bounds!");
		return nullptr;
	}
	component->BuildAnimationStates();
	return StateToMonoObject(component->GetStates()[static_cast<size_t>(index)]);
}

void Animation_SyncLayer(Reference<Animation> self, int layer)
{
	if (Animation* component = self.GetReference())
		component->SyncLayer(layer);
}

// ---------------------------------------------------------------------------
// RefCounted

// Called by a handle's finalizer on the runtime's finalizer thread: the
// release runs on the main thread, which owns the counts.
void RefCounted_CUSTOM_Internal_ReleaseRefCounted(MonoObject* self)
{
	if (void* record = GetHandleNativePointer(self))
		RunOnMainThread(&ReleaseMonoReference, static_cast<RefCounted*>(static_cast<AnimationState*>(record)));
}

// ---------------------------------------------------------------------------
// AnimationState

MonoBoolean AnimationState_GetEnabled(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr && state->GetEnabled();
}

void AnimationState_SetEnabled(MonoRefCounted<AnimationState> self, MonoBoolean value)
{
	if (AnimationState* state = StateOf(self))
		state->SetEnabled(value != 0);
}

float AnimationState_GetWeight(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? state->GetWeight() : 0.0f;
}

// A fade in progress continues from the new weight.
void AnimationState_SetWeight(MonoRefCounted<AnimationState> self, float value)
{
	if (AnimationState* state = StateOf(self))
		state->SetWeight(value);
}

int AnimationState_GetWrapMode(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? state->GetWrapMode() : 0;
}

void AnimationState_SetWrapMode(MonoRefCounted<AnimationState> self, int value)
{
	if (AnimationState* state = StateOf(self))
		state->SetWrapMode(value);
}

float AnimationState_GetTime(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? static_cast<float>(state->GetTime()) : 0.0f;
}

void AnimationState_SetTime(MonoRefCounted<AnimationState> self, float value)
{
	if (AnimationState* state = StateOf(self))
		state->SetTime(value);
}

// Time over the length (the range end); 0 for a state of length 0.
float AnimationState_GetNormalizedTime(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	if (state == nullptr || state->GetLength() == 0.0f)
		return 0.0f;
	return static_cast<float>(state->GetTime() / static_cast<double>(state->GetLength()));
}

void AnimationState_SetNormalizedTime(MonoRefCounted<AnimationState> self, float value)
{
	if (AnimationState* state = StateOf(self))
		state->SetTime(value * state->GetLength());
}

float AnimationState_GetSpeed(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? state->GetSpeed() : 0.0f;
}

void AnimationState_SetSpeed(MonoRefCounted<AnimationState> self, float value)
{
	if (AnimationState* state = StateOf(self))
		state->SetSpeed(value);
}

// Speed over the length; 0 for a state of length 0.
float AnimationState_GetNormalizedSpeed(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	if (state == nullptr || state->GetLength() == 0.0f)
		return 0.0f;
	return state->GetSpeed() / state->GetLength();
}

// The event position is kept, unlike speed's setter.
void AnimationState_SetNormalizedSpeed(MonoRefCounted<AnimationState> self, float value)
{
	if (AnimationState* state = StateOf(self))
		state->SetSpeedKeepingEvents(value * state->GetLength());
}

float AnimationState_GetLength(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? state->GetLength() : 0.0f;
}

int AnimationState_GetLayer(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? state->GetLayer() : 0;
}

// The owner re-sorts its states before its next sample.
void AnimationState_SetLayer(MonoRefCounted<AnimationState> self, int value)
{
	if (AnimationState* state = StateOf(self))
		state->SetLayer(value);
}

MonoObject* AnimationState_GetClip(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? ObjectToMonoObjectImpl(state->GetClip()) : nullptr;
}

MonoString* AnimationState_Get_Custom_PropName(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? MonoStringNew(state->GetName()) : nullptr;
}

void AnimationState_Set_Custom_PropName(MonoRefCounted<AnimationState> self, MonoString* value)
{
	if (AnimationState* state = StateOf(self))
		state->SetName(MonoStringToCpp(value));
}

int AnimationState_GetBlendMode(MonoRefCounted<AnimationState> self)
{
	AnimationState* state = StateOf(self);
	return state != nullptr ? state->GetBlendMode() : 0;
}

void AnimationState_SetBlendMode(MonoRefCounted<AnimationState> self, int value)
{
	if (AnimationState* state = StateOf(self))
		state->SetBlendMode(value);
}

void AnimationState_CUSTOM_AddMixingTransform(MonoRefCounted<AnimationState> self, Reference<Transform> mix, MonoBoolean recursive)
{
	AnimationState* state = StateOf(self);
	if (state == nullptr)
		return;
	if (Transform* transform = mix.GetReference())
		state->AddMixingTransform(*transform, recursive != 0);
}

// ---------------------------------------------------------------------------
// GameObject.SampleAnimation

// Poses the game object as the clip does at the time, clamped to the clip.
void GameObject_CUSTOM_SampleAnimation(Reference<Vorlan::GameObject> self, Reference<AnimationClip> animation, float time)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	if (gameObject == nullptr)
		return;
	AnimationClip* clip = animation.GetReference();
	if (clip == nullptr)
		return;
	SampleAnimation(*gameObject, *clip, time, kWrapModeOnce);
}

// ---------------------------------------------------------------------------
// AnimationClip

void AnimationClip_CUSTOM_AnimationClip(MonoObject* self)
{
	SetWrappedPtr(self, Object::Produce(ClassID::kAnimationClip));
}

// The end of the clip's range (−inf for a clip without curves and events).
float AnimationClip_Get_Custom_PropLength(Reference<AnimationClip> self)
{
	AnimationClip* clip = self.GetReference();
	return clip != nullptr ? clip->GetRange().second : 0.0f;
}

float AnimationClip_GetSampleRate(Reference<AnimationClip> self)
{
	AnimationClip* clip = self.GetReference();
	return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

void AnimationClip_EnsureQuaternionContinuity(Reference<AnimationClip> self)
{
	if (AnimationClip* clip = self.GetReference())
		clip->EnsureQuaternionContinuity();
}

void AnimationClip_ClearCurves(Reference<AnimationClip> self)
{
	if (AnimationClip* clip = self.GetReference())
		clip->ClearCurves();
}

// The type names the class whose property is animated: an engine class, or
// a script class (class 114 with its script asset).
void AnimationClip_CUSTOM_SetCurve(Reference<AnimationClip> self, MonoString* relativePath, MonoObject* type, MonoString* propertyName, MonoObject* curve)
{
	if (type == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	MonoClass* klass = mono_reflection_type_get_class(type);
	const int classID = klass != nullptr ? GetClassIDFromMonoClass(klass) : -1;
	PPtr<MonoScript> script;
	if (classID == ClassID::kMonoBehaviour)
	{
		MonoScript* found = GetMonoManager().FindRuntimeScript(klass);
		if (found == nullptr)
		{
			ErrorString("The script class couldn't be found");
			return;
		}
		script = found;
	}
	AnimationClip* clip = self.GetReference();
	if (clip == nullptr)
		return;
	const AnimationCurveTpl<float>* native = curve != nullptr ? GetHandleNativePointer<AnimationCurveTpl<float>>(curve) : nullptr;
	clip->SetCurve(MonoStringToCpp(relativePath), classID, script, MonoStringToCpp(propertyName), native);
}

// The clip keeps its own copy, in time order.
void AnimationClip_CUSTOM_AddEvent(Reference<AnimationClip> self, MonoObject* evt)
{
	if (evt == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	AnimationClip* clip = self.GetReference();
	if (clip == nullptr)
		return;
	if (AnimationEvent* event = GetAnimationEvent(evt))
		clip->AddEvent(*event);
}

// ---------------------------------------------------------------------------
// AnimationEvent

// A script's own event: time 0, empty texts, options 0, no state.
void AnimationEvent_CUSTOM_AnimationEvent(MonoObject* self)
{
	SetHandleNativePointer(self, new AnimationEvent());
	EventOwnership(self) = 1;
}

// Called by the finalizer of a script's own event, on the finalizer thread:
// the record is freed on the main thread.
void AnimationEvent_CUSTOM_Destroy(MonoObject* self)
{
	if (void* event = GetHandleNativePointer(self))
		RunOnMainThread(&DeleteEvent, event);
}

float AnimationEvent_Get_Custom_PropTime(MonoObject* self)
{
	AnimationEvent* event = GetAnimationEvent(self);
	return event != nullptr ? event->time : 0.0f;
}

void AnimationEvent_Set_Custom_PropTime(MonoObject* self, float value)
{
	if (AnimationEvent* event = VerifyReadOnly(self))
		event->time = value;
}

MonoString* AnimationEvent_Get_Custom_PropFunctionName(MonoObject* self)
{
	AnimationEvent* event = GetAnimationEvent(self);
	return event != nullptr ? MonoStringNew(event->functionName) : nullptr;
}

void AnimationEvent_Set_Custom_PropFunctionName(MonoObject* self, MonoString* value)
{
	if (AnimationEvent* event = VerifyReadOnly(self))
		event->functionName = MonoStringToCpp(value);
}

MonoString* AnimationEvent_Get_Custom_PropData(MonoObject* self)
{
	AnimationEvent* event = GetAnimationEvent(self);
	return event != nullptr ? MonoStringNew(event->data) : nullptr;
}

void AnimationEvent_Set_Custom_PropData(MonoObject* self, MonoString* value)
{
	if (AnimationEvent* event = VerifyReadOnly(self))
		event->data = MonoStringToCpp(value);
}

int AnimationEvent_Get_Custom_PropMessageOptions(MonoObject* self)
{
	AnimationEvent* event = GetAnimationEvent(self);
	return event != nullptr ? event->messageOptions : 0;
}

void AnimationEvent_Set_Custom_PropMessageOptions(MonoObject* self, int value)
{
	if (AnimationEvent* event = VerifyReadOnly(self))
		event->messageOptions = value;
}

// A new handle of the firing state; null outside a delivery.
MonoObject* AnimationEvent_Get_Custom_PropAnimationState(MonoObject* self)
{
	AnimationEvent* event = GetAnimationEvent(self);
	if (event == nullptr)
		return nullptr;
	return RefCountedToMonoObjectImpl(event->stateSender, GetMonoManager().GetCommonClasses().animationState);
}
