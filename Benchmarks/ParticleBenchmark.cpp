// Particle systems once a frame: 16,250 particles in one system and 200
// systems of 500, updated through the emitters' list (the animator ages,
// colours, damps, pushes with a force and a random force, rotates, moves
// and bounds every particle), against a plain loop over arrays of the same
// records doing the same arithmetic. Items are particles, so the rates
// compare directly.
//
// The renderer: 16,250 camera-facing quads built by the renderer's quad
// builder against a plain loop writing the same vertices; and the back-to-
// front order of the sorted mode on a system already in order and on one in
// reverse order, against std::stable_sort of the same depths with the
// permutation applied to both arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
const float kDeltaTime = 1.0F / 60.0F;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModel();
		TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = time;
		time->SetCaptureFramerate(60);
		time->Update();
		return true;
	}();
	(void)initialized;
}

// Particles spread over a cube, slow, with lives long enough to outlast any
// run.
std::vector<SimpleParticle> MakeRecords(int count)
{
	std::vector<SimpleParticle> records(static_cast<size_t>(count));
	Rand rand(7);
	for (SimpleParticle& record : records)
	{
		record.position = RandomPointInsideCube(rand, Vector3f(10, 10, 10));
		record.velocity = RandomPointInsideCube(rand, Vector3f(1, 1, 1));
		record.size = 0.1F;
		record.energy = 100000.0F + rand.GetFloat();
		record.color = ColorRGBAf(1, 1, 1, 1);
	}
	return records;
}

// The settings both sides use.
const Vector3f kForce(0, -9.81F, 0);
const Vector3f kRandomForce(0.5F, 0.5F, 0.5F);
const Vector3f kRotationAxis(0, 0.5F, 0);
const float kDamping = 0.9F;
const float kSizeGrow = 0.1F;
const float kMaxEnergy = 100001.0F;

class Systems
{
public:
	Systems(int systems, int particlesEach)
	{
		InitializeOnce();
		const std::vector<SimpleParticle> records = MakeRecords(particlesEach);
		for (int i = 0; i < systems; ++i)
		{
			Vorlan::GameObject* go = CreateGameObject("system", "Transform", "EllipsoidParticleEmitter", "ParticleAnimator", nullptr);
			m_Objects.push_back(go);
			ParticleEmitter& emitter = *static_cast<ParticleEmitter*>(go->QueryComponentImplementation(ClassID::kEllipsoidParticleEmitter));
			emitter.SetEmit(false);
			emitter.SetMaxEnergy(kMaxEnergy);
			emitter.WriteParticles(records.data(), static_cast<int>(records.size()));
			ParticleAnimator& animator = *static_cast<ParticleAnimator*>(go->QueryComponentImplementation(ClassID::kParticleAnimator));
			animator.SetForce(kForce);
			animator.SetRndForce(kRandomForce);
			animator.SetWorldRotationAxis(kRotationAxis);
			animator.SetDamping(kDamping);
			animator.SetSizeGrow(kSizeGrow);
		}
	}
	~Systems()
	{
		for (Vorlan::GameObject* go : m_Objects)
			DestroyObject(go);
	}

private:
	std::vector<Vorlan::GameObject*> m_Objects;
};

void BM_UpdateAllParticleSystems(benchmark::State& state)
{
	const int systems = static_cast<int>(state.range(0));
	const int each = static_cast<int>(state.range(1));
	Systems made(systems, each);
	for (auto _ : state)
		ParticleEmitter::UpdateAllParticleSystems();
	state.SetItemsProcessed(state.iterations() * systems * each);
}
BENCHMARK(BM_UpdateAllParticleSystems)->Args({ 1, kMaxParticleCount })->Args({ 200, 500 })->Unit(benchmark::kMicrosecond);

// The reference: the same per-frame constants and per-particle steps, written
// out over plain arrays.
struct PlainSystem
{
	std::vector<Vector3f> positions;
	std::vector<Particle> particles;
	MinMaxAABB aabb;
	float remainder = 0.0F;
};

UInt32 PlainBlend(UInt32 a, UInt32 b, UInt32 t)
{
	const UInt32 lanes = 0x00FF00FFu;
	const UInt32 low = ((a & lanes) + ((((b & lanes) - (a & lanes)) * t) >> 8)) & lanes;
	const UInt32 high = (((a >> 8) & lanes) + (((((b >> 8) & lanes) - ((a >> 8) & lanes)) * t) >> 8)) & lanes;
	return low | (high << 8);
}

