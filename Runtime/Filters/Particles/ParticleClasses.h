#pragma once
// The classes of home Particles in the class table: particle emitters,
// animators, renderers and colliders, line and trail renderers (and the
// stand-in of any row still marked as one).
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"
#include "Runtime/Camera/Renderer.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Particles, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home Particles and installs
// the particle systems' service for the player loop and the mesh filter.
void RegisterParticlesSubsystemClasses();
