#pragma once
// SphereCollider: a sphere of m_Radius around m_Center; the world radius
// follows the largest scale component, never below 0.00001.
#include "Runtime/Dynamics/Collider.h"

class SphereCollider : public Collider
{
	REGISTER_DERIVED_CLASS(SphereCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(SphereCollider)

	explicit SphereCollider(ObjectCreationMode mode) : Collider(mode) {}

	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override { Super::AwakeFromLoad(mode); }
	void Create() override;
	void ScaleChanged() override;
	bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out) override;
	void FetchPoseFromTransform() override;

	float GetRadius() const { return m_Radius; }
	void SetRadius(float radius);
	const Vector3f& GetCenter() const { return m_Center; }
	void SetCenter(const Vector3f& center);
	float GetScaledRadius() const;

private:
	float m_Radius = 0.5f;
	Vector3f m_Center;
};

// Version 2; "m_Radius" follows the one-byte "m_IsTrigger" without padding.
template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_Radius, "m_Radius", 0x800);
	transfer.Transfer(m_Center, "m_Center");
}
