#pragma once
// BoxCollider: a box of m_Size (full edge lengths, local units) around
// m_Center; each world half extent is |scale × size × 0.5| on its own axis,
// at least 0.00001 (a zero axis makes a flat box).
#include <type_traits>
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

class BoxCollider : public Collider
{
	REGISTER_DERIVED_CLASS(BoxCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(BoxCollider)

	explicit BoxCollider(ObjectCreationMode mode) : Collider(mode) {}

	static void InitializeClass();
	static void CleanupClass() {}

	// From the game object's local bounds when it has them, else size 1, centre 0.
	void Reset() override;
	void Create() override;
	void ScaleChanged() override;
	bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out) override;
	void FetchPoseFromTransform() override;

	const Vector3f& GetSize() const { return m_Size; }
	void SetSize(const Vector3f& size);
	const Vector3f& GetCenter() const { return m_Center; }
	void SetCenter(const Vector3f& center);
	Vector3f GetGlobalExtents() const;

private:
	Vector3f m_Center;
	Vector3f m_Size = Vector3f(1.0f, 1.0f, 1.0f);
};

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Align();
	// Older data stores the half extents as "m_Extents".
	bool old = false;
	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
		old = transfer.IsOldVersion(1);
	if (old)
	{
		Vector3f extents = m_Size * 0.5f;
		transfer.Transfer(extents, "m_Extents");
		m_Size = extents * 2.0f;
	}
	else
		transfer.Transfer(m_Size, "m_Size", 0x800);
	transfer.Transfer(m_Center, "m_Center");
}
