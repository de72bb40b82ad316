#pragma once
// PROVISIONAL: internal calls registered by hand, so that the game's first
// behaviour (Game/Scripts) and the script-host tests can reach the engine
// before the generated internal-call table exists. Their managed names and
// native signatures are those of the binding tables; the C# side is
// Managed/VorlanEngine/ProvisionalBindings.cs. The generated table replaces
// both files and this registration; the binding files keep their functions.
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

namespace Vorlan
{
class GameObject;
class Component;
}

// Registers them; after the binding areas' own registration.
void RegisterProvisionalInternalCalls();
// The component, behaviour, script-behaviour and coroutine calls
// (ComponentBindings.cpp), the transform calls (TransformBindings.cpp) and
// the Euler-angle conversions of Quaternion (MathBindings.cpp).
void RegisterComponentBindingsProvisionally();
void RegisterTransformBindingsProvisionally();
void RegisterMathBindingsProvisionally();

// The engine object of a wrapper, of class T or a class derived from it;
// raises System.NullReferenceException (empty message) and gives null for a
// null wrapper or an object that is gone or of another class.
template<class T>
T* GetReference(MonoObject* wrapper)
{
	Object* object = nullptr;
	if (wrapper != nullptr)
	{
		object = GetWrapperNativePointer(wrapper);
		if (object == nullptr)
			object = InstanceIDToObject(GetWrapperInstanceID(wrapper));
	}
	if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
	{
		RaiseNullException(std::string());
		return nullptr;
	}
	return static_cast<T*>(object);
}

// The game object of the component; raises VorlanEngine.VorlanException "The
// component is not attached to any game object!" (and gives null) when it
// has none, and whatever GetReference raises for the component.
Vorlan::GameObject* GetGameObjectThrow(MonoObject* component);

// The tag number of a tag name; an undefined name raises
// VorlanEngine.VorlanException "Tag: " + name + " is not defined!" and gives
// -1.
int ExtractTagThrowing(MonoString* name);
