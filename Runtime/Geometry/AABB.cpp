/*
 * Implements the box queries and transforms declared in AABB.h: point containment, corners,
 * conversion between the centre-and-extent form and the two-corner form, squared distance, closest
 * point, and transforms by quaternion or by matrix. Each query works axis by axis, either on
 * GetMin and GetMax or on the offset of a point from m_Center. The matrix form of TransformAABB
 * chooses its method from the scale bits of its type. It either bounds the eight corners from
 * GetVertices with a MinMaxAABB, or rotates the extent with RotateExtents.
 */
#include "Runtime/Geometry/AABB.h"

#include <cmath>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

bool AABB::IsInside(const Vector3f& p) const
{
	const Vector3f lo = GetMin();
	const Vector3f hi = GetMax();
	for (int i = 0; i < 3; ++i)
	{
		// Both tests are strict, so a coordinate equal to a face value still counts as inside.
		if (p[i] < lo[i] || p[i] > hi[i])
			return false;
	}
	return true;
}

void AABB::GetVertices(Vector3f outVertices[8]) const
{
	for (int i = 0; i < 8; ++i)
	{
		outVertices[i] = Vector3f(
			m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x),
			m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y),
			m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z));
	}
}

void AABB::FromMinMaxAABB(const MinMaxAABB& mm)
{
	// Worked example: corners (0, -1, 4) and (2, 3, 5) give centre (1, 1, 4.5) and extent (1, 2,
	// 0.5).
	m_Center = (mm.GetMax() + mm.GetMin()) * 0.5F;
	m_Extent = (mm.GetMax() - mm.GetMin()) * 0.5F;
}

void MinMaxAABB::Init()
{
	m_Min = Vector3f::infinityVec;
	m_Max = -Vector3f::infinityVec;
}

bool IsContainedInAABB(const AABB& inner, const AABB& outer)
{
	const Vector3f innerMin = inner.GetMin();
	const Vector3f innerMax = inner.GetMax();
	const Vector3f outerMin = outer.GetMin();
	const Vector3f outerMax = outer.GetMax();
	for (int i = 0; i < 3; ++i)
	{
		if (!(innerMin[i] >= outerMin[i] && innerMax[i] <= outerMax[i]))
			return false;
	}
	return true;
}

float CalculateSqrDistance(const Vector3f& p, const AABB& box)
{
	const Vector3f d = p - box.m_Center;
	float sqrDistance = 0.0F;
	for (int i = 0; i < 3; ++i)
	{
		const float e = box.m_Extent[i];
		// Only the part of the offset beyond the half size counts. For centre (1, 1, 4.5), extent
		// (1, 2, 0.5) and p (-1, -3, 2), d is (-2, -4, -2.5), the deltas are -1, -2 and -2, and
		// the sum is 1 + 4 + 4 = 9.
		if (d[i] < -e)
		{
			const float delta = d[i] + e;
			sqrDistance += delta * delta;
		}
		else if (d[i] > e)
		{
			const float delta = d[i] - e;
			sqrDistance += delta * delta;
		}
	}
	return sqrDistance;
}

void CalculateClosestPoint(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
	Vector3f d = p - box.m_Center;
	float sqrDistance = 0.0F;
	for (int i = 0; i < 3; ++i)
	{
		const float e = box.m_Extent[i];
		if (d[i] < -e)
		{
			const float delta = d[i] + e;
			sqrDistance += delta * delta;
			// Clamping d onto the face makes m_Center + d the nearest point of the box.
			d[i] = -e;
		}
		else if (d[i] > e)
		{
			const float delta = d[i] - e;
			sqrDistance += delta * delta;
			d[i] = e;
		}
	}

	// When no axis lay outside, p is returned unchanged instead of m_Center + d, so the result is
	// exact and carries no rounding from the subtract-and-add round trip.
	if (sqrDistance == 0.0F)
	{
		outPoint = p;
		outSqrDistance = 0.0F;
	}
	else
	{
		outPoint = box.m_Center + d;
		outSqrDistance = sqrDistance;
	}
}

Vector3f RotateExtents(const Vector3f& extent, const Matrix3x3f& m)
{
	Vector3f out;
	for (int i = 0; i < 3; ++i)
		out[i] = std::fabs(m(i, 0) * extent.x) + std::fabs(m(i, 1) * extent.y) + std::fabs(m(i, 2) * extent.z);
	return out;
}

Vector3f RotateExtents(const Vector3f& extent, const Matrix4x4f& m)
{
	Vector3f out;
	for (int i = 0; i < 3; ++i)
		out[i] = std::fabs(m(i, 0) * extent.x) + std::fabs(m(i, 1) * extent.y) + std::fabs(m(i, 2) * extent.z);
	return out;
}

void TransformAABB(const AABB& box, const Quaternionf& q, const Vector3f& t, AABB& out)
{
	Matrix3x3f r;
	QuaternionToMatrix(q, r);
	const Vector3f extent = RotateExtents(box.m_Extent, r);
	out.m_Center = r.MultiplyVector3(box.m_Center) + t;
	out.m_Extent = extent;
}

void InverseTransformAABB(const AABB& box, const Quaternionf& q, const Vector3f& t, AABB& out)
{
	Matrix3x3f r;
	QuaternionToMatrix(Conjugate(q), r);
	const Vector3f extent = RotateExtents(box.m_Extent, r);
	// t is subtracted before the conjugate rotation, which undoes TransformAABB's order of
	// rotating first and then translating.
	out.m_Center = r.MultiplyVector3(box.m_Center - t);
	out.m_Extent = extent;
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, TransformType type, AABB& out)
{
	if ((type & kScaleTransformMask) != 0)
	{
		// A scaled (possibly sheared) matrix: bound the transformed corners.
		Vector3f corners[8];
		// All corners are read from box before out is written, so out may alias box.
		box.GetVertices(corners);
		MinMaxAABB bounds;
		for (int i = 0; i < 8; ++i)
			bounds.Encapsulate(m.MultiplyPoint3(corners[i]));
		out.FromMinMaxAABB(bounds);
	}
	else
	{
		// Rotation and translation only (mirrored or not).
		const Vector3f extent = RotateExtents(box.m_Extent, m);
		// Centre and extent are both computed into locals before out is written, which keeps
		// in-place use correct.
		const Vector3f center = m.MultiplyPoint3(box.m_Center);
		out.m_Extent = extent;
		out.m_Center = center;
	}
}
