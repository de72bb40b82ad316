#pragma once
// An actor of a scene: static (no body) or dynamic (with a body, possibly
// kinematic), holding its shapes. A dynamic actor's mass frame (centre of
// mass and principal axes) is its own, local to the actor's pose; the body
// is simulated in that frame.
#include <vector>
#include "External/PhysicsKit/NxFoundation.h"
#include "External/PhysicsKit/NxShape.h"

class NxScene;
class btRigidBody;
class btCompoundShape;
class btCollisionShape;

// The kit's body defaults: wake-up counter 0.4 s, angular damping 0.05,
// 4 solver iterations, sleep velocities and the maximum angular velocity
// from the kit parameters (a value below 0 means "the parameter").
class NxBodyDesc
{
public:
	NxMat34 massLocalPose;
	NxVec3 massSpaceInertia;
	NxReal mass;
	NxVec3 linearVelocity;
	NxVec3 angularVelocity;
	NxReal wakeUpCounter;
	NxReal linearDamping;
	NxReal angularDamping;
	NxReal maxAngularVelocity;
	NxU32 flags;
	NxReal sleepLinearVelocity;
	NxReal sleepAngularVelocity;
	NxU32 solverIterationCount;

	NxBodyDesc() { setToDefault(); }
	void setToDefault();
	bool isValid() const;
};

class NxActorDesc
{
public:
	std::vector<const NxShapeDesc*> shapes;
	const NxBodyDesc* body = nullptr;
	NxReal density = 0.0f;
	NxMat34 globalPose;
	void* userData = nullptr;
	const char* name = nullptr;
	NxActorGroup group = 0;
	NxU32 flags = 0;

	// Finite pose, valid shapes; a body needs a positive finite mass, or a
	// mass of 0 with a positive density and a solid shape to take it from.
	bool isValid() const;
};

class NxActor
{
public:
	NxScene& getScene() const { return *m_Scene; }
	bool isDynamic() const { return m_Body != nullptr; }

	// Shapes, in creation order.
	NxU32 getNbShapes() const { return static_cast<NxU32>(m_Shapes.size()); }
	NxShape* const* getShapes() const { return m_Shapes.data(); }
	NxShape* createShape(const NxShapeDesc& desc);
	void releaseShape(NxShape& shape);

	void setName(const char* name) { m_Name = name; }
	const char* getName() const { return m_Name; }
	void setGroup(NxActorGroup group);
	NxActorGroup getGroup() const { return m_Group; }
	void raiseActorFlag(NxActorFlag flag);
	void clearActorFlag(NxActorFlag flag);
	bool readActorFlag(NxActorFlag flag) const { return (m_ActorFlags & flag) != 0; }

	// Teleports: the pose is set at once; a body keeps its velocities.
	void setGlobalPose(const NxMat34& pose);
	void setGlobalPosition(const NxVec3& position);
	void setGlobalOrientation(const NxMat33& orientation);
	void setGlobalOrientationQuat(const NxQuat& orientation);
	NxMat34 getGlobalPose() const;
	NxVec3 getGlobalPosition() const { return getGlobalPose().t; }
	NxMat33 getGlobalOrientation() const { return getGlobalPose().M; }
	NxQuat getGlobalOrientationQuat() const;
	// Kinematic actors only: the pose the next step moves the actor to,
	// pushing dynamic bodies on the way.
	void moveGlobalPose(const NxMat34& pose);
	void moveGlobalPosition(const NxVec3& position);
	void moveGlobalOrientation(const NxMat33& orientation);
	void moveGlobalOrientationQuat(const NxQuat& orientation);

	// The rest applies to dynamic actors and does nothing (or answers 0) on static ones.
	void raiseBodyFlag(NxBodyFlag flag) { setBodyFlags(m_BodyFlags | flag); }
	void clearBodyFlag(NxBodyFlag flag) { setBodyFlags(m_BodyFlags & ~static_cast<NxU32>(flag)); }
	bool readBodyFlag(NxBodyFlag flag) const { return (m_BodyFlags & flag) != 0; }

	void setMass(NxReal mass);
	NxReal getMass() const { return m_Mass; }
	void setMassSpaceInertiaTensor(const NxVec3& inertia);
	NxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
	void setCMassOffsetLocalPose(const NxMat34& pose);
	void setCMassOffsetLocalPosition(const NxVec3& position);
	void setCMassOffsetLocalOrientation(const NxMat33& orientation);
	NxMat34 getCMassLocalPose() const { return m_MassLocal; }
	NxVec3 getCMassLocalPosition() const { return m_MassLocal.t; }
	NxMat33 getCMassLocalOrientation() const { return m_MassLocal.M; }
	NxVec3 getCMassGlobalPosition() const;
	// Mass, centre and inertia from the solid (non-trigger) shapes: for the
	// total mass when it is above 0, else from the density. False, and
	// nothing changed, without solid shapes or with neither value positive.
	bool updateMassFromShapes(NxReal density, NxReal totalMass);

