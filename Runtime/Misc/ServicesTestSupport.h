#pragma once
// Test helper for the programs that link no more than the services: brings
// up, once per test program, the object model of the rooms up to the
// services (the core's classes and the settings managers'), in the engine's
// start-up order (InitializeObjectModel without the classes of the rooms
// above, whose rows stay unregistered).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/CoreClasses.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Misc/MiscClasses.h"

inline void InitializeServicesObjectModelForTests()
{
	static const bool initialized = [] {
		RegisterCoreClasses();
		RegisterMiscClasses();
		Object::InitializeAllClasses();
		Vorlan::GameObject::InitializeMessageIdentifiers();
		GetManagerContext().InitializeClasses();
		RegisterDefaultTagsAndLayerMasks();
		Object::CallInitializeClass();
		Vorlan::GameObject::InitializeMessageHandlers();
		return true;
	}();
	(void)initialized;
}
