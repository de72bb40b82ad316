// Particle emitters: timed and explicit emission, the particle limit, the
// exchange with scripts, the list of active emitters and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/ParticleTestSupport.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace ParticleTesting;

class ParticleEmitterTest : public ParticleTest
{
protected:
	// A system of an ellipsoid emitter (with an animator when asked).
	EllipsoidParticleEmitter& MakeEmitter(const std::string& name = "system", bool animator = false)
	{
		// The emitter is always present; the animator is added only on request, since it is what
		// ages particles and applies autodestruct.
		Vorlan::GameObject& go = animator ? MakeObject(name, { ClassID::kEllipsoidParticleEmitter, ClassID::kParticleAnimator })
										  : MakeObject(name, { ClassID::kEllipsoidParticleEmitter });
		return Get<EllipsoidParticleEmitter>(go);
	}

	// Only position and energy vary between records; velocity (1, 2, 3), size 0.5 and opaque red
	// are fixed so read-back checks can compare against known values.
	static SimpleParticle Record(const Vector3f& position, float energy)
	{
		SimpleParticle record {};
		record.position = position;
		record.velocity = Vector3f(1, 2, 3);
		record.size = 0.5F;
		record.energy = energy;
		record.color = ColorRGBAf(1, 0, 0, 1);
		return record;
	}
};

TEST_F(ParticleEmitterTest, DefaultsEmitFiftyASecondOfThreeSecondsWithRoomForTheWholePopulation)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter();
	EXPECT_TRUE(emitter.IsListed());
	for (int i = 0; i < 10; ++i)
		Frame(0.1F);
	// At the default rate of 50 a second, ten 0.1 s frames owe about 50 particles; the tolerance
	// of 1 absorbs the carried fraction and the random rate.
	EXPECT_NEAR(50, emitter.GetParticleCount(), 1);
	// Capacity is the expected population plus one: 50 a second times 3 seconds gives 150, plus 1
	// gives 151.
	EXPECT_EQ(151u, emitter.GetCapacity());
	for (const Particle& particle : emitter.GetParticles())
	{
		EXPECT_FLOAT_EQ(0.1F, particle.size);
		// Three seconds plus the frame it was born in, plus one unit.
		EXPECT_EQ(SecondsToEnergy(3.0F + 0.1F) + 1, particle.energy);
	}
	// Without an animator nothing ages: only the capacity caps the population.
	for (int i = 0; i < 100; ++i)
		Frame(0.1F);
	// With no animator, no particle's energy drops, so emission fills the reserved room and stops
	// there, and the capacity does not grow past 151.
	EXPECT_EQ(151, emitter.GetParticleCount());
	EXPECT_EQ(151u, emitter.GetCapacity());
}

TEST_F(ParticleEmitterTest, FractionalRateCarriesTheRestToTheNextFrame)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter();
	emitter.SetMinEmission(0.3F);
	emitter.SetMaxEmission(0.3F);
	std::vector<int> counts;
	for (int i = 0; i < 4; ++i)
	{
		// Owed particles accumulate across frames: 0.3, 0.6, 0.9, then 1.2, which emits one and
		// keeps 0.2 as the fraction.
		Frame(1.0F);
		counts.push_back(emitter.GetParticleCount());
	}
	EXPECT_EQ((std::vector<int> { 0, 0, 0, 1 }), counts);
	EXPECT_NEAR(0.2F, emitter.GetEmissionFraction(), 1e-5F);
}

