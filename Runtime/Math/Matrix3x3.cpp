/*
 * Implements the out-of-line Matrix3x3f members and the rotation helpers they use, on column-major
 * storage. Inversion goes through a widened 4x4 matrix and the 4x4 inverter. Axis-angle and
 * from-to rotations are built by free functions and copied in. MatrixToEuler reads the angles back
 * and wraps them with MakePositive.
 */
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/FloatConversion.h"
#include <utility>

Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	Get(0, 0) = m00; Get(0, 1) = m01; Get(0, 2) = m02;
	Get(1, 0) = m10; Get(1, 1) = m11; Get(1, 2) = m12;
	Get(2, 0) = m20; Get(2, 1) = m21; Get(2, 2) = m22;
}

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
	for (int c = 0; c < 3; ++c)
		for (int r = 0; r < 3; ++r)
			Get(r, c) = m.Get(r, c);
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& rhs)
{
	// The copy keeps the old row r intact while that row is overwritten column by column.
	Matrix3x3f lhs = *this;
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			Get(r, c) = lhs.Get(r, 0) * rhs.Get(0, c) + lhs.Get(r, 1) * rhs.Get(1, c) + lhs.Get(r, 2) * rhs.Get(2, c);
	return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
	// Swapping the three off-diagonal pairs transposes the matrix. The diagonal stays.
	std::swap(Get(0, 1), Get(1, 0));
	std::swap(Get(0, 2), Get(2, 0));
	std::swap(Get(1, 2), Get(2, 1));
	return *this;
}

bool Matrix3x3f::Invert()
{
	Matrix4x4f wide(*this);
	// The same buffer is passed as input and output.
	bool success = InvertMatrix4x4_Full(wide.m_Data, wide.m_Data);
	*this = Matrix3x3f(wide); // all zeros after a failure
	return success;
}

void Matrix3x3f::InvertTranspose()
{
	// A singular matrix becomes all zeros, and it stays zero after the transpose.
	Invert();
	Transpose();
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& v)
{
	// Clears the whole matrix first, so nothing of the previous value survives off the diagonal.
	for (int i = 0; i < 9; ++i)
		m_Data[i] = 0.0f;
	Get(0, 0) = v.x;
	Get(1, 1) = v.y;
	Get(2, 2) = v.z;
	return *this;
}

Matrix3x3f& Matrix3x3f::SetOrthoNormalBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
	for (int r = 0; r < 3; ++r)
	{
		// x, y and z go into columns 0, 1 and 2.
		Get(r, 0) = x[r];
		Get(r, 1) = y[r];
		Get(r, 2) = z[r];
	}
	return *this;
}

Matrix3x3f& Matrix3x3f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
	for (int c = 0; c < 3; ++c)
	{
		// Each vector becomes a row: the transpose of SetOrthoNormalBasis.
		Get(0, c) = x[c];
		Get(1, c) = y[c];
		Get(2, c) = z[c];
	}
	return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
	// Writes straight into m_Data, which uses the same r + 3c layout the helper fills.
	GetRotMatrixNormVec(m_Data, axis, angle);
	return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
	float mtx[3][3];
	// The helper fills mtx[row][column], so each element is copied into the column-major slot.
	fromToRotation(from.GetPtr(), to.GetPtr(), mtx);
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			Get(r, c) = mtx[r][c];
	return *this;
}

void GetRotMatrixNormVec(float* m, const Vector3f& axis, float angle)
{
	float x = axis.x, y = axis.y, z = axis.z;
	float c = std::cos(angle);
	float s = std::sin(angle);
	float t = 1.0f - c;
	// Column-major 3x3: element (r, c) at r + 3c.
	m[0] = c + x * x * t;
	m[1] = x * y * t + z * s;
	m[2] = x * z * t - y * s;
	m[3] = x * y * t - z * s;
	m[4] = c + y * y * t;
	m[5] = y * z * t + x * s;
	m[6] = x * z * t + y * s;
	m[7] = y * z * t - x * s;
	m[8] = c + z * z * t;
}

void fromToRotation(const float from[3], const float to[3], float mtx[3][3])
{
	const Vector3f f(from);
	const Vector3f v2(to);
	// e is a float; the thresholds are compared in double precision.
	float e = Dot(f, v2);

	// The vectors are nearly parallel: identity.
	if (e > 0.999999)
	{
		for (int r = 0; r < 3; ++r)
			for (int c = 0; c < 3; ++c)
				mtx[r][c] = r == c ? 1.0f : 0.0f;
	}
	else if (e < -0.999999)
	{
		// Nearly opposite: rotate by 180 degrees about an axis perpendicular
		// to from, built from whichever of two candidates is not degenerate.
		Vector3f left(0.0f, f.z, -f.y);
		// left is zero when from lies along x, for example (1, 0, 0). Then the second candidate,
		// (0, 0, 1), is used.
		if (Dot(left, left) < 0.000001)
			left = Vector3f(-f.z, 0.0f, f.x);
		left = Normalize(left);
		Vector3f up = Cross(left, f);

		// mtx = up * up^T - from * from^T - left * left^T
		for (int r = 0; r < 3; ++r)
			for (int c = r; c < 3; ++c)
			{
				// The matrix is symmetric, so only the upper triangle is computed and mirrored.
				float value = up[r] * up[c] - f[r] * f[c] - left[r] * left[c];
				mtx[r][c] = value;
				mtx[c][r] = value;
			}
	}
	else
	{
		Vector3f v = Cross(f, v2);
		// For unit vectors |v|^2 = 1 - e^2, so h = 1 / (1 + e). From (1, 0, 0) to (0, 1, 0): e =
		// 0, v = (0, 0, 1), h = 1, and column 0 becomes (0, 1, 0).
		float h = static_cast<float>((1.0 - e) / Dot(v, v));
		mtx[0][0] = e + h * v.x * v.x;
		mtx[0][1] = h * v.x * v.y - v.z;
		mtx[0][2] = h * v.x * v.z + v.y;
		mtx[1][0] = h * v.x * v.y + v.z;
		mtx[1][1] = e + h * v.y * v.y;
		mtx[1][2] = h * v.y * v.z - v.x;
		mtx[2][0] = h * v.x * v.z - v.y;
		mtx[2][1] = h * v.y * v.z + v.x;
		mtx[2][2] = e + h * v.z * v.z;
	}
}

void MakePositive(Vector3f& euler)
{
	const float kNegativeFlip = -0.0001f;
	const float kPositiveFlip = 6.2830853f; // 2*pi - 0.0001
	const float kTwoPI = 6.2831855f;
	for (int i = 0; i < 3; ++i)
	{
		// For example, -pi/2 becomes 4.7124, while -0.00005 is left alone.
		if (euler[i] < kNegativeFlip)
			euler[i] += kTwoPI;
		else if (euler[i] > kPositiveFlip)
			euler[i] -= kTwoPI;
	}
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out)
{
	float m12 = m.Get(1, 2);
	if (m12 < 0.999f && m12 > -0.999f)
	{
		// For the identity, m12 = 0 and every angle is atan2(0, 1) or asin(0), which gives 0.
		out.x = std::asin(-m12);
		out.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
		out.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
		MakePositive(out);
		return true;
	}
	// At a pole only y + z (or y - z) is determined: z is taken as 0.
	if (m12 <= -0.999f)
	{
		// m12 near -1 gives x = +pi/2, and only y is recovered from row 0.
		out.x = kHalfPI;
		out.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
	}
	else
	{
		out.x = -kHalfPI;
		out.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
	}
	out.z = 0.0f;
	MakePositive(out);
	return false;
}
