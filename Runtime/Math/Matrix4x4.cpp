/*
 * Implements the out-of-line operations of the column-major 4x4 float matrix: products, inverse
 * transforms, in-place edits, builders for scale, translation, rotation and projections, batch
 * transforms and two inverse routines. The builders start from SetIdentity, a zero fill or
 * QuaternionToMatrix and then overwrite parts, so the translation is written after the rotation
 * that would otherwise reset it. The two free inverse functions take raw 16-float arrays, accept
 * one array as both input and output, and zero the output on failure.
 */
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/FloatConversion.h"
#include <cstring>
#include <utility>

Matrix4x4f::Matrix4x4f(const float data[16])
{
	std::memcpy(m_Data, data, sizeof(m_Data));
}

// Writes all sixteen elements: nine from m, the three below and the three beside the 3x3 block as
// zero, then (3, 3) = 1.
Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
	for (int c = 0; c < 3; ++c)
	{
		for (int r = 0; r < 3; ++r)
			Get(r, c) = m.Get(r, c);
		Get(3, c) = 0.0f;
		Get(c, 3) = 0.0f;
	}
	Get(3, 3) = 1.0f;
}

// Every element is a full row-times-column sum over four terms, so no (0, 0, 0, 1) bottom row is
// assumed and projective matrices multiply correctly.
Matrix4x4f operator*(const Matrix4x4f& lhs, const Matrix4x4f& rhs)
{
	Matrix4x4f result;
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			result(r, c) = lhs.Get(r, 0) * rhs.Get(0, c) + lhs.Get(r, 1) * rhs.Get(1, c) + lhs.Get(r, 2) * rhs.Get(2, c) + lhs.Get(r, 3) * rhs.Get(3, c);
	return result;
}

// The product is built in a separate local before assignment, so m *= m reads only unchanged
// elements.
Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& rhs)
{
	*this = *this * rhs;
	return *this;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& output) const
{
	Vector3f p = MultiplyPoint3(v);
	// w is the fourth row of M * (v, 1), read from indices 3, 7, 11 and 15; for a SetPerspective
	// matrix it equals -v.z, so a point at the eye gives w = 0 and the call fails.
	float w = m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15];
	if (std::fabs(w) > 1.0e-7f)
	{
		output = Vector3f(p.x / w, p.y / w, p.z / w);
		return true;
	}
	output = Vector3f(0.0f, 0.0f, 0.0f);
	return false;
}

Vector3f Matrix4x4f::InverseMultiplyPoint3Affine(const Vector3f& p) const
{
	// The translation is removed first, then the rotation, because (T R)^-1 = R^-1 T^-1.
	return InverseMultiplyVector3Affine(p - GetPosition());
}

Vector3f Matrix4x4f::InverseMultiplyVector3Affine(const Vector3f& v) const
{
	// R^T * v: the dot product of v with each column of R.
	return Vector3f(
		m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
		m_Data[4] * v.x + m_Data[5] * v.y + m_Data[6] * v.z,
		m_Data[8] * v.x + m_Data[9] * v.y + m_Data[10] * v.z);
}

Matrix4x4f& Matrix4x4f::Transpose()
{
	// c starts at r + 1 so each off-diagonal pair is swapped once; visiting both triangles would
	// swap every pair back.
	for (int r = 0; r < 4; ++r)
		for (int c = r + 1; c < 4; ++c)
			std::swap(Get(r, c), Get(c, r));
	return *this;
}

