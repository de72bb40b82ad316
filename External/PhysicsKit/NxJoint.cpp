/*
 * Joints that tie two actors, or one actor and the world, together through Bullet constraints.
 * Each joint type keeps its descriptor in m_Desc; loadFromDesc checks it, stores it, and calls
 * loadBase, which copies the shared fields and rebuilds. rebuild turns each side's frame into a
 * Bullet body frame and builds a constraint: the file's own distance constraint, a fixed
 * constraint, or a generic 6-DOF one. applySettings then pushes the type's limits, motors and
 * drives onto that constraint, and the setters call it again after each change. Each step,
 * beforeStep rebuilds if a mass frame has moved and runs the type's per-step work, and checkBreak
 * turns the solver's recorded load into breaking.
 */
#include "External/PhysicsKit/NxJoint.h"
#include <algorithm>
#include <cstring>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include "External/PhysicsKit/KitBullet.h"
#include "External/PhysicsKit/NxScene.h"

// Section index
//   descriptors              defaults and validity
//   distance constraint      our own Bullet constraint: one row along the anchors' line
//   joint                    sides, frames, the Bullet constraint, breaking
//   revolute, D6, distance   each type's settings on its constraint

// ---------------------------------------------------------------- descriptors

namespace
{
	bool Finite(const NxJointLimitSoftDesc& l) { return NxIsFinite(l.value) && NxIsFinite(l.restitution) && NxIsFinite(l.spring) && NxIsFinite(l.damping); }
	bool Finite(const NxJointLimitDesc& l) { return NxIsFinite(l.value) && NxIsFinite(l.restitution) && NxIsFinite(l.hardness); }
	bool Finite(const NxSpringDesc& s) { return NxIsFinite(s.spring) && NxIsFinite(s.damper) && NxIsFinite(s.targetValue); }
	bool Finite(const NxD6JointDrive& d) { return NxIsFinite(d.spring) && NxIsFinite(d.damping) && NxIsFinite(d.forceLimit); }
	// Accepts exactly the motions whose values lie from LOCKED to FREE, so a motion cast in from
	// an out-of-range integer is rejected.
	bool ValidMotion(NxD6JointMotion m) { return m >= NX_D6JOINT_MOTION_LOCKED && m <= NX_D6JOINT_MOTION_FREE; }
	// Rejects NaN and infinity as well as negatives, so NX_MAX_REAL passes but an infinite break
	// limit does not.
	bool NotNegative(NxReal v) { return NxIsFinite(v) && v >= 0.0f; }

	// The joint frame of one side: X the axis, Y the normal made orthogonal
	// to it, Z their cross product; false when they are zero or parallel.
	bool JointFrame(const NxVec3& axis, const NxVec3& normal, const NxVec3& anchor, NxMat34& frame)
	{
		// The negated comparison also sends a NaN length to false.
		const float axisLength = Magnitude(axis);
		if (!(axisLength > 1e-6f))
			return false;
		const NxVec3 x = axis / axisLength;
		// Removes the normal's part along the axis. For example, axis (0,0,2) and normal (1,0,1)
		// give x = (0,0,1) and y = (1,0,0).
		NxVec3 y = normal - x * Dot(normal, x);
		const float normalLength = Magnitude(y);
		if (!(normalLength > 1e-6f))
			return false;
		y /= normalLength;
		frame.M.setColumn(0, x);
		frame.M.setColumn(1, y);
		// With x and y unit length and orthogonal, the columns form a right-handed orthonormal
		// basis. In the example above, Z = (0,0,1) × (1,0,0) = (0,1,0).
		frame.M.setColumn(2, Cross(x, y));
		frame.t = anchor;
		return true;
	}
}

// The default axis Z and normal X are orthogonal, so JointFrame accepts them. The NX_MAX_REAL
// break limits mean only a load above the largest finite float breaks the joint.
void NxJointDesc::setToDefault()
{
	for (int i = 0; i < 2; ++i)
	{
		actor[i] = nullptr;
		localNormal[i] = NxVec3(1.0f, 0.0f, 0.0f);
		localAxis[i] = NxVec3(0.0f, 0.0f, 1.0f);
		localAnchor[i] = NxVec3(0.0f, 0.0f, 0.0f);
	}
	maxForce = NX_MAX_REAL;
	maxTorque = NX_MAX_REAL;
	userData = nullptr;
}

bool NxJointDesc::isValid() const
{
	// Rejects two null sides (world to world) and the same actor on both sides.
	if (actor[0] == actor[1])
		return false;
	for (int i = 0; i < 2; ++i)
	{
		// A null side stands for the world; any actor that is given must be dynamic.
		if (actor[i] && !actor[i]->isDynamic())
			return false;
		NxMat34 frame;
		// Each side must be able to build a frame, which lets rebuild ignore JointFrame's result
		// later.
		if (!NxIsFinite(localAnchor[i]) || !NxIsFinite(localAxis[i]) || !NxIsFinite(localNormal[i]) || !JointFrame(localAxis[i], localNormal[i], localAnchor[i], frame))
			return false;
	}
	return NotNegative(maxForce) && NotNegative(maxTorque);
}

