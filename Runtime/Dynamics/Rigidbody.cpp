/*
 * Keeps one kit actor with a body for the component and moves it between the active and inactive
 * scenes. Create builds the actor from the stored fields, or, when one exists, saves its body
 * state and pose, releases it through Cleanup and rebuilds it in the other scene. Cleanup tells
 * each shape's collider before and after the release. Transform-changed messages reach
 * TransformChanged through the registered handler and push the transform's pose into the actor.
 * The body is listed in the manager's depth-sorted list and, while interpolating, in its
 * interpolation list; both follow whether the actor is in the active scene, so Create must run
 * before FetchPoseFromTransform and UpdateSortedBody.
 */
#include "Runtime/Dynamics/Rigidbody.h"

#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
	// The change-mask bit of a transform moved by an animation that animates physics.
	const int kChangedByAnimatedPhysics = 0x10;

	// The message carries the transform's change mask as an int, matching the type name given when
	// the handler is registered.
	void TransformChangedHandler(void* receiver, int, MessageData& data)
	{
		static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetData<int>());
	}

	NxMat34 Pose(const Vector3f& position, const Quaternionf& rotation)
	{
		// The quaternion becomes the rotation part of the pose and the position its translation.
		return NxMat34(NxMat33(rotation), position);
	}

	// Damping for the kit: finite and not negative.
	float KitDamping(float value)
	{
		// NaN and infinities fail isfinite, and zero or negative values fail the second test; for
		// example -1 gives 0, and 0.3 stays 0.3.
		return std::isfinite(value) && value > 0.0f ? value : 0.0f;
	}

	int TransformDepth(const Transform& transform)
	{
		// Counts ancestors only, so a root transform has depth 0 and a child of a root has depth
		// 1.
		int depth = 0;
		for (const Transform* parent = transform.GetParent(); parent; parent = parent->GetParent())
			++depth;
		return depth;
	}
}

Rigidbody::Rigidbody(ObjectCreationMode mode)
: Vorlan::Component(mode), m_SortedNode(this)
{
}

Rigidbody::~Rigidbody()
{
	Cleanup();
}

void Rigidbody::InitializeClass()
{
	// Every Rigidbody gets kTransformChanged with an int payload; TransformChanged does the work.
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kRigidbody, kTransformChanged, &TransformChangedHandler, typeid(int).name());
}

Transform* Rigidbody::GetTransformPtr() const
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	// Null when the component has no game object; otherwise the game object's transform component.
	return go ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

// The owner when it is in memory: waking from a file must not load it.
Vorlan::GameObject* Rigidbody::OwnerInMemory() const
{
	// Null while the owner is not loaded, which callers treat as "no owner yet".
	return Vorlan::GameObjectInMemory(GetGameObjectInstanceID());
}

Transform& Rigidbody::GetTransformComponent() const
{
	// Precondition: a game object with a transform exists, or this dereferences null.
	return *GetTransformPtr();
}

// Life cycle.

void Rigidbody::Create(bool active)
{
	// Already holding an actor in the requested scene leaves it untouched.
	if (m_Actor && m_ActiveScene == active)
		return;
	NxScene* scene = active ? GetDynamicsScene() : GetInactiveDynamicsScene();
	// Without the target scene nothing is built and any existing actor stays where it is.
	if (!scene)
		return;
	NxBodyDesc body;
	PhysicsManager* manager = GetPhysicsManagerPtr();
	// Six solver iterations when there is no physics manager.
	body.solverIterationCount = manager ? manager->GetSolverIterationCount() : 6;
	NxActorDesc desc;
	if (m_Actor)
	{
		// The saved body state, such as velocities, and the pose are carried over so moving
		// between scenes keeps them; Cleanup must come after this copy because it releases the
		// actor.
		m_Actor->saveBodyToDesc(body);
		desc.globalPose = m_Actor->getGlobalPose();
		Cleanup();
	}
	else
	{
		// A fresh actor is built only from the stored fields and the owner's transform.
		body.massSpaceInertia = NxVec3(1.0f, 1.0f, 1.0f);
		// A stored mass the kit cannot take (0, negative, NaN) leaves it at 1.
		body.mass = std::isfinite(m_Mass) && m_Mass > 0.0f ? m_Mass : 1.0f;
		body.linearDamping = KitDamping(m_Drag);
		body.angularDamping = KitDamping(m_AngularDrag);
		// Gravity is stored as "use" but the kit flag disables it, hence the inverted test.
		body.flags = (m_UseGravity ? 0 : NX_BF_DISABLE_GRAVITY) | (m_IsKinematic ? NX_BF_KINEMATIC : 0) | (m_FreezeRotation ? NX_BF_FROZEN_ROT : 0);
		Vorlan::GameObject* owner = OwnerInMemory();
		if (const Transform* transform = owner ? static_cast<Transform*>(owner->QueryComponentImplementation(ClassID::kTransform)) : nullptr)
		{
			desc.globalPose = Pose(transform->GetPosition(), transform->GetRotation());
			// A non-finite transform pose falls back to the kit's default pose.
			if (!desc.globalPose.isFinite())
				desc.globalPose = NxMat34();
		}
	}
	desc.body = &body;
	// userData lets kit callbacks and colliders get back from the actor to this component.
	desc.userData = this;
	m_Actor = scene->createActor(desc);
	m_ActiveScene = active;
	// Only an active actor gets a contact-report group from the owner's supported messages.
	if (m_Actor && active && OwnerInMemory())
		SupportedMessagesDidChange(OwnerInMemory()->GetSupportedMessages());
	// Cleanup deleted any interpolation node, so it is rebuilt here if the new scene and mode need
	// one.
	UpdateInterpolationNode();
}

