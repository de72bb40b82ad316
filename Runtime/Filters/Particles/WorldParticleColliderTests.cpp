// The world particle collider over the physics world: particles that
// crossed a floor in the last frame bounce off it, lose speed and energy,
// die when too slow or spent; the collisions to be told to scripts are
// recorded and sent after the system's update.
//
// The floor is a box collider whose top face is the plane y = 0. A frame
// lasts 0.1 s; the systems have no animator, so the particles stay where a
// test puts them (as if the animator had just moved them there).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Particles/ParticleTestSupport.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
using namespace ParticleTesting;

class WorldParticleColliderTest : public ParticleTest
{
protected:
	void SetUp() override
	{
		ParticleTest::SetUp();
		m_Physics = static_cast<PhysicsManager*>(InstallManager(ManagerContext::kPhysicsManager, ClassID::kPhysicsManager));
		m_Physics->AwakeFromLoad(kDefaultAwakeFromLoad);
	}

	Vorlan::GameObject& Floor(int layer = 0)
	{
		Vorlan::GameObject& go = MakeObject("floor", {});
		go.SetLayer(layer);
		Get<Transform>(go).SetPosition(Vector3f(0, -0.5F, 0));
		std::string error;
		BoxCollider* box = static_cast<BoxCollider*>(AddComponent(go, ClassID::kBoxCollider, nullptr, &error));
		EXPECT_NE(nullptr, box) << error;
		box->SetSize(Vector3f(100, 1, 100));
		return go;
	}

	// A system that emits nothing by itself, with a collider.
	WorldParticleCollider& MakeSystem(bool worldSpace = true)
	{
		Vorlan::GameObject& go = MakeObject("system", { ClassID::kEllipsoidParticleEmitter, ClassID::kWorldParticleCollider });
		ParticleEmitter& emitter = Get<EllipsoidParticleEmitter>(go);
		emitter.SetEmit(false);
		emitter.SetUseWorldSpace(worldSpace);
		return Get<WorldParticleCollider>(go);
	}

	static ParticleEmitter& EmitterOf(WorldParticleCollider& collider) { return *FindSiblingComponent<ParticleEmitter>(collider); }

	static void AddParticle(WorldParticleCollider& collider, const Vector3f& position, const Vector3f& velocity, float size = 2.0F, float seconds = 10.0F)
	{
		ParticleEmitter& emitter = EmitterOf(collider);
		emitter.GetPositions().push_back(position);
		emitter.GetParticles().push_back(Particle { velocity, size, SecondsToEnergy(seconds), ColorRGBA32(255, 255, 255, 255) });
	}

	static void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
	{
		EXPECT_NEAR(expected.x, actual.x, 1e-4F) << what;
		EXPECT_NEAR(expected.y, actual.y, 1e-4F) << what;
		EXPECT_NEAR(expected.z, actual.z, 1e-4F) << what;
	}

	PhysicsManager* m_Physics = nullptr;
};

// A particle falling at 10 units a second that went 0.5 below the floor in
// the last frame.
TEST_F(WorldParticleColliderTest, AFallingParticleBouncesOffTheFloor)
{
	Floor();
	WorldParticleCollider& collider = MakeSystem();
	AddParticle(collider, Vector3f(1, -0.5F, 2), Vector3f(0, -10, 0));
	Frame(0.1F);
	ParticleEmitter& emitter = EmitterOf(collider);
	ASSERT_EQ(1, emitter.GetParticleCount());
	// Half the speed, upward; a hundredth of its size above the hit.
	ExpectNear(Vector3f(0, 5, 0), emitter.GetParticles()[0].velocity, "velocity");
	ExpectNear(Vector3f(1, 0.02F, 2), emitter.GetPositions()[0], "position");
	EXPECT_TRUE(emitter.GetPrivateInfo().aabb.GetMax().y >= 0.02F);
	EXPECT_EQ(SecondsToEnergy(10.0F), emitter.GetParticles()[0].energy) << "no energy loss by default";

	// Particles that did not reach the floor, or did not move, are left
	// alone.
	emitter.GetPositions()[0] = Vector3f(1, 0.3F, 2);
	emitter.GetParticles()[0].velocity = Vector3f(0, -2, 0);
	AddParticle(collider, Vector3f(0, -3, 0), Vector3f::zero);
	Frame(0.1F);
	ASSERT_EQ(2, emitter.GetParticleCount());
	ExpectNear(Vector3f(0, -2, 0), emitter.GetParticles()[0].velocity, "above the floor");
	ExpectNear(Vector3f(0, -3, 0), emitter.GetPositions()[1], "still");
}

