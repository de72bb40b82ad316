/*
 * Implements the kit's actor on top of Bullet. An actor owns its kit shapes and, when it has a
 * body, one rigid body from the scene's pool, placed at the actor pose times the mass frame
 * m_MassLocal. rebuildCollision does the central work: it recounts triggers, remakes outdated
 * geometry, builds the body's collision shape (empty, one shared shape or a compound) and the own
 * objects of static and trigger shapes, then adds everything to the world with the filter kinds
 * and masks of KitBullet.h. Forces and damping wait in pending fields until beforeStep folds them
 * into the velocities, and afterStep clamps spin and moves trigger objects once Bullet has
 * stepped.
 */
#include "External/PhysicsKit/NxActor.h"
#include "External/PhysicsKit/NxWheelShape.h"
#include <algorithm>
#include "External/PhysicsKit/KitBullet.h"
#include "External/PhysicsKit/NxScene.h"
#include "External/PhysicsKit/NxPhysicsSDK.h"

namespace
{
	// A value that may not be negative: NaN and the infinities fail NxIsFinite, and -0.0f passes
	// because it compares equal to 0.
	bool NonNegativeFinite(float v) { return NxIsFinite(v) && v >= 0.0f; }
	bool NonNegativeFinite(const NxVec3& v) { return NonNegativeFinite(v.x) && NonNegativeFinite(v.y) && NonNegativeFinite(v.z); }
	// An exact test; it tells a body descriptor's inertia left all zero, which asks for inertia
	// from the shapes.
	bool IsZero(const NxVec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

	// Compares rotation and translation element by element within 1e-6. It decides whether a pose
	// change wakes touching bodies and whether a single solid shape can stand as the body shape
	// without a compound.
	bool SamePose(const NxMat34& a, const NxMat34& b)
	{
		const float kTolerance = 1e-6f;
		for (int r = 0; r < 3; ++r)
		{
			if (std::fabs(a.t[r] - b.t[r]) > kTolerance)
				return false;
			for (int c = 0; c < 3; ++c)
				if (std::fabs(a.M.m[r][c] - b.M.m[r][c]) > kTolerance)
					return false;
		}
		return true;
	}

	// An exact test, so getGlobalPose can skip the product with the inverse mass frame; a mass
	// frame that is off by rounding takes the general path.
	bool IsIdentity(const NxMat34& pose)
	{
		for (int r = 0; r < 3; ++r)
		{
			if (pose.t[r] != 0.0f)
				return false;
			for (int c = 0; c < 3; ++c)
				if (pose.M.m[r][c] != (r == c ? 1.0f : 0.0f))
					return false;
		}
		return true;
	}

	// A shape that gives an actor mass: solid, not a triangle mesh.
	bool HasSolidShape(const std::vector<const NxShapeDesc*>& shapes)
	{
		// Null entries are skipped here; NxActorDesc::isValid rejects them before it gets this
		// far.
		for (const NxShapeDesc* s : shapes)
			if (s && !(s->shapeFlags & NX_TRIGGER_ENABLE) && s->type != NX_SHAPE_MESH)
				return true;
		return false;
	}
}

// Descriptors.

void NxBodyDesc::setToDefault()
{
	massLocalPose.id();
	massSpaceInertia = NxVec3(0.0f, 0.0f, 0.0f);
	mass = 0.0f;
	linearVelocity = NxVec3(0.0f, 0.0f, 0.0f);
	angularVelocity = NxVec3(0.0f, 0.0f, 0.0f);
	// A counter of kKitSleepDelay is a fully awake body: wakeUp turns it into a Bullet
	// deactivation time of 0.
	wakeUpCounter = kKitSleepDelay;
	linearDamping = 0.0f;
	angularDamping = 0.05f;
	// Negative limits mean "use the SDK parameter" (see getMaxAngularVelocity and the sleep
	// velocity getters), and mass 0 asks the constructor to compute mass from the shapes.
	maxAngularVelocity = -1.0f;
	flags = 0;
	sleepLinearVelocity = -1.0f;
	sleepAngularVelocity = -1.0f;
	solverIterationCount = 4;
}

// Velocities and the wake counter may be any finite value, while mass, inertia and damping must
// not be negative. The solver count must lie in 1..255, the same range setSolverIterationCount
// clamps to.
bool NxBodyDesc::isValid() const
{
	return massLocalPose.isFinite() && NonNegativeFinite(massSpaceInertia) && NonNegativeFinite(mass)
		&& NxIsFinite(linearVelocity) && NxIsFinite(angularVelocity) && NxIsFinite(wakeUpCounter)
		&& NonNegativeFinite(linearDamping) && NonNegativeFinite(angularDamping) && NxIsFinite(maxAngularVelocity)
		&& NxIsFinite(sleepLinearVelocity) && NxIsFinite(sleepAngularVelocity) && solverIterationCount >= 1 && solverIterationCount <= 255;
}

// A static actor (no body) needs only a finite pose, a non-negative density and valid shapes; an
// empty shape list is allowed.
bool NxActorDesc::isValid() const
{
	if (!globalPose.isFinite() || !NonNegativeFinite(density))
		return false;
	for (const NxShapeDesc* shape : shapes)
		if (!shape || !shape->isValid())
			return false;
	if (!body)
		return true;
	if (!body->isValid())
		return false;
	// Mass and inertia come from the shapes where they are not given.
	if (body->mass == 0.0f && (density <= 0.0f || !HasSolidShape(shapes)))
		return false;
	// A given mass with zero inertia still needs a solid shape to derive inertia from: mass 5 and
	// inertia (0,0,0) with only a trigger box fails.
	if (IsZero(body->massSpaceInertia) && !HasSolidShape(shapes))
		return false;
	return true;
}

// Construction.

NxActor::NxActor(NxScene* scene, const NxActorDesc& desc, NxU32 id)
: m_Scene(scene), m_Id(id), m_Name(desc.name), m_Group(desc.group), m_ActorFlags(desc.flags), m_StaticPose(desc.globalPose)
{
	// Shapes are made before the body so that computeMassFromShapes can read them. addShape makes
	// only each shape's Bullet geometry; rebuildCollision creates the objects and puts them in the
	// world.
	userData = desc.userData;
	for (const NxShapeDesc* shapeDesc : desc.shapes)
		addShape(*shapeDesc);
	if (desc.body)
	{
		const NxBodyDesc& body = *desc.body;
		m_Mass = body.mass;
		m_Inertia = body.massSpaceInertia;
		m_MassLocal = body.massLocalPose;
		// Mass 0 takes mass, inertia and the mass frame from the shapes at the actor's density. A
		// given mass with zero inertia keeps that total and spreads it over the shapes' volume.
		// For example, density 2 over total volume 3 gives mass 6.
		if (body.mass == 0.0f)
			computeMassFromShapes(desc.density, 0.0f, m_Mass, m_Inertia, m_MassLocal);
		else if (IsZero(body.massSpaceInertia))
			computeMassFromShapes(0.0f, body.mass, m_Mass, m_Inertia, m_MassLocal);
		createBody(body);
	}
	rebuildCollision();
	// A wake counter of 0 or less starts the body asleep, after the rebuild has put it in the
	// world; kinematic bodies are never put to sleep.
	if (m_Body && desc.body->wakeUpCounter <= 0.0f && !isKinematic())
		m_Body->setActivationState(ISLAND_SLEEPING);
}

NxActor::~NxActor()
{
	// Objects leave the world before the shapes they point to are deleted, and the scene is told
	// that this actor's triggers are gone; the body goes back to the pool last.
	removeFromWorld();
	m_Scene->triggerShapesChanged(m_TriggerCount, 0);
	for (NxShape* shape : m_Shapes)
		delete shape;
	if (m_OwnsBodyShape)
		delete m_BodyShape;
	m_Scene->world().bodies.destroy(m_Body);
}

void NxActor::createBody(const NxBodyDesc& desc)
{
	// There is no motion state and no shape here: the transform is set directly below, and
	// rebuildCollision gives the body its shape.
	btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, nullptr, ToBt(m_Inertia));
	// Bullet's friction, restitution and damping are zeroed. The CF_CUSTOM_MATERIAL_CALLBACK flag
	// below hands contacts to the kit's material callback, and beforeStep applies damping with the
	// kit's own formula.
	info.m_friction = 0.0f;
	info.m_restitution = 0.0f;
	info.m_linearDamping = 0.0f;
	info.m_angularDamping = 0.0f;
	m_Body = m_Scene->world().bodies.create(info);
	m_Body->setUserIndex(kBodyObject);
	m_Body->setUserPointer(this);
	m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
	const btTransform pose = ToBt(m_StaticPose * m_MassLocal);
	m_Body->setWorldTransform(pose);
	// The interpolation pose equals the world pose, so the first step sees no motion from a
	// previous place.
	m_Body->setInterpolationWorldTransform(pose);
	m_Body->setLinearVelocity(ToBt(desc.linearVelocity));
	m_Body->setAngularVelocity(ToBt(desc.angularVelocity));
	m_LinearDamping = desc.linearDamping;
	m_AngularDamping = desc.angularDamping;
	m_MaxAngularVelocity = desc.maxAngularVelocity;
	m_SleepLinearVelocity = desc.sleepLinearVelocity;
	m_SleepAngularVelocity = desc.sleepAngularVelocity;
	m_SolverIterations = desc.solverIterationCount;
	applySleepThresholds();
	// The body is not in the world yet, so setBodyFlags' kinematic branch only sets flags and
	// mass, and leaves adding to the world to the constructor's rebuildCollision.
	m_BodyFlags = desc.flags;
	setBodyFlags(desc.flags | 0x80000000u);   // the high bit forces every flag to be applied
	m_BodyFlags = desc.flags;
}

