/*
 * Sets up the segment collider as a kit capsule: Reset fits the length and centre to the local
 * bounds, while Create, ScaleChanged and CalculateTransform supply the capsule's radius, height
 * and pose. Changing length or scale updates the existing shape's height and then re-places it.
 */
#include "Runtime/Dynamics/RaycastCollider.h"

#include <cmath>

#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
	const float kTriggerRadius = 0.05f;
	const float kPi = 3.14159265358979f;
}

void RaycastCollider::InitializeClass()
{
	RegisterColliderTransformHandler(ClassID::kRaycastCollider);
}

void RaycastCollider::Reset()
{
	Super::Reset();
	AABB bounds;
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
	{
		m_Length = bounds.m_Extent.y;
		m_Center = bounds.m_Center;
	}
	else
	{
		m_Length = 1.0f;
		m_Center = Vector3f(0.0f, 0.0f, 0.0f);
	}
	// The height is updated before RePlace so the shape is re-posed with its new length.
	ScaleChanged();
	RePlace();
}

float RaycastCollider::GetGlobalLength() const
{
	// Only the Y component of the lossy world scale is used, and fabs keeps a negative scale from
	// giving a negative height.
	const float length = std::fabs(m_Length * GetTransformComponent().GetWorldScaleLossy().y);
	// NaN falls to the smallest length too.
	return AtLeastMinSize(length);
}

Matrix4x4f RaycastCollider::CalculateTransform() const
{
	const Transform& transform = GetTransformComponent();
	// For example, a centre of (0,1,0) with length 2 puts the lower end at (0,0,0).
	const Vector3f lowerEnd(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z);
	Matrix4x4f m;
	m.SetTR(transform.TransformPoint(lowerEnd), transform.GetRotation() * AxisAngleToQuaternion(Vector3f(1, 0, 0), kPi));
	return m;
}

void RaycastCollider::Create()
{
	// Any existing shape is cleaned up first, so calling Create twice keeps only one shape.
	if (m_Shape)
		Cleanup();
	NxCapsuleShapeDesc desc;
	// The radius is chosen only here, so toggling m_IsTrigger takes effect only when the shape is
	// created again.
	desc.radius = m_IsTrigger ? kTriggerRadius : kMinSize;
	desc.height = GetGlobalLength();
	desc.flags = NX_SWEPT_SHAPE;
	FinalizeCreate(desc, false);
}

void RaycastCollider::ScaleChanged()
{
	if (m_Shape)
		static_cast<NxCapsuleShape*>(m_Shape)->setHeight(GetGlobalLength());
}

// The segment's lower end moves with its length: the shape is re-placed too.
void RaycastCollider::SetLength(float length)
{
	m_Length = length;
	ScaleChanged();
	RePlace();
}

IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)
