#pragma once
// Curves for the animation tests, written as lists of keys, and a fixture
// that cleans up the clips, game objects and states a test makes.
#include <initializer_list>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Tests/LogCapture.h"

namespace AnimationTest
{
const float kInf = std::numeric_limits<float>::infinity();

typedef AnimationCurveTpl<float> FloatCurve;
typedef AnimationCurveTpl<Vector3f> VectorCurve;
typedef AnimationCurveTpl<Quaternionf> QuaternionCurve;

inline FloatCurve::Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
	FloatCurve::Keyframe key(time, value);
	key.inSlope = inSlope;
	key.outSlope = outSlope;
	return key;
}

// The keys as given (no sorting), with the wrap codes.
inline FloatCurve MakeCurve(std::initializer_list<FloatCurve::Keyframe> keys, int pre = FloatCurve::kInternalClamp, int post = FloatCurve::kInternalClamp)
{
	FloatCurve curve;
	curve.GetKeys().assign(keys.begin(), keys.end());
	curve.SetInfinityCodes(pre, post);
	return curve;
}

// Destroys the engine objects a test kept and releases the states it kept
// (the test's own reference on each).
class AnimationObjectsTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		for (AnimationState* state : m_States)
			state->Release();
		for (int id : m_Owned)
			DestroyObject(Object::IDToPointer(id));
	}

	template<class T>
	T& Keep(Object* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return *static_cast<T*>(object);
	}
	AnimationClip& NewClip() { return Keep<AnimationClip>(Object::Produce(ClassID::kAnimationClip)); }
	// A new state, released after the test.
	AnimationState& NewState()
	{
		m_States.push_back(new AnimationState());
		return *m_States.back();
	}

	std::vector<int> m_Owned;
	std::vector<AnimationState*> m_States;
};
}
