#pragma once
// The component of class T on the same game object as a component, as the
// particle, line and trail components find their transform and each other.
#include "Runtime/BaseClasses/GameObject.h"

// Null when there is none, and when the component has no game object.
template<class T>
T* FindSiblingComponent(const Vorlan::Component& component)
{
	Vorlan::GameObject* go = component.GetGameObjectPtr();
	return go != nullptr ? static_cast<T*>(go->QueryComponentImplementation(T::kClassID)) : nullptr;
}
