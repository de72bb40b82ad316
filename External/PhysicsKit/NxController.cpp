#include "External/PhysicsKit/NxController.h"

#include <algorithm>
#include <cmath>
#include "External/PhysicsKit/KitBullet.h"
#include "External/PhysicsKit/NxScene.h"

namespace
{
	// Distance kept between the swept capsule and what it meets, so that the
	// next sweep starts clear of it.
	const float kContactOffset = 0.001f;
	// Sliding stops after this many surfaces in one pass.
	const int kMaxSlides = 4;
	// A pushed body is given the move as a speed over one 1/60 s frame.
	const float kPushRate = 60.0f;

	// The closest shape the capsule meets while it sweeps, among the shapes
	// it may collide with and moves toward (a surface it leaves or grazes is
	// no hit).
	class KitControllerSweep : public btCollisionWorld::ConvexResultCallback
	{
	public:
		KitControllerSweep(const NxScene& scene, const NxActor& self, const NxShape* selfShape, NxU32 groups, const btVector3& dir)
		: m_Scene(scene), m_Self(self), m_SelfShape(selfShape), m_Groups(groups), m_Dir(dir)
		{
		}

		bool needsCollision(btBroadphaseProxy* proxy) const override
		{
			const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
			if (proxy->m_collisionFilterGroup & (kFilterTrigger | kFilterNoCollision))
				return false;
			return ActorOfObject(object) != &m_Self;
		}

		btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
		{
			const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
			NxShape* shape = ShapeOfObject(result.m_hitCollisionObject, part);
			if (!shape || shape->isTrigger() || !(m_Groups & (1u << shape->getGroup())))
				return m_closestHitFraction;
			if (m_SelfShape && !m_Scene.shapesMayCollide(*m_SelfShape, *shape))
				return m_closestHitFraction;
			btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
				: result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
			if (normal.length2() < 1e-12f)
				return m_closestHitFraction;
			normal.normalize();
			if (normal.dot(m_Dir) > -1e-3f)
				return m_closestHitFraction;
			if (result.m_hitFraction < m_closestHitFraction || !m_Shape)
			{
				m_closestHitFraction = result.m_hitFraction;
				m_Shape = shape;
				m_Normal = normal;
				m_Point = result.m_hitPointLocal;
			}
			return m_closestHitFraction;
		}

		NxShape* m_Shape = nullptr;
		btVector3 m_Normal;
		btVector3 m_Point;

	private:
		const NxScene& m_Scene;
		const NxActor& m_Self;
		const NxShape* m_SelfShape;
		NxU32 m_Groups;
		btVector3 m_Dir;
	};

	struct SweptHit
	{
		NxShape* shape;
		btVector3 point;
		btVector3 normal;
	};

	// The hits and outcome of one way of moving (plain, or lifted by the step offset).
	struct MoveAttempt
	{
		btVector3 position;
		NxU32 flags = 0;
		bool metWall = false;
		bool landed = false;
		btVector3 landingNormal = btVector3(0, 1, 0);
		std::vector<SweptHit> hits;

		// Starts a new attempt at `from`, keeping the hit list's storage.
		void reset(const btVector3& from)
		{
			position = from;
			flags = 0;
			metWall = false;
			landed = false;
			landingNormal = btVector3(0, 1, 0);
			hits.clear();
		}
	};

