// The native side of the internal calls of VorlanEngine.Component,
// Behaviour, MonoBehaviour and Coroutine.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <string>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// The networking component has no engine class in this player: no game
// object ever holds one.
const int kNetworkViewClassID = 148;

// The wrapper of the first component of the class (or a derived class) on
// the component's game object; null when there is none.
MonoObject* FirstComponentOf(Reference<Vorlan::Component> self, int classID)
{
	// GetGameObjectThrow is the only lookup of the owner: when it gives null the function returns
	// null at once, otherwise whatever QueryComponentImplementation returns for classID goes to
	// ObjectToMonoObjectImpl to become the managed value.
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? ObjectToMonoObjectImpl(gameObject->QueryComponentImplementation(classID)) : nullptr;
}
}

// Component

// A component without game object gives null here, not an exception.
MonoObject* Component_Get_Custom_PropGameObject(Reference<Vorlan::Component> self)
{
	// Unlike the other Component calls here, this one resolves self through GetReference and not
	// GetGameObjectThrow: a dead reference returns null, and a live one passes GetGameObjectPtr's
	// result straight to ObjectToMonoObjectImpl.
	Vorlan::Component* component = self.GetReference();
	return component != nullptr ? ObjectToMonoObjectImpl(component->GetGameObjectPtr()) : nullptr;
}

// False without a game object, else the game object's active flag.
MonoBoolean Component_Get_Custom_PropActive(Reference<Vorlan::Component> self)
{
	// The && short-circuits, so IsActive is only asked of a resolved component; a dead reference
	// reads as false.
	Vorlan::Component* component = self.GetReference();
	return component != nullptr && component->IsActive();
}

void Component_Set_Custom_PropActive(Reference<Vorlan::Component> self, MonoBoolean value)
{
	// Without a game object the setter does nothing; the flag is not stored on the component but
	// becomes a call on its game object.
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	if (gameObject == nullptr)
		return;
	// Any nonzero byte counts as true, so 1 or 2 activates; only 0 deactivates, and it does so
	// with kNormalDeactivate.
	if (value != 0)
		gameObject->Activate();
	else
		gameObject->Deactivate(Vorlan::kNormalDeactivate);
}

// Each shortcut property from here to the particle emitter hands FirstComponentOf one class ID and
// returns its first match or null; they differ only in that ID.
MonoObject* Component_Get_Custom_PropTransform(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kTransform); }
MonoObject* Component_Get_Custom_PropRigidbody(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kRigidbody); }
MonoObject* Component_Get_Custom_PropCamera(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kCamera); }
MonoObject* Component_Get_Custom_PropLight(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kLight); }
MonoObject* Component_Get_Custom_PropAnimation(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kAnimation); }
MonoObject* Component_Get_Custom_PropConstantForce(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kConstantForce); }
MonoObject* Component_Get_Custom_PropRenderer(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kRenderer); }
MonoObject* Component_Get_Custom_PropAudio(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kAudioSource); }
MonoObject* Component_Get_Custom_PropGuiText(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kGUIText); }
// The only shortcut that uses the local kNetworkViewClassID and not a ClassID member; since no
// game object holds that class, the lookup has nothing to find.
MonoObject* Component_Get_Custom_PropNetworkView(Reference<Vorlan::Component> self) { return FirstComponentOf(self, kNetworkViewClassID); }
MonoObject* Component_Get_Custom_PropGuiElement(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kGUIElement); }
MonoObject* Component_Get_Custom_PropGuiTexture(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kGUITexture); }
MonoObject* Component_Get_Custom_PropCollider(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kCollider); }
MonoObject* Component_Get_Custom_PropHingeJoint(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kHingeJoint); }
MonoObject* Component_Get_Custom_PropParticleEmitter(Reference<Vorlan::Component> self) { return FirstComponentOf(self, ClassID::kParticleEmitter); }

MonoObject* Component_CUSTOM_GetComponent(Reference<Vorlan::Component> self, MonoObject* type)
{
	// The false flag goes to MonoGetComponentImplementation unchanged; a null game object returns
	// null before type is looked at.
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? MonoGetComponentImplementation(*gameObject, type, false) : nullptr;
}

MonoArray* Component_CUSTOM_GetComponents(Reference<Vorlan::Component> self, MonoObject* type)
{
	// A null game object gives a null array, not an empty one.
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? MonoGetComponentsImplementation(*gameObject, type) : nullptr;
}

