/*
 * Keeps one process-wide physics implementation pointer and answers with a do-nothing default
 * instance until one is installed.
 */
#include "Runtime/Dynamics/PhysicsInterface.h"

namespace
{
PhysicsInterface gEmptyPhysicsInterface;
PhysicsInterface* gInstalledPhysicsInterface = nullptr;
}

PhysicsInterface& GetPhysicsInterface()
{
	return gInstalledPhysicsInterface != nullptr ? *gInstalledPhysicsInterface : gEmptyPhysicsInterface;
}

void SetPhysicsInterface(PhysicsInterface* implementation)
{
	gInstalledPhysicsInterface = implementation;
}