// Makes the kit shape and its Bullet geometry and tags the geometry with the shape and its group,
// as KitBullet.h requires. It neither checks the descriptor nor touches the world, so callers
// check first and call rebuildCollision afterwards. An unknown type yields null and adds no shape.
NxShape* NxActor::addShape(const NxShapeDesc& desc)
{
	NxShape* shape = nullptr;
	switch (desc.type)
	{
	case NX_SHAPE_BOX: shape = new NxBoxShape(this, static_cast<const NxBoxShapeDesc&>(desc)); break;
	case NX_SHAPE_SPHERE: shape = new NxSphereShape(this, static_cast<const NxSphereShapeDesc&>(desc)); break;
	case NX_SHAPE_CAPSULE: shape = new NxCapsuleShape(this, static_cast<const NxCapsuleShapeDesc&>(desc)); break;
	case NX_SHAPE_MESH: shape = new NxTriangleMeshShape(this, static_cast<const NxTriangleMeshShapeDesc&>(desc)); break;
	case NX_SHAPE_CONVEX: shape = new NxConvexShape(this, static_cast<const NxConvexShapeDesc&>(desc)); break;
	case NX_SHAPE_WHEEL: shape = new NxWheelShape(this, static_cast<const NxWheelShapeDesc&>(desc)); break;
	default: return nullptr;
	}
	shape->m_BulletShape = shape->makeBulletShape();
	shape->m_BulletShape->setUserPointer(shape);
	shape->m_BulletShape->setUserIndex(shape->m_Group);
	m_Shapes.push_back(shape);
	return shape;
}

NxShape* NxActor::createShape(const NxShapeDesc& desc)
{
	// Bad descriptors and types KitMakesShapeType excludes are reported before anything changes; a
	// null return then means nothing was added.
	if (!desc.isValid() || !KitMakesShapeType(desc.type))
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::createShape: invalid shape descriptor");
		return nullptr;
	}
	removeFromWorld();
	NxShape* shape = addShape(desc);
	rebuildCollision();
	return shape;
}

void NxActor::releaseShape(NxShape& shape)
{
	auto it = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
	if (it == m_Shapes.end())
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::releaseShape: the shape belongs to another actor");
		return;
	}
	// The order matters: the scene forgets the shape, then what touches the actor is woken while
	// the contacts still exist (a trigger holds none up). Only then do the objects leave the
	// world, before the shape's geometry, which the body's compound may still use, is deleted.
	m_Scene->forgetShape(shape);
	if (!shape.isTrigger())
	{
		m_Scene->wakeTouching(*this, &shape);
		wakeUp(kKitSleepDelay);
	}
	removeFromWorld();
	m_Shapes.erase(it);
	delete &shape;
	rebuildCollision();
}