TEST_F(ParticleEmitterTest, OneShotBurstsAgainOnlyWhenAllHaveDiedAndNotWhenAboutToDestroyItself)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter("burst", true);
	emitter.SetOneShot(true);
	emitter.SetMinEmission(20.0F);
	emitter.SetMaxEmission(20.0F);
	emitter.SetMinEnergy(1.0F);
	emitter.SetMaxEnergy(1.0F);
	Frame(0.25F);
	EXPECT_EQ(20, emitter.GetParticleCount());
	// For a one-shot emitter the capacity equals the burst of 20, without the extra one that timed
	// emission reserves.
	EXPECT_EQ(20u, emitter.GetCapacity());
	// A second of life (plus the birth frame and one unit): no second burst
	// while any particle lives.
	int frames = 1;
	// Energy at birth is 1024 + 256 (the 0.25 s birth frame) + 1 = 1281 units. Each frame removes
	// 256, so 1 unit is left after five frames and the sixth kills them all; the cap of 20 frames
	// keeps a failure from looping forever.
	while (emitter.GetParticleCount() > 0 && frames < 20)
	{
		Frame(0.25F);
		++frames;
		if (emitter.GetParticleCount() > 0)
		{
			EXPECT_EQ(20, emitter.GetParticleCount());
		}
	}
	EXPECT_EQ(6, frames) << "born in the first, one unit left after the fifth";
	// The burst is only fired on a frame that starts with no live particles.
	Frame(0.25F);
	EXPECT_EQ(20, emitter.GetParticleCount()) << "the next burst";

	// With autodestruct the empty system goes instead of firing again.
	Get<ParticleAnimator>(*emitter.GetGameObjectPtr()).SetAutodestruct(true);
	// The id is kept because the emitter's object may be destroyed, after which the emitter
	// reference must not be used.
	const int goID = emitter.GetGameObjectInstanceID();
	// These five frames age the second burst out exactly as above, leaving an empty but still
	// living object.
	for (int i = 0; i < 5; ++i)
		Frame(0.25F);
	ASSERT_TRUE(IsAlive(goID));
	EXPECT_EQ(0, emitter.GetParticleCount());
	Frame(0.25F);
	// The frame that would have fired another burst destroys the object instead.
	EXPECT_FALSE(IsAlive(goID));
}

TEST_F(ParticleEmitterTest, ExplicitEmissionStopsAtTheLimitAndIgnoresCountsBelowOne)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter();
	emitter.SetEmit(false);
	// Emission is turned off so frames cannot add particles; every count here comes from the
	// explicit calls.
	emitter.Emit(16000);
	EXPECT_EQ(16000, emitter.GetParticleCount());
	emitter.Emit(1000);
	// Only the room left below kMaxParticleCount is filled; the remainder of the 1000 is dropped.
	EXPECT_EQ(kMaxParticleCount, emitter.GetParticleCount());
	emitter.Emit(5);
	EXPECT_EQ(kMaxParticleCount, emitter.GetParticleCount());
	// The single-particle overload also respects the limit.
	emitter.Emit(Vector3f::zero, Vector3f::zero, 1.0F, 1.0F, ColorRGBA32());
	EXPECT_EQ(kMaxParticleCount, emitter.GetParticleCount());

	// Negative counts (a script's) emit nothing instead of wrapping around.
	emitter.ClearParticles();
	emitter.Emit(-1);
	emitter.Emit(std::numeric_limits<int>::min());
	EXPECT_EQ(0, emitter.GetParticleCount());
	// The largest int is clamped to the limit, and the positions array grows in step with the
	// particle array.
	emitter.Emit(std::numeric_limits<int>::max());
	EXPECT_EQ(kMaxParticleCount, emitter.GetParticleCount());
	EXPECT_EQ(kMaxParticleCount, static_cast<int>(emitter.GetPositions().size()));
}

TEST_F(ParticleEmitterTest, OneParticleWithoutEnergyLivesUntilTheFirstAging)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter("single", true);
	emitter.SetEmit(false);
	emitter.Emit(Vector3f(1, 2, 3), Vector3f(0, 1, 0), 0.5F, 0.0F, ColorRGBA32(1, 2, 3, 4));
	ASSERT_EQ(1, emitter.GetParticleCount());
	// Zero seconds converts to 0 units, and the birth unit makes it 1, so the particle exists for
	// exactly one aging.
	EXPECT_EQ(1, emitter.GetParticles()[0].energy);
	EXPECT_EQ(Vector3f(1, 2, 3), emitter.GetPositions()[0]);
	// 1/1024 s is one energy unit, which is enough to take the single unit away.
	Frame(1.0F / 1024.0F);
	EXPECT_EQ(0, emitter.GetParticleCount());
}