	void setLinearDamping(NxReal damping);
	NxReal getLinearDamping() const { return m_LinearDamping; }
	void setAngularDamping(NxReal damping);
	NxReal getAngularDamping() const { return m_AngularDamping; }
	void setLinearVelocity(const NxVec3& velocity);
	NxVec3 getLinearVelocity() const;
	void setAngularVelocity(const NxVec3& velocity);
	NxVec3 getAngularVelocity() const;
	void setMaxAngularVelocity(NxReal maxVelocity);
	NxReal getMaxAngularVelocity() const;
	void setSolverIterationCount(NxU32 count);
	NxU32 getSolverIterationCount() const { return m_SolverIterations; }
	void setSleepLinearVelocity(NxReal threshold);
	NxReal getSleepLinearVelocity() const;
	void setSleepAngularVelocity(NxReal threshold);
	NxReal getSleepAngularVelocity() const;
	NxVec3 getPointVelocity(const NxVec3& worldPoint) const;
	NxVec3 getLocalPointVelocity(const NxVec3& localPoint) const;

	// Forces and torques in world or actor space. A kinematic actor takes
	// none; a sleeping one only when wakeup is true.
	void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
	void addLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
	void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
	void addLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
	void addForceAtPos(const NxVec3& force, const NxVec3& worldPosition, NxForceMode mode = NX_FORCE, bool wakeup = true);
	void addForceAtLocalPos(const NxVec3& force, const NxVec3& localPosition, NxForceMode mode = NX_FORCE, bool wakeup = true);

	bool isSleeping() const;
	void putToSleep();
	// Wakes the actor; it may fall asleep again once it has rested for counter seconds.
	void wakeUp(NxReal wakeCounter = 0.4f);

	// A descriptor that re-creates this body (false for a static actor).
	bool saveBodyToDesc(NxBodyDesc& desc) const;

	void* userData = nullptr;

	// Kit-internal.
	NxU32 id() const { return m_Id; }
	btRigidBody* bulletBody() const { return m_Body; }
	bool isKinematic() const { return m_Body && (m_BodyFlags & NX_BF_KINEMATIC); }
	// Dynamic, not kinematic and not asleep; or kinematic.
	bool isAwakeForReports() const;
	// The shape of a body's Bullet child index; `part` is Bullet's part
	// identifier of the contact or hit (0 or more for a mesh triangle).
	NxShape* shapeOfBodyChild(int childIndex, int part = -1) const;
	bool hasTriggers() const { return m_TriggerCount != 0; }
	// Gives Bullet the current sleep velocities (after a kit parameter changed).
	void applySleepThresholds();

private:
	friend class NxScene;
	friend class NxShape;
	NxActor(NxScene* scene, const NxActorDesc& desc, NxU32 id);
	~NxActor();

	NxShape* addShape(const NxShapeDesc& desc);
	void createBody(const NxBodyDesc& desc);
	// Rebuilds the body's collision shape from its solid shapes, and every
	// own object of the actor's other shapes; re-inserts into the world.
	void rebuildCollision();
	void placeShapeObjects();
	void removeFromWorld();
	void setBodyFlags(NxU32 flags);
	void applyMassToBody();
	bool computeMassFromShapes(NxReal density, NxReal totalMass, NxReal& mass, NxVec3& inertia, NxMat34& massLocal) const;
	// Per step, before the world steps: pending forces, damping, angular velocity cap, kinematic target.
	void beforeStep(float dt);
	void afterStep();
	void clampAngularVelocity();
	bool acceptsForce(bool wakeup);
	void applyForce(const NxVec3& force, NxForceMode mode, bool wakeup);
	void applyTorque(const NxVec3& torque, NxForceMode mode, bool wakeup);
	void setBodyPose(const NxMat34& pose, bool teleport);

	NxScene* m_Scene;
	NxU32 m_Id;
	const char* m_Name;
	NxActorGroup m_Group;
	NxU32 m_ActorFlags;
	std::vector<NxShape*> m_Shapes;
	NxU32 m_TriggerCount = 0;
	NxU32 m_NextShapeOrder = 0;

	NxMat34 m_StaticPose;   // the pose of a static actor

	btRigidBody* m_Body = nullptr;
	btCollisionShape* m_BodyShape = nullptr;   // the body's collision shape (owned when compound or empty)
	bool m_OwnsBodyShape = false;
	NxMat34 m_MassLocal;
	NxReal m_Mass = 0.0f;
	NxVec3 m_Inertia;
	NxReal m_LinearDamping = 0.0f;
	NxReal m_AngularDamping = 0.0f;
	NxReal m_MaxAngularVelocity = -1.0f;
	NxReal m_SleepLinearVelocity = -1.0f;
	NxReal m_SleepAngularVelocity = -1.0f;
	NxU32 m_SolverIterations = 4;
	NxU32 m_BodyFlags = 0;

	// Forces waiting for the next step, world space.
	NxVec3 m_PendingVelocityPerSecond;       // forces over mass and accelerations
	NxVec3 m_PendingVelocity;                // smoothed impulses over mass and smoothed velocity changes
	NxVec3 m_PendingTorque;                  // torques, applied through the world inertia
	NxVec3 m_PendingAngularImpulse;          // smoothed angular impulses
	NxVec3 m_PendingAngularPerSecond;        // angular accelerations
	NxVec3 m_PendingAngularVelocity;         // smoothed angular velocity changes
	bool m_HasPending = false;
	bool m_HasMoveTarget = false;
	NxMat34 m_MoveTarget;
};
