/*
 * Binds a few managed property getters, setters and methods of VorlanEngine to native functions
 * through the runtime's internal-call table. Each function that takes a wrapper resolves it to its
 * engine object with GetReference. That check raises a managed NullReferenceException for a null,
 * gone or wrongly typed object and returns a neutral value. RegisterProvisionalInternalCalls must
 * run before managed code first calls these methods, because the runtime looks internal calls up
 * by name when a method is first used.
 */
#include "Runtime/Mono/ProvisionalInternalCalls.h"

#include <string>

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The engine object of a wrapper, of class T or a class derived from it;
// raises System.NullReferenceException (and gives null) for a null wrapper
// or an object that is gone or of another class.
template<class T>
T* GetReference(MonoObject* wrapper)
{
	Object* object = nullptr;
	if (wrapper != nullptr)
	{
		// The native pointer is tried first; when it is zero the instance ID is looked up instead.
		object = GetWrapperNativePointer(wrapper);
		if (object == nullptr)
			object = InstanceIDToObject(GetWrapperInstanceID(wrapper));
	}
	// The class check lets a wrapper of a derived engine class pass for a base such as Component,
	// and rejects an unrelated one.
	if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
	{
		RaiseNullException(wrapper);
		return nullptr;
	}
	return static_cast<T*>(object);
}

MonoString* Object_Get_Custom_PropName(MonoObject* self)
{
	Object* object = GetReference<Object>(self);
	// After a failed lookup the managed getter receives null.
	return object != nullptr ? MonoStringNew(object->GetName()) : nullptr;
}

void Object_Set_Custom_PropName(MonoObject* self, MonoString* value)
{
	if (Object* object = GetReference<Object>(self))
		object->SetName(MonoStringToCpp(value));
}

MonoObject* Component_Get_Custom_PropGameObject(MonoObject* self)
{
	Vorlan::Component* component = GetReference<Vorlan::Component>(self);
	return component != nullptr ? ObjectToMonoObjectImpl(component->GetGameObjectPtr()) : nullptr;
}

MonoObject* Component_Get_Custom_PropTransform(MonoObject* self)
{
	Vorlan::Component* component = GetReference<Vorlan::Component>(self);
	if (component == nullptr)
		return nullptr;
	Vorlan::GameObject* go = component->GetGameObjectPtr();
	if (go == nullptr)
	{
		// A component without a game object raises this message rather than a null-reference
		// exception.
		RaiseMonoException("The component is not attached to any game object!");
		return nullptr;
	}
	// The component's game object is asked for its Transform component by class ID, and the result
	// is wrapped.
	return ObjectToMonoObjectImpl(go->QueryComponentImplementation(ClassID::kTransform));
}

Quaternionf Transform_GetLocalRotation(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	// Identity is returned after a failed lookup, so the managed caller gets a valid rotation
	// value.
	return transform != nullptr ? transform->GetLocalRotation() : Quaternionf::identity();
}

void Transform_SetLocalRotationSafe(MonoObject* self, Quaternionf value)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->SetLocalRotationSafe(value);
}

void Transform_CUSTOM_RotateAroundLocal(MonoObject* self, const Vector3f& axis, float angle)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->RotateAroundLocalSafe(axis, angle);
}

float Time_Get_Custom_PropTime()
{
	TimeManager* time = GetTimeManager();
	// Without a time manager each time getter gives 0. The current time is converted to float for
	// the managed property.
	return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0F;
}

float Time_Get_Custom_PropDeltaTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetDeltaTime() : 0.0F;
}

int Time_Get_Custom_PropFrameCount()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetFrameCount() : 0;
}

void Debug_CUSTOM_Internal_Log(int level, MonoString* message, MonoObject* context)
{
	// Example: level 0 logs, 1 warns, and any other value, such as 2 or -1, is logged as an error.
	const int mode = level == 0 ? kScriptingLog : level == 1 ? kScriptingWarning : kScriptingError;
	Object* object = nullptr;
	if (context != nullptr)
	{
		object = GetWrapperNativePointer(context);
		// A gone context is resolved through the instance ID only; unlike GetReference, no
		// exception is raised and object may remain null.
		if (object == nullptr)
			object = Object::IDToPointer(GetWrapperInstanceID(context));
	}
	DebugStringToFile(MonoStringToCpp(message), 0, "Runtime/Export/Generated/BaseClass", 0, mode, object);
}

void Add(const char* name, const void* function)
{
	mono_add_internal_call(name, function);
}
}

void RegisterProvisionalInternalCalls()
{
	// Names use the runtime's "Namespace.Class::method" form. Properties appear as their get_ and
	// set_ accessor methods.
	Add("VorlanEngine.Object::get_name", reinterpret_cast<const void*>(&Object_Get_Custom_PropName));
	Add("VorlanEngine.Object::set_name", reinterpret_cast<const void*>(&Object_Set_Custom_PropName));
	Add("VorlanEngine.Component::get_gameObject", reinterpret_cast<const void*>(&Component_Get_Custom_PropGameObject));
	Add("VorlanEngine.Component::get_transform", reinterpret_cast<const void*>(&Component_Get_Custom_PropTransform));
	Add("VorlanEngine.Transform::get_localRotation", reinterpret_cast<const void*>(&Transform_GetLocalRotation));
	Add("VorlanEngine.Transform::set_localRotation", reinterpret_cast<const void*>(&Transform_SetLocalRotationSafe));
	Add("VorlanEngine.Transform::INTERNAL_CALL_RotateAroundLocal", reinterpret_cast<const void*>(&Transform_CUSTOM_RotateAroundLocal));
	Add("VorlanEngine.Time::get_time", reinterpret_cast<const void*>(&Time_Get_Custom_PropTime));
	Add("VorlanEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&Time_Get_Custom_PropDeltaTime));
	Add("VorlanEngine.Time::get_frameCount", reinterpret_cast<const void*>(&Time_Get_Custom_PropFrameCount));
	Add("VorlanEngine.Debug::INTERNAL_CALL_Internal_Log", reinterpret_cast<const void*>(&Debug_CUSTOM_Internal_Log));
}
