#pragma once
// Scalar helpers shared by the math value types.
#include <cmath>

// Single-precision pi and the derived angles. Angles throughout the math
// types are radians unless a function says otherwise.
const float kPI = 3.14159265358979323846f;
const float kHalfPI = kPI * 0.5f;

// Maps a normalized value to a byte: clamped to [0, 1], then value * 255
// rounded half up (the integer part of value * 255 + 0.5). A NaN maps to 0,
// so that the float-to-integer conversion is always defined.
inline unsigned char FastNormalizedToByte(float value)
{
	if (!(value > 0.0f))
		return 0;
	if (value > 1.0f)
		value = 1.0f;
	return static_cast<unsigned char>(value * 255.0f + 0.5f);
}

// 1 / f, or 0 when |f| is not above 0.00001: a vanishing scale maps to 0
// instead of dividing by (almost) zero.
inline float InverseSafe(float f)
{
	return std::fabs(f) > 0.00001f ? 1.0f / f : 0.0f;
}

// 1 / sqrt(f), and exactly 0 for an f of 0, so that scaling a zero vector by
// it leaves the vector zero instead of producing NaNs.
inline float FastInvSqrt(float f)
{
	return f != 0.0f ? 1.0f / std::sqrt(f) : 0.0f;
}