void NxRevoluteJointDesc::setToDefault()
{
	limit = NxJointLimitPairDesc();
	motor = NxMotorDesc();
	spring = NxSpringDesc();
	projectionDistance = 1.0f;
	projectionAngle = 0.0872f;
	projectionMode = NX_JPM_NONE;
	flags = 0;
}

// Only finiteness is checked here. Flags are not checked, and a low limit above the high one is
// allowed because applySettings orders the pair.
bool NxRevoluteJointDesc::isValid() const
{
	return NxJointDesc::isValid() && Finite(limit.low) && Finite(limit.high) && NxIsFinite(motor.velTarget) && NxIsFinite(motor.maxForce)
		&& Finite(spring) && NxIsFinite(projectionDistance) && NxIsFinite(projectionAngle);
}

void NxDistanceJointDesc::setToDefault()
{
	maxDistance = 0.0f;
	minDistance = 0.0f;
	spring = NxSpringDesc();
	flags = 0;
}

bool NxDistanceJointDesc::isValid() const
{
	// The order of the bounds matters only when both are enabled. For example, min 2 and max 1
	// fail with both flags set but pass with only the max flag.
	return NxJointDesc::isValid() && NotNegative(minDistance) && NotNegative(maxDistance) && Finite(spring)
		&& (!(flags & NX_DJF_MAX_DISTANCE_ENABLED) || !(flags & NX_DJF_MIN_DISTANCE_ENABLED) || minDistance <= maxDistance);
}

void NxD6JointDesc::setToDefault()
{
	xMotion = yMotion = zMotion = NX_D6JOINT_MOTION_FREE;
	swing1Motion = swing2Motion = twistMotion = NX_D6JOINT_MOTION_FREE;
	linearLimit = swing1Limit = swing2Limit = NxJointLimitSoftDesc();
	twistLimit = NxJointLimitSoftPairDesc();
	xDrive = yDrive = zDrive = swingDrive = twistDrive = slerpDrive = NxD6JointDrive();
	drivePosition = NxVec3(0.0f, 0.0f, 0.0f);
	driveOrientation = NxQuat(0.0f, 0.0f, 0.0f, 1.0f);
	driveLinearVelocity = NxVec3(0.0f, 0.0f, 0.0f);
	driveAngularVelocity = NxVec3(0.0f, 0.0f, 0.0f);
	projectionMode = NX_JPM_NONE;
	projectionDistance = 0.1f;
	projectionAngle = 0.0872f;
	gearRatio = 1.0f;
	flags = 0;
}

bool NxD6JointDesc::isValid() const
{
	if (!NxJointDesc::isValid())
		return false;
	// Only the range of each motion and the finiteness of the values are checked; limit signs and
	// drive values may be negative.
	for (NxD6JointMotion m : { xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion })
		if (!ValidMotion(m))
			return false;
	for (const NxD6JointDrive* d : { &xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive })
		if (!Finite(*d))
			return false;
	return Finite(linearLimit) && Finite(swing1Limit) && Finite(swing2Limit) && Finite(twistLimit.low) && Finite(twistLimit.high)
		&& NxIsFinite(drivePosition) && NxIsFinite(driveOrientation) && NxIsFinite(driveLinearVelocity) && NxIsFinite(driveAngularVelocity)
		&& NxIsFinite(projectionDistance) && NxIsFinite(projectionAngle) && NxIsFinite(gearRatio);
}

// ---------------------------------------------------------------- distance constraint