void Rigidbody::Cleanup()
{
	if (m_Actor)
	{
		// Raised for the whole release so IsBeingCleanedUp answers true while colliders are called
		// back.
		m_Cleanup = true;
		// The colliders of the actor's shapes forget them, then make new
		// shapes elsewhere once the actor is gone.
		const NxU32 count = m_Actor->getNbShapes();
		// Up to 64 colliders fit on the stack; more use the heap vector.
		Collider* onStack[64];
		std::vector<Collider*> onHeap;
		Collider** colliders = onStack;
		if (count > 64)
		{
			onHeap.resize(count);
			colliders = onHeap.data();
		}
		for (NxU32 i = 0; i < count; ++i)
		{
			// Colliders are read from the shapes before the release, because the shapes go away
			// with the actor.
			colliders[i] = static_cast<Collider*>(m_Actor->getShapes()[i]->userData);
			if (colliders[i])
				colliders[i]->WillDestroyRigidbodyActor(this);
		}
		// The actor is released from the scene that holds it; with that scene gone the pointer is
		// still dropped.
		NxScene* scene = m_ActiveScene ? GetDynamicsScene() : GetInactiveDynamicsScene();
		if (scene)
			scene->releaseActor(*m_Actor);
		// Cleared before DidDestroyRigidbodyActor so colliders building new shapes no longer see
		// this actor.
		m_Actor = nullptr;
		for (NxU32 i = 0; i < count; ++i)
			if (colliders[i])
				colliders[i]->DidDestroyRigidbodyActor(this);
		delete m_InterpolationNode;
		m_InterpolationNode = nullptr;
		m_Cleanup = false;
	}
	// Runs even without an actor so the body never stays in the manager's sorted list.
	m_SortedNode.RemoveFromList();
}

void Rigidbody::Activate()
{
	// Moves an actor out of the inactive scene, or builds one.
	Create(true);
	// The colliders of this game object and its children put their shapes on the new actor.
	MessageData none;
	// Colliders on this game object and its children answer the broadcast by recreating their
	// shapes.
	if (Transform* transform = GetTransformPtr())
		transform->BroadcastMessageAny(kForceRecreateCollider, none);
	// The pose is taken after the shapes are back on the actor.
	FetchPoseFromTransform();
	UpdateSortedBody();
}

void Rigidbody::Deactivate(Vorlan::DeactivateOperation operation)
{
	Super::Deactivate(operation);
	// A game object being destroyed loses the actor; otherwise it waits in the inactive scene with
	// its state.
	if (GetGameObjectPtr() && GetGameObject()->IsDestroying())
		Cleanup();
	else
		Create(false);
	// Create(false) already dropped the interpolation node; removing the sorted node here keeps
	// inactive bodies out of the sorted list.
	m_SortedNode.RemoveFromList();
}

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// An owner not loaded yet activates the body when it wakes.
	Vorlan::GameObject* owner = OwnerInMemory();
	// An unloaded or inactive owner puts the actor in the inactive scene.
	const bool active = owner && owner->IsActive();
	Create(active);
	// Without kDidLoadFromDisk the stored fields are pushed into an actor that may predate them.
	if (!(mode & kDidLoadFromDisk))
		ApplyStoredFields();
	UpdateInterpolationNode();
	if (active)
		FetchPoseFromTransform();
	// A non-kinematic actor is never transform driven.
	if (m_Actor && !m_Actor->readBodyFlag(NX_BF_KINEMATIC))
		m_TransformDriven = 0;
	UpdateSortedBody();
}

