// The game's data as the builder writes it.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Content/Content.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
class DataBuilderTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }
	// Building replaces the process-wide tag and layer tables.
	void TearDown() override { RegisterDefaultTagsAndLayerMasks(); }
};

// The physics manager's stored settings, read back after the kit was given
// other values: what mainData holds, not what the kit happened to hold.
TEST_F(DataBuilderTest, MainDataHoldsThePhysicsSettingsTheGameIsTunedFor)
{
	DataBuilder builder;
	BuildAllGameContent(builder);
	const int id = builder.FindFile(kMainData)->GetObjects().at(ManagerContext::kPhysicsManager + 1);
	PhysicsManager* built = static_cast<PhysicsManager*>(Object::IDToPointer(id));
	ASSERT_NE(built, nullptr);
	ASSERT_EQ(built->GetClassID(), ClassID::kPhysicsManager);
	EXPECT_EQ(built->GetDefaultMaterial(), nullptr);
	std::vector<UInt8> bytes;
	WriteObjectToVector(*built, &bytes, 0);

	NxPhysicsSDK* kit = GetDynamicsSDK();
	for (NxParameter p : { NX_BOUNCE_THRESHOLD, NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, NX_MAX_ANGULAR_VELOCITY, NX_SKIN_WIDTH })
		kit->setParameter(p, 0.5f);
	PhysicsManager* read = static_cast<PhysicsManager*>(Object::Produce(ClassID::kPhysicsManager));
	EXPECT_FALSE(StreamedReadObject(*read, bytes));
	EXPECT_EQ(read->GetGravity().y, -9.81f);
	EXPECT_FLOAT_EQ(read->GetBounceThreshold(), 2.0f);
	EXPECT_FLOAT_EQ(read->GetSleepVelocity(), 0.15f);
	EXPECT_FLOAT_EQ(read->GetSleepAngularVelocity(), 0.14f);
	EXPECT_FLOAT_EQ(read->GetMaxAngularVelocity(), 7.0f);
	EXPECT_FLOAT_EQ(read->GetMinPenetrationForPenalty(), 0.01f);
	EXPECT_EQ(read->GetSolverIterationCount(), 6);
	DestroyObject(read);
}
}
