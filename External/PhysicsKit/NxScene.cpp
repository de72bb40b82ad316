/*
 * Runs a rigid-body scene on top of Bullet. The scene owns its actors, joints and materials,
 * builds the Bullet world only on first use, and installs global Bullet hooks. The hooks give each
 * contact point its friction and restitution from the two shapes' materials, and filter broadphase
 * pairs by trigger, static or kinematic kind, collision group and ignored shape pair. Every
 * simulate must be followed by fetchResults before the next one: simulate advances the world in
 * fixed or variable steps, and fetchResults scans Bullet's manifolds, compares trigger and
 * actor-pair states with the previous step, builds flat contact records read through
 * NxContactStreamIterator, then calls the user's trigger, contact and joint-break callbacks.
 * Queries clip rays to the broadphase bounds before Bullet's ray test, and test spheres and
 * capsules with temporary probe objects.
 */
#include "External/PhysicsKit/NxScene.h"
#include "External/PhysicsKit/NxWheelShape.h"
#include <algorithm>
#include <cstring>
#include "External/PhysicsKit/KitBullet.h"
#include "External/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Utilities/StartupTimes.h"

// Section index
//   contact streams          NxContactStreamIterator over the step's records
//   Bullet hooks             materials per contact point, shape groups inside compounds
//   scene                    construction, settings, materials, actors
//   step                     simulate, fetchResults, the reports of a step
//   queries                  rays, sphere and capsule checks, sphere overlap listing

// ---------------------------------------------------------------- contact streams

struct NxContactPointRecord
{
	NxVec3 point;
	// Bullet's distance at the point; collectReports keeps only points at zero or below, so this
	// is never positive.
	NxReal separation;
	// The solver's applied normal impulse divided by the step length, so a force rather than an
	// impulse.
	NxReal normalForce;
};

// Points sharing one normal. pointBegin and pointEnd form a half-open range of absolute indices
// into the step's whole point array.
struct NxContactPatchRecord
{
	NxVec3 normal;
	int pointBegin, pointEnd;
};

// One shape pair's patches, as a half-open range of absolute indices into the step's patch array.
// The shapes are in the same order as the notify's actors: shape 0 belongs to actor 0.
struct NxContactShapePairRecord
{
	NxShape* shapes[2];
	int patchBegin, patchEnd;
};

// One reported actor pair's part of the step's contact records.
struct NxContactStreamData
{
	// While collectReports is still appending records, this holds the index of the stream's first
	// shape pair cast to a pointer. It becomes a real pointer only after every record is in place,
	// because the vectors may reallocate while they grow.
	const NxContactShapePairRecord* pairs = nullptr;
	int pairCount = 0;
	// These point at the start of the step's whole arrays, because the indices held in the records
	// are absolute.
	const NxContactPatchRecord* patches = nullptr;
	const NxContactPointRecord* points = nullptr;
};

// The cursors start before the first pair. Call goNextPair before any pair getter, goNextPatch
// before any patch getter, and goNextPoint before any point getter.
NxContactStreamIterator::NxContactStreamIterator(const NxContactStreamData* stream)
: m_Stream(stream), m_Pair(-1), m_Patch(-1), m_Point(-1)
{
}

// Moves to the next shape pair and puts the patch cursor one before that pair's first patch, so
// that goNextPatch lands on it. For example, a patchBegin of 3 sets the cursor to 2, and
// goNextPatch then moves it to 3. A null stream has no pairs.
bool NxContactStreamIterator::goNextPair()
{
	if (!m_Stream || m_Pair + 1 >= m_Stream->pairCount)
		return false;
	++m_Pair;
	m_Patch = m_Stream->pairs[m_Pair].patchBegin - 1;
	m_Point = -1;
	return true;
}

// Bounded by the current pair's patchEnd. It returns false until goNextPair has succeeded once.
bool NxContactStreamIterator::goNextPatch()
{
	if (m_Pair < 0 || m_Patch + 1 >= m_Stream->pairs[m_Pair].patchEnd)
		return false;
	++m_Patch;
	m_Point = m_Stream->patches[m_Patch].pointBegin - 1;
	return true;
}

// Bounded by the current patch's pointEnd. It returns false until a patch cursor has been set.
bool NxContactStreamIterator::goNextPoint()
{
	if (m_Patch < 0 || m_Point + 1 >= m_Stream->patches[m_Patch].pointEnd)
		return false;
	++m_Point;
	return true;
}

NxU32 NxContactStreamIterator::getNumPairs() const { return m_Stream ? m_Stream->pairCount : 0; }
// index & 1 maps even indices to shape 0 and odd indices to shape 1, so the read never leaves the
// two-element array.
NxShape* NxContactStreamIterator::getShape(NxU32 index) const { return m_Stream->pairs[m_Pair].shapes[index & 1]; }
// Counts are the lengths of the half-open ranges. An iterator made on a null stream answers
// getNumPairs with 0; the other getters need a valid cursor.
NxU32 NxContactStreamIterator::getNumPatches() const { return m_Stream->pairs[m_Pair].patchEnd - m_Stream->pairs[m_Pair].patchBegin; }
NxU32 NxContactStreamIterator::getNumPoints() const { return m_Stream->patches[m_Patch].pointEnd - m_Stream->patches[m_Patch].pointBegin; }
const NxVec3& NxContactStreamIterator::getPatchNormal() const { return m_Stream->patches[m_Patch].normal; }
const NxVec3& NxContactStreamIterator::getPoint() const { return m_Stream->points[m_Point].point; }
NxReal NxContactStreamIterator::getSeparation() const { return m_Stream->points[m_Point].separation; }
NxReal NxContactStreamIterator::getPointNormalForce() const { return m_Stream->points[m_Point].normalForce; }

// The records of a step and the pair states carried from step to step.
struct NxSceneReports
{
	// Actor pair touching in the previous step. key is OrderedKey of the lower and then the higher
	// actor id, so a lookup does not depend on which actor comes first. The actors are kept so
	// that an end-touch report can still name them after their manifolds are gone.
	struct PairState
	{
		uint64_t key;
		NxActor* actors[2];
	};
	// key holds the trigger's id in the high 32 bits and the other shape's id in the low 32 bits.
	struct TriggerState
	{
		uint64_t key;
		NxShape* trigger;
		NxShape* other;
	};
	// One touching manifold of an actor pair whose groups notify. manifold is its index in the
	// dispatcher's manifold list for this step.
	struct ManifoldRef
	{
		uint64_t key;
		int manifold;
		bool swapped;   // the manifold's first body is the pair's second actor
	};
	// stream is an index rather than a pointer because the streams vector still grows while
	// notifies are being built.
	struct Notify
	{
		NxContactPair pair;
		NxU32 events;
		int stream;   // index into streams, or -1
	};
	struct TriggerEvent
	{
		NxShape* trigger;
		NxShape* other;
		NxShapeFlag status;
	};
	struct PendingPoint
	{
		NxShape* shapes[2];
		NxVec3 normal;
		NxContactPointRecord point;
	};

	// pairs and triggers hold the previous step's states, sorted by key. currentPairs and
	// currentTriggers are built during collection and then swapped in, so the older buffers are
	// reused.
	std::vector<PairState> pairs, currentPairs;
	std::vector<TriggerState> triggers, currentTriggers;
	std::vector<ManifoldRef> manifolds;
	std::vector<Notify> notifies;
	std::vector<TriggerEvent> triggerEvents;
	// Flat arrays rebuilt at every collectReports. The stream pointers handed to contact callbacks
	// point into them, so they are valid only until the next collection clears these vectors.
	std::vector<NxContactStreamData> streams;
	std::vector<NxContactShapePairRecord> shapePairs;
	std::vector<NxContactPatchRecord> patches;
	std::vector<NxContactPointRecord> points;
	// Scratch list for one actor pair's points. They are sorted by shape pair here before being
	// written into shapePairs, patches and points.
	std::vector<PendingPoint> pending;
};

// ---------------------------------------------------------------- Bullet hooks

namespace
{
	// Below this sliding speed (m/s) at a contact point, static friction applies.
	const float kStaticFrictionSpeed = 0.05f;

	// A shape's own collision shape carries the NxShape in its user pointer. Otherwise, for
	// compound children and mesh parts, ShapeOfObject resolves it from the child index and the
	// part; note the order in which the two are passed.
	NxShape* ShapeOfWrapper(const btCollisionObjectWrapper* wrapper, int part, int index)
	{
		if (NxShape* shape = static_cast<NxShape*>(wrapper->getCollisionShape()->getUserPointer()))
			return shape;
		return ShapeOfObject(wrapper->getCollisionObject(), index, part);
	}

	// Current velocity of a rigid body at a world point. Any other kind of collision object counts
	// as still.
	btVector3 PointVelocity(const btCollisionObject* object, const btVector3& worldPoint)
	{
		const btRigidBody* body = btRigidBody::upcast(object);
		if (!body)
			return btVector3(0, 0, 0);
		return body->getVelocityInLocalPoint(worldPoint - body->getWorldTransform().getOrigin());
	}

	// The velocity at the point as the solver starts the step of `dt` with
	// it: this step's forces (gravity among them) already taken.
	btVector3 StartingPointVelocity(const btCollisionObject* object, const btVector3& worldPoint, float dt)
	{
		const btRigidBody* body = btRigidBody::upcast(object);
		if (!body)
			return btVector3(0, 0, 0);
		// One explicit integration of this step's pending force and torque: v + F·(1/m)·dt and ω +
		// I⁻¹·τ·dt. For example, a resting body under gravity 9.81 with dt 0.02 gets 0.196 m/s
		// downward.
		const btVector3 linear = body->getLinearVelocity() + body->getTotalForce() * (body->getInvMass() * dt);
		const btVector3 angular = body->getAngularVelocity() + body->getInvInertiaTensorWorld() * body->getTotalTorque() * dt;
		return linear + angular.cross(worldPoint - body->getWorldTransform().getOrigin());
	}

