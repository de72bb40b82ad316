#pragma once
// ParticleEmitter: the heart of a particle system. It owns the live
// particles (positions and the rest in two parallel arrays), creates them by
// rate or on request, and once a frame drives the other components of its
// game object over those arrays: the animator (ages, colours, moves and
// kills), then the collider and the renderer.
//
// The concrete shapes (EllipsoidParticleEmitter, MeshParticleEmitter) give
// new particles their start values through SetupParticles.
//
// Every emitter whose game object is active is on one process-wide list,
// updated in list order by UpdateAllParticleSystems once a frame; an emitter
// re-joins at the end of the list when it is activated again.
//
// Simulation space: world space with "Simulate in Worldspace?" (positions
// are world positions and the emitter's own movement is tracked), else the
// emitter's local space without scale (particles move with the emitter).
//
// Capacity: timed emission reserves room for the most particles that can be
// alive at once (maxEmission x maxEnergy + 1, at most 16250) before it
// emits, and never emits past it, so a running system allocates nothing per
// frame. Main thread only.
#include <type_traits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Filters/Particles/SiblingComponent.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/LinkedList.h"

class Transform;

class ParticleEmitter : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(ParticleEmitter, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(ParticleEmitter)

	// The defaults: size 0.1, energy 3 s, 50 particles a second, velocity
	// scale 0.05, world space, emitting, not one-shot; not listed.
	explicit ParticleEmitter(ObjectCreationMode mode);
	// Leaves the list, then frees both arrays.
	~ParticleEmitter() override;

	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Tracks from the current position again, forgets that emission was on,
	// joins the end of the list.
	void Activate() override;
	// Leaves the list; the particles stay.
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// Updates every listed emitter once, in list order. An emitter may leave
	// the list, or be destroyed, during any update: the walk takes the next
	// emitter only after the current one is done, and an emitter that leaves
	// the list hands the walk on to its successor.
	static void UpdateAllParticleSystems();
	// One frame of this system: emit, animate, collide, list the renderer;
	// then the collision messages, which may destroy this emitter: nothing
	// touches it after them.
	void UpdateParticleSystem();
	// Emission by rate over deltaTime seconds (or the one-shot burst).
	void TimedEmit(float deltaTime);
	// Emits count particles at once (up to the limit); nothing for count 0
	// or less.
	void Emit(int count);
	// Appends one particle with these values (energy in seconds); nothing
	// when the emitter is full.
	void Emit(const Vector3f& position, const Vector3f& velocity, float size, float energy, const ColorRGBA32& color);
	void ClearParticles();
	void SetEmit(bool emit);
	bool IsEmitting() const { return m_Emit; }
	// Copies count particles from index first into out; logs "Reading out of
	// bounds particles" and copies nothing when they are not all there.
	void ReadParticles(SimpleParticle* out, int first, int count) const;
	// Replaces the particles by the records (at most 16250, the rest ignored
	// with an error); records with no energy left are dropped, but every
	// position enters the bounds.
	void WriteParticles(const SimpleParticle* in, int count);
	// Both tracked emitter positions become the transform's world position
	// in world space, else zero.
	void ResetEmitterPos();
	// The velocity every new particle inherits and the rotation from emitter
	// space into simulation space; refreshes the current emitter position.
	void CalcOffsets(Vector3f* velocityOffset, Matrix3x3f* rotation);

	int GetParticleCount() const { return static_cast<int>(m_Particles.size()); }
	const ParticlePositions& GetPositions() const { return m_ParticlePositions; }
	const ParticleArray& GetParticles() const { return m_Particles; }
	// The arrays for the other components of the system, which may reorder
	// or remove particles (both arrays alike).
	ParticlePositions& GetPositions() { return m_ParticlePositions; }
	ParticleArray& GetParticles() { return m_Particles; }
	size_t GetCapacity() const { return m_Particles.capacity(); }
	PrivateParticleInfo& GetPrivateInfo() { return m_PrivateInfo; }
	const PrivateParticleInfo& GetPrivateInfo() const { return m_PrivateInfo; }
	bool IsListed() const { return m_EmittersNode.IsInList(); }
	const Vector3f& GetEmitterPos() const { return m_EmitterPos; }
	const Vector3f& GetPrevEmitterPos() const { return m_PrevEmitterPos; }
	float GetEmissionFraction() const { return m_EmissionFrac; }

	// Settings that scripts read and write directly.
	float GetMinSize() const { return m_MinSize; }
	void SetMinSize(float value) { m_MinSize = value; }
	float GetMaxSize() const { return m_MaxSize; }
	void SetMaxSize(float value) { m_MaxSize = value; }
	float GetMinEnergy() const { return m_MinEnergy; }
	void SetMinEnergy(float value) { m_MinEnergy = value; }
	float GetMaxEnergy() const { return m_MaxEnergy; }
	void SetMaxEnergy(float value) { m_MaxEnergy = value; }
	float GetMinEmission() const { return m_MinEmission; }
	void SetMinEmission(float value) { m_MinEmission = value; }
	float GetMaxEmission() const { return m_MaxEmission; }
	void SetMaxEmission(float value) { m_MaxEmission = value; }
	float GetEmitterVelocityScale() const { return m_EmitterVelocityScale; }
	void SetEmitterVelocityScale(float value) { m_EmitterVelocityScale = value; }
	const Vector3f& GetWorldVelocity() const { return m_WorldVelocity; }
	void SetWorldVelocity(const Vector3f& value) { m_WorldVelocity = value; }
	const Vector3f& GetLocalVelocity() const { return m_LocalVelocity; }
	void SetLocalVelocity(const Vector3f& value) { m_LocalVelocity = value; }
	const Vector3f& GetTangentVelocity() const { return m_TangentVelocity; }
	void SetTangentVelocity(const Vector3f& value) { m_TangentVelocity = value; }
	const Vector3f& GetRndVelocity() const { return m_RndVelocity; }
	void SetRndVelocity(const Vector3f& value) { m_RndVelocity = value; }
	bool GetUseWorldSpace() const { return m_UseWorldSpace; }
	void SetUseWorldSpace(bool value) { m_UseWorldSpace = value; }
	bool GetOneShot() const { return m_OneShot; }
	void SetOneShot(bool value) { m_OneShot = value; }

protected:
	// Gives particles firstIndex to the end of both arrays their start
	// values and adds their positions to the bounds.
	virtual void SetupParticles(ParticlePositions& positions, ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
		int firstIndex) = 0;

	// The start shared by both shapes. The energy: a drawn life plus the
	// frame the animator takes off at once, plus one unit.
	SInt32 DrawStartEnergy(Rand& rand, float deltaTime) const;
	// Where the emitter was when the particle was born somewhere in the last
	// frame, carried by the inherited velocity: two draws.
	Vector3f DrawStartPosition(Rand& rand, const Vector3f& velocityOffset, float deltaTime) const;
	// A particle that cannot be set up: no energy (the next aging removes
	// it), no size, at the emitter, still; and all particles from firstIndex
	// on.
	void DisableParticle(Vector3f& position, Particle& particle) const;
	void DisableParticles(ParticlePositions& positions, ParticleArray& particles, int firstIndex) const;
	Transform* GetTransformPtr() const;

	// Settings used by the shapes.
	float m_MinSize;
	float m_MaxSize;
	float m_MinEnergy;
	float m_MaxEnergy;
	Vector3f m_TangentVelocity;
	Vector3f m_RndVelocity;

private:
	// On the list exactly while the game object is active.
	void SyncActiveList();
	void Unlink();

	Vector3f m_EmitterPos;
	Vector3f m_PrevEmitterPos;
	ParticlePositions m_ParticlePositions;
	ParticleArray m_Particles;
	PrivateParticleInfo m_PrivateInfo;
	float m_EmissionFrac;
	float m_MinEmission;
	float m_MaxEmission;
	float m_EmitterVelocityScale;
	Vector3f m_WorldVelocity;
	Vector3f m_LocalVelocity;
	bool m_UseWorldSpace;
	bool m_Emit;
	bool m_OneShot;
	bool m_FirstFrame;
	ListNode<ParticleEmitter*> m_EmittersNode {this};
};

template<class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_Emit, "m_Emit", 0x800);
	transfer.Align();
	transfer.Transfer(m_MinSize, "minSize", 0x800);
	transfer.Transfer(m_MaxSize, "maxSize", 0x800);
	transfer.Transfer(m_MinEnergy, "minEnergy", 0x800);
	transfer.Transfer(m_MaxEnergy, "maxEnergy", 0x800);
	transfer.Transfer(m_MinEmission, "minEmission", 0x800);
	transfer.Transfer(m_MaxEmission, "maxEmission", 0x800);
	transfer.Transfer(m_WorldVelocity, "worldVelocity", 0x800);
	transfer.Transfer(m_LocalVelocity, "localVelocity", 0x800);
	transfer.Transfer(m_RndVelocity, "rndVelocity", 0x800);
	transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
	// Version 1 stored the scale 40 times larger.
	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
	{
		if (transfer.IsOldVersion(1))
			m_EmitterVelocityScale /= 40.0F;
	}
	transfer.Transfer(m_TangentVelocity, "tangentVelocity");
	transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
	transfer.Transfer(m_OneShot, "m_OneShot");
}
