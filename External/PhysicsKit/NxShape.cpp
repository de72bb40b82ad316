/*
 * Wraps each shape of an actor around a Bullet collision shape. Descriptors are checked by isValid
 * before a shape is made, the constructor copies the descriptor, and each geometry subclass builds
 * its Bullet shape in makeBulletShape and supplies a point distance and mass properties (volume,
 * centre, inertia at unit density). Setters validate their input and report errors through the
 * scene. When a change could take away support, they wake bodies touching the shape, then have the
 * actor rebuild or re-place its collision. geometryChanged is the common path for size changes,
 * and the mesh shapes hold a reference count on their mesh data for their whole lifetime.
 */
#include "External/PhysicsKit/NxShape.h"
#include <algorithm>
#include <cstring>
#include "External/PhysicsKit/KitBullet.h"
#include "External/PhysicsKit/NxActor.h"
#include "External/PhysicsKit/NxScene.h"
#include "External/PhysicsKit/NxPhysicsSDK.h"
#include <LinearMath/btConvexHullComputer.h>

namespace
{
	// Bullet's convex margin, shrunk for small shapes so that it never
	// exceeds a quarter of the smallest half extent.
	const float kDefaultMargin = 0.04f;

	bool PoseIsValid(const NxMat34& pose) { return pose.isFinite(); }
	// Rejects zero, negative, infinite and NaN values.
	bool PositiveFinite(float v) { return NxIsFinite(v) && v > 0.0f; }
	const float kPi = 3.14159265358979f;
}

bool NxShapeDesc::isValid() const
{
	// A negative skin width means the SDK default (see getSkinWidth); a non-negative width must be
	// finite, and NaN fails both tests. Groups run from 0 to 31.
	return PoseIsValid(localPose) && group < 32 && (skinWidth < 0.0f || NxIsFinite(skinWidth));
}

bool NxBoxShapeDesc::isValid() const
{
	return NxShapeDesc::isValid() && PositiveFinite(dimensions.x) && PositiveFinite(dimensions.y) && PositiveFinite(dimensions.z);
}

bool NxSphereShapeDesc::isValid() const
{
	return NxShapeDesc::isValid() && PositiveFinite(radius);
}

bool NxTriangleMeshShapeDesc::isValid() const
{
	return NxShapeDesc::isValid() && meshData != nullptr;
}

bool NxConvexShapeDesc::isValid() const
{
	return NxShapeDesc::isValid() && meshData != nullptr;
}

bool NxCapsuleShapeDesc::isValid() const
{
	// The height may be 0, which leaves a sphere; the radius may not.
	return NxShapeDesc::isValid() && PositiveFinite(radius) && NxIsFinite(height) && height >= 0.0f;
}

// The shape id comes from the actor's scene, so the actor must already know its scene; the Bullet
// shape is not built here.
NxShape::NxShape(NxActor* actor, const NxShapeDesc& desc)
: m_Type(desc.type), m_Actor(actor), m_LocalPose(desc.localPose), m_Flags(desc.shapeFlags), m_Group(desc.group)
, m_Material(desc.materialIndex), m_SkinWidth(desc.skinWidth), m_Name(desc.name), m_Id(actor->getScene().nextShapeId())
{
	userData = desc.userData;
}

NxShape::~NxShape()
{
	// Deletes the shape's own collision object, if any, before the Bullet shape it points to.
	delete m_Object;
	delete m_BulletShape;
}

NxMat34 NxShape::getGlobalPose() const
{
	// The actor's pose composed with the local pose, the local pose applied first.
	return m_Actor->getGlobalPose() * m_LocalPose;
}

void NxShape::setLocalPose(const NxMat34& pose)
{
	if (!pose.isFinite())
	{
		m_Actor->getScene().reportError(NXE_INVALID_PARAMETER, "NxShape::setLocalPose: pose is not finite");
		return;
	}
	// Bodies resting on a static shape where it was fall now, even asleep.
	if (!m_Actor->isDynamic() && !isTrigger() && std::memcmp(&pose, &m_LocalPose, sizeof(NxMat34)) != 0)
		m_Actor->getScene().wakeTouching(*m_Actor, this);
	m_LocalPose = pose;
	// A solid shape of a dynamic actor has its collision rebuilt; static actors and triggers only
	// have their objects placed at the new pose.
	if (m_Actor->isDynamic() && !isTrigger())
		m_Actor->rebuildCollision();
	else
		m_Actor->placeShapeObjects();
}