// Maps Bullet's child index on the body shape back to a kit shape. The result is null when the
// body has no shape or the index is out of range; a body shape that is not a compound is itself
// one kit shape's geometry.
NxShape* NxActor::shapeOfBodyChild(int childIndex, int part) const
{
	if (!m_BodyShape)
		return nullptr;
	if (m_BodyShape->isCompound())
	{
		const btCompoundShape* compound = static_cast<const btCompoundShape*>(m_BodyShape);
		// A part of 0 or more: a triangle of a mesh child, whose index Bullet
		// reports in place of the child's; the body's first mesh stands for it.
		if (part >= 0)
		{
			// With children box, mesh A and mesh B, a hit on any triangle returns mesh A, even one
			// that belongs to mesh B.
			for (int i = 0; i < compound->getNumChildShapes(); ++i)
			{
				NxShape* child = static_cast<NxShape*>(compound->getChildShape(i)->getUserPointer());
				if (child->getType() == NX_SHAPE_MESH)
					return child;
			}
			return nullptr;
		}
		if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
			return nullptr;
		return static_cast<NxShape*>(compound->getChildShape(childIndex)->getUserPointer());
	}
	return static_cast<NxShape*>(m_BodyShape->getUserPointer());
}

// Placement in the Bullet world.

void NxActor::removeFromWorld()
{
	btDiscreteDynamicsWorld& world = m_Scene->world().world;
	// A broadphase handle marks an object as being in the world. Testing it lets removeFromWorld
	// be called again and again, as rebuildCollision and its callers do.
	if (m_Body && m_Body->getBroadphaseHandle())
		world.removeRigidBody(m_Body);
	for (NxShape* shape : m_Shapes)
		if (shape->m_Object && shape->m_Object->getBroadphaseHandle())
			world.removeCollisionObject(shape->m_Object);
}

