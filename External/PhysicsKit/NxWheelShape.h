#pragma once
// Wheel shapes: a wheel of a vehicle body, simulated by the kit itself as a
// ray suspension and a slip-curve tire, each scene step before Bullet's.
// The shape's pose is the wheel's centre at full compression; the
// suspension runs along the shape's local -y, the axle along its local x
// turned about y by the steer angle, so that the wheel rolls toward local
// +z. A wheel takes no part in Bullet's collisions and has no volume.
#include "External/PhysicsKit/NxJoint.h"
#include "External/PhysicsKit/NxShape.h"

// The suspension is an NxSpringDesc: force = spring × (compression −
// targetValue × travel) + damper × compression speed, never pulling.

// The tire force over slip: rising to the extremum, falling to the
// asymptote, flat beyond; scaled by the stiffness factor.
class NxTireFunctionDesc
{
public:
	NxReal extremumSlip = 1.0f;
	NxReal extremumValue = 0.02f;
	NxReal asymptoteSlip = 2.0f;
	NxReal asymptoteValue = 0.01f;
	NxReal stiffnessFactor = 1000000.0f;
	bool isValid() const;
	// The force magnitude for a slip (its sign ignored).
	NxReal evaluate(NxReal slip) const;
};

enum NxWheelShapeFlags : int
{
	NX_WF_WHEEL_AXIS_CONTACT_NORMAL = 1 << 0,
	NX_WF_INPUT_LAT_SLIPVELOCITY = 1 << 1,   // lateral slip as a speed, not an angle
	NX_WF_INPUT_LNG_SLIPVELOCITY = 1 << 2    // longitudinal slip as a speed, not a ratio
};

class NxWheelShapeDesc : public NxShapeDesc
{
public:
	NxReal radius = 1.0f;
	NxReal suspensionTravel = 1.0f;
	NxSpringDesc suspension;
	NxTireFunctionDesc longitudalTireForceFunction;
	NxTireFunctionDesc lateralTireForceFunction;
	NxReal inverseWheelMass = 1.0f;
	NxU32 wheelFlags = 0;
	NxReal motorTorque = 0.0f;
	NxReal brakeTorque = 0.0f;
	NxReal steerAngle = 0.0f;   // radians
	NxWheelShapeDesc() : NxShapeDesc(NX_SHAPE_WHEEL) {}
	bool isValid() const override;
};

// The wheel's ground contact of the last step.
struct NxWheelContactData
{
	NxVec3 contactPoint;
	NxVec3 contactNormal;
	NxVec3 longitudalDirection;
	NxVec3 lateralDirection;
	NxReal contactForce = 0.0f;
	NxReal longitudalSlip = 0.0f;
	NxReal lateralSlip = 0.0f;
	NxReal longitudalImpulse = 0.0f;
	NxReal lateralImpulse = 0.0f;
	NxMaterialIndex otherShapeMaterialIndex = 0;
	NxReal contactPosition = 0.0f;   // suspension extension at the contact
};

class NxWheelShape : public NxShape
{
public:
	~NxWheelShape() override;

	void setRadius(NxReal radius);
	NxReal getRadius() const { return m_Radius; }
	void setSuspensionTravel(NxReal travel);
	NxReal getSuspensionTravel() const { return m_Travel; }
	void setSuspension(const NxSpringDesc& spring);
	NxSpringDesc getSuspension() const { return m_Suspension; }
	void setLongitudalTireForceFunction(const NxTireFunctionDesc& function);
	NxTireFunctionDesc getLongitudalTireForceFunction() const { return m_Longitudinal; }
	void setLateralTireForceFunction(const NxTireFunctionDesc& function);
	NxTireFunctionDesc getLateralTireForceFunction() const { return m_Lateral; }
	void setInverseWheelMass(NxReal inverseMass);
	NxReal getInverseWheelMass() const { return m_InverseMass; }
	void setWheelFlags(NxU32 flags) { m_WheelFlags = flags; }
	NxU32 getWheelFlags() const { return m_WheelFlags; }
	void setMotorTorque(NxReal torque);
	NxReal getMotorTorque() const { return m_MotorTorque; }
	void setBrakeTorque(NxReal torque);
	NxReal getBrakeTorque() const { return m_BrakeTorque; }
	void setSteerAngle(NxReal angle);
	NxReal getSteerAngle() const { return m_SteerAngle; }
	// Radians per second about the axle; positive rolls toward local +z.
	void setAxleSpeed(NxReal speed);
	NxReal getAxleSpeed() const { return m_AxleSpeed; }
	// The shape the wheel touched in the last step, with the contact; null
	// (and the data untouched) in the air.
	NxShape* getContact(NxWheelContactData& contact) const;

	// Kit-internal: one step of suspension, tire and axle.
	void step(NxReal dt);
	// The touched shape is being released.
	void forgetContactShape(const NxShape& shape);

private:
	friend class NxActor;
	NxWheelShape(NxActor* actor, const NxWheelShapeDesc& desc);
	btCollisionShape* makeBulletShape() const override;
	void localBounds(NxVec3& centre, NxVec3& extents) const override
	{
		centre = NxVec3(0.0f, 0.0f, 0.0f);
		extents = NxVec3(m_Radius, m_Radius, m_Radius);
	}
	NxReal localDistance(const NxVec3& p) const override;
	void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const override;
	void spinFreely(NxReal dt);
	NxReal braked(NxReal axleSpeed, NxReal dt, NxReal inverseInertia) const;

	NxReal m_Radius;
	NxReal m_Travel;
	NxSpringDesc m_Suspension;
	NxTireFunctionDesc m_Longitudinal;
	NxTireFunctionDesc m_Lateral;
	NxReal m_InverseMass;
	NxU32 m_WheelFlags;
	NxReal m_MotorTorque;
	NxReal m_BrakeTorque;
	NxReal m_SteerAngle;
	NxReal m_AxleSpeed = 0.0f;
	NxReal m_LastCompression = -1.0f;   // below 0: not in contact in the last step
	NxShape* m_ContactShape = nullptr;
	NxWheelContactData m_Contact;
};
