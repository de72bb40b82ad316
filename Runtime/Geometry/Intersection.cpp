#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
	return CalculateSqrDistance(sphere.GetCenter(), box) < sphere.GetRadius() * sphere.GetRadius();
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
	for (int i = 0; i < 3; ++i)
	{
		if (!(std::fabs(b.m_Center[i] - a.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
			return false;
	}
	return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane* planes, unsigned long planeMask, unsigned long* outMask)
{
	*outMask = 0;
	const Vector3f& center = box.m_Center;
	const Vector3f& extent = box.m_Extent;
	// Walk the mask bit by bit; the plane pointer advances for every bit,
	// selected or not. Shifting the mask (rather than doubling a test bit)
	// ends the walk even when the highest bit is set.
	for (unsigned long mask = planeMask; mask != 0; mask >>= 1, ++planes)
	{
		if ((mask & 1) == 0)
			continue;
		const Vector3f& n = planes->m_Normal;
		// Signed distance of the box's corner furthest along the normal.
		const float s = planes->GetDistanceToPoint(center) +
			(std::fabs(n.x) * extent.x + std::fabs(n.y) * extent.y + std::fabs(n.z) * extent.z);
		if (s < 0.0F)
			return false;
	}
	return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tNear, float* tFar)
{
	float tmin = -Vector3f::infinity;
	float tmax = Vector3f::infinity;
	const Vector3f offset = box.m_Center - ray.m_Origin;
	for (int i = 0; i < 3; ++i)
	{
		// A zero direction component gives infinite slab bounds; a NaN bound
		// (origin exactly on the slab's face) is ignored by the max/min below.
		const float inv = 1.0F / ray.m_Direction[i];
		const float t1 = inv * (offset[i] + box.m_Extent[i]);
		const float t2 = inv * (offset[i] - box.m_Extent[i]);
		if (t1 < t2)
		{
			tmin = std::max(tmin, t1);
			tmax = std::min(tmax, t2);
		}
		else
		{
			tmin = std::max(tmin, t2);
			tmax = std::min(tmax, t1);
		}
		if (tmax < tmin || tmax < 0.0F)
			return false;
	}
	*tNear = tmin;
	*tFar = tmax;
	return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tNear)
{
	float tFar;
	return IntersectRayAABB(ray, box, tNear, &tFar);
}
