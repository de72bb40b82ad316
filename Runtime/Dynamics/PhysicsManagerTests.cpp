// The physics manager: kit-held settings, the stored form (old name, missing
// fields, clamped counts), the scene it sets up, and scene recreation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
class PhysicsManagerTest : public PhysicsWorldTest
{
protected:
	static TypeTree* FindNode(TypeTree& tree, const std::string& name)
	{
		if (tree.m_Name == name)
			return &tree;
		for (TypeTree& child : tree.m_Children)
			if (TypeTree* found = FindNode(child, name))
				return found;
		return nullptr;
	}

	// A manager written with the given settings, read back through a tree
	// that `edit` may change, into the installed manager.
	void ReadBack(const std::function<void(PhysicsManager&)>& configure, const std::function<void(TypeTree&, std::vector<UInt8>&)>& edit)
	{
		PhysicsManager* source = static_cast<PhysicsManager*>(Object::Produce(ClassID::kPhysicsManager));
		configure(*source);
		std::vector<UInt8> bytes;
		WriteObjectToVector(*source, &bytes, 0);
		TypeTree tree;
		GenerateTypeTree(*source, &tree, 0);
		DestroyObject(source);
		edit(tree, bytes);
		EXPECT_FALSE(SafeReadObject(*m_Physics, tree, bytes));
	}

	NxPhysicsSDK& Kit() { return *GetDynamicsSDK(); }
};

TEST_F(PhysicsManagerTest, KitHeldSettingsAreStoredAsTheKitHoldsThem)
{
	m_Physics->SetBounceThreshold(2.0f);
	EXPECT_FLOAT_EQ(Kit().getParameter(NX_BOUNCE_THRESHOLD), -2.0f);
	EXPECT_FLOAT_EQ(m_Physics->GetBounceThreshold(), 2.0f);
	m_Physics->SetSleepVelocity(0.2f);
	EXPECT_FLOAT_EQ(Kit().getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.04f);
	EXPECT_FLOAT_EQ(m_Physics->GetSleepVelocity(), 0.2f);
	m_Physics->SetSleepAngularVelocity(0.3f);
	EXPECT_FLOAT_EQ(Kit().getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 0.09f);
	m_Physics->SetMaxAngularVelocity(12.0f);
	EXPECT_EQ(Kit().getParameter(NX_MAX_ANGULAR_VELOCITY), 12.0f);
	m_Physics->SetMinPenetrationForPenalty(0.05f);
	EXPECT_EQ(Kit().getParameter(NX_SKIN_WIDTH), 0.05f);

	const std::pair<int, int> counts[] = { { 0, 1 }, { 500, 100 }, { 7, 7 }, { -3, 1 } };
	for (const auto& c : counts)
	{
		m_Physics->SetSolverIterationCount(c.first);
		EXPECT_EQ(m_Physics->GetSolverIterationCount(), c.second) << c.first;
	}
	m_Physics->SetGravity(Vector3f(0, -3, 0));
	NxVec3 gravity;
	GetDynamicsScene()->getGravity(gravity);
	EXPECT_EQ(gravity.y, -3.0f);
	// Gravity the world cannot take (not finite) leaves the gravity it has,
	// which is also what the manager answers and stores.
	const float bad[] = { std::nanf(""), INFINITY, -INFINITY };
	for (float value : bad)
	{
		m_Physics->SetGravity(Vector3f(0, value, 0));
		EXPECT_EQ(m_Physics->GetGravity(), Vector3f(0, -3, 0)) << value;
		GetDynamicsScene()->getGravity(gravity);
		EXPECT_EQ(gravity.y, -3.0f) << value;
	}
}

TEST_F(PhysicsManagerTest, TheStoredFormReadsOldNamesClampsCountsAndKeepsMissingFields)
{
	// The old spelling of the bounce threshold is read into the new field.
	ReadBack([](PhysicsManager& m) { m.SetBounceThreshold(3.5f); },
		[](TypeTree& tree, std::vector<UInt8>&) { FindNode(tree, "m_BounceThreshold")->m_Name = "m_BounceTreshold"; });
	EXPECT_FLOAT_EQ(m_Physics->GetBounceThreshold(), 3.5f);

	// A count of -3 in a file reads as 1 (the count is the last 4 bytes).
	ReadBack([](PhysicsManager&) {}, [](TypeTree&, std::vector<UInt8>& bytes) {
		const int stored = -3;
		std::memcpy(bytes.data() + bytes.size() - 4, &stored, 4);
	});
	EXPECT_EQ(m_Physics->GetSolverIterationCount(), 1);

	// A field the file does not have keeps the kit's value.
	ReadBack([](PhysicsManager& m) { m.SetMaxAngularVelocity(4.0f); m.SetSleepVelocity(0.5f); },
		[](TypeTree& tree, std::vector<UInt8>&) {
			FindNode(tree, "m_MaxAngularVelocity")->m_Name = "m_SomethingElse";
			GetDynamicsSDK()->setParameter(NX_MAX_ANGULAR_VELOCITY, 9.0f);
		});
	EXPECT_EQ(m_Physics->GetMaxAngularVelocity(), 9.0f);
	EXPECT_FLOAT_EQ(m_Physics->GetSleepVelocity(), 0.5f);

	// Everything else survives a write and a read.
	ReadBack([](PhysicsManager& m) { m.SetGravity(Vector3f(1, -2, 3)); m.SetSolverIterationCount(17); m.SetMinPenetrationForPenalty(0.02f); },
		[](TypeTree&, std::vector<UInt8>&) {});
	EXPECT_EQ(m_Physics->GetGravity().z, 3.0f);
	EXPECT_EQ(m_Physics->GetSolverIterationCount(), 17);
	EXPECT_FLOAT_EQ(m_Physics->GetMinPenetrationForPenalty(), 0.02f);

	// A stored gravity that is not finite wakes as the world's gravity.
	ReadBack([](PhysicsManager& m) { m.SetGravity(Vector3f(1, -2, 3)); },
		[](TypeTree&, std::vector<UInt8>& bytes) {
			const float stored = -2.0f, nan = std::nanf("");
			for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
				if (std::memcmp(bytes.data() + i, &stored, 4) == 0)
					std::memcpy(bytes.data() + i, &nan, 4);
			GetDynamicsScene()->setGravity(NxVec3(0, -4, 0));
		});
	m_Physics->AwakeFromLoad(kDefaultAwakeFromLoad);
	EXPECT_EQ(m_Physics->GetGravity(), Vector3f(0, -4, 0));
}