void NxActor::rebuildCollision()
{
	// Rebuilds the actor's whole Bullet side from m_Shapes and m_Body. Every shape must already
	// have geometry from addShape, and the actor is kept out of the world until the final adds, so
	// nothing in Bullet sees shapes or objects while they are being replaced.
	removeFromWorld();
	btDiscreteDynamicsWorld& world = m_Scene->world().world;

	const NxU32 triggersBefore = m_TriggerCount;
	m_TriggerCount = 0;
	for (NxShape* shape : m_Shapes)
		m_TriggerCount += shape->isTrigger() ? 1 : 0;
	// The scene gets the old and the new trigger count, so its total follows both adding and
	// removing triggers.
	m_Scene->triggerShapesChanged(triggersBefore, m_TriggerCount);

	// A triangle mesh's Bullet shape depends on whether its actor moves.
	for (NxShape* shape : m_Shapes)
		if (shape->bulletShapeOutdated())
		{
			// The old geometry can be deleted here, even though the body shape may still point to
			// it, because the body shape is replaced below before the actor goes back into the
			// world.
			delete shape->m_BulletShape;
			shape->m_BulletShape = shape->makeBulletShape();
			shape->m_BulletShape->setUserPointer(shape);
			shape->m_BulletShape->setUserIndex(shape->m_Group);
		}

	if (m_Body)
	{
		// Only an empty or compound shape made here is owned; a single solid shape's geometry
		// belongs to its kit shape.
		if (m_OwnsBodyShape)
			delete m_BodyShape;
		m_BodyShape = nullptr;
		m_OwnsBodyShape = true;
		// Triggers and wheels never give the body collision: triggers get objects of their own,
		// and wheels stay out of Bullet.
		std::vector<NxShape*> solid;
		for (NxShape* shape : m_Shapes)
			if (!shape->isTrigger() && shape->getType() != NX_SHAPE_WHEEL)
				solid.push_back(shape);
		// An actor whose only shape is a trigger gets an empty body shape; the body still exists
		// but is filtered as kFilterNoCollision below.
		if (solid.empty())
			m_BodyShape = new btEmptyShape();
		else if (solid.size() == 1 && SamePose(solid[0]->geometryLocalPose(), m_MassLocal))
		{
			// A single shape in the mass frame needs no compound.
			m_BodyShape = solid[0]->m_BulletShape;
			m_OwnsBodyShape = false;
		}
		else
		{
			// With more than 8 children, the compound keeps its own AABB tree. Children are posed
			// relative to the mass frame because the body's transform is the mass frame.
			btCompoundShape* compound = new btCompoundShape(solid.size() > 8);
			const NxMat34 toMassFrame = m_MassLocal.inverseRT();
			for (NxShape* shape : solid)
				compound->addChildShape(ToBt(toMassFrame * shape->geometryLocalPose()), shape->m_BulletShape);
			m_BodyShape = compound;
		}
		m_Body->setCollisionShape(m_BodyShape);
	}

	for (NxShape* shape : m_Shapes)
	{
		// A wheel is the kit's own ray suspension: Bullet never sees it.
		const bool ownObject = (!m_Body || shape->isTrigger()) && shape->getType() != NX_SHAPE_WHEEL;
		// This also deletes the object of a shape that no longer needs one, for example when its
		// trigger flag was cleared.
		if (!ownObject)
		{
			delete shape->m_Object;
			shape->m_Object = nullptr;
			continue;
		}
		if (!shape->m_Object)
		{
			shape->m_Object = new btCollisionObject();
			shape->m_Object->setUserIndex(kShapeObject);
			shape->m_Object->setUserPointer(shape);
		}
		btCollisionObject* object = shape->m_Object;
		object->setCollisionShape(shape->m_BulletShape);
		int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
		if (shape->isTrigger())
			flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
		if (m_Body)
		{
			// A trigger of a moving actor follows it each step.
			flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
			// A trigger of a moving actor is kinematic and never deactivates, because
			// placeShapeObjects moves it by hand after each step.
			object->forceActivationState(DISABLE_DEACTIVATION);
		}
		else
		{
			flags |= btCollisionObject::CF_STATIC_OBJECT;
			object->forceActivationState(ISLAND_SLEEPING);
		}
		object->setCollisionFlags(flags);
	}
	placeShapeObjects();

	const int noCollision = (m_ActorFlags & NX_AF_DISABLE_COLLISION) ? kFilterNoCollision : 0;
	if (m_Body)
	{
		// The activation state is read before adding and forced back afterwards, so a rebuild does
		// not change whether the body sleeps.
		const int state = m_Body->getActivationState();
		int kind = noCollision | (isKinematic() ? kFilterKinematic : 0);
		// The kind goes in the proxy's filter group and the mask in its filter mask. A kinematic
		// body with one box in group 3 gets kind 2 (kFilterKinematic) and mask 3. With two boxes
		// it gets mask kFilterCompound (0x100), since no single group applies.
		int mask = kFilterCompound;
		if (m_BodyShape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
			kind |= kFilterNoCollision;
		else if (!m_BodyShape->isCompound())
			mask = static_cast<NxShape*>(m_BodyShape->getUserPointer())->getGroup();
		world.addRigidBody(m_Body, kind, mask);
		m_Body->forceActivationState(state);
		if (m_BodyFlags & NX_BF_DISABLE_GRAVITY)
			m_Body->setGravity(btVector3(0, 0, 0));
	}
	for (NxShape* shape : m_Shapes)
		if (shape->m_Object)
		{
			// A trigger of a static actor in group 5 gets kind kFilterStatic|kFilterTrigger = 5
			// and mask 5.
			const int kind = noCollision | (m_Body ? 0 : kFilterStatic) | (shape->isTrigger() ? kFilterTrigger : 0);
			world.addCollisionObject(shape->m_Object, kind, shape->getGroup());
		}
}

void NxActor::placeShapeObjects()
{
	// A body actor without triggers has no own objects, so there is nothing to place.
	if (m_TriggerCount == 0 && m_Body)
		return;
	const NxMat34 pose = getGlobalPose();
	btDiscreteDynamicsWorld& world = m_Scene->world().world;
	for (NxShape* shape : m_Shapes)
	{
		btCollisionObject* object = shape->m_Object;
		if (!object)
			continue;
		const btTransform t = ToBt(pose * shape->geometryLocalPose());
		object->setWorldTransform(t);
		object->setInterpolationWorldTransform(t);
		// Bounds are updated only for objects already in the world; the others get theirs when
		// they are added.
		if (object->getBroadphaseHandle())
			world.updateSingleAabb(object);
	}
}

// Flags.

void NxActor::setGroup(NxActorGroup group)
{
	// The scene hears of the old and the new group before the field changes.
	m_Scene->actorGroupChanged(m_Group, group);
	m_Group = group;
}

void NxActor::raiseActorFlag(NxActorFlag flag)
{
	// Only the first raise of NX_AF_DISABLE_COLLISION wakes touching bodies and the actor, while
	// the contacts still exist, so that what rested on it falls. Other flags are only stored.
	if (flag == NX_AF_DISABLE_COLLISION && !(m_ActorFlags & flag))
	{
		m_Scene->wakeTouching(*this);
		wakeUp(kKitSleepDelay);
	}
	m_ActorFlags |= flag;
	if (flag == NX_AF_DISABLE_COLLISION)
		rebuildCollision();
}

void NxActor::clearActorFlag(NxActorFlag flag)
{
	// Clearing wakes nothing; the rebuild adds the objects again without kFilterNoCollision.
	m_ActorFlags &= ~static_cast<NxU32>(flag);
	if (flag == NX_AF_DISABLE_COLLISION)
		rebuildCollision();
}

void NxActor::setBodyFlags(NxU32 flags)
{
	if (!m_Body)
		return;
	// Only flags that differ from m_BodyFlags are applied, unless the caller sets the high bit;
	// createBody does this so the new body gets every setting.
	const bool forceAll = (flags & 0x80000000u) != 0;
	flags &= ~0x80000000u;
	const NxU32 changed = forceAll ? 0xffffffffu : (flags ^ m_BodyFlags);
	m_BodyFlags = flags;

	if (changed & NX_BF_KINEMATIC)
	{
		// A body already in the world is taken out and rebuilt, because its filter kind depends on
		// whether it is kinematic.
		const bool inWorld = m_Body->getBroadphaseHandle() != nullptr;
		if (inWorld)
			removeFromWorld();
		int collisionFlags = m_Body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
		if (flags & NX_BF_KINEMATIC)
		{
			collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
			// A kinematic body gets zero velocity, zero mass through applyMassToBody and no
			// deactivation. Leaving kinematic restores the stored mass and starts a fresh wake
			// period. Either way, a stored move target and pending forces are dropped.
			m_Body->setLinearVelocity(btVector3(0, 0, 0));
			m_Body->setAngularVelocity(btVector3(0, 0, 0));
			m_Body->setCollisionFlags(collisionFlags);
			applyMassToBody();
			m_Body->forceActivationState(DISABLE_DEACTIVATION);
		}
		else
		{
			m_Body->setCollisionFlags(collisionFlags);
			applyMassToBody();
			m_Body->forceActivationState(ACTIVE_TAG);
			m_Body->setDeactivationTime(0.0f);
		}
		m_HasMoveTarget = false;
		m_HasPending = false;
		if (inWorld)
			rebuildCollision();
	}
	if (changed & NX_BF_DISABLE_GRAVITY)
	{
		NxVec3 gravity;
		m_Scene->getGravity(gravity);
		if (flags & NX_BF_DISABLE_GRAVITY)
		{
			m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
			m_Body->setGravity(btVector3(0, 0, 0));
		}
		else
		{
			m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
			m_Body->setGravity(ToBt(gravity));
			// Turning gravity back on wakes a dynamic body so that it starts to fall, except in
			// createBody's forced pass.
			if (!forceAll && !isKinematic())
				wakeUp(kKitSleepDelay);
		}
	}
	if (changed & NX_BF_FROZEN_ROT)
	{
		// A frozen axis gets angular factor 0, and existing spin is multiplied by the factor. With
		// only NX_BF_FROZEN_ROT_Y set, the factor is (1,0,1) and spin (2,3,4) becomes (2,0,4).
		m_Body->setAngularFactor(btVector3((flags & NX_BF_FROZEN_ROT_X) ? 0.0f : 1.0f, (flags & NX_BF_FROZEN_ROT_Y) ? 0.0f : 1.0f,
			(flags & NX_BF_FROZEN_ROT_Z) ? 0.0f : 1.0f));
		if (flags & NX_BF_FROZEN_ROT)
			m_Body->setAngularVelocity(m_Body->getAngularVelocity() * m_Body->getAngularFactor());
	}
}

// Mass.

void NxActor::applyMassToBody()
{
	if (!m_Body)
		return;
	// Gravity is passed as an acceleration; setGravity follows setMassProps because Bullet stores
	// gravity as a force scaled by the mass.
	btVector3 acceleration(0, 0, 0);
	if (!(m_BodyFlags & NX_BF_DISABLE_GRAVITY))
	{
		NxVec3 g;
		m_Scene->getGravity(g);
		acceleration = ToBt(g);
	}
	if (isKinematic())
	{
		const int flags = m_Body->getCollisionFlags();
		// Bullet flags a zero-mass body as static, so CF_STATIC_OBJECT is cleared and
		// CF_KINEMATIC_OBJECT set again from the flags read before the call.
		m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
		m_Body->setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
	}
	else
	{
		m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
		m_Body->setGravity(acceleration);
	}
	m_Body->updateInertiaTensor();
}

void NxActor::setMass(NxReal mass)
{
	// Static actors ignore the call silently; a mass that is not positive and finite is reported
	// and leaves the old mass in place.
	if (!m_Body)
		return;
	if (!NxIsFinite(mass) || mass <= 0.0f)
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::setMass: mass must be positive and finite");
		return;
	}
	m_Mass = mass;
	applyMassToBody();
}