void NxShape::setGlobalPose(const NxMat34& pose)
{
	// local = inverse(actor pose)·world, with inverseRT treating the actor pose as rotation plus
	// translation.
	setLocalPose(m_Actor->getGlobalPose().inverseRT() * pose);
}

void NxShape::setLocalPosition(const NxVec3& position)
{
	// These keep the other half of the pose and go through setLocalPose's checks and waking.
	setLocalPose(NxMat34(m_LocalPose.M, position));
}

void NxShape::setLocalOrientation(const NxMat33& orientation)
{
	setLocalPose(NxMat34(orientation, m_LocalPose.t));
}

NxMat34 NxShape::geometryLocalPose() const
{
	// Of the shapes here, only a capsule with NX_SWEPT_SHAPE has a non-zero offset; otherwise the
	// local pose is returned untouched.
	const NxVec3 offset = geometryOffset();
	if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f)
		return m_LocalPose;
	// The offset is applied in the shape's own frame, so it turns with the local rotation.
	return m_LocalPose * NxMat34(NxMat33(), offset);
}

NxMat34 NxShape::geometryGlobalPose() const
{
	return m_Actor->getGlobalPose() * geometryLocalPose();
}

void NxShape::getWorldBounds(NxBounds3& bounds) const
{
	const NxMat34 pose = geometryGlobalPose();
	NxVec3 c, e;
	// Local bounds come as centre and half extents, then become a world box whose half extents
	// weight the local ones by the absolute rotation entries. A box with extents (1, 0.5, 0.5)
	// turned 90 degrees about z gets world extents (0.5, 1, 0.5).
	localBounds(c, e);
	const NxVec3 centre = pose * c;
	NxVec3 world;
	for (int i = 0; i < 3; ++i)
		world[i] = std::fabs(pose.M.m[i][0]) * e.x + std::fabs(pose.M.m[i][1]) * e.y + std::fabs(pose.M.m[i][2]) * e.z;
	bounds.min = centre - world;
	bounds.max = centre + world;
}

bool NxShape::checkOverlapSphere(const NxSphere& sphere) const
{
	// Non-finite input or a negative radius never overlaps; a radius of 0 still counts a point on
	// or inside the shape.
	if (!NxIsFinite(sphere.center) || !NxIsFinite(sphere.radius) || sphere.radius < 0.0f)
		return false;
	const NxVec3 local = geometryGlobalPose().inverseRT() * sphere.center;
	// Touching counts as overlap, since the test is distance <= radius.
	return localDistance(local) <= sphere.radius;
}