bool Matrix4x4f::IsIdentity(float threshold) const
{
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
		{
			float expected = r == c ? 1.0f : 0.0f;
			// Written as a negated less-than so that a difference equal to the threshold fails,
			// and so does a NaN element.
			if (!(std::fabs(Get(r, c) - expected) < threshold))
				return false;
		}
	return true;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& v)
{
	SetIdentity();
	Get(0, 0) = v.x;
	Get(1, 1) = v.y;
	Get(2, 2) = v.z;
	return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& v)
{
	SetIdentity();
	SetPosition(v);
	return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
	// The bottom row is scaled too, which keeps the result equal to this * diag(v, 1) when the
	// matrix is projective.
	for (int r = 0; r < 4; ++r)
	{
		Get(r, 0) *= v.x;
		Get(r, 1) *= v.y;
		Get(r, 2) *= v.z;
	}
	return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
	// Column 3 gains M * (v, 0) row by row; for the identity and v = (1, 2, 3) it becomes (1, 2,
	// 3, 1).
	for (int r = 0; r < 4; ++r)
		Get(r, 3) += Get(r, 0) * v.x + Get(r, 1) * v.y + Get(r, 2) * v.z;
	return *this;
}

Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
	SetIdentity();
	for (int c = 0; c < 3; ++c)
	{
		Get(0, c) = x[c];
		Get(1, c) = y[c];
		Get(2, c) = z[c];
	}
	return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& t, const Quaternionf& q)
{
	QuaternionToMatrix(q, *this);
	SetPosition(t);
	return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s)
{
	QuaternionToMatrix(q, *this);
	// Scaling column j by the j-th component gives R * S; only rows 0 to 2 change, so the bottom
	// row stays (0, 0, 0, 1).
	for (int r = 0; r < 3; ++r)
	{
		Get(r, 0) *= s.x;
		Get(r, 1) *= s.y;
		Get(r, 2) *= s.z;
	}
	SetPosition(t);
	return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& t, const Quaternionf& q)
{
	QuaternionToMatrix(Conjugate(q), *this);
	// MultiplyVector3 reads the conjugate rotation written on the line above, giving the
	// translation R^-1 * (-t); the two lines cannot swap.
	SetPosition(MultiplyVector3(-t));
	return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fieldOfView, float aspect, float zNear, float zFar)
{
	// Half the vertical angle, in radians: 90 degrees gives pi / 4 and a cotangent of 1.
	float halfAngle = ((fieldOfView * 0.5f) / 360.0f) * 2.0f * kPI;
	float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
	// Negative when zNear < zFar; with near 1 and far 3 it is -2, so (2, 2) = 4 / -2 = -2 and (2,
	// 3) = 6 / -2 = -3.
	float deltaZ = zNear - zFar;

	for (int i = 0; i < 16; ++i)
		m_Data[i] = 0.0f;
	Get(0, 0) = cotangent / aspect;
	Get(1, 1) = cotangent;
	Get(2, 2) = (zNear + zFar) / deltaZ;
	Get(2, 3) = (2.0f * zNear * zFar) / deltaZ;
	// Makes clip w equal to -z, the distance in front of an eye looking down -z.
	Get(3, 2) = -1.0f;
	return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
	SetIdentity();
	float deltaX = right - left;
	float deltaY = top - bottom;
	float deltaZ = zFar - zNear;
	// With left -2 and right 6 the scale is 0.25 and the offset -0.5, so x = -2 maps to -1 and x =
	// 6 to 1.
	Get(0, 0) = 2.0f / deltaX;
	Get(0, 3) = -(right + left) / deltaX;
	Get(1, 1) = 2.0f / deltaY;
	Get(1, 3) = -(top + bottom) / deltaY;
	// The minus sign maps z = -zNear to -1 and z = -zFar to +1.
	Get(2, 2) = -2.0f / deltaZ;
	Get(2, 3) = -(zFar + zNear) / deltaZ;
	return *this;
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
	// Each result is computed before it is stored, so in and out may be one array; a count of zero
	// or less writes nothing.
	for (int i = 0; i < count; ++i)
		out[i] = m.MultiplyPoint3(in[i]);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
	for (int i = 0; i < count; ++i)
		out[i] = m.MultiplyVector3(in[i]);
}

bool InvertMatrix4x4_Full(const float* in, float* out)
{
	// Augmented rows [row i of in | row i of the identity], reached through
	// pointers so that pivoting swaps pointers only. Everything is read from
	// in before out is written, so the two may be the same array.
	float rows[4][8];
	float* r[4] = { rows[0], rows[1], rows[2], rows[3] };
	for (int i = 0; i < 4; ++i)
	{
		for (int c = 0; c < 4; ++c)
		{
			// in[i + 4c] is row i, column c of the column-major input.
			rows[i][c] = in[i + 4 * c];
			rows[i][4 + c] = i == c ? 1.0f : 0.0f;
		}
	}

	for (int column = 0; column < 3; ++column)
	{
		// Partial pivoting: bubble the largest magnitude up from the bottom;
		// ties keep the upper row.
		for (int i = 3; i > column; --i)
		{
			// Strict > keeps the upper row on ties; after the sweep r[column] holds the largest
			// magnitude among rows column to 3, e.g. a first column (0, 1, 0, 0) brings row 1 to
			// the top.
			if (std::fabs(r[i][column]) > std::fabs(r[i - 1][column]))
				std::swap(r[i], r[i - 1]);
		}
		const float* pivot = r[column];
		// Only an exact zero fails; a pivot of 1e-13 is accepted and gives a huge finite inverse.
		if (pivot[column] == 0.0f)
		{
			std::memset(out, 0, sizeof(float) * 16);
			return false;
		}

		for (int i = column + 1; i < 4; ++i)
		{
			float factor = r[i][column] / pivot[column];
			// Left-half entries at or before column are left as they are: back substitution reads
			// only the upper triangle.
			for (int c = column + 1; c < 4; ++c)
				r[i][c] -= factor * pivot[c];
			for (int c = 4; c < 8; ++c)
			{
				float s = pivot[c];
				if (s != 0.0f)
					r[i][c] -= factor * s;
			}
		}
	}
	// The loop stops before column 3, so the last pivot gets its own check.
	if (r[3][3] == 0.0f)
	{
		std::memset(out, 0, sizeof(float) * 16);
		return false;
	}

	// Back substitution: normalize each row by its pivot, then remove its
	// column from the rows above.
	for (int i = 3; i >= 0; --i)
	{
		// Only the right half is scaled; the pivot is treated as 1 from here on, which the
		// subtraction below relies on.
		float scale = 1.0f / r[i][i];
		for (int c = 4; c < 8; ++c)
			r[i][c] *= scale;
		for (int above = 0; above < i; ++above)
		{
			// The unscaled entry of the upper row in column i is the multiple of the normalized
			// row i to remove.
			float factor = r[above][i];
			for (int c = 4; c < 8; ++c)
				r[above][c] -= r[i][c] * factor;
		}
	}

	for (int i = 0; i < 4; ++i)
		for (int c = 0; c < 4; ++c)
			out[i + 4 * c] = r[i][4 + c];
	return true;
}

