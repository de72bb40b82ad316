/*
 * Holds two floats with component-wise arithmetic, exact comparison, length helpers and a linear
 * blend. Transfer hands x and then y, under those names, to whatever transfer object a caller
 * supplies.
 */
#pragma once
// Two-component float vector: plain value, copied by value.
#include <cmath>

class Vector2f
{
public:
	float x, y;

	constexpr Vector2f() : x(0.0f), y(0.0f) {}
	constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

	// Indexes from the address of x, so x and y must stay adjacent and in this order; only 0 and 1
	// are valid, and nothing checks the index.
	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }

	void Set(float inX, float inY) { x = inX; y = inY; }

	Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
	Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
	Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
	// A true division of each component (not a multiplication by 1/s).
	Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }

	Vector2f operator-() const { return Vector2f(-x, -y); }

	// Exact float comparison with no epsilon; a NaN component makes two vectors unequal.
	bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
	bool operator!=(const Vector2f& v) const { return !(*this == v); }

	template<class TransferFunction> void Transfer(TransferFunction& transfer);
	static const char* GetTypeString() { return "Vector2f"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }

	static const float epsilon; // 0.00001
	static const float infinity; // +inf
	static const Vector2f infinityVec;
	static const Vector2f zero;
	static const Vector2f xAxis;
	static const Vector2f yAxis;
};

template<class TransferFunction>
void Vector2f::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(x, "x");
	transfer.Transfer(y, "y");
}

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
inline Vector2f operator*(const Vector2f& v, float s) { return Vector2f(v.x * s, v.y * s); }
// Gives the same result with the scalar on either side.
inline Vector2f operator*(float s, const Vector2f& v) { return Vector2f(v.x * s, v.y * s); }
// Dividing by 0 gives infinite or NaN components.
inline Vector2f operator/(const Vector2f& v, float s) { return Vector2f(v.x / s, v.y / s); }

inline float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
// Squared length, with no square root, for use in comparisons.
inline float SqrMagnitude(const Vector2f& v) { return Dot(v, v); }
inline float Magnitude(const Vector2f& v) { return std::sqrt(SqrMagnitude(v)); }
// No check for a zero vector.
inline Vector2f Normalize(const Vector2f& v) { return v / Magnitude(v); }
// a * (1 - t) + b * t; t is not clamped.
inline Vector2f Lerp(const Vector2f& a, const Vector2f& b, float t) { return a * (1.0f - t) + b * t; }
