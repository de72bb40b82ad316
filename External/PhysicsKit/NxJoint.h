#pragma once
// Joints between two actors of a scene, or between an actor and the world:
// revolute, six-degree-of-freedom and distance joints, made from their
// descriptors by NxScene::createJoint and released by NxScene::releaseJoint.
//
// Every joint has two sides. Side 0 and side 1 each hold an actor (null: the
// world) and a joint frame local to that actor (for the world: in world
// space): an anchor, an axis and a normal. The frame's X axis is the axis,
// its Y axis the normal made orthogonal to it, its Z axis their cross
// product. Angles are in radians.
//
// A joint simulates (state 1) from its creation until it breaks (state 2:
// the force or torque it carried exceeded its limits) or until one of its
// actors is released (state 0); in either case the joint object stays valid,
// without effect, until it is released.
#include <memory>
#include "External/PhysicsKit/NxFoundation.h"

class NxScene;
class NxActor;
class NxRevoluteJoint;
class NxD6Joint;
class NxDistanceJoint;
struct NxJointBullet;

enum NxJointType : int
{
	NX_JOINT_REVOLUTE = 1,
	NX_JOINT_DISTANCE = 6,
	NX_JOINT_D6 = 9
};

enum NxJointState : int
{
	NX_JS_UNBOUND = 0,
	NX_JS_SIMULATING = 1,
	NX_JS_BROKEN = 2
};

enum NxRevoluteJointFlag : int
{
	NX_RJF_LIMIT_ENABLED = 1,
	NX_RJF_MOTOR_ENABLED = 2,
	NX_RJF_SPRING_ENABLED = 4
};

enum NxDistanceJointFlag : int
{
	NX_DJF_MAX_DISTANCE_ENABLED = 1,
	NX_DJF_MIN_DISTANCE_ENABLED = 2,
	NX_DJF_SPRING_ENABLED = 4
};

enum NxD6JointMotion : int
{
	NX_D6JOINT_MOTION_LOCKED = 0,
	NX_D6JOINT_MOTION_LIMITED = 1,
	NX_D6JOINT_MOTION_FREE = 2
};

// Bits of a drive's type: pull toward the target position, toward the target velocity.
enum NxD6JointDriveType : int
{
	NX_D6JOINT_DRIVE_POSITION = 1,
	NX_D6JOINT_DRIVE_VELOCITY = 2
};

enum NxD6JointFlag : int
{
	NX_D6JOINT_SLERP_DRIVE = 1
};

enum NxJointProjectionMode : int
{
	NX_JPM_NONE = 0,
	NX_JPM_POINT_MINDIST = 1
};

// One end of a limit: its angle (or distance), bounce and hardness.
struct NxJointLimitDesc
{
	NxReal value = 0.0f;
	NxReal restitution = 0.0f;
	NxReal hardness = 1.0f;
};

// Low and high limit, low.value <= high.value.
struct NxJointLimitPairDesc
{
	NxJointLimitDesc low;
	NxJointLimitDesc high;
};

// A soft limit: value, bounce, and the spring and damping that make it soft (0: hard).
struct NxJointLimitSoftDesc
{
	NxReal value = 0.0f;
	NxReal restitution = 0.0f;
	NxReal spring = 0.0f;
	NxReal damping = 0.0f;
};

struct NxJointLimitSoftPairDesc
{
	NxJointLimitSoftDesc low;
	NxJointLimitSoftDesc high;
};

// A motor: the relative angular velocity it drives toward, the largest
// force it may use, and whether it lets the joint spin faster than that.
struct NxMotorDesc
{
	NxReal velTarget = 0.0f;
	NxReal maxForce = 0.0f;
	bool freeSpin = false;
};

struct NxSpringDesc
{
	NxReal spring = 0.0f;
	NxReal damper = 0.0f;
	NxReal targetValue = 0.0f;
};

// A drive of one degree of freedom (or of the whole rotation): its type bits,
// the spring toward the target position, the damping toward the target
// velocity, and the largest force it may use.
struct NxD6JointDrive
{
	NxU32 driveType = 0;
	NxReal spring = 0.0f;
	NxReal damping = 0.0f;
	NxReal forceLimit = NX_MAX_REAL;
};

class NxJointDesc
{
public:
	NxActor* actor[2];
	NxVec3 localNormal[2];
	NxVec3 localAxis[2];
	NxVec3 localAnchor[2];
	// The largest force and torque the joint carries before it breaks.
	NxReal maxForce;
	NxReal maxTorque;
	void* userData;

	NxJointType getType() const { return m_Type; }
	// Both sides: actor null or dynamic, not the same actor, not both null;
	// finite frames, an axis and a normal that are not parallel or zero;
	// break limits not negative.
	bool isValid() const;

protected:
	explicit NxJointDesc(NxJointType type) : m_Type(type) { setToDefault(); }
	void setToDefault();

private:
	NxJointType m_Type;
};

class NxRevoluteJointDesc : public NxJointDesc
{
public:
	NxJointLimitPairDesc limit;
	NxMotorDesc motor;
	NxSpringDesc spring;
	NxReal projectionDistance;
	NxReal projectionAngle;
	NxJointProjectionMode projectionMode;
	NxU32 flags;

	NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) { setToDefault(); }
	void setToDefault();
	bool isValid() const;
};

class NxDistanceJointDesc : public NxJointDesc
{
public:
	NxReal maxDistance;
	NxReal minDistance;
	NxSpringDesc spring;
	NxU32 flags;

	NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) { setToDefault(); }
	void setToDefault();
	bool isValid() const;
};

