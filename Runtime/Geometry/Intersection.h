#pragma once
// Intersection tests between boxes, spheres, frustum planes and rays. None of
// them logs; each returns whether the shapes intersect.
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"

// Strict: a sphere that only touches the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);

// Strict: boxes that only touch do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);

// False when the box lies wholly behind one of the planes selected by
// planeMask (plane i belongs to bit 2^i; planes holds one entry for every bit
// up to the highest set bit). True otherwise, including for an empty mask.
// *outMask is set to 0 and receives nothing else.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes, unsigned long planeMask, unsigned long* outMask);

// Slab test. On a hit, *tNear and *tFar are the ray parameters where the ray
// enters and leaves the box (tNear is negative when the origin lies inside).
// On a miss, including a box wholly behind the origin, the outputs are left
// unchanged.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tNear, float* tFar);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tNear);