namespace
{
	// One row along the line between the two anchors when the distance has
	// reached an enabled bound: the bodies may not move further past it.
	class KitDistanceConstraint : public btTypedConstraint
	{
	public:
		// Uses the point-to-point type tag with its own rows. Both pivots are in their body's mass
		// frame.
		KitDistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB)
		: btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, a, b), m_PivotA(pivotA), m_PivotB(pivotB)
		{
		}

		void setBounds(bool useMin, float minDistance, bool useMax, float maxDistance)
		{
			m_UseMin = useMin;
			m_UseMax = useMax;
			m_Min = minDistance;
			m_Max = maxDistance;
		}

		// How far the anchors may move apart or together in the coming step.
		void setReach(float reach) { m_Reach = reach; }

		// World positions of the two pivots, taken through each body's current centre-of-mass
		// transform.
		void anchors(btVector3& a, btVector3& b) const
		{
			a = m_rbA.getCenterOfMassTransform() * m_PivotA;
			b = m_rbB.getCenterOfMassTransform() * m_PivotB;
		}

		// Picks the row for this solve, and getInfo2 reads that choice. Example: with max 5 and
		// reach 0.2, the margin is 0.21, so the max row starts once d exceeds 4.79.
		void getInfo1(btConstraintInfo1* info) override
		{
			btVector3 a, b;
			anchors(a, b);
			const float d = (b - a).length();
			// Ahead of a bound by what the bodies may close in this step, so
			// that a body arriving fast is caught before it passes.
			const float margin = 0.01f + m_Reach;
			m_Row = kNone;
			// getInfo2 divides by this distance and has no direction to use when the anchors
			// coincide, so no row is given at or below 1e-6.
			if (d > 1e-6f)
			{
				const bool atMax = m_UseMax && d > m_Max - margin;
				const bool atMin = m_UseMin && d < m_Min + margin;
				// Happens when the two margin bands overlap. Example: min 1, max 1.02 and margin
				// 0.01 at d = 1.005. The single row then holds d at m_Max from both sides.
				if (atMax && atMin)
					m_Row = kBoth;
				else if (atMax)
					m_Row = kMax;
				else if (atMin)
					m_Row = kMin;
			}
			// One row at most, and none while the distance is well inside its bounds.
			info->m_numConstraintRows = m_Row == kNone ? 0 : 1;
			info->nub = 0;
		}

		void getInfo2(btConstraintInfo2* info) override
		{
			btVector3 a, b;
			anchors(a, b);
			// The line points from anchor A to anchor B, so n·(vB − vA) is the rate at which d
			// grows and J v is the rate at which it shrinks.
			const btVector3 line = b - a;
			const float d = line.length();
			const btVector3 n = line / d;
			const btVector3 rA = a - m_rbA.getCenterOfMassPosition();
			const btVector3 rB = b - m_rbB.getCenterOfMassPosition();
			// rA × n dotted with A's angular velocity is the spin part of anchor A's speed along
			// n; B's term has the opposite sign.
			const btVector3 angularA = rA.cross(n);
			const btVector3 angularB = -rB.cross(n);
			for (int i = 0; i < 3; ++i)
			{
				info->m_J1linearAxis[i] = n[i];
				info->m_J1angularAxis[i] = angularA[i];
				info->m_J2linearAxis[i] = -n[i];
				info->m_J2angularAxis[i] = angularB[i];
			}
			// J v is the rate at which the distance shrinks. Past a bound the
			// error is corrected at the solver's rate; short of it the bodies
			// may close the gap within the step, no more.
			const auto rate = [info](float gap) { return gap > 0.0f ? info->fps * gap : info->fps * info->erp * gap; };
			// The upper limit 0 lets the impulse only lower the shrink rate, so the row can push
			// apart but never pull.
			if (m_Row == kMin)
			{
				info->m_constraintError[0] = rate(d - m_Min);
				info->m_lowerLimit[0] = -SIMD_INFINITY;
				info->m_upperLimit[0] = 0.0f;
			}
			else
			{
				// Mirrors the min row: the lower limit 0 lets it only pull together. Example: fps
				// 60, d 4.9 and max 5 give a target of −6, so d may grow at most 6/s.
				info->m_constraintError[0] = m_Row == kBoth ? info->fps * info->erp * (d - m_Max) : -rate(m_Max - d);
				// With both bounds active the row is unbounded both ways and drives d toward m_Max
				// at the erp rate.
				info->m_lowerLimit[0] = m_Row == kBoth ? -SIMD_INFINITY : 0.0f;
				info->m_upperLimit[0] = SIMD_INFINITY;
			}
		}

		// Bullet's per-row parameters are ignored here, and getParam reports 0.
		void setParam(int, btScalar, int) override {}
		btScalar getParam(int, int) const override { return 0.0f; }

	private:
		enum Row { kNone, kMin, kMax, kBoth };
		btVector3 m_PivotA, m_PivotB;
		bool m_UseMin = false, m_UseMax = false;
		float m_Min = 0.0f, m_Max = 0.0f;
		// Set each step by NxDistanceJoint::beforeStepImpl and read by getInfo1 for the margin.
		float m_Reach = 0.0f;
		Row m_Row = kNone;
	};
}

// The Bullet side of a joint. Bullet's body A is side 0 and body B side 1:
// Bullet's angles are side 0's relative to side 1. The world is Bullet's
// fixed body, whose frame is the world.
struct NxJointBullet
{
	// The one owning pointer. dof and distance point to the same object typed for each kind and
	// are null when it is not that kind.
	btTypedConstraint* constraint = nullptr;
	btGeneric6DofSpring2Constraint* dof = nullptr;
	KitDistanceConstraint* distance = nullptr;
	// The constraint keeps a pointer to this feedback, so it lives in the same struct as the
	// constraint.
	btJointFeedback feedback;
	// Kept so checkBreak can find the anchor in world space without rebuilding the frames.
	btVector3 pivots[2];   // each side's anchor in its body frame

	// Deletes without leaving the world, so the joint's destructor calls removeConstraint first.
	~NxJointBullet() { delete constraint; }
};

// ---------------------------------------------------------------- joint

NxJoint::NxJoint(NxScene* scene, NxJointType type)
: m_Bullet(new NxJointBullet()), m_Scene(scene), m_Type(type)
{
}

