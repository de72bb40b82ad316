/*
 * Small helpers for 3x3 and 3x4 matrices and for bounding boxes. Rotation matrices convert to and
 * from quaternions, transposing inverts a rotation, inverseRT builds on that to undo a rigid pose,
 * and include grows a box to take in a point.
 */
#include "External/PhysicsKit/NxFoundation.h"
#include <algorithm>

void NxMat33::id()
{
	zero();
	m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

void NxMat33::zero()
{
	for (auto& row : m)
		row[0] = row[1] = row[2] = 0.0f;
}

void NxMat33::fromQuat(const NxQuat& q)
{
	// The doubled components form each entry with a single product. The result is a rotation only
	// when the quaternion has unit length.
	const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
	const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
	const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
	const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
	m[0][0] = 1.0f - (yy + zz); m[0][1] = xy - wz; m[0][2] = xz + wy;
	m[1][0] = xy + wz; m[1][1] = 1.0f - (xx + zz); m[1][2] = yz - wx;
	m[2][0] = xz - wy; m[2][1] = yz + wx; m[2][2] = 1.0f - (xx + yy);
}

void NxMat33::toQuat(NxQuat& q) const
{
	// The largest of the trace and the three diagonal entries picks the branch, keeping s well
	// away from zero. For example, the identity has trace 3, so s = 4 and q = (0, 0, 0, 1).
	const float trace = m[0][0] + m[1][1] + m[2][2];
	if (trace > 0.0f)
	{
		const float s = std::sqrt(trace + 1.0f) * 2.0f;
		q = NxQuat((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s);
	}
	else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
	{
		const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
		q = NxQuat(0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s);
	}
	else if (m[1][1] > m[2][2])
	{
		const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
		q = NxQuat((m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s);
	}
	else
	{
		const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
		q = NxQuat((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s);
	}
	// Rounding in the matrix can leave q slightly off unit length, so it is normalised with
	// NormalizeSafe.
	q = NormalizeSafe(q);
}

NxMat33 NxMat33::transposed() const
{
	NxMat33 t;
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			t.m[r][c] = m[c][r];
	return t;
}

bool NxMat33::isFinite() const
{
	for (const auto& row : m)
		for (float v : row)
			if (!std::isfinite(v))
				return false;
	return true;
}

NxMat33 NxMat33::operator*(const NxMat33& r) const
{
	NxMat33 p;
	for (int i = 0; i < 3; ++i)
		for (int j = 0; j < 3; ++j)
			p.m[i][j] = m[i][0] * r.m[0][j] + m[i][1] * r.m[1][j] + m[i][2] * r.m[2][j];
	return p;
}

NxMat34 NxMat34::inverseRT() const
{
	// This holds only when M is a rotation: its inverse is then its transpose, and the translation
	// is undone by -(Mᵀ t).
	const NxMat33 rt = M.transposed();
	return NxMat34(rt, -(rt * t));
}

void NxBounds3::include(const NxVec3& p)
{
	// Component-wise min and max, so including a point already inside leaves the box unchanged.
	min = NxVec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
	max = NxVec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}
