#pragma once
// Axis-aligned boxes in two forms: AABB (centre and half size) and MinMaxAABB
// (the two corners), with their transforms and distance queries.
#include "Runtime/Geometry/TransformType.h"
#include "Runtime/Math/Vector3.h"

class MinMaxAABB;
class Matrix3x3f;
class Matrix4x4f;
class Quaternionf;

class AABB
{
public:
	Vector3f m_Center;
	// Half the size on each axis; expected non-negative.
	Vector3f m_Extent;

	AABB() {}
	AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

	Vector3f GetMin() const { return m_Center - m_Extent; }
	Vector3f GetMax() const { return m_Center + m_Extent; }

	// True when p lies within the box on every axis, faces included.
	bool IsInside(const Vector3f& p) const;

	// The eight corners: corner i takes +extent on x when bit 0 of i is set, on
	// y for bit 1 and on z for bit 2, -extent otherwise. Corner 0 is the
	// minimum, corner 7 the maximum.
	void GetVertices(Vector3f outVertices[8]) const;

	// Centre and extent of the box spanned by mm's corners.
	void FromMinMaxAABB(const MinMaxAABB& mm);

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Center, "m_Center");
		transfer.Transfer(m_Extent, "m_Extent");
	}

	static const char* GetTypeString() { return "AABB"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

class MinMaxAABB
{
public:
	Vector3f m_Min;
	Vector3f m_Max;

	// An empty box: minimum +inf and maximum -inf on every axis, so that the
	// first Encapsulate sets both corners.
	MinMaxAABB() { Init(); }
	MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}

	// Makes the box empty.
	void Init();

	const Vector3f& GetMin() const { return m_Min; }
	const Vector3f& GetMax() const { return m_Max; }

	// Grows the box to contain p.
	void Encapsulate(const Vector3f& p)
	{
		m_Min = min(m_Min, p);
		m_Max = max(m_Max, p);
	}
	// Grows the box to contain box's corners (maximum first, then minimum).
	void Encapsulate(const AABB& box)
	{
		Encapsulate(box.GetMax());
		Encapsulate(box.GetMin());
	}
	// Moves every face outward by f (inward for a negative f).
	void Expand(float f)
	{
		m_Min -= Vector3f(f, f, f);
		m_Max += Vector3f(f, f, f);
	}
	// The corners of box.
	void FromAABB(const AABB& box)
	{
		m_Min = box.GetMin();
		m_Max = box.GetMax();
	}
};

// True when inner lies within outer on every axis (shared faces included).
bool IsContainedInAABB(const AABB& inner, const AABB& outer);

// The squared distance from p to the box; 0 inside or on its surface.
float CalculateSqrDistance(const Vector3f& p, const AABB& box);

// The point of the box nearest to p and its squared distance from p. A point
// inside the box or on its surface is returned itself, with distance 0.
void CalculateClosestPoint(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance);

// The extent of a box with the given extent after rotating (and scaling) it by
// m: component i = sum over j of |m(i, j) * extent[j]|. The 4x4 form uses the
// upper-left 3x3.
Vector3f RotateExtents(const Vector3f& extent, const Matrix3x3f& m);
Vector3f RotateExtents(const Vector3f& extent, const Matrix4x4f& m);

// The box rotated by the unit quaternion q, then moved by t.
void TransformAABB(const AABB& box, const Quaternionf& q, const Vector3f& t, AABB& out);
// The inverse of the transform above: moved by -t, then rotated by q's
// conjugate.
void InverseTransformAABB(const AABB& box, const Quaternionf& q, const Vector3f& t, AABB& out);
// The box transformed by an affine matrix whose scale is classified by type. A
// scaled matrix transforms the eight corners; an unscaled one rotates the
// extent. out may be box itself.
void TransformAABB(const AABB& box, const Matrix4x4f& m, TransformType type, AABB& out);
