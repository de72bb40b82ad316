#include "External/PhysicsKit/NxWheelShape.h"

#include <algorithm>
#include <cmath>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "External/PhysicsKit/KitBullet.h"
#include "External/PhysicsKit/NxScene.h"

namespace
{
	bool Finite(NxReal v) { return std::isfinite(v); }

	// The closest shape under the wheel: the actor's own shapes, triggers and
	// shapes whose group may not collide with the wheel's are passed over.
	class WheelRay : public btCollisionWorld::ClosestRayResultCallback
	{
	public:
		WheelRay(const btVector3& from, const btVector3& to, const NxWheelShape& wheel)
		: ClosestRayResultCallback(from, to), m_Wheel(wheel)
		{
		}

		bool needsCollision(btBroadphaseProxy* proxy) const override
		{
			if (proxy->m_collisionFilterGroup & (kFilterTrigger | kFilterNoCollision))
				return false;
			return ActorOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != &m_Wheel.getActor();
		}

		btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
		{
			const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
			NxShape* shape = ShapeOfObject(result.m_collisionObject, part);
			if (!shape || shape->isTrigger() || !m_Wheel.getActor().getScene().shapesMayCollide(m_Wheel, *shape))
				return m_closestHitFraction;
			m_Shape = shape;
			return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
		}

		NxShape* m_Shape = nullptr;

	private:
		const NxWheelShape& m_Wheel;
	};

	NxReal Smooth(NxReal t) { return t * t * (3.0f - 2.0f * t); }
}

static bool SpringValid(const NxSpringDesc& s)
{
	return Finite(s.spring) && s.spring >= 0.0f && Finite(s.damper) && s.damper >= 0.0f && Finite(s.targetValue);
}

bool NxTireFunctionDesc::isValid() const
{
	return Finite(extremumSlip) && Finite(extremumValue) && Finite(asymptoteSlip) && Finite(asymptoteValue) && Finite(stiffnessFactor);
}

NxReal NxTireFunctionDesc::evaluate(NxReal slip) const
{
	const NxReal s = std::fabs(slip);
	NxReal value;
	if (!(extremumSlip > 0.0f) || s >= asymptoteSlip)
		value = s >= extremumSlip ? asymptoteValue : extremumValue;
	else if (s <= extremumSlip)
	{
		const NxReal t = s / extremumSlip;
		value = extremumValue * t * (2.0f - t);
	}
	else
		value = extremumValue + (asymptoteValue - extremumValue) * Smooth((s - extremumSlip) / (asymptoteSlip - extremumSlip));
	return std::max(0.0f, value * stiffnessFactor);
}

bool NxWheelShapeDesc::isValid() const
{
	return NxShapeDesc::isValid() && Finite(radius) && radius > 0.0f && Finite(suspensionTravel) && suspensionTravel >= 0.0f
		&& SpringValid(suspension) && longitudalTireForceFunction.isValid() && lateralTireForceFunction.isValid() && Finite(inverseWheelMass)
		&& inverseWheelMass > 0.0f && Finite(motorTorque) && Finite(brakeTorque) && Finite(steerAngle);
}

NxWheelShape::NxWheelShape(NxActor* actor, const NxWheelShapeDesc& desc)
: NxShape(actor, desc), m_Radius(desc.radius), m_Travel(desc.suspensionTravel), m_Suspension(desc.suspension),
  m_Longitudinal(desc.longitudalTireForceFunction), m_Lateral(desc.lateralTireForceFunction), m_InverseMass(desc.inverseWheelMass),
  m_WheelFlags(desc.wheelFlags), m_MotorTorque(desc.motorTorque), m_BrakeTorque(desc.brakeTorque), m_SteerAngle(desc.steerAngle)
{
	actor->getScene().addWheel(this);
}

NxWheelShape::~NxWheelShape()
{
	getActor().getScene().removeWheel(this);
}

btCollisionShape* NxWheelShape::makeBulletShape() const
{
	return new btEmptyShape();
}

NxReal NxWheelShape::localDistance(const NxVec3& p) const
{
	return std::max(0.0f, Magnitude(p) - m_Radius);
}

void NxWheelShape::massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const
{
	volume = 0.0f;
	centre = NxVec3(0.0f, 0.0f, 0.0f);
	inertia.zero();
}

// Values the kit cannot use (not finite, a radius or a mass not above 0)
// are ignored, as a descriptor with them is refused.
void NxWheelShape::setRadius(NxReal radius)
{
	if (Finite(radius) && radius > 0.0f)
		m_Radius = radius;
}

void NxWheelShape::setSuspensionTravel(NxReal travel)
{
	if (Finite(travel) && travel >= 0.0f)
		m_Travel = travel;
}