	bool IsAnisotropic(const NxMaterial& material)
	{
		return (material.getFlags() & NX_MF_ANISOTROPIC) != 0;
	}

	// A material's anisotropy direction in world space, in the contact plane
	// of `normal` and of unit length; false when it has none there (an
	// isotropic material, or a direction along the normal).
	bool AnisotropyInPlane(const NxMaterial& material, const NxShape& shape, const btVector3& normal, btVector3& direction)
	{
		if (!IsAnisotropic(material))
			return false;
		// The shape's pose rotation turns the material's direction from shape space into world
		// space.
		direction = ToBt(shape.getGlobalPose().M * material.getDirOfAnisotropy());
		// Only the part in the contact plane counts. For example, normal (0,1,0) and direction
		// (1,1,0) give (1,0,0), length 1.
		direction -= normal * direction.dot(normal);
		const btScalar length = direction.length();
		// The negated comparison also rejects a NaN length. A direction almost along the normal
		// gives no grain in the contact plane.
		if (!(length > 1e-4f))
			return false;
		direction /= length;
		return true;
	}

	// A material's friction along `axis` (unit, in the contact plane): the V
	// friction along its anisotropy direction, the first friction across it,
	// and between them by the squared cosine of the angle.
	float FrictionAlong(const NxMaterial& material, const NxShape& shape, const btVector3& normal, const btVector3& axis, bool sliding)
	{
		// Across the grain, and for isotropic materials, the ordinary static or dynamic friction
		// applies.
		const float across = sliding ? material.getDynamicFriction() : material.getStaticFriction();
		btVector3 direction;
		if (!AnisotropyInPlane(material, shape, normal, direction))
			return across;
		const float along = sliding ? material.getDynamicFrictionV() : material.getStaticFrictionV();
		const float cosine = axis.dot(direction);
		// For example, along 0.2, across 1.0 and an axis 60° from the grain (cosine 0.5) give
		// 0.2·0.25 + 1.0·0.75 = 0.8.
		return along * cosine * cosine + across * (1.0f - cosine * cosine);
	}

	// Anisotropic friction for one contact point. Its two frictions, fu along
	// the direction u of the first anisotropic material and fw across it,
	// bound the friction force f by the ellipse (f.u / fu)² + (f.w / fw)² <=
	// N². Bullet's solver takes one friction direction per point, with one
	// coefficient: a sliding point gets the force of the ellipse that most
	// opposes its sliding velocity v (direction (fu² v.u, fw² v.w)), so that
	// a body sliding across the grain turns toward the slippery direction; a
	// resting one gets the ellipse's reach along its velocity, so that it
	// holds still wherever the ellipse allows.
	void SetAnisotropicFriction(btManifoldPoint& cp, const NxMaterial& m0, const NxShape& s0, const NxMaterial& m1, const NxShape& s1, const btVector3& tangential)
	{
		const btVector3& normal = cp.m_normalWorldOnB;
		btVector3 u;
		// The && short-circuits: u comes from the first material if that one has an in-plane
		// grain, otherwise from the second. If neither has one, btPlaneSpace1 supplies an
		// arbitrary unit vector perpendicular to the normal.
		if (!AnisotropyInPlane(m0, s0, normal, u) && !AnisotropyInPlane(m1, s1, normal, u))
		{
			btVector3 unused;
			btPlaneSpace1(normal, u, unused);
		}
		// u and the normal are unit and perpendicular, so w is a unit vector and u, w span the
		// contact plane.
		const btVector3 w = normal.cross(u);
		const float speed = tangential.length();
		// The same 0.05 m/s threshold as the isotropic case picks the dynamic or the static
		// coefficients.
		const bool sliding = speed > kStaticFrictionSpeed;
		// Each material's friction is taken along u and then combined with the other's by the
		// combine modes, just as isotropic frictions are.
		const float fu = NxMaterial::combine(FrictionAlong(m0, s0, normal, u, sliding), m0.getFrictionCombineMode(), FrictionAlong(m1, s1, normal, u, sliding), m1.getFrictionCombineMode());
		const float fw = NxMaterial::combine(FrictionAlong(m0, s0, normal, w, sliding), m0.getFrictionCombineMode(), FrictionAlong(m1, s1, normal, w, sliding), m1.getFrictionCombineMode());
		// Below 1e-6 m/s the velocity gives no usable direction, so u is used.
		btVector3 direction = speed > 1e-6f ? tangential / speed : u;
		float friction;
		const float vu = direction.dot(u), vw = direction.dot(w);
		if (sliding)
		{
			// The force opposing the sliding most, over the normal force.
			const btVector3 force = u * (fu * fu * vu) + w * (fw * fw * vw);
			const float scale = std::sqrt(fu * fu * vu * vu + fw * fw * vw * vw);
			const float length = force.length();
			// Both frictions zero, or a NaN, leave the point frictionless. Bullet's own friction
			// directions are kept, and the lateral flag is not set.
			if (!(scale > 0.0f) || !(length > 0.0f))
			{
				cp.m_combinedFriction = 0.0f;
				return;
			}
			friction = length / scale;
			direction = force / length;
		}
		else
		{
			// The ellipse's radius along the velocity.
			const float denominator = std::sqrt(vu * vu * fw * fw + vw * vw * fu * fu);
			friction = denominator > 0.0f ? fu * fw / denominator : 0.0f;
		}
		cp.m_combinedFriction = friction;
		// The second direction is perpendicular to the first, in the contact plane. The flag makes
		// Bullet's solver keep these directions instead of choosing its own; step turns on
		// friction direction caching for this.
		cp.m_lateralFrictionDir1 = direction;
		cp.m_lateralFrictionDir2 = direction.cross(normal);
		cp.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
	}

