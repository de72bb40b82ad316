// The player's registration with one required seam withheld, linked in place
// of PlayerRegistration.cpp into a test program of the player: the contact
// converter, without which scripts' collision handlers would receive null.
// The program must refuse to start and name it.
#include "PlatformDependent/LinuxPlayer/PlayerRegistration.h"

#include "PlatformDependent/LinuxPlayer/ClassGroups.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Service.h"

void RegisterPlayer()
{
	RegisterAllClasses();
	RegisterShellServices();
	Service<ContactMessageConverter>::Install(nullptr);
	printf_console("-> registered vorlan classes\n");
	RegisterMonoModules();
	printf_console("-> registered mono modules\n");
}
