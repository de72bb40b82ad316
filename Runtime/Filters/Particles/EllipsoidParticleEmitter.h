#pragma once
// EllipsoidParticleEmitter: particles start inside an ellipsoid around the
// emitter, or in the shell between it and an inner ellipsoid, with the
// emitter's inherited and random velocities and a tangent velocity around
// the ellipsoid's axes (its third component flies outward).
#include "Runtime/Filters/Particles/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
	REGISTER_DERIVED_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
	DECLARE_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

	// Radii (1, 1, 1), the whole volume.
	explicit EllipsoidParticleEmitter(ObjectCreationMode mode);

	const Vector3f& GetEllipsoid() const { return m_Ellipsoid; }
	void SetEllipsoid(const Vector3f& radii) { m_Ellipsoid = radii; }
	float GetMinEmitterRange() const { return m_MinEmitterRange; }
	void SetMinEmitterRange(float range) { m_MinEmitterRange = range; }

protected:
	void SetupParticles(ParticlePositions& positions, ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
		int firstIndex) override;

private:
	// The radii along the emitter's local axes.
	Vector3f m_Ellipsoid;
	// 0..1: the inner boundary of the shell, at its cube root of the radii.
	float m_MinEmitterRange;
};

template<class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Align();
	transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 0x800);
	transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