TEST_F(ParticleEmitterTest, WrittenParticlesWithoutEnergyAreDroppedButBoundTheBox)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter();
	const SimpleParticle records[] = { Record(Vector3f(1, 0, 0), 1.0F), Record(Vector3f(-5, 0, 0), 0.0F), Record(Vector3f(0, 7, 0), 2.0F) };
	// The zero-energy record is not stored, so the two survivors close up to indices 0 and 1.
	emitter.WriteParticles(records, 3);
	ASSERT_EQ(2, emitter.GetParticleCount());
	EXPECT_EQ(Vector3f(1, 0, 0), emitter.GetPositions()[0]);
	EXPECT_EQ(Vector3f(0, 7, 0), emitter.GetPositions()[1]);
	EXPECT_EQ(1024, emitter.GetParticles()[0].energy) << "no extra unit when written";
	EXPECT_EQ(2048, emitter.GetParticles()[1].energy);
	// The box still takes in the dropped record's position, giving a minimum of (-5, 0, 0)
	// alongside the maximum (1, 7, 0) from the survivors.
	const MinMaxAABB& box = emitter.GetPrivateInfo().aabb;
	EXPECT_EQ(Vector3f(-5, 0, 0), box.GetMin());
	EXPECT_EQ(Vector3f(1, 7, 0), box.GetMax());

	// Read back: seconds and float colours.
	SimpleParticle out[2];
	// Reading converts units back to seconds (2048 becomes 2.0) and the 32-bit colour back to
	// floats.
	emitter.ReadParticles(out, 0, 2);
	EXPECT_EQ(Vector3f(0, 7, 0), out[1].position);
	EXPECT_EQ(Vector3f(1, 2, 3), out[1].velocity);
	EXPECT_FLOAT_EQ(0.5F, out[1].size);
	EXPECT_FLOAT_EQ(2.0F, out[1].energy);
	EXPECT_FLOAT_EQ(1.0F, out[1].color.r);
	EXPECT_FLOAT_EQ(0.0F, out[1].color.g);
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(ParticleEmitterTest, OutOfBoundsReadsAndOversizedWritesAreReported)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter();
	SimpleParticle out[2] = {};
	// A zero count starting at 0 on an empty system is in range and logs nothing.
	emitter.ReadParticles(out, 0, 0);
	EXPECT_EQ(0u, m_Log.Count());

	const struct
	{
		int first, count;
	} outside[] = { { 0, 1 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { std::numeric_limits<int>::max(), 2 } };
	for (const auto& range : outside)
	{
		m_Log.Clear();
		emitter.ReadParticles(out, range.first, range.count);
		EXPECT_EQ((std::vector<std::string> { "Reading out of bounds particles" }), m_Log.Messages()) << range.first << ", " << range.count;
	}

	m_Log.Clear();
	// One record more than the limit; the last one is moved to x = 100 so that reading it would
	// show in the box.
	std::vector<SimpleParticle> many(kMaxParticleCount + 1, Record(Vector3f::zero, 1.0F));
	many.back().position = Vector3f(100, 0, 0);
	emitter.WriteParticles(many.data(), static_cast<int>(many.size()));
	// The write is truncated to the limit and reported once rather than rejected.
	EXPECT_EQ((std::vector<std::string> { "You are assigning more than 16250 particles" }), m_Log.Messages());
	EXPECT_EQ(kMaxParticleCount, emitter.GetParticleCount());
	// All the records actually read sit at the origin, so a maximum still at zero shows the extra
	// record was skipped.
	EXPECT_EQ(Vector3f::zero, emitter.GetPrivateInfo().aabb.GetMax()) << "the record past the limit is not read";
}

