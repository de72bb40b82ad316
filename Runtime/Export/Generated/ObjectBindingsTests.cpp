/*
 * Calls each of the two old animation bindings with an empty game object reference and checks that
 * exactly one error, carrying the expected text, is logged per call.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Utilities/LogAssert.h"

// The bindings that only log, called as the runtime calls them. The others
// are tested from scripts (Managed/Tests/GameObjectBindingTests.cs).
namespace
{
class ObjectBindingsTest : public ScriptHostTest
{
};

TEST_F(ObjectBindingsTest, TheOldAnimationCallsOnlyLogThatTheyAreNotSupported)
{
	struct
	{
		void (*call)();
		const char* error;
	} const cases[] = {
		{[] { GameObject_CUSTOM_PlayAnimation(Reference<Vorlan::GameObject>(), nullptr); }, "gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();"},
		{[] { GameObject_CUSTOM_StopAnimation(Reference<Vorlan::GameObject>()); }, "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();"},
	};
	for (const auto& c : cases)
	{
		m_Log.Clear();
		c.call();
		// ASSERT ends the test on a wrong count, so Logs()[0] is read only when an entry exists.
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_EQ(c.error, m_Log.Logs()[0].message);
		EXPECT_EQ(kError, m_Log.Logs()[0].mode);
	}
}
}
