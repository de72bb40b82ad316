/*
 * Keeps the kit capsule shape of a capsule collider in step with its radius, height, centre and
 * direction. Radius and height go through CapsuleKitExtents with the larger of the X and Z scale
 * and the Y scale. The setters mark the object dirty and resize a live shape through ScaleChanged.
 * The direction only turns the pose that CalculateTransform builds.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
	const float kPi = 3.14159265358979f;
}

void CapsuleCollider::InitializeClass()
{
	RegisterColliderTransformHandler(ClassID::kCapsuleCollider);
}

void CapsuleCollider::Reset()
{
	Super::Reset();
	AABB bounds;
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
	{
		const Vector3f e = bounds.m_Extent;
		// The radius takes the wider of the X and Z half extents and the height the full Y extent:
		// extent (0.4, 1, 0.6) gives radius 0.6 and height 2.
		SetRadius(std::max(e.x, e.z));
		SetHeight(e.y * 2.0f);
		m_Center = bounds.m_Center;
	}
	else
	{
		SetRadius(0.5f);
		SetHeight(1.0f);
		m_Center = Vector3f(0.0f, 0.0f, 0.0f);
	}
	m_Direction = 1;
	RePlace();
}

Vector2f CapsuleCollider::GetGlobalExtents() const
{
	const Vector3f s = GetTransformComponent().GetWorldScaleLossy();
	return CapsuleKitExtents(m_Radius, m_Height, std::max(std::fabs(s.x), std::fabs(s.z)), s.y);
}

Matrix4x4f CapsuleCollider::CalculateTransform() const
{
	const Transform& transform = GetTransformComponent();
	Quaternionf turn;
	switch (m_Direction)
	{
	// Case 2 turns a quarter turn about X and case 0 a quarter turn about Z; any other value, 1
	// included, takes a half turn about X.
	case 2: turn = AxisAngleToQuaternion(Vector3f(1, 0, 0), kPi * 0.5f); break;
	case 0: turn = AxisAngleToQuaternion(Vector3f(0, 0, 1), kPi * 0.5f); break;
	default: turn = AxisAngleToQuaternion(Vector3f(1, 0, 0), kPi); break;
	}
	Matrix4x4f m;
	// The centre is in local space, so it goes through TransformPoint to a world position.
	m.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * turn);
	return m;
}

void CapsuleCollider::Create()
{
	if (m_Shape)
		Cleanup();
	const Vector2f extents = GetGlobalExtents();
	NxCapsuleShapeDesc desc;
	desc.radius = extents.x;
	desc.height = extents.y;
	FinalizeCreate(desc, false);
}

void CapsuleCollider::ScaleChanged()
{
	// Without a shape the setters only store their value, and Create reads it later.
	if (!m_Shape)
		return;
	const Vector2f extents = GetGlobalExtents();
	static_cast<NxCapsuleShape*>(m_Shape)->setDimensions(extents.x, extents.y);
}

void CapsuleCollider::SetRadius(float radius)
{
	SetDirty();
	m_Radius = radius;
	ScaleChanged();
}

void CapsuleCollider::SetHeight(float height)
{
	SetDirty();
	m_Height = height;
	ScaleChanged();
}

void CapsuleCollider::SetDirection(int direction)
{
	m_Direction = direction;
	TransformChanged(0);
}

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)
