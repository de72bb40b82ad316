/*
 * Gathers the IDs of every class-table row whose home is Particles, then checks that registering
 * the core, camera and particle classes registers and produces each of them.
 */
#include "Runtime/Filters/Particles/ParticleClasses.h"

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/BaseClasses/CoreClasses.h"
#include "Tests/HomeClassesTestSupport.h"

namespace
{
const int kParticlesClassIDs[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(Particles, ID, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

TEST(ParticlesClassesTest, EveryClassOfTheHomeIsRegisteredAndProduced)
{
	ExpectHomeRegistersItsRows(kParticlesClassIDs, {&RegisterCoreClasses, &RegisterCameraClasses, &RegisterParticlesSubsystemClasses});
}
}
