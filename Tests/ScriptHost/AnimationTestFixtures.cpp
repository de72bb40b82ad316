#include "Tests/ScriptHost/AnimationTestFixtures.h"

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Tests/ScriptHost/ScriptTestFixtures.h"

namespace
{
// The states made by PlayClip; the fixture holds one reference on each
// until ReleasePlayedStates.
std::vector<AnimationState*> gPlayedStates;

// A new enabled state of the clip at time start (weight 1), owned by the
// game object's Transform: one update that fires only the events at start,
// then one update by step seconds. Returns the wrapped time.
float PlayClip(MonoObject* gameObject, MonoObject* clip, int wrapMode, float speed, float start, float step)
{
	Vorlan::GameObject* go = EngineObject<Vorlan::GameObject>(gameObject);
	AnimationClip* native = EngineObject<AnimationClip>(clip);
	if (go == nullptr || native == nullptr)
	{
		RaiseNullException(std::string());
		return 0.0f;
	}
	Vorlan::Component& owner = *go->QueryComponentImplementation(ClassID::kTransform);
	// Enabling starts the state's clock at the time manager's time.
	const double now = GetTimeManager()->GetCurTime();
	AnimationState* state = new AnimationState();
	gPlayedStates.push_back(state);
	state->Init(native->GetName(), native, now, wrapMode);
	state->SetEnabled(true);
	state->SetWeight(1.0f);
	state->SetTime(start);
	state->SetSpeed(speed);
	// A handler may release the fixture's reference: keep the state alive
	// until the result is read.
	state->Retain();
	state->UpdateAnimationState(now, owner);
	state->UpdateAnimationState(now + step, owner);
	const float wrapped = state->GetWrappedTime();
	state->Release();
	return wrapped;
}

MonoObject* PlayedState(int index)
{
	if (index < 0 || index >= static_cast<int>(gPlayedStates.size()))
	{
		RaiseOutOfRangeException(std::string());
		return nullptr;
	}
	return RefCountedToMonoObjectImpl(gPlayedStates[static_cast<size_t>(index)], GetMonoManager().GetCommonClasses().animationState);
}

// The state's script-side reference count (its live handles).
int PlayedStateHandles(int index)
{
	if (index < 0 || index >= static_cast<int>(gPlayedStates.size()))
	{
		RaiseOutOfRangeException(std::string());
		return 0;
	}
	return gPlayedStates[static_cast<size_t>(index)]->GetMonoRefCount();
}

void ReleasePlayedStates()
{
	// Taken out of the list first: a release can run no script, but the
	// list stays consistent whatever happens.
	std::vector<AnimationState*> states;
	states.swap(gPlayedStates);
	for (AnimationState* state : states)
		state->Release();
}

// The Animation component's synced layers, in ascending order.
MonoArray* SyncedLayers(MonoObject* animation)
{
	Animation* component = EngineObject<Animation>(animation);
	if (component == nullptr)
	{
		RaiseNullException(std::string());
		return nullptr;
	}
	const std::vector<int>& layers = component->GetSyncedLayers();
	MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), layers.size());
	for (size_t i = 0; i < layers.size(); ++i)
		mono_array_set(array, int, i, layers[i]);
	return array;
}

void Add(const char* method, const void* function)
{
	mono_add_internal_call((std::string("VorlanTests.Native::") + method).c_str(), function);
}
}

void RegisterAnimationTestFixtures()
{
	Add("PlayClip", reinterpret_cast<const void*>(&PlayClip));
	Add("PlayedState", reinterpret_cast<const void*>(&PlayedState));
	Add("PlayedStateHandles", reinterpret_cast<const void*>(&PlayedStateHandles));
	Add("ReleasePlayedStates", reinterpret_cast<const void*>(&ReleasePlayedStates));
	Add("SyncedLayers", reinterpret_cast<const void*>(&SyncedLayers));
}

void ShutdownAnimationTestFixtures()
{
	ReleasePlayedStates();
}