	// The two shapes' materials give each contact point its friction and
	// restitution; static or dynamic friction by the sliding speed there.
	bool KitContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int part0, int index0, const btCollisionObjectWrapper* wrap1, int part1, int index1)
	{
		// If either side's shape cannot be resolved, the point keeps Bullet's own combined values.
		NxShape* s0 = ShapeOfWrapper(wrap0, part0, index0);
		NxShape* s1 = ShapeOfWrapper(wrap1, part1, index1);
		if (!s0 || !s1)
			return true;
		// The scene comes from shape 0's actor; both shapes are taken to belong to it.
		NxScene& scene = s0->getActor().getScene();
		// getMaterialFromIndex falls back to the default material 0, which cannot be released, so
		// m0 and m1 are never null here.
		const NxMaterial* m0 = scene.getMaterialFromIndex(s0->getMaterial());
		const NxMaterial* m1 = scene.getMaterialFromIndex(s1->getMaterial());
		// Restitution is combined even when friction is then disabled.
		cp.m_combinedRestitution = NxMaterial::combine(m0->getRestitution(), m0->getRestitutionCombineMode(), m1->getRestitution(), m1->getRestitutionCombineMode());
		// If either material disables friction, the point has none.
		if ((m0->getFlags() | m1->getFlags()) & NX_MF_DISABLE_FRICTION)
		{
			cp.m_combinedFriction = 0.0f;
			return true;
		}
		const bool anisotropic = IsAnisotropic(*m0) || IsAnisotropic(*m1);
		const float staticFriction = NxMaterial::combine(m0->getStaticFriction(), m0->getFrictionCombineMode(), m1->getStaticFriction(), m1->getFrictionCombineMode());
		const float dynamicFriction = NxMaterial::combine(m0->getDynamicFriction(), m0->getFrictionCombineMode(), m1->getDynamicFriction(), m1->getFrictionCombineMode());
		// Static friction stays unless the sliding test below finds the point sliding faster than
		// kStaticFrictionSpeed.
		cp.m_combinedFriction = staticFriction;
		if (anisotropic)
		{
			const btVector3 point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
			// The anisotropic case uses the velocity at the start of the solve, so that a body
			// released at rest already counts this step's gravity.
			const float dt = scene.currentStep();
			const btVector3 relative = StartingPointVelocity(wrap0->getCollisionObject(), point, dt) - StartingPointVelocity(wrap1->getCollisionObject(), point, dt);
			// Only the part of the relative velocity in the contact plane is passed on.
			SetAnisotropicFriction(cp, *m0, *s0, *m1, *s1, relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB));
		}
		else if (staticFriction != dynamicFriction)
		{
			const btVector3 point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
			const btVector3 relative = PointVelocity(wrap0->getCollisionObject(), point) - PointVelocity(wrap1->getCollisionObject(), point);
			const btVector3 tangential = relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
			// The comparison uses squared lengths, so the threshold is 0.05² = 0.0025.
			if (tangential.length2() > kStaticFrictionSpeed * kStaticFrictionSpeed)
				cp.m_combinedFriction = dynamicFriction;
		}
		return true;
	}

	// Shape groups and ignored pairs for the children of compound bodies.
	bool KitChildPairMayCollide(const btCollisionShape* a, const btCollisionShape* b)
	{
		const NxShape* s0 = static_cast<const NxShape*>(a->getUserPointer());
		const NxShape* s1 = static_cast<const NxShape*>(b->getUserPointer());
		if (!s0 || !s1)
			return true;
		return s0->getActor().getScene().shapesMayCollide(*s0, *s1);
	}

	// A compound object holds several shapes, so it has no single shape to return. Otherwise
	// ShapeOfObject is asked with index -1.
	NxShape* SingleShapeOfObject(const btCollisionObject* object)
	{
		if (object->getCollisionShape()->isCompound())
			return nullptr;
		return ShapeOfObject(object, -1);
	}

	bool IsTriggerObject(const btCollisionObject* object)
	{
		// Only objects marked kShapeObject carry an NxShape in their user pointer, and only those
		// can be triggers here.
		return object->getUserIndex() == kShapeObject && static_cast<NxShape*>(object->getUserPointer())->isTrigger();
	}

	// Which object pairs the broadphase keeps: never two parts of one actor,
	// two static actors, two triggers, a trigger and a static actor, solid
	// shapes of two actors that are each static or kinematic, or shapes whose
	// groups do not collide or whose pair is ignored. Called for every
	// overlap of a moving object in every step: it decides from the kinds and
	// groups kept in the proxies (KitFilterKind) where it can.
	class KitOverlapFilter : public btOverlapFilterCallback
	{
	public:
		explicit KitOverlapFilter(const NxScene* scene) : m_Scene(scene) {}

		// The proxy's filter group carries the kind bits (kFilter...). Its filter mask carries
		// either the shape's collision group or kFilterCompound, and both are read below.
		bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
		{
			const int k0 = proxy0->m_collisionFilterGroup, k1 = proxy1->m_collisionFilterGroup;
			if ((k0 | k1) & kFilterNoCollision)
				return false;
			const bool trigger0 = (k0 & kFilterTrigger) != 0, trigger1 = (k1 & kFilterTrigger) != 0;
			if (trigger0 || trigger1)
			{
				// Two triggers never form a pair.
				if (trigger0 && trigger1)
					return false;
				// A trigger never pairs with a static object. A kinematic one passes, so triggers
				// can see kinematic actors.
				if ((trigger0 ? k1 : k0) & kFilterStatic)
					return false;
				// A trigger shape's own object and its actor's body.
				const btCollisionObject* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
				const btCollisionObject* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
				// A trigger shape has its own object, but its actor's body must not set it off.
				if (ActorOfObject(o0) == ActorOfObject(o1))
					return false;
			}
			else if ((k0 & (kFilterStatic | kFilterKinematic)) && (k1 & (kFilterStatic | kFilterKinematic)))
				return false;
			const int m0 = proxy0->m_collisionFilterMask, m1 = proxy1->m_collisionFilterMask;
			// For compounds the group test happens per child in KitChildPairMayCollide.
			if ((m0 | m1) & kFilterCompound)
				return true;   // the children are filtered one by one
			if (!m_Scene->getGroupCollisionFlag(static_cast<NxCollisionGroup>(m0), static_cast<NxCollisionGroup>(m1)))
				return false;
			// Without ignored pairs, passing the group test is enough, and the shape lookups are
			// skipped.
			if (!m_Scene->hasIgnoredPairs())
				return true;
			const NxShape* s0 = SingleShapeOfObject(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
			const NxShape* s1 = SingleShapeOfObject(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
			// A shape that cannot be resolved keeps the pair.
			return !s0 || !s1 || m_Scene->shapesMayCollide(*s0, *s1);
		}

	private:
		const NxScene* m_Scene;
	};
}

// Bullet's callbacks and deactivation time are process-wide globals, so every Bullet world in the
// process uses them. Each scene constructor assigns them again, to the same values.
void InstallKitBulletHooks()
{
	gContactAddedCallback = KitContactAdded;
	gCompoundChildShapePairCallback = KitChildPairMayCollide;
	gCompoundCompoundChildShapePairCallback = KitChildPairMayCollide;
	// Bullet sleeps a body only after it has stayed under its sleep thresholds for this long.
	gDeactivationTime = kKitSleepDelay;
}

// The point at parameter t, computed in double so that far origins keep their precision, then
// clamped per axis. The clamp keeps rounding in t from placing the point just outside the box.
NxVec3 KitPointInBounds(const NxRay& ray, double t, const NxVec3& boundsMin, const NxVec3& boundsMax)
{
	NxVec3 p;
	for (int i = 0; i < 3; ++i)
		p[i] = static_cast<float>(std::clamp(ray.orig[i] + ray.dir[i] * t, static_cast<double>(boundsMin[i]), static_cast<double>(boundsMax[i])));
	return p;
}

// Slab clipping: the ray's [0, maxDist] is narrowed by each axis's interval inside the box. For
// example, origin x = -10, direction x = 1 and box x in [-5, 5] give t0 = 5 and t1 = min(maxDist,
// 15). t is measured in units of ray.dir.
bool KitClipRay(const NxRay& ray, NxReal maxDist, const NxVec3& boundsMin, const NxVec3& boundsMax, double& t0, double& t1)
{
	// Rejects non-finite rays, a negative or NaN maxDist and a zero direction. An infinite maxDist
	// is allowed, since the box closes the interval.
	if (!NxIsFinite(ray.orig) || !NxIsFinite(ray.dir) || std::isnan(maxDist) || maxDist < 0.0f || SqrMagnitude(ray.dir) == 0.0f)
		return false;
	t0 = 0.0;
	t1 = maxDist;
	for (int i = 0; i < 3; ++i)
	{
		const double o = ray.orig[i], d = ray.dir[i];
		// A ray parallel to this axis is limited by it only by whether the origin lies inside the
		// slab.
		if (std::fabs(d) < 1e-20)
		{
			if (o < boundsMin[i] || o > boundsMax[i])
				return false;
			continue;
		}
		double near = (boundsMin[i] - o) / d, far = (boundsMax[i] - o) / d;
		// A negative direction reaches the max plane first, so the two are swapped.
		if (near > far)
			std::swap(near, far);
		t0 = std::max(t0, near);
		t1 = std::min(t1, far);
		if (t0 > t1)
			return false;
	}
	return true;
}

// ---------------------------------------------------------------- scene

bool NxSceneDesc::isValid() const
{
	// The same rules as setTiming, plus finite gravity.
	return NxIsFinite(gravity) && NxIsFinite(maxTimestep) && maxTimestep > 0.0f && maxIter >= 1
		&& (timeStepMethod == NX_TIMESTEP_FIXED || timeStepMethod == NX_TIMESTEP_VARIABLE);
}

NxScene::LazyWorld::LazyWorld(NxScene& scene)
: m_Scene(scene)
{
}

NxScene::LazyWorld::~LazyWorld() = default;

// The Bullet world is made on first use only, under the physics startup phase. Its overlap filter
// is owned by the world holder and registered with the pair cache. Gravity is copied from the
// scene at creation; setGravity updates the world only once it exists.
NxSceneWorld& NxScene::LazyWorld::get() const
{
	if (m_World)
		return *m_World;
	ScopedStartupPhase phase(kStartupPhysics);
	m_World.reset(new NxSceneWorld());
	m_World->filter.reset(new KitOverlapFilter(&m_Scene));
	m_World->world.getPairCache()->setOverlapFilterCallback(m_World->filter.get());
	m_World->world.setGravity(ToBt(m_Scene.m_Gravity));
	// Static and sleeping objects' bounds are updated by the kit when it moves them.
	m_World->world.setForceUpdateAllAabbs(false);
	return *m_World;
}

// The Bullet world is not built here. m_World makes it on first use.
NxScene::NxScene(NxPhysicsSDK* sdk, const NxSceneDesc& desc)
: m_SDK(sdk), m_World(*this), m_Reports(new NxSceneReports()), m_Gravity(desc.gravity)
, m_MaxTimestep(desc.maxTimestep), m_MaxIter(desc.maxIter), m_TimeStepMethod(desc.timeStepMethod)
, m_ContactReport(desc.userContactReport), m_TriggerReport(desc.userTriggerReport), m_Notify(desc.userNotify)
{
	userData = desc.userData;
	InstallKitBulletHooks();
	// Each row is a bitmask of the groups this group collides with; all groups collide by default.
	for (NxU32& row : m_GroupCollision)
		row = 0xffffffffu;
	// Index 0 is the default material. releaseMaterial refuses it, and getMaterialFromIndex falls
	// back to it.
	m_Materials.push_back(new NxMaterial(this, 0, NxMaterialDesc()));
}

NxScene::~NxScene()
{
	// m_TearingDown makes wakeTouching return at once. Joints go before actors, so releaseActor
	// finds no joints left to detach.
	m_TearingDown = true;
	while (!m_Joints.empty())
		releaseJoint(*m_Joints.back());
	while (!m_Actors.empty())
		releaseActor(*m_Actors.back());
	for (NxMaterial* material : m_Materials)
		delete material;
}

void NxScene::reportError(NxErrorCode code, const char* message) const
{
	// __FILE__ and __LINE__ name this function, not the caller.
	m_SDK->reportError(code, message, __FILE__, __LINE__);
}

void NxScene::setGravity(const NxVec3& gravity)
{
	if (!NxIsFinite(gravity))
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::setGravity: gravity is not finite");
		return;
	}
	m_Gravity = gravity;
	// Before the world exists, get() copies m_Gravity when it creates the world.
	if (m_World.made())
		m_World->world.setGravity(ToBt(gravity));
	// Bullet gives the new gravity only to awake bodies.
	for (NxActor* actor : m_Actors)
		if (actor->isDynamic() && !actor->isKinematic() && !actor->readBodyFlag(NX_BF_DISABLE_GRAVITY))
			actor->bulletBody()->setGravity(ToBt(gravity));
}

