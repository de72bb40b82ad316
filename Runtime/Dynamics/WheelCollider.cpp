/*
 * Keeps the kit wheel shape in step with a wheel collider's stored settings. Create builds the
 * shape from the scaled radius and suspension travel, the suspension spring, both friction curves
 * and the inverse mass. Each setter stores its value, marks the object dirty and, for a live
 * shape, sends the value to the kit and wakes the actor. Transform change messages reach
 * TransformChanged through the handler registered in InitializeClass.
 */
#include "Runtime/Dynamics/WheelCollider.h"

#include <cmath>
#include <typeinfo>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
	// The wake counter that every change to a live wheel passes to its actor's wakeUp.
	const float kWakeUp = 0.4f;
	// The frictionless material the physics manager creates.
	const NxMaterialIndex kWheelMaterial = 2;
	const NxU32 kWheelFlags = 6;
	const float kPi = 3.14159265358979f;

	void TransformChangedHandler(void* receiver, int, MessageData& data)
	{
		// The message data is the transform's change mask as an int, which matches the type name
		// given at registration.
		static_cast<WheelCollider*>(receiver)->TransformChanged(data.GetData<int>());
	}

	NxTireFunctionDesc ToKit(const Vorlan::WheelFrictionCurve& curve)
	{
		NxTireFunctionDesc f;
		f.extremumSlip = curve.extremumSlip;
		f.extremumValue = curve.extremumValue;
		f.asymptoteSlip = curve.asymptoteSlip;
		f.asymptoteValue = curve.asymptoteValue;
		f.stiffnessFactor = curve.stiffnessFactor;
		return f;
	}

	NxSpringDesc ToKit(const Vorlan::JointSpring& spring)
	{
		NxSpringDesc s;
		s.spring = spring.spring;
		s.damper = spring.damper;
		s.targetValue = spring.targetPosition;
		return s;
	}

	// At least the smallest mass; a NaN mass is the smallest mass too.
	float StoredMass(float mass) { return mass >= WheelCollider::kMinMass ? mass : WheelCollider::kMinMass; }
}

void WheelCollider::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kWheelCollider, kTransformChanged, &TransformChangedHandler, typeid(int).name());
}

float WheelCollider::GetGlobalRadius() const
{
	// Only the y scale counts. For example, radius 0.5 at scale (3, 2, 3) gives 1, and at y scale
	// 0 the result is raised to the floor of 0.00001.
	return AtLeastMinSize(std::fabs(m_Radius * GetTransformComponent().GetWorldScaleLossy().y));
}

float WheelCollider::GetGlobalSuspensionDistance() const
{
	return AtLeastMinSize(std::fabs(m_SuspensionDistance * GetTransformComponent().GetWorldScaleLossy().y));
}

void WheelCollider::WakeUp()
{
	// Without a shape there is no actor to wake, so every setter can call this unconditionally.
	if (m_Shape)
		m_Shape->getActor().wakeUp(kWakeUp);
}

void WheelCollider::Create()
{
	if (m_Shape)
		Cleanup();
	NxWheelShapeDesc desc;
	desc.radius = GetGlobalRadius();
	desc.suspensionTravel = GetGlobalSuspensionDistance();
	desc.suspension = ToKit(m_SuspensionSpring);
	desc.longitudalTireForceFunction = ToKit(m_ForwardFriction);
	desc.lateralTireForceFunction = ToKit(m_SidewaysFriction);
	// StoredMass keeps the divisor at least kMinMass, so a mass of 0 or NaN gives an inverse mass
	// of 100000 rather than infinity or NaN.
	desc.inverseWheelMass = 1.0f / StoredMass(m_Mass);
	desc.wheelFlags = kWheelFlags;
	desc.materialIndex = kWheelMaterial;
	// The trigger flag is cleared on every create, so the shape is never built as a trigger, even
	// after SetIsTrigger(true).
	m_IsTrigger = false;
	FinalizeCreate(desc, true);
}

void WheelCollider::ScaleChanged()
{
	if (!m_Shape)
		return;
	// Both scaled values depend on the y scale, so both are refreshed.
	Wheel()->setRadius(GetGlobalRadius());
	Wheel()->setSuspensionTravel(GetGlobalSuspensionDistance());
	WakeUp();
}

bool WheelCollider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out)
{
	return GetRelativeToParentPositionAndRotationUtility(transform, parent, m_Center, out);
}

void WheelCollider::FetchPoseFromTransform()
{
	FetchPoseFromTransformUtility(m_Center);
}

void WheelCollider::TransformChanged(int mask)
{
	Collider::TransformChanged(mask);
	WakeUp();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
	m_Center = center;
	SetDirty();
	if (m_Shape)
	{
		// A new centre moves the shape's pose, so the position and rotation change path runs for a
		// live shape.
		TransformChanged(Transform::kChangedPosition | Transform::kChangedRotation);
		WakeUp();
	}
}

void WheelCollider::SetRadius(float radius)
{
	SetDirty();
	m_Radius = radius;
	if (m_Shape)
	{
		Wheel()->setRadius(GetGlobalRadius());
		WakeUp();
	}
}