// The options of the three messages have no effect: a message without a
// receiver is dropped silently.
void Component_CUSTOM_SendMessage(Reference<Vorlan::Component> self, MonoString* methodName, MonoObject* value, int options)
{
	// Declaring the pointer in the condition limits the send to a non-null game object;
	// methodName, value and options are forwarded untouched.
	if (Vorlan::GameObject* gameObject = GetGameObjectThrow(self))
		SendMonoMessage(*gameObject, methodName, value, options);
}

void Component_CUSTOM_SendMessageUpwards(Reference<Vorlan::Component> self, MonoString* methodName, MonoObject* value, int options)
{
	// Same guard as SendMessage; only the dispatch function differs.
	if (Vorlan::GameObject* gameObject = GetGameObjectThrow(self))
		SendMonoMessageUpwards(*gameObject, methodName, value, options);
}

void Component_CUSTOM_BroadcastMessage(Reference<Vorlan::Component> self, MonoString* methodName, MonoObject* parameter, int options)
{
	// The argument is called parameter here but takes the same place as value in the other two
	// sends.
	if (Vorlan::GameObject* gameObject = GetGameObjectThrow(self))
		BroadcastMonoMessage(*gameObject, methodName, parameter, options);
}

MonoString* Component_Get_Custom_PropTag(Reference<Vorlan::Component> self)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	if (gameObject == nullptr)
		return nullptr;
	// GetTag is widened to unsigned long for TagToString; binding the result to a const reference
	// works whether it comes back by value (its lifetime is extended) or by reference.
	const std::string& name = TagToString(static_cast<unsigned long>(gameObject->GetTag()));
	if (name.empty())
	{
		// An empty name is treated as an undefined tag: a managed exception is raised and null
		// returned, so managed code never receives an empty tag string.
		RaiseMonoException("GameObject has undefined tag!");
		return nullptr;
	}
	return MonoStringNew(name);
}

// The game object first: a component without one raises that, whatever the
// tag.
void Component_Set_Custom_PropTag(Reference<Vorlan::Component> self, MonoString* value)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	if (gameObject == nullptr)
		return;
	// The string is converted only after the game object is found; -1 leaves the tag unchanged,
	// and any other number becomes the new tag as unsigned long.
	const int tag = ExtractTagThrowing(value);
	if (tag != -1)
		gameObject->SetTag(static_cast<unsigned long>(tag));
}

// The tag first: an undefined tag raises, whether or not the component has a
// game object.
MonoBoolean Component_CUSTOM_CompareTag(Reference<Vorlan::Component> self, MonoString* tag)
{
	const int tagNumber = ExtractTagThrowing(tag);
	// A tag number of -1 returns false before the game object is asked for.
	if (tagNumber == -1)
		return false;
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	// Tag numbers are compared, not names; a null game object gives false.
	return gameObject != nullptr && gameObject->GetTag() == tagNumber;
}

// Behaviour

MonoBoolean Behaviour_GetEnabled(Reference<Behaviour> self)
{
	Behaviour* behaviour = self.GetReference();
	// A dead reference reads as disabled.
	return behaviour != nullptr && behaviour->GetEnabled();
}

void Behaviour_SetEnabled(Reference<Behaviour> self, MonoBoolean value)
{
	// Any nonzero value enables; a dead reference ignores the write.
	if (Behaviour* behaviour = self.GetReference())
		behaviour->SetEnabled(value != 0);
}

// MonoBehaviour

// Script instances are created and bound by the engine (the script
// component makes its managed instance); a managed constructor alone binds
// nothing.
void MonoBehaviour_CUSTOM_MonoBehaviour(MonoObject* self)
{
	(void)self;
}

void MonoBehaviour_CUSTOM_Invoke(Reference<MonoBehaviour> self, MonoString* methodName, float time)
{
	// Shares InvokeDelayed with InvokeRepeating and passes 0.0F as the repeat rate, one of the
	// rates that rule accepts; a dead reference schedules nothing.
	if (MonoBehaviour* behaviour = self.GetReference())
		InvokeDelayed(*behaviour, methodName, time, 0.0F);
}

