/*
 * Checks that the object registry can produce the Pipeline, PipelineManager and
 * MasterServerInterface classes with the expected class names and base classes. It also checks
 * that the local-address helpers report only loopback and never a public address.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/ServicesTestSupport.h"
#include "Runtime/Misc/MasterServerInterface.h"
#include "Runtime/Misc/Pipeline.h"

namespace
{
TEST(InactiveManagers, TheRegistryMakesTheClassesWithoutBehaviour)
{
	InitializeServicesObjectModelForTests();
	struct Case
	{
		int classID;
		const char* name;
		int baseClassID;
	};
	const Case cases[] = {
		{ClassID::kPipeline, "Pipeline", ClassID::kComponent},
		{ClassID::kPipelineManager, "PipelineManager", ClassID::kLevelGameManager},
		{ClassID::kMasterServerInterface, "MasterServerInterface", ClassID::kGlobalGameManager},
	};
	for (const Case& c : cases)
	{
		Object* object = Object::Produce(c.classID);
		ASSERT_NE(object, nullptr) << c.name;
		EXPECT_EQ(object->GetClassName(), c.name);
		EXPECT_EQ(Object::GetSuperClassID(c.classID), c.baseClassID);
		DestroyObject(object);
	}
	EXPECT_STREQ(PipelineManager::GetTypeString(), "PipelineManager");
}

TEST(InactiveManagers, TheNetworkIsNeverReachable)
{
	// The loop runs three times so that a result which changes between calls would fail the test.
	for (int call = 0; call < 3; ++call)
	{
		EXPECT_EQ(GetLocalIP(), "127.0.0.1");
		EXPECT_FALSE(CheckForPublicAddress());
	}
}
}
