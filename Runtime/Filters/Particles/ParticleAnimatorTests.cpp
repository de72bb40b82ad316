// The particle animator: aging in whole units, the colour ramp, forces and
// damping, removal by swapping, autodestruction and frozen simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Filters/Particles/ParticleTestSupport.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
using namespace ParticleTesting;

// Each test runs on one game object with an ellipsoid emitter and an animator. Timed emission is
// off and the ellipsoid is zero, so only the particles a test adds exist, unless it turns emission
// on.
class ParticleAnimatorTest : public ParticleTest
{
protected:
	void SetUp() override
	{
		ParticleTest::SetUp();
		Vorlan::GameObject& go = MakeObject("animated", { ClassID::kEllipsoidParticleEmitter, ClassID::kParticleAnimator });
		m_Emitter = &Get<EllipsoidParticleEmitter>(go);
		m_Animator = &Get<ParticleAnimator>(go);
		m_Emitter->SetEmit(false);
		m_Emitter->SetEllipsoid(Vector3f::zero);
	}

	void TearDown() override
	{
		// One test clears the playing flag; restoring it keeps later tests in a playing world.
		gIsWorldPlaying = true;
		ParticleTest::TearDown();
	}

	// One particle at the origin with the given velocity and life.
	void Add(const Vector3f& velocity, float energy, float size = 1.0F)
	{
		m_Emitter->Emit(Vector3f::zero, velocity, size, energy, ColorRGBA32(255, 255, 255, 255));
	}

	EllipsoidParticleEmitter* m_Emitter = nullptr;
	ParticleAnimator* m_Animator = nullptr;
};

TEST_F(ParticleAnimatorTest, TheDefaultRampFadesInAndOutOverTheMaximumEnergy)
{
	m_Emitter->SetMinEnergy(3.0F);
	m_Emitter->SetMaxEnergy(3.0F);
	Add(Vector3f::zero, 3.0F);
	const struct
	{
		float step;
		int alpha;
	} expected[] = { { 0.0001F, 10 }, { 0.75F, 180 }, { 0.75F, 255 }, { 0.75F, 180 }, { 0.7F, 20 } };
	// The first 0.0001 s frame reads the first key. Each 0.75 s step is a quarter of the 3 s life
	// and lands on the next key. The last 0.7 s step stops short of the end, so the particle is
	// still alive. Red stays 255 because every default key is white.
	for (const auto& e : expected)
	{
		Frame(e.step);
		ASSERT_EQ(1, m_Emitter->GetParticleCount());
		EXPECT_NEAR(e.alpha, m_Emitter->GetParticles()[0].color.a, 3) << "after " << e.step;
		EXPECT_EQ(255, m_Emitter->GetParticles()[0].color.r);
	}
}

TEST_F(ParticleAnimatorTest, PackedBlendTable)
{
	const struct
	{
		ColorRGBA32 a, b;
		int t;
		ColorRGBA32 expected;
	} cases[] = {
		{ { 0, 0, 0, 0 }, { 255, 255, 255, 255 }, 0, { 0, 0, 0, 0 } },
		{ { 0, 0, 0, 0 }, { 255, 255, 255, 255 }, 255, { 254, 254, 254, 254 } },
		{ { 0, 0, 0, 0 }, { 255, 255, 255, 255 }, 128, { 127, 127, 127, 127 } },
		// Red falls while blue rises in one word: the lanes borrow from each other.
		{ { 255, 0, 0, 255 }, { 0, 0, 255, 255 }, 128, { 127, 0, 127, 255 } },
		{ { 10, 20, 30, 40 }, { 10, 20, 30, 40 }, 200, { 10, 20, 30, 40 } },
	};
	// Each expected channel is a + (((b - a) * t) >> 8): 255 * 255 >> 8 = 254, 255 * 128 >> 8 =
	// 127, and equal colours come back unchanged for any t.
	for (const auto& c : cases)
	{
		const ColorRGBA32 got = LerpPacked(c.a, c.b, c.t);
		EXPECT_EQ(c.expected.r, got.r) << c.t;
		EXPECT_EQ(c.expected.g, got.g) << c.t;
		EXPECT_EQ(c.expected.b, got.b) << c.t;
		EXPECT_EQ(c.expected.a, got.a) << c.t;
	}
}

