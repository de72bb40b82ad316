// The native side of the internal calls of the math value types
// (VorlanEngine.Vector3, Quaternion, Matrix4x4, Bounds, Mathf): each forwards
// to the engine's math; the axis-angle conversions, the look rotation with
// its fallback and the closest power of two are computed here.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PerlinNoise.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kPi = 3.14159265358979323846f;

// 0 below 0, 1 above 1; NaN passes through.
float Clamp01(float t)
{
	if (t < 0.0f)
		return 0.0f;
	if (t > 1.0f)
		return 1.0f;
	return t;
}

// The rotation of angle radians about the axis, which need not be unit
// length; the identity for an axis of (nearly) zero length.
Quaternionf AxisAngleToQuaternionSafe(const Vector3f& axis, float angle)
{
	const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
	if (!(length > 1e-6f))
		return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
	const float half = angle * 0.5f;
	const float s = std::sin(half) / length;
	return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

// The angle (radians, 0..2 pi) and the unit axis of a normalised rotation.
// A w that rounding left just outside -1..1 counts as -1 or 1, and where the
// axis is undefined (no rotation, or a whole turn) it is the x axis.
void QuaternionToAxisAngle(const Quaternionf& q, Vector3f* axis, float* angle)
{
	const float w = q.w > 1.0f ? 1.0f : (q.w < -1.0f ? -1.0f : q.w);
	*angle = 2.0f * std::acos(w);
	const float sineSquared = 1.0f - w * w;
	if (std::fabs(*angle) < 1e-6f || !(sineSquared > 0.0f))
	{
		*axis = Vector3f::xAxis;
		return;
	}
	const float s = 1.0f / std::sqrt(sineSquared);
	*axis = Vector3f(q.x * s, q.y * s, q.z * s);
}
}

// Vector3

void Vector3_CUSTOM_Internal_OrthoNormalize2(Vector3f* a, Vector3f* b)
{
	OrthoNormalize(a, b);
}

void Vector3_CUSTOM_Internal_OrthoNormalize3(Vector3f* a, Vector3f* b, Vector3f* c)
{
	OrthoNormalize(a, b, c);
}

Vector3f Vector3_CUSTOM_RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta)
{
	return RotateTowards(current, target, maxRadiansDelta, maxMagnitudeDelta);
}

Vector3f Vector3_CUSTOM_Slerp(const Vector3f& from, const Vector3f& to, float t)
{
	return Slerp(from, to, Clamp01(t));
}

// Quaternion

Quaternionf Quaternion_CUSTOM_AngleAxis(float angle, const Vector3f& axis)
{
	return AxisAngleToQuaternionSafe(axis, angle / 360.0f * 2.0f * kPi);
}

Quaternionf Quaternion_CUSTOM_AxisAngle(const Vector3f& axis, float angle)
{
	return AxisAngleToQuaternionSafe(axis, angle);
}

Quaternionf Quaternion_CUSTOM_FromToRotation(const Vector3f& fromDirection, const Vector3f& toDirection)
{
	return FromToQuaternionSafe(fromDirection, toDirection);
}

Quaternionf Quaternion_CUSTOM_Internal_FromEulerRad(const Vector3f& euler)
{
	return EulerToQuaternion(euler);
}

Vector3f Quaternion_CUSTOM_Internal_ToEulerRad(const Quaternionf& rotation)
{
	return QuaternionToEuler(NormalizeSafe(rotation));
}

void Quaternion_CUSTOM_Internal_ToAxisAngleRad(const Quaternionf& q, Vector3f* axis, float* angle)
{
	QuaternionToAxisAngle(NormalizeSafe(q), axis, angle);
}

// The conjugate: the inverse of a unit quaternion (not divided by the
// squared length).
Quaternionf Quaternion_CUSTOM_Inverse(const Quaternionf& rotation)
{
	return Quaternionf(-rotation.x, -rotation.y, -rotation.z, rotation.w);
}