TEST_F(ParticleEmitterTest, NonFiniteAndHugeSettingsEmitNothingOrUpToTheLimit)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const struct
	{
		float emission, energy;
		bool oneShot;
		int expected;
	} cases[] = {
		{ nan, 3.0F, false, 0 },
		{ 50.0F, nan, false, 1 },   // room for 0 + 1
		{ inf, 3.0F, false, 0 },    // an infinite rate owes nothing
		{ 1e30F, 1e30F, false, 1 }, // an infinite population counts as 0, + 1
		{ 1e30F, 1.0F, false, kMaxParticleCount },
		{ 1e9F, 3.0F, false, kMaxParticleCount },
		{ -50.0F, 3.0F, false, 0 },
		{ nan, 3.0F, true, 0 },
		{ 1e30F, 3.0F, true, kMaxParticleCount },
		{ -1e30F, 3.0F, true, 0 },
	};
	for (const auto& c : cases)
	{
		// A fresh emitter per case, so no carried fraction or earlier particles affect the count.
		EllipsoidParticleEmitter& emitter = MakeEmitter();
		emitter.SetMinEmission(c.emission);
		emitter.SetMaxEmission(c.emission);
		emitter.SetMinEnergy(c.energy);
		emitter.SetMaxEnergy(c.energy);
		emitter.SetOneShot(c.oneShot);
		// TimedEmit is called directly, with no aging, so the count is exactly what one 0.1 s step
		// emits.
		emitter.TimedEmit(0.1F);
		EXPECT_EQ(c.expected, emitter.GetParticleCount()) << c.emission << " " << c.energy << " " << c.oneShot;
		// Whatever the settings, the reserved capacity never goes above the limit, and no particle
		// is created dead.
		EXPECT_LE(emitter.GetCapacity(), static_cast<size_t>(kMaxParticleCount));
		for (const Particle& particle : emitter.GetParticles())
			ASSERT_GT(particle.energy, 0);
	}
}

TEST_F(ParticleEmitterTest, EnergyConversionTable)
{
	const struct
	{
		float seconds;
		SInt32 energy;
	} cases[] = {
		{ 0.0F, 0 },
		{ 1.0F, 1024 },
		{ 0.0009F, 0 },
		{ -0.5F, -512 },
		{ 1048574.0F, 1048574 * 1024 },
		{ 1048575.0F, 0x7FFFFFFE },
		{ std::numeric_limits<float>::infinity(), 0x7FFFFFFE },
		{ -std::numeric_limits<float>::infinity(), -0x7FFFFFFE },
		{ std::numeric_limits<float>::quiet_NaN(), 0 },
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.energy, SecondsToEnergy(c.seconds)) << c.seconds;
	// The reverse conversion divides by 1024: 1536 / 1024 = 1.5 seconds.
	EXPECT_FLOAT_EQ(1.5F, EnergyToSeconds(1536));
}

