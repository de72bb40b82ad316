#pragma once
// The classes of home Animation in the class table: clips, the Animation
// component and the animation manager.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Animation, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home Animation and installs
// what the subsystem offers the rest of the engine.
void RegisterAnimationSubsystemClasses();