Quaternionf Quaternion_CUSTOM_Slerp(const Quaternionf& from, const Quaternionf& to, float t)
{
	return Slerp(from, to, Clamp01(t));
}

Quaternionf Quaternion_CUSTOM_Lerp(const Quaternionf& from, const Quaternionf& to, float t)
{
	return Lerp(from, to, Clamp01(t));
}

// Looking along forward with upwards up; when up is parallel to forward
// (or otherwise unusable) the rotation that turns z onto forward, and for a
// zero forward the identity, logged.
Quaternionf Quaternion_CUSTOM_LookRotation(const Vector3f& forward, const Vector3f& upwards)
{
	Quaternionf result(0.0f, 0.0f, 0.0f, 1.0f);
	if (LookRotationToQuaternion(forward, upwards, &result))
		return result;
	if (Magnitude(forward) > Vector3f::epsilon)
	{
		Matrix3x3f m;
		m.SetFromToRotation(Vector3f::zAxis, Normalize(forward));
		MatrixToQuaternion(m, result);
		return result;
	}
	LogString("Look rotation viewing vector is zero");
	return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

// Matrix4x4

// All zero for a singular matrix.
Matrix4x4f Matrix4x4_CUSTOM_Inverse(const Matrix4x4f& m)
{
	Matrix4x4f result = m;
	InvertMatrix4x4_Full(result.GetPtr(), result.GetPtr());
	return result;
}

MonoBoolean Matrix4x4_CUSTOM_Invert(const Matrix4x4f& inMatrix, Matrix4x4f* dest)
{
	return InvertMatrix4x4_Full(inMatrix.GetPtr(), dest->GetPtr()) ? 1 : 0;
}

Matrix4x4f Matrix4x4_CUSTOM_Transpose(const Matrix4x4f& m)
{
	Matrix4x4f result = m;
	result.Transpose();
	return result;
}

MonoBoolean Matrix4x4_Get_Custom_PropIsIdentity(const Matrix4x4f* self)
{
	return self->IsIdentity(Vector3f::epsilon) ? 1 : 0;
}

Matrix4x4f Matrix4x4_CUSTOM_Perspective(float fov, float aspect, float zNear, float zFar)
{
	Matrix4x4f result;
	result.SetPerspective(fov, aspect, zNear, zFar);
	return result;
}

Matrix4x4f Matrix4x4_CUSTOM_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
	Matrix4x4f result;
	result.SetOrtho(left, right, bottom, top, zNear, zFar);
	return result;
}

Matrix4x4f Matrix4x4_CUSTOM_TRS(const Vector3f& pos, const Quaternionf& q, const Vector3f& s)
{
	Matrix4x4f result;
	result.SetTRS(pos, q, s);
	return result;
}

// Bounds

MonoBoolean Bounds_CUSTOM_Internal_Contains(const AABB& m, const Vector3f& point)
{
	return m.IsInside(point) ? 1 : 0;
}

float Bounds_CUSTOM_Internal_SqrDistance(const AABB& m, const Vector3f& point)
{
	return CalculateSqrDistance(point, m);
}

MonoBoolean Bounds_CUSTOM_Internal_IntersectRay(const Ray& ray, const AABB& bounds, float* distance)
{
	return IntersectRayAABB(ray, bounds, distance) ? 1 : 0;
}

// Mathf

// The power of two nearest to the value's 32-bit pattern taken as unsigned;
// halfway goes up (6 gives 8), 0 gives 0.
int Mathf_CUSTOM_ClosestPowerOfTwo(int value)
{
	const uint32_t v = static_cast<uint32_t>(value);
	uint32_t next = v - 1;
	next |= next >> 16;
	next |= next >> 8;
	next |= next >> 4;
	next |= next >> 2;
	next |= next >> 1;
	next += 1;
	const uint32_t previous = next >> 1;
	return static_cast<int>(v - previous < next - v ? previous : next);
}

float Mathf_CUSTOM_PerlinNoise(float x, float y)
{
	return PerlinNoise::NoiseNormalized(x, y);
}
