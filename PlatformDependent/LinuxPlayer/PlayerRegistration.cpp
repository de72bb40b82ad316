/*
 * Registers every engine class first, then installs the shell's services, then registers each
 * class group. It reports progress on the console and finishes by registering the managed modules.
 */
#include "PlatformDependent/LinuxPlayer/PlayerRegistration.h"

#include "PlatformDependent/LinuxPlayer/ClassGroups.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/LogAssert.h"

void RegisterPlayer()
{
	// Every engine class is part of the program and registered.
	RegisterAllClasses();
	RegisterShellServices();
	RegisterAnimationClasses();
	RegisterAudioClasses();
	RegisterManagerClasses();
	RegisterDynamicsClasses();
	RegisterRenderingClasses();
	RegisterAuxClasses();
	RegisterParticleClasses();
	RegisterGUIClasses();
	printf_console("-> registered vorlan classes\n");
	RegisterMonoModules();
	printf_console("-> registered mono modules\n");
}
