// The native side of the internal calls of VorlanEngine.Component,
// Behaviour, MonoBehaviour and Coroutine.
#include <string.h>

#include <string>

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ProvisionalInternalCalls.h"

namespace
{
// The networking component has no engine class in this player: no game
// object ever holds one.
const int kNetworkViewClassID = 148;

// The wrapper of the first component of the class (or a derived class) on
// the component's game object; null when there is none.
MonoObject* FirstComponentOf(MonoObject* self, int classID)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? ObjectToMonoObjectImpl(gameObject->QueryComponentImplementation(classID)) : nullptr;
}

// Component

// A component without game object gives null here, not an exception.
MonoObject* Component_Get_Custom_PropGameObject(MonoObject* self)
{
	Vorlan::Component* component = GetReference<Vorlan::Component>(self);
	return component != nullptr ? ObjectToMonoObjectImpl(component->GetGameObjectPtr()) : nullptr;
}

// False without a game object, else the game object's active flag.
MonoBoolean Component_Get_Custom_PropActive(MonoObject* self)
{
	Vorlan::Component* component = GetReference<Vorlan::Component>(self);
	return component != nullptr && component->IsActive();
}

void Component_Set_Custom_PropActive(MonoObject* self, MonoBoolean value)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	if (gameObject == nullptr)
		return;
	if (value != 0)
		gameObject->Activate();
	else
		gameObject->Deactivate(Vorlan::kNormalDeactivate);
}

MonoObject* Component_Get_Custom_PropTransform(MonoObject* self) { return FirstComponentOf(self, ClassID::kTransform); }
MonoObject* Component_Get_Custom_PropRigidbody(MonoObject* self) { return FirstComponentOf(self, ClassID::kRigidbody); }
MonoObject* Component_Get_Custom_PropCamera(MonoObject* self) { return FirstComponentOf(self, ClassID::kCamera); }
MonoObject* Component_Get_Custom_PropLight(MonoObject* self) { return FirstComponentOf(self, ClassID::kLight); }
MonoObject* Component_Get_Custom_PropAnimation(MonoObject* self) { return FirstComponentOf(self, ClassID::kAnimation); }
MonoObject* Component_Get_Custom_PropConstantForce(MonoObject* self) { return FirstComponentOf(self, ClassID::kConstantForce); }
MonoObject* Component_Get_Custom_PropRenderer(MonoObject* self) { return FirstComponentOf(self, ClassID::kRenderer); }
MonoObject* Component_Get_Custom_PropAudio(MonoObject* self) { return FirstComponentOf(self, ClassID::kAudioSource); }
MonoObject* Component_Get_Custom_PropGuiText(MonoObject* self) { return FirstComponentOf(self, ClassID::kGUIText); }
MonoObject* Component_Get_Custom_PropNetworkView(MonoObject* self) { return FirstComponentOf(self, kNetworkViewClassID); }
MonoObject* Component_Get_Custom_PropGuiElement(MonoObject* self) { return FirstComponentOf(self, ClassID::kGUIElement); }
MonoObject* Component_Get_Custom_PropGuiTexture(MonoObject* self) { return FirstComponentOf(self, ClassID::kGUITexture); }
MonoObject* Component_Get_Custom_PropCollider(MonoObject* self) { return FirstComponentOf(self, ClassID::kCollider); }
MonoObject* Component_Get_Custom_PropHingeJoint(MonoObject* self) { return FirstComponentOf(self, ClassID::kHingeJoint); }
MonoObject* Component_Get_Custom_PropParticleEmitter(MonoObject* self) { return FirstComponentOf(self, ClassID::kParticleEmitter); }

MonoObject* Component_CUSTOM_GetComponent(MonoObject* self, MonoObject* type)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? MonoGetComponentImplementation(*gameObject, type, false) : nullptr;
}

MonoArray* Component_CUSTOM_GetComponents(MonoObject* self, MonoObject* type)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? MonoGetComponentsImplementation(*gameObject, type) : nullptr;
}

// The options of the three messages have no effect: a message without a
// receiver is dropped silently.
void Component_CUSTOM_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
	if (Vorlan::GameObject* gameObject = GetGameObjectThrow(self))
		SendMonoMessage(*gameObject, methodName, value, options);
}

void Component_CUSTOM_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
	if (Vorlan::GameObject* gameObject = GetGameObjectThrow(self))
		SendMonoMessageUpwards(*gameObject, methodName, value, options);
}

void Component_CUSTOM_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* parameter, int options)
{
	if (Vorlan::GameObject* gameObject = GetGameObjectThrow(self))
		BroadcastMonoMessage(*gameObject, methodName, parameter, options);
}

