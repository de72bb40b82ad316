/*
 * Gives a game object a physics kit collision shape and keeps that shape placed, grouped and alive
 * as the object and its bodies change. A subclass's Create builds a shape descriptor and hands it
 * to FinalizeCreate. FinalizeCreate either attaches the shape to the actor of the nearest active
 * rigid body found up the transform chain, with a pose relative to that body's unscaled frame, or
 * makes a one-shape static actor placed from the world transform. Message handlers route layer
 * changes, forced rebuilds and transform changes to the collider. Whether the actor's user data is
 * set decides whether Cleanup, TransformChanged and SupportedMessagesDidChange treat the shape as
 * carried by a body or as a static actor.
 */
#include "Runtime/Dynamics/Collider.h"

#include <cmath>
#include <typeinfo>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
	// The receiver is the collider registered for the message, so the static_cast relies on the
	// class registration below.
	void LayerChangedHandler(void* receiver, int, MessageData&)
	{
		static_cast<Collider*>(receiver)->SetupLayer();
	}

	// Only active colliders rebuild. An inactive one stays without a shape until it is activated.
	void ForceRecreateHandler(void* receiver, int, MessageData&)
	{
		Collider* collider = static_cast<Collider*>(receiver);
		if (collider->IsActive())
			collider->Create();
	}

	// The payload is the transform's change mask, typed as int at registration.
	void TransformChangedHandler(void* receiver, int, MessageData& data)
	{
		static_cast<Collider*>(receiver)->TransformChanged(data.GetData<int>());
	}

	// A null or unloaded material reference maps to index 0.
	int MaterialIndex(const PPtr<PhysicMaterial>& reference)
	{
		PhysicMaterial* material = reference;
		return material ? material->GetMaterialIndex() : 0;
	}
}

// Each collider class registers this itself, with the int type name, so GetData<int> in the
// handler matches the payload.
void RegisterColliderTransformHandler(int classID)
{
	Vorlan::GameObject::RegisterMessageHandler(classID, kTransformChanged, &TransformChangedHandler, typeid(int).name());
}

void Collider::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kCollider, Vorlan::kLayerChanged, &LayerChangedHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kCollider, kForceRecreateCollider, &ForceRecreateHandler, nullptr);
}

Collider::~Collider()
{
	Cleanup();
}

Transform* Collider::GetTransformPtr() const
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	return go ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

// Dereferences without a check, so callers need a game object that has a transform.
Transform& Collider::GetTransformComponent() const
{
	return *GetTransformPtr();
}

// Life cycle.

void Collider::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// After loading, the shape's existence follows activation: it is rebuilt when active and
	// released when not.
	if (IsActive())
		Create();
	else
		Cleanup();
}

void Collider::Activate()
{
	Create();
}

void Collider::Deactivate(Vorlan::DeactivateOperation operation)
{
	Super::Deactivate(operation);
	Cleanup();
}

// A shape with no kit object makes this a no-op, so repeated calls, including from the destructor,
// are harmless.
void Collider::Cleanup()
{
	if (!m_Shape)
		return;
	NxActor& actor = m_Shape->getActor();
	// A body's actor carries other shapes too, so only this shape is released from it. A static
	// actor holds only this shape, so the whole actor goes.
	if (actor.userData)
		actor.releaseShape(*m_Shape);
	else
		actor.getScene().releaseActor(actor);
	m_Shape = nullptr;
}

Rigidbody* Collider::FindNewAttachedRigidbody()
{
	// Starts at the collider's own transform, so a body on the same game object wins over one on a
	// parent. Game objects that are skipped or bodies being torn down are passed over toward the
	// root.
	for (Transform* transform = GetTransformPtr(); transform; transform = transform->GetParent())
	{
		Vorlan::GameObject* go = transform->GetGameObjectPtr();
		if (!go)
			continue;
		Rigidbody* body = static_cast<Rigidbody*>(go->QueryComponentImplementation(ClassID::kRigidbody));
		if (body && body->IsActive() && !body->IsBeingCleanedUp())
			return body;
	}
	return nullptr;
}

// Takes only the upper 3×3 rotation part and the translation column. The bottom row is ignored.
NxMat34 Collider::ToKitPose(const Matrix4x4f& m)
{
	NxMat34 pose;
	for (int r = 0; r < 3; ++r)
	{
		for (int c = 0; c < 3; ++c)
			pose.M.m[r][c] = m.Get(r, c);
		pose.t[r] = m.Get(r, 3);
	}
	return pose;
}