void NxActor::setMassSpaceInertiaTensor(const NxVec3& inertia)
{
	if (!m_Body)
		return;
	// Unlike mass, zero components are accepted here.
	if (!NonNegativeFinite(inertia))
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::setMassSpaceInertiaTensor: inertia must be finite and not negative");
		return;
	}
	m_Inertia = inertia;
	applyMassToBody();
}

void NxActor::setCMassOffsetLocalPose(const NxMat34& pose)
{
	if (!m_Body)
		return;
	if (!pose.isFinite())
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::setCMassOffsetLocalPose: pose is not finite");
		return;
	}
	// The actor pose is read with the old mass frame, and the body is then moved to actorPose *
	// newMassLocal, so the actor stays where it was while its mass frame changes. The rebuild is
	// needed because compound children and the single-shape case are expressed in the mass frame.
	const NxMat34 actorPose = getGlobalPose();
	m_MassLocal = pose;
	const btTransform body = ToBt(actorPose * m_MassLocal);
	m_Body->setWorldTransform(body);
	m_Body->setInterpolationWorldTransform(body);
	m_Body->updateInertiaTensor();
	rebuildCollision();
}

void NxActor::setCMassOffsetLocalPosition(const NxVec3& position)
{
	setCMassOffsetLocalPose(NxMat34(m_MassLocal.M, position));
}

void NxActor::setCMassOffsetLocalOrientation(const NxMat33& orientation)
{
	setCMassOffsetLocalPose(NxMat34(orientation, m_MassLocal.t));
}

NxVec3 NxActor::getCMassGlobalPosition() const
{
	// The body's origin is the centre of mass; a static actor reports its pose's origin instead.
	return m_Body ? FromBt(m_Body->getWorldTransform().getOrigin()) : m_StaticPose.t;
}

bool NxActor::computeMassFromShapes(NxReal density, NxReal totalMass, NxReal& mass, NxVec3& inertia, NxMat34& massLocal) const
{
	// Makes two passes over non-trigger shapes: the first finds the total volume and the
	// volume-weighted centre, the second the inertia about that centre. On bad input or no
	// positive finite volume it returns false and leaves the outputs untouched.
	if (!NonNegativeFinite(density) || !NonNegativeFinite(totalMass) || (density <= 0.0f && totalMass <= 0.0f))
		return false;
	float volume = 0.0f;
	NxVec3 weightedCentre(0.0f, 0.0f, 0.0f);
	for (const NxShape* shape : m_Shapes)
	{
		if (shape->isTrigger())
			continue;
		NxReal v;
		NxVec3 centre;
		NxMat33 unused;
		shape->massProperties(v, centre, unused);
		volume += v;
		weightedCentre += (shape->geometryLocalPose() * centre) * v;
	}
	if (volume <= 0.0f || !NxIsFinite(volume))
		return false;
	// A total mass overrides density: a total of 10 over volume 4 gives density 2.5; otherwise
	// density 2 over volume 4 gives mass 8.
	const float d = totalMass > 0.0f ? totalMass / volume : density;
	const NxVec3 centre = weightedCentre / volume;

	// The inertia tensor about the centre, in the actor's frame.
	btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
	for (const NxShape* shape : m_Shapes)
	{
		if (shape->isTrigger())
			continue;
		NxReal v;
		NxVec3 shapeCentre;
		NxMat33 unitInertia;
		shape->massProperties(v, shapeCentre, unitInertia);
		if (v <= 0.0f)
			continue;
		const NxMat34 geometry = shape->geometryLocalPose();
		const btMatrix3x3 rotation = ToBt(geometry.M);
		// Each shape's unit-density tensor is scaled by density, rotated into the actor's frame,
		// then shifted by the parallel-axis term m(|r|²I − r rᵀ).
		const btMatrix3x3 local = ToBt(unitInertia).scaled(btVector3(d, d, d));
		btMatrix3x3 rotated = rotation * local * rotation.transpose();
		// A sphere of volume 1 centred 1 along x from the centre, at density 1, adds 1 to the yy
		// and zz terms and nothing to xx.
		const btVector3 r = ToBt(geometry * shapeCentre - centre);
		const float m = v * d;
		const float rr = r.dot(r);
		for (int i = 0; i < 3; ++i)
			for (int j = 0; j < 3; ++j)
				rotated[i][j] += m * ((i == j ? rr : 0.0f) - r[i] * r[j]);
		tensor = btMatrix3x3(tensor[0] + rotated[0], tensor[1] + rotated[1], tensor[2] + rotated[2]);
	}
	// Principal axes: tensor = axes * diagonal * axes^T.
	btMatrix3x3 axes = btMatrix3x3::getIdentity();
	// The diagonal left in tensor becomes the mass-space inertia, and axes becomes the mass
	// frame's rotation (threshold 1e-9, at most 32 sweeps).
	tensor.diagonalize(axes, 1e-9f, 32);
	// Negating one column turns a reflection into a proper rotation without changing the diagonal
	// it yields.
	if (axes.determinant() < 0.0f)
		axes.setValue(-axes[0][0], axes[0][1], axes[0][2], -axes[1][0], axes[1][1], axes[1][2], -axes[2][0], axes[2][1], axes[2][2]);

	mass = volume * d;
	inertia = NxVec3(tensor[0][0], tensor[1][1], tensor[2][2]);
	massLocal = NxMat34(FromBt(axes), centre);
	return true;
}

