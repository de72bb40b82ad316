#pragma once
// What the player and the scene loader reach of the particle systems. The
// particles subsystem installs its implementation; until then there are no
// particle systems to update.
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/Service.h"

class Mesh;
namespace Vorlan
{
class Component;
}

class ParticleInterface
{
public:
	virtual ~ParticleInterface() {}

	// ParticleEmitter::UpdateAllParticleSystems: updates every active particle emitter once.
	virtual void UpdateAllParticleSystems() {}

	// The mesh a mesh particle emitter (class 87) emits from, and
	// MeshParticleEmitter::SetMesh, which stores it and marks the emitter
	// changed. Mesh filters hand their mesh on through these.
	virtual PPtr<Mesh> GetEmitterMesh(Vorlan::Component& emitter) { (void)emitter; return PPtr<Mesh>(); }
	virtual void SetEmitterMesh(Vorlan::Component& emitter, PPtr<Mesh> mesh) { (void)emitter, (void)mesh; }
};