TEST_F(WorldParticleColliderTest, KillSpeedEnergyLossAndLayers)
{
	struct Case
	{
		const char* name;
		float minKillVelocity;
		float energyLoss;
		float secondsLeft;
		UInt32 layers;
		int floorLayer;
		bool survives;
		bool bounces;
	};
	const Case cases[] = {
		{ "kill speed 6 > 5", 6.0F, 0.0F, 10.0F, 0xFFFFFFFFU, 0, false, true },
		{ "kill speed 5 = 5", 5.0F, 0.0F, 10.0F, 0xFFFFFFFFU, 0, true, true },
		{ "energy loss 1 s, 0.5 s left", 0.0F, 1.0F, 0.5F, 0xFFFFFFFFU, 0, false, true },
		{ "energy loss 0.25 s, 0.5 s left", 0.0F, 0.25F, 0.5F, 0xFFFFFFFFU, 0, true, true },
		{ "energy loss beyond the range", 0.0F, 3e9F, 0.5F, 0xFFFFFFFFU, 0, false, true },
		{ "negative energy loss beyond the range", 0.0F, -3e9F, 1e9F, 0xFFFFFFFFU, 0, true, true },
		{ "no layers", 0.0F, 0.0F, 10.0F, 0, 0, true, false },
		{ "the floor's layer left out", 0.0F, 0.0F, 10.0F, ~(1U << 8), 8, true, false },
		{ "the floor's layer", 0.0F, 0.0F, 10.0F, 1U << 8, 8, true, true },
	};
	for (const Case& c : cases)
	{
		Vorlan::GameObject& floor = Floor(c.floorLayer);
		WorldParticleCollider& collider = MakeSystem();
		collider.SetMinKillVelocity(c.minKillVelocity);
		collider.SetCollisionEnergyLoss(c.energyLoss);
		collider.SetCollidesWith(c.layers);
		AddParticle(collider, Vector3f(0, -0.5F, 0), Vector3f(0, -10, 0), 2.0F, c.secondsLeft);
		Frame(0.1F);
		ParticleEmitter& emitter = EmitterOf(collider);
		EXPECT_EQ(c.survives ? 1 : 0, emitter.GetParticleCount()) << c.name;
		if (c.survives)
		{
			EXPECT_EQ(c.bounces ? 5.0F : -10.0F, emitter.GetParticles()[0].velocity.y) << c.name;
			EXPECT_GT(emitter.GetParticles()[0].energy, 0) << c.name;
		}
		DestroyObject(collider.GetGameObjectPtr());
		DestroyObject(&floor);
	}
}

// The particle that takes a killed one's slot is processed in the same
// pass.
TEST_F(WorldParticleColliderTest, KillingMovesTheLastParticleInAndProcessesIt)
{
	Floor();
	WorldParticleCollider& collider = MakeSystem();
	collider.SetMinKillVelocity(4.5F);
	// After the bounce: speeds 5, 5, 4 (dies), 5.
	const float falls[] = { 10, 10, 8, 10 };
	for (int i = 0; i < 4; ++i)
		AddParticle(collider, Vector3f(static_cast<float>(i), -0.5F, 0), Vector3f(0, -falls[i], 0));
	Frame(0.1F);
	ParticleEmitter& emitter = EmitterOf(collider);
	ASSERT_EQ(3, emitter.GetParticleCount());
	for (const Particle& particle : emitter.GetParticles())
		EXPECT_EQ(5.0F, particle.velocity.y);
	ExpectNear(Vector3f(3, 0.02F, 0), emitter.GetPositions()[2], "the last particle, bounced in the third slot");
}

// A system simulating in the local space of a turned object: rays go
// through the world, the particles stay in local coordinates.
TEST_F(WorldParticleColliderTest, ALocalSpaceSystemOnATurnedObjectBouncesInTheWorld)
{
	Floor();
	WorldParticleCollider& collider = MakeSystem(false);
	Transform& transform = Get<Transform>(*collider.GetGameObjectPtr());
	transform.SetPosition(Vector3f(0, 2, 0));
	transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265F / 2.0F));
	// In the world: 0.5 below the floor, falling at 10.
	const Vector3f localPosition = transform.InverseTransformPoint(Vector3f(1, -0.5F, 0));
	const Vector3f localVelocity = transform.InverseTransformDirection(Vector3f(0, -10, 0));
	ASSERT_GT(std::fabs(localVelocity.x), 9.0F) << "the turn moves the fall onto the local x axis";
	AddParticle(collider, localPosition, localVelocity);
	Frame(0.1F);
	ParticleEmitter& emitter = EmitterOf(collider);
	ASSERT_EQ(1, emitter.GetParticleCount());
	ExpectNear(Vector3f(1, 0.02F, 0), transform.TransformPoint(emitter.GetPositions()[0]), "world position");
	ExpectNear(Vector3f(0, 5, 0), transform.TransformDirection(emitter.GetParticles()[0].velocity), "world velocity");
	ExpectNear(localVelocity * -0.5F, emitter.GetParticles()[0].velocity, "local velocity");
}