NxJoint::~NxJoint()
{
	// Takes the constraint out of the Bullet world before the Bullet side goes away.
	removeConstraint();
}

void NxJoint::getActors(NxActor** actor0, NxActor** actor1) const
{
	// Each out-pointer may be null to skip that side; a null result means the world.
	if (actor0)
		*actor0 = m_Actors[0];
	if (actor1)
		*actor1 = m_Actors[1];
}

// Each limit is checked on its own: a negative or non-finite value leaves that limit unchanged. No
// rebuild is needed, because checkBreak reads the limits on every call.
void NxJoint::setBreakable(NxReal maxForce, NxReal maxTorque)
{
	if (NotNegative(maxForce))
		m_MaxForce = maxForce;
	if (NotNegative(maxTorque))
		m_MaxTorque = maxTorque;
}

void NxJoint::getBreakable(NxReal& maxForce, NxReal& maxTorque) const
{
	maxForce = m_MaxForce;
	maxTorque = m_MaxTorque;
}

// Downcasts by the stored type tag and returns null for any other type.
NxRevoluteJoint* NxJoint::isRevoluteJoint() { return m_Type == NX_JOINT_REVOLUTE ? static_cast<NxRevoluteJoint*>(this) : nullptr; }
NxD6Joint* NxJoint::isD6Joint() { return m_Type == NX_JOINT_D6 ? static_cast<NxD6Joint*>(this) : nullptr; }
NxDistanceJoint* NxJoint::isDistanceJoint() { return m_Type == NX_JOINT_DISTANCE ? static_cast<NxDistanceJoint*>(this) : nullptr; }

// Each type's loadFromDesc stores m_Desc before calling this, so the applySettings that rebuild
// runs sees the new type settings.
void NxJoint::loadBase(const NxJointDesc& desc)
{
	for (int i = 0; i < 2; ++i)
	{
		m_Actors[i] = desc.actor[i];
		m_LocalNormal[i] = desc.localNormal[i];
		m_LocalAxis[i] = desc.localAxis[i];
		m_LocalAnchor[i] = desc.localAnchor[i];
	}
	m_MaxForce = desc.maxForce;
	m_MaxTorque = desc.maxTorque;
	userData = desc.userData;
	rebuild();
}

// Runs after the type copies m_Desc, so these fields reflect the joint's current sides. For
// example, a side that detachActor nulled is saved as the world.
void NxJoint::saveBase(NxJointDesc& desc) const
{
	for (int i = 0; i < 2; ++i)
	{
		desc.actor[i] = m_Actors[i];
		desc.localNormal[i] = m_LocalNormal[i];
		desc.localAxis[i] = m_LocalAxis[i];
		desc.localAnchor[i] = m_LocalAnchor[i];
	}
	desc.maxForce = m_MaxForce;
	desc.maxTorque = m_MaxTorque;
	desc.userData = userData;
}

// Removes from the world before deleting, then nulls the typed views so applySettings and the
// getters see no constraint. Does nothing when there is none.
void NxJoint::removeConstraint()
{
	NxJointBullet& b = *m_Bullet;
	if (!b.constraint)
		return;
	m_Scene->world().world.removeConstraint(b.constraint);
	delete b.constraint;
	b.constraint = nullptr;
	b.dof = nullptr;
	b.distance = nullptr;
}

void NxJoint::rebuild()
{
	removeConstraint();
	// Outside NX_JS_SIMULATING the joint keeps its settings but has no constraint.
	if (m_State != NX_JS_SIMULATING)
		return;
	btRigidBody* bodies[2];
	btTransform frames[2];
	for (int i = 0; i < 2; ++i)
	{
		NxMat34 frame;
		JointFrame(m_LocalAxis[i], m_LocalNormal[i], m_LocalAnchor[i], frame);
		if (m_Actors[i])
		{
			// Bullet's body frame is the actor's mass frame.
			m_MassFrames[i] = m_Actors[i]->getCMassLocalPose();
			bodies[i] = m_Actors[i]->bulletBody();
			// Re-expresses the actor-space joint frame in the mass frame. For example, with the
			// mass frame moved by (0,1,0) and the anchor at (0,1,0), the pivot lands at the body
			// origin.
			frames[i] = ToBt(m_MassFrames[i].inverseRT() * frame);
		}
		else
		{
			// Bullet's shared fixed body, whose frame is the world, so the joint frame is used
			// unchanged.
			bodies[i] = &btTypedConstraint::getFixedBody();
			frames[i] = ToBt(frame);
		}
	}
	NxJointBullet& b = *m_Bullet;
	b.pivots[0] = frames[0].getOrigin();
	b.pivots[1] = frames[1].getOrigin();
	// Distance joints use the file's own constraint. Types that ask for a fixed constraint get
	// one; the D6 joint asks when all six motions are locked. Everything else gets a 6-DOF
	// constraint with XYZ angle order.
	if (m_Type == NX_JOINT_DISTANCE)
		b.constraint = b.distance = new KitDistanceConstraint(*bodies[0], *bodies[1], frames[0].getOrigin(), frames[1].getOrigin());
	else if (wantsFixedConstraint())
		b.constraint = b.dof = new btFixedConstraint(*bodies[0], *bodies[1], frames[0], frames[1]);
	else
		b.constraint = b.dof = new btGeneric6DofSpring2Constraint(*bodies[0], *bodies[1], frames[0], frames[1], RO_XYZ);
	// Clears the load from any earlier constraint so checkBreak does not read stale values.
	b.feedback = btJointFeedback();
	b.constraint->setJointFeedback(&b.feedback);
	b.constraint->enableFeedback(true);
	// Joints are few and chains of them converge slowly at the bodies' few iterations.
	b.constraint->setOverrideNumSolverIterations(20);
	// The settings go on before the constraint joins the world. Passing true to addConstraint
	// turns off collision between the two joined bodies.
	applySettings();
	m_Scene->world().world.addConstraint(b.constraint, true);
	// Wakes the real bodies so the new constraint acts even if they were asleep; the fixed body is
	// skipped.
	for (btRigidBody* body : bodies)
		if (body != &btTypedConstraint::getFixedBody())
			body->activate();
}

