/*
 * Builds and keeps the kit box shape of a box collider. Reset sizes the box from the game object's
 * local bounds and re-places it, Create makes the shape from the world half extents, and SetSize
 * and ScaleChanged resize a live shape in place.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include <cmath>

#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

void BoxCollider::InitializeClass()
{
	RegisterColliderTransformHandler(ClassID::kBoxCollider);
}

void BoxCollider::Reset()
{
	Super::Reset();
	AABB bounds;
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
	{
		// An extent is half an edge, so the size is twice it: extent (0.5, 1, 0.5) gives size (1,
		// 2, 1).
		SetSize(bounds.m_Extent * 2.0f);
		m_Center = bounds.m_Center;
	}
	else
	{
		m_Size = Vector3f(1.0f, 1.0f, 1.0f);
		m_Center = Vector3f(0.0f, 0.0f, 0.0f);
	}
	RePlace();
}

// A zero axis makes a flat box: the kit takes no half extent below kMinSize
// (NaN included).
static float HalfExtent(float scale, float size)
{
	return Collider::AtLeastMinSize(std::fabs(scale * size * 0.5f));
}

Vector3f BoxCollider::GetGlobalExtents() const
{
	const Vector3f scale = GetTransformComponent().GetWorldScaleLossy();
	// Each axis scales on its own: size (2, 1, 4) under scale (1, -3, 0.5) gives half extents (1,
	// 1.5, 1).
	return Vector3f(HalfExtent(scale.x, m_Size.x), HalfExtent(scale.y, m_Size.y), HalfExtent(scale.z, m_Size.z));
}

void BoxCollider::Create()
{
	// A held shape is released first, so Create can run again.
	if (m_Shape)
		Cleanup();
	NxBoxShapeDesc desc;
	desc.dimensions = GetGlobalExtents();
	FinalizeCreate(desc, false);
}

void BoxCollider::ScaleChanged()
{
	if (m_Shape)
		static_cast<NxBoxShape*>(m_Shape)->setDimensions(GetGlobalExtents());
}

bool BoxCollider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out)
{
	return GetRelativeToParentPositionAndRotationUtility(transform, parent, m_Center, out);
}

void BoxCollider::FetchPoseFromTransform()
{
	FetchPoseFromTransformUtility(m_Center);
}

void BoxCollider::SetSize(const Vector3f& size)
{
	SetDirty();
	m_Size = size;
	if (m_Shape)
		static_cast<NxBoxShape*>(m_Shape)->setDimensions(GetGlobalExtents());
}

void BoxCollider::SetCenter(const Vector3f& center)
{
	m_Center = center;
	RePlace();
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)