void Rigidbody::ApplyStoredFields()
{
	// Each setter also marks the object dirty; without an actor they only store.
	SetMass(m_Mass);
	SetDrag(m_Drag);
	SetAngularDrag(m_AngularDrag);
	SetUseGravity(m_UseGravity);
	SetIsKinematic(m_IsKinematic);
	SetFreezeRotation(m_FreezeRotation);
}

void Rigidbody::Reset()
{
	Super::Reset();
	// With an actor the setters write the defaults into it; without one only the fields change.
	if (m_Actor)
	{
		SetMass(1.0f);
		SetAngularDrag(0.05f);
		SetDrag(0.0f);
		SetFreezeRotation(false);
		SetIsKinematic(false);
		SetUseGravity(true);
	}
	else
	{
		m_Mass = 1.0f;
		m_Drag = 0.0f;
		m_AngularDrag = 0.05f;
		m_FreezeRotation = false;
		m_IsKinematic = false;
		m_UseGravity = true;
	}
	m_Interpolate = kNoInterpolation;
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
	if (!m_Actor)
		return;
	// Stay takes precedence: a mask with both stay and enter/exit bits gives group 2, enter/exit
	// alone 1, neither 0.
	if (mask & Vorlan::kSupportsCollisionStay)
		m_Actor->setGroup(2);
	else if (mask & Vorlan::kSupportsCollisionEnterExit)
		m_Actor->setGroup(1);
	else
		m_Actor->setGroup(0);
}

void Rigidbody::UpdateSortedBody()
{
	// Removing first keeps a repeated call from listing the body twice.
	m_SortedNode.RemoveFromList();
	PhysicsManager* manager = GetPhysicsManagerPtr();
	// Only bodies in the active scene are listed.
	if (!manager || !IsInActiveScene())
		return;
	if (const Transform* transform = GetTransformPtr())
		manager->AddBody(TransformDepth(*transform), m_SortedNode);
}

void Rigidbody::UpdateInterpolationNode()
{
	PhysicsManager* manager = GetPhysicsManagerPtr();
	// A node exists only while interpolating, with an actor in the active scene and a manager; it
	// is created once and appended to the manager's interpolation list.
	if (m_Interpolate != kNoInterpolation && IsInActiveScene() && manager)
	{
		if (!m_InterpolationNode)
		{
			m_InterpolationNode = new InterpolationNode(this);
			manager->GetInterpolationList().push_back(m_InterpolationNode->node);
		}
	}
	else
	{
		delete m_InterpolationNode;
		m_InterpolationNode = nullptr;
	}
}

void Rigidbody::DisableInterpolationUntilNextStep()
{
	if (m_InterpolationNode)
		m_InterpolationNode->disabled = 1;
}

// Poses.

void Rigidbody::FetchPoseFromTransform()
{
	const Transform* transform = GetTransformPtr();
	if (!m_Actor || !transform)
		return;
	const NxMat34 pose = Pose(transform->GetPosition(), transform->GetRotation());
	m_Actor->setGlobalPose(pose);
	// A kinematic body is also given the pose as its move target, so the next step does not pull
	// it back.
	if (IsKinematicActor())
	{
		m_Actor->moveGlobalPose(pose);
		m_TransformDriven = 1;
	}
}

void Rigidbody::TransformChanged(int mask)
{
	const Transform* transformPtr = GetTransformPtr();
	if (!m_Actor || !transformPtr)
		return;
	const Transform& transform = *transformPtr;
	NxMat34 pose = m_Actor->getGlobalPose();
	// Position and rotation together, or any scale change, rebuild the whole pose; one of them
	// alone replaces only that part. For example, a position-only mask keeps the actor's rotation
	// and takes the transform's position.
	if (((mask & Transform::kChangedPosition) && (mask & Transform::kChangedRotation)) || (mask & Transform::kChangedScale))
		pose = Pose(transform.GetPosition(), transform.GetRotation());
	else if (mask & Transform::kChangedRotation)
		pose.M = NxMat33(transform.GetRotation());
	else if (mask & Transform::kChangedPosition)
		pose.t = transform.GetPosition();
	else
		return;
	if (IsKinematicActor())
	{
		// Swept, never teleported, when an animation that animates physics moved it.
		if (!(mask & kChangedByAnimatedPhysics))
			m_Actor->setGlobalPose(pose);
		// Moving a kinematic body by 1 in one 0.02 s step gives it a velocity of 50, as the tests
		// check.
		m_Actor->moveGlobalPose(pose);
		m_TransformDriven = 1;
	}
	else
	{
		m_Actor->setGlobalPose(pose);
		// A teleported dynamic body is not interpolated until the next step.
		DisableInterpolationUntilNextStep();
	}
}

