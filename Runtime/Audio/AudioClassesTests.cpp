/*
 * Checks that the core and Audio registrations record and produce every Audio-home class of the
 * table.
 */
#include "Runtime/Audio/AudioClasses.h"

#include "Runtime/BaseClasses/CoreClasses.h"
#include "Tests/HomeClassesTestSupport.h"

namespace
{
// Built from the same table expansion as the registration, so the list follows the table's rows.
const int kAudioClassIDs[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(Audio, ID, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

TEST(AudioClassesTest, EveryClassOfTheHomeIsRegisteredAndProduced)
{
	ExpectHomeRegistersItsRows(kAudioClassIDs, {&RegisterCoreClasses, &RegisterAudioSubsystemClasses});
}
}
