/*
 * Places every particle from firstIndex to the end of the array. Each one gets its energy and
 * start offset, then a point in the ellipsoid or its shell turned by the emitter's rotation. It
 * then gets random and tangent velocities, opaque white and a random size between the emitter's
 * minimum and maximum. The emitter's bounds grow to hold each new position.
 */
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"

#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

EllipsoidParticleEmitter::EllipsoidParticleEmitter(ObjectCreationMode mode)
	: ParticleEmitter(mode)
	, m_Ellipsoid(1.0F, 1.0F, 1.0F)
	, m_MinEmitterRange(0.0F)
{
}

void EllipsoidParticleEmitter::SetupParticles(ParticlePositions& positions, ParticleArray& particles, const Vector3f& velocityOffset,
	const Matrix3x3f& rotation, int firstIndex)
{
	const TimeManager* time = GetTimeManager();
	const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0F;
	// All draws come from this one generator in a fixed order: energy, start offset, shell point,
	// random velocity, size. Reordering them changes every particle produced from the same seed.
	Rand& rand = GetParticleRand(kParticleRandomEllipsoid);
	MinMaxAABB& aabb = GetPrivateInfo().aabb;
	for (size_t i = static_cast<size_t>(firstIndex); i < particles.size(); ++i)
	{
		Particle& particle = particles[i];
		particle.energy = DrawStartEnergy(rand, deltaTime);
		Vector3f position = DrawStartPosition(rand, velocityOffset, deltaTime);
		// p is in the emitter's local frame, and the three tangent directions below are built from
		// the same p. So the tangent motion depends on where in the ellipsoid the particle starts.
		const Vector3f p = RandomPointBetweenEllipsoid(rand, m_Ellipsoid, m_MinEmitterRange);
		position += rotation.MultiplyVector3(p);

		Vector3f velocity = velocityOffset + rotation.MultiplyVector3(RandomPointInsideEllipsoid(rand, m_RndVelocity));
		// Around the y axis, around the z axis (the direction (p.x, 0, -p.y)),
		// and outward.
		velocity += rotation.MultiplyVector3(NormalizeSafe(Vector3f(p.z, 0.0F, -p.x)) * m_TangentVelocity.x);
		velocity += rotation.MultiplyVector3(NormalizeSafe(Vector3f(p.x, 0.0F, -p.y)) * m_TangentVelocity.y);
		// The third tangent component pushes along p itself, straight away from the emitter's
		// centre.
		velocity += rotation.MultiplyVector3(NormalizeSafe(p) * m_TangentVelocity.z);

		particle.velocity = velocity;
		particle.color = ColorRGBA32(255, 255, 255, 255);
		particle.size = RangedRandom(rand, m_MinSize, m_MaxSize);
		positions[i] = position;
		aabb.Encapsulate(position);
	}
}