bool NxActor::updateMassFromShapes(NxReal density, NxReal totalMass)
{
	if (!m_Body)
		return false;
	NxReal mass;
	NxVec3 inertia;
	NxMat34 massLocal;
	if (!computeMassFromShapes(density, totalMass, mass, inertia, massLocal))
		return false;
	m_Mass = mass;
	m_Inertia = inertia;
	// applyMassToBody runs first; setCMassOffsetLocalPose then moves the body to the new centre,
	// keeps the actor pose and rebuilds collision in the new frame.
	applyMassToBody();
	setCMassOffsetLocalPose(massLocal);
	return true;
}

// Pose.

NxMat34 NxActor::getGlobalPose() const
{
	if (!m_Body)
		return m_StaticPose;
	// Read for every awake body after each step: a body whose mass frame is
	// the actor's own (one centred shape) needs no product.
	const NxMat34 body = FromBt(m_Body->getWorldTransform());
	// This reverses createBody's placement: actor pose = body pose × inverse mass frame.
	return IsIdentity(m_MassLocal) ? body : body * m_MassLocal.inverseRT();
}

NxQuat NxActor::getGlobalOrientationQuat() const
{
	NxQuat q;
	getGlobalPose().M.toQuat(q);
	return q;
}

void NxActor::setBodyPose(const NxMat34& pose, bool teleport)
{
	// Callers must have a body. Without teleport the interpolation pose keeps the old place, and
	// beforeStep's kinematic moves rely on this.
	const btTransform t = ToBt(pose * m_MassLocal);
	m_Body->setWorldTransform(t);
	if (teleport)
		m_Body->setInterpolationWorldTransform(t);
	m_Body->updateInertiaTensor();
	if (m_Body->getBroadphaseHandle())
		m_Scene->world().world.updateSingleAabb(m_Body);
}

void NxActor::setGlobalPose(const NxMat34& pose)
{
	if (!pose.isFinite())
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::setGlobalPose: pose is not finite");
		return;
	}
	// Bodies resting on the actor where it was fall now, even asleep.
	if (!SamePose(pose, getGlobalPose()))
		m_Scene->wakeTouching(*this);
	if (!m_Body)
		m_StaticPose = pose;
	else
	{
		// A stored move target is dropped so that it cannot undo this teleport at the next step.
		m_HasMoveTarget = false;
		setBodyPose(pose, true);
		if (!isKinematic())
			m_Body->activate(true);
	}
	// A body's own objects exist only for triggers, while every non-wheel shape of a static actor
	// has one.
	if (m_TriggerCount != 0 || !m_Body)
		placeShapeObjects();
}

void NxActor::setGlobalPosition(const NxVec3& position)
{
	setGlobalPose(NxMat34(getGlobalPose().M, position));
}

void NxActor::setGlobalOrientation(const NxMat33& orientation)
{
	setGlobalPose(NxMat34(orientation, getGlobalPose().t));
}

void NxActor::setGlobalOrientationQuat(const NxQuat& orientation)
{
	setGlobalOrientation(NxMat33(orientation));
}

void NxActor::moveGlobalPose(const NxMat34& pose)
{
	if (!isKinematic())
	{
		m_Scene->reportError(NXE_INVALID_OPERATION, "NxActor::moveGlobalPose: the actor is not kinematic");
		return;
	}
	if (!pose.isFinite())
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::moveGlobalPose: pose is not finite");
		return;
	}
	// Only stores the target: beforeStep applies it at the next step, and a second call before
	// then replaces it.
	m_MoveTarget = pose;
	m_HasMoveTarget = true;
}

void NxActor::moveGlobalPosition(const NxVec3& position)
{
	// The stored target's rotation is kept if there is one, so moveGlobalPosition and
	// moveGlobalOrientation called in the same step combine.
	moveGlobalPose(NxMat34(m_HasMoveTarget ? m_MoveTarget.M : getGlobalPose().M, position));
}

void NxActor::moveGlobalOrientation(const NxMat33& orientation)
{
	moveGlobalPose(NxMat34(orientation, m_HasMoveTarget ? m_MoveTarget.t : getGlobalPose().t));
}

void NxActor::moveGlobalOrientationQuat(const NxQuat& orientation)
{
	moveGlobalOrientation(NxMat33(orientation));
}

// Velocities and damping.

void NxActor::setLinearDamping(NxReal damping)
{
	// Invalid values are ignored silently; beforeStep is where damping takes effect.
	if (m_Body && NonNegativeFinite(damping))
		m_LinearDamping = damping;
}

void NxActor::setAngularDamping(NxReal damping)
{
	if (m_Body && NonNegativeFinite(damping))
		m_AngularDamping = damping;
}

void NxActor::setLinearVelocity(const NxVec3& velocity)
{
	if (!m_Body || !NxIsFinite(velocity))
		return;
	m_Body->setLinearVelocity(ToBt(velocity));
	if (!isKinematic())
		m_Body->activate(true);
}

NxVec3 NxActor::getLinearVelocity() const
{
	return m_Body ? FromBt(m_Body->getLinearVelocity()) : NxVec3(0.0f, 0.0f, 0.0f);
}

void NxActor::setAngularVelocity(const NxVec3& velocity)
{
	if (!m_Body || !NxIsFinite(velocity))
		return;
	// Components on frozen axes are dropped through the angular factor before clamping.
	m_Body->setAngularVelocity(ToBt(velocity) * m_Body->getAngularFactor());
	clampAngularVelocity();
	if (!isKinematic())
		m_Body->activate(true);
}

NxVec3 NxActor::getAngularVelocity() const
{
	return m_Body ? FromBt(m_Body->getAngularVelocity()) : NxVec3(0.0f, 0.0f, 0.0f);
}

void NxActor::setMaxAngularVelocity(NxReal maxVelocity)
{
	if (m_Body && NxIsFinite(maxVelocity))
	{
		m_MaxAngularVelocity = maxVelocity;
		clampAngularVelocity();
	}
}

NxReal NxActor::getMaxAngularVelocity() const
{
	if (!m_Body)
		return 0.0f;
	// A negative stored value means the SDK's NX_MAX_ANGULAR_VELOCITY parameter.
	return m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity : m_Scene->getPhysicsSDK().getParameter(NX_MAX_ANGULAR_VELOCITY);
}

void NxActor::clampAngularVelocity()
{
	// A negative limit (the SDK's parameter may be set to one) lets no spin
	// through; scaled by it, the spin would turn backwards.
	const float limit = std::max(0.0f, getMaxAngularVelocity());
	const btVector3 w = m_Body->getAngularVelocity();
	const float lengthSquared = w.length2();
	// With a limit of 7 and spin (0,0,14), length² 196 exceeds 49, so the spin becomes (0,0,7).
	if (lengthSquared > limit * limit)
		m_Body->setAngularVelocity(w * (limit / std::sqrt(lengthSquared)));
}

