#include "Runtime/Math/Vector2.h"
#include <limits>

// Constant-initialised (constexpr constructors), so they hold their values
// before any dynamic initialiser runs.
const float Vector2f::epsilon = 0.00001f;
const float Vector2f::infinity = std::numeric_limits<float>::infinity();
const Vector2f Vector2f::infinityVec(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
const Vector2f Vector2f::zero(0.0f, 0.0f);
const Vector2f Vector2f::xAxis(1.0f, 0.0f);
const Vector2f Vector2f::yAxis(0.0f, 1.0f);
