/*
 * Tests the curve bindings on real managed handles: each test checks the native curve a handle's
 * pointer reaches, then frees it through Cleanup and clears the pointer.
 */
#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/MonoUtility.h"

// The managed curve's native curve: made by its constructor, given keys in
// time order, freed on the main thread.
namespace
{
typedef AnimationCurveTpl<float> FloatCurve;

class AnimationCurveBindingsTest : public ScriptHostTest
{
protected:
	MonoObject* NewCurve() { return NewObject(EngineClass("AnimationCurve")); }
	// Reads the pointer without dereferencing it, so a handle without a curve shows up as null for
	// ASSERT_NE.
	static FloatCurve* CurveOf(MonoObject* curve) { return static_cast<FloatCurve*>(GetHandleNativePointer(curve)); }
};

TEST_F(AnimationCurveBindingsTest, ANewCurveOwnsAnEmptyCurveThatClamps)
{
	MonoObject* curve = NewCurve();
	FloatCurve* native = CurveOf(curve);
	ASSERT_NE(nullptr, native);
	EXPECT_EQ(0, native->GetKeyCount());
	EXPECT_EQ(FloatCurve::kInternalClamp, native->GetPreInfinityCode());
	EXPECT_EQ(FloatCurve::kInternalClamp, native->GetPostInfinityCode());
	AnimationCurve_CUSTOM_Cleanup(curve);
	// Cleanup only queues the delete and leaves the pointer set; clearing it stops a later Cleanup
	// on this handle from queuing a second delete.
	SetHandleNativePointer(curve, nullptr);
}

TEST_F(AnimationCurveBindingsTest, GivenKeysAreKeptInTimeOrderEqualTimesIncluded)
{
	// mono_object_new runs no constructor, so the only curve this handle gets is the one Init
	// makes.
	MonoObject* curve = mono_object_new(mono_domain_get(), EngineClass("AnimationCurve"));
	const float times[] = { 2.0f, 0.0f, 1.0f, 1.0f };
	MonoArray* keys = mono_array_new(mono_domain_get(), EngineClass("Keyframe"), 4);
	for (int i = 0; i < 4; ++i)
	{
		FloatCurve::Keyframe key(times[i], static_cast<float>(i));
		memcpy(mono_array_addr_with_size(keys, sizeof(key), i), &key, sizeof(key));
	}
	AnimationCurve_CUSTOM_Init(curve, keys);
	FloatCurve* native = CurveOf(curve);
	ASSERT_NE(nullptr, native);
	ASSERT_EQ(4, native->GetKeyCount());
	const float sortedTimes[] = { 0.0f, 1.0f, 1.0f, 2.0f };
	// Each value is its key's given position: the two keys at time 1 stay in order 2 then 3, and
	// the key at time 2, given first, ends last.
	const float sortedValues[] = { 1.0f, 2.0f, 3.0f, 0.0f };
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(sortedTimes[i], native->GetKeys()[static_cast<size_t>(i)].time) << i;
		EXPECT_EQ(sortedValues[i], native->GetKeys()[static_cast<size_t>(i)].value) << i;
	}
	AnimationCurve_CUSTOM_Cleanup(curve);
	SetHandleNativePointer(curve, nullptr);
}
}
