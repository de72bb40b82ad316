/*
 * Checks what Quaternion_CUSTOM_LookRotation logs through a LogCaptureTest fixture, whose m_Log
 * gathers each test's log entries. A zero viewing vector must give the identity and exactly one
 * entry at kLog level. Tiny or up-parallel vectors must log nothing.
 */
#include <gtest/gtest.h>

#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

// The math bindings' logging; their numbers are tested from scripts
// (Managed/Tests/MathBindingTests.cs).
namespace
{
class MathBindingsTest : public LogCaptureTest
{
};

TEST_F(MathBindingsTest, ALookRotationWithoutAViewingVectorLogsAndIsTheIdentity)
{
	const Vector3f up(0.0f, 1.0f, 0.0f);
	const Quaternionf result = Quaternion_CUSTOM_LookRotation(Vector3f(0.0f, 0.0f, 0.0f), up);
	EXPECT_EQ(0.0f, result.x);
	EXPECT_EQ(0.0f, result.y);
	EXPECT_EQ(0.0f, result.z);
	EXPECT_EQ(1.0f, result.w);
	// ASSERT rather than EXPECT, so Logs()[0] is read only when exactly one entry exists.
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Look rotation viewing vector is zero", m_Log.Logs()[0].message);
	EXPECT_EQ(kLog, m_Log.Logs()[0].mode);
}

TEST_F(MathBindingsTest, AShortOrParallelViewingVectorIsNotLogged)
{
	const Vector3f up(0.0f, 1.0f, 0.0f);
	Quaternion_CUSTOM_LookRotation(Vector3f(0.0f, 3.0f, 0.0f), up);
	Quaternion_CUSTOM_LookRotation(Vector3f(0.0f, 0.0f, 2e-5f), up);
	Quaternion_CUSTOM_LookRotation(Vector3f(0.0f, -2e-5f, 0.0f), up);
	EXPECT_EQ(0u, m_Log.Count());
}
}
