#pragma once
// CharacterController: moves its game object as an upright capsule that
// slides along colliders, climbs steps and slopes up to its limits and is
// stopped by other colliders, without being a rigid body. One kit capsule
// controller per active component, all owned by one global controller
// manager; the kit controller's capsule shape is the collider's shape.
// Collisions met during a move reach the game object's scripts as
// "OnControllerColliderHit" before Move returns.
#include "External/PhysicsKit/NxController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/LinkedList.h"

class CharacterController : public Collider
{
	REGISTER_DERIVED_CLASS(CharacterController, Collider)
	DECLARE_OBJECT_SERIALIZE(CharacterController)

	// Construction gives the values of Reset without bounds and zero velocity.
	explicit CharacterController(ObjectCreationMode mode);
	~CharacterController() override;

	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void Create() override;
	void Cleanup() override;
	void ScaleChanged() override;

	// The collision flags of the move (1 sides, 2 up, 4 down); 0 without a kit controller.
	unsigned int Move(const Vector3f& motion);
	// Moves at `speed` (its y ignored) under gravity; whether it is grounded.
	bool SimpleMove(const Vector3f& speed);
	bool IsGrounded() const { return (m_CollisionFlags & NXCC_COLLISION_DOWN) != 0; }
	unsigned int GetCollisionFlags() const { return m_CollisionFlags; }
	const Vector3f& GetVelocity() const { return m_Velocity; }

	float GetHeight() const { return m_Height; }
	void SetHeight(float height);
	float GetRadius() const { return m_Radius; }
	void SetRadius(float radius);
	const Vector3f& GetCenter() const { return m_Center; }
	void SetCenter(const Vector3f& center);
	float GetSlopeLimit() const { return m_SlopeLimit; }
	void SetSlopeLimit(float degrees);
	float GetStepOffset() const { return m_StepOffset; }
	void SetStepOffset(float offset);
	float GetSkinWidth() const { return m_SkinWidth; }
	float GetMinMoveDistance() const { return m_MinMoveDistance; }
	bool GetDetectCollisions() const { return m_DetectCollisions; }
	void SetDetectCollisions(bool detect);
	float GetVerticalSpeed() const { return m_VerticalSpeed; }

	// The kit capsule's radius and cylinder height for the world scale.
	Vector2f GetGlobalExtents() const;
	// The transform's world position plus the scaled centre (the capsule does
	// not follow the rotation).
	Vector3f GetWorldCenterPosition() const;
	NxController* GetController() const { return m_NxController; }

	// Once per frame: the kit's update, then each controller's filtered
	// position written to its transform.
	static void UpdateControllers();
	// The transform-changed handler: a new position teleports the kit
	// controller and clears the vertical speed; a new scale resizes it.
	void TransformChanged(int mask);
	// The controller manager every kit controller belongs to.
	static ControllerManager& GetControllerManager();

private:
	void ApplyExtents();

	NxController* m_NxController = nullptr;
	float m_MinMoveDistance = 0.0f;
	float m_SkinWidth = 0.08f;
	float m_SlopeLimit = 90.0f;
	float m_StepOffset = 0.3f;
	float m_Height = 2.0f;
	float m_Radius = 0.3f;
	Vector3f m_Center;
	bool m_DetectCollisions = true;
	float m_VerticalSpeed = 0.0f;
	Vector3f m_Velocity;
	Vector3f m_LastSimpleMoveVelocity;
	UInt32 m_CollisionFlags = 0;
	ListNode<CharacterController*> m_ControllerNode;
};

template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
	Vorlan::Component::Transfer(transfer);
	transfer.Align();
	transfer.Transfer(m_Height, "m_Height", 0x800);
	transfer.Transfer(m_Radius, "m_Radius", 0x800);
	transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
	transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
	transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
	transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
	transfer.Transfer(m_Center, "m_Center");
}
