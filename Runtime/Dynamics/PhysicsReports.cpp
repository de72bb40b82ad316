/*
 * Collects the kit's contact, trigger and joint-break callbacks into reusable records while the
 * kit reports, then turns them into engine messages in Dispatch. Install must run on a scene
 * first, so that the scene calls this object back. Dispatch sends all trigger messages, then all
 * collision messages, then the joint breaks, each with a fresh lookup by instance ID, and it
 * clears the records afterwards.
 */
#include "Runtime/Dynamics/PhysicsReports.h"

#include "External/PhysicsKit/NxScene.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Dynamics/Rigidbody.h"

namespace
{
	Collider* FirstCollider(const NxActor* actor)
	{
		// The collider is taken from the first shape only; a null actor or one with no shapes
		// gives null.
		return actor && actor->getNbShapes() != 0 ? static_cast<Collider*>(actor->getShapes()[0]->userData) : nullptr;
	}

	Vector3f ActorVelocity(const NxActor* actor)
	{
		// Static actors and null actors count as zero velocity.
		return actor && actor->isDynamic() ? actor->getLinearVelocity() : Vector3f();
	}

	template<class T>
	void Send(Vorlan::Component* receiver, const MessageIdentifier& message, T* argument)
	{
		// A null receiver is skipped, which lets callers pass a possibly missing rigidbody or
		// collider without checking it.
		if (!receiver)
			return;
		// The data is tagged with the type name of T*, so a receiver has to expect exactly that
		// pointer type.
		MessageData data(argument, typeid(T*).name());
		receiver->SendMessageAny(message, data);
	}
}

void PhysicsReports::Install(NxScene& scene)
{
	scene.setUserContactReport(this);
	scene.setUserTriggerReport(this);
	scene.setUserNotify(this);
}

void PhysicsReports::onContactNotify(NxContactPair& pair, NxU32 events)
{
	// Slots are appended only when every existing one is in use; for example, with 3 slots held, a
	// step with 2 pairs reuses slots 0 and 1, and slot 2 stays stale beyond m_CollisionCount.
	if (m_CollisionCount == m_Collisions.size())
		m_Collisions.emplace_back();
	Collision& collision = m_Collisions[m_CollisionCount++];
	collision.events = events;
	collision.reversed = false;
	for (int i = 0; i < 2; ++i)
	{
		collision.rigidbodies[i] = pair.actors[i] ? static_cast<Rigidbody*>(pair.actors[i]->userData) : nullptr;
		collision.colliders[i] = FirstCollider(pair.actors[i]);
	}
	collision.totalNormalForce = pair.sumNormalForce;
	collision.totalFrictionForce = pair.sumFrictionForce;
	// The velocity is the first actor's minus the second's; a static side contributes zero.
	collision.relativeVelocity = ActorVelocity(pair.actors[0]) - ActorVelocity(pair.actors[1]);
	// Clearing keeps the vector's capacity, so a reused slot does not allocate for its contacts
	// again.
	collision.contacts.clear();
	NxContactStreamIterator it(pair.stream);
	while (it.goNextPair())
	{
		Collider* first = static_cast<Collider*>(it.getShape(0)->userData);
		Collider* second = static_cast<Collider*>(it.getShape(1)->userData);
		while (it.goNextPatch())
		{
			// Every point in a patch shares that patch's normal.
			const NxVec3 normal = it.getPatchNormal();
			while (it.goNextPoint())
			{
				ContactPoint point;
				point.colliders[0] = first;
				point.colliders[1] = second;
				point.point = it.getPoint();
				point.normal = normal;
				collision.contacts.push_back(point);
			}
		}
	}
}

void PhysicsReports::onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status)
{
	RecordedTrigger record;
	record.status = status;
	record.trigger = static_cast<Collider*>(triggerShape.userData);
	record.other = static_cast<Collider*>(otherShape.userData);
	m_Triggers.push_back(record);
}

