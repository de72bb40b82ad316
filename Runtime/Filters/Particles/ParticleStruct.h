#pragma once
// The records every part of a particle system shares: the live particle, the
// record scripts exchange, the per-emitter information the emitter hands to
// its animator, collider and renderer, the energy conversions and the four
// random generators.
//
// A particle's position lives apart from the rest of it: the emitter keeps
// two arrays of the same length, positions and particles, index for index.
// Energy is fixed point, 1024 units a second; a particle dies when its energy
// reaches 0 or less. Dead particles are removed by moving the last particle
// into their slot, so the order of particles is not stable.
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"

// One live particle (its position is in the emitter's position array).
struct Particle
{
	Vector3f velocity; // units per second, in the emitter's simulation space
	float size;        // edge length of the particle's quad
	SInt32 energy;     // remaining life in 1/1024 s
	ColorRGBA32 color;
};

// The particle record of scripts: the layout of the managed Particle value.
struct SimpleParticle
{
	Vector3f position;
	Vector3f velocity;
	float size;
	float energy; // seconds
	ColorRGBAf color;
};
static_assert(sizeof(SimpleParticle) == 48, "the managed Particle value is 48 bytes");

// What the emitter shares with the other components of its system.
struct PrivateParticleInfo
{
	// Bounds of the particle positions in simulation space; empty is minimum
	// +inf, maximum -inf.
	MinMaxAABB aabb;
	// The emitter's maximum size, refreshed every frame.
	float maxEmitterParticleSize = 0.0F;
	// The largest size a particle can reach (the animator adds its growth).
	float maxParticleSize = 0.0F;
	// The emitter's maximum energy in seconds, refreshed every frame.
	float maxEnergy = 0.0F;
	bool useWorldSpace = false;
	// Emission has been on since the last activation or load from a file.
	bool hadEverEmitOn = false;
	bool isEmitOn = false;
};

typedef std::vector<Vector3f> ParticlePositions;
typedef std::vector<Particle> ParticleArray;

// The most live particles one emitter holds.
inline constexpr int kMaxParticleCount = 16250;

// A float truncated toward zero into an int: non-finite values give 0 and
// values beyond the int range the nearest end of it, so no conversion is
// undefined.
int TruncateToIntClamped(float value);

// Seconds to stored energy: 0x7FFFFFFE from 1048575 s on, else seconds times
// 1024 truncated toward zero (non-finite and hugely negative values clamped
// the same way).
SInt32 SecondsToEnergy(float seconds);

// Stored energy to seconds.
inline float EnergyToSeconds(SInt32 energy)
{
	return static_cast<float>(energy) * 0.0009765625F;
}

// The independent generators of particle randomness. Each starts at seed 0
// with the process and is never reseeded.
enum ParticleRandomStream
{
	kParticleRandomEmission = 0, // timed emission's rates
	kParticleRandomEllipsoid,    // the ellipsoid emitter's particles
	kParticleRandomMesh,         // the mesh emitter's particles
	kParticleRandomAnimator,     // the animator's random force
	kParticleRandomStreamCount,
};
Rand& GetParticleRand(ParticleRandomStream stream);

// Moves the last particle and the last position into slot index and
// shortens both arrays by one.
inline void KillParticle(ParticlePositions& positions, ParticleArray& particles, size_t index)
{
	const size_t last = particles.size() - 1;
	positions[index] = positions[last];
	particles[index] = particles[last];
	positions.pop_back();
	particles.pop_back();
}