// The shape's user data is the collider. The material index is skipped when keepMaterialIndex is
// set, leaving the descriptor's own index in place.
void Collider::FinalizeCreate(NxShapeDesc& desc, bool keepMaterialIndex)
{
	desc.userData = this;
	if (m_IsTrigger)
		desc.shapeFlags |= NX_TRIGGER_ENABLE;
	if (!keepMaterialIndex)
		desc.materialIndex = static_cast<NxMaterialIndex>(MaterialIndex(m_Material));
	desc.group = static_cast<NxCollisionGroup>(GetGameObject()->GetLayer());

	if (Rigidbody* body = FindNewAttachedRigidbody())
	{
		// Makes sure the body's actor exists before the shape is added to it.
		body->Create(true);
		NxActor* actor = body->GetActor();
		Matrix4x4f relative;
		// With no actor or a non-finite relative pose, the method returns with m_Shape still null.
		if (!actor || !GetRelativeToParentPositionAndRotation(GetTransformComponent(), body->GetTransformComponent(), relative))
			return;
		desc.localPose = ToKitPose(relative);
		m_Shape = actor->createShape(desc);
		// Mass 0 with the body's own mass recomputes the centre of mass and inertia from the
		// shapes while keeping the total mass. Triggers are left out, so they do not shift the
		// centre.
		if (m_Shape && !m_IsTrigger)
			actor->updateMassFromShapes(0.0f, body->GetMass());
		return;
	}

	// No body was found, so the collider gets its own static actor from a descriptor holding just
	// this shape.
	NxScene* scene = GetDynamicsScene();
	if (!scene)
		return;
	NxActorDesc actorDesc;
	actorDesc.shapes.push_back(&desc);
	NxActor* actor = scene->createActor(actorDesc);
	// A refused static actor leaves the collider without a shape.
	if (!actor || actor->getNbShapes() == 0)
		return;
	m_Shape = actor->getShapes()[0];
	// The static shape is placed in world space, and its actor's group is set from the scripts'
	// supported messages.
	FetchPoseFromTransform();
	SupportedMessagesDidChange(GetGameObject()->GetSupportedMessages());
}

// Poses.

bool Collider::CheckFinitePose(const Matrix4x4f& m, const char* source)
{
	// Scans all 16 elements. The first NaN or infinity logs an error naming the source and returns
	// false.
	for (int i = 0; i < 16; ++i)
		if (!std::isfinite(m.GetPtr()[i]))
		{
			DebugStringToFile("Invalid parameter because it was infinity or nan.", 0, source, 0, kError);
			return false;
		}
	return true;
}

bool Collider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out)
{
	// A collider on the body's own game object sits at the body's origin, so the matrix math is
	// skipped.
	if (&transform == &parent)
	{
		out.SetIdentity();
		return true;
	}
	Matrix4x4f own;
	own.SetTR(transform.GetPosition(), transform.GetRotation());
	// The parent's matrix has no scale, so offsets stay in world units. For example, a child 2
	// units along X from its parent gets translation (2, 0, 0).
	out = parent.GetWorldToLocalMatrixNoScale();
	out *= own;
	return CheckFinitePose(out, "Runtime/Dynamics/Collider");
}

bool Collider::GetRelativeToParentPositionAndRotationUtility(Transform& transform, Transform& parent, const Vector3f& center, Matrix4x4f& out)
{
	Matrix4x4f own;
	// TransformPoint applies the collider's scale to the centre. For example, a centre of (0, 1,
	// 0) on a Y scale of 2 sits 2 units up.
	own.SetTR(transform.TransformPoint(center), transform.GetRotation());
	out = parent.GetWorldToLocalMatrixNoScale();
	out *= own;
	return CheckFinitePose(out, "Runtime/Dynamics/Collider");
}

void Collider::FetchPoseFromTransform()
{
	FetchPoseFromTransformUtility(Vector3f(0.0f, 0.0f, 0.0f));
}

void Collider::FetchPoseFromTransformUtility(const Vector3f& center)
{
	if (!m_Shape)
		return;
	const Transform& transform = GetTransformComponent();
	// Only rotation and the transformed centre go to the kit. Scale reaches the shape through its
	// sizes, not its pose.
	m_Shape->setGlobalPose(NxMat34(NxMat33(transform.GetRotation()), transform.TransformPoint(center)));
}

bool Collider::GetRelativeToParentPoseOfWorldPose(Transform& parent, const Matrix4x4f& world, const char* source, Matrix4x4f& out)
{
	// Same unscaled-parent convention as above, applied to a world matrix the caller has already
	// built.
	out = parent.GetWorldToLocalMatrixNoScale();
	out *= world;
	return CheckFinitePose(out, source);
}

// Moves the actor, not the shape, so this only suits a static actor holding just this shape. A
// non-finite pose leaves it where it was.
void Collider::MoveStaticActorTo(const Matrix4x4f& world)
{
	if (!m_Shape)
		return;
	const NxMat34 pose = ToKitPose(world);
	if (!pose.isFinite())
		return;
	m_Shape->getActor().setGlobalPose(pose);
}

void Collider::RePlace()
{
	SetDirty();
	// Treats the change as both a move and a turn, so the right pose path below runs.
	if (m_Shape)
		TransformChanged(Transform::kChangedPosition | Transform::kChangedRotation);
}

