#pragma once
// The classes of home Particles in the class table: particle emitters,
// animators, renderers and colliders, line and trail renderers (stand-ins until
// they are built).
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Particles, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home Particles.
void RegisterParticlesSubsystemClasses();
