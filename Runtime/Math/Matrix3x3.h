#pragma once
// 3x3 float matrix, column-major: row r, column c at index r + 3c. Vectors
// are columns multiplied on the right (M * v).
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
	float m_Data[9];

	// The identity.
	Matrix3x3f() { SetIdentity(); }
	// Elements given row by row: mRC is row R, column C.
	Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
	// The upper-left 3x3 of m.
	explicit Matrix3x3f(const Matrix4x4f& m);

	float& Get(int row, int column) { return m_Data[row + column * 3]; }
	const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
	float& operator()(int row, int column) { return m_Data[row + column * 3]; }
	const float& operator()(int row, int column) const { return m_Data[row + column * 3]; }
	float* GetPtr() { return m_Data; }
	const float* GetPtr() const { return m_Data; }

	// this = this * rhs.
	Matrix3x3f& operator*=(const Matrix3x3f& rhs);

	Vector3f MultiplyVector3(const Vector3f& v) const
	{
		return Vector3f(
			m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
			m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
			m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
	}

	// In place.
	Matrix3x3f& Transpose();
	// Inverts in place; on failure (singular matrix) every element is 0 and
	// the result is false.
	bool Invert();
	// Inverse, then transpose; the inverse's flag is ignored.
	void InvertTranspose();

	Matrix3x3f& SetIdentity()
	{
		for (int i = 0; i < 9; ++i)
			m_Data[i] = 0.0f;
		m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
		return *this;
	}
	// Diagonal (v.x, v.y, v.z).
	Matrix3x3f& SetScale(const Vector3f& v);
	// Columns x, y, z.
	Matrix3x3f& SetOrthoNormalBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
	// Rows x, y, z (the inverse of the above for an orthonormal basis).
	Matrix3x3f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
	// Rotation by angle radians about the unit axis (not normalized here).
	Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
	// The rotation turning unit vector from into unit vector to.
	Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
};

// The rotation about the unit axis (x, y, z) by angle radians, into m.
void GetRotMatrixNormVec(float* m, const Vector3f& axis, float angle);

// Builds mtx (mtx[r][c] = row r, column c) turning unit vector from into unit
// vector to (Moller and Hughes, 1999).
void fromToRotation(const float from[3], const float to[3], float mtx[3][3]);

// Each angle below -0.0001 gets 2*pi added, each above 2*pi - 0.0001 gets it
// subtracted (once; inputs are expected within [-pi, pi] or so).
void MakePositive(Vector3f& euler);

// Euler angles (radians; about z, then x, then y) of the rotation m, made
// positive. Returns false at the poles (|m(1,2)| >= 0.999), where z is 0.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out);