void UpdatePlain(PlainSystem& system, Rand& rand, const UInt32 keys[5])
{
	const float dt = kDeltaTime;
	const Vector3f forceStep = kForce * dt;
	const Vector3f rotationStep = kRotationAxis * dt;
	const float damping = std::pow(kDamping, dt);
	const Vector3f randomStep = kRandomForce * dt;
	const float owed = system.remainder + dt;
	const SInt32 aging = static_cast<SInt32>(owed * 1024.0F);
	system.remainder = owed - static_cast<float>(aging) * (1.0F / 1024.0F);
	const float colorRate = (4.0F / kMaxEnergy) * (1.0F / 1024.0F);
	const float grow = std::pow(1.0F + kSizeGrow, dt);
	system.aabb.Init();
	size_t i = 0;
	while (i < system.particles.size())
	{
		Particle& p = system.particles[i];
		p.energy -= aging;
		if (p.energy <= 0)
		{
			system.particles[i] = system.particles.back();
			system.positions[i] = system.positions.back();
			system.particles.pop_back();
			system.positions.pop_back();
			continue;
		}
		float t = static_cast<float>(p.energy) * colorRate;
		if (t > 4.0F - 0.00001F)
			t = 4.0F - 0.00001F;
		const int key = static_cast<int>(t);
		const UInt32 blended = PlainBlend(keys[key], keys[key + 1], static_cast<UInt32>((t - static_cast<float>(key)) * 255.0F + 0.5F));
		std::memcpy(static_cast<void*>(&p.color), &blended, sizeof(blended));
		Vector3f v = p.velocity * damping + forceStep;
		v += RandomPointInsideCube(rand, randomStep);
		v += Cross(rotationStep, v);
		p.velocity = v;
		system.positions[i] += v * dt;
		p.size *= grow;
		system.aabb.Encapsulate(system.positions[i]);
		++i;
	}
}

void BM_PlainParticleLoop(benchmark::State& state)
{
	InitializeOnce();
	const int systems = static_cast<int>(state.range(0));
	const int each = static_cast<int>(state.range(1));
	const std::vector<SimpleParticle> records = MakeRecords(each);
	std::vector<PlainSystem> plain(static_cast<size_t>(systems));
	for (PlainSystem& system : plain)
	{
		for (const SimpleParticle& record : records)
		{
			system.positions.push_back(record.position);
			Particle p;
			p.velocity = record.velocity;
			p.size = record.size;
			p.energy = SecondsToEnergy(record.energy);
			p.color = ColorRGBA32(255, 255, 255, 255);
			system.particles.push_back(p);
		}
	}
	const UInt32 keys[5] = { 0x0AFFFFFFu, 0xB4FFFFFFu, 0xFFFFFFFFu, 0xB4FFFFFFu, 0x0AFFFFFFu };
	Rand rand;
	for (auto _ : state)
	{
		for (PlainSystem& system : plain)
			UpdatePlain(system, rand, keys);
		benchmark::DoNotOptimize(plain.data());
	}
	state.SetItemsProcessed(state.iterations() * systems * each);
}
BENCHMARK(BM_PlainParticleLoop)->Args({ 1, kMaxParticleCount })->Args({ 200, 500 })->Unit(benchmark::kMicrosecond);

// Particles for drawing: in front of a camera at the origin looking down +z,
// at world z from 5 to 105, rising (order 1), falling (-1) or at random (0).
struct DrawnParticles
{
	ParticlePositions positions;
	ParticleArray particles;
};

DrawnParticles MakeDrawnParticles(int count, int order)
{
	DrawnParticles drawn;
	Rand rand(11);
	for (int i = 0; i < count; ++i)
	{
		const float step = static_cast<float>(order > 0 ? i : count - 1 - i) * (100.0F / static_cast<float>(count));
		const Vector3f p = RandomPointInsideCube(rand, Vector3f(10, 10, 0));
		drawn.positions.push_back(Vector3f(p.x, p.y, order == 0 ? 5.0F + 100.0F * rand.GetFloat() : 5.0F + step));
		drawn.particles.push_back(Particle { Vector3f(0, 1, 0), 0.5F + 0.1F * rand.GetFloat(), 700, ColorRGBA32(255, 200, 100, 255) });
	}
	return drawn;
}

// World to camera for a camera at the origin looking down +z.
Matrix4x4f CameraView()
{
	Matrix4x4f view;
	view.Get(2, 2) = -1.0F;
	return view;
}

void BM_BuildBillboards(benchmark::State& state)
{
	const DrawnParticles drawn = MakeDrawnParticles(kMaxParticleCount, 0);
	std::vector<ParticleVertex> out(static_cast<size_t>(4 * kMaxParticleCount));
	ParticleQuadSetup setup;
	setup.view = CameraView();
	setup.maxPlane = -0.2F;
	setup.lifeFractionPerEnergyUnit = 1.0F / 1024.0F;
	for (auto _ : state)
	{
		BuildParticleQuads(setup, drawn.positions.data(), drawn.particles.data(), kMaxParticleCount, out.data());
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMaxParticleCount);
}
BENCHMARK(BM_BuildBillboards)->Unit(benchmark::kMicrosecond);