Vector3f Rigidbody::GetPosition() const
{
	return m_Actor ? m_Actor->getGlobalPosition() : Vector3f();
}

Quaternionf Rigidbody::GetRotation() const
{
	return m_Actor ? m_Actor->getGlobalOrientationQuat() : Quaternionf::identity();
}

void Rigidbody::SetPosition(const Vector3f& position)
{
	if (!m_Actor)
		return;
	if (IsKinematicActor())
	{
		// Setting and then moving puts a kinematic body at the new position without a sweep.
		m_Actor->setGlobalPosition(position);
		m_Actor->moveGlobalPosition(position);
		// A script's move clears the transform-driven mark.
		m_TransformDriven = 0;
	}
	else
	{
		DisableInterpolationUntilNextStep();
		m_Actor->setGlobalPosition(position);
	}
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
	if (!m_Actor)
		return;
	if (IsKinematicActor())
	{
		m_Actor->setGlobalOrientationQuat(rotation);
		m_Actor->moveGlobalOrientationQuat(rotation);
		m_TransformDriven = 0;
	}
	else
	{
		DisableInterpolationUntilNextStep();
		m_Actor->setGlobalOrientationQuat(rotation);
	}
}

void Rigidbody::MovePosition(const Vector3f& position)
{
	if (!m_Actor)
		return;
	if (IsKinematicActor())
	{
		// Only the move target is set, so the kinematic body sweeps there during the next step.
		m_Actor->moveGlobalPosition(position);
		m_TransformDriven = 0;
	}
	else
		m_Actor->setGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
	if (!m_Actor)
		return;
	if (IsKinematicActor())
	{
		m_Actor->moveGlobalOrientationQuat(rotation);
		m_TransformDriven = 0;
	}
	else
		m_Actor->setGlobalOrientationQuat(rotation);
}

// Properties held by the actor.

Vector3f Rigidbody::GetVelocity() const { return m_Actor ? m_Actor->getLinearVelocity() : Vector3f(); }
void Rigidbody::SetVelocity(const Vector3f& v) { if (m_Actor) m_Actor->setLinearVelocity(v); }
Vector3f Rigidbody::GetAngularVelocity() const { return m_Actor ? m_Actor->getAngularVelocity() : Vector3f(); }
void Rigidbody::SetAngularVelocity(const Vector3f& v) { if (m_Actor) m_Actor->setAngularVelocity(v); }
float Rigidbody::GetMaxAngularVelocity() const { return m_Actor ? m_Actor->getMaxAngularVelocity() : 0.0f; }
void Rigidbody::SetMaxAngularVelocity(float value) { if (m_Actor) m_Actor->setMaxAngularVelocity(value); }
int Rigidbody::GetSolverIterationCount() const { return m_Actor ? static_cast<int>(m_Actor->getSolverIterationCount()) : 0; }
// Counts below 1 are raised to 1; for example 0 or -3 give 1.
void Rigidbody::SetSolverIterationCount(int count) { if (m_Actor) m_Actor->setSolverIterationCount(static_cast<NxU32>(std::max(count, 1))); }
float Rigidbody::GetSleepVelocity() const { return m_Actor ? m_Actor->getSleepLinearVelocity() : 0.0f; }
void Rigidbody::SetSleepVelocity(float value) { if (m_Actor) m_Actor->setSleepLinearVelocity(value); }
float Rigidbody::GetSleepAngularVelocity() const { return m_Actor ? m_Actor->getSleepAngularVelocity() : 0.0f; }
void Rigidbody::SetSleepAngularVelocity(float value) { if (m_Actor) m_Actor->setSleepAngularVelocity(value); }
Vector3f Rigidbody::GetCenterOfMass() const { return m_Actor ? m_Actor->getCMassLocalPosition() : Vector3f(); }
Vector3f Rigidbody::GetWorldCenterOfMass() const { return m_Actor ? m_Actor->getCMassGlobalPosition() : Vector3f(); }
Vector3f Rigidbody::GetInertiaTensor() const { return m_Actor ? m_Actor->getMassSpaceInertiaTensor() : Vector3f(); }