MonoString* Component_Get_Custom_PropTag(MonoObject* self)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	if (gameObject == nullptr)
		return nullptr;
	const std::string& name = TagToString(static_cast<unsigned long>(gameObject->GetTag()));
	if (name.empty())
	{
		RaiseMonoException("GameObject has undefined tag!");
		return nullptr;
	}
	return MonoStringNew(name);
}

// The game object first: a component without one raises that, whatever the
// tag.
void Component_Set_Custom_PropTag(MonoObject* self, MonoString* value)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	if (gameObject == nullptr)
		return;
	const int tag = ExtractTagThrowing(value);
	if (tag != -1)
		gameObject->SetTag(static_cast<unsigned long>(tag));
}

// The tag first: an undefined tag raises, whether or not the component has a
// game object.
MonoBoolean Component_CUSTOM_CompareTag(MonoObject* self, MonoString* tag)
{
	const int tagNumber = ExtractTagThrowing(tag);
	if (tagNumber == -1)
		return false;
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr && gameObject->GetTag() == tagNumber;
}

// Behaviour

MonoBoolean Behaviour_GetEnabled(MonoObject* self)
{
	Behaviour* behaviour = GetReference<Behaviour>(self);
	return behaviour != nullptr && behaviour->GetEnabled();
}

void Behaviour_SetEnabled(MonoObject* self, MonoBoolean value)
{
	if (Behaviour* behaviour = GetReference<Behaviour>(self))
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

void MonoBehaviour_CUSTOM_Invoke(MonoObject* self, MonoString* methodName, float time)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		InvokeDelayed(*behaviour, methodName, time, 0.0F);
}

// A repeat rate that is neither 0 nor above 0.00001 raises (InvokeDelayed).
void MonoBehaviour_CUSTOM_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		InvokeDelayed(*behaviour, methodName, time, repeatRate);
}

void MonoBehaviour_CUSTOM_CancelInvoke(MonoObject* self, MonoString* methodName)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		CancelInvoke(*behaviour, methodName);
}

void MonoBehaviour_CUSTOM_Internal_CancelInvokeAll(MonoObject* self)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		CancelInvoke(*behaviour);
}

MonoBoolean MonoBehaviour_CUSTOM_IsInvoking(MonoObject* self, MonoString* methodName)
{
	MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self);
	return behaviour != nullptr && IsInvoking(*behaviour, methodName);
}

MonoBoolean MonoBehaviour_CUSTOM_Internal_IsInvokingAll(MonoObject* self)
{
	MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self);
	return behaviour != nullptr && IsInvoking(*behaviour);
}

MonoObject* MonoBehaviour_CUSTOM_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
	MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self);
	return behaviour != nullptr ? behaviour->StartCoroutineManaged2(routine) : nullptr;
}

MonoObject* MonoBehaviour_CUSTOM_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
	MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self);
	return behaviour != nullptr ? behaviour->StartCoroutineManaged(MonoStringToCpp(methodName).c_str(), value) : nullptr;
}

void MonoBehaviour_CUSTOM_StopCoroutine(MonoObject* self, MonoString* methodName)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		behaviour->StopCoroutine(MonoStringToCpp(methodName).c_str());
}

void MonoBehaviour_CUSTOM_StopAllCoroutines(MonoObject* self)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		behaviour->StopAllCoroutines();
}

MonoBoolean MonoBehaviour_GetUseGUILayout(MonoObject* self)
{
	MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self);
	return behaviour != nullptr && behaviour->GetUseGUILayout();
}

void MonoBehaviour_SetUseGUILayout(MonoObject* self, MonoBoolean value)
{
	if (MonoBehaviour* behaviour = GetReference<MonoBehaviour>(self))
		behaviour->SetUseGUILayout(value != 0);
}

// Coroutine

// The handle's finalizer, on the runtime's finalizer thread: the record is
// released on the main thread.
void Coroutine_CUSTOM_ReleaseCoroutine(MonoObject* self)
{
	Coroutine* coroutine;
	memcpy(&coroutine, reinterpret_cast<const char*>(self) + sizeof(MonoObject), sizeof(coroutine));
	Coroutine::ReleaseFromManagedHandle(coroutine);
}

void Add(const char* name, const void* function)
{
	mono_add_internal_call(name, function);
}
}