TEST_F(ParticleEmitterTest, ReactivationKeepsParticlesJoinsTheEndAndInheritsNoJump)
{
	EllipsoidParticleEmitter& first = MakeEmitter("first");
	EllipsoidParticleEmitter& second = MakeEmitter("second");
	first.SetEmitterVelocityScale(1.0F);
	// A zero ellipsoid and a velocity scale of 1 make any movement of the emitter show up directly
	// in the new particles' velocity.
	first.SetEllipsoid(Vector3f::zero);
	second.SetMinEmission(0.0F);
	second.SetMaxEmission(0.0F);
	Frame(0.1F);
	const int live = first.GetParticleCount();
	ASSERT_GT(live, 0);

	Vorlan::GameObject& go = *first.GetGameObjectPtr();
	// Deactivation removes the emitter from the active list but keeps its particles.
	go.Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_FALSE(first.IsListed());
	EXPECT_EQ(live, first.GetParticleCount());
	TransformOf(go).SetPosition(Vector3f(100, 0, 0));
	go.Activate();
	EXPECT_TRUE(first.IsListed());
	EXPECT_EQ(live, first.GetParticleCount());
	EXPECT_EQ(Vector3f(100, 0, 0), first.GetEmitterPos());
	// Reactivation sets both current and previous positions to the new place, so the 100-unit jump
	// is never seen as movement.
	EXPECT_EQ(Vector3f(100, 0, 0), first.GetPrevEmitterPos());

	// The emitters share the emission generator: the one updated first this
	// frame draws its first rate, which must now be the second emitter.
	second.SetMaxEmission(10.0F);
	// A generator built from the shared emission generator's seed, before the frame, replays the
	// first rate that frame will draw.
	Rand expected(GetParticleRand(kParticleRandomEmission).GetSeed());
	Frame(0.1F);
	// The first rate drawn belongs to whichever emitter updates first; because the reactivated
	// emitter joined the end of the list, that is the second one. Its owed count is rate times 0.1
	// s, and only the part after the decimal point stays as the fraction.
	const float owed = RangedRandom(expected, 0.0F, 10.0F) * 0.1F;
	EXPECT_FLOAT_EQ(owed - std::trunc(owed), second.GetEmissionFraction());
	// The jump made while inactive adds no velocity to the new particles.
	ASSERT_GT(first.GetParticleCount(), live);
	// Only particles born after reactivation are checked; without a previous-position reset they
	// would carry the jump's velocity.
	for (int i = live; i < first.GetParticleCount(); ++i)
		EXPECT_EQ(Vector3f::zero, first.GetParticles()[static_cast<size_t>(i)].velocity) << i;
}

TEST_F(ParticleEmitterTest, MovingEmitterPassesAShareOfItsVelocityAndSpreadsAlongItsPath)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter();
	emitter.SetEllipsoid(Vector3f::zero);
	emitter.SetEmitterVelocityScale(0.5F);
	// This frame records the starting position; its particles are cleared so that only those born
	// during the move are checked.
	Frame(0.1F);
	emitter.ClearParticles();
	TransformOf(*emitter.GetGameObjectPtr()).SetPosition(Vector3f(1, 0, 0));
	Frame(0.1F);
	ASSERT_GT(emitter.GetParticleCount(), 0);
	for (int i = 0; i < emitter.GetParticleCount(); ++i)
	{
		const Particle& particle = emitter.GetParticles()[static_cast<size_t>(i)];
		// Ten units a second, half of it inherited.
		EXPECT_NEAR(5.0F, particle.velocity.x, 1e-3F);
		const Vector3f& p = emitter.GetPositions()[static_cast<size_t>(i)];
		// Particles are spread along the path from the old position at x = 0, not all placed at
		// the new one.
		EXPECT_TRUE(p.x >= 0.0F && p.x <= 1.5F + 1e-4F) << p.x;
	}

	// In local space the particles start at the emitter's origin whatever it
	// did, and the world velocity is turned into local space.
	emitter.ClearParticles();
	emitter.SetUseWorldSpace(false);
	emitter.SetWorldVelocity(Vector3f(0, 0, 2));
	// A quarter turn about y: the inverse rotation maps the world velocity (0, 0, 2) to local (-2,
	// 0, 0), which the checks below expect.
	TransformOf(*emitter.GetGameObjectPtr()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964F));
	Frame(0.1F);
	ASSERT_GT(emitter.GetParticleCount(), 0);
	EXPECT_NEAR(-2.0F, emitter.GetParticles()[0].velocity.x, 1e-4F);
	EXPECT_NEAR(0.0F, emitter.GetParticles()[0].velocity.z, 1e-4F);
}

