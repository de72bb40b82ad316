#pragma once
// Collider: the base of the components that give a game object a collision
// shape. While it is active a collider owns exactly one kit shape, on the
// actor of the nearest active rigid body at or above its game object, or on
// a static actor of its own. The shape's user data is the collider; its
// actor's user data is the rigid body (null for a static actor).
#include "External/PhysicsKit/NxActor.h"
#include "External/PhysicsKit/NxShape.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"

class PhysicMaterial;
class Rigidbody;
class Transform;
struct RaycastHit;

class Collider : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(Collider, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(Collider)

	explicit Collider(ObjectCreationMode mode) : Vorlan::Component(mode) {}
	~Collider() override;

	// "OnLayersChanged" and "ForceRecreateCollider" for every collider class.
	static void InitializeClass();
	static void CleanupClass() {}

	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void SupportedMessagesDidChange(int mask) override;
	void Activate() override;
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// Builds the shape (each class: Cleanup, its descriptor, FinalizeCreate).
	// The base builds none: a collider class not built yet has no shape.
	virtual void Create() {}
	// Applies a new world scale to the existing shape.
	virtual void ScaleChanged() {}
	virtual void Cleanup();
	// The shape's pose relative to the rigid body's unscaled frame; false
	// (with an error) when it is not finite.
	virtual bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out);
	// Places the shape of a static actor from the transform.
	virtual void FetchPoseFromTransform();

	bool GetIsTrigger() const { return m_IsTrigger; }
	void SetIsTrigger(bool trigger);
	PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
	void SetMaterial(PPtr<PhysicMaterial> material);
	// The rigid body whose actor holds the shape, or null.
	Rigidbody* GetRigidbody() const;
	AABB GetBounds() const;
	void ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance) const;
	bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
	NxShape* GetShape() const { return m_Shape; }

	void SetupLayer();
	Rigidbody* FindNewAttachedRigidbody();
	void WillDestroyRigidbodyActor(Rigidbody* body);
	void DidDestroyRigidbodyActor(Rigidbody* body);

	// The shared part of the transform-changed handlers of the collider classes.
	void TransformChanged(int mask);

	// The smallest size the kit is given for a half extent, a radius or a
	// length, so that a zero or NaN world size makes a flat shape, never a
	// refused one.
	static constexpr float kMinSize = 0.00001f;
	// At least kMinSize; NaN counts as below it.
	static float AtLeastMinSize(float value) { return value > kMinSize ? value : kMinSize; }
	// The kit's radius and cylinder length of a capsule of the given radius and
	// height under a world scale: the radius grows with the larger of the two
	// cross scales, the height with the scale along the capsule. Sizes count by
	// their magnitude, so a negative radius or scale never lengthens the capsule.
	static Vector2f CapsuleKitExtents(float radius, float height, float crossScale, float lengthScale);

protected:
	// Marks the collider changed and re-places a live shape (a new centre or direction).
	void RePlace();
	void FinalizeCreate(NxShapeDesc& desc, bool keepMaterialIndex);
	bool GetRelativeToParentPositionAndRotationUtility(Transform& transform, Transform& parent, const Vector3f& center, Matrix4x4f& out);
	void FetchPoseFromTransformUtility(const Vector3f& center);
	// For shapes posed by a world matrix of their own (a turned axis, an
	// end point): the pose relative to the body's unscaled frame, checked
	// as above, and the move of a static actor to that world pose.
	static bool GetRelativeToParentPoseOfWorldPose(Transform& parent, const Matrix4x4f& world, const char* source, Matrix4x4f& out);
	void MoveStaticActorTo(const Matrix4x4f& world);
	// Logs the error of a non-finite relative pose from the given source; false when any element is not finite.
	static bool CheckFinitePose(const Matrix4x4f& m, const char* source);
	Transform& GetTransformComponent() const;
	Transform* GetTransformPtr() const;
	static NxMat34 ToKitPose(const Matrix4x4f& m);

	PPtr<PhysicMaterial> m_Material;
	NxShape* m_Shape = nullptr;
	bool m_IsTrigger = false;
};

// Registers the transform-changed handler of a collider class.
void RegisterColliderTransformHandler(int classID);

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Material, "m_Material", 0x800);
	bool trigger = m_IsTrigger;
	transfer.Transfer(trigger, "m_IsTrigger", 0x800);
	if (transfer.IsReading())
		SetIsTrigger(trigger);
}
