#pragma once
// The classes of home Animation in the class table: the animation manager,
// clips and the Animation component (stand-ins until they are built).
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Animation, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home Animation.
void RegisterAnimationSubsystemClasses();
