/*
 * Keeps the physics kit's sphere shape in step with a sphere collider. Reset sizes the sphere from
 * the game object's local bounds. Create builds a new shape from the scaled radius, and SetRadius
 * and ScaleChanged send a new world radius to a live shape.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

void SphereCollider::InitializeClass()
{
	RegisterColliderTransformHandler(ClassID::kSphereCollider);
}

void SphereCollider::Reset()
{
	Super::Reset();
	AABB bounds;
	// With bounds, the radius is the largest half-extent, so the sphere encloses the box. For
	// example, extents (0.5, 1, 0.2) give radius 1.
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
	{
		const Vector3f e = bounds.m_Extent;
		SetRadius(std::max(e.x, std::max(e.y, e.z)));
		m_Center = bounds.m_Center;
	}
	else
	{
		m_Radius = 0.5f;
		m_Center = Vector3f(0.0f, 0.0f, 0.0f);
	}
	RePlace();
}

float SphereCollider::GetScaledRadius() const
{
	const Vector3f s = GetTransformComponent().GetWorldScaleLossy();
	// Uses the largest absolute scale component. For example, radius 0.5 at scale (3, -2, 1) gives
	// 1.5.
	const float r = std::fabs(m_Radius * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))));
	// NaN falls to the smallest radius too.
	return AtLeastMinSize(r);
}

void SphereCollider::Create()
{
	// An existing shape is cleaned up first, so creating again replaces it.
	if (m_Shape)
		Cleanup();
	NxSphereShapeDesc desc;
	desc.radius = GetScaledRadius();
	FinalizeCreate(desc, false);
}

void SphereCollider::ScaleChanged()
{
	if (m_Shape)
		static_cast<NxSphereShape*>(m_Shape)->setRadius(GetScaledRadius());
}

bool SphereCollider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out)
{
	return GetRelativeToParentPositionAndRotationUtility(transform, parent, m_Center, out);
}

void SphereCollider::FetchPoseFromTransform()
{
	FetchPoseFromTransformUtility(m_Center);
}

void SphereCollider::SetRadius(float radius)
{
	m_Radius = radius;
	SetDirty();
	if (m_Shape)
		static_cast<NxSphereShape*>(m_Shape)->setRadius(GetScaledRadius());
}

void SphereCollider::SetCenter(const Vector3f& center)
{
	m_Center = center;
	RePlace();
}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)