void WheelCollider::SetSuspensionDistance(float distance)
{
	SetDirty();
	m_SuspensionDistance = distance;
	if (m_Shape)
	{
		Wheel()->setSuspensionTravel(GetGlobalSuspensionDistance());
		WakeUp();
	}
}

void WheelCollider::SetSuspensionSpring(const Vorlan::JointSpring& spring)
{
	SetDirty();
	m_SuspensionSpring = spring;
	if (m_Shape)
	{
		Wheel()->setSuspension(ToKit(spring));
		WakeUp();
	}
}

// A NaN mass is stored as the smallest mass, so the kit never gets a NaN
// inverse mass.
void WheelCollider::SetMass(float mass)
{
	SetDirty();
	m_Mass = StoredMass(mass);
	if (m_Shape)
	{
		Wheel()->setInverseWheelMass(1.0f / m_Mass);
		WakeUp();
	}
}

void WheelCollider::SetForwardFriction(const Vorlan::WheelFrictionCurve& curve)
{
	SetDirty();
	m_ForwardFriction = curve;
	if (m_Shape)
	{
		Wheel()->setLongitudalTireForceFunction(ToKit(curve));
		WakeUp();
	}
}

void WheelCollider::SetSidewaysFriction(const Vorlan::WheelFrictionCurve& curve)
{
	SetDirty();
	m_SidewaysFriction = curve;
	if (m_Shape)
	{
		Wheel()->setLateralTireForceFunction(ToKit(curve));
		WakeUp();
	}
}

void WheelCollider::SetMotorTorque(float torque)
{
	if (!m_Shape)
		return;
	// The torque is applied only to the kit shape and is not stored, so a recreated shape starts
	// at zero.
	Wheel()->setMotorTorque(torque);
	WakeUp();
}

float WheelCollider::GetMotorTorque() const
{
	return m_Shape ? Wheel()->getMotorTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
	if (!m_Shape)
		return;
	Wheel()->setBrakeTorque(torque);
	WakeUp();
}

float WheelCollider::GetBrakeTorque() const
{
	return m_Shape ? Wheel()->getBrakeTorque() : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
	if (!m_Shape)
		return;
	// Converts degrees to radians. For example, 90 becomes 90 / 360 × 2π ≈ 1.5707964.
	Wheel()->setSteerAngle(degrees / 360.0f * 2.0f * kPi);
	WakeUp();
}

float WheelCollider::GetSteerAngle() const
{
	// This reverses SetSteerAngle, so π/2 reads back as 90.
	return m_Shape ? Wheel()->getSteerAngle() * 0.5f / kPi * 360.0f : 0.0f;
}

float WheelCollider::GetRpm() const
{
	if (!m_Shape)
		return 0.0f;
	// Axle speed in radians per second divided by 2π gives turns per second, and times 60 gives
	// rpm. For example, 2π rad/s reads as 60.
	return static_cast<float>(static_cast<double>(Wheel()->getAxleSpeed()) / 6.2831854820251465 * 60.0);
}

bool WheelCollider::IsGrounded() const
{
	NxWheelContactData contact;
	// The shape is checked first, so getContact is never called without a wheel.
	return m_Shape && Wheel()->getContact(contact) != nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
	if (!m_Shape)
		return false;
	NxWheelContactData contact;
	NxShape* ground = Wheel()->getContact(contact);
	// A null ground shape means the wheel is in the air, and the caller's hit is left as it was.
	if (!ground)
		return false;
	hit.point = contact.contactPoint;
	hit.normal = contact.contactNormal;
	hit.forwardDir = contact.longitudalDirection;
	hit.sidewaysDir = contact.lateralDirection;
	hit.force = contact.contactForce;
	hit.forwardSlip = contact.longitudalSlip;
	hit.sidewaysSlip = contact.lateralSlip;
	// The ground shape's userData is read back as its Collider.
	hit.collider = static_cast<Collider*>(ground->userData);
	return true;
}

void WheelCollider::Reset()
{
	Super::Reset();
	AABB bounds;
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
	{
		// With bounds, the size follows the box's half-height. For example, extent.y 0.4 gives
		// radius 0.4 and travel 0.04.
		SetCenter(bounds.m_Center);
		SetRadius(bounds.m_Extent.y);
		SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
	}
	else
	{
		SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
		SetRadius(1.0f);
		SetSuspensionDistance(0.1f);
	}
	// Stored directly: a live shape keeps its suspension.
	m_SuspensionSpring.spring = 1.0f;
	m_SuspensionSpring.damper = 0.0f;
	m_SuspensionSpring.targetPosition = 0.0f;
	// SetMass and the two friction setters also send their values to a live shape and wake it.
	SetMass(1.0f);
	Vorlan::WheelFrictionCurve curve;
	curve.extremumSlip = 1.0f;
	// These values replace the curve's defaults. For example, extremumValue goes from 0.02 to
	// 20000.
	curve.extremumValue = 20000.0f;
	curve.asymptoteSlip = 2.0f;
	curve.asymptoteValue = 10000.0f;
	curve.stiffnessFactor = 1.0f;
	SetForwardFriction(curve);
	SetSidewaysFriction(curve);
}

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)
