#pragma once
// CapsuleCollider: a capsule of m_Radius and total m_Height (caps included)
// around m_Center along axis m_Direction (0 X, 1 Y, 2 Z; anything else Y).
// The radius follows the larger of the X and Z scale components, the height
// the Y component whatever the direction; neither goes below 0.00001.
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector2.h"

class CapsuleCollider : public Collider
{
	REGISTER_DERIVED_CLASS(CapsuleCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(CapsuleCollider)

	explicit CapsuleCollider(ObjectCreationMode mode) : Collider(mode) {}

	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void Create() override;
	void ScaleChanged() override;
	bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out) override;
	void FetchPoseFromTransform() override;

	float GetRadius() const { return m_Radius; }
	void SetRadius(float radius);
	float GetHeight() const { return m_Height; }
	void SetHeight(float height);
	int GetDirection() const { return m_Direction; }
	void SetDirection(int direction);
	const Vector3f& GetCenter() const { return m_Center; }
	void SetCenter(const Vector3f& center);
	// The kit radius and height (between the caps' centres).
	Vector2f GetGlobalExtents() const;
	Matrix4x4f CalculateTransform() const;

private:
	float m_Radius = 0.5f;
	float m_Height = 1.0f;
	int m_Direction = 1;
	Vector3f m_Center;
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