void NxScene::setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method)
{
	if (!NxIsFinite(maxTimestep) || maxTimestep <= 0.0f || maxIter < 1 || (method != NX_TIMESTEP_FIXED && method != NX_TIMESTEP_VARIABLE))
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::setTiming: invalid timing");
		return;
	}
	m_MaxTimestep = maxTimestep;
	m_MaxIter = maxIter;
	m_TimeStepMethod = method;
	// Any partial time collected so far is dropped; the next simulate starts from zero.
	m_Accumulator = 0.0f;
}

void NxScene::getTiming(NxReal& maxTimestep, NxU32& maxIter, NxTimeStepMethod& method) const
{
	maxTimestep = m_MaxTimestep;
	maxIter = m_MaxIter;
	method = m_TimeStepMethod;
}

void NxScene::setActorGroupPairFlags(NxActorGroup g0, NxActorGroup g1, NxU32 flags)
{
	if (g0 >= kGroupCount || g1 >= kGroupCount)
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::setActorGroupPairFlags: actor groups with notifications must be below 32");
		return;
	}
	// Only the three touch notify bits are kept, and both orders of the groups are stored, so
	// lookups are symmetric.
	const NxU32 notify = flags & (NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH);
	m_GroupPairFlags[g0][g1] = notify;
	m_GroupPairFlags[g1][g0] = notify;
}

NxU32 NxScene::getActorGroupPairFlags(NxActorGroup g0, NxActorGroup g1) const
{
	// Groups out of range get no notify flags, so their actors' contacts are never reported.
	return (g0 < kGroupCount && g1 < kGroupCount) ? m_GroupPairFlags[g0][g1] : 0;
}

// Keeps m_ActorsInGroup in step with actor group changes. Groups at or above kGroupCount are not
// counted.
void NxScene::actorGroupChanged(NxActorGroup from, NxActorGroup to)
{
	if (from < kGroupCount)
		--m_ActorsInGroup[from];
	if (to < kGroupCount)
		++m_ActorsInGroup[to];
}

// True when some group pair with notify flags has actors on both sides; a group paired with itself
// needs two. For example, flags on (3,3) with one actor in group 3 give false, and with two give
// true. Only g1 ≥ g0 is scanned because the flags are stored symmetrically.
bool NxScene::notifyingGroupsOccupied() const
{
	for (int g0 = 0; g0 < kGroupCount; ++g0)
	{
		if (m_ActorsInGroup[g0] == 0)
			continue;
		for (int g1 = g0; g1 < kGroupCount; ++g1)
			if (m_GroupPairFlags[g0][g1] != 0 && m_ActorsInGroup[g1] >= (g0 == g1 ? 2u : 1u))
				return true;
	}
	return false;
}

void NxScene::setGroupCollisionFlag(NxCollisionGroup g0, NxCollisionGroup g1, bool enable)
{
	if (g0 >= kGroupCount || g1 >= kGroupCount)
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::setGroupCollisionFlag: groups must be below 32");
		return;
	}
	if (enable)
	{
		// Both rows are updated so that the mask stays symmetric.
		m_GroupCollision[g0] |= 1u << g1;
		m_GroupCollision[g1] |= 1u << g0;
	}
	else
	{
		m_GroupCollision[g0] &= ~(1u << g1);
		m_GroupCollision[g1] &= ~(1u << g0);
	}
}

// The smaller id goes in the high 32 bits, so the argument order does not matter. For example, ids
// 7 and 3 give (3<<32)|7.
static uint64_t ShapePairKey(const NxShape& a, const NxShape& b)
{
	const uint64_t lo = std::min(a.id(), b.id()), hi = std::max(a.id(), b.id());
	return (lo << 32) | hi;
}

// Unlike ShapePairKey, this keeps the order of its arguments: trigger before other, or lower actor
// before higher when the caller orders them.
static uint64_t OrderedKey(NxU32 first, NxU32 second)
{
	return (static_cast<uint64_t>(first) << 32) | second;
}

// m_IgnoredPairs is a sorted vector, and inserting at lower_bound keeps it sorted. Only the
// NX_IGNORE_PAIR bit is stored. If nothing changes, nothing is woken or refreshed.
void NxScene::setShapePairFlags(NxShape& s0, NxShape& s1, NxU32 flags)
{
	const uint64_t key = ShapePairKey(s0, s1);
	auto it = std::lower_bound(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), key);
	const bool present = it != m_IgnoredPairs.end() && *it == key;
	const bool ignore = (flags & NX_IGNORE_PAIR) != 0;
	if (ignore == present)
		return;
	if (ignore)
		m_IgnoredPairs.insert(it, key);
	else
		m_IgnoredPairs.erase(it);
	// A body resting on the other shape falls through it now, even asleep.
	wakeTouching(s0.getActor(), &s0, &s1);
	// Pairs the broadphase already holds were filtered before.
	for (NxShape* shape : { &s0, &s1 })
	{
		// The object that holds the shape is its own object if it has one, else its actor's body,
		// which holds it as a compound child.
		btCollisionObject* holder = shape->bulletObject() ? shape->bulletObject() : shape->getActor().bulletBody();
		// Refreshing the proxy drops the broadphase's cached pairs, so that the filter judges them
		// again with the new ignored-pair list.
		if (holder && holder->getBroadphaseHandle())
			m_World->world.refreshBroadphaseProxy(holder);
	}
}

NxU32 NxScene::getShapePairFlags(NxShape& s0, NxShape& s1) const
{
	return std::binary_search(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), ShapePairKey(s0, s1)) ? NX_IGNORE_PAIR : 0;
}

// The group mask is tested first. The binary search runs only when ignored pairs exist.
bool NxScene::shapesMayCollide(const NxShape& a, const NxShape& b) const
{
	if (!(m_GroupCollision[a.getGroup()] & (1u << b.getGroup())))
		return false;
	return m_IgnoredPairs.empty() || !std::binary_search(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), ShapePairKey(a, b));
}

// Clears references to a departing shape. Watched lists get null in its place rather than losing
// the entry, so their indices stay valid. Its ignored pairs are dropped by the id in either half
// of the key, and its trigger states are dropped, so it gets no leave event.
void NxScene::forgetShape(NxShape& shape)
{
	for (NxWheelShape* wheel : m_Wheels)
		wheel->forgetContactShape(shape);
	for (std::vector<NxShape*>* watched : m_ShapeWatches)
		std::replace(watched->begin(), watched->end(), &shape, static_cast<NxShape*>(nullptr));
	const NxU32 id = shape.id();
	m_IgnoredPairs.erase(std::remove_if(m_IgnoredPairs.begin(), m_IgnoredPairs.end(),
		[id](uint64_t key) { return static_cast<NxU32>(key >> 32) == id || static_cast<NxU32>(key) == id; }), m_IgnoredPairs.end());
	auto& triggers = m_Reports->triggers;
	triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
		[&shape](const NxSceneReports::TriggerState& t) { return t.trigger == &shape || t.other == &shape; }), triggers.end());
}

// Pair states of a released actor are dropped, so no end-touch is reported for them.
void NxScene::forgetActorPairs(const NxActor& actor)
{
	auto& pairs = m_Reports->pairs;
	pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
		[&actor](const NxSceneReports::PairState& p) { return p.actors[0] == &actor || p.actors[1] == &actor; }), pairs.end());
}

// Materials.

NxMaterial* NxScene::createMaterial(const NxMaterialDesc& desc)
{
	if (!desc.isValid())
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::createMaterial: invalid material descriptor");
		return nullptr;
	}
	// First free slot from 1 up; slot 0 is reserved. For example, [default, A, null, B] gives
	// index 2.
	size_t index = 1;
	while (index < m_Materials.size() && m_Materials[index])
		++index;
	// Material indices must fit in 16 bits.
	if (index > 0xffff)
	{
		reportError(NXE_OUT_OF_MEMORY, "NxScene::createMaterial: no material index left");
		return nullptr;
	}
	NxMaterial* material = new NxMaterial(this, static_cast<NxMaterialIndex>(index), desc);
	if (index == m_Materials.size())
		m_Materials.push_back(material);
	else
		m_Materials[index] = material;
	return material;
}

void NxScene::releaseMaterial(NxMaterial& material)
{
	const NxMaterialIndex index = material.getMaterialIndex();
	// Refuses the default material, indices out of range, and materials that are not the one held
	// in their slot.
	if (index == 0 || index >= m_Materials.size() || m_Materials[index] != &material)
	{
		reportError(NXE_INVALID_OPERATION, "NxScene::releaseMaterial: not a releasable material of this scene");
		return;
	}
	delete &material;
	m_Materials[index] = nullptr;
	// Trailing free slots are popped, so the highest index shrinks. For example, releasing B from
	// [default, A, null, B] leaves [default, A]. Slot 0 is never popped.
	while (m_Materials.size() > 1 && !m_Materials.back())
		m_Materials.pop_back();
}

NxMaterial* NxScene::getMaterialFromIndex(NxMaterialIndex index) const
{
	// An unknown or freed index gets the default material.
	if (index < m_Materials.size() && m_Materials[index])
		return m_Materials[index];
	return m_Materials[0];
}

NxU32 NxScene::getNbMaterials() const
{
	return static_cast<NxU32>(std::count_if(m_Materials.begin(), m_Materials.end(), [](NxMaterial* m) { return m != nullptr; }));
}

NxMaterialIndex NxScene::getHighestMaterialIndex() const
{
	// size - 1 can count freed slots in the middle, but never trailing ones, since releaseMaterial
	// pops them.
	return static_cast<NxMaterialIndex>(m_Materials.size() - 1);
}

// Actors.