TEST_F(ParticleAnimatorTest, RampPositionsOutsideTheKeysStayOnTheEndKeys)
{
	// A negative, zero or NaN maximum energy must not index before the keys.
	const ColorRGBAf keys[5] = { { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 0, 1 }, { 0, 1, 1, 1 } };
	m_Animator->SetColorAnimation(keys);
	const struct
	{
		float maxEnergy;
		ColorRGBA32 expected;
	} cases[] = {
		{ -2.0F, { 0, 255, 255, 255 } },                                 // the last key
		{ std::numeric_limits<float>::quiet_NaN(), { 0, 255, 255, 255 } }, // the last key
		{ 0.0F, { 254, 0, 0, 255 } },                                    // the first key
	};
	for (const auto& c : cases)
	{
		// Each case starts empty and adds one 1 s particle, so only the maximum energy moves the
		// ramp position. Red, green and blue are compared, not alpha.
		m_Emitter->ClearParticles();
		m_Emitter->SetMaxEnergy(c.maxEnergy);
		Add(Vector3f::zero, 1.0F);
		Frame(0.01F);
		ASSERT_EQ(1, m_Emitter->GetParticleCount());
		const ColorRGBA32 got = m_Emitter->GetParticles()[0].color;
		EXPECT_TRUE(got.r == c.expected.r && got.g == c.expected.g && got.b == c.expected.b)
			<< c.maxEnergy << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b);
	}
}

TEST_F(ParticleAnimatorTest, DampingDoesNotDependOnTheFrameRate)
{
	m_Animator->SetDamping(0.5F);
	Add(Vector3f(8, 0, 0), 10.0F);
	// Damping 0.5 per second turns 8 into 4 over one 1 s frame. Two 0.5 s frames multiply by
	// sqrt(0.5) twice and reach the same 4.
	Frame(1.0F);
	const float oneFrame = m_Emitter->GetParticles()[0].velocity.x;
	m_Emitter->ClearParticles();
	Add(Vector3f(8, 0, 0), 10.0F);
	Frame(0.5F);
	Frame(0.5F);
	EXPECT_NEAR(4.0F, oneFrame, 1e-4F);
	EXPECT_NEAR(oneFrame, m_Emitter->GetParticles()[0].velocity.x, 1e-4F);
	// Each frame moves by the already damped velocity: 8 * sqrt(0.5) * 0.5 in the first half
	// second, then 4 * 0.5.
	EXPECT_NEAR(8.0F * std::sqrt(0.5F) * 0.5F + 4.0F * 0.5F, m_Emitter->GetPositions()[0].x, 1e-4F) << "moved with the damped velocities";
}

TEST_F(ParticleAnimatorTest, ForceRotationAndGrowthApplyPerSecond)
{
	m_Animator->SetForce(Vector3f(0, -10, 0));
	m_Animator->SetSizeGrow(1.0F);
	m_Emitter->SetMaxSize(1.0F);
	m_Emitter->SetMaxEnergy(2.0F);
	Add(Vector3f::zero, 10.0F, 1.0F);
	Frame(1.0F);
	// The force changes the velocity before the move, so after 1 s both velocity and position are
	// (0, -10, 0).
	EXPECT_EQ(Vector3f(0, -10, 0), m_Emitter->GetParticles()[0].velocity);
	EXPECT_EQ(Vector3f(0, -10, 0), m_Emitter->GetPositions()[0]);
	EXPECT_FLOAT_EQ(2.0F, m_Emitter->GetParticles()[0].size);
	// 1 + 1 * 2: the maximum size plus one per second over the 2 s maximum energy.
	EXPECT_FLOAT_EQ(3.0F, m_Emitter->GetPrivateInfo().maxParticleSize) << "the emitter's size plus the growth over the maximum life";
	EXPECT_EQ(Vector3f(0, -10, 0), m_Emitter->GetPrivateInfo().aabb.GetMin());

	// A world axis of pi/2 around z turns x toward y, first order.
	m_Animator->SetForce(Vector3f::zero);
	m_Animator->SetSizeGrow(0.0F);
	m_Animator->SetWorldRotationAxis(Vector3f(0, 0, 1));
	m_Emitter->ClearParticles();
	Add(Vector3f(1, 0, 0), 10.0F);
	// Axis cross velocity times dt: (0, 0, 1) x (1, 0, 0) = (0, 1, 0), times 0.5, gives y 0.5 and
	// leaves x at 1.
	Frame(0.5F);
	EXPECT_NEAR(1.0F, m_Emitter->GetParticles()[0].velocity.x, 1e-6F);
	EXPECT_NEAR(0.5F, m_Emitter->GetParticles()[0].velocity.y, 1e-6F);

	// The random force stays inside its cube.
	m_Animator->SetWorldRotationAxis(Vector3f::zero);
	m_Animator->SetRndForce(Vector3f(1, 2, 4));
	m_Emitter->ClearParticles();
	for (int i = 0; i < 50; ++i)
		Add(Vector3f::zero, 10.0F);
	Frame(0.5F);
	for (const Particle& particle : m_Emitter->GetParticles())
	{
		// Each bound is the random force component times the 0.5 s frame: 0.5, 1 and 2.
		EXPECT_LE(std::fabs(particle.velocity.x), 0.5F);
		EXPECT_LE(std::fabs(particle.velocity.y), 1.0F);
		EXPECT_LE(std::fabs(particle.velocity.z), 2.0F);
	}
}

