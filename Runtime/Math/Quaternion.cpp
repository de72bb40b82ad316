/*
 * Implements the out-of-line quaternion operations: interpolation, Euler conversion, rotation
 * matrices in 3x3 and 4x4 layouts, from-to and look rotations. Both matrix layouts share one
 * writer parameterized by column stride. FromToQuaternion and LookRotationToQuaternion first build
 * a Matrix3x3f and then convert it with MatrixToQuaternion, which normalizes its result.
 */
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
	// Take the shorter arc: q2 and -q2 are the same rotation.
	float d = Dot(q1, q2);
	Quaternionf q = q2;
	if (d < 0.0f)
	{
		q = -q2;
		d = -d;
	}

	// d >= 0.95 means an angle of at most about 0.32 radians.
	if (d < 0.95f)
	{
		float angle = std::acos(d);
		float s = 1.0f / std::sin(angle);
		// The weights give q1 at t = 0 and q at t = 1.
		return (q1 * std::sin((1.0f - t) * angle) + q * std::sin(t * angle)) * s;
	}
	// Nearly parallel: 1/sin(angle) would lose precision.
	return Lerp(q1, q, t);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
	float hx = euler.x * 0.5f, hy = euler.y * 0.5f, hz = euler.z * 0.5f;
	Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
	Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
	Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
	// Applied to a vector, qz acts first, then qx, then qy.
	return (qy * qx) * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
	Matrix3x3f m;
	QuaternionToMatrix(q, m);
	Vector3f euler;
	MatrixToEuler(m, euler);
	return euler;
}

namespace
{
// Writes the rotation of q into a 3x3 block with the given column stride.
void WriteRotation(const Quaternionf& q, float* m, int stride)
{
	// Column-major: m[0..2] is column 0, m[stride..] column 1, m[2 * stride..] column 2.
	float x = q.x, y = q.y, z = q.z, w = q.w;
	m[0] = 1.0f - 2.0f * (y * y + z * z);
	m[1] = 2.0f * (x * y + z * w);
	m[2] = 2.0f * (x * z - y * w);
	m[stride + 0] = 2.0f * (x * y - z * w);
	m[stride + 1] = 1.0f - 2.0f * (x * x + z * z);
	m[stride + 2] = 2.0f * (y * z + x * w);
	m[2 * stride + 0] = 2.0f * (x * z + y * w);
	m[2 * stride + 1] = 2.0f * (y * z - x * w);
	m[2 * stride + 2] = 1.0f - 2.0f * (x * x + y * y);
}
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
	WriteRotation(q, m.m_Data, 3);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
	WriteRotation(q, m.m_Data, 4);
	// WriteRotation fills only the 3x3 block; these seven writes complete all sixteen elements,
	// clearing any old translation.
	m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
	m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
	m.m_Data[15] = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
	float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
	// With trace > 0, s = sqrt(trace + 1) exceeds 1, so 0.5 / s stays bounded.
	if (trace > 0.0f)
	{
		float s = std::sqrt(trace + 1.0f);
		q.w = s * 0.5f;
		s = 0.5f / s;
		q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
		q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
		q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
	}
	else
	{
		// Build from the largest diagonal element (ties keep the lower index)
		// so that s stays well away from zero.
		int i = 0;
		if (m.Get(0, 0) < m.Get(1, 1))
			i = 1;
		if (m.Get(2, 2) > m.Get(i, i))
			i = 2;
		// j and k follow i cyclically, so one set of formulas serves all three axes. A half turn
		// about x has diagonal (1, -1, -1): trace -1, i = 0, s = 2, q = (1, 0, 0, 0).
		int j = (i + 1) % 3;
		int k = (j + 1) % 3;

		float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
		q[i] = s * 0.5f;
		s = 0.5f / s;
		q.w = (m.Get(k, j) - m.Get(j, k)) * s;
		q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
		q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
	}
	// Absorbs rounding in m.
	q = Normalize(q);
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
	Matrix3x3f m;
	m.SetFromToRotation(from, to);
	Quaternionf q;
	MatrixToQuaternion(m, q);
	return q;
}

Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to)
{
	float fromLength = Magnitude(from);
	float toLength = Magnitude(to);
	if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
		return Quaternionf::identity();
	return FromToQuaternion(from / fromLength, to / toLength);
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* m)
{
	float length = Magnitude(view);
	if (length < Vector3f::epsilon)
		return false;
	Vector3f z = view / length;

	// up x z is perpendicular to both; its length shrinks toward zero as up lines up with view.
	Vector3f x = Cross(up, z);
	length = Magnitude(x);
	if (length < Vector3f::epsilon)
		return false; // up is parallel to view
	x /= length;

	Vector3f y = Cross(z, x);
	// z and x are unit and perpendicular, so y should be unit; drift of 1e-6 or more in its
	// squared length fails before m is written.
	if (std::fabs(SqrMagnitude(y) - 1.0f) >= 0.000001f)
		return false;

	m->SetOrthoNormalBasis(x, y, z);
	return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* q)
{
	Matrix3x3f m;
	if (!LookRotationToMatrix(view, up, &m))
		return false;
	// q is written only on success.
	MatrixToQuaternion(m, *q);
	return true;
}