// Tests this shape alone; the third and fifth arguments are unused.
bool NxShape::raycast(const NxRay& worldRay, NxReal maxDist, NxU32, NxRaycastHit& hit, bool) const
{
	NxBounds3 bounds;
	getWorldBounds(bounds);
	// The bounds are widened by one unit per axis and the ray is clipped to them; only the clipped
	// segment from t0 to t1 is handed to Bullet.
	const NxVec3 slack(1.0f, 1.0f, 1.0f);
	double t0, t1;
	if (!KitClipRay(worldRay, maxDist, bounds.min - slack, bounds.max + slack, t0, t1))
		return false;

	const btVector3 from = ToBt(KitPointInBounds(worldRay, t0, bounds.min - slack, bounds.max + slack));
	const btVector3 to = ToBt(KitPointInBounds(worldRay, t1, bounds.min - slack, bounds.max + slack));
	// A stand-alone collision object carries the shape and its geometry pose for the single-object
	// ray test.
	btCollisionObject probe;
	probe.setCollisionShape(m_BulletShape);
	const btTransform pose = ToBt(geometryGlobalPose());
	probe.setWorldTransform(pose);
	// The closest hit, and the triangle of a mesh that was hit.
	struct TriangleRayCallback : btCollisionWorld::ClosestRayResultCallback
	{
		using btCollisionWorld::ClosestRayResultCallback::ClosestRayResultCallback;
		btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
		{
			// The triangle is taken before the base class updates the closest fraction, so it
			// belongs to the hit that becomes the closest; hits not on a mesh part leave -1.
			if (r.m_hitFraction <= m_closestHitFraction)
				m_Triangle = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart >= 0 ? r.m_localShapeInfo->m_triangleIndex : -1;
			return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
		}
		int m_Triangle = -1;
	} result(from, to);
	btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from), btTransform(btMatrix3x3::getIdentity(), to),
		&probe, m_BulletShape, pose, result);
	if (!result.hasHit())
		return false;

	// The hit fraction runs along from→to, so the distance maps back onto the whole ray: t0 = 2,
	// t1 = 6 and fraction 0.25 give 3.
	const double distance = t0 + result.m_closestHitFraction * (t1 - t0);
	hit = NxRaycastHit();
	hit.shape = const_cast<NxShape*>(this);
	hit.distance = static_cast<NxReal>(distance);
	hit.worldImpact = FromBt(from.lerp(to, result.m_closestHitFraction));
	hit.worldNormal = NormalizeSafe(FromBt(result.m_hitNormalWorld));
	hit.materialIndex = m_Material;
	hit.flags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_FACE_INDEX | NX_RAYCAST_DISTANCE | NX_RAYCAST_UV | NX_RAYCAST_MATERIAL;
	// For a mesh, a negative triangle makes the override return at once.
	fillFaceHit(result.m_Triangle, hit);
	return true;
}

void NxShape::setFlag(NxShapeFlag flag, bool value)
{
	const bool wasTrigger = isTrigger();
	const NxU32 flags = value ? (m_Flags | flag) : (m_Flags & ~static_cast<NxU32>(flag));
	// Only a change of the trigger bit wakes or rebuilds; the wake runs before the flags change,
	// with the shape's old pairs still in place.
	if (wasTrigger != ((flags & NX_TRIGGER_ENABLE) != 0))
	{
		// What rested on the shape, or the body that rested on it, falls now.
		m_Actor->getScene().wakeTouching(*m_Actor, this);
		m_Actor->wakeUp(kKitSleepDelay);
	}
	m_Flags = flags;
	if (wasTrigger != isTrigger())
		m_Actor->rebuildCollision();
}

void NxShape::setGroup(NxCollisionGroup group)
{
	if (group >= 32)
	{
		m_Actor->getScene().reportError(NXE_INVALID_PARAMETER, "NxShape::setGroup: group must be below 32");
		return;
	}
	// Triggers hold nothing up, so they change group without waking anything.
	if (group != m_Group && !isTrigger())
	{
		// Contacts the new group does not keep go with the old pairs.
		m_Actor->getScene().wakeTouching(*m_Actor, this);
		m_Actor->wakeUp(kKitSleepDelay);
	}
	m_Group = group;
	// The group is also kept in the Bullet shape's user index; geometryChanged sets it again on
	// each new shape.
	m_BulletShape->setUserIndex(group);
	// Pairs already found in the broadphase were filtered with the old group.
	btCollisionObject* holder = m_Object ? m_Object : m_Actor->bulletBody();
	// Only an object already in the broadphase has pairs to refresh; compound holders keep their
	// mask and are only refreshed.
	if (holder && holder->getBroadphaseHandle())
	{
		if (!holder->getCollisionShape()->isCompound())
			holder->getBroadphaseHandle()->m_collisionFilterMask = group;
		m_Actor->getScene().world().world.refreshBroadphaseProxy(holder);
	}
}

NxReal NxShape::getSkinWidth() const
{
	// A negative width of its own means the SDK's NX_SKIN_WIDTH, read at each call, so later
	// parameter changes reach the shape.
	return m_SkinWidth >= 0.0f ? m_SkinWidth : m_Actor->getScene().getPhysicsSDK().getParameter(NX_SKIN_WIDTH);
}

