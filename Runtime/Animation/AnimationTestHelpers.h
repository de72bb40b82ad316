#pragma once
// Curves for the animation tests, written as lists of keys.
#include <initializer_list>
#include <limits>

#include "Runtime/Animation/AnimationCurve.h"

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
}
