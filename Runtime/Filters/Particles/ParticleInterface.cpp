/*
 * Hands out the installed particle implementation, or a default ParticleInterface whose methods do
 * nothing; passing nullptr to SetParticleInterface brings the default back.
 */
#include "Runtime/Filters/Particles/ParticleInterface.h"

namespace
{
ParticleInterface gEmptyParticleInterface;
ParticleInterface* gInstalledParticleInterface = nullptr;
}

ParticleInterface& GetParticleInterface()
{
	return gInstalledParticleInterface != nullptr ? *gInstalledParticleInterface : gEmptyParticleInterface;
}

void SetParticleInterface(ParticleInterface* implementation)
{
	gInstalledParticleInterface = implementation;
}