TEST_F(ParticleEmitterTest, VersionOneStoredTheVelocityScaleFortyTimesLarger)
{
	EllipsoidParticleEmitter& written = MakeEmitter();
	written.SetEmitterVelocityScale(2.0F);
	std::vector<UInt8> bytes;
	WriteObjectToVector(written, &bytes, 0);
	TypeTree tree = GeneratedTypeTree<ClassID::kEllipsoidParticleEmitter>();

	EllipsoidParticleEmitter& current = MakeEmitter("current");
	// Read with the current tree version, the stored 2.0 comes back unchanged.
	EXPECT_FALSE(SafeReadObject(current, tree, bytes));
	EXPECT_FLOAT_EQ(2.0F, current.GetEmitterVelocityScale());

	// Marking the same bytes as version 1 makes the reader divide the stored scale by 40: 2.0 / 40
	// = 0.05.
	tree.m_Version = 1;
	EllipsoidParticleEmitter& old = MakeEmitter("old");
	EXPECT_FALSE(SafeReadObject(old, tree, bytes));
	EXPECT_FLOAT_EQ(0.05F, old.GetEmitterVelocityScale());
}

TEST_F(ParticleEmitterTest, StoredFormRoundTripsThroughEveryReader)
{
	Vorlan::GameObject& go = MakeObject("stored", { ClassID::kEllipsoidParticleEmitter, ClassID::kParticleAnimator });
	EllipsoidParticleEmitter& emitter = Get<EllipsoidParticleEmitter>(go);
	emitter.SetEmit(false);
	emitter.SetMinSize(0.25F);
	emitter.SetMaxSize(0.5F);
	emitter.SetMinEnergy(1.0F);
	emitter.SetMaxEnergy(2.0F);
	emitter.SetMinEmission(3.0F);
	emitter.SetMaxEmission(4.0F);
	emitter.SetWorldVelocity(Vector3f(1, 2, 3));
	emitter.SetLocalVelocity(Vector3f(4, 5, 6));
	emitter.SetRndVelocity(Vector3f(7, 8, 9));
	emitter.SetEmitterVelocityScale(0.75F);
	emitter.SetTangentVelocity(Vector3f(-1, -2, -3));
	emitter.SetUseWorldSpace(false);
	emitter.SetOneShot(true);
	emitter.SetEllipsoid(Vector3f(2, 3, 4));
	emitter.SetMinEmitterRange(0.5F);
	ParticleAnimator& animator = Get<ParticleAnimator>(go);
	animator.SetDoesAnimateColor(false);
	animator.SetWorldRotationAxis(Vector3f(1, 0, 0));
	animator.SetLocalRotationAxis(Vector3f(0, 1, 0));
	animator.SetSizeGrow(0.5F);
	animator.SetRndForce(Vector3f(1, 1, 1));
	animator.SetForce(Vector3f(0, -9, 0));
	animator.SetDamping(0.25F);
	animator.SetStopSimulation(true);
	animator.SetAutodestruct(true);
	const ColorRGBAf keys[5] = { { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 0, 1 }, { 0, 1, 1, 0 } };
	animator.SetColorAnimation(keys);

	std::vector<UInt8> emitterBytes, animatorBytes;
	WriteObjectToVector(emitter, &emitterBytes, 0);
	WriteObjectToVector(animator, &animatorBytes, 0);
	// The same written bytes go through both readers, each into a new object, so neither pass sees
	// the other's values.
	for (int reader = 0; reader < 2; ++reader)
	{
		SCOPED_TRACE(reader == 0 ? "type tree" : "streamed");
		Vorlan::GameObject& copyGo = MakeObject("copy", { ClassID::kEllipsoidParticleEmitter, ClassID::kParticleAnimator });
		EllipsoidParticleEmitter& e = Get<EllipsoidParticleEmitter>(copyGo);
		ParticleAnimator& a = Get<ParticleAnimator>(copyGo);
		if (reader == 0)
		{
			EXPECT_FALSE(SafeReadObject(e, GeneratedTypeTree<ClassID::kEllipsoidParticleEmitter>(), emitterBytes));
			EXPECT_FALSE(SafeReadObject(a, GeneratedTypeTree<ClassID::kParticleAnimator>(), animatorBytes));
		}
		else
		{
			EXPECT_FALSE(StreamedReadObject(e, emitterBytes));
			EXPECT_FALSE(StreamedReadObject(a, animatorBytes));
		}
		EXPECT_FALSE(e.IsEmitting());
		EXPECT_EQ(0.25F, e.GetMinSize());
		EXPECT_EQ(0.5F, e.GetMaxSize());
		EXPECT_EQ(1.0F, e.GetMinEnergy());
		EXPECT_EQ(2.0F, e.GetMaxEnergy());
		EXPECT_EQ(3.0F, e.GetMinEmission());
		EXPECT_EQ(4.0F, e.GetMaxEmission());
		EXPECT_EQ(Vector3f(1, 2, 3), e.GetWorldVelocity());
		EXPECT_EQ(Vector3f(4, 5, 6), e.GetLocalVelocity());
		EXPECT_EQ(Vector3f(7, 8, 9), e.GetRndVelocity());
		EXPECT_EQ(0.75F, e.GetEmitterVelocityScale());
		EXPECT_EQ(Vector3f(-1, -2, -3), e.GetTangentVelocity());
		EXPECT_FALSE(e.GetUseWorldSpace());
		EXPECT_TRUE(e.GetOneShot());
		EXPECT_EQ(Vector3f(2, 3, 4), e.GetEllipsoid());
		EXPECT_EQ(0.5F, e.GetMinEmitterRange());
		EXPECT_FALSE(a.GetDoesAnimateColor());
		EXPECT_EQ(Vector3f(1, 0, 0), a.GetWorldRotationAxis());
		EXPECT_EQ(Vector3f(0, 1, 0), a.GetLocalRotationAxis());
		EXPECT_EQ(0.5F, a.GetSizeGrow());
		EXPECT_EQ(Vector3f(1, 1, 1), a.GetRndForce());
		EXPECT_EQ(Vector3f(0, -9, 0), a.GetForce());
		EXPECT_EQ(0.25F, a.GetDamping());
		EXPECT_TRUE(a.GetStopSimulation());
		// Autodestruct set to true reads back as state 1.
		EXPECT_EQ(1, a.GetAutodestructState());
		// The five colour keys are compared byte for byte as 32-bit colours, since the animator
		// stores them in that form.
		EXPECT_EQ(0, std::memcmp(animator.GetColorKeys(), a.GetColorKeys(), 5 * sizeof(ColorRGBA32)));
	}

	// The stored names, in order.
	std::vector<std::string> names;
	// The order of these names is the order of fields in the stored form, so moving a field
	// changes it.
	for (const TypeTree& child : GeneratedTypeTree<ClassID::kEllipsoidParticleEmitter>().m_Children)
		names.push_back(child.m_Name);
	EXPECT_EQ((std::vector<std::string> { "m_GameObject", "m_Emit", "minSize", "maxSize", "minEnergy", "maxEnergy", "minEmission", "maxEmission",
				  "worldVelocity", "localVelocity", "rndVelocity", "emitterVelocityScale", "tangentVelocity", "Simulate in Worldspace?", "m_OneShot",
				  "m_Ellipsoid", "m_MinEmitterRange" }),
		names);
}