void NxShape::geometryChanged()
{
	// Wakes first, while contacts with the old geometry are still known.
	if (!isTrigger())
	{
		m_Actor->getScene().wakeTouching(*m_Actor, this);
		m_Actor->wakeUp(kKitSleepDelay);
	}
	// The actor leaves the world before its shape is swapped, so the world holds no object whose
	// shape is being replaced.
	m_Actor->removeFromWorld();
	btCollisionShape* old = m_BulletShape;
	m_BulletShape = makeBulletShape();
	m_BulletShape->setUserPointer(this);
	m_BulletShape->setUserIndex(m_Group);
	if (m_Object)
		m_Object->setCollisionShape(m_BulletShape);
	// The rebuild drops every reference to the old shape (compound, body).
	m_Actor->rebuildCollision();
	delete old;
}

// Box.

btCollisionShape* NxBoxShape::makeBulletShape() const
{
	btBoxShape* box = new btBoxShape(ToBt(m_Dimensions));
	const float smallest = std::min(m_Dimensions.x, std::min(m_Dimensions.y, m_Dimensions.z));
	// A box with smallest half extent 0.1 gets a margin of 0.025; one with 0.16 or more gets the
	// full 0.04.
	box->setMargin(std::min(kDefaultMargin, smallest * 0.25f));
	return box;
}

void NxBoxShape::setDimensions(const NxVec3& halfExtents)
{
	if (!PositiveFinite(halfExtents.x) || !PositiveFinite(halfExtents.y) || !PositiveFinite(halfExtents.z))
	{
		m_Actor->getScene().reportError(NXE_INVALID_PARAMETER, "NxBoxShape::setDimensions: dimensions must be positive and finite");
		return;
	}
	m_Dimensions = halfExtents;
	geometryChanged();
}

NxReal NxBoxShape::localDistance(const NxVec3& p) const
{
	// Distance outside the box, 0 inside: half extents 0.5 and p = (2, 0, 0) give 1.5.
	const NxVec3 outside(std::max(std::fabs(p.x) - m_Dimensions.x, 0.0f), std::max(std::fabs(p.y) - m_Dimensions.y, 0.0f),
		std::max(std::fabs(p.z) - m_Dimensions.z, 0.0f));
	return Magnitude(outside);
}

namespace
{
	NxMat33 Diagonal(const NxVec3& d)
	{
		NxMat33 m;
		m.zero();
		m.m[0][0] = d.x, m.m[1][1] = d.y, m.m[2][2] = d.z;
		return m;
	}
}

void NxBoxShape::massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const
{
	const NxVec3 e = m_Dimensions;
	// Volume is 8·x·y·z from half extents, and each inertia entry is volume/3·(sum of the other
	// two squared half extents), the usual m(a²+b²)/12 for full widths. A unit cube gives volume 1
	// and 1/6 on each axis.
	volume = 8.0f * e.x * e.y * e.z;
	centre = NxVec3(0.0f, 0.0f, 0.0f);
	inertia = Diagonal(NxVec3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y) * (volume / 3.0f));
}

// Sphere.

btCollisionShape* NxSphereShape::makeBulletShape() const
{
	return new btSphereShape(m_Radius);
}

void NxSphereShape::setRadius(NxReal radius)
{
	if (!PositiveFinite(radius))
	{
		m_Actor->getScene().reportError(NXE_INVALID_PARAMETER, "NxSphereShape::setRadius: radius must be positive and finite");
		return;
	}
	m_Radius = radius;
	geometryChanged();
}

NxReal NxSphereShape::localDistance(const NxVec3& p) const
{
	// 0 inside the sphere.
	return std::max(Magnitude(p) - m_Radius, 0.0f);
}

void NxSphereShape::massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const
{
	// Unit-density sphere: I = 2/5·V·r²; r = 1 gives V ≈ 4.189 and I ≈ 1.676.
	volume = 4.0f / 3.0f * kPi * m_Radius * m_Radius * m_Radius;
	const float i = 0.4f * volume * m_Radius * m_Radius;
	centre = NxVec3(0.0f, 0.0f, 0.0f);
	inertia = Diagonal(NxVec3(i, i, i));
}

// Capsule.

btCollisionShape* NxCapsuleShape::makeBulletShape() const
{
	// Bullet's capsule lies along local y, with height as the length of the straight part between
	// the cap centres.
	return new btCapsuleShape(m_Radius, m_Height);
}

