#pragma once
// Rigidbody: makes its game object a dynamic (or kinematic) body of the
// physics world. It owns one kit actor with a body, in the active scene
// while the component is active and in the inactive scene otherwise (with
// its whole state, velocities included). The colliders of its game object
// and of children without a body of their own put their shapes on it.
//
// Only seven values are stored; velocities, centre of mass, inertia, sleep
// values and solver iterations live in the actor. Without an actor (while
// it is being destroyed, for instance) getters answer the stored field or
// zero and setters only store.
#include "External/PhysicsKit/NxActor.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LinkedList.h"

class Transform;
struct InterpolationNode;

enum RigidbodyInterpolation
{
	kNoInterpolation = 0,
	kInterpolate = 1,
	kExtrapolate = 2
};

class Rigidbody : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(Rigidbody, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(Rigidbody)

	explicit Rigidbody(ObjectCreationMode mode);
	~Rigidbody() override;

	// The transform-changed handler.
	static void InitializeClass();
	static void CleanupClass() {}

	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void Reset() override;
	void SupportedMessagesDidChange(int mask) override;
	void Activate() override;
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// The actor: in the active scene when active, else in the inactive one.
	void Create(bool active);
	void Cleanup();
	void FetchPoseFromTransform();
	void UpdateInterpolationNode();
	void UpdateSortedBody();
	void TransformChanged(int mask);

	NxActor* GetActor() const { return m_Actor; }
	bool IsInActiveScene() const { return m_Actor && m_ActiveScene; }
	bool IsBeingCleanedUp() const { return m_Cleanup; }
	bool IsTransformDriven() const { return m_TransformDriven != 0; }
	InterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }
	ListNode<Rigidbody*>& GetSortedNode() { return m_SortedNode; }
	// The game object's transform (it has one while the body is in the active scene).
	Transform& GetTransformComponent() const;
	Transform* GetTransformPtr() const;

	Vector3f GetVelocity() const;
	void SetVelocity(const Vector3f& velocity);
	Vector3f GetAngularVelocity() const;
	void SetAngularVelocity(const Vector3f& velocity);
	float GetMaxAngularVelocity() const;
	void SetMaxAngularVelocity(float value);
	int GetSolverIterationCount() const;
	void SetSolverIterationCount(int count);
	float GetSleepVelocity() const;
	void SetSleepVelocity(float value);
	float GetSleepAngularVelocity() const;
	void SetSleepAngularVelocity(float value);
	float GetMass() const;
	void SetMass(float mass);
	float GetDrag() const { return m_Drag; }
	void SetDrag(float drag);
	float GetAngularDrag() const { return m_AngularDrag; }
	void SetAngularDrag(float drag);
	Vector3f GetCenterOfMass() const;
	void SetCenterOfMass(const Vector3f& center);
	Vector3f GetWorldCenterOfMass() const;
	Vector3f GetInertiaTensor() const;
	void SetInertiaTensor(const Vector3f& inertia);
	Quaternionf GetInertiaTensorRotation() const;
	void SetInertiaTensorRotation(const Quaternionf& rotation);
	Vector3f GetPosition() const;
	void SetPosition(const Vector3f& position);
	Quaternionf GetRotation() const;
	void SetRotation(const Quaternionf& rotation);
	bool GetIsKinematic() const;
	void SetIsKinematic(bool kinematic);
	bool GetUseGravity() const;
	void SetUseGravity(bool useGravity);
	bool GetFreezeRotation() const;
	void SetFreezeRotation(bool freeze);
	bool GetDetectCollisions() const;
	void SetDetectCollisions(bool detect);
	bool GetUseConeFriction() const;
	void SetUseConeFriction(bool use);
	int GetInterpolation() const { return m_Interpolate; }
	void SetInterpolation(int interpolation);

	Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
	Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
	void SetDensity(float density);
	bool IsSleeping() const;
	void Sleep();
	void WakeUp();

	// Forces in the kit's modes (0 force .. 5 acceleration); nothing for a kinematic body.
	void AddForce(const Vector3f& force, int mode);
	void AddRelativeForce(const Vector3f& force, int mode);
	void AddTorque(const Vector3f& torque, int mode);
	void AddRelativeTorque(const Vector3f& torque, int mode);
	void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
	void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
	void ClosestPointOnBounds(const Vector3f& position, Vector3f& closest, float& squaredDistance) const;

	void MovePosition(const Vector3f& position);
	void MoveRotation(const Quaternionf& rotation);

private:
	bool IsKinematicActor() const { return m_Actor && m_Actor->readBodyFlag(NX_BF_KINEMATIC); }
	void DisableInterpolationUntilNextStep();
	void ApplyStoredFields();
	Vorlan::GameObject* OwnerInMemory() const;

	ListNode<Rigidbody*> m_SortedNode;
	NxActor* m_Actor = nullptr;
	float m_Mass = 1.0f;
	float m_Drag = 0.0f;
	float m_AngularDrag = 0.05f;
	bool m_ActiveScene = false;
	bool m_AutomaticInertia = true;
	bool m_UseGravity = true;
	bool m_IsKinematic = false;
	bool m_FreezeRotation = false;
	bool m_Cleanup = false;
	UInt8 m_Interpolate = kNoInterpolation;
	int m_TransformDriven = 0;
	InterpolationNode* m_InterpolationNode = nullptr;
};

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Mass, "m_Mass", 2048);
	transfer.Transfer(m_Drag, "m_Drag", 2048);
	transfer.Transfer(m_AngularDrag, "m_AngularDrag", 2048);
	transfer.Transfer(m_UseGravity, "m_UseGravity", 2048);
	transfer.Transfer(m_IsKinematic, "m_IsKinematic");
	transfer.Transfer(m_Interpolate, "m_Interpolate");
	transfer.Transfer(m_FreezeRotation, "m_FreezeRotation");
	transfer.Align();
}
