/*
 * Returns the installed GUIInterface, or a do-nothing default while none is installed or after
 * null is set.
 */
#include "Runtime/GUI/GUIInterface.h"

namespace
{
GUIInterface gEmptyGUIInterface;
GUIInterface* gInstalledGUIInterface = nullptr;
}

GUIInterface& GetGUIInterface()
{
	return gInstalledGUIInterface != nullptr ? *gInstalledGUIInterface : gEmptyGUIInterface;
}

void SetGUIInterface(GUIInterface* implementation)
{
	gInstalledGUIInterface = implementation;
}