void NxCapsuleShape::setDimensions(NxReal radius, NxReal height)
{
	if (!PositiveFinite(radius) || !NxIsFinite(height) || height < 0.0f)
	{
		m_Actor->getScene().reportError(NXE_INVALID_PARAMETER, "NxCapsuleShape::setDimensions: radius must be positive, height at least 0, both finite");
		return;
	}
	m_Radius = radius;
	m_Height = height;
	geometryChanged();
}

NxVec3 NxCapsuleShape::geometryOffset() const
{
	// With NX_SWEPT_SHAPE the geometry sits half its height below the shape's origin: height 2
	// puts the segment from y = -2 to 0.
	return (m_CapsuleFlags & NX_SWEPT_SHAPE) ? NxVec3(0.0f, -0.5f * m_Height, 0.0f) : NxVec3(0.0f, 0.0f, 0.0f);
}

void NxCapsuleShape::setCapsuleFlags(NxU32 flags)
{
	m_CapsuleFlags = flags;
	// Any flag change rebuilds, since NX_SWEPT_SHAPE moves the geometry.
	geometryChanged();
}

void NxCapsuleShape::getWorldCapsule(NxCapsule& capsule) const
{
	const NxMat34 pose = geometryGlobalPose();
	// The segment runs along the geometry's local y axis, half the height to each side of its
	// centre.
	const NxVec3 axis = pose.M.getColumn(1) * (m_Height * 0.5f);
	capsule = NxCapsule(NxSegment(pose.t - axis, pose.t + axis), m_Radius);
}

NxReal NxCapsuleShape::localDistance(const NxVec3& p) const
{
	const float half = m_Height * 0.5f;
	// Clamping y to the segment finds the nearest axis point: height 2, radius 0.5 and p = (0, 3,
	// 0) give axis point y = 1 and distance 1.5.
	const NxVec3 axisPoint(0.0f, std::clamp(p.y, -half, half), 0.0f);
	return std::max(Magnitude(p - axisPoint) - m_Radius, 0.0f);
}

void NxCapsuleShape::massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const
{
	const float r = m_Radius, h = m_Height;
	// A cylinder plus one whole sphere split into the two caps; the across term adds the caps'
	// offset from the centre to their own inertia, and y is the long axis.
	const float cylinder = kPi * r * r * h;
	const float spheres = 4.0f / 3.0f * kPi * r * r * r;
	volume = cylinder + spheres;
	const float axial = cylinder * r * r * 0.5f + spheres * 0.4f * r * r;
	const float across = cylinder * (r * r * 0.25f + h * h / 12.0f) + spheres * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
	centre = NxVec3(0.0f, 0.0f, 0.0f);
	inertia = Diagonal(NxVec3(across, axial, across));
}

// Triangle mesh.

NxTriangleMeshShape::NxTriangleMeshShape(NxActor* actor, const NxTriangleMeshShapeDesc& desc)
: NxShape(actor, desc), m_Mesh(desc.meshData), m_MeshFlags(desc.meshFlags), m_PagingMode(desc.meshPagingMode)
{
	// Bullet only reads through these pointers.
	m_BulletMesh = new btTriangleIndexVertexArray(static_cast<int>(m_Mesh->getNbTriangles()),
		reinterpret_cast<int*>(const_cast<NxU32*>(m_Mesh->getIndices().data())), 3 * static_cast<int>(sizeof(NxU32)),
		static_cast<int>(m_Mesh->getNbVertices()), const_cast<btScalar*>(&m_Mesh->getPoints()[0].x), static_cast<int>(sizeof(NxVec3)));
	// The vertex array reads the mesh's index and point storage in place, with strides of three
	// indices and one NxVec3; the mesh's reference count stays raised for the shape's lifetime.
	++m_Mesh->m_References;
}

NxTriangleMeshShape::~NxTriangleMeshShape()
{
	// The Bullet shape refers to the vertex array: it goes first.
	delete m_Object;
	// Nulled so that the base destructor, which runs next, deletes nothing a second time.
	m_Object = nullptr;
	delete m_BulletShape;
	m_BulletShape = nullptr;
	delete m_BulletMesh;
	--m_Mesh->m_References;
}

bool NxTriangleMeshShape::wantsMovingMesh() const
{
	// Only a simulated, non-kinematic, solid shape gets a moving mesh; static, kinematic and
	// trigger shapes use the static tree.
	return m_Actor->isDynamic() && !m_Actor->isKinematic() && !isTrigger();
}

