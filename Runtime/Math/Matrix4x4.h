#pragma once
// 4x4 float matrix, column-major: row r, column c at index r + 4c. Vectors are
// columns; column 3 (indices 12, 13, 14) is the translation and the bottom
// row (3, 7, 11, 15) is (0, 0, 0, 1) for affine matrices. Points transform as
// M * (x, y, z, 1), directions as M * (x, y, z, 0).
#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Quaternionf;

class Matrix4x4f
{
public:
	float m_Data[16];

	// The identity.
	Matrix4x4f() { SetIdentity(); }
	// Sixteen floats in the column-major layout above.
	explicit Matrix4x4f(const float data[16]);
	// The 3x3 in the upper-left, zero translation, bottom row (0, 0, 0, 1).
	explicit Matrix4x4f(const Matrix3x3f& m);

	float& Get(int row, int column) { return m_Data[row + column * 4]; }
	const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
	float& operator()(int row, int column) { return m_Data[row + column * 4]; }
	const float& operator()(int row, int column) const { return m_Data[row + column * 4]; }
	float* GetPtr() { return m_Data; }
	const float* GetPtr() const { return m_Data; }

	// this = this * rhs, the full 4x4 product.
	Matrix4x4f& operator*=(const Matrix4x4f& rhs);

	// The upper three rows of M * (v, 1).
	Vector3f MultiplyPoint3(const Vector3f& v) const
	{
		return Vector3f(
			m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
			m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
			m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
	}
	void MultiplyPoint3(const Vector3f& v, Vector3f& output) const { output = MultiplyPoint3(v); }
	// The upper-left 3x3 times v.
	Vector3f MultiplyVector3(const Vector3f& v) const
	{
		return Vector3f(
			m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
			m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
			m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
	}
	void MultiplyVector3(const Vector3f& v, Vector3f& output) const { output = MultiplyVector3(v); }
	// M * (v, 1) divided by its w; (0, 0, 0) and false when |w| <= 1e-7.
	bool PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& output) const;

	// R^T * (p - t) and R^T * v, R the upper-left 3x3 and t the translation:
	// exact inverses only when R is a pure rotation (not checked).
	Vector3f InverseMultiplyPoint3Affine(const Vector3f& p) const;
	Vector3f InverseMultiplyVector3Affine(const Vector3f& v) const;

	Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
	// Writes the translation column only.
	void SetPosition(const Vector3f& v) { m_Data[12] = v.x; m_Data[13] = v.y; m_Data[14] = v.z; }
	// Column 2.
	Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }

	// In place.
	Matrix4x4f& Transpose();
	// True when every element differs from the identity's by less than threshold.
	bool IsIdentity(float threshold = 0.00001f) const;

	// Builders: each overwrites every element unless said otherwise.
	Matrix4x4f& SetIdentity()
	{
		for (int i = 0; i < 16; ++i)
			m_Data[i] = 0.0f;
		m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
		return *this;
	}
	// Diagonal (v.x, v.y, v.z, 1).
	Matrix4x4f& SetScale(const Vector3f& v);
	// Identity with column 3 = v.
	Matrix4x4f& SetTranslate(const Vector3f& v);
	// this = this * diag(v, 1) (modifies columns 0 to 2 only).
	Matrix4x4f& Scale(const Vector3f& v);
	// this = this * T(v) (modifies column 3 only).
	Matrix4x4f& Translate(const Vector3f& v);
	// Rows x, y, z; zero translation, bottom row (0, 0, 0, 1).
	Matrix4x4f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
	// T(t) * R(q).
	Matrix4x4f& SetTR(const Vector3f& t, const Quaternionf& q);
	// T(t) * R(q) * S(s).
	Matrix4x4f& SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s);
	// (T(t) * R(q))^-1 = R(conjugate q) * T(-t).
	Matrix4x4f& SetTRInverse(const Vector3f& t, const Quaternionf& q);
	// OpenGL projection (looks down -z, clip z in [-1, 1]); fieldOfView is the
	// vertical angle in degrees.
	Matrix4x4f& SetPerspective(float fieldOfView, float aspect, float zNear, float zFar);
	// OpenGL orthographic projection.
	Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

	// Stored row by row ("e00", "e01", ... "e33"), unlike its memory order,
	// hence not block-readable.
	template<class TransferFunction> void Transfer(TransferFunction& transfer);
	static const char* GetTypeString() { return "Matrix4x4f"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

template<class TransferFunction>
void Matrix4x4f::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(Get(0, 0), "e00");
	transfer.Transfer(Get(0, 1), "e01");
	transfer.Transfer(Get(0, 2), "e02");
	transfer.Transfer(Get(0, 3), "e03");
	transfer.Transfer(Get(1, 0), "e10");
	transfer.Transfer(Get(1, 1), "e11");
	transfer.Transfer(Get(1, 2), "e12");
	transfer.Transfer(Get(1, 3), "e13");
	transfer.Transfer(Get(2, 0), "e20");
	transfer.Transfer(Get(2, 1), "e21");
	transfer.Transfer(Get(2, 2), "e22");
	transfer.Transfer(Get(2, 3), "e23");
	transfer.Transfer(Get(3, 0), "e30");
	transfer.Transfer(Get(3, 1), "e31");
	transfer.Transfer(Get(3, 2), "e32");
	transfer.Transfer(Get(3, 3), "e33");
}

// The full 4x4 product lhs * rhs.
Matrix4x4f operator*(const Matrix4x4f& lhs, const Matrix4x4f& rhs);

// out[i] = m.MultiplyPoint3(in[i]) for i < count.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// out[i] = (upper-left 3x3 of m) * in[i] for i < count.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);

// Gauss-Jordan inverse with partial pivoting of any invertible matrix (16
// floats, column-major; in and out may be the same array). On failure out is
// all zeros and the result is false.
bool InvertMatrix4x4_Full(const float* in, float* out);
// Inverse of an affine matrix. Writes the upper 3x4 of out only (the caller
// provides the bottom row); on failure (det^2 < 1e-25) all sixteen elements
// are 0 and the result is false. in and out may be the same array.
bool InvertMatrix4x4_General3D(const float* in, float* out);
