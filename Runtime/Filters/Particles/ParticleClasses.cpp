/*
 * Records the start-up hooks of each class-table row whose home is Particles and installs one
 * ParticleInterface. That interface forwards the per-frame update of all particle systems and the
 * reading and setting of an emitter's mesh to the particle classes.
 */
#include "Runtime/Filters/Particles/ParticleClasses.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleInterface.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"

namespace
{
class Particles : public ParticleInterface
{
public:
	void UpdateAllParticleSystems() override { ParticleEmitter::UpdateAllParticleSystems(); }
	// The component passed must be a MeshParticleEmitter: static_cast performs no check.
	PPtr<Mesh> GetEmitterMesh(Vorlan::Component& emitter) override { return static_cast<MeshParticleEmitter&>(emitter).GetMesh(); }
	void SetEmitterMesh(Vorlan::Component& emitter, PPtr<Mesh> mesh) override { static_cast<MeshParticleEmitter&>(emitter).SetMesh(mesh); }
};

// A single instance for the process; the pointer installed below refers to it.
Particles gParticles;
}

void RegisterParticlesSubsystemClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Particles, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	Service<ParticleInterface>::Install(&gParticles);
}