bool NxJoint::massFramesChanged() const
{
	for (int i = 0; i < 2; ++i)
		if (m_Actors[i])
		{
			const NxMat34 now = m_Actors[i]->getCMassLocalPose();
			// Compares bytes exactly, so any change to the mass pose counts, and beforeStep then
			// rebuilds the frames.
			if (std::memcmp(&now, &m_MassFrames[i], sizeof(NxMat34)) != 0)
				return true;
		}
	return false;
}

void NxJoint::detachActor(const NxActor& actor)
{
	// The descriptor check keeps an actor off both sides, so at most one side matches here.
	for (int i = 0; i < 2; ++i)
		if (m_Actors[i] == &actor)
		{
			removeConstraint();
			m_Actors[i] = nullptr;
			// UNBOUND stops rebuild from recreating the constraint with the world in place of the
			// detached actor.
			if (m_State == NX_JS_SIMULATING)
				m_State = NX_JS_UNBOUND;
		}
}

void NxJoint::beforeStep(NxReal dt)
{
	// No work for joints that are not simulating or have broken.
	if (m_State != NX_JS_SIMULATING || !m_Bullet->constraint)
		return;
	// Rebuilding first lets beforeStepImpl act on a constraint whose pivots match the current mass
	// frames.
	if (massFramesChanged())
		rebuild();
	beforeStepImpl(dt);
}

bool NxJoint::checkBreak(NxReal& force)
{
	NxJointBullet& b = *m_Bullet;
	if (m_State != NX_JS_SIMULATING || !b.constraint)
		return false;
	// The load on a real body's side (side 0 unless it is the world); the
	// solver gives the torque about that body's centre of mass, the joint
	// carries it about its anchor.
	const bool sideA = m_Actors[0] != nullptr;
	// The descriptor check rules out two world sides, so when side 0 is the world, side 1 is a
	// real body.
	const btRigidBody& body = sideA ? b.constraint->getRigidBodyA() : b.constraint->getRigidBodyB();
	const btVector3 f = sideA ? b.feedback.m_appliedForceBodyA : b.feedback.m_appliedForceBodyB;
	const btVector3 t = sideA ? b.feedback.m_appliedTorqueBodyA : b.feedback.m_appliedTorqueBodyB;
	const btVector3 anchor = body.getCenterOfMassTransform() * b.pivots[sideA ? 0 : 1];
	const btVector3 r = anchor - body.getCenterOfMassPosition();
	m_LastForce = f.length();
	// The solver gives the torque about the centre of mass, which includes r × f from the force
	// acting at the anchor; taking that out leaves the torque at the anchor. Example: f =
	// (0,10,0), r = (1,0,0) and t = (0,0,10) give 0.
	m_LastTorque = (t - r.cross(f)).length();
	// The comparisons are strict: a load equal to its limit, or a NaN load, does not break the
	// joint.
	if (!(m_LastForce > m_MaxForce || m_LastTorque > m_MaxTorque))
		return false;
	// The last force and torque stay readable after the break; the caller gets the force
	// magnitude.
	removeConstraint();
	m_State = NX_JS_BROKEN;
	force = m_LastForce;
	return true;
}

// ---------------------------------------------------------------- revolute

namespace
{
	// Indices 0–2 of the 6-DOF constraint are linear and 3–5 angular, so 3 is the rotation about
	// the joint frame's X, which is the joint axis.
	const int kTwist = 3;

	// In the 6-DOF constraint, a lower limit above the upper one leaves the axis free.
	void SetFree(btGeneric6DofSpring2Constraint& c, int index) { c.setLimit(index, 1.0f, -1.0f); }