void Collider::TransformChanged(int mask)
{
	if (!m_Shape)
		return;
	// A carried shape gets a local pose against its body. A static one is re-placed globally from
	// the transform.
	Rigidbody* body = GetRigidbody();
	if (!body)
		FetchPoseFromTransform();
	else
	{
		Matrix4x4f relative;
		if (GetRelativeToParentPositionAndRotation(GetTransformComponent(), body->GetTransformComponent(), relative))
			m_Shape->setLocalPose(ToKitPose(relative));
	}
	// The scale is reapplied only when the mask has the 8 bit set.
	if (mask & 8)
		ScaleChanged();
}

// Settings.

void Collider::SetIsTrigger(bool trigger)
{
	SetDirty();
	m_IsTrigger = trigger;
	// A live shape has its flag switched in place. A shape made later picks up m_IsTrigger in
	// FinalizeCreate.
	if (m_Shape)
		m_Shape->setFlag(NX_TRIGGER_ENABLE, trigger);
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
	SetDirty();
	m_Material = material;
	// A live shape is switched to the new material's index at once, with 0 for a null material.
	if (m_Shape)
		m_Shape->setMaterial(static_cast<NxMaterialIndex>(MaterialIndex(m_Material)));
}

Rigidbody* Collider::GetRigidbody() const
{
	// The actor's user data holds the body, so a static actor yields null.
	return m_Shape ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

void Collider::SetupLayer()
{
	if (m_Shape)
		m_Shape->setGroup(static_cast<NxCollisionGroup>(GetGameObject()->GetLayer()));
}

void Collider::SupportedMessagesDidChange(int mask)
{
	// Only static actors are regrouped. A body's actor is left unchanged.
	if (!m_Shape || m_Shape->getActor().userData)
		return;
	// Collision stay wins over enter and exit. For example, a mask with both bits set gives group
	// 2, enter and exit alone gives 1, and neither gives 0.
	if (mask & Vorlan::kSupportsCollisionStay)
		m_Shape->getActor().setGroup(2);
	else if (mask & Vorlan::kSupportsCollisionEnterExit)
		m_Shape->getActor().setGroup(1);
	else
		m_Shape->getActor().setGroup(0);
}

void Collider::WillDestroyRigidbodyActor(Rigidbody*)
{
	// The pointer is dropped without being released, so a later Cleanup does not touch a shape
	// that belongs to the body's actor.
	m_Shape = nullptr;
}

void Collider::DidDestroyRigidbodyActor(Rigidbody* body)
{
	Vorlan::GameObject* bodyObject = body ? body->GetGameObjectPtr() : nullptr;
	// The collider rebuilds, for example as a static actor, unless the body's game object is being
	// destroyed. In that case it stays without a shape.
	if (IsActive() && !(bodyObject && bodyObject->IsDestroying()))
		Create();
}

// Queries.

AABB Collider::GetBounds() const
{
	// Without a shape, the result is a zero-extent box at the transform's position, or at the
	// origin when there is no transform.
	if (!m_Shape)
	{
		const Transform* transform = GetTransformPtr();
		return AABB(transform ? transform->GetPosition() : Vector3f(), Vector3f());
	}
	NxBounds3 bounds;
	m_Shape->getWorldBounds(bounds);
	// Converts min and max into centre and half extents. For example, a min of -10 and max of 10
	// give centre 0 and extent 10.
	return AABB((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);
}

void Collider::ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance) const
{
	if (!m_Shape)
	{
		const Transform* transform = GetTransformPtr();
		point = transform ? transform->GetPosition() : Vector3f();
		sqrDistance = SqrMagnitude(point - position);
		return;
	}
	// Measures to the world bounding box, not to the shape's surface, so a turned box answers for
	// its corners' box.
	CalculateClosestPoint(position, GetBounds(), point, sqrDistance);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
	if (!m_Shape)
		return false;
	// Positive infinity becomes the kit's largest real. Any other distance is passed unchanged,
	// and the mask 0xffffffff takes every group.
	const float distance = std::isinf(maxDistance) && maxDistance > 0.0f ? NX_MAX_REAL : maxDistance;
	NxRaycastHit kitHit;
	// On a miss, hit is left as the caller passed it.
	if (!m_Shape->raycast(NxRay(ray.GetOrigin(), ray.GetDirection()), distance, 0xffffffff, kitHit, false))
		return false;
	NxToRaycastHit(kitHit, hit);
	return true;
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)

Vector2f Collider::CapsuleKitExtents(float radius, float height, float crossScale, float lengthScale)
{
	// Magnitudes first, so signs never matter. For example, radius 0.25 and height 2 give r 0.25
	// and length 2 − 0.5 = 1.5. Radius 0.5 and height 0.5 give −0.5, which is raised to kMinSize.
	const float r = std::fabs(radius * crossScale);
	const float h = AtLeastMinSize(std::fabs(height * lengthScale));
	return Vector2f(AtLeastMinSize(r), AtLeastMinSize(h - 2.0f * r));
}
