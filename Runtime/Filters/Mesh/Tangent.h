#pragma once
// Per-vertex normal and tangent of a mesh. The tangent and the handedness lie
// together so that they read as one four-component tangent (x, y, z, w).
#include "Runtime/Math/Vector3.h"

// Stored as "Tangent": "normal", "tangent", "handedness", exactly its
// memory layout.
struct Tangent
{
	Vector3f normal;
	Vector3f tangent;
	float handedness;

	static const char* GetTypeString() { return "Tangent"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(normal, "normal");
		transfer.Transfer(tangent, "tangent");
		transfer.Transfer(handedness, "handedness");
	}
};
static_assert(sizeof(Tangent) == 28, "Tangent records are packed: 7 floats");