float Rigidbody::GetMass() const
{
	// The actor's mass, which the kit may have scaled, or the stored field without an actor.
	return m_Actor ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
	SetDirty();
	// The field always keeps the script's mass, so copies and saves keep it.
	m_Mass = mass;
	if (!m_Actor)
		return;
	bool solidShape = false;
	for (NxU32 i = 0; i < m_Actor->getNbShapes(); ++i)
		solidShape = solidShape || !m_Actor->getShapes()[i]->isTrigger();
	if (m_AutomaticInertia && solidShape)
		m_Actor->updateMassFromShapes(0.0f, mass);
	else
		m_Actor->setMass(mass);
}

void Rigidbody::SetDrag(float drag)
{
	m_Drag = drag;
	// The field keeps the value as given while the actor gets the clamped one, so SetDrag(-1)
	// later reads back -1 while the kit damps with 0.
	SetDirty();
	if (m_Actor)
		m_Actor->setLinearDamping(KitDamping(drag));
}

void Rigidbody::SetAngularDrag(float drag)
{
	m_AngularDrag = drag;
	SetDirty();
	if (m_Actor)
		m_Actor->setAngularDamping(KitDamping(drag));
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
	if (!m_Actor)
		return;
	// A hand-set centre, inertia or inertia rotation turns automatic inertia off; nothing in this
	// file turns it back on.
	m_AutomaticInertia = false;
	m_Actor->setCMassOffsetLocalPosition(center);
}

void Rigidbody::SetInertiaTensor(const Vector3f& inertia)
{
	if (!m_Actor)
		return;
	m_AutomaticInertia = false;
	m_Actor->setMassSpaceInertiaTensor(inertia);
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
	if (!m_Actor)
		return Quaternionf::identity();
	Quaternionf q;
	// The kit's local mass-frame orientation matrix is converted to a quaternion.
	m_Actor->getCMassLocalOrientation().toQuat(q);
	return q;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
	if (!m_Actor)
		return;
	m_AutomaticInertia = false;
	m_Actor->setCMassOffsetLocalOrientation(NxMat33(rotation));
}

bool Rigidbody::GetIsKinematic() const
{
	return m_Actor ? m_Actor->readBodyFlag(NX_BF_KINEMATIC) : m_IsKinematic;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
	SetDirty();
	if (m_Actor)
	{
		if (kinematic)
			m_Actor->raiseBodyFlag(NX_BF_KINEMATIC);
		else
			m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
	}
	// The field is kept in step with the flag so it reads back without an actor.
	m_IsKinematic = kinematic;
	UpdateInterpolationNode();
	// Switching either way clears the transform-driven mark.
	m_TransformDriven = 0;
}

bool Rigidbody::GetUseGravity() const
{
	return m_Actor ? !m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY) : m_UseGravity;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
	SetDirty();
	if (m_Actor)
	{
		if (useGravity)
		{
			m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
			// Turning gravity on wakes a sleeping body so it starts to fall; turning it off does
			// not wake it.
			m_Actor->wakeUp(0.4f);
		}
		else
			m_Actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	}
	m_UseGravity = useGravity;
}

bool Rigidbody::GetFreezeRotation() const
{
	// True when any axis is frozen, though the setter freezes or frees all three together.
	return m_Actor ? (m_Actor->readBodyFlag(NX_BF_FROZEN_ROT_X) || m_Actor->readBodyFlag(NX_BF_FROZEN_ROT_Y) || m_Actor->readBodyFlag(NX_BF_FROZEN_ROT_Z))
		: m_FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
	SetDirty();
	if (m_Actor)
	{
		if (freeze)
			m_Actor->raiseBodyFlag(NX_BF_FROZEN_ROT);
		else
			m_Actor->clearBodyFlag(NX_BF_FROZEN_ROT);
	}
	m_FreezeRotation = freeze;
}

bool Rigidbody::GetDetectCollisions() const
{
	// Without an actor the answer is true.
	return m_Actor ? !m_Actor->readActorFlag(NX_AF_DISABLE_COLLISION) : true;
}

void Rigidbody::SetDetectCollisions(bool detect)
{
	if (!m_Actor)
		return;
	if (detect)
		m_Actor->clearActorFlag(NX_AF_DISABLE_COLLISION);
	else
		m_Actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
}