TEST_F(ParticleAnimatorTest, AgingChargesWholeUnitsAndCarriesTheRest)
{
	Add(Vector3f::zero, 1.0F);
	const SInt32 start = m_Emitter->GetParticles()[0].energy;
	// 0.0005 s is under one 1/1024 s unit (about 0.00098 s), so no energy is charged and the time
	// is kept. The second frame brings the total to 0.001 s, which is one unit.
	Frame(0.0005F);
	EXPECT_EQ(start, m_Emitter->GetParticles()[0].energy);
	EXPECT_NEAR(0.0005F, m_Animator->GetEnergyRemainder(), 1e-7F);
	Frame(0.0005F);
	EXPECT_EQ(start - 1, m_Emitter->GetParticles()[0].energy);
	// An empty system forgets the rest.
	m_Emitter->ClearParticles();
	Frame(0.0005F);
	EXPECT_EQ(0.0F, m_Animator->GetEnergyRemainder());
}

TEST_F(ParticleAnimatorTest, KillingMovesTheLastParticleIntoTheHoleAndProcessesIt)
{
	// A dies now; C takes its slot and still moves in the same pass.
	m_Emitter->Emit(Vector3f(1, 0, 0), Vector3f::zero, 1.0F, 0.0F, ColorRGBA32());
	m_Emitter->Emit(Vector3f(2, 0, 0), Vector3f(1, 0, 0), 1.0F, 5.0F, ColorRGBA32());
	m_Emitter->Emit(Vector3f(3, 0, 0), Vector3f(1, 0, 0), 1.0F, 5.0F, ColorRGBA32());
	// A was emitted with 0 s, so it holds only the extra unit and dies this frame. C fills its
	// slot and still moves from 3 to 3.5. The bounds start at B's 2.5, so the dead particle's
	// position is left out.
	Frame(0.5F);
	ASSERT_EQ(2, m_Emitter->GetParticleCount());
	EXPECT_EQ(Vector3f(3.5F, 0, 0), m_Emitter->GetPositions()[0]);
	EXPECT_EQ(Vector3f(2.5F, 0, 0), m_Emitter->GetPositions()[1]);
	EXPECT_EQ(Vector3f(2.5F, 0, 0), m_Emitter->GetPrivateInfo().aabb.GetMin());

	// The largest step against the ends of the energy range: nothing wraps.
	const struct
	{
		float seconds;
		int survivors;
	} ends[] = { { 1e7F, 1 }, { -1e7F, 0 } };
	for (const auto& end : ends)
	{
		m_Emitter->ClearParticles();
		m_Emitter->Emit(Vector3f::zero, Vector3f::zero, 1.0F, end.seconds, ColorRGBA32());
		// Calling the animator directly means nothing is emitted first. 1e7 s is pinned at
		// 0x7FFFFFFE plus one unit and outlasts the 2e6 s step. -1e7 s must die rather than wrap
		// to a long life.
		m_Animator->UpdateParticles(2e6F, m_Emitter->GetPositions(), m_Emitter->GetParticles(), m_Emitter->GetPrivateInfo());
		EXPECT_EQ(end.survivors, m_Emitter->GetParticleCount()) << end.seconds;
	}
}

TEST_F(ParticleAnimatorTest, AutodestructWaitsForParticlesOrForEmissionToStop)
{
	const int goID = m_Emitter->GetGameObjectInstanceID();
	m_Animator->SetAutodestruct(true);
	EXPECT_EQ(1, m_Animator->GetAutodestructState());
	// Emitting but no particle yet: stays.
	m_Emitter->SetEmit(true);
	m_Emitter->SetMinEmission(0.0F);
	m_Emitter->SetMaxEmission(0.0F);
	// Zero emission keeps the system empty while emission is on. State 1 waits for particles, so
	// two empty frames leave the object alive.
	Frame(0.1F);
	Frame(0.1F);
	EXPECT_TRUE(IsAlive(goID));
	// Emission was on and is now off: the first empty update destroys it.
	m_Emitter->SetEmit(false);
	Frame(0.1F);
	EXPECT_FALSE(IsAlive(goID));
}