TEST_F(ParticleEmitterTest, ARunningSystemAllocatesNothingOnceItsCapacityIsReserved)
{
	EllipsoidParticleEmitter& emitter = MakeEmitter("steady", true);
	// A random force makes each frame also draw random numbers, which exercises that code path
	// inside the counting window.
	Get<ParticleAnimator>(*emitter.GetGameObjectPtr()).SetRndForce(Vector3f(1, 1, 1));
	// Twenty warm-up frames let the particle arrays reach their reserved capacity before counting
	// begins.
	for (int i = 0; i < 20; ++i)
		Frame(0.05F);
	BeginCountingAllocations();
	for (int i = 0; i < 200; ++i)
	{
		// Time is advanced and systems updated directly, without the full frame, so only the
		// particle update's own allocations are counted.
		AdvanceTime(0.05F);
		ParticleEmitter::UpdateAllParticleSystems();
	}
	EXPECT_EQ(0, EndCountingAllocations());
	// The population must still be large, which rules out a zero count caused by the emitter
	// having stopped.
	EXPECT_GT(emitter.GetParticleCount(), 100);
}

TEST_F(ParticleEmitterTest, DISABLED_WriteParticleSystemFuzzCorpus)
{
	// Records: emitter, animator, renderer, collider. Option bits: 1, 2, 32
	// and 64 read the four by type tree, 4 swaps, 8 a mesh emitter, 16 a
	// scaled transform.
	Vorlan::GameObject& go = MakeObject("seed",
		{ ClassID::kEllipsoidParticleEmitter, ClassID::kParticleAnimator, ClassID::kParticleRenderer, ClassID::kWorldParticleCollider });
	EllipsoidParticleEmitter& ellipsoid = Get<EllipsoidParticleEmitter>(go);
	ParticleAnimator& animator = Get<ParticleAnimator>(go);
	ParticleRenderer& renderer = Get<ParticleRenderer>(go);
	WorldParticleCollider& collider = Get<WorldParticleCollider>(go);
	// Every seed writes the given emitter together with the same animator, renderer and collider,
	// whose settings accumulate from one seed to the next.
	auto seed = [&](const char* name, int options, ParticleEmitter& emitter) {
		WriteFuzzSeed("ParticleSystem", name, options, { &emitter, &animator, &renderer, &collider });
	};
	ellipsoid.SetWorldVelocity(Vector3f(0, -5, 0));
	animator.SetForce(Vector3f(0, -9, 0));
	seed("ellipsoid-streamed", 0, ellipsoid);
	seed("ellipsoid-type-tree", 1 | 2 | 32 | 64, ellipsoid);
	seed("ellipsoid-streamed-swapped", 4, ellipsoid);
	seed("ellipsoid-type-tree-swapped", 1 | 2 | 4 | 32 | 64, ellipsoid);

	ellipsoid.SetOneShot(true);
	ellipsoid.SetMaxEmission(300.0F);
	ellipsoid.SetTangentVelocity(Vector3f(1, 2, 3));
	ellipsoid.SetMinEmitterRange(0.5F);
	animator.SetAutodestruct(true);
	animator.SetRndForce(Vector3f(1, 1, 1));
	animator.SetSizeGrow(2.0F);
	renderer.SetRenderMode(kSortedBillboard);
	renderer.SetUVAnimationXTile(4);
	renderer.SetUVAnimationYTile(2);
	ParticleCurve curve;
	curve.AddKey(ParticleCurve::Keyframe(0.0F, 1.0F));
	curve.AddKey(ParticleCurve::Keyframe(1.0F, 90.0F));
	renderer.SetRotationCurve(curve);
	renderer.SetWidthCurve(curve);
	collider.SetSendCollisionMessage(true);
	collider.SetCollisionEnergyLoss(0.5F);
	seed("ellipsoid-one-shot-autodestruct-local", 16, ellipsoid);

	// The mesh emitter sits on its own object, but its seeds still use the first object's
	// animator, renderer and collider.
	MeshParticleEmitter& mesh = Get<MeshParticleEmitter>(MakeObject("mesh seed", { ClassID::kMeshParticleEmitter }));
	mesh.SetSystematic(true);
	mesh.SetMaxNormalVelocity(2.0F);
	renderer.SetRenderMode(kStretched);
	renderer.SetVelocityScale(0.5F);
	collider.SetMinKillVelocity(3.0F);
	seed("mesh-systematic", 8, mesh);
	mesh.SetSystematic(false);
	mesh.SetInterpolateTriangles(true);
	mesh.SetUseWorldSpace(false);
	renderer.SetRenderMode(kVerticalBillboard);
	renderer.SetHeightCurve(curve);
	collider.SetBounceFactor(1.5F);
	seed("mesh-triangles-local-type-tree", 8 | 1 | 16 | 32 | 64, mesh);
	renderer.SetRenderMode(kStretchedForward);
	seed("mesh-forward-stretch", 8, mesh);
	renderer.SetRenderMode(kHorizontalBillboard);
	seed("mesh-horizontal", 8 | 4, mesh);
}
}
