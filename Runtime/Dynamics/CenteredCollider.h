#pragma once
// The part that colliders posed by a world matrix of their own share: a
// centre in the game object's local space (re-placing the shape when set)
// and the two pose hooks, both from Derived::CalculateTransform() (the
// shape's world pose). Derived::kPoseSource names the class in the error of
// a non-finite pose. Derived registers itself with Collider as its base.
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector3.h"

template<class Derived>
class CenteredCollider : public Collider
{
public:
	const Vector3f& GetCenter() const { return m_Center; }
	void SetCenter(const Vector3f& center)
	{
		m_Center = center;
		RePlace();
	}

	bool GetRelativeToParentPositionAndRotation(Transform&, Transform& parent, Matrix4x4f& out) override
	{
		return GetRelativeToParentPoseOfWorldPose(parent, Self().CalculateTransform(), Derived::kPoseSource, out);
	}
	// A static shape moves its own actor.
	void FetchPoseFromTransform() override { MoveStaticActorTo(Self().CalculateTransform()); }

protected:
	explicit CenteredCollider(ObjectCreationMode mode) : Collider(mode) {}

	Vector3f m_Center;

private:
	const Derived& Self() const { return static_cast<const Derived&>(*this); }
};
