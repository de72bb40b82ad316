#pragma once
// The result of one ray hit, as queries and scripts see it: the managed
// RaycastHit has the same layout.
#include "External/PhysicsKit/NxShape.h"
#include "Runtime/Utilities/Types.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider;

struct RaycastHit
{
	Vector3f point;
	Vector3f normal;
	UInt32 faceID = 0;
	float distance = 0.0f;
	Vector2f uv;
	Collider* collider = nullptr;
};

// Fills the hit from the kit's record: the caller's triangle index, u and v,
// and the hit shape's collider.
inline void NxToRaycastHit(const NxRaycastHit& kit, RaycastHit& hit)
{
	hit.point = kit.worldImpact;
	hit.normal = kit.worldNormal;
	hit.faceID = kit.faceID;
	hit.distance = kit.distance;
	hit.uv = Vector2f(kit.u, kit.v);
	hit.collider = kit.shape ? static_cast<Collider*>(kit.shape->userData) : nullptr;
}