void NxWheelShape::setSuspension(const NxSpringDesc& spring)
{
	if (SpringValid(spring))
		m_Suspension = spring;
}

void NxWheelShape::setLongitudalTireForceFunction(const NxTireFunctionDesc& function)
{
	if (function.isValid())
		m_Longitudinal = function;
}

void NxWheelShape::setLateralTireForceFunction(const NxTireFunctionDesc& function)
{
	if (function.isValid())
		m_Lateral = function;
}

void NxWheelShape::setInverseWheelMass(NxReal inverseMass)
{
	if (Finite(inverseMass) && inverseMass > 0.0f)
		m_InverseMass = inverseMass;
}

void NxWheelShape::setMotorTorque(NxReal torque)
{
	if (Finite(torque))
		m_MotorTorque = torque;
}

void NxWheelShape::setBrakeTorque(NxReal torque)
{
	if (Finite(torque))
		m_BrakeTorque = torque;
}

void NxWheelShape::setSteerAngle(NxReal angle)
{
	if (Finite(angle))
		m_SteerAngle = angle;
}

void NxWheelShape::setAxleSpeed(NxReal speed)
{
	if (Finite(speed))
		m_AxleSpeed = speed;
}

NxShape* NxWheelShape::getContact(NxWheelContactData& contact) const
{
	if (m_ContactShape)
		contact = m_Contact;
	return m_ContactShape;
}

void NxWheelShape::forgetContactShape(const NxShape& shape)
{
	if (m_ContactShape == &shape)
	{
		m_ContactShape = nullptr;
		m_LastCompression = -1.0f;
	}
}

// The axle speed after the brake's torque over the step: slowed toward 0,
// never past it.
NxReal NxWheelShape::braked(NxReal axleSpeed, NxReal dt, NxReal inverseInertia) const
{
	const NxReal brake = std::fabs(m_BrakeTorque) * dt * inverseInertia;
	return std::fabs(axleSpeed) <= brake ? 0.0f : axleSpeed - std::copysign(brake, axleSpeed);
}

// In the air the motor and brake act on the wheel alone.
void NxWheelShape::spinFreely(NxReal dt)
{
	const NxReal inverseInertia = 2.0f * m_InverseMass / (m_Radius * m_Radius);
	m_AxleSpeed = braked(m_AxleSpeed + m_MotorTorque * dt * inverseInertia, dt, inverseInertia);
}

