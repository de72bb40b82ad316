/*
 * Registers the class-table rows of home Audio, then installs the audio service if none is
 * installed yet.
 */
#include "Runtime/Audio/AudioClasses.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

void RegisterAudioSubsystemClasses()
{
// ClassTable.def expands VORLAN_CLASS once per row, passing Audio together with the row's own
// home.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Audio, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	// An implementation installed before (a test's) stays.
	if (!Service<AudioInterface>::IsInstalled())
		Service<AudioInterface>::Install(&GetAudioService());
}
