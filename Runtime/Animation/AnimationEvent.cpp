#include "Runtime/Animation/AnimationEvent.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

bool FireEvent(AnimationEvent& event, AnimationState& state, Vorlan::Component& owner)
{
	MonoManager* manager = GetMonoManagerPtr();
	Vorlan::GameObject* gameObject = owner.GetGameObjectPtr();
	if (manager == nullptr || gameObject == nullptr)
		return true;
	MonoClass* eventClass = manager->GetCommonClasses().animationEvent;
	if (eventClass == nullptr)
		return true;
	// A fresh view per firing, read-only for scripts (its ownership word
	// stays 0), held on this stack during the call.
	MonoObject* view = mono_object_new(mono_domain_get(), eventClass);
	SetHandleNativePointer(view, &event);
	event.stateSender = &state;
	SendMonoMessage(*gameObject, event.functionName.c_str(), view);
	event.stateSender = nullptr;
	// A script that kept the view reaches nothing any more.
	SetHandleNativePointer(view, nullptr);
	return true;
}