void NxWheelShape::step(NxReal dt)
{
	NxActor& actor = getActor();
	const NxMat34 pose = getGlobalPose();
	const NxVec3 down = -pose.M.getColumn(1);
	const NxVec3 up = pose.M.getColumn(1);
	const float c = std::cos(m_SteerAngle), s = std::sin(m_SteerAngle);
	const NxVec3 axle = pose.M * NxVec3(c, 0.0f, -s);

	const btVector3 from = ToBt(pose.t);
	const btVector3 to = ToBt(pose.t + down * (m_Travel + m_Radius));
	WheelRay ray(from, to, *this);
	// Bullet's default ray against a convex shape stops up to several
	// millimetres short of a large box's face, by a different amount at each
	// step: the suspension would read it as compression jumping by as much,
	// and its spring would shake the body. The GJK cast finds the face.
	ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
	actor.getScene().world().world.rayTest(from, to, ray);
	if (!ray.hasHit() || !ray.m_Shape || !NxIsFinite(pose.t))
	{
		m_ContactShape = nullptr;
		m_LastCompression = -1.0f;
		spinFreely(dt);
		return;
	}

	const NxReal distance = ray.m_closestHitFraction * (m_Travel + m_Radius);
	const NxVec3 point = FromBt(ray.m_hitPointWorld);
	NxVec3 normal = NormalizeSafe(FromBt(ray.m_hitNormalWorld));
	if (Dot(normal, up) < 0.0f)
		normal = -normal;

	// Suspension: compression from full extension, a spring that only pushes.
	const NxReal extension = std::clamp(distance - m_Radius, 0.0f, m_Travel);
	const NxReal compression = m_Travel - extension;
	m_LastCompression = compression;
	NxActor& other = ray.m_Shape->getActor();
	// The suspension closes as fast as the wheel's mount approaches the ground.
	NxVec3 mountVelocity = actor.isDynamic() ? actor.getPointVelocity(pose.t) : NxVec3(0, 0, 0);
	if (other.isDynamic())
		mountVelocity -= other.getPointVelocity(point);
	const NxReal compressionSpeed = -Dot(mountVelocity, up);

	int wheelsOnActor = 0;
	for (NxU32 i = 0; i < actor.getNbShapes(); ++i)
		wheelsOnActor += actor.getShapes()[i]->getType() == NX_SHAPE_WHEEL ? 1 : 0;
	const bool driven = actor.isDynamic() && !actor.isKinematic() && actor.getMass() > 0.0f;
	// How readily the body gives way at the contact along a direction (its
	// mass and its turning about the centre of mass), shared by its wheels:
	// the speed one newton-second of each of them changes there.
	auto bodyGive = [&](const NxVec3& direction) -> NxReal
	{
		if (!driven)
			return 0.0f;
		return static_cast<NxReal>(wheelsOnActor) * actor.bulletBody()->computeImpulseDenominator(ToBt(point), ToBt(direction));
	};

	// The damper is taken implicitly, at the closing speed it leaves at the
	// end of the step: a force of damper x speed held over a whole step would
	// reverse the speed whenever damper x step x give exceeds 2 (a light or
	// narrow body rolling on stiff dampers), and the body would rock from
	// one side's wheels to the other's at every step instead of settling.
	const NxReal damping = m_Suspension.damper / (1.0f + m_Suspension.damper * dt * bodyGive(normal));
	const NxReal load = std::max(0.0f, m_Suspension.spring * (compression - m_Suspension.targetValue * m_Travel) + damping * compressionSpeed);

	// Tire directions in the ground plane.
	NxVec3 lateral = axle - normal * Dot(axle, normal);
	lateral = NormalizeSafe(lateral);
	const NxVec3 forward = Cross(lateral, normal);

	NxVec3 velocity = actor.isDynamic() ? actor.getPointVelocity(point) : NxVec3(0, 0, 0);
	if (other.isDynamic())
		velocity -= other.getPointVelocity(point);
	const NxReal forwardSpeed = Dot(velocity, forward);
	const NxReal lateralSpeed = Dot(velocity, lateral);

	// The axle under the motor, then the tire force that would make the
	// contact roll without slipping within this step, held to the tire
	// curve at the present slip; then the brake.
	const NxReal inverseInertia = 2.0f * m_InverseMass / (m_Radius * m_Radius);
	NxReal axleSpeed = m_AxleSpeed + m_MotorTorque * dt * inverseInertia;
	// Twice the body's give: half the slip is taken out per step, which keeps
	// four wheels acting together from overshooting.
	auto inverseShare = [&](const NxVec3& direction) { return 2.0f * bodyGive(direction); };

	const NxReal longitudinalSlipSpeed = axleSpeed * m_Radius - forwardSpeed;
	const NxReal longitudinalSlip = (m_WheelFlags & NX_WF_INPUT_LNG_SLIPVELOCITY) ? longitudinalSlipSpeed
		: longitudinalSlipSpeed / std::max(std::fabs(forwardSpeed), 0.01f);
	const NxReal lateralSlip = (m_WheelFlags & NX_WF_INPUT_LAT_SLIPVELOCITY) ? lateralSpeed
		: std::atan2(lateralSpeed, std::max(std::fabs(forwardSpeed), 0.01f));

	NxReal forwardForce = longitudinalSlipSpeed / (dt * (m_Radius * m_Radius * inverseInertia + inverseShare(forward)));
	const NxReal forwardCap = m_Longitudinal.evaluate(longitudinalSlip);
	forwardForce = std::clamp(forwardForce, -forwardCap, forwardCap);
	NxReal lateralForce = 0.0f;
	if (driven)
	{
		const NxReal lateralCap = m_Lateral.evaluate(lateralSlip);
		lateralForce = std::clamp(-lateralSpeed / (dt * inverseShare(lateral)), -lateralCap, lateralCap);
	}
	axleSpeed -= forwardForce * m_Radius * dt * inverseInertia;
	m_AxleSpeed = braked(axleSpeed, dt, inverseInertia);

	const NxVec3 force = normal * load + forward * forwardForce + lateral * lateralForce;
	if (driven)
		actor.addForceAtPos(force, point, NX_FORCE);
	if (other.isDynamic() && !other.isKinematic())
		other.addForceAtPos(-force, point, NX_FORCE);

	m_ContactShape = ray.m_Shape;
	m_Contact.contactPoint = point;
	m_Contact.contactNormal = normal;
	m_Contact.longitudalDirection = forward;
	m_Contact.lateralDirection = lateral;
	m_Contact.contactForce = load;
	m_Contact.longitudalSlip = longitudinalSlip;
	m_Contact.lateralSlip = lateralSlip;
	m_Contact.longitudalImpulse = forwardForce * dt;
	m_Contact.lateralImpulse = lateralForce * dt;
	m_Contact.otherShapeMaterialIndex = ray.m_Shape->getMaterial();
	m_Contact.contactPosition = extension;
}
