/*
 * Ages and moves the particles of one system each frame. UpdateAnimator handles the empty case,
 * where autodestruct may destroy the game object, and records that particles were seen. It then
 * hands the frame's time to UpdateParticles. That function charges energy in 1/1024 units, removes
 * spent particles, and colours each survivor from a five-key ramp by its remaining energy. It also
 * applies damping, force, random force, rotation and growth, rebuilding the bounds as it goes.
 */
#include "Runtime/Filters/Particles/ParticleAnimator.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
UInt32 Pack(ColorRGBA32 c)
{
	UInt32 word;
	std::memcpy(&word, &c, sizeof(word));
	return word;
}

ColorRGBA32 Unpack(UInt32 word)
{
	UInt8 bytes[4];
	std::memcpy(bytes, &word, sizeof(word));
	return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The highest ramp position: just below the last key, so that the upper key
// of a blend is always a valid key.
const float kLastRampPosition = 4.0F - 0.00001F;
}

// Blends two colours channel by channel with weight t in 256ths. Red and blue sit in one pair of
// 16-bit lanes and green and alpha in the other, so two channels are blended per multiply. For
// example, red 100 to 200 at t = 128 gives 100 + (100 * 128 >> 8) = 150.
ColorRGBA32 LerpPacked(ColorRGBA32 a, ColorRGBA32 b, int t)
{
	const UInt32 kLanes = 0x00FF00FFu;
	const UInt32 wordA = Pack(a), wordB = Pack(b);
	const UInt32 factor = static_cast<UInt32>(t);
	const UInt32 redBlueA = wordA & kLanes, redBlueB = wordB & kLanes;
	const UInt32 greenAlphaA = (wordA >> 8) & kLanes, greenAlphaB = (wordB >> 8) & kLanes;
	const UInt32 redBlue = (redBlueA + (((redBlueB - redBlueA) * factor) >> 8)) & kLanes;
	const UInt32 greenAlpha = (greenAlphaA + (((greenAlphaB - greenAlphaA) * factor) >> 8)) & kLanes;
	return Unpack(redBlue | (greenAlpha << 8));
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

ParticleAnimator::ParticleAnimator(ObjectCreationMode mode)
	: Vorlan::Component(mode)
	, m_WorldRotationAxis(Vector3f::zero)
	, m_LocalRotationAxis(Vector3f::zero)
	, m_RndForce(Vector3f::zero)
	, m_Force(Vector3f::zero)
	, m_Damping(1.0F)
	, m_SizeGrow(0.0F)
	, m_Autodestruct(0)
	, m_DoesAnimateColor(true)
	, m_StopSimulation(false)
	, m_EnergyRemainder(0.0F)
{
	// The default ramp fades in from nearly transparent, peaks fully opaque at the middle key, and
	// fades out again.
	const UInt8 alphas[5] = { 10, 180, 255, 180, 10 };
	for (int i = 0; i < 5; ++i)
		m_ColorAnimation[i] = ColorRGBA32(255, 255, 255, alphas[i]);
}

bool ParticleAnimator::WillAutoDestructIfNoParticles(const PrivateParticleInfo& info) const
{
	// Destruction needs autodestruct on and the world playing. It also needs either particles seen
	// before (state 2) or emission that was once on and is now off.
	return m_Autodestruct != 0 && IsWorldPlaying() && (m_Autodestruct == 2 || (info.hadEverEmitOn && !info.isEmitOn));
}

void ParticleAnimator::UpdateAnimator(ParticlePositions& positions, ParticleArray& particles, PrivateParticleInfo& info)
{
	// With no particles the carried energy fraction is dropped, so a later burst starts aging from
	// zero.
	if (particles.empty())
	{
		m_EnergyRemainder = 0.0F;
		if (WillAutoDestructIfNoParticles(info))
			DestroyObjectDelayed(GetGameObjectPtr(), -100.0F);
		return;
	}
	// The first frame that has particles moves state 1 to 2, so an emptied system can be destroyed
	// even while emission stays on.
	if (m_Autodestruct == 1)
		m_Autodestruct = 2;
	if (m_StopSimulation)
		return;
	info.aabb.Init();
	const TimeManager* time = GetTimeManager();
	UpdateParticles(time != nullptr ? time->GetDeltaTime() : 0.0F, positions, particles, info);
	info.maxParticleSize = info.maxEmitterParticleSize + m_SizeGrow * info.maxEnergy;
}

void ParticleAnimator::UpdateParticles(float dt, ParticlePositions& positions, ParticleArray& particles, PrivateParticleInfo& info)
{
	const Vector3f forceStep = m_Force * dt;
	Vector3f axis;
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	if (info.useWorldSpace)
		axis = m_WorldRotationAxis + (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis);
	else
		axis = (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis) + m_LocalRotationAxis;
	const Vector3f rotationStep = axis * dt;
	const float dampingFactor = std::pow(m_Damping, dt);
	const Vector3f randomForceStep = m_RndForce * dt;

	// Energy is charged in whole units; the rest waits for the next frame.
	const float owed = m_EnergyRemainder + dt;
	// The time owed is converted to whole 1/1024 units and the fraction is carried over. For
	// example, 0.01 s owed gives 10.24 units: 10 are charged and 0.24/1024 s waits for the next
	// frame. A huge step charges nearly the full int range so every particle dies.
	const SInt32 aging = owed < 1048575.0F ? TruncateToIntClamped(owed * 1024.0F) : 0x7FFFFFFE;
	m_EnergyRemainder = owed - static_cast<float>(aging) * (1.0F / 1024.0F);

	// Energy is in 1/1024 units, so t = energy / 1024 * 4 / maxEnergy spans the ramp 0 to 4. For
	// example, maxEnergy 2 and energy 1024 (one second left) give t = 2.
	const float colorRate = (4.0F / info.maxEnergy) * (1.0F / 1024.0F);
	// Keys are reversed so that a low ramp position, meaning little energy, lands on the last
	// colour.
	const ColorRGBA32 keys[5] = { m_ColorAnimation[4], m_ColorAnimation[3], m_ColorAnimation[2], m_ColorAnimation[1], m_ColorAnimation[0] };
	const float sizeFactor = std::pow(1.0F + m_SizeGrow, dt);
	Rand& rand = GetParticleRand(kParticleRandomAnimator);

	size_t i = 0;
	while (i < particles.size())
	{
		Particle& particle = particles[i];
		// Subtracting in 64 bits: a particle with almost no energy left and
		// a huge step must not wrap around to a long life.
		const SInt64 energy = static_cast<SInt64>(particle.energy) - aging;
		if (energy <= 0)
		{
			// i is not advanced, so whatever particle KillParticle leaves at index i is examined
			// next.
			KillParticle(positions, particles, i);
			continue;
		}
		particle.energy = static_cast<SInt32>(energy);
		if (m_DoesAnimateColor)
		{
			// Full energy shows the first key, none the last; a negative or
			// NaN ramp position (a negative or odd maximum energy) the first.
			float t = static_cast<float>(particle.energy) * colorRate;
			if (t > kLastRampPosition)
				t = kLastRampPosition;
			else if (!(t >= 0.0F))
				t = 0.0F;
			const int key = static_cast<int>(t);
			// The fraction becomes a weight in 0 to 255. For example, t = 2.5 gives key 2 and
			// weight 128, halfway between keys[2] and keys[3].
			const int weight = static_cast<int>((t - static_cast<float>(key)) * 255.0F + 0.5F);
			particle.color = LerpPacked(keys[key], keys[key + 1], weight);
		}
		Vector3f velocity = particle.velocity * dampingFactor + forceStep;
		velocity += RandomPointInsideCube(rand, randomForceStep);
		// The rotation adds the cross product of the axis step and the already damped and forced
		// velocity, turning it around the axis. The position then moves by this final velocity.
		velocity += Cross(rotationStep, velocity);
		particle.velocity = velocity;
		positions[i] += velocity * dt;
		particle.size *= sizeFactor;
		info.aabb.Encapsulate(positions[i]);
		++i;
	}
}

void ParticleAnimator::GetColorAnimation(ColorRGBAf out[5]) const
{
	for (int i = 0; i < 5; ++i)
		out[i] = m_ColorAnimation[i];
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAf in[5])
{
	// Each float colour is converted into the stored 8-bit form.
	for (int i = 0; i < 5; ++i)
		m_ColorAnimation[i].Set(in[i]);
}