bool PhysicsReports::onJointBreak(NxReal breakingForce, NxJoint& brokenJoint)
{
	// The joint forgets its kit joint, which the kit releases on our answer.
	Vorlan::Joint* joint = static_cast<Vorlan::Joint*>(brokenJoint.userData);
	if (joint)
		joint->ForgetBrokenNxJoint();
	RecordedJointBreak record;
	record.force = breakingForce;
	// The instance ID is stored instead of the pointer so that Dispatch can check whether the
	// joint still exists after scripts have run.
	record.joint = joint ? joint->GetInstanceID() : 0;
	m_JointBreaks.push_back(record);
	return true;
}

namespace
{
	Vorlan::Joint* ResolveJoint(int instanceID)
	{
		Object* object = Object::IDToPointer(instanceID);
		return object && object->IsDerivedFrom(ClassID::kJoint) ? static_cast<Vorlan::Joint*>(object) : nullptr;
	}
}

void PhysicsReports::Dispatch()
{
	// Immediate destruction stays refused until the end, so that colliders and rigidbodies held as
	// raw pointers in later records are not freed by a script partway through.
	SetDisableImmediateDestruction(true);
	for (const RecordedTrigger& record : m_Triggers)
	{
		if (!record.trigger || !record.other)
			continue;
		// Enter maps to the enter message and leave to the exit message; any other status is sent
		// as stay.
		const MessageIdentifier& message = record.status == NX_TRIGGER_ON_ENTER ? kEnterTrigger
			: (record.status == NX_TRIGGER_ON_LEAVE ? kExitTrigger : kStayTrigger);
		// The trigger collider receives the message itself; the other side receives it on its
		// rigidbody when it has one, otherwise on its collider.
		Vorlan::Component* second = record.other->GetRigidbody();
		if (!second)
			second = record.other;
		Send(record.trigger, message, record.other);
		Send(second, message, record.trigger);
	}
	m_Triggers.clear();

	// A collision with several event bits gets one message per bit, always in the order enter,
	// exit, stay.
	const std::pair<NxU32, const MessageIdentifier*> kinds[] = {
		{ NX_NOTIFY_ON_START_TOUCH, &kEnterContact }, { NX_NOTIFY_ON_END_TOUCH, &kExitContact }, { NX_NOTIFY_ON_TOUCH, &kStayContact } };
	for (size_t i = 0; i < m_CollisionCount; ++i)
	{
		Collision& collision = m_Collisions[i];
		for (const auto& kind : kinds)
		{
			if (!(collision.events & kind.first))
				continue;
			for (int side = 0; side < 2; ++side)
			{
				// Both sides receive the same Collision object, and reversed is set before each
				// send so a receiver can tell which side it is.
				collision.reversed = side == 1;
				Vorlan::Component* receiver = collision.rigidbodies[side];
				if (!receiver)
					receiver = collision.colliders[side];
				Send(receiver, *kind.second, &collision);
			}
		}
	}
	// Only the count is reset; the slots and their contact lists are kept for the next step.
	m_CollisionCount = 0;

	// Scripts may destroy anything meanwhile: every joint is looked up again
	// by its ID before it is told and before it is removed.
	for (size_t i = 0; i < m_JointBreaks.size(); ++i)
	{
		// The record is copied and the size is re-read on each pass, so a record appended during
		// the loop is still handled and no reference is left to a reallocated element.
		const RecordedJointBreak record = m_JointBreaks[i];
		Vorlan::Joint* joint = ResolveJoint(record.joint);
		// Only a joint whose game object is active receives the break message, but every joint
		// that still exists is removed.
		if (joint && joint->GetGameObjectPtr() && joint->GetGameObject()->IsActive())
		{
			MessageData data(record.force, typeid(float).name());
			joint->SendMessageAny(kJointBreak, data);
		}
		// The message handler may have destroyed the joint, so it is looked up again.
		joint = ResolveJoint(record.joint);
		if (joint && joint->GetGameObjectPtr())
		{
			std::string error;
			// The error text is not used; if the joint survives the removal, it is destroyed
			// directly.
			RemoveComponent(*joint, &error);
			if (Vorlan::Joint* live = ResolveJoint(record.joint))
				DestroyObject(live);
		}
	}
	m_JointBreaks.clear();
	SetDisableImmediateDestruction(false);
}
