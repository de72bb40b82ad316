#pragma once
// Rotation quaternion (x, y, z, w), w last; the identity is (0, 0, 0, 1).
// Operations that take a rotation expect a unit quaternion and do not check.
#include <cmath>
#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

class Quaternionf
{
public:
	float x, y, z, w;

	constexpr Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
	constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

	static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }
	float* GetPtr() { return &x; }
	const float* GetPtr() const { return &x; }

	void Set(float inX, float inY, float inZ, float inW) { x = inX; y = inY; z = inZ; w = inW; }

	// this = this * rhs (rhs is applied first).
	Quaternionf& operator*=(const Quaternionf& rhs);
	Quaternionf& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
	Quaternionf& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
	Quaternionf& operator+=(const Quaternionf& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
	Quaternionf& operator-=(const Quaternionf& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }

	Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }

	bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
	bool operator!=(const Quaternionf& q) const { return !(*this == q); }

	template<class TransferFunction> void Transfer(TransferFunction& transfer);
	static const char* GetTypeString() { return "Quaternionf"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
};

template<class TransferFunction>
void Quaternionf::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(x, "x");
	transfer.Transfer(y, "y");
	transfer.Transfer(z, "z");
	transfer.Transfer(w, "w");
}

// The Hamilton product lhs * rhs: applied to a vector, rhs acts first.
inline Quaternionf operator*(const Quaternionf& l, const Quaternionf& r)
{
	return Quaternionf(
		l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
		l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
		l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
		l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z);
}

inline Quaternionf& Quaternionf::operator*=(const Quaternionf& rhs)
{
	*this = *this * rhs;
	return *this;
}

inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator*(float s, const Quaternionf& q) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }
inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }

// Four-component dot product.
inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
// Divides all four components by the length; no check for zero.
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
// The normalized quaternion, or the identity when its length is below
// Vector3f::epsilon (a zero quaternion has no direction to keep).
inline Quaternionf NormalizeSafe(const Quaternionf& q)
{
	const float length = Magnitude(q);
	if (length < Vector3f::epsilon)
		return Quaternionf::identity();
	return q / length;
}
// The rotation by angle radians about axis: (axis * sin(angle / 2),
// cos(angle / 2)). The axis is not normalized here.
inline Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
	const float s = std::sin(angle * 0.5f);
	return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}
// (-x, -y, -z, w): the inverse rotation of a unit quaternion.
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }

// Rotates v by the unit quaternion q; equals QuaternionToMatrix(q) * v.
inline Vector3f operator*(const Quaternionf& q, const Vector3f& v)
{
	float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
	float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
	float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
	float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
	return Vector3f(
		(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
		(xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
		(xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}

// Normalized linear interpolation along the shorter arc: toward -q2 when the
// dot product is negative. t is not clamped.
inline Quaternionf Lerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
	Quaternionf r;
	if (Dot(q1, q2) < 0.0f)
		r = q1 + t * (-q2 - q1);
	else
		r = q1 + t * (q2 - q1);
	return Normalize(r);
}

// Spherical interpolation along the shorter arc; near-parallel inputs
// (dot >= 0.95) fall back to Lerp. t is not clamped.
Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t);

// Euler angles (radians) denote the rotation qy * qx * qz: about z first,
// then x, then y, all about the fixed axes.
Quaternionf EulerToQuaternion(const Vector3f& euler);
// Angles in [-0.0001, 2*pi - 0.0001].
Vector3f QuaternionToEuler(const Quaternionf& q);

// The rotation matrix of a unit quaternion. The 4x4 form has zero
// translation and bottom row (0, 0, 0, 1).
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m);
// The trace method; the result is normalized (no check for zero).
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);

// The rotation turning unit vector from into unit vector to.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
// As above for vectors of any length; identity when either is shorter than
// Vector3f::epsilon.
Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to);

// The rotation whose z axis points along view and whose y axis is as close to
// up as possible. Returns false and leaves the output untouched when view is
// too short or parallel to up.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* m);
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* q);