// The reference: the same vertices written by a loop of its own.
void BM_PlainBillboards(benchmark::State& state)
{
	const DrawnParticles drawn = MakeDrawnParticles(kMaxParticleCount, 0);
	std::vector<ParticleVertex> out(static_cast<size_t>(4 * kMaxParticleCount));
	const Matrix4x4f view = CameraView();
	const float maxPlane = -0.2F;
	const Vector3f normal(0, 0, 1);
	for (auto _ : state)
	{
		ParticleVertex* v = out.data();
		for (int i = 0; i < kMaxParticleCount; ++i, v += 4)
		{
			const Particle& particle = drawn.particles[static_cast<size_t>(i)];
			const Vector3f c = view.MultiplyPoint3(drawn.positions[static_cast<size_t>(i)]);
			const float h = std::min(particle.size, maxPlane * c.z) * 0.5F;
			v[0] = ParticleVertex { Vector3f(c.x - h, c.y + h, c.z), normal, particle.color, Vector2f(0, 1) };
			v[1] = ParticleVertex { Vector3f(c.x + h, c.y + h, c.z), normal, particle.color, Vector2f(1, 1) };
			v[2] = ParticleVertex { Vector3f(c.x + h, c.y - h, c.z), normal, particle.color, Vector2f(1, 0) };
			v[3] = ParticleVertex { Vector3f(c.x - h, c.y - h, c.z), normal, particle.color, Vector2f(0, 0) };
		}
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kMaxParticleCount);
}
BENCHMARK(BM_PlainBillboards)->Unit(benchmark::kMicrosecond);

// Both sides start every iteration from a copy of the same arrays, in the
// order the argument gives: -1 farthest first already (world z falling), 1
// the reverse (world z rising, every particle moves).
void BM_SortBackToFront(benchmark::State& state)
{
	const DrawnParticles start = MakeDrawnParticles(kMaxParticleCount, static_cast<int>(state.range(0)));
	DrawnParticles work = start;
	const Matrix4x4f view = CameraView();
	for (auto _ : state)
	{
		std::copy(start.positions.begin(), start.positions.end(), work.positions.begin());
		std::copy(start.particles.begin(), start.particles.end(), work.particles.begin());
		SortParticlesBackToFront(view, work.positions, work.particles);
		benchmark::DoNotOptimize(work.positions.data());
		benchmark::DoNotOptimize(work.particles.data());
	}
	state.SetItemsProcessed(state.iterations() * kMaxParticleCount);
}
BENCHMARK(BM_SortBackToFront)->Arg(-1)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StableSortReference(benchmark::State& state)
{
	const DrawnParticles start = MakeDrawnParticles(kMaxParticleCount, static_cast<int>(state.range(0)));
	DrawnParticles work = start;
	DrawnParticles scratch = start;
	const Matrix4x4f view = CameraView();
	std::vector<float> depths(static_cast<size_t>(kMaxParticleCount));
	std::vector<int> order(static_cast<size_t>(kMaxParticleCount));
	for (auto _ : state)
	{
		std::copy(start.positions.begin(), start.positions.end(), work.positions.begin());
		std::copy(start.particles.begin(), start.particles.end(), work.particles.begin());
		for (size_t i = 0; i < depths.size(); ++i)
		{
			const Vector3f& p = work.positions[i];
			depths[i] = view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z;
		}
		std::iota(order.begin(), order.end(), 0);
		std::stable_sort(order.begin(), order.end(), [&depths](int a, int b) { return depths[static_cast<size_t>(a)] < depths[static_cast<size_t>(b)]; });
		for (size_t i = 0; i < order.size(); ++i)
		{
			scratch.positions[i] = work.positions[static_cast<size_t>(order[i])];
			scratch.particles[i] = work.particles[static_cast<size_t>(order[i])];
		}
		std::copy(scratch.positions.begin(), scratch.positions.end(), work.positions.begin());
		std::copy(scratch.particles.begin(), scratch.particles.end(), work.particles.begin());
		benchmark::DoNotOptimize(work.positions.data());
		benchmark::DoNotOptimize(work.particles.data());
	}
	state.SetItemsProcessed(state.iterations() * kMaxParticleCount);
}
BENCHMARK(BM_StableSortReference)->Arg(-1)->Arg(1)->Unit(benchmark::kMicrosecond);
}