void RegisterComponentBindingsProvisionally()
{
	Add("VorlanEngine.Component::get_gameObject", reinterpret_cast<const void*>(&Component_Get_Custom_PropGameObject));
	Add("VorlanEngine.Component::get_active", reinterpret_cast<const void*>(&Component_Get_Custom_PropActive));
	Add("VorlanEngine.Component::set_active", reinterpret_cast<const void*>(&Component_Set_Custom_PropActive));
	Add("VorlanEngine.Component::get_transform", reinterpret_cast<const void*>(&Component_Get_Custom_PropTransform));
	Add("VorlanEngine.Component::get_rigidbody", reinterpret_cast<const void*>(&Component_Get_Custom_PropRigidbody));
	Add("VorlanEngine.Component::get_camera", reinterpret_cast<const void*>(&Component_Get_Custom_PropCamera));
	Add("VorlanEngine.Component::get_light", reinterpret_cast<const void*>(&Component_Get_Custom_PropLight));
	Add("VorlanEngine.Component::get_animation", reinterpret_cast<const void*>(&Component_Get_Custom_PropAnimation));
	Add("VorlanEngine.Component::get_constantForce", reinterpret_cast<const void*>(&Component_Get_Custom_PropConstantForce));
	Add("VorlanEngine.Component::get_renderer", reinterpret_cast<const void*>(&Component_Get_Custom_PropRenderer));
	Add("VorlanEngine.Component::get_audio", reinterpret_cast<const void*>(&Component_Get_Custom_PropAudio));
	Add("VorlanEngine.Component::get_guiText", reinterpret_cast<const void*>(&Component_Get_Custom_PropGuiText));
	Add("VorlanEngine.Component::get_networkView", reinterpret_cast<const void*>(&Component_Get_Custom_PropNetworkView));
	Add("VorlanEngine.Component::get_guiElement", reinterpret_cast<const void*>(&Component_Get_Custom_PropGuiElement));
	Add("VorlanEngine.Component::get_guiTexture", reinterpret_cast<const void*>(&Component_Get_Custom_PropGuiTexture));
	Add("VorlanEngine.Component::get_collider", reinterpret_cast<const void*>(&Component_Get_Custom_PropCollider));
	Add("VorlanEngine.Component::get_hingeJoint", reinterpret_cast<const void*>(&Component_Get_Custom_PropHingeJoint));
	Add("VorlanEngine.Component::get_particleEmitter", reinterpret_cast<const void*>(&Component_Get_Custom_PropParticleEmitter));
	Add("VorlanEngine.Component::INTERNAL_CALL_GetComponent", reinterpret_cast<const void*>(&Component_CUSTOM_GetComponent));
	Add("VorlanEngine.Component::INTERNAL_CALL_GetComponents", reinterpret_cast<const void*>(&Component_CUSTOM_GetComponents));
	Add("VorlanEngine.Component::INTERNAL_CALL_SendMessage", reinterpret_cast<const void*>(&Component_CUSTOM_SendMessage));
	Add("VorlanEngine.Component::INTERNAL_CALL_SendMessageUpwards", reinterpret_cast<const void*>(&Component_CUSTOM_SendMessageUpwards));
	Add("VorlanEngine.Component::INTERNAL_CALL_BroadcastMessage", reinterpret_cast<const void*>(&Component_CUSTOM_BroadcastMessage));
	Add("VorlanEngine.Component::get_tag", reinterpret_cast<const void*>(&Component_Get_Custom_PropTag));
	Add("VorlanEngine.Component::set_tag", reinterpret_cast<const void*>(&Component_Set_Custom_PropTag));
	Add("VorlanEngine.Component::INTERNAL_CALL_CompareTag", reinterpret_cast<const void*>(&Component_CUSTOM_CompareTag));
	Add("VorlanEngine.Behaviour::get_enabled", reinterpret_cast<const void*>(&Behaviour_GetEnabled));
	Add("VorlanEngine.Behaviour::set_enabled", reinterpret_cast<const void*>(&Behaviour_SetEnabled));
	Add("VorlanEngine.MonoBehaviour::.ctor", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_MonoBehaviour));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_Invoke", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_Invoke));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_InvokeRepeating", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_InvokeRepeating));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_CancelInvoke", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_CancelInvoke));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_Internal_CancelInvokeAll", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_Internal_CancelInvokeAll));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_IsInvoking", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_IsInvoking));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_Internal_IsInvokingAll", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_Internal_IsInvokingAll));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_StartCoroutine_Auto", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_StartCoroutine_Auto));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_StartCoroutine", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_StartCoroutine));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_StopCoroutine", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_StopCoroutine));
	Add("VorlanEngine.MonoBehaviour::INTERNAL_CALL_StopAllCoroutines", reinterpret_cast<const void*>(&MonoBehaviour_CUSTOM_StopAllCoroutines));
	Add("VorlanEngine.MonoBehaviour::get_useGUILayout", reinterpret_cast<const void*>(&MonoBehaviour_GetUseGUILayout));
	Add("VorlanEngine.MonoBehaviour::set_useGUILayout", reinterpret_cast<const void*>(&MonoBehaviour_SetUseGUILayout));
	Add("VorlanEngine.Coroutine::INTERNAL_CALL_ReleaseCoroutine", reinterpret_cast<const void*>(&Coroutine_CUSTOM_ReleaseCoroutine));
}
