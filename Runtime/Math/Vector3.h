#pragma once
// Three-component float vector: plain value, copied by value. Vectors are
// columns: matrices multiply them on the right (M * v).
#include <cmath>
#include "Runtime/Math/FloatConversion.h"

class Vector3f
{
public:
	float x, y, z;

	constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
	constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
	explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }
	float* GetPtr() { return &x; }
	const float* GetPtr() const { return &x; }

	void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }

	Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
	Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
	Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
	// A true division of each component (not a multiplication by 1/s).
	Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

	Vector3f operator-() const { return Vector3f(-x, -y, -z); }

	bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
	bool operator!=(const Vector3f& v) const { return !(*this == v); }

	template<class TransferFunction> void Transfer(TransferFunction& transfer);
	static const char* GetTypeString() { return "Vector3f"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }

	static const float epsilon; // 0.00001, the tolerance of every length test below
	static const float infinity; // +inf
	static const Vector3f infinityVec;
	static const Vector3f zero;
	static const Vector3f one;
	static const Vector3f xAxis;
	static const Vector3f yAxis;
	static const Vector3f zAxis;
};

template<class TransferFunction>
void Vector3f::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(x, "x");
	transfer.Transfer(y, "y");
	transfer.Transfer(z, "z");
}

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
	return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Component-wise product.
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// Each component divided by the length; no check for a zero vector.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
// v times FastInvSqrt of its squared length: a zero vector stays zero.
inline Vector3f NormalizeFast(const Vector3f& v) { return v * FastInvSqrt(SqrMagnitude(v)); }
// The vector divided by its length, or the zero vector when the length is
// not above epsilon (0.00001).
inline Vector3f NormalizeSafe(const Vector3f& v)
{
	const float length = Magnitude(v);
	return length > Vector3f::epsilon ? v / length : Vector3f::zero;
}
// a * (1 - t) + b * t, component by component; t is not clamped.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a * (1.0f - t) + b * t; }

// Component-wise minimum and maximum.
inline Vector3f min(const Vector3f& a, const Vector3f& b)
{
	return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f max(const Vector3f& a, const Vector3f& b)
{
	return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

// InverseSafe of each component: 1 / c, or 0 where |c| is not above 0.00001.
inline Vector3f InverseSafe(const Vector3f& v)
{
	return Vector3f(std::fabs(v.x) > 0.00001f ? 1.0f / v.x : 0.0f, std::fabs(v.y) > 0.00001f ? 1.0f / v.y : 0.0f, std::fabs(v.z) > 0.00001f ? 1.0f / v.z : 0.0f);
}

// Moves the scalar from toward to by at most maxDelta (maxDelta >= 0).
inline float ClampedMove(float from, float to, float maxDelta)
{
	float delta = to - from;
	if (delta > 0.0f)
		return from + (maxDelta < delta ? maxDelta : delta);
	return from - (maxDelta < -delta ? maxDelta : -delta);
}

// A unit vector perpendicular to n (n need not be unit length; a zero n
// gives NaNs).
Vector3f OrthoNormalVectorFast(const Vector3f& n);

// Moves from toward to by at most maxDistance; reaches to exactly when it is
// within maxDistance.
Vector3f MoveTowards(const Vector3f& from, const Vector3f& to, float maxDistance);

// Makes *u unit length and *v unit length and perpendicular to *u.
void OrthoNormalize(Vector3f* u, Vector3f* v);
// As above, and makes *w unit length and perpendicular to both.
void OrthoNormalize(Vector3f* u, Vector3f* v, Vector3f* w);

// Turns the direction of from toward that of to by at most maxAngle radians
// and moves its length toward that of to by at most maxMagnitude.
Vector3f RotateTowards(const Vector3f& from, const Vector3f& to, float maxAngle, float maxMagnitude);

// Spherical interpolation of direction and linear interpolation of length;
// t is not clamped.
Vector3f Slerp(const Vector3f& from, const Vector3f& to, float t);
