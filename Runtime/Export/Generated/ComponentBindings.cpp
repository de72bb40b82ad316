// The native side of the internal calls of VorlanEngine.Component,
// Behaviour, MonoBehaviour and Coroutine.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/BaseClasses/GameObject.h"

// Component

MonoObject* Component_Get_Custom_PropGameObject(Reference<Vorlan::Component> self)
{
	// A component without game object gives null here, not an exception.
	Vorlan::Component* component = self.GetReference();
	return component != nullptr ? ObjectToMonoObjectImpl(component->GetGameObjectPtr()) : nullptr;
}

MonoObject* Component_Get_Custom_PropTransform(Reference<Vorlan::Component> self)
{
	Vorlan::GameObject* gameObject = GetGameObjectThrow(self);
	return gameObject != nullptr ? ObjectToMonoObjectImpl(gameObject->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

// MonoBehaviour

// Script instances are created and bound by the engine (the script
// component makes its managed instance); a managed constructor alone binds
// nothing.
void MonoBehaviour_CUSTOM_MonoBehaviour(MonoObject* self)
{
	(void)self;
}