bool InvertMatrix4x4_General3D(const float* inData, float* out)
{
	// Copy first so that in and out may be the same array.
	Matrix4x4f in(inData);

	// The determinant of the upper-left 3x3 with positive and negative triple
	// products summed apart, which loses less precision.
	float positive = 0.0f;
	float negative = 0.0f;
	const float products[6] = {
		in.Get(0, 0) * in.Get(1, 1) * in.Get(2, 2),
		in.Get(1, 0) * in.Get(2, 1) * in.Get(0, 2),
		in.Get(2, 0) * in.Get(0, 1) * in.Get(1, 2),
		-in.Get(2, 0) * in.Get(1, 1) * in.Get(0, 2),
		-in.Get(1, 0) * in.Get(0, 1) * in.Get(2, 2),
		-in.Get(0, 0) * in.Get(2, 1) * in.Get(1, 2),
	};
	for (float t : products)
	{
		if (t >= 0.0f)
			positive += t;
		else
			negative += t;
	}
	float det = positive + negative;
	float detSquared = det * det;
	// Squared and compared in double: |det| below about 3.2e-13 fails, so a scale of 1e-7 (det^2 =
	// 1e-14) passes and 1e-13 (1e-26) does not.
	if (static_cast<double>(detSquared) < 1e-25)
	{
		std::memset(out, 0, sizeof(float) * 16);
		return false;
	}

	auto result = [out](int row, int column) -> float& { return out[row + 4 * column]; };
	// Each entry is a 2x2 cofactor of the upper-left 3x3, transposed and divided by det: the
	// adjugate formula. The translation loop below relies on rows 0 to 2 of R^-1 being complete
	// first.
	result(0, 0) = (in.Get(1, 1) * in.Get(2, 2) - in.Get(2, 1) * in.Get(1, 2)) / det;
	result(0, 1) = -(in.Get(0, 1) * in.Get(2, 2) - in.Get(2, 1) * in.Get(0, 2)) / det;
	result(0, 2) = (in.Get(0, 1) * in.Get(1, 2) - in.Get(1, 1) * in.Get(0, 2)) / det;
	result(1, 0) = -(in.Get(1, 0) * in.Get(2, 2) - in.Get(2, 0) * in.Get(1, 2)) / det;
	result(1, 1) = (in.Get(0, 0) * in.Get(2, 2) - in.Get(2, 0) * in.Get(0, 2)) / det;
	result(1, 2) = -(in.Get(0, 0) * in.Get(1, 2) - in.Get(1, 0) * in.Get(0, 2)) / det;
	result(2, 0) = (in.Get(1, 0) * in.Get(2, 1) - in.Get(2, 0) * in.Get(1, 1)) / det;
	result(2, 1) = -(in.Get(0, 0) * in.Get(2, 1) - in.Get(2, 0) * in.Get(0, 1)) / det;
	result(2, 2) = (in.Get(0, 0) * in.Get(1, 1) - in.Get(1, 0) * in.Get(0, 1)) / det;

	// Translation: -(R^-1 * t).
	for (int r = 0; r < 3; ++r)
		result(r, 3) = -(in.Get(0, 3) * result(r, 0) + in.Get(1, 3) * result(r, 1) + in.Get(2, 3) * result(r, 2));
	return true;
}