TEST_F(PhysicsManagerTest, TheActiveSceneIsSetUpForTheEngine)
{
	NxScene* scene = GetDynamicsScene();
	ASSERT_NE(scene, nullptr);
	ASSERT_NE(GetInactiveDynamicsScene(), nullptr);
	EXPECT_NE(scene, GetInactiveDynamicsScene());
	EXPECT_EQ(scene->getActorGroupPairFlags(0, 0), 0u);
	EXPECT_EQ(scene->getActorGroupPairFlags(1, 0), NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH));
	EXPECT_EQ(scene->getActorGroupPairFlags(0, 2), NxU32(14));
	EXPECT_FALSE(scene->getGroupCollisionFlag(3, 3));
	EXPECT_TRUE(scene->getGroupCollisionFlag(3, 4));
	EXPECT_EQ(scene->getMaterialFromIndex(2)->getFlags(), NxU32(NX_MF_DISABLE_FRICTION));
	EXPECT_EQ(scene->getMaterialFromIndex(1)->getFlags(), 0u);
	NxReal step;
	NxU32 iterations;
	NxTimeStepMethod method;
	scene->getTiming(step, iterations, method);
	EXPECT_EQ(method, NX_TIMESTEP_VARIABLE);
	EXPECT_FLOAT_EQ(m_Physics->GetMinPenetrationForPenalty(), 0.01f);
	// No default material: the scene default has friction 0.6.
	EXPECT_FLOAT_EQ(scene->getMaterialFromIndex(0)->getDynamicFriction(), 0.6f);
	EXPECT_FLOAT_EQ(scene->getMaterialFromIndex(0)->getStaticFriction(), 0.6f);
}

TEST_F(PhysicsManagerTest, RecreateSceneReplacesOnlyAnEmptySceneAndKeepsMaterials)
{
	PhysicMaterial& material = Material();
	material.SetBouncyness(0.75f);
	material.SetDynamicFriction(0.33f);
	material.SetFrictionDirection2(Vector3f(0, 0, 2));

	Rigidbody& body = Body("left behind", Vector3f(0, 0, 0));
	NxScene* before = GetDynamicsScene();
	m_Physics->RecreateScene();
	EXPECT_EQ(GetDynamicsScene(), before);

	body.Cleanup();
	m_Physics->RecreateScene();
	NxScene* after = GetDynamicsScene();
	ASSERT_NE(after, nullptr);
	EXPECT_EQ(after->getNbActors(), 0u);
	EXPECT_FLOAT_EQ(material.GetBouncyness(), 0.75f);
	EXPECT_FLOAT_EQ(material.GetDynamicFriction(), 0.33f);
	EXPECT_EQ(after->getMaterialFromIndex(material.GetMaterialIndex()), material.GetKitMaterial());
	EXPECT_TRUE(material.GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC);
	EXPECT_FALSE(after->getGroupCollisionFlag(3, 3));
	EXPECT_FLOAT_EQ(after->getMaterialFromIndex(0)->getStaticFriction(), 0.6f);
	// The inactive scene stays as it was.
	EXPECT_NE(GetInactiveDynamicsScene(), nullptr);
}

TEST(AngularVelocityToQuaternion, RotatesByTheAngleTravelled)
{
	const Quaternionf q = AngularVelocityToQuaternion(Vector3f(0, 3.14159265f, 0), 0.5f);
	EXPECT_NEAR(q.y, std::sin(3.14159265f * 0.25f), 1e-5f);
	EXPECT_NEAR(q.w, std::cos(3.14159265f * 0.25f), 1e-5f);
	const Quaternionf none = AngularVelocityToQuaternion(Vector3f(0, 1e-6f, 0), 1.0f);
	EXPECT_EQ(none.w, 1.0f);
}
}

namespace
{
// Without the kit's SDK the player must not start: the physics service says so.
TEST(PhysicsAvailability, TheServiceAnswersWhetherTheKitWasMade)
{
	InitializeObjectModelForTests();
	EXPECT_TRUE(Service<PhysicsInterface>::Get().IsAvailable());
	PhysicsManager::CleanupClass();
	EXPECT_FALSE(PhysicsManager::IsAvailable());
	EXPECT_EQ(GetDynamicsScene(), nullptr);
	PhysicsManager::InitializeClass();
	EXPECT_TRUE(Service<PhysicsInterface>::Get().IsAvailable());
	EXPECT_NE(GetDynamicsScene(), nullptr);
}
}