class NxD6JointDesc : public NxJointDesc
{
public:
	NxD6JointMotion xMotion, yMotion, zMotion;
	NxD6JointMotion swing1Motion, swing2Motion, twistMotion;
	NxJointLimitSoftDesc linearLimit;
	NxJointLimitSoftDesc swing1Limit;
	NxJointLimitSoftDesc swing2Limit;
	NxJointLimitSoftPairDesc twistLimit;
	NxD6JointDrive xDrive, yDrive, zDrive;
	NxD6JointDrive swingDrive, twistDrive, slerpDrive;
	NxVec3 drivePosition;
	NxQuat driveOrientation;
	NxVec3 driveLinearVelocity;
	NxVec3 driveAngularVelocity;
	NxJointProjectionMode projectionMode;
	NxReal projectionDistance;
	NxReal projectionAngle;
	NxReal gearRatio;
	NxU32 flags;

	NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) { setToDefault(); }
	void setToDefault();
	bool isValid() const;
};

class NxJoint
{
public:
	virtual ~NxJoint();

	NxJointType getType() const { return m_Type; }
	NxJointState getState() const { return m_State; }
	NxScene& getScene() const { return *m_Scene; }
	void getActors(NxActor** actor0, NxActor** actor1) const;

	// Non-finite or negative limits are ignored.
	void setBreakable(NxReal maxForce, NxReal maxTorque);
	void getBreakable(NxReal& maxForce, NxReal& maxTorque) const;

	NxRevoluteJoint* isRevoluteJoint();
	NxD6Joint* isD6Joint();
	NxDistanceJoint* isDistanceJoint();

	void* userData = nullptr;

	// Kit-internal: called by the scene.
	void detachActor(const NxActor& actor);
	void beforeStep(NxReal dt);
	// Whether the joint broke in the step just taken; the force it carried.
	bool checkBreak(NxReal& force);
	// The force and torque about the anchor the joint carried in the last step.
	void getLastLoad(NxReal& force, NxReal& torque) const { force = m_LastForce; torque = m_LastTorque; }

protected:
	NxJoint(NxScene* scene, NxJointType type);
	// Takes the common fields and (re)builds the Bullet constraint while the joint simulates.
	void loadBase(const NxJointDesc& desc);
	void saveBase(NxJointDesc& desc) const;
	void rebuild();
	// The type's own settings onto the live constraint.
	virtual void applySettings() = 0;
	// Whether the type's constraint class changes with its settings.
	virtual bool wantsFixedConstraint() const { return false; }
	virtual void beforeStepImpl(NxReal) {}

	std::unique_ptr<NxJointBullet> m_Bullet;

private:
	NxScene* m_Scene;
	NxJointType m_Type;
	NxJointState m_State = NX_JS_SIMULATING;
	NxActor* m_Actors[2] = { nullptr, nullptr };
	NxVec3 m_LocalNormal[2];
	NxVec3 m_LocalAxis[2];
	NxVec3 m_LocalAnchor[2];
	NxReal m_MaxForce = NX_MAX_REAL;
	NxReal m_MaxTorque = NX_MAX_REAL;
	NxMat34 m_MassFrames[2];   // the actors' mass frames the constraint was built with
	NxReal m_LastForce = 0.0f;
	NxReal m_LastTorque = 0.0f;

	void removeConstraint();
	bool massFramesChanged() const;
	friend struct NxJointBullet;
};

// A hinge: the two frames share their anchor and their X axis, about which
// side 0 turns relative to side 1, within limits, with a motor and a spring.
class NxRevoluteJoint : public NxJoint
{
public:
	void loadFromDesc(const NxRevoluteJointDesc& desc);
	void saveToDesc(NxRevoluteJointDesc& desc) const;

	void setLimits(const NxJointLimitPairDesc& pair);
	bool getLimits(NxJointLimitPairDesc& pair) const;
	void setMotor(const NxMotorDesc& motor);
	bool getMotor(NxMotorDesc& motor) const;
	void setSpring(const NxSpringDesc& spring);
	bool getSpring(NxSpringDesc& spring) const;
	void setFlags(NxU32 flags);
	NxU32 getFlags() const { return m_Desc.flags; }
	// Side 0's angle and angular velocity about the axis relative to side 1.
	NxReal getAngle() const;
	NxReal getVelocity() const;

private:
	friend class NxScene;
	NxRevoluteJoint(NxScene* scene, const NxRevoluteJointDesc& desc);
	void applySettings() override;
	void beforeStepImpl(NxReal dt) override;
	NxRevoluteJointDesc m_Desc;
};

// Six degrees of freedom, each locked, limited or free, with drives; with
// all six locked, a fixed joint.
class NxD6Joint : public NxJoint
{
public:
	void loadFromDesc(const NxD6JointDesc& desc);
	void saveToDesc(NxD6JointDesc& desc) const;

	void setDrivePosition(const NxVec3& position);
	void setDriveOrientation(const NxQuat& orientation);
	void setDriveLinearVelocity(const NxVec3& velocity);
	void setDriveAngularVelocity(const NxVec3& velocity);

private:
	friend class NxScene;
	NxD6Joint(NxScene* scene, const NxD6JointDesc& desc);
	void applySettings() override;
	bool wantsFixedConstraint() const override;
	NxD6JointDesc m_Desc;
};

// Keeps the distance between the two anchors within [minDistance,
// maxDistance] (each bound when its flag is set) and pulls it toward the
// spring's target value with the spring.
class NxDistanceJoint : public NxJoint
{
public:
	void loadFromDesc(const NxDistanceJointDesc& desc);
	void saveToDesc(NxDistanceJointDesc& desc) const;

private:
	friend class NxScene;
	NxDistanceJoint(NxScene* scene, const NxDistanceJointDesc& desc);
	void applySettings() override;
	void beforeStepImpl(NxReal dt) override;
	NxDistanceJointDesc m_Desc;
};