void NxActor::setSolverIterationCount(NxU32 count)
{
	if (m_Body)
		m_SolverIterations = std::clamp<NxU32>(count, 1, 255);
}

void NxActor::applySleepThresholds()
{
	if (m_Body)
		m_Body->setSleepingThresholds(getSleepLinearVelocity(), getSleepAngularVelocity());
}

void NxActor::setSleepLinearVelocity(NxReal threshold)
{
	if (!m_Body || !NxIsFinite(threshold))
		return;
	m_SleepLinearVelocity = threshold;
	applySleepThresholds();
}

NxReal NxActor::getSleepLinearVelocity() const
{
	if (!m_Body)
		return 0.0f;
	// The SDK parameter is squared: 0.0225 gives a threshold of 0.15, and a negative parameter is
	// clamped to 0 before the root.
	return m_SleepLinearVelocity >= 0.0f ? m_SleepLinearVelocity
		: std::sqrt(std::max(0.0f, m_Scene->getPhysicsSDK().getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)));
}

void NxActor::setSleepAngularVelocity(NxReal threshold)
{
	if (!m_Body || !NxIsFinite(threshold))
		return;
	m_SleepAngularVelocity = threshold;
	applySleepThresholds();
}

NxReal NxActor::getSleepAngularVelocity() const
{
	if (!m_Body)
		return 0.0f;
	return m_SleepAngularVelocity >= 0.0f ? m_SleepAngularVelocity
		: std::sqrt(std::max(0.0f, m_Scene->getPhysicsSDK().getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)));
}

NxVec3 NxActor::getPointVelocity(const NxVec3& worldPoint) const
{
	if (!m_Body)
		return NxVec3(0.0f, 0.0f, 0.0f);
	// r is taken from the centre of mass (the body's origin), giving v + w × r.
	const btVector3 r = ToBt(worldPoint) - m_Body->getWorldTransform().getOrigin();
	return FromBt(m_Body->getLinearVelocity() + m_Body->getAngularVelocity().cross(r));
}

NxVec3 NxActor::getLocalPointVelocity(const NxVec3& localPoint) const
{
	return getPointVelocity(getGlobalPose() * localPoint);
}

// Forces.

bool NxActor::acceptsForce(bool wakeup)
{
	// Static and kinematic actors ignore forces silently, and a sleeping body only takes forces
	// that wake it.
	if (!m_Body || isKinematic())
		return false;
	// A force with wake-up also restarts the wake counter, so that a body
	// under a steady small force never falls asleep.
	if (wakeup)
		wakeUp(kKitSleepDelay);
	else if (isSleeping())
		return false;
	return true;
}

void NxActor::applyForce(const NxVec3& force, NxForceMode mode, bool)
{
	// Per-second modes wait to be multiplied by dt in beforeStep, smooth modes wait to be added
	// once there, and impulse and velocity-change modes act at once. NX_FORCE (10,0,0) on mass 2
	// adds (5,0,0) per second, which is (0.5,0,0) over a 0.1 s step. A mass of 0 gives inverse 0,
	// so forces and impulses do nothing.
	const float inverseMass = m_Mass > 0.0f ? 1.0f / m_Mass : 0.0f;
	switch (mode)
	{
	case NX_FORCE: m_PendingVelocityPerSecond += force * inverseMass; break;
	case NX_ACCELERATION: m_PendingVelocityPerSecond += force; break;
	case NX_IMPULSE: m_Body->setLinearVelocity(m_Body->getLinearVelocity() + ToBt(force * inverseMass)); break;
	case NX_VELOCITY_CHANGE: m_Body->setLinearVelocity(m_Body->getLinearVelocity() + ToBt(force)); break;
	case NX_SMOOTH_IMPULSE: m_PendingVelocity += force * inverseMass; break;
	case NX_SMOOTH_VELOCITY_CHANGE: m_PendingVelocity += force; break;
	}
	// This is set even for immediate modes; beforeStep then takes its full path once.
	m_HasPending = true;
}

void NxActor::applyTorque(const NxVec3& torque, NxForceMode mode, bool)
{
	// Immediate changes pass through the world inverse inertia and the angular factor, so frozen
	// axes get none, and they are clamped at once.
	const btVector3 factor = m_Body->getAngularFactor();
	switch (mode)
	{
	case NX_FORCE: m_PendingTorque += torque; break;
	case NX_ACCELERATION: m_PendingAngularPerSecond += torque; break;
	case NX_IMPULSE:
		m_Body->setAngularVelocity(m_Body->getAngularVelocity() + (m_Body->getInvInertiaTensorWorld() * ToBt(torque)) * factor);
		clampAngularVelocity();
		break;
	case NX_VELOCITY_CHANGE:
		m_Body->setAngularVelocity(m_Body->getAngularVelocity() + ToBt(torque) * factor);
		clampAngularVelocity();
		break;
	case NX_SMOOTH_IMPULSE: m_PendingAngularImpulse += torque; break;
	case NX_SMOOTH_VELOCITY_CHANGE: m_PendingAngularVelocity += torque; break;
	}
	m_HasPending = true;
}

static bool ValidForceMode(NxForceMode mode)
{
	// As an unsigned comparison, a negative mode value fails as well.
	return static_cast<unsigned>(mode) <= NX_ACCELERATION;
}

void NxActor::addForce(const NxVec3& force, NxForceMode mode, bool wakeup)
{
	if (!NxIsFinite(force) || !ValidForceMode(mode))
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::addForce: force not finite or unknown mode");
		return;
	}
	if (acceptsForce(wakeup))
		applyForce(force, mode, wakeup);
}

void NxActor::addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup)
{
	addForce(getGlobalPose().M * force, mode, wakeup);
}

void NxActor::addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup)
{
	if (!NxIsFinite(torque) || !ValidForceMode(mode))
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::addTorque: torque not finite or unknown mode");
		return;
	}
	if (acceptsForce(wakeup))
		applyTorque(torque, mode, wakeup);
}

void NxActor::addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup)
{
	addTorque(getGlobalPose().M * torque, mode, wakeup);
}

