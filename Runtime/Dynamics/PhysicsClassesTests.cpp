/*
 * Collects the class IDs whose home is Physics from the class table, then checks that registering
 * core and physics classes registers and produces each one.
 */
#include "Runtime/Dynamics/PhysicsClasses.h"

#include "Runtime/BaseClasses/CoreClasses.h"
#include "Tests/HomeClassesTestSupport.h"

namespace
{
const int kPhysicsClassIDs[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(Physics, ID, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

TEST(PhysicsClassesTest, EveryClassOfTheHomeIsRegisteredAndProduced)
{
	ExpectHomeRegistersItsRows(kPhysicsClassIDs, {&RegisterCoreClasses, &RegisterPhysicsSubsystemClasses});
}
}
