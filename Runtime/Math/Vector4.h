/*
 * Holds four floats laid out in the order x, y, z, w, so GetPtr and operator[] treat them as one
 * array of four. It can be built from a Vector3f plus a w, and it offers component-wise
 * arithmetic, exact equality and a four-term dot product.
 */
#pragma once
// Four-component float vector: plain value, copied by value.
#include "Runtime/Math/Vector3.h"

class Vector4f
{
public:
	float x, y, z, w;

	constexpr Vector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
	constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
	constexpr Vector4f(const Vector3f& v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}

	// Valid indices are 0 to 3, and nothing checks the range.
	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }
	float* GetPtr() { return &x; }
	const float* GetPtr() const { return &x; }

	void Set(float inX, float inY, float inZ, float inW) { x = inX; y = inY; z = inZ; w = inW; }

	Vector4f& operator+=(const Vector4f& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
	Vector4f& operator-=(const Vector4f& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
	Vector4f& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }

	Vector4f operator-() const { return Vector4f(-x, -y, -z, -w); }

	// Exact comparison, so a NaN component makes a vector unequal even to itself.
	bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
	bool operator!=(const Vector4f& v) const { return !(*this == v); }

	// Stored under the type name of Vector3f (files rely on it), with four fields.
	template<class TransferFunction> void Transfer(TransferFunction& transfer);
	static const char* GetTypeString() { return "Vector3f"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
};

// The four fields are transferred in this order under these names, which fixes the stored layout.
template<class TransferFunction>
void Vector4f::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(x, "x");
	transfer.Transfer(y, "y");
	transfer.Transfer(z, "z");
	transfer.Transfer(w, "w");
}

inline Vector4f operator+(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Vector4f operator-(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4f operator*(const Vector4f& v, float s) { return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s); }
inline Vector4f operator*(float s, const Vector4f& v) { return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s); }

// With w = 0 on either side, this equals the three-component Dot of x, y and z.
inline float Dot(const Vector4f& a, const Vector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