void NxActor::addForceAtPos(const NxVec3& force, const NxVec3& worldPosition, NxForceMode mode, bool wakeup)
{
	if (!NxIsFinite(force) || !NxIsFinite(worldPosition) || !ValidForceMode(mode))
	{
		m_Scene->reportError(NXE_INVALID_PARAMETER, "NxActor::addForceAtPos: input not finite or unknown mode");
		return;
	}
	// acceptsForce runs once, so the force and its torque are accepted or refused together.
	if (!acceptsForce(wakeup))
		return;
	applyForce(force, mode, wakeup);
	// The torque about the centre of mass is r × F: force (0,0,1) applied 2 along x from the
	// centre gives torque (0,-2,0).
	applyTorque(Cross(worldPosition - getCMassGlobalPosition(), force), mode, wakeup);
}

void NxActor::addForceAtLocalPos(const NxVec3& force, const NxVec3& localPosition, NxForceMode mode, bool wakeup)
{
	addForceAtPos(force, getGlobalPose() * localPosition, mode, wakeup);
}

// Sleep.

bool NxActor::isSleeping() const
{
	return m_Body && m_Body->getActivationState() == ISLAND_SLEEPING;
}

bool NxActor::isAwakeForReports() const
{
	if (!m_Body)
		return false;
	// Kinematic bodies always count as awake and static actors never do.
	return isKinematic() || m_Body->isActive();
}

void NxActor::putToSleep()
{
	if (!m_Body || isKinematic())
		return;
	// Velocities and every pending change are cleared so the body does not wake with leftover
	// motion.
	m_Body->setLinearVelocity(btVector3(0, 0, 0));
	m_Body->setAngularVelocity(btVector3(0, 0, 0));
	m_PendingVelocityPerSecond = m_PendingVelocity = m_PendingTorque = NxVec3(0.0f, 0.0f, 0.0f);
	m_PendingAngularImpulse = m_PendingAngularPerSecond = m_PendingAngularVelocity = NxVec3(0.0f, 0.0f, 0.0f);
	m_HasPending = false;
	m_Body->forceActivationState(ISLAND_SLEEPING);
}

void NxActor::wakeUp(NxReal wakeCounter)
{
	if (!m_Body || isKinematic())
		return;
	m_Body->forceActivationState(ACTIVE_TAG);
	// Turns the kit's counter into Bullet's deactivation time, which counts up towards
	// kKitSleepDelay. Counter 0.4 gives time 0 (the full delay) and counter 0.1 gives 0.3. A
	// non-finite counter counts as the full delay.
	m_Body->setDeactivationTime(kKitSleepDelay - (NxIsFinite(wakeCounter) ? wakeCounter : kKitSleepDelay));
}

bool NxActor::saveBodyToDesc(NxBodyDesc& desc) const
{
	if (!m_Body)
		return false;
	desc.setToDefault();
	desc.massLocalPose = m_MassLocal;
	desc.massSpaceInertia = m_Inertia;
	desc.mass = m_Mass;
	desc.linearVelocity = getLinearVelocity();
	desc.angularVelocity = getAngularVelocity();
	// This is the inverse of wakeUp: time 0.3 gives counter 0.1. The 0.001 floor keeps an awake
	// body's counter above 0, which the constructor would read as asleep.
	desc.wakeUpCounter = isSleeping() ? 0.0f : std::max(kKitSleepDelay - m_Body->getDeactivationTime(), 0.001f);
	desc.linearDamping = m_LinearDamping;
	desc.angularDamping = m_AngularDamping;
	desc.maxAngularVelocity = m_MaxAngularVelocity;
	desc.flags = m_BodyFlags;
	desc.sleepLinearVelocity = m_SleepLinearVelocity;
	desc.sleepAngularVelocity = m_SleepAngularVelocity;
	desc.solverIterationCount = m_SolverIterations;
	return true;
}

// The step.

void NxActor::beforeStep(float dt)
{
	// Runs before each Bullet step. Kinematic actors apply their move target; inactive bodies take
	// no pending change or damping; awake bodies fold in pending changes, the kit's damping and
	// the spin limit.
	if (isKinematic())
	{
		if (m_HasMoveTarget)
		{
			// Bullet derives the velocity that pushes bodies from the
			// interpolation pose (where it was) to the target.
			setBodyPose(m_MoveTarget, false);
			m_HasMoveTarget = false;
			// The triggers of a kinematic actor jump to the target at once.
			placeShapeObjects();
		}
		return;
	}
	if (!m_Body->isActive())
	{
		m_HasPending = false;
		return;
	}
	// Nothing to add and nothing to damp, so only the spin limit applies.
	if (!m_HasPending && m_LinearDamping == 0.0f && m_AngularDamping == 0.0f)
	{
		clampAngularVelocity();
		return;
	}
	btVector3 v = m_Body->getLinearVelocity();
	btVector3 w = m_Body->getAngularVelocity();
	if (m_HasPending)
	{
		v += ToBt(m_PendingVelocityPerSecond * dt + m_PendingVelocity);
		// Torque times dt plus smooth angular impulses become velocity through the world inverse
		// inertia. Angular accelerations and velocity changes add directly, and the angular factor
		// masks the sum.
		const btVector3 angularImpulse = ToBt(m_PendingTorque * dt + m_PendingAngularImpulse);
		w += (m_Body->getInvInertiaTensorWorld() * angularImpulse + ToBt(m_PendingAngularPerSecond * dt + m_PendingAngularVelocity)) * m_Body->getAngularFactor();
		m_PendingVelocityPerSecond = m_PendingVelocity = m_PendingTorque = NxVec3(0.0f, 0.0f, 0.0f);
		m_PendingAngularImpulse = m_PendingAngularPerSecond = m_PendingAngularVelocity = NxVec3(0.0f, 0.0f, 0.0f);
		m_HasPending = false;
	}
	// Damping as the kit defines it: v *= 1 - damping * dt, never below 0.
	v *= std::max(0.0f, 1.0f - m_LinearDamping * dt);
	// Damping 0.5 at dt 0.02 scales by 0.99; damping 100 would give −1, so the motion stops
	// instead of reversing.
	w *= std::max(0.0f, 1.0f - m_AngularDamping * dt);
	m_Body->setLinearVelocity(v);
	m_Body->setAngularVelocity(w);
	clampAngularVelocity();
}

void NxActor::afterStep()
{
	// Runs after Bullet's step: it clamps the spin the solver produced and moves trigger objects
	// to the body's new pose.
	if (!isKinematic() && m_Body->isActive())
		clampAngularVelocity();
	if (m_TriggerCount != 0)
		placeShapeObjects();
}