	// Position bit: a spring toward the target with the drive's damping;
	// velocity bit alone: a motor toward the target velocity within the force limit.
	void ApplyDrive(btGeneric6DofSpring2Constraint& c, int index, const NxD6JointDrive& drive, float targetPosition, float targetVelocity)
	{
		// A position drive needs a positive spring. Example: both bits set with spring 0 fall back
		// to the velocity motor.
		const bool position = (drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0 && drive.spring > 0.0f;
		const bool velocity = (drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0 && !position;
		c.enableSpring(index, position);
		if (position)
		{
			c.setStiffness(index, drive.spring);
			c.setDamping(index, std::max(0.0f, drive.damping));
			c.setEquilibriumPoint(index, targetPosition);
		}
		c.enableMotor(index, velocity);
		if (velocity)
		{
			c.setTargetVelocity(index, targetVelocity);
			c.setMaxMotorForce(index, std::max(0.0f, drive.forceLimit));
		}
	}
}

NxRevoluteJoint::NxRevoluteJoint(NxScene* scene, const NxRevoluteJointDesc& desc)
: NxJoint(scene, NX_JOINT_REVOLUTE)
{
	// An invalid descriptor is ignored, so the joint gets no sides and no constraint.
	loadFromDesc(desc);
}

void NxRevoluteJoint::loadFromDesc(const NxRevoluteJointDesc& desc)
{
	// The whole descriptor is rejected at once; nothing partial is stored.
	if (!desc.isValid())
		return;
	m_Desc = desc;
	loadBase(desc);
}

void NxRevoluteJoint::saveToDesc(NxRevoluteJointDesc& desc) const
{
	desc = m_Desc;
	saveBase(desc);
}

void NxRevoluteJoint::setLimits(const NxJointLimitPairDesc& pair)
{
	if (!Finite(pair.low) || !Finite(pair.high))
		return;
	// Stored even while the limit flag is off; it takes effect when setFlags enables the limit.
	m_Desc.limit = pair;
	applySettings();
}

bool NxRevoluteJoint::getLimits(NxJointLimitPairDesc& pair) const
{
	pair = m_Desc.limit;
	return (m_Desc.flags & NX_RJF_LIMIT_ENABLED) != 0;
}

void NxRevoluteJoint::setMotor(const NxMotorDesc& motor)
{
	if (!NxIsFinite(motor.velTarget) || !NxIsFinite(motor.maxForce))
		return;
	m_Desc.motor = motor;
	applySettings();
}

bool NxRevoluteJoint::getMotor(NxMotorDesc& motor) const
{
	motor = m_Desc.motor;
	return (m_Desc.flags & NX_RJF_MOTOR_ENABLED) != 0;
}

void NxRevoluteJoint::setSpring(const NxSpringDesc& spring)
{
	if (!Finite(spring))
		return;
	m_Desc.spring = spring;
	applySettings();
}

bool NxRevoluteJoint::getSpring(NxSpringDesc& spring) const
{
	spring = m_Desc.spring;
	return (m_Desc.flags & NX_RJF_SPRING_ENABLED) != 0;
}

void NxRevoluteJoint::setFlags(NxU32 flags)
{
	// The flags are stored unchecked, and the feature bits take effect through applySettings.
	m_Desc.flags = flags;
	applySettings();
}

NxReal NxRevoluteJoint::getAngle() const
{
	btGeneric6DofSpring2Constraint* c = m_Bullet->dof;
	if (!c)
		return 0.0f;
	// Refreshes the constraint's frames from the bodies' current poses before reading the angle.
	// Without a constraint, for example after a break, the result is 0.
	c->calculateTransforms();
	return c->getAngle(0);
}

NxReal NxRevoluteJoint::getVelocity() const
{
	btGeneric6DofSpring2Constraint* c = m_Bullet->dof;
	if (!c)
		return 0.0f;
	c->calculateTransforms();
	// Side 0's spin relative to side 1 about the joint axis, matching the sign of getAngle.
	return (c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity()).dot(c->getAxis(0));
}

void NxRevoluteJoint::applySettings()
{
	btGeneric6DofSpring2Constraint* c = m_Bullet->dof;
	if (!c)
		return;
	// Locks all three translations and both rotations off the axis, leaving only rotation about
	// the joint axis.
	c->setLinearLowerLimit(btVector3(0, 0, 0));
	c->setLinearUpperLimit(btVector3(0, 0, 0));
	c->setLimit(4, 0.0f, 0.0f);
	c->setLimit(5, 0.0f, 0.0f);
	const NxJointLimitPairDesc& l = m_Desc.limit;
	if (m_Desc.flags & NX_RJF_LIMIT_ENABLED)
	{
		// Ordering the pair accepts a low limit given above the high one.
		c->setLimit(kTwist, std::min(l.low.value, l.high.value), std::max(l.low.value, l.high.value));
		// One bounce for both stops.
		c->setBounce(kTwist, std::clamp(std::max(l.low.restitution, l.high.restitution), 0.0f, 1.0f));
	}
	else
		SetFree(*c, kTwist);
	const bool motor = (m_Desc.flags & NX_RJF_MOTOR_ENABLED) != 0;
	c->enableMotor(kTwist, motor);
	c->setTargetVelocity(kTwist, m_Desc.motor.velTarget);
	c->setMaxMotorForce(kTwist, std::max(0.0f, m_Desc.motor.maxForce));
	const bool spring = (m_Desc.flags & NX_RJF_SPRING_ENABLED) != 0;
	c->enableSpring(kTwist, spring);
	if (spring)
	{
		c->setStiffness(kTwist, std::max(0.0f, m_Desc.spring.spring));
		c->setDamping(kTwist, std::max(0.0f, m_Desc.spring.damper));
		c->setEquilibriumPoint(kTwist, m_Desc.spring.targetValue);
	}
}

// Re-decided each step, since applySettings turns the motor back on whenever the settings are
// re-applied.
void NxRevoluteJoint::beforeStepImpl(NxReal)
{
	// A free-spinning motor only accelerates: it lets go while the joint
	// already turns faster than its target in the target's direction.
	if (!(m_Desc.flags & NX_RJF_MOTOR_ENABLED) || !m_Desc.motor.freeSpin || !m_Bullet->dof)
		return;
	const float v = getVelocity();
	const float target = m_Desc.motor.velTarget;
	// Example: target 2 and speed 2.5, or target −2 and speed −2.5, count as faster and release
	// the motor; speed 2 keeps it engaged.
	const bool faster = target >= 0.0f ? v > target : v < target;
	m_Bullet->dof->enableMotor(kTwist, !faster);
}

// ---------------------------------------------------------------- D6

NxD6Joint::NxD6Joint(NxScene* scene, const NxD6JointDesc& desc)
: NxJoint(scene, NX_JOINT_D6)
{
	loadFromDesc(desc);
}

void NxD6Joint::loadFromDesc(const NxD6JointDesc& desc)
{
	if (!desc.isValid())
		return;
	m_Desc = desc;
	loadBase(desc);
}

void NxD6Joint::saveToDesc(NxD6JointDesc& desc) const
{
	desc = m_Desc;
	saveBase(desc);
}

bool NxD6Joint::wantsFixedConstraint() const
{
	// Any motion that is not locked needs the 6-DOF constraint. A change of motion reaches rebuild
	// only through loadFromDesc.
	for (NxD6JointMotion m : { m_Desc.xMotion, m_Desc.yMotion, m_Desc.zMotion, m_Desc.swing1Motion, m_Desc.swing2Motion, m_Desc.twistMotion })
		if (m != NX_D6JOINT_MOTION_LOCKED)
			return false;
	return true;
}

// The drive setters store the new target and re-apply the settings without rebuilding the
// constraint.
void NxD6Joint::setDrivePosition(const NxVec3& position)
{
	if (!NxIsFinite(position))
		return;
	m_Desc.drivePosition = position;
	applySettings();
}

void NxD6Joint::setDriveOrientation(const NxQuat& orientation)
{
	if (!NxIsFinite(orientation))
		return;
	m_Desc.driveOrientation = orientation;
	applySettings();
}

void NxD6Joint::setDriveLinearVelocity(const NxVec3& velocity)
{
	if (!NxIsFinite(velocity))
		return;
	m_Desc.driveLinearVelocity = velocity;
	applySettings();
}

void NxD6Joint::setDriveAngularVelocity(const NxVec3& velocity)
{
	if (!NxIsFinite(velocity))
		return;
	m_Desc.driveAngularVelocity = velocity;
	applySettings();
}

namespace
{
	// The angles about X, Y and Z (in this order) of a rotation, as Bullet's
	// XYZ order measures them.
	btVector3 EulerXYZ(const NxQuat& q)
	{
		const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
		// A zero or NaN quaternion gives zero angles; any other is normalised first.
		if (!(length > 1e-6f))
			return btVector3(0, 0, 0);
		const btMatrix3x3 m(btQuaternion(q.x / length, q.y / length, q.z / length, q.w / length));
		// For a matrix built as Rx·Ry·Rz, m[0][2] is the sine of the Y angle. The clamp keeps
		// rounding just past ±1 out of asin.
		return btVector3(std::atan2(-m[1][2], m[2][2]), std::asin(std::clamp(m[0][2], -1.0f, 1.0f)), std::atan2(-m[0][1], m[0][0]));
	}

	// Locked pins the axis at 0, limited orders the pair and clamps the bounce to 0–1, and free
	// uses the inverted limit.
	void ApplyMotion(btGeneric6DofSpring2Constraint& c, int index, NxD6JointMotion motion, float low, float high, float bounce)
	{
		if (motion == NX_D6JOINT_MOTION_LOCKED)
			c.setLimit(index, 0.0f, 0.0f);
		else if (motion == NX_D6JOINT_MOTION_LIMITED)
		{
			c.setLimit(index, std::min(low, high), std::max(low, high));
			c.setBounce(index, std::clamp(bounce, 0.0f, 1.0f));
		}
		else
			SetFree(c, index);
	}
}

void NxD6Joint::applySettings()
{
	btGeneric6DofSpring2Constraint* c = m_Bullet->dof;
	if (!c)
		return;
	const NxD6JointDesc& d = m_Desc;
	// The radial linear limit as a box of its radius along each limited axis,
	// the elliptical swing cone as limits about Y and Z.
	const float radius = std::fabs(d.linearLimit.value);
	const NxD6JointMotion linear[3] = { d.xMotion, d.yMotion, d.zMotion };
	for (int i = 0; i < 3; ++i)
		ApplyMotion(*c, i, linear[i], -radius, radius, d.linearLimit.restitution);
	// Twist is about X and may be asymmetric. Swing1 is about Y and swing2 about Z, each symmetric
	// at ±|value|.
	ApplyMotion(*c, 3, d.twistMotion, d.twistLimit.low.value, d.twistLimit.high.value, std::max(d.twistLimit.low.restitution, d.twistLimit.high.restitution));
	ApplyMotion(*c, 4, d.swing1Motion, -std::fabs(d.swing1Limit.value), std::fabs(d.swing1Limit.value), d.swing1Limit.restitution);
	ApplyMotion(*c, 5, d.swing2Motion, -std::fabs(d.swing2Limit.value), std::fabs(d.swing2Limit.value), d.swing2Limit.restitution);

	const NxD6JointDrive* linearDrives[3] = { &d.xDrive, &d.yDrive, &d.zDrive };
	for (int i = 0; i < 3; ++i)
		ApplyDrive(*c, i, *linearDrives[i], d.drivePosition[i], d.driveLinearVelocity[i]);
	// The slerp drive as the same drive on all three angles.
	const btVector3 angles = EulerXYZ(d.driveOrientation);
	const bool slerp = (d.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
	// Without the slerp flag, the twist drive works on X and the swing drive on both Y and Z.
	const NxD6JointDrive* angularDrives[3] = { slerp ? &d.slerpDrive : &d.twistDrive, slerp ? &d.slerpDrive : &d.swingDrive, slerp ? &d.slerpDrive : &d.swingDrive };
	for (int i = 0; i < 3; ++i)
		ApplyDrive(*c, 3 + i, *angularDrives[i], angles[i], d.driveAngularVelocity[i]);
}

// ---------------------------------------------------------------- distance

NxDistanceJoint::NxDistanceJoint(NxScene* scene, const NxDistanceJointDesc& desc)
: NxJoint(scene, NX_JOINT_DISTANCE)
{
	loadFromDesc(desc);
}

void NxDistanceJoint::loadFromDesc(const NxDistanceJointDesc& desc)
{
	if (!desc.isValid())
		return;
	m_Desc = desc;
	loadBase(desc);
}

void NxDistanceJoint::saveToDesc(NxDistanceJointDesc& desc) const
{
	desc = m_Desc;
	saveBase(desc);
}

void NxDistanceJoint::applySettings()
{
	// Only the bounds go on the constraint; the spring is applied as a force in beforeStepImpl.
	if (KitDistanceConstraint* c = m_Bullet->distance)
		c->setBounds((m_Desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0, m_Desc.minDistance, (m_Desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0, m_Desc.maxDistance);
}

void NxDistanceJoint::beforeStepImpl(NxReal dt)
{
	KitDistanceConstraint* c = m_Bullet->distance;
	if (!c)
		return;
	btRigidBody& a = c->getRigidBodyA();
	btRigidBody& b = c->getRigidBodyB();
	btVector3 pa, pb;
	c->anchors(pa, pb);
	const btVector3 line = pb - pa;
	const float d = line.length();
	const btVector3 ra = pa - a.getCenterOfMassPosition();
	const btVector3 rb = pb - b.getCenterOfMassPosition();
	// Anchor B's velocity relative to anchor A, each taken at its offset from its body's centre of
	// mass.
	const btVector3 relative = b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra);
	// Example: a relative speed of 3 and dt 0.02 give a reach of 0.06, so getInfo1's margin
	// becomes 0.07.
	c->setReach(relative.length() * dt);
	// The spring pulls the distance toward its target value, damped by the
	// rate at which it changes. A resting island stays asleep.
	const NxSpringDesc& s = m_Desc.spring;
	// The reach is still set when the spring is skipped, so the bounds keep working.
	if (!(m_Desc.flags & NX_DJF_SPRING_ENABLED) || (s.spring == 0.0f && s.damper == 0.0f) || !(d > 1e-6f) || (!a.isActive() && !b.isActive()))
		return;
	const btVector3 n = line / d;
	const float rate = n.dot(relative);
	// Positive pushes B away from A. Example: spring 10, target 2, d 3 and no rate give −10,
	// pulling the anchors together.
	const btVector3 force = n * (-s.spring * (d - s.targetValue) - s.damper * rate);
	// Bodies with zero inverse mass, including the fixed world body, get no force.
	if (b.getInvMass() > 0.0f)
		b.applyForce(force, rb);
	if (a.getInvMass() > 0.0f)
		a.applyForce(-force, ra);
}
