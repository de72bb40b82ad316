#pragma once
// What the player and the scene loader reach of the particle systems. The
// particles subsystem installs its implementation; until then there are no
// particle systems to update.

class ParticleInterface
{
public:
	virtual ~ParticleInterface() {}

	// ParticleEmitter::UpdateAllParticleSystems: updates every active particle emitter once.
	virtual void UpdateAllParticleSystems() {}
};

// The installed particles implementation, or one that does nothing. Never null.
ParticleInterface& GetParticleInterface();
// Installs an implementation (null: the empty one again). The caller keeps it
// alive while it is installed.
void SetParticleInterface(ParticleInterface* implementation);
