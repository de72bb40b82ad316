#pragma once
// A plane: normal then distance. The signed distance of a point p is
// normal . p + distance; for a frustum plane the positive side is inside.
#include "Runtime/Math/Vector3.h"

class Plane
{
public:
	Vector3f m_Normal;
	float m_Distance;

	Plane() : m_Distance(0.0F) {}
	Plane(const Vector3f& normal, float distance) : m_Normal(normal), m_Distance(distance) {}

	const Vector3f& GetNormal() const { return m_Normal; }
	float GetDistance() const { return m_Distance; }

	float GetDistanceToPoint(const Vector3f& p) const { return Dot(m_Normal, p) + m_Distance; }
};