btCollisionShape* NxTriangleMeshShape::makeBulletShape() const
{
	if (wantsMovingMesh())
	{
		btGImpactMeshShape* moving = new btGImpactMeshShape(m_BulletMesh);
		// The bounds are recomputed after the margin change.
		moving->setMargin(0.0f);
		moving->updateBound();
		return moving;
	}
	// true asks Bullet for quantized bounds in the tree.
	return new btBvhTriangleMeshShape(m_BulletMesh, true);
}

bool NxTriangleMeshShape::bulletShapeOutdated() const
{
	// True once the actor's kind or the trigger flag has changed after the shape was built, so the
	// kind of Bullet shape no longer matches.
	return m_BulletShape && (m_BulletShape->getShapeType() == GIMPACT_SHAPE_PROXYTYPE) != wantsMovingMesh();
}

void NxTriangleMeshShape::localBounds(NxVec3& centre, NxVec3& extents) const
{
	m_Mesh->getBounds().getCenter(centre);
	m_Mesh->getBounds().getExtents(extents);
}

NxReal NxTriangleMeshShape::localDistance(const NxVec3& p) const
{
	return m_Mesh->distance(p);
}

void NxTriangleMeshShape::massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const
{
	// A triangle mesh reports no volume, centre offset or inertia.
	volume = 0.0f;
	centre = NxVec3(0.0f, 0.0f, 0.0f);
	inertia.zero();
}

void NxTriangleMeshShape::fillFaceHit(int triangle, NxRaycastHit& hit) const
{
	if (triangle < 0)
		return;
	// The impact is turned into mesh coordinates before the mesh works out the face and u, v.
	const NxVec3 local = geometryGlobalPose().inverseRT() * hit.worldImpact;
	m_Mesh->faceHit(static_cast<NxU32>(triangle), local, hit.faceID, hit.u, hit.v);
	hit.internalFaceID = static_cast<NxU32>(triangle);
}

// Convex mesh.

NxConvexShape::NxConvexShape(NxActor* actor, const NxConvexShapeDesc& desc)
: NxShape(actor, desc), m_Mesh(desc.meshData), m_MeshFlags(desc.meshFlags)
{
	// Held for the shape's life and released in the destructor.
	++m_Mesh->m_References;
}

NxConvexShape::~NxConvexShape()
{
	--m_Mesh->m_References;
}

btCollisionShape* NxConvexShape::makeBulletShape() const
{
	// Each face moved inwards by the margin (at most a quarter of the inner
	// radius); the margin Bullet adds around the hull puts it back.
	btConvexHullComputer shrunk;
	const std::vector<NxVec3>& points = m_Mesh->getPoints();
	// compute shrinks the hull by up to the margin, clamped to a quarter of the inner radius, and
	// returns the shift it used.
	const btScalar margin = shrunk.compute(&points[0].x, static_cast<int>(sizeof(NxVec3)), static_cast<int>(points.size()), kDefaultMargin, 0.25f);
	btConvexHullShape* hull = new btConvexHullShape();
	// A hull that could not be shrunk, or came out with fewer than four points, is built from the
	// raw points with no margin, so its surface stays where the mesh puts it.
	if (margin > 0.0f && shrunk.vertices.size() >= 4)
	{
		for (int i = 0; i < shrunk.vertices.size(); ++i)
			hull->addPoint(shrunk.vertices[i], false);
		hull->setMargin(margin);
	}
	else
	{
		for (const NxVec3& p : points)
			hull->addPoint(ToBt(p), false);
		hull->setMargin(0.0f);
	}
	hull->recalcLocalAabb();
	return hull;
}

void NxConvexShape::localBounds(NxVec3& centre, NxVec3& extents) const
{
	m_Mesh->getBounds().getCenter(centre);
	m_Mesh->getBounds().getExtents(extents);
}

NxReal NxConvexShape::localDistance(const NxVec3& p) const
{
	return m_Mesh->distance(p);
}

void NxConvexShape::massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const
{
	volume = m_Mesh->getVolume();
	centre = m_Mesh->getCentre();
	inertia = m_Mesh->getInertia();
}