// A repeat rate that is neither 0 nor above 0.00001 raises (InvokeDelayed).
void MonoBehaviour_CUSTOM_InvokeRepeating(Reference<MonoBehaviour> self, MonoString* methodName, float time, float repeatRate)
{
	// time and repeatRate reach InvokeDelayed unchanged: by the rule above, 0.5 passes and
	// 0.000001 raises.
	if (MonoBehaviour* behaviour = self.GetReference())
		InvokeDelayed(*behaviour, methodName, time, repeatRate);
}

void MonoBehaviour_CUSTOM_CancelInvoke(Reference<MonoBehaviour> self, MonoString* methodName)
{
	// The named form passes methodName; the Internal_ variant below calls the CancelInvoke
	// overload that takes no name.
	if (MonoBehaviour* behaviour = self.GetReference())
		CancelInvoke(*behaviour, methodName);
}

void MonoBehaviour_CUSTOM_Internal_CancelInvokeAll(Reference<MonoBehaviour> self)
{
	if (MonoBehaviour* behaviour = self.GetReference())
		CancelInvoke(*behaviour);
}

MonoBoolean MonoBehaviour_CUSTOM_IsInvoking(Reference<MonoBehaviour> self, MonoString* methodName)
{
	MonoBehaviour* behaviour = self.GetReference();
	// False for a dead reference, otherwise IsInvoking for that method name.
	return behaviour != nullptr && IsInvoking(*behaviour, methodName);
}

MonoBoolean MonoBehaviour_CUSTOM_Internal_IsInvokingAll(Reference<MonoBehaviour> self)
{
	MonoBehaviour* behaviour = self.GetReference();
	// The overload without a name, as with Internal_CancelInvokeAll.
	return behaviour != nullptr && IsInvoking(*behaviour);
}

MonoObject* MonoBehaviour_CUSTOM_StartCoroutine_Auto(Reference<MonoBehaviour> self, MonoObject* routine)
{
	MonoBehaviour* behaviour = self.GetReference();
	// The routine object goes to StartCoroutineManaged2 as is, and whatever that returns becomes
	// the managed result; a dead reference returns null without starting anything.
	return behaviour != nullptr ? behaviour->StartCoroutineManaged2(routine) : nullptr;
}

MonoObject* MonoBehaviour_CUSTOM_StartCoroutine(Reference<MonoBehaviour> self, MonoString* methodName, MonoObject* value)
{
	MonoBehaviour* behaviour = self.GetReference();
	// The name becomes a temporary std::string whose c_str pointer is valid only until this
	// statement ends: long enough for the StartCoroutineManaged call, but no longer.
	return behaviour != nullptr ? behaviour->StartCoroutineManaged(MonoStringToCpp(methodName).c_str(), value) : nullptr;
}

void MonoBehaviour_CUSTOM_StopCoroutine(Reference<MonoBehaviour> self, MonoString* methodName)
{
	// The temporary string has the same lifetime as in StartCoroutine, so the pointer lives only
	// through the StopCoroutine call.
	if (MonoBehaviour* behaviour = self.GetReference())
		behaviour->StopCoroutine(MonoStringToCpp(methodName).c_str());
}

void MonoBehaviour_CUSTOM_StopAllCoroutines(Reference<MonoBehaviour> self)
{
	if (MonoBehaviour* behaviour = self.GetReference())
		behaviour->StopAllCoroutines();
}

MonoBoolean MonoBehaviour_GetUseGUILayout(Reference<MonoBehaviour> self)
{
	MonoBehaviour* behaviour = self.GetReference();
	return behaviour != nullptr && behaviour->GetUseGUILayout();
}

void MonoBehaviour_SetUseGUILayout(Reference<MonoBehaviour> self, MonoBoolean value)
{
	// Nonzero turns GUI layout on; a dead reference ignores the write.
	if (MonoBehaviour* behaviour = self.GetReference())
		behaviour->SetUseGUILayout(value != 0);
}

// Coroutine

// The handle's finalizer, on the runtime's finalizer thread: the record is
// released on the main thread.
void Coroutine_CUSTOM_ReleaseCoroutine(MonoObject* self)
{
	// GetHandleNativePointer<Coroutine> reads the native pointer kept in the handle, and
	// ReleaseFromManagedHandle receives it as read.
	Coroutine::ReleaseFromManagedHandle(GetHandleNativePointer<Coroutine>(self));
}
