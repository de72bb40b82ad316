#pragma once
// The classes of home Audio in the class table: the audio manager, clips,
// sources and the listener (stand-ins until they are built).
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Audio, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home Audio.
void RegisterAudioSubsystemClasses();
