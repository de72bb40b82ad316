#pragma once
// RaycastCollider: a thin segment of m_Length along the game object's local
// Y axis around m_Center. The kit sees a swept capsule whose height is the
// segment's world length (the Y scale component only) and whose radius is
// 0.05 for a trigger, 0.00001 otherwise (chosen when the shape is made).
#include "Runtime/Dynamics/CenteredCollider.h"

class RaycastCollider : public CenteredCollider<RaycastCollider>
{
	REGISTER_DERIVED_CLASS(RaycastCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(RaycastCollider)

	explicit RaycastCollider(ObjectCreationMode mode) : CenteredCollider(mode) {}

	static constexpr const char* kPoseSource = "Runtime/Dynamics/RaycastCollider";

	static void InitializeClass();
	static void CleanupClass() {}

	// Length e.y and centre c of the local bounds when there are any, else 1 and 0.
	void Reset() override;
	void Create() override;
	void ScaleChanged() override;

	float GetLength() const { return m_Length; }
	void SetLength(float length);
	// |m_Length × s.y|, at least 0.00001.
	float GetGlobalLength() const;
	// The segment's lower end in world space, turned half about X so the
	// kit capsule's axis runs along the game object's -Y.
	Matrix4x4f CalculateTransform() const;

private:
	float m_Length = 1.0f;
};

template<class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Align();
	transfer.Transfer(m_Center, "m_Center", 0x800);
	transfer.Transfer(m_Length, "m_Length", 0x800);
}