	NxExtendedVec3 ToExtended(const btVector3& v) { return NxExtendedVec3(v.x(), v.y(), v.z()); }
	btVector3 FromExtended(const NxExtendedVec3& v)
	{
		return btVector3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
	}
	bool IsFinite(const NxExtendedVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}

bool NxControllerDesc::isValid() const
{
	return IsFinite(position) && upDirection == NX_Y && std::isfinite(slopeLimit) && slopeLimit <= 1.0f
		&& std::isfinite(skinWidth) && skinWidth >= 0.0f && std::isfinite(stepOffset) && stepOffset >= 0.0f;
}

bool NxCapsuleControllerDesc::isValid() const
{
	return NxControllerDesc::isValid() && std::isfinite(radius) && radius > 0.0f && std::isfinite(height) && height > 0.0f;
}

// The two ways of moving and the hit report's shapes (watched by the scene
// while the report runs) with their hits.
struct NxController::MoveLists
{
	MoveAttempt plain;
	MoveAttempt lifted;
	std::vector<NxShape*> shapes;
	std::vector<SweptHit> hits;
};

NxController::NxController(ControllerManager& manager, NxScene& scene, const NxControllerDesc& desc)
: userData(desc.userData), m_Manager(manager), m_Scene(scene), m_Callback(desc.callback), m_Position(desc.position),
  m_FilteredPosition(desc.position), m_SlopeLimit(desc.slopeLimit), m_SkinWidth(desc.skinWidth), m_StepOffset(desc.stepOffset),
  m_Interaction(desc.interactionFlag), m_Lists(std::make_unique<MoveLists>())
{
}

NxController::~NxController() = default;

void NxController::placeActor()
{
	if (m_Actor)
		m_Actor->setGlobalPosition(NxVec3(static_cast<float>(m_Position.x), static_cast<float>(m_Position.y), static_cast<float>(m_Position.z)));
}

bool NxController::setPosition(const NxExtendedVec3& position)
{
	if (!IsFinite(position))
		return false;
	m_Position = m_FilteredPosition = position;
	placeActor();
	return true;
}

void NxController::setCollision(bool enabled)
{
	m_Collision = enabled;
	if (!m_Actor)
		return;
	if (enabled)
		m_Actor->clearActorFlag(NX_AF_DISABLE_COLLISION);
	else
		m_Actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
}

void NxController::move(const NxVec3& disp, NxU32 activeGroups, NxF32 minDist, NxU32& collisionFlags, NxF32 sharpness, const NxU32*)
{
	collisionFlags = 0;
	if (m_Released || !NxIsFinite(disp))
		return;
	const float length = Magnitude(disp);
	if (length < minDist || length <= 0.0f)
		return;
	m_Sharpness = std::clamp(std::isfinite(sharpness) ? sharpness : 1.0f, 0.0f, 1.0f);

	const NxShape* selfShape = m_Actor && m_Actor->getNbShapes() ? m_Actor->getShapes()[0] : nullptr;
	const float r = radius() + m_SkinWidth;
	btCapsuleShape capsule(r, 2.0f * halfCylinder());
	btCollisionWorld& world = m_Scene.world().world;

	// Sweeps the capsule from `from` by `delta`; the closest hit, if any.
	auto sweep = [&](const btVector3& from, const btVector3& delta, float& fraction) -> KitControllerSweep
	{
		const btVector3 dir = delta.normalized();
		KitControllerSweep result(m_Scene, *m_Actor, selfShape, activeGroups, dir);
		fraction = 1.0f;
		if (!m_Collision)
			return result;
		const btTransform start(btQuaternion::getIdentity(), from);
		const btTransform end(btQuaternion::getIdentity(), from + delta);
		world.convexSweepTest(&capsule, start, end, result, 0.0f);
		if (result.m_Shape)
			fraction = result.m_closestHitFraction;
		return result;
	};

	// A straight vertical pass: stops at the first surface. Returns the
	// distance travelled.
	auto vertical = [&](MoveAttempt& attempt, float distance, bool up, bool& hit, btVector3& normal) -> float
	{
		hit = false;
		if (distance <= 0.0f)
			return 0.0f;
		const btVector3 delta(0.0f, up ? distance : -distance, 0.0f);
		float fraction;
		KitControllerSweep found = sweep(attempt.position, delta, fraction);
		if (!found.m_Shape)
		{
			attempt.position += delta;
			return distance;
		}
		const float travel = std::max(0.0f, fraction * distance - kContactOffset);
		attempt.position += delta.normalized() * travel;
		attempt.hits.push_back({ found.m_Shape, found.m_Point, found.m_Normal });
		hit = true;
		normal = found.m_Normal;
		return travel;
	};

	// The horizontal pass: slides along what it meets; a surface steeper
	// than the slope limit is met as an upright wall, so it is never climbed.
	auto side = [&](MoveAttempt& attempt, btVector3 delta)
	{
		for (int i = 0; i < kMaxSlides && delta.length2() > 1e-12f; ++i)
		{
			const float distance = delta.length();
			float fraction;
			KitControllerSweep found = sweep(attempt.position, delta, fraction);
			if (!found.m_Shape)
			{
				attempt.position += delta;
				return;
			}
			const float travel = std::max(0.0f, fraction * distance - kContactOffset);
			const btVector3 dir = delta / distance;
			attempt.position += dir * travel;
			attempt.hits.push_back({ found.m_Shape, found.m_Point, found.m_Normal });
			attempt.flags |= NXCC_COLLISION_SIDES;
			btVector3 normal = found.m_Normal;
			if (normal.y() < m_SlopeLimit)
			{
				attempt.metWall = true;
				normal.setY(0.0f);
				if (normal.length2() < 1e-8f)
					return;
				normal.normalize();
			}
			delta = dir * (distance - travel);
			delta -= normal * delta.dot(normal);
		}
	};

	// Whether the surface under a contact is walkable: a rounded cap meets a
	// step's edge at a slant, so the face just inside the edge is asked by a
	// short ray straight down.
	auto walkableAt = [&](const btVector3& point, const btVector3& normal) -> bool
	{
		if (normal.y() >= m_SlopeLimit)
			return true;
		btVector3 inward(-normal.x(), 0.0f, -normal.z());
		if (inward.length2() < 1e-8f)
			return false;
		inward.normalize();
		const btVector3 from = point + inward * 0.01f + btVector3(0, 0.05f, 0);
		const btVector3 to = from - btVector3(0, 0.1f, 0);
		struct SkipSelf : btCollisionWorld::ClosestRayResultCallback
		{
			SkipSelf(const btVector3& a, const btVector3& b, const NxActor& self) : ClosestRayResultCallback(a, b), m_Self(self) {}
			bool needsCollision(btBroadphaseProxy* proxy) const override
			{
				if (proxy->m_collisionFilterGroup & (kFilterTrigger | kFilterNoCollision))
					return false;
				return ActorOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != &m_Self;
			}
			const NxActor& m_Self;
		} ray(from, to, *m_Actor);
		world.rayTest(from, to, ray);
		return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= m_SlopeLimit;
	};

	// A move from inside this controller's hit report must not disturb the
	// lists the outer move's report is walking.
	std::unique_ptr<MoveLists> nestedLists;
	if (m_MoveDepth > 0)
		nestedLists = std::make_unique<MoveLists>();
	MoveLists& lists = nestedLists ? *nestedLists : *m_Lists;

	const btVector3 start = FromExtended(m_Position);
	const float upDistance = std::max(disp.y, 0.0f);
	const float downDistance = std::max(-disp.y, 0.0f);
	const btVector3 horizontal(disp.x, 0.0f, disp.z);

	// Up by the displacement's rise, then sideways, then down by its fall.
	MoveAttempt& plain = lists.plain;
	plain.reset(start);
	bool hit;
	btVector3 normal;
	vertical(plain, upDistance, true, hit, normal);
	if (hit)
		plain.flags |= NXCC_COLLISION_UP;
	const btVector3 afterUp = plain.position;
	side(plain, horizontal);
	vertical(plain, downDistance, false, hit, normal);
	if (hit)
	{
		plain.flags |= NXCC_COLLISION_DOWN;
		plain.landed = true;
		plain.landingNormal = normal;
	}

	// Stopped by a wall: the same move lifted by the step offset, kept when it
	// goes farther and lands on walkable ground no higher than the step offset.
	MoveAttempt* chosen = &plain;
	MoveAttempt& lifted = lists.lifted;
	if (plain.metWall && m_StepOffset > 0.0f && horizontal.length2() > 0.0f)
	{
		lifted.reset(afterUp);
		const float lift = vertical(lifted, m_StepOffset, true, hit, normal);
		lifted.hits.clear();
		side(lifted, horizontal);
		vertical(lifted, lift + downDistance, false, hit, normal);
		// How high the step is: the landing point over the foot where the move began.
		const float footStart = start.y() - halfCylinder() - r + (disp.y > 0.0f ? upDistance : 0.0f);
		const float footRise = hit ? lifted.hits.back().point.y() - footStart : 0.0f;
		const btVector3 gainPlain = plain.position - start, gainLifted = lifted.position - start;
		const float progressPlain = btVector3(gainPlain.x(), 0, gainPlain.z()).length();
		const float progressLifted = btVector3(gainLifted.x(), 0, gainLifted.z()).length();
		if (hit && walkableAt(lifted.hits.back().point, normal) && footRise <= m_StepOffset + 2.0f * kContactOffset && progressLifted > progressPlain + kContactOffset)
		{
			lifted.flags |= plain.flags & NXCC_COLLISION_UP;
			lifted.flags |= NXCC_COLLISION_DOWN;
			if (!lifted.metWall)
				lifted.flags &= ~static_cast<NxU32>(NXCC_COLLISION_SIDES);
			lifted.hits.insert(lifted.hits.begin(), plain.hits.begin(), plain.hits.begin() + std::min<size_t>(plain.hits.size(), upDistance > 0.0f ? 1 : 0));
			chosen = &lifted;
		}
	}

	m_Position = ToExtended(chosen->position);
	placeActor();
	collisionFlags = chosen->flags;

	// The sweep is finished: now the hit report, each shape once, skipping
	// shapes released by the report itself.
	std::vector<NxShape*>& shapes = lists.shapes;
	std::vector<SweptHit>& hits = lists.hits;
	shapes.clear();
	hits.clear();
	for (const SweptHit& h : chosen->hits)
		if (std::find(shapes.begin(), shapes.end(), h.shape) == shapes.end())
		{
			shapes.push_back(h.shape);
			hits.push_back(h);
		}
	if (!m_Callback || hits.empty())
		return;
	const NxVec3 dir = disp / length;
	++m_MoveDepth;
	m_Scene.watchShapes(&shapes);
	for (size_t i = 0; i < hits.size() && !m_Released; ++i)
	{
		NxShape* shape = shapes[i];
		if (!shape)
			continue;
		if (NxController* other = m_Manager.controllerOfActor(&shape->getActor()))
		{
			NxControllersHit controllersHit;
			controllersHit.controller = this;
			controllersHit.other = other;
			m_Callback->onControllerHit(controllersHit);
			continue;
		}
		NxControllerShapeHit shapeHit;
		shapeHit.controller = this;
		shapeHit.shape = shape;
		shapeHit.worldPos = ToExtended(hits[i].point);
		shapeHit.worldNormal = FromBt(hits[i].normal);
		shapeHit.id = static_cast<NxU32>(i);
		shapeHit.dir = dir;
		shapeHit.length = length;
		const NxControllerAction action = m_Callback->onShapeHit(shapeHit);
		shape = shapes[i];
		if (action == NX_ACTION_PUSH && shape)
		{
			NxActor& actor = shape->getActor();
			if (actor.isDynamic() && !actor.isKinematic())
				actor.addForce(dir * (length * kPushRate), NX_VELOCITY_CHANGE);
		}
	}
	m_Scene.unwatchShapes(&shapes);
	--m_MoveDepth;
	m_Manager.finishMove(*this);
}

NxCapsuleController::NxCapsuleController(ControllerManager& manager, NxScene& scene, const NxCapsuleControllerDesc& desc)
: NxController(manager, scene, desc), m_Radius(desc.radius), m_Height(desc.height)
{
}

bool NxCapsuleController::setRadius(NxF32 radius)
{
	if (!std::isfinite(radius) || radius <= 0.0f)
		return false;
	m_Radius = radius;
	resizeShape();
	return true;
}

bool NxCapsuleController::setHeight(NxF32 height)
{
	if (!std::isfinite(height) || height <= 0.0f)
		return false;
	m_Height = height;
	resizeShape();
	return true;
}

void NxCapsuleController::resizeShape()
{
	if (m_Actor && m_Actor->getNbShapes())
		if (NxCapsuleShape* shape = m_Actor->getShapes()[0]->isCapsule())
			shape->setDimensions(m_Radius, m_Height);
}

ControllerManager::~ControllerManager()
{
	// The scenes may be gone by now: the controllers' actors are theirs.
	for (NxController* controller : m_Controllers)
		delete controller;
}

NxController* ControllerManager::createController(NxScene* scene, const NxControllerDesc& desc)
{
	if (!scene || desc.getType() != NX_CONTROLLER_CAPSULE || !desc.isValid())
		return nullptr;
	const NxCapsuleControllerDesc& capsuleDesc = static_cast<const NxCapsuleControllerDesc&>(desc);
	NxCapsuleShapeDesc shape;
	shape.radius = capsuleDesc.radius;
	shape.height = capsuleDesc.height;
	NxBodyDesc body;
	body.mass = 1.0f;
	body.flags = NX_BF_KINEMATIC;
	NxActorDesc actorDesc;
	actorDesc.shapes.push_back(&shape);
	actorDesc.body = &body;
	actorDesc.globalPose.t = NxVec3(static_cast<float>(desc.position.x), static_cast<float>(desc.position.y), static_cast<float>(desc.position.z));
	NxActor* actor = scene->createActor(actorDesc);
	if (!actor)
		return nullptr;
	NxCapsuleController* controller = new NxCapsuleController(*this, *scene, capsuleDesc);
	controller->m_Actor = actor;
	m_Controllers.push_back(controller);
	return controller;
}

void ControllerManager::releaseController(NxController& controller)
{
	auto it = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
	if (it == m_Controllers.end())
		return;
	m_Controllers.erase(it);
	controller.m_Released = true;
	if (controller.m_Actor)
	{
		// Nothing meets the capsule any more, nor leads back to its owner.
		controller.m_Actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
		for (NxU32 i = 0; i < controller.m_Actor->getNbShapes(); ++i)
			controller.m_Actor->getShapes()[i]->userData = nullptr;
	}
	if (controller.m_MoveDepth == 0)
		finishMove(controller);
}

void ControllerManager::finishMove(NxController& controller)
{
	if (!controller.m_Released || controller.m_MoveDepth != 0)
		return;
	if (controller.m_Actor)
		controller.m_Scene.releaseActor(*controller.m_Actor);
	delete &controller;
}

void ControllerManager::purgeControllers()
{
	while (!m_Controllers.empty())
		releaseController(*m_Controllers.back());
}

void ControllerManager::updateControllers()
{
	for (NxController* controller : m_Controllers)
	{
		NxExtendedVec3& f = controller->m_FilteredPosition;
		const NxExtendedVec3& p = controller->m_Position;
		const double s = controller->m_Sharpness;
		f = NxExtendedVec3(f.x + (p.x - f.x) * s, f.y + (p.y - f.y) * s, f.z + (p.z - f.z) * s);
	}
}

NxController* ControllerManager::controllerOfActor(const NxActor* actor) const
{
	for (NxController* controller : m_Controllers)
		if (controller->m_Actor == actor)
			return controller;
	return nullptr;
}
