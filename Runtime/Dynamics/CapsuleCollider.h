#pragma once
// CapsuleCollider: a capsule of m_Radius and total m_Height (caps included)
// around m_Center along axis m_Direction (0 X, 1 Y, 2 Z; anything else Y).
// The radius follows the larger of the X and Z scale components, the height
// the Y component whatever the direction; neither goes below 0.00001.
#include "Runtime/Dynamics/CenteredCollider.h"
#include "Runtime/Math/Vector2.h"

class CapsuleCollider : public CenteredCollider<CapsuleCollider>
{
	REGISTER_DERIVED_CLASS(CapsuleCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(CapsuleCollider)

	explicit CapsuleCollider(ObjectCreationMode mode) : CenteredCollider(mode) {}

	static constexpr const char* kPoseSource = "Runtime/Dynamics/CapsuleCollider";

	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void Create() override;
	void ScaleChanged() override;

	float GetRadius() const { return m_Radius; }
	void SetRadius(float radius);
	float GetHeight() const { return m_Height; }
	void SetHeight(float height);
	int GetDirection() const { return m_Direction; }
	void SetDirection(int direction);
	// The kit radius and height (between the caps' centres).
	Vector2f GetGlobalExtents() const;
	Matrix4x4f CalculateTransform() const;

private:
	float m_Radius = 0.5f;
	float m_Height = 1.0f;
	int m_Direction = 1;
};

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Align();
	transfer.Transfer(m_Radius, "m_Radius", 0x800);
	transfer.Transfer(m_Height, "m_Height", 0x800);
	transfer.Transfer(m_Direction, "m_Direction");
	transfer.Transfer(m_Center, "m_Center");
}