NxActor* NxScene::createActor(const NxActorDesc& desc)
{
	if (!desc.isValid())
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::createActor: invalid actor descriptor");
		return nullptr;
	}
	// Every shape type is checked before anything is created, so a failure leaves nothing to undo.
	for (const NxShapeDesc* shape : desc.shapes)
		if (!KitMakesShapeType(shape->type))
		{
			reportError(NXE_INVALID_PARAMETER, "NxScene::createActor: unsupported shape type");
			return nullptr;
		}
	// Ids start at 1 and are never reused within the scene.
	NxActor* actor = new NxActor(this, desc, ++m_NextActorId);
	m_Actors.push_back(actor);
	if (desc.group < kGroupCount)
		++m_ActorsInGroup[desc.group];
	return actor;
}

void NxScene::releaseActor(NxActor& actor)
{
	auto it = std::find(m_Actors.begin(), m_Actors.end(), &actor);
	if (it == m_Actors.end())
	{
		reportError(NXE_INVALID_OPERATION, "NxScene::releaseActor: the actor belongs to another scene");
		return;
	}
	// The order matters: the actor leaves the list and its group count, joints let go of it, and
	// its pair and shape states are dropped. wakeTouching runs before the delete because it reads
	// manifolds that still reference the actor's objects.
	m_Actors.erase(it);
	if (actor.getGroup() < kGroupCount)
		--m_ActorsInGroup[actor.getGroup()];
	// Its joints stay, without effect, until they are released.
	for (NxJoint* joint : m_Joints)
		joint->detachActor(actor);
	forgetActorPairs(actor);
	for (NxU32 i = 0; i < actor.getNbShapes(); ++i)
		forgetShape(*actor.getShapes()[i]);
	wakeTouching(actor);
	delete &actor;
}

// Looks for manifolds with contacts in which exactly one side is the actor. Given shape and
// partner, only points between that shape of the actor and that partner shape count. The other
// side is woken, and with a partner the actor's side as well.
void NxScene::wakeTouching(const NxActor& actor, const NxShape* shape, const NxShape* partner)
{
	// A scene without its world yet holds no contacts to wake.
	if (m_TearingDown || !m_World.made())
		return;
	btCollisionDispatcher& dispatcher = m_World->dispatcher;
	const int manifoldCount = dispatcher.getNumManifolds();
	for (int i = 0; i < manifoldCount; ++i)
	{
		const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
		if (manifold->getNumContacts() == 0)
			continue;
		const btCollisionObject* o0 = manifold->getBody0();
		const btCollisionObject* o1 = manifold->getBody1();
		// Nothing rests on a trigger, and a trigger rests on nothing.
		if (!o0->hasContactResponse() || !o1->hasContactResponse())
			continue;
		const bool first = ActorOfObject(o0) == &actor;
		if (first == (ActorOfObject(o1) == &actor))
			continue;   // neither side is the actor
		const btCollisionObject* own = first ? o0 : o1;
		const btCollisionObject* other = first ? o1 : o0;
		// With no shape and no partner, any contact counts, and the point scan is skipped.
		bool touches = !shape && !partner;
		for (int p = 0; p < manifold->getNumContacts() && !touches; ++p)
		{
			const btManifoldPoint& point = manifold->getContactPoint(p);
			// Index and part are taken from the actor's side of the point, which is body 0 or body
			// 1 of the manifold.
			touches = (!shape || ShapeOfObject(own, first ? point.m_index0 : point.m_index1, first ? point.m_partId0 : point.m_partId1) == shape)
				&& (!partner || ShapeOfObject(other, first ? point.m_index1 : point.m_index0, first ? point.m_partId1 : point.m_partId0) == partner);
		}
		if (!touches)
			continue;
		// wakeUp leaves static and kinematic actors as they are.
		ActorOfObject(other)->wakeUp(kKitSleepDelay);
		if (partner)
			ActorOfObject(own)->wakeUp(kKitSleepDelay);
	}
}

NxJoint* NxScene::createJoint(const NxJointDesc& desc)
{
	// A type outside the three cases leaves valid false, so the second switch only sees known
	// types.
	bool valid = false;
	switch (desc.getType())
	{
	case NX_JOINT_REVOLUTE: valid = static_cast<const NxRevoluteJointDesc&>(desc).isValid(); break;
	case NX_JOINT_D6: valid = static_cast<const NxD6JointDesc&>(desc).isValid(); break;
	case NX_JOINT_DISTANCE: valid = static_cast<const NxDistanceJointDesc&>(desc).isValid(); break;
	}
	// Every non-null actor must belong to this scene; null entries are not checked.
	for (NxActor* actor : desc.actor)
		if (actor && std::find(m_Actors.begin(), m_Actors.end(), actor) == m_Actors.end())
			valid = false;
	if (!valid)
	{
		reportError(NXE_INVALID_PARAMETER, "NxScene::createJoint: invalid joint descriptor");
		return nullptr;
	}
	NxJoint* joint = nullptr;
	switch (desc.getType())
	{
	case NX_JOINT_REVOLUTE: joint = new NxRevoluteJoint(this, static_cast<const NxRevoluteJointDesc&>(desc)); break;
	case NX_JOINT_D6: joint = new NxD6Joint(this, static_cast<const NxD6JointDesc&>(desc)); break;
	case NX_JOINT_DISTANCE: joint = new NxDistanceJoint(this, static_cast<const NxDistanceJointDesc&>(desc)); break;
	}
	m_Joints.push_back(joint);
	return joint;
}

void NxScene::releaseJoint(NxJoint& joint)
{
	auto it = std::find(m_Joints.begin(), m_Joints.end(), &joint);
	if (it == m_Joints.end())
	{
		reportError(NXE_INVALID_OPERATION, "NxScene::releaseJoint: the joint belongs to another scene");
		return;
	}
	m_Joints.erase(it);
	// Pending breaks of the released joint are dropped, so dispatchBreaks never reaches a deleted
	// joint.
	m_Breaks.erase(std::remove_if(m_Breaks.begin(), m_Breaks.end(), [&](const auto& b) { return b.first == &joint; }), m_Breaks.end());
	delete &joint;
}

NxU32 NxScene::getNbStaticShapes() const
{
	// Shapes are counted by the kind of their actor, trigger shapes included.
	NxU32 count = 0;
	for (const NxActor* actor : m_Actors)
		if (!actor->isDynamic())
			count += actor->getNbShapes();
	return count;
}

NxU32 NxScene::getNbDynamicShapes() const
{
	NxU32 count = 0;
	for (const NxActor* actor : m_Actors)
		if (actor->isDynamic())
			count += actor->getNbShapes();
	return count;
}

// ---------------------------------------------------------------- step

void NxScene::simulate(NxReal elapsedTime)
{
	// simulate and fetchResults must alternate. The flag is set even when elapsedTime is rejected
	// below, so fetchResults is still needed.
	if (m_Simulated)
	{
		reportError(NXE_INVALID_OPERATION, "NxScene::simulate: fetchResults was not called after the last simulate");
		return;
	}
	m_Simulated = true;
	if (!NxIsFinite(elapsedTime) || elapsedTime <= 0.0f)
		return;
	// Variable timing takes one step of the whole elapsed time, whatever maxTimestep is.
	if (m_TimeStepMethod == NX_TIMESTEP_VARIABLE)
	{
		step(elapsedTime);
		return;
	}
	// Fixed timing. For example, maxTimestep 0.02, maxIter 4 and 0.05 elapsed take two steps and
	// carry 0.01. Then 0.2 elapsed with nothing carried takes four steps and leaves 0.12, which
	// the check below drops to 0.
	m_Accumulator += elapsedTime;
	NxU32 steps = 0;
	while (m_Accumulator >= m_MaxTimestep && steps < m_MaxIter)
	{
		step(m_MaxTimestep);
		m_Accumulator -= m_MaxTimestep;
		++steps;
	}
	// Time beyond the steps allowed per call is dropped, not carried.
	if (m_Accumulator >= m_MaxTimestep)
		m_Accumulator = 0.0f;
}

void NxScene::step(NxReal dt)
{
	// No world yet: no bodies, joints or wheels to move.
	if (!m_World.made())
	{
		// The step length is still recorded, so the reports' force conversion uses it.
		m_LastStep = dt;
		return;
	}
	// Wheel forces first, so that the bodies take them in this step.
	for (NxWheelShape* wheel : m_Wheels)
		wheel->step(dt);
	btContactSolverInfo& solver = m_World->world.getSolverInfo();
	// Bullet has one solver iteration count per world, so the largest count among the dynamic
	// actors is used, at least 1.
	NxU32 iterations = 1;
	for (NxActor* actor : m_Actors)
		if (actor->isDynamic())
		{
			iterations = std::max(iterations, actor->getSolverIterationCount());
			// Actors and joints prepare before Bullet steps; wheels have already applied their
			// forces.
			actor->beforeStep(dt);
		}
	for (NxJoint* joint : m_Joints)
		joint->beforeStep(dt);
	solver.m_numIterations = static_cast<int>(iterations);
	// Points of anisotropic materials come with their friction direction
	// (BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED); Bullet chooses the
	// others' as before.
	solver.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
	// The SDK's bounce threshold is a negative velocity; negated and clamped at 0 it becomes
	// Bullet's restitution threshold. For example, -2 gives 2.
	solver.m_restitutionVelocityThreshold = std::max(0.0f, -m_SDK->getParameter(NX_BOUNCE_THRESHOLD));
	m_LastStep = dt;
	// With maxSubSteps 0 Bullet takes exactly one step of dt and does no interpolation.
	m_World->world.stepSimulation(dt, 0, dt);
	for (NxActor* actor : m_Actors)
		if (actor->isDynamic())
			actor->afterStep();
	for (NxJoint* joint : m_Joints)
	{
		NxReal force;
		// Breaks are only queued here. They are reported in fetchResults, after the contact
		// reports.
		if (joint->checkBreak(force))
			m_Breaks.push_back({ joint, force });
	}
}

