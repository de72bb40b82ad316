/*
 * Drives one kit capsule controller per character controller component, created in a global
 * manager. Create builds it from the stored settings and world scale and lists the component in
 * gControllers. Move and SimpleMove push it through the scene and write the result to the
 * transform without notification. UpdateControllers copies each listed controller's filtered
 * position to its transform while the transform-changed message is off. TransformChanged carries
 * outside teleports and scaling back to the kit controller.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/ScriptPhysicsRecords.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
	const float kDegreesToRadians = 3.14159265358979f / 180.0f;
	const int kPositionBit = 1;
	const int kScaleBit = 8;

	// The step offset the kit takes: a negative or non-finite one climbs nothing.
	float KitStepOffset(float offset)
	{
		// NaN fails both tests: -1 and NaN give 0, while 0.3 stays 0.3.
		return std::isfinite(offset) && offset > 0.0f ? offset : 0.0f;
	}

	// Turns the kit's collisions during a move into "OnControllerColliderHit".
	class ControllerHitReport : public NxUserControllerHitReport
	{
	public:
		NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
		{
			// The controller's user data is the component, set in Create; a shape's user data is
			// read as its Collider.
			CharacterController* controller = static_cast<CharacterController*>(hit.controller->userData);
			Collider* collider = hit.shape ? static_cast<Collider*>(hit.shape->userData) : nullptr;
			Vorlan::GameObject* gameObject = controller ? controller->GetGameObjectPtr() : nullptr;
			MonoManager* manager = GetMonoManagerPtr();
			MonoClass* hitClass = manager ? manager->GetCommonClasses().controllerColliderHit : nullptr;
			if (!gameObject || !hitClass)
				return NX_ACTION_NONE;
			// Held on this stack while the scripts run (the collector scans it).
			MonoObject* object = mono_object_new(mono_domain_get(), hitClass);
			// The struct's fields start right after the MonoObject header. References go through
			// the write barrier, and plain values are written directly.
			MonoControllerColliderHit* fields = reinterpret_cast<MonoControllerColliderHit*>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
			mono_gc_wbarrier_set_field(object, &fields->controller, ObjectToMonoObjectImpl(controller));
			mono_gc_wbarrier_set_field(object, &fields->collider, ObjectToMonoObjectImpl(collider));
			fields->point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y), static_cast<float>(hit.worldPos.z));
			fields->normal = hit.worldNormal;
			fields->moveDirection = hit.dir;
			fields->moveLength = hit.length;
			// Push starts at 0; a script that sets it non-zero makes the callback return
			// NX_ACTION_PUSH.
			fields->push = 0;
			MessageData data(object, kMonoObjectPtrType);
			controller->SendMessageAny(kControllerColliderHit, data);
			return fields->push != 0 ? NX_ACTION_PUSH : NX_ACTION_NONE;
		}

		// Controllers meeting each other tell no script.
		NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
	};

	ControllerManager gControllerManager;
	ControllerHitReport gControllerHitReport;
	// The components holding a kit controller, in the order of their last Create.
	List gControllers;

	void TransformChangedHandler(void* receiver, int, MessageData& data)
	{
		// The message data is the mask of changed parts (1 position, 8 scale).
		static_cast<CharacterController*>(receiver)->TransformChanged(data.GetData<int>());
	}
}

ControllerManager& CharacterController::GetControllerManager()
{
	return gControllerManager;
}

CharacterController::CharacterController(ObjectCreationMode mode)
: Collider(mode), m_ControllerNode(this)
{
}

CharacterController::~CharacterController()
{
	Cleanup();
}

void CharacterController::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kCharacterController, kTransformChanged, &TransformChangedHandler, typeid(int).name());
}

Vector2f CharacterController::GetGlobalExtents() const
{
	const Vector3f s = GetTransformComponent().GetWorldScaleLossy();
	return CapsuleKitExtents(m_Radius, m_Height, std::max(std::fabs(s.x), std::fabs(s.z)), s.y);
}

Vector3f CharacterController::GetWorldCenterPosition() const
{
	const Transform& transform = GetTransformComponent();
	return transform.GetPosition() + Scale(transform.GetWorldScaleLossy(), m_Center);
}

void CharacterController::Create()
{
	NxScene* scene = GetDynamicsScene();
	if (!scene || !GetGameObjectPtr())
		return;
	NxCapsuleControllerDesc desc;
	// The kit takes the cosine of the limit: 45° gives 0.7071 and 90° gives 0.
	desc.slopeLimit = std::cos(m_SlopeLimit * kDegreesToRadians);
	desc.skinWidth = m_SkinWidth;
	desc.stepOffset = KitStepOffset(m_StepOffset);
	desc.callback = &gControllerHitReport;
	desc.userData = this;
	const Vector2f extents = GetGlobalExtents();
	desc.radius = extents.x;
	desc.height = extents.y;
	desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
	const Vector3f centre = GetWorldCenterPosition();
	desc.position = NxExtendedVec3(centre.x, centre.y, centre.z);
	// A descriptor the kit refuses (a slope limit or a centre that is not
	// finite) leaves a held kit controller as it is.
	if (!desc.isValid())
		return;

	// The old controller is released only once the descriptor is valid, so a rejected value keeps
	// the old one working.
	if (m_NxController)
	{
		gControllerManager.releaseController(*m_NxController);
		m_NxController = nullptr;
		// The held shape belonged to the released controller's actor.
		m_Shape = nullptr;
	}
	m_NxController = gControllerManager.createController(scene, desc);
	// A failed create leaves the list, because UpdateControllers reads the kit controller of every
	// listed component.
	if (!m_NxController)
	{
		m_ControllerNode.RemoveFromList();
		return;
	}
	NxActor* actor = m_NxController->getActor();
	// The capsule is the actor's first shape; it becomes this collider's shape and points back to
	// the component.
	m_Shape = actor->getShapes()[0];
	m_Shape->userData = this;
	m_Shape->setGroup(static_cast<NxCollisionGroup>(GetGameObject()->GetLayer()));
	m_NxController->setCollision(m_DetectCollisions);
	// Unlinking before pushing keeps each node in the list once and moves it to the end on each
	// rebuild.
	m_ControllerNode.RemoveFromList();
	gControllers.push_back(m_ControllerNode);
}

void CharacterController::Cleanup()
{
	if (m_NxController)
	{
		gControllerManager.releaseController(*m_NxController);
		m_NxController = nullptr;
	}
	// The destructor runs this too, so the node is unlinked before the component goes away.
	m_ControllerNode.RemoveFromList();
	m_Shape = nullptr;
}

void CharacterController::ApplyExtents()
{
	if (!m_NxController)
		return;
	const Vector2f extents = GetGlobalExtents();
	// Create builds from a capsule descriptor, so the cast holds.
	NxCapsuleController* capsule = static_cast<NxCapsuleController*>(m_NxController);
	capsule->setRadius(extents.x);
	capsule->setHeight(extents.y);
}

void CharacterController::ScaleChanged()
{
	ApplyExtents();
}

void CharacterController::SetHeight(float height)
{
	m_Height = height;
	SetDirty();
	ApplyExtents();
}

void CharacterController::SetRadius(float radius)
{
	m_Radius = radius;
	SetDirty();
	ApplyExtents();
}

void CharacterController::SetCenter(const Vector3f& center)
{
	m_Center = center;
	// Create places the capsule at GetWorldCenterPosition, so a new centre rebuilds a live
	// controller.
	if (m_NxController)
		Create();
	SetDirty();
}

// The kit controller cannot change its slope limit: it is rebuilt.
void CharacterController::SetSlopeLimit(float degrees)
{
	m_SlopeLimit = degrees;
	SetDirty();
	if (m_NxController)
		Create();
}

void CharacterController::SetStepOffset(float offset)
{
	m_StepOffset = offset;
	SetDirty();
	// The stored offset is kept as given, and only the kit gets the clamped one.
	if (m_NxController)
		m_NxController->setStepOffset(KitStepOffset(offset));
}

void CharacterController::SetDetectCollisions(bool detect)
{
	m_DetectCollisions = detect;
	if (m_NxController)
		m_NxController->setCollision(detect);
}

unsigned int CharacterController::Move(const Vector3f& motion)
{
	if (!m_NxController)
		return 0;
	NxController* controller = m_NxController;
	// The id is read before the move, so that afterwards the component can be checked without
	// touching it.
	const int instanceID = GetInstanceID();
	const NxExtendedVec3 before = controller->getDebugPosition();
	controller->reportSceneChanged();
	NxU32 flags = 0;
	controller->move(motion, 0xffffffff, m_MinMoveDistance, flags, 1.0f);
	// The scripts of the hit report may have destroyed this component, its
	// game object, or replaced or released the kit controller: then nothing
	// of it is touched.
	if (Object::IDToPointer(instanceID) != this || m_NxController != controller)
		return flags;

	m_CollisionFlags = flags;
	// Landing clears only a falling speed: -5 becomes 0, while a rising +2 is kept.
	if ((flags & NXCC_COLLISION_DOWN) && m_VerticalSpeed < 0.0f)
		m_VerticalSpeed = 0.0f;
	const NxExtendedVec3 after = controller->getDebugPosition();
	const Vector3f moved(static_cast<float>(after.x) - static_cast<float>(before.x), static_cast<float>(after.y) - static_cast<float>(before.y),
		static_cast<float>(after.z) - static_cast<float>(before.z));
	TimeManager* time = GetTimeManager();
	// The velocity is the distance actually moved over the frame time, not the asked motion: 0.1
	// moved in dt 0.02 gives 5.
	m_Velocity = moved * (time ? time->GetInvDeltaTime() : 0.0f);
	Transform& transform = GetTransformComponent();
	const Vector3f position(static_cast<float>(after.x), static_cast<float>(after.y), static_cast<float>(after.z));
	// The transform is the capsule centre minus the scaled offset. It is set without notification,
	// so TransformChanged does not teleport the controller and clear the vertical speed.
	transform.SetPositionWithoutNotification(position - Scale(transform.GetWorldScaleLossy(), m_Center));
	return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
	TimeManager* time = GetTimeManager();
	const float dt = time ? time->GetDeltaTime() : 0.0f;
	PhysicsManager* physics = GetPhysicsManagerPtr();
	// Gravity is added on every call, so two calls in one frame add it twice.
	m_VerticalSpeed += dt * (physics ? physics->GetGravity().y : 0.0f);
	Vector3f velocity;
	// Grounded, it takes the given horizontal speed and remembers it; in the air it keeps the last
	// grounded one. The y of speed is never used.
	if (IsGrounded())
	{
		velocity = Vector3f(speed.x, m_VerticalSpeed, speed.z);
		m_LastSimpleMoveVelocity = velocity;
	}
	else
		velocity = Vector3f(m_LastSimpleMoveVelocity.x, m_VerticalSpeed, m_LastSimpleMoveVelocity.z);
	// Without a kit controller, gravity still builds up and the flags of the last move give the
	// answer.
	if (!m_NxController)
		return IsGrounded();
	// Nothing of this component is touched after the move (its scripts may destroy it).
	return (Move(velocity * dt) & NXCC_COLLISION_DOWN) != 0;
}

void CharacterController::UpdateControllers()
{
	MessageHandler& handler = Vorlan::GameObject::GetMessageHandler();
	// The message is switched off so that the SetPosition below does not come back as a teleport.
	handler.SetMessageEnabled(ClassID::kCharacterController, kTransformChanged.messageID, false);
	gControllerManager.updateControllers();
	for (List::iterator it = gControllers.begin(); it != gControllers.end();)
	{
		CharacterController* controller = static_cast<ListNode<CharacterController*>&>(*it).GetData();
		++it;
		const NxExtendedVec3& p = controller->m_NxController->getFilteredPosition();
		Transform& transform = controller->GetTransformComponent();
		const Vector3f position(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
		// The scaled centre offset is taken off, as in Move: a centre (0, 1, 0) at scale 1 puts
		// the transform one unit under the capsule's centre.
		transform.SetPosition(position - Scale(transform.GetWorldScaleLossy(), controller->m_Center));
	}
	handler.SetMessageEnabled(ClassID::kCharacterController, kTransformChanged.messageID, true);
}

void CharacterController::TransformChanged(int mask)
{
	if (!m_NxController)
		return;
	// A rotation sets neither bit and changes nothing here.
	if (mask & kScaleBit)
		ApplyExtents();
	if (mask & kPositionBit)
	{
		const Vector3f centre = GetWorldCenterPosition();
		m_NxController->setPosition(NxExtendedVec3(centre.x, centre.y, centre.z));
		// A teleport drops the speed gathered before it.
		m_VerticalSpeed = 0.0f;
	}
}

void CharacterController::Reset()
{
	Super::Reset();
	AABB bounds;
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
	{
		// m is the top corner of the local bounds: centre (0, 1, 0) and extent (0.5, 1, 0.5) give
		// radius 0.5 and height 4.
		const Vector3f m = bounds.m_Center + bounds.m_Extent;
		SetRadius(std::max(m.x, m.z));
		SetHeight(2.0f * m.y);
	}
	else
	{
		SetRadius(0.5f);
		SetHeight(2.0f);
	}
	m_MinMoveDistance = 0.0f;
	// Radius 0.5 gives a skin width of 0.08; the negated >= test also replaces NaN with 0.01.
	m_SkinWidth = 0.16f * m_Radius;
	if (!(m_SkinWidth >= 0.01f))
		m_SkinWidth = 0.01f;
	m_StepOffset = 0.3f;
	// Radius, height and centre end at fixed values, so the bounds only reach the skin width.
	m_Radius = 0.3f;
	m_Height = 2.0f;
	m_SlopeLimit = 90.0f;
	m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)
