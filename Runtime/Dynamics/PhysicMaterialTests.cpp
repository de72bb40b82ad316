// Physic materials: values held by the kit material, the second friction
// direction, the default material mirrored into scene material 0, the
// stored form and instantiated copies.
#include <gtest/gtest.h>

#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
// Runs each test in the physics world fixture, whose Material() supplies materials made in its
// scene.
class PhysicMaterialTest : public PhysicsWorldTest
{
};

TEST_F(PhysicMaterialTest, ConstructionGivesTheKitDefaultsAndResetGivesFriction04)
{
	PhysicMaterial& material = Material();
	// A fresh material holds the kit's default descriptor, so both frictions read 0 until Reset
	// sets them to 0.4.
	EXPECT_GT(material.GetMaterialIndex(), 2);   // 1 and 2 belong to the scene
	EXPECT_EQ(material.GetDynamicFriction(), 0.0f);
	EXPECT_EQ(material.GetStaticFriction(), 0.0f);
	material.Reset();
	EXPECT_FLOAT_EQ(material.GetDynamicFriction(), 0.4f);
	EXPECT_FLOAT_EQ(material.GetStaticFriction(), 0.4f);
	EXPECT_EQ(material.GetFrictionDirection2().z, 0.0f);
}

// Length 0.05 falls below the 0.1 threshold and clears both the flag and the kit direction. Length
// 3 sets the flag with a normalized kit direction, while the getter still returns the raw vector.
TEST_F(PhysicMaterialTest, TheSecondFrictionDirectionTurnsAnisotropyOnAboveLength01)
{
	PhysicMaterial& material = Material();
	material.SetFrictionDirection2(Vector3f(0, 0.05f, 0));
	EXPECT_FALSE(material.GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC);
	EXPECT_EQ(Magnitude(material.GetKitMaterial()->getDirOfAnisotropy()), 0.0f);
	material.SetFrictionDirection2(Vector3f(0, 0, 3));
	EXPECT_TRUE(material.GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC);
	EXPECT_EQ(material.GetKitMaterial()->getDirOfAnisotropy().z, 1.0f);
	EXPECT_EQ(material.GetFrictionDirection2().z, 3.0f);
}

// Bounciness goes through ChangedCarriedToDefault and reaches material 0 at once. Dynamic friction
// only arrives with the next AwakeFromLoad.
TEST_F(PhysicMaterialTest, TheDefaultMaterialReachesSceneMaterial0)
{
	PhysicMaterial& material = Material();
	material.Reset();
	m_Physics->SetDefaultMaterial(&material);
	NxMaterial& sceneDefault = *GetDynamicsScene()->getMaterialFromIndex(0);
	EXPECT_FLOAT_EQ(sceneDefault.getDynamicFriction(), 0.4f);

	material.SetBouncyness(0.5f);
	EXPECT_FLOAT_EQ(sceneDefault.getRestitution(), 0.5f);   // at once
	material.SetDynamicFriction(0.9f);
	EXPECT_FLOAT_EQ(sceneDefault.getDynamicFriction(), 0.4f);   // not yet
	material.AwakeFromLoad(kDefaultAwakeFromLoad);
	EXPECT_FLOAT_EQ(sceneDefault.getDynamicFriction(), 0.9f);
	m_Physics->SetDefaultMaterial(nullptr);
	// The test expects that clearing the default leaves material 0 with dynamic friction 0.6.
	EXPECT_FLOAT_EQ(sceneDefault.getDynamicFriction(), 0.6f);
}

// Writes every field through one material, reads it into a second, and compares the results.
TEST_F(PhysicMaterialTest, TheStoredFormGoesThroughTheKitDescriptorAndCombineModesStayInRange)
{
	PhysicMaterial& source = Material();
	source.SetName("ice");
	source.SetDynamicFriction(0.05f);
	source.SetStaticFriction(0.1f);
	source.SetBouncyness(0.25f);
	source.SetFrictionCombine(NX_CM_MIN);
	source.SetBounceCombine(NX_CM_MAX);
	source.SetFrictionDirection2(Vector3f(2, 0, 0));
	source.SetDynamicFriction2(0.3f);
	source.SetStaticFriction2(0.4f);
	std::vector<UInt8> bytes;
	WriteObjectToVector(source, &bytes, 0);

	PhysicMaterial& read = Material();
	// The test expects false back from a read that succeeds.
	EXPECT_FALSE(StreamedReadObject(read, bytes));
	read.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(read.GetName(), "ice");
	EXPECT_FLOAT_EQ(read.GetDynamicFriction(), 0.05f);
	EXPECT_FLOAT_EQ(read.GetStaticFriction(), 0.1f);
	EXPECT_FLOAT_EQ(read.GetBouncyness(), 0.25f);
	EXPECT_EQ(read.GetFrictionCombine(), NX_CM_MIN);
	EXPECT_EQ(read.GetBounceCombine(), NX_CM_MAX);
	EXPECT_FLOAT_EQ(read.GetDynamicFriction2(), 0.3f);
	EXPECT_TRUE(read.GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC);

	// A combine mode outside 0..3, from a file or a script, acts as average.
	read.SetFrictionCombine(9);
	// The out-of-range mode 9 is expected to read back as average, as is -4 on the other material.
	EXPECT_EQ(read.GetFrictionCombine(), NX_CM_AVERAGE);
	source.SetBounceCombine(-4);
	EXPECT_EQ(source.GetBounceCombine(), NX_CM_AVERAGE);
}

// Covers both paths: the default case when the source is null, and a copy of a shared material.
TEST_F(PhysicMaterialTest, InstantiatedMaterialsAreCopiesOwnedOnce)
{
	Vorlan::GameObject& owner = MakeGameObject("owner");
	PhysicMaterial* fresh = PhysicMaterial::GetInstantiatedMaterial(nullptr, owner);
	m_Owned.push_back(fresh->GetInstanceID());
	EXPECT_EQ(fresh->GetName(), "Default (Instance)");
	EXPECT_FLOAT_EQ(fresh->GetStaticFriction(), 0.4f);
	EXPECT_EQ(fresh->GetOwner(), owner.GetInstanceID());
	// The owner already owns fresh, so no second copy is made.
	EXPECT_EQ(PhysicMaterial::GetInstantiatedMaterial(fresh, owner), fresh);

	PhysicMaterial& shared = Material();
	shared.SetName("rubber");
	shared.SetBouncyness(0.8f);
	shared.SetFrictionDirection2(Vector3f(0, 1, 0));
	PhysicMaterial* copy = PhysicMaterial::GetInstantiatedMaterial(&shared, owner);
	m_Owned.push_back(copy->GetInstanceID());
	EXPECT_NE(copy, &shared);
	EXPECT_EQ(copy->GetName(), "rubber (Instance)");
	EXPECT_FLOAT_EQ(copy->GetBouncyness(), 0.8f);
	EXPECT_EQ(copy->GetFrictionDirection2().y, 1.0f);
	// The copy has its own kit material, so changing it leaves shapes that use the shared one
	// untouched.
	EXPECT_NE(copy->GetMaterialIndex(), shared.GetMaterialIndex());
}
}
