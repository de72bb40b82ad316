#pragma once
// The classes of home GUI in the class table: GUI elements, the GUI layer, GUI
// textures and texts, text meshes and fonts (stand-ins until they are built).
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(GUI, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home GUI.
void RegisterGUISubsystemClasses();