TEST_F(WorldParticleColliderTest, CollisionsAreRecordedForTheMessagesOnlyWhenAsked)
{
	Vorlan::GameObject& floor = Floor();
	WorldParticleCollider& collider = MakeSystem();
	ParticleEmitter& emitter = EmitterOf(collider);
	AddParticle(collider, Vector3f(0, -0.5F, 0), Vector3f(0, -10, 0));
	AddParticle(collider, Vector3f(1, -0.5F, 0), Vector3f(0, -10, 0));
	AdvanceTime(0.1F);
	collider.UpdateParticleCollider(emitter.GetPositions(), emitter.GetParticles(), emitter.GetPrivateInfo());
	EXPECT_TRUE(WorldParticleCollider::GetPendingCollisions().empty());

	collider.SetSendCollisionMessage(true);
	for (Vector3f& position : emitter.GetPositions())
		position.y = -0.5F;
	for (Particle& particle : emitter.GetParticles())
		particle.velocity = Vector3f(0, -10, 0);
	collider.UpdateParticleCollider(emitter.GetPositions(), emitter.GetParticles(), emitter.GetPrivateInfo());
	const std::vector<ParticleCollision>& pending = WorldParticleCollider::GetPendingCollisions();
	ASSERT_EQ(2u, pending.size());
	for (const ParticleCollision& collision : pending)
	{
		EXPECT_EQ(collider.GetGameObjectPtr()->GetInstanceID(), collision.systemObject);
		EXPECT_EQ(floor.GetInstanceID(), collision.hitObject);
	}
	// Sending empties the list, also when a receiver is gone by then.
	DestroyObject(&floor);
	WorldParticleCollider::SendParticleCollisionMessages();
	EXPECT_TRUE(WorldParticleCollider::GetPendingCollisions().empty());

	// The system's own update sends what it recorded.
	Floor();
	for (Vector3f& position : emitter.GetPositions())
		position.y = -0.5F;
	for (Particle& particle : emitter.GetParticles())
		particle.velocity = Vector3f(0, -10, 0);
	Frame(0.1F);
	EXPECT_EQ(2, emitter.GetParticleCount());
	EXPECT_TRUE(WorldParticleCollider::GetPendingCollisions().empty());
}

TEST_F(WorldParticleColliderTest, StoredFormAndDefaults)
{
	WorldParticleCollider& collider = MakeSystem();
	EXPECT_EQ(0.5F, collider.GetBounceFactor());
	EXPECT_EQ(0.0F, collider.GetMinKillVelocity());
	EXPECT_EQ(0.0F, collider.GetCollisionEnergyLoss());
	EXPECT_EQ(0xFFFFFFFFU, collider.GetCollidesWith());
	EXPECT_FALSE(collider.GetSendCollisionMessage());

	collider.SetBounceFactor(0.75F);
	collider.SetCollisionEnergyLoss(2.0F);
	collider.SetCollidesWith(0x0000F00FU);
	collider.SetSendCollisionMessage(true);
	collider.SetMinKillVelocity(3.0F);
	std::vector<UInt8> bytes;
	WriteObjectToVector(collider, &bytes, 0);
	TypeTree tree = GeneratedTypeTree<ClassID::kWorldParticleCollider>();
	std::vector<std::string> names;
	for (const TypeTree& child : tree.m_Children)
		names.push_back(child.m_Name);
	const std::vector<std::string> expected = { "m_BounceFactor", "m_CollisionEnergyLoss", "m_CollidesWith", "m_SendCollisionMessage", "m_MinKillVelocity" };
	ASSERT_GE(names.size(), expected.size());
	EXPECT_EQ(expected, std::vector<std::string>(names.end() - 5, names.end()));

	WorldParticleCollider& read = Get<WorldParticleCollider>(MakeObject("read", { ClassID::kWorldParticleCollider }));
	EXPECT_FALSE(SafeReadObject(read, tree, bytes));
	EXPECT_EQ(0.75F, read.GetBounceFactor());
	EXPECT_EQ(2.0F, read.GetCollisionEnergyLoss());
	EXPECT_EQ(0x0000F00FU, read.GetCollidesWith());
	EXPECT_TRUE(read.GetSendCollisionMessage());
	EXPECT_EQ(3.0F, read.GetMinKillVelocity());
	read.Reset();
	EXPECT_EQ(0.5F, read.GetBounceFactor());
	EXPECT_FALSE(read.GetSendCollisionMessage());
}
}
