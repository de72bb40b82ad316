// The managed runtime's seams are installed by the script registration and
// answer with the runtime's implementations only while it runs: before it
// starts and after it shut down, with their interfaces' own bodies. The
// runtime cannot start again after shutting down: this test has its process
// to itself, as every test here does.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "External/duvaveviz/Library/ScriptPass.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/ScriptHostInterface.h"

namespace
{
// True when each seam answers with its interface's own bodies.
std::vector<bool> AnswerAsDefaults()
{
	return {
		typeid(Service<ManagedWrapperInterface>::Get()) == typeid(ManagedWrapperInterface),
		typeid(Service<ScriptHostInterface>::Get()) == typeid(ScriptHostInterface),
		typeid(Service<BehaviourPassInterface>::Get()) == typeid(BehaviourPassInterface),
		typeid(Service<ShaderScriptInterface>::Get()) == typeid(ShaderScriptInterface),
	};
}

TEST(MonoRuntimeTest, ItsSeamsAnswerOnlyWhileItRuns)
{
	InitializeObjectModelForTests();
	ASSERT_FALSE(IsMonoRunning());
	EXPECT_TRUE(Service<ManagedWrapperInterface>::IsInstalled());
	EXPECT_TRUE(Service<ScriptHostInterface>::IsInstalled());
	EXPECT_TRUE(Service<BehaviourPassInterface>::IsInstalled());
	EXPECT_TRUE(Service<ShaderScriptInterface>::IsInstalled());
	EXPECT_EQ(std::vector<bool>(4, true), AnswerAsDefaults()) << "before the runtime starts";

	StartMonoForTests();
	ASSERT_TRUE(IsMonoRunning());
	EXPECT_EQ(std::vector<bool>(4, false), AnswerAsDefaults()) << "while it runs";

	CleanupMono();
	EXPECT_FALSE(IsMonoRunning());
	EXPECT_EQ(std::vector<bool>(4, true), AnswerAsDefaults()) << "after it shut down";
}
}
