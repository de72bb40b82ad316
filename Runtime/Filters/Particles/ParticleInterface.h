#pragma once
// What the player and the scene loader reach of the particle systems. The
// particles subsystem installs its implementation; until then there are no
// particle systems to update.
#include "Runtime/Utilities/Service.h"

class ParticleInterface
{
public:
	virtual ~ParticleInterface() {}

	// ParticleEmitter::UpdateAllParticleSystems: updates every active particle emitter once.
	virtual void UpdateAllParticleSystems() {}
};
