#pragma once
// The falling-boxes scene of the physics benchmarks: 3,000 boxes of 1 m
// (1 kg, no friction, no bounce) in a 10 x 30 x 10 grid, 2 m apart, falling
// onto a ground box, 200 steps of 0.02 s; the raw Bullet reference world
// holding it, and the benchmark that times whole runs of it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace FallingBoxes
{
inline constexpr int kBoxes = 3000;
inline constexpr int kSteps = 200;
inline constexpr float kStep = 0.02f;
inline constexpr float kInertia = 1.0f / 6.0f; // a 1 m box of 1 kg

inline btVector3 StartPosition(int i)
{
	const int x = i % 10, z = (i / 10) % 10, y = i / 100;
	return btVector3(2.0f * x - 9.0f, 2.0f + 2.0f * y, 2.0f * z - 9.0f);
}

// A box's pose at the end of a run: the rotation matrix's rows, then the position.
using Pose = std::array<float, 12>;

struct Outcome
{
	double totalSeconds = 0.0;
	double worstSeconds = 0.0;
	int sleeping = 0;
	double meanHeight = 0.0;
	std::vector<Pose> poses;   // per box, in creation order
};

// The CPU time this thread has used: steps are timed by it, so that other
// processes taking the core do not count.
inline double ThreadSeconds()
{
	timespec now;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the steps, timing each.
template<class StepFunction>
void TimeSteps(StepFunction step, Outcome& outcome)
{
	for (int s = 0; s < kSteps; ++s)
	{
		const double start = ThreadSeconds();
		step();
		const double seconds = ThreadSeconds() - start;
		outcome.totalSeconds += seconds;
		outcome.worstSeconds = std::max(outcome.worstSeconds, seconds);
	}
}

// The scene in raw Bullet, with the settings the kit gives its scenes (Dbvt
// broadphase, 4 solver iterations, the kit's sleep thresholds).
class RawWorld
{
public:
	RawWorld()
	: m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration),
	  m_GroundShape(btVector3(50, 0.5f, 50)), m_BoxShape(btVector3(0.5f, 0.5f, 0.5f))
	{
		m_World.setGravity(btVector3(0, -9.81f, 0));
		m_World.setForceUpdateAllAabbs(false);
		m_World.getSolverInfo().m_numIterations = 4;
		btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &m_GroundShape);
		groundInfo.m_friction = 0.0f;
		m_Ground = std::make_unique<btRigidBody>(groundInfo);
		m_Ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
		m_World.addRigidBody(m_Ground.get());
		for (int i = 0; i < kBoxes; ++i)
		{
			btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &m_BoxShape, btVector3(kInertia, kInertia, kInertia));
			info.m_friction = 0.0f;
			m_Boxes.emplace_back(new btRigidBody(info));
			m_Boxes.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), StartPosition(i)));
			m_Boxes.back()->setSleepingThresholds(0.15f, 0.14f);
			m_World.addRigidBody(m_Boxes.back().get());
		}
	}

	~RawWorld()
	{
		for (const auto& b : m_Boxes)
			m_World.removeRigidBody(b.get());
		m_World.removeRigidBody(m_Ground.get());
	}

	void Step() { m_World.stepSimulation(kStep, 0, kStep); }
	const std::vector<std::unique_ptr<btRigidBody>>& Boxes() const { return m_Boxes; }

	// The sleeping boxes, their mean height and poses, into the outcome.
	void Measure(Outcome& outcome) const
	{
		for (const auto& b : m_Boxes)
		{
			const btTransform& t = b->getWorldTransform();
			const btMatrix3x3& m = t.getBasis();
			outcome.sleeping += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
			outcome.meanHeight += t.getOrigin().y() / m_Boxes.size();
			outcome.poses.push_back(Pose{ m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2],
				t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z() });
		}
	}

private:
	btDefaultCollisionConfiguration m_Configuration;
	btCollisionDispatcher m_Dispatcher;
	btDbvtBroadphase m_Broadphase;
	btSequentialImpulseConstraintSolver m_Solver;
	btDiscreteDynamicsWorld m_World;
	btBoxShape m_GroundShape;
	btBoxShape m_BoxShape;
	std::unique_ptr<btRigidBody> m_Ground;
	std::vector<std::unique_ptr<btRigidBody>> m_Boxes;
};

// Whether both sides have run once, untimed, in this process. The first
// run of a process pays for page faults and the allocator's growth (counted
// in the thread's CPU time): it is discarded, so that neither side pays for
// the other.
inline bool gFallingBoxesWarmedUp = false;

// The time of one iteration is the mean step (CPU time) of one whole run of
// `Run`; the counters tell the mean and worst step, and the sleeping boxes
// and mean height at the end of the last run. `Other` is the side it is
// compared with: before the first timed run of either, each side runs once
// and is discarded.
template<Outcome (*Run)(), Outcome (*Other)()>
void BM_FallingBoxes(benchmark::State& state)
{
	if (!gFallingBoxesWarmedUp)
	{
		Other();
		Run();
		gFallingBoxesWarmedUp = true;
	}
	Outcome last;
	double total = 0.0, worst = 0.0;
	for (auto _ : state)
	{
		last = Run();
		state.SetIterationTime(last.totalSeconds / kSteps);
		total += last.totalSeconds;
		worst = std::max(worst, last.worstSeconds);
	}
	state.counters["mean_step_ms"] = total / (kSteps * state.iterations()) * 1e3;
	state.counters["worst_step_ms"] = worst * 1e3;
	state.counters["sleeping"] = last.sleeping;
	state.counters["mean_height"] = last.meanHeight;
}
}
