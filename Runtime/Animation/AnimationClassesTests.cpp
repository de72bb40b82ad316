/*
 * Checks that registering the core classes and then the Animation subsystem records and produces
 * every class of home Animation.
 */
#include "Runtime/Animation/AnimationClasses.h"

#include "Runtime/BaseClasses/CoreClasses.h"
#include "Tests/HomeClassesTestSupport.h"

namespace
{
// Built by expanding each class-table row through VORLAN_HOME_CLASS_ID.
const int kAnimationClassIDs[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(Animation, ID, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

TEST(AnimationClassesTest, EveryClassOfTheHomeIsRegisteredAndProduced)
{
	ExpectHomeRegistersItsRows(kAnimationClassIDs, {&RegisterCoreClasses, &RegisterAnimationSubsystemClasses});
}
}
