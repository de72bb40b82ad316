#pragma once
// Per-vertex normal and tangent of a mesh. The tangent and the handedness lie
// together so that they read as one four-component tangent (x, y, z, w).
#include "Runtime/Math/Vector3.h"

struct Tangent
{
	Vector3f normal;
	Vector3f tangent;
	float handedness;
};
static_assert(sizeof(Tangent) == 28, "Tangent records are packed: 7 floats");