bool Rigidbody::GetUseConeFriction() const
{
	// True means the force-cone-friction flag is clear; setting false raises it.
	return m_Actor ? !m_Actor->readActorFlag(NX_AF_FORCE_CONE_FRICTION) : true;
}

void Rigidbody::SetUseConeFriction(bool use)
{
	if (!m_Actor)
		return;
	if (use)
		m_Actor->clearActorFlag(NX_AF_FORCE_CONE_FRICTION);
	else
		m_Actor->raiseActorFlag(NX_AF_FORCE_CONE_FRICTION);
}

void Rigidbody::SetInterpolation(int interpolation)
{
	// The value is narrowed to a byte before the node is updated.
	m_Interpolate = static_cast<UInt8>(interpolation);
	UpdateInterpolationNode();
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
	return m_Actor ? m_Actor->getPointVelocity(worldPoint) : Vector3f();
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
	return m_Actor ? m_Actor->getLocalPointVelocity(localPoint) : Vector3f();
}

void Rigidbody::SetDensity(float density)
{
	if (m_Actor)
		m_Actor->updateMassFromShapes(density, 0.0f);
}

bool Rigidbody::IsSleeping() const { return m_Actor && m_Actor->isSleeping(); }
void Rigidbody::Sleep() { if (m_Actor) m_Actor->putToSleep(); }
// The same wake counter that turning gravity on uses.
void Rigidbody::WakeUp() { if (m_Actor) m_Actor->wakeUp(0.4f); }

// Forces.

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
	if (m_Actor && !IsKinematicActor())
		m_Actor->addForce(force, static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
	if (m_Actor && !IsKinematicActor())
		m_Actor->addLocalForce(force, static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
	if (m_Actor && !IsKinematicActor())
		m_Actor->addTorque(torque, static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
	if (m_Actor && !IsKinematicActor())
		m_Actor->addLocalTorque(torque, static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
	if (m_Actor && !IsKinematicActor())
		m_Actor->addForceAtPos(force, position, static_cast<NxForceMode>(mode), true);
}

void Rigidbody::ClosestPointOnBounds(const Vector3f& position, Vector3f& closest, float& squaredDistance) const
{
	// Without an actor or shapes the world centre of mass stands in, which is the zero vector
	// without an actor.
	if (!m_Actor || m_Actor->getNbShapes() == 0)
	{
		closest = GetWorldCenterOfMass();
		squaredDistance = SqrMagnitude(closest - position);
		return;
	}
	// Starts at infinity so the first shape always wins.
	squaredDistance = std::numeric_limits<float>::infinity();
	for (NxU32 i = 0; i < m_Actor->getNbShapes(); ++i)
	{
		NxBounds3 bounds;
		m_Actor->getShapes()[i]->getWorldBounds(bounds);
		// The kit's world bounds are rebuilt as a box from their centre and half size.
		const AABB box((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);
		Vector3f point;
		float distance;
		CalculateClosestPoint(position, box, point, distance);
		if (distance < squaredDistance)
		{
			squaredDistance = distance;
			closest = point;
		}
	}
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
	if (!m_Actor || IsKinematicActor())
		return;
	// The push centre is lowered by upwardsModifier, so bodies are pushed upward more.
	const Vector3f centre = position - Vector3f(0.0f, upwardsModifier, 0.0f);
	Vector3f closest;
	float squaredDistance;
	// The falloff distance is measured from the real position.
	ClosestPointOnBounds(position, closest, squaredDistance);
	if (upwardsModifier != 0.0f)
	{
		float unused;
		// With a modifier the application point is recomputed against the lowered centre.
		ClosestPointOnBounds(centre, closest, unused);
	}
	// Factor is 1 minus distance over radius, clamped; for example distance 2.5 with radius 5
	// gives 0.5, distance 6 gives 0, and a radius at or below epsilon gives the full force.
	const float factor = radius > Vector3f::epsilon ? 1.0f - std::clamp(std::sqrt(squaredDistance) / radius, 0.0f, 1.0f) : 1.0f;
	Vector3f direction = closest - centre;
	const float length = Magnitude(direction);
	// A body exactly at the centre is pushed straight up.
	direction = length > Vector3f::epsilon ? direction / length : Vector3f(0.0f, 1.0f, 0.0f);
	// AddForceAtPosition repeats the kinematic check.
	AddForceAtPosition(direction * (factor * force), closest, mode);
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)
