#pragma once
// A plane: normal then distance. The signed distance of a point p is
// normal . p + distance; for a frustum plane the positive side is inside.
#include <cmath>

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

	// Divides normal and distance by the normal's length, so that signed
	// distances come out in world units. A zero normal is left as it is.
	void Normalize()
	{
		const float length = std::sqrt(Dot(m_Normal, m_Normal));
		if (length == 0.0F)
			return;
		const float inverse = 1.0F / length;
		m_Normal = m_Normal * inverse;
		m_Distance *= inverse;
	}
};