TEST_F(ParticleAnimatorTest, AutodestructAfterParticlesAndOnlyWhilePlaying)
{
	const int goID = m_Emitter->GetGameObjectInstanceID();
	Add(Vector3f::zero, 0.5F);
	m_Animator->SetAutodestruct(true);
	// The 0.5 s particle is alive after 0.1 s, so the animator moves to state 2.
	Frame(0.1F);
	EXPECT_EQ(2, m_Animator->GetAutodestructState());
	// Switching it on again re-arms the wait.
	m_Animator->SetAutodestruct(true);
	EXPECT_EQ(1, m_Animator->GetAutodestructState());
	// The particle, now 0.2 s old, is still alive, so one frame reaches state 2 again.
	Frame(0.1F);
	EXPECT_EQ(2, m_Animator->GetAutodestructState());
	gIsWorldPlaying = false;
	// The 1 s frame ends the particle and the 0.1 s frame sees an empty system, but nothing is
	// destroyed while the world is not playing.
	Frame(1.0F);
	Frame(0.1F);
	EXPECT_TRUE(IsAlive(goID)) << "not while the world is not playing";
	gIsWorldPlaying = true;
	Frame(0.1F);
	EXPECT_FALSE(IsAlive(goID));
}

TEST_F(ParticleAnimatorTest, StoppedSimulationFreezesWhileEmissionAdds)
{
	m_Emitter->SetEmit(true);
	Add(Vector3f(1, 0, 0), 2.0F);
	// At the default 50 a second, each 0.1 s frame adds 5 particles besides the one added here.
	Frame(0.1F);
	const int count = m_Emitter->GetParticleCount();
	const Vector3f first = m_Emitter->GetPositions()[0];
	const SInt32 energy = m_Emitter->GetParticles()[0].energy;
	m_Animator->SetStopSimulation(true);
	Frame(0.1F);
	EXPECT_EQ(first, m_Emitter->GetPositions()[0]);
	EXPECT_EQ(energy, m_Emitter->GetParticles()[0].energy);
	// New particles are appended at the end, so index 0 is the same frozen particle.
	EXPECT_EQ(count + 5, m_Emitter->GetParticleCount());
}

TEST_F(ParticleAnimatorTest, StoredAutodestructTurnsOnWithoutForgettingParticlesSeen)
{
	const struct
	{
		int before;
		bool stored;
		int after;
	} cases[] = { { 0, true, 1 }, { 1, true, 1 }, { 2, true, 2 }, { 2, false, 0 }, { 0, false, 0 } };
	// A stored "on" merges with the target's state (0 becomes 1, 1 stays 1, 2 stays 2, so
	// particles already seen still count). A stored "off" gives 0.
	for (const auto& c : cases)
	{
		Vorlan::GameObject& go = MakeObject("stored", { ClassID::kParticleAnimator });
		ParticleAnimator& source = Get<ParticleAnimator>(go);
		source.SetAutodestruct(c.stored);
		std::vector<UInt8> bytes;
		WriteObjectToVector(source, &bytes, 0);
		// The target reaches its state through particles seen.
		Vorlan::GameObject& targetGo = MakeObject("target", { ClassID::kEllipsoidParticleEmitter, ClassID::kParticleAnimator });
		ParticleAnimator& target = Get<ParticleAnimator>(targetGo);
		EllipsoidParticleEmitter& emitter = Get<EllipsoidParticleEmitter>(targetGo);
		emitter.SetEmit(false);
		target.SetAutodestruct(c.before != 0);
		// State 2 needs one frame with a live 5 s particle after switching on.
		if (c.before == 2)
		{
			emitter.Emit(Vector3f::zero, Vector3f::zero, 1.0F, 5.0F, ColorRGBA32());
			Frame(0.01F);
		}
		ASSERT_EQ(c.before, target.GetAutodestructState());
		EXPECT_FALSE(StreamedReadObject(target, bytes));
		EXPECT_EQ(c.after, target.GetAutodestructState()) << c.before << " " << c.stored;
	}
}
}
