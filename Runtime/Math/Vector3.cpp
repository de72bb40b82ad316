/*
 * Defines the Vector3f constants and vector helpers that cope with awkward input: building
 * orthonormal frames, stepping a point towards a target, and turning one vector towards another.
 * Near-zero or near-parallel inputs fall back to straight-line moves. Near-opposite inputs rotate
 * about the perpendicular axis that OrthoNormalVectorFast picks. The rotations themselves go
 * through a Matrix3x3f built from an axis and an angle.
 */
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/FloatConversion.h"
#include <algorithm>
#include <limits>

// Constant-initialised (constexpr constructors), so they hold their values
// before any dynamic initialiser runs.
const float Vector3f::epsilon = 0.00001f;
const float Vector3f::infinity = std::numeric_limits<float>::infinity();
const Vector3f Vector3f::infinityVec(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);
const Vector3f Vector3f::xAxis(1.0f, 0.0f, 0.0f);
const Vector3f Vector3f::yAxis(0.0f, 1.0f, 0.0f);
const Vector3f Vector3f::zAxis(0.0f, 0.0f, 1.0f);

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
	// Drop the component that keeps the remaining pair well away from zero.
	if (std::fabs(n.z) > 0.70710677f)
	{
		// For a unit n with |n.z| above sin 45 degrees, y and z alone have length above 0.707, so
		// k stays finite, and (0, -z, y) has zero dot with n; n = (0, 0, 1) gives (0, -1, 0).
		float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
		return Vector3f(0.0f, -n.z * k, n.y * k);
	}
	// Here x * x + y * y = 1 - z * z, which is at least 0.5 for a unit n.
	float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
	return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f MoveTowards(const Vector3f& from, const Vector3f& to, float maxDistance)
{
	Vector3f delta = to - from;
	// Squared lengths avoid a square root; when the target is within reach, the result is exactly
	// to.
	if (SqrMagnitude(delta) > maxDistance * maxDistance)
	{
		float length = Magnitude(delta);
		if (length > 0.00001f)
			return from + delta / length * maxDistance;
		return from;
	}
	return to;
}

void OrthoNormalize(Vector3f* u, Vector3f* v)
{
	float length = Magnitude(*u);
	if (length > 0.00001f)
		*u /= length;
	else
		*u = Vector3f(1.0f, 0.0f, 0.0f);

	*v -= Dot(*u, *v) * *u;

	length = Magnitude(*v);
	// If v was parallel to u, nothing is left after the projection, so any perpendicular to u is
	// taken.
	if (length < Vector3f::epsilon)
		*v = OrthoNormalVectorFast(*u);
	else
		*v /= length;
}

void OrthoNormalize(Vector3f* u, Vector3f* v, Vector3f* w)
{
	float length = Magnitude(*u);
	if (length > 0.00001f)
		*u /= length;
	else
		*u = Vector3f(1.0f, 0.0f, 0.0f);

	*v -= Dot(*u, *v) * *u;

	length = Magnitude(*v);
	if (length <= Vector3f::epsilon)
		*v = OrthoNormalVectorFast(*u);
	else
		*v /= length;

	float dotVW = Dot(*v, *w);
	float dotUW = Dot(*u, *w);
	*w -= dotVW * *v + dotUW * *u;

	length = Magnitude(*w);
	if (length > Vector3f::epsilon)
		*w /= length;
	else
		*w = Cross(*u, *v);
}

Vector3f RotateTowards(const Vector3f& from, const Vector3f& to, float maxAngle, float maxMagnitude)
{
	float fromLength = Magnitude(from);
	float toLength = Magnitude(to);
	if (fromLength <= 0.00001f || toLength <= 0.00001f)
		return MoveTowards(from, to, maxMagnitude);

	Vector3f a = from / fromLength;
	Vector3f b = to / toLength;
	float d = Dot(a, b);
	// Same direction: there is nothing to turn, so only the length moves.
	if (d > 1.0f - Vector3f::epsilon)
		return MoveTowards(from, to, maxMagnitude);

	Vector3f axis;
	float angle;
	if (d < -1.0f + Vector3f::epsilon)
	{
		// Opposite directions: any perpendicular axis will do; the full
		// maxAngle is used, even beyond pi.
		axis = OrthoNormalVectorFast(a);
		angle = maxAngle;
	}
	else
	{
		axis = Normalize(Cross(a, b));
		// d lies strictly inside (-1, 1) here, so acos is defined; the turn is capped at maxAngle.
		angle = std::min(std::acos(d), maxAngle);
	}

	Matrix3x3f m;
	m.SetAxisAngle(axis, angle);
	return m.MultiplyVector3(a) * ClampedMove(fromLength, toLength, maxMagnitude);
}

Vector3f Slerp(const Vector3f& from, const Vector3f& to, float t)
{
	float fromLength = Magnitude(from);
	float toLength = Magnitude(to);
	if (fromLength < 0.00001f || toLength < 0.00001f)
		return Lerp(from, to, t);

	float d = Dot(from, to) / (fromLength * toLength);
	if (d > 0.99999f)
		return Lerp(from, to, t);

	Vector3f direction = from / fromLength;
	Vector3f axis;
	float angle;
	if (d < -0.99999f)
	{
		axis = OrthoNormalVectorFast(direction);
		// Opposite directions: a half turn is reached at t = 1, about an arbitrary perpendicular
		// axis.
		angle = t * kPI;
	}
	else
	{
		axis = Normalize(Cross(from, to));
		angle = std::acos(d) * t;
	}

	Matrix3x3f m;
	m.SetAxisAngle(axis, angle);
	// The length blends linearly: lengths 2 and 4 at t = 0.5 give 3.
	return m.MultiplyVector3(direction) * (fromLength * (1.0f - t) + toLength * t);
}