// The status and block arguments are not used, and errorState is always set to 0. Without a
// preceding simulate it returns false and reports nothing.
bool NxScene::fetchResults(NxSimulationStatus, bool, NxU32* errorState)
{
	if (errorState)
		*errorState = 0;
	if (!m_Simulated)
		return false;
	m_Simulated = false;
	collectReports();
	dispatchReports();
	dispatchBreaks();
	return true;
}

namespace
{
	// Manifolds keep points a little apart as well; only points at zero distance or below count as
	// touching.
	bool Touching(const btPersistentManifold* manifold)
	{
		for (int i = 0; i < manifold->getNumContacts(); ++i)
			if (manifold->getContactPoint(i).getDistance() <= 0.0f)
				return true;
		return false;
	}

	// The vector must be sorted by key in ascending order.
	template<class State>
	bool ContainsKey(const std::vector<State>& sorted, uint64_t key)
	{
		auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const State& s, uint64_t k) { return s.key < k; });
		return it != sorted.end() && it->key == key;
	}
}

void NxScene::collectReports()
{
	NxSceneReports& r = *m_Reports;
	// Without report objects, no states are carried between steps and no events are kept.
	if (!m_ContactReport && !m_TriggerReport)
	{
		r.pairs.clear();
		r.triggers.clear();
		r.notifies.clear();
		r.triggerEvents.clear();
		return;
	}
	// Nothing to report, and nothing to carry to the next step: no trigger
	// shapes, no two actors whose groups notify, no pair touching since the
	// last step. The scan of every manifold is skipped.
	const bool nothingToReport = r.pairs.empty() && r.triggers.empty() && m_TriggerShapes == 0 && !notifyingGroupsOccupied();
	// Buffers are cleared even when the scan is skipped, so the dispatch finds no events from an
	// earlier step.
	r.manifolds.clear();
	r.currentTriggers.clear();
	r.currentPairs.clear();
	r.notifies.clear();
	r.triggerEvents.clear();
	r.streams.clear();
	r.shapePairs.clear();
	r.patches.clear();
	r.points.clear();
	if (nothingToReport)
		return;

	btCollisionDispatcher& dispatcher = m_World->dispatcher;
	const int manifoldCount = dispatcher.getNumManifolds();
	for (int i = 0; i < manifoldCount; ++i)
	{
		const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
		if (manifold->getNumContacts() == 0)
			continue;
		const btCollisionObject* o0 = manifold->getBody0();
		const btCollisionObject* o1 = manifold->getBody1();
		const bool trigger0 = IsTriggerObject(o0), trigger1 = IsTriggerObject(o1);
		// A manifold with a trigger on either side only feeds trigger events, never contact
		// notifies.
		if (trigger0 || trigger1)
		{
			if (!m_TriggerReport)
				continue;
			NxShape* trigger = static_cast<NxShape*>((trigger0 ? o0 : o1)->getUserPointer());
			const btCollisionObject* other = trigger0 ? o1 : o0;
			for (int p = 0; p < manifold->getNumContacts(); ++p)
			{
				const btManifoldPoint& point = manifold->getContactPoint(p);
				if (point.getDistance() > 0.0f)
					continue;
				// One state per touching point, naming the shape of the other side. Duplicates for
				// the same shape are removed after sorting.
				NxShape* otherShape = ShapeOfObject(other, trigger0 ? point.m_index1 : point.m_index0, trigger0 ? point.m_partId1 : point.m_partId0);
				if (otherShape)
					r.currentTriggers.push_back({ OrderedKey(trigger->id(), otherShape->id()), trigger, otherShape });
			}
			continue;
		}
		if (!m_ContactReport)
			continue;
		const NxActor* a0 = ActorOfObject(o0);
		const NxActor* a1 = ActorOfObject(o1);
		// Pairs whose groups have no notify flags are not tracked, so they also get no start or
		// end events.
		if (getActorGroupPairFlags(a0->getGroup(), a1->getGroup()) == 0 || !Touching(manifold))
			continue;
		// The key always puts the lower actor id first. swapped records that the manifold's body
		// order is the reverse of that.
		const bool swapped = a0->id() > a1->id();
		r.manifolds.push_back({ swapped ? OrderedKey(a1->id(), a0->id()) : OrderedKey(a0->id(), a1->id()), i, swapped });
	}

	// Triggers: enter, stay, leave by the difference to the last step.
	std::sort(r.currentTriggers.begin(), r.currentTriggers.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
	// One state per key remains, the first of each run.
	r.currentTriggers.erase(std::unique(r.currentTriggers.begin(), r.currentTriggers.end(), [](const auto& a, const auto& b) { return a.key == b.key; }),
		r.currentTriggers.end());
	for (const auto& t : r.currentTriggers)
	{
		// Enter is sent when the state was not present in the last step. Stay is sent only while
		// either actor counts as awake for reports.
		const bool known = ContainsKey(r.triggers, t.key);
		if (!known && t.trigger->getFlag(NX_TRIGGER_ON_ENTER))
			r.triggerEvents.push_back({ t.trigger, t.other, NX_TRIGGER_ON_ENTER });
		else if (known && t.trigger->getFlag(NX_TRIGGER_ON_STAY) && (t.trigger->getActor().isAwakeForReports() || t.other->getActor().isAwakeForReports()))
			r.triggerEvents.push_back({ t.trigger, t.other, NX_TRIGGER_ON_STAY });
	}
	// Leave is sent for states present last step and gone now.
	for (const auto& t : r.triggers)
		if (!ContainsKey(r.currentTriggers, t.key) && t.trigger->getFlag(NX_TRIGGER_ON_LEAVE))
			r.triggerEvents.push_back({ t.trigger, t.other, NX_TRIGGER_ON_LEAVE });
	// The new states become the previous ones. The old buffer is cleared and reused at the next
	// collection.
	r.triggers.swap(r.currentTriggers);

	// Contacts: one record per actor pair, start and end by the difference to the last step.
	std::stable_sort(r.manifolds.begin(), r.manifolds.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
	// Impulses are turned into forces by the last step's length. If no positive step length is
	// known, 1 is used, so the impulses are reported unchanged.
	const float dt = m_LastStep > 0.0f ? m_LastStep : 1.0f;
	// Consecutive manifolds with the same key belong to one actor pair, because an actor can own
	// several Bullet objects.
	for (size_t begin = 0; begin < r.manifolds.size();)
	{
		size_t end = begin + 1;
		while (end < r.manifolds.size() && r.manifolds[end].key == r.manifolds[begin].key)
			++end;
		const NxSceneReports::ManifoldRef& first = r.manifolds[begin];
		const btPersistentManifold* firstManifold = dispatcher.getManifoldByIndexInternal(first.manifold);
		// actor0 is always the actor with the lower id, matching the key.
		NxActor* actor0 = ActorOfObject(first.swapped ? firstManifold->getBody1() : firstManifold->getBody0());
		NxActor* actor1 = ActorOfObject(first.swapped ? firstManifold->getBody0() : firstManifold->getBody1());
		r.currentPairs.push_back({ first.key, { actor0, actor1 } });

		const NxU32 flags = getActorGroupPairFlags(actor0->getGroup(), actor1->getGroup());
		NxU32 events;
		// A new pair reports start and touch. A known pair reports touch while either actor is
		// awake. The pair's flags then mask the events.
		if (!ContainsKey(r.pairs, first.key))
			events = NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH;
		else if (actor0->isAwakeForReports() || actor1->isAwakeForReports())
			events = NX_NOTIFY_ON_TOUCH;
		else
			events = 0;   // a resting pair whose actors sleep reports nothing
		events &= flags;
		if (events)
		{
			NxSceneReports::Notify notify;
			notify.pair.actors[0] = actor0;
			notify.pair.actors[1] = actor1;
			notify.events = events;
			// An index, because streams may still reallocate. collectReports turns it into a
			// pointer at the end.
			notify.stream = static_cast<int>(r.streams.size());

			// Points of this pair, grouped by shape pair, then by normal into patches.
			r.pending.clear();
			// Sums over every touching point of every manifold of the pair, oriented from actor 1
			// toward actor 0.
			btVector3 normalForce(0, 0, 0), frictionForce(0, 0, 0);
			for (size_t m = begin; m < end; ++m)
			{
				const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(r.manifolds[m].manifold);
				const bool swapped = r.manifolds[m].swapped;
				const btCollisionObject* o0 = swapped ? manifold->getBody1() : manifold->getBody0();
				const btCollisionObject* o1 = swapped ? manifold->getBody0() : manifold->getBody1();
				for (int p = 0; p < manifold->getNumContacts(); ++p)
				{
					const btManifoldPoint& point = manifold->getContactPoint(p);
					if (point.getDistance() > 0.0f)
						continue;
					// The normal on the manifold's second body points toward its first.
					const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
					// A swapped manifold has the opposite body order, so the friction impulse
					// directions flip with it.
					const float sign = swapped ? -1.0f : 1.0f;
					// For example, an impulse of 0.5 N·s in a 0.02 s step gives 25 N.
					normalForce += normal * (point.m_appliedImpulse / dt);
					frictionForce += (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 + point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) * (sign / dt);
					NxSceneReports::PendingPoint pending;
					pending.shapes[0] = ShapeOfObject(o0, swapped ? point.m_index1 : point.m_index0, swapped ? point.m_partId1 : point.m_partId0);
					pending.shapes[1] = ShapeOfObject(o1, swapped ? point.m_index0 : point.m_index1, swapped ? point.m_partId0 : point.m_partId1);
					// Points whose shapes cannot both be resolved still add to the force sums, but
					// they get no point record.
					if (!pending.shapes[0] || !pending.shapes[1])
						continue;
					pending.normal = FromBt(normal);
					pending.point.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
					pending.point.separation = point.getDistance();
					pending.point.normalForce = point.m_appliedImpulse / dt;
					r.pending.push_back(pending);
				}
			}
			// Sorted by the two shape ids so that each shape pair's points are adjacent; the
			// stable sort keeps Bullet's order within a pair.
			std::stable_sort(r.pending.begin(), r.pending.end(), [](const auto& a, const auto& b) {
				return a.shapes[0]->id() != b.shapes[0]->id() ? a.shapes[0]->id() < b.shapes[0]->id() : a.shapes[1]->id() < b.shapes[1]->id();
			});
			NxContactStreamData stream;
			const int firstPair = static_cast<int>(r.shapePairs.size());
			for (const auto& p : r.pending)
			{
				// A new record starts whenever the shape pair changes, beginning with an empty
				// patch range at the current end of the patches.
				if (r.shapePairs.size() == static_cast<size_t>(firstPair) || r.shapePairs.back().shapes[0] != p.shapes[0] || r.shapePairs.back().shapes[1] != p.shapes[1])
				{
					const int patch = static_cast<int>(r.patches.size());
					r.shapePairs.push_back({ { p.shapes[0], p.shapes[1] }, patch, patch });
				}
				NxContactShapePairRecord& pair = r.shapePairs.back();
				// A new patch starts when the normal turns more than about 0.8° (cosine 0.9999)
				// from the last patch's normal. Only the last patch is compared, so normals that
				// alternate give separate patches.
				if (pair.patchEnd == pair.patchBegin || Dot(r.patches.back().normal, p.normal) < 0.9999f)
				{
					const int point = static_cast<int>(r.points.size());
					r.patches.push_back({ p.normal, point, point });
					++pair.patchEnd;
				}
				r.points.push_back(p.point);
				++r.patches.back().pointEnd;
			}
			stream.pairCount = static_cast<int>(r.shapePairs.size()) - firstPair;
			// The first pair's index is stored in the pointer field, since shapePairs may
			// reallocate before all pairs are appended.
			stream.pairs = reinterpret_cast<const NxContactShapePairRecord*>(static_cast<uintptr_t>(firstPair));
			r.streams.push_back(stream);
			notify.pair.sumNormalForce = FromBt(normalForce);
			notify.pair.sumFrictionForce = FromBt(frictionForce);
			r.notifies.push_back(notify);
		}
		begin = end;
	}
	// End-touch goes to pairs that touched last step and not now, and only if their groups ask for
	// it. It carries no stream.
	for (const auto& p : r.pairs)
		if (!ContainsKey(r.currentPairs, p.key))
		{
			const NxU32 events = getActorGroupPairFlags(p.actors[0]->getGroup(), p.actors[1]->getGroup()) & NX_NOTIFY_ON_END_TOUCH;
			if (!events)
				continue;
			NxSceneReports::Notify notify;
			notify.pair.actors[0] = p.actors[0];
			notify.pair.actors[1] = p.actors[1];
			notify.events = events;
			notify.stream = -1;
			r.notifies.push_back(notify);
		}
	// The current pairs become the state compared against at the next fetch.
	r.pairs.swap(r.currentPairs);

	// The records are complete: turn the stream offsets into pointers.
	for (NxContactStreamData& stream : r.streams)
	{
		// The index stored earlier is read back and turned into a pointer.
		const size_t firstPair = reinterpret_cast<uintptr_t>(stream.pairs);
		stream.pairs = r.shapePairs.data() + firstPair;
		stream.patches = r.patches.data();
		stream.points = r.points.data();
	}
	for (auto& notify : r.notifies)
		notify.pair.stream = notify.stream >= 0 ? &r.streams[notify.stream] : nullptr;
}

// Trigger events go out first, then contact notifies. Notifies point into the report buffers,
// which stay valid until the next fetchResults.
void NxScene::dispatchReports()
{
	NxSceneReports& r = *m_Reports;
	if (m_TriggerReport)
		for (const auto& t : r.triggerEvents)
			m_TriggerReport->onTrigger(*t.trigger, *t.other, t.status);
	if (m_ContactReport)
		for (auto& notify : r.notifies)
			m_ContactReport->onContactNotify(notify.pair, notify.events);
}

// Breaks are dispatched in the order they were found. A joint is released only when the callback
// returns true and the joint still belongs to the scene.
void NxScene::dispatchBreaks()
{
	// The notify object may release joints; each break is looked up again.
	while (!m_Breaks.empty())
	{
		// Copied out before the erase, since the callback may release joints and change m_Breaks.
		const auto b = m_Breaks.front();
		m_Breaks.erase(m_Breaks.begin());
		if (m_Notify && m_Notify->onJointBreak(b.second, *b.first)
			&& std::find(m_Joints.begin(), m_Joints.end(), b.first) != m_Joints.end())
			releaseJoint(*b.first);
	}
}

// ---------------------------------------------------------------- queries

namespace
{
	bool ShapeTypeSelected(const NxActor& actor, NxShapesType types)
	{
		// The selection is by the actor's kind: dynamic actors' shapes against static actors'
		// shapes.
		return (types & (actor.isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES)) != 0;
	}

	bool GroupSelected(const NxShape& shape, NxU32 groups)
	{
		// groups is a bitmask indexed by the shape's collision group.
		return (groups & (1u << shape.getGroup())) != 0;
	}

	// Whether a broadphase object may hold a selected shape.
	bool ObjectSelected(const btCollisionObject* object, NxShapesType types, NxU32 groups)
	{
		// An object with an empty shape holds nothing to hit.
		if (object->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
			return false;
		if (!ShapeTypeSelected(*ActorOfObject(object), types))
			return false;
		// Compound objects pass here; their children are checked hit by hit in addSingleResult.
		const NxShape* single = SingleShapeOfObject(object);
		return !single || GroupSelected(*single, groups);
	}

	struct KitRayHit
	{
		NxShape* shape;
		btScalar fraction;
		btVector3 normal;
		int triangle;   // of a mesh shape, else -1
	};

	class KitRayCallback : public btCollisionWorld::RayResultCallback
	{
	public:
		enum Mode { kClosest, kAll, kAny };

		KitRayCallback(Mode mode, NxShapesType types, NxU32 groups, std::vector<KitRayHit>* all)
		: m_Mode(mode), m_Types(types), m_Groups(groups), m_All(all)
		{
		}

		bool needsCollision(btBroadphaseProxy* proxy) const override
		{
			return ObjectSelected(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_Types, m_Groups);
		}

		btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
		{
			// A compound's primitive child comes with part -1 and its child
			// index; a mesh triangle with its part (0 or more) and triangle.
			const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
			const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_shapePart : -1;
			// A hit on an unresolved or unselected shape leaves the closest fraction unchanged, so
			// the ray goes on past it.
			NxShape* shape = ShapeOfObject(result.m_collisionObject, index, part);
			if (!shape || !GroupSelected(*shape, m_Groups))
				return m_closestHitFraction;
			// Bullet gives the normal in the object's local space unless normalInWorldSpace is
			// set, so it is rotated into world space here.
			const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
				: result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
			// A triangle index is kept only for mesh parts; compound children report -1.
			const KitRayHit hit = { shape, result.m_hitFraction, normal, part >= 0 ? index : -1 };
			// Bullet's base callback has a hit object from here on.
			m_collisionObject = result.m_collisionObject;
			switch (m_Mode)
			{
			// The closest fraction is never lowered, so Bullet keeps visiting every object along
			// the segment.
			case kAll:
				// A mesh is hit once per triangle crossed: its closest one stands for it.
				for (KitRayHit& kept : *m_All)
					if (kept.shape == shape)
					{
						if (hit.fraction < kept.fraction)
							kept = hit;
						return m_closestHitFraction;
					}
				m_All->push_back(hit);
				return m_closestHitFraction;
			// A closest fraction of 0 stops Bullet from taking any further hit.
			case kAny:
				m_Closest = hit;
				m_closestHitFraction = 0.0f;
				return 0.0f;
			// With the ≤ test, a later hit at an equal fraction replaces the earlier one.
			case kClosest:
				if (result.m_hitFraction <= m_closestHitFraction)
				{
					m_Closest = hit;
					m_closestHitFraction = result.m_hitFraction;
				}
				return m_closestHitFraction;
			}
			return m_closestHitFraction;
		}

		// No shape means no hit was taken.
		KitRayHit m_Closest = { nullptr, 1.0f, btVector3(0, 0, 0), -1 };

	private:
		Mode m_Mode;
		NxShapesType m_Types;
		NxU32 m_Groups;
		std::vector<KitRayHit>* m_All;
	};

	// The hit at `fraction` of the cast segment: the point from the segment
	// (exact even for far origins), the distance along the whole ray.
	void FillHit(const btVector3& from, const btVector3& to, double t0, double t1, const KitRayHit& found, NxRaycastHit& hit)
	{
		hit = NxRaycastHit();
		hit.shape = found.shape;
		// Maps the segment fraction back to the ray parameter. For example, t0 = 5, t1 = 15 and
		// fraction 0.3 give 8.
		hit.distance = static_cast<NxReal>(t0 + found.fraction * (t1 - t0));
		hit.worldImpact = FromBt(from.lerp(to, found.fraction));
		hit.worldNormal = NormalizeSafe(FromBt(found.normal));
		hit.materialIndex = found.shape->getMaterial();
		hit.flags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_FACE_INDEX | NX_RAYCAST_DISTANCE | NX_RAYCAST_UV | NX_RAYCAST_MATERIAL;
		// fillFaceHit adds the fields that depend on the hit triangle.
		found.shape->fillFaceHit(found.triangle, hit);
	}

	class KitContactProbe : public btCollisionWorld::ContactResultCallback
	{
	public:
		KitContactProbe(const btCollisionObject* probe, NxShapesType types, NxU32 groups) : m_Probe(probe), m_Types(types), m_Groups(groups) {}

		bool needsCollision(btBroadphaseProxy* proxy) const override
		{
			// Once a touching shape is found, later objects are skipped.
			return !m_Found && ObjectSelected(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_Types, m_Groups);
		}

		btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0, const btCollisionObjectWrapper* w1, int part1, int index1) override
		{
			const bool probeFirst = w0->getCollisionObject() == m_Probe;
			// The shape of the side that is not the probe.
			const NxShape* shape = ShapeOfWrapper(probeFirst ? w1 : w0, probeFirst ? part1 : part0, probeFirst ? index1 : index0);
			// Only touching or penetrating points count; near points with positive distance do
			// not.
			if (shape && GroupSelected(*shape, m_Groups) && cp.getDistance() <= 0.0f)
				m_Found = true;
			return 0.0f;
		}

		bool m_Found = false;

	private:
		const btCollisionObject* m_Probe;
		NxShapesType m_Types;
		NxU32 m_Groups;
	};

	class KitBoundsCollector : public btBroadphaseAabbCallback
	{
	public:
		KitBoundsCollector(const NxSphere& sphere, NxShapesType types, NxU32 groups, bool accurate, std::vector<NxShape*>& out)
		: m_Sphere(sphere), m_Types(types), m_Groups(groups), m_Accurate(accurate), m_Out(out)
		{
		}

		// The actor's kind filters first. An object standing for one shape, a trigger among them,
		// is tested itself. An actor body stands for its non-trigger shapes, since trigger shapes
		// have objects of their own.
		bool process(const btBroadphaseProxy* proxy) override
		{
			const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
			const NxActor* actor = ActorOfObject(object);
			if (!ShapeTypeSelected(*actor, m_Types))
				return true;
			if (object->getUserIndex() == kShapeObject)
				consider(static_cast<NxShape*>(object->getUserPointer()));
			else
				for (NxU32 i = 0; i < actor->getNbShapes(); ++i)
					if (!actor->getShapes()[i]->isTrigger())
						consider(actor->getShapes()[i]);
			return true;
		}

	private:
		// Squared distance from the sphere's centre to the shape's world bounds. For example,
		// centre x = 0, bounds x in [3, 5] and radius 2 give 9 > 4, so the shape is rejected.
		void consider(NxShape* shape)
		{
			if (!GroupSelected(*shape, m_Groups))
				return;
			NxBounds3 bounds;
			shape->getWorldBounds(bounds);
			float distanceSquared = 0.0f;
			for (int i = 0; i < 3; ++i)
			{
				const float c = m_Sphere.center[i];
				const float d = c < bounds.min[i] ? bounds.min[i] - c : (c > bounds.max[i] ? c - bounds.max[i] : 0.0f);
				distanceSquared += d * d;
			}
			if (distanceSquared > m_Sphere.radius * m_Sphere.radius)
				return;
			// An accurate query also needs the shape's own sphere overlap test.
			if (m_Accurate && !shape->checkOverlapSphere(m_Sphere))
				return;
			m_Out.push_back(shape);
		}

		NxSphere m_Sphere;
		NxShapesType m_Types;
		NxU32 m_Groups;
		bool m_Accurate;
		std::vector<NxShape*>& m_Out;
	};
}

bool NxScene::clipRay(const NxRay& ray, NxReal maxDist, double& t0, double& t1, btVector3& from, btVector3& to) const
{
	// A scene without actors has nothing to hit.
	if (m_Actors.empty())
		return false;
	btVector3 min, max;
	m_World->broadphase.getBroadphaseAabb(min, max);
	// The bounds are widened by 1 on every axis before clipping, and both endpoints are clamped
	// into the widened box, which keeps the segment short even for far origins.
	const NxVec3 slack(1.0f, 1.0f, 1.0f);
	const NxVec3 boundsMin = FromBt(min) - slack, boundsMax = FromBt(max) + slack;
	if (!KitClipRay(ray, maxDist, boundsMin, boundsMax, t0, t1))
		return false;
	from = ToBt(KitPointInBounds(ray, t0, boundsMin, boundsMax));
	to = ToBt(KitPointInBounds(ray, t1, boundsMin, boundsMax));
	return true;
}

// The final argument is not used.
NxShape* NxScene::raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit, NxU32 groups, NxReal maxDist, NxU32) const
{
	double t0, t1;
	btVector3 from, to;
	if (!clipRay(worldRay, maxDist, t0, t1, from, to))
		return nullptr;
	KitRayCallback callback(KitRayCallback::kClosest, shapeType, groups, nullptr);
	m_World->world.rayTest(from, to, callback);
	if (!callback.m_Closest.shape)
		return nullptr;
	FillHit(from, to, t0, t1, callback.m_Closest, hit);
	return callback.m_Closest.shape;
}

NxU32 NxScene::raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType, NxU32 groups, NxReal maxDist, NxU32) const
{
	double t0, t1;
	btVector3 from, to;
	if (!clipRay(worldRay, maxDist, t0, t1, from, to))
		return 0;
	std::vector<KitRayHit> hits;
	KitRayCallback callback(KitRayCallback::kAll, shapeType, groups, &hits);
	m_World->world.rayTest(from, to, callback);
	// The report runs after Bullet's traversal, so that it may do anything.
	NxU32 reported = 0;
	for (const KitRayHit& found : hits)
	{
		NxRaycastHit hit;
		FillHit(from, to, t0, t1, found, hit);
		++reported;
		if (!report.onHit(hit))
			break;
	}
	return reported;
}

bool NxScene::raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups, NxReal maxDist) const
{
	double t0, t1;
	btVector3 from, to;
	if (!clipRay(worldRay, maxDist, t0, t1, from, to))
		return false;
	KitRayCallback callback(KitRayCallback::kAny, shapeType, groups, nullptr);
	m_World->world.rayTest(from, to, callback);
	// Any selected hit is enough; its data is not used.
	return callback.m_Closest.shape != nullptr;
}

bool NxScene::checkOverlapSphere(const NxSphere& sphere, NxShapesType shapeType, NxU32 groups) const
{
	// A zero radius is allowed; a non-finite or negative sphere overlaps nothing.
	if (!NxIsFinite(sphere.center) || !NxIsFinite(sphere.radius) || sphere.radius < 0.0f)
		return false;
	// The probe is a stack object that contactTest checks against the world without it being added
	// to the world.
	btSphereShape shape(sphere.radius);
	btCollisionObject probe;
	probe.setCollisionShape(&shape);
	probe.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(sphere.center)));
	KitContactProbe callback(&probe, shapeType, groups);
	m_World->world.contactTest(&probe, callback);
	return callback.m_Found;
}

bool NxScene::checkOverlapCapsule(const NxCapsule& capsule, NxShapesType shapeType, NxU32 groups) const
{
	if (!NxIsFinite(capsule.p0) || !NxIsFinite(capsule.p1) || !NxIsFinite(capsule.radius) || capsule.radius < 0.0f)
		return false;
	const NxVec3 axis = capsule.p1 - capsule.p0;
	const float length = Magnitude(axis);
	// Bullet's capsule takes the segment length as its height without the caps, and lies along its
	// local y axis.
	btCapsuleShape shape(capsule.radius, length);
	// The capsule's local y axis along the segment.
	btQuaternion rotation = btQuaternion::getIdentity();
	// A zero-length segment is a sphere, so any rotation will do and the identity is kept.
	if (length > 1e-6f)
		rotation = shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / length));
	btCollisionObject probe;
	probe.setCollisionShape(&shape);
	probe.setWorldTransform(btTransform(rotation, ToBt((capsule.p0 + capsule.p1) * 0.5f)));
	KitContactProbe callback(&probe, shapeType, groups);
	m_World->world.contactTest(&probe, callback);
	return callback.m_Found;
}

// The broadphase bounds test feeds the collector. At most nbShapes shapes are copied into shapes,
// but the return value is the full count, which may be larger. The callback gets every found shape
// in one call.
NxU32 NxScene::overlapSphereShapes(const NxSphere& sphere, NxShapesType shapeType, NxU32 nbShapes, NxShape** shapes,
	NxUserEntityReport<NxShape*>* callback, NxU32 groups, bool accurateCollision) const
{
	if (!NxIsFinite(sphere.center) || !NxIsFinite(sphere.radius) || sphere.radius < 0.0f)
		return 0;
	std::vector<NxShape*> found;
	KitBoundsCollector collector(sphere, shapeType, groups, accurateCollision, found);
	// Half extents of the sphere's bounding box.
	const btVector3 r(sphere.radius, sphere.radius, sphere.radius);
	m_World->broadphase.aabbTest(ToBt(sphere.center) - r, ToBt(sphere.center) + r, collector);
	if (shapes)
		std::copy_n(found.begin(), std::min<size_t>(nbShapes, found.size()), shapes);
	if (callback && !found.empty())
		callback->onEvent(static_cast<NxU32>(found.size()), found.data());
	return static_cast<NxU32>(found.size());
}
