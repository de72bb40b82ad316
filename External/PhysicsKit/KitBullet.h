#pragma once
// Kit-internal: the Bullet world of a scene, conversions between the kit's
// and Bullet's types, and how a Bullet collision object leads back to the
// kit's actor and shapes.
//
// Every Bullet collision shape the kit makes belongs to one kit shape: its
// user pointer is that NxShape and its user index the shape's group. A
// collision object is either an actor's body (user index kBodyObject, user
// pointer the NxActor; its shape one kit shape, a compound of them, or empty)
// or a kit shape's own object (kShapeObject, user pointer the NxShape): the
// shapes of static actors and every trigger shape.
#include <memory>
#include <new>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
// Bullet's GImpact headers copy a class whose copy is deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#pragma GCC diagnostic pop
#include "External/PhysicsKit/NxFoundation.h"
#include "External/PhysicsKit/NxActor.h"
#include "External/PhysicsKit/NxShape.h"

class NxScene;

enum KitObjectKind
{
	kBodyObject = 1,
	kShapeObject = 2
};

// What the broadphase filter needs of an object, kept in its proxy: the
// proxy's filter group holds these kinds, its filter mask the group of its
// single shape (0..31) or kFilterCompound.
enum KitFilterKind
{
	kFilterStatic = 1,        // a shape of a static actor
	kFilterKinematic = 2,     // the body of a kinematic actor
	kFilterTrigger = 4,       // a trigger shape's own object
	kFilterNoCollision = 8    // an empty body, or an actor that does not collide
};
const int kFilterCompound = 0x100;

inline btVector3 ToBt(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline NxVec3 FromBt(const btVector3& v) { return NxVec3(v.x(), v.y(), v.z()); }
inline btMatrix3x3 ToBt(const NxMat33& m)
{
	return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]);
}
inline NxMat33 FromBt(const btMatrix3x3& b)
{
	NxMat33 m;
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			m.m[r][c] = b[r][c];
	return m;
}
inline btTransform ToBt(const NxMat34& p) { return btTransform(ToBt(p.M), ToBt(p.t)); }
inline NxMat34 FromBt(const btTransform& t) { return NxMat34(FromBt(t.getBasis()), FromBt(t.getOrigin())); }

inline NxActor* ActorOfObject(const btCollisionObject* object)
{
	if (object->getUserIndex() == kBodyObject)
		return static_cast<NxActor*>(object->getUserPointer());
	return &static_cast<NxShape*>(object->getUserPointer())->getActor();
}

// The kit shape of a collision object; for a compound body, its child
// (the index Bullet reports for the part that was hit or touched).
// `part` is Bullet's part identifier (0 or more when the index is a mesh's
// triangle rather than a child).
inline NxShape* ShapeOfObject(const btCollisionObject* object, int childIndex, int part = -1)
{
	if (object->getUserIndex() == kShapeObject)
		return static_cast<NxShape*>(object->getUserPointer());
	return static_cast<NxActor*>(object->getUserPointer())->shapeOfBodyChild(childIndex, part);
}

// The memory of one scene's bodies: blocks of one size, taken from chunks
// in creation order (released blocks first), so that the bodies Bullet
// walks in every step lie together instead of among the other objects made
// with them (game objects, components, the kit's actors and shapes). Every
// body must be destroyed before the pool.
class KitBodyPool
{
public:
	KitBodyPool() = default;
	KitBodyPool(const KitBodyPool&) = delete;
	KitBodyPool& operator=(const KitBodyPool&) = delete;
	~KitBodyPool()
	{
		for (void* chunk : m_Chunks)
			btAlignedFree(chunk);
	}

	btRigidBody* create(const btRigidBody::btRigidBodyConstructionInfo& info)
	{
		void* block = m_Released;
		if (block)
			m_Released = *static_cast<void**>(block);
		else
		{
			if (m_UsedInChunk == kChunkBlocks)
			{
				m_Chunks.push_back(btAlignedAlloc(kBlockSize * kChunkBlocks, 16));
				m_UsedInChunk = 0;
			}
			block = static_cast<char*>(m_Chunks.back()) + kBlockSize * m_UsedInChunk++;
		}
		return new (block) btRigidBody(info);
	}

	void destroy(btRigidBody* body)
	{
		if (!body)
			return;
		body->~btRigidBody();
		*reinterpret_cast<void**>(body) = m_Released;
		m_Released = body;
	}

private:
	static constexpr size_t kBlockSize = (sizeof(btRigidBody) + 15) & ~size_t(15);
	static constexpr size_t kChunkBlocks = 256;
	std::vector<void*> m_Chunks;
	size_t m_UsedInChunk = kChunkBlocks;
	void* m_Released = nullptr;   // released blocks, each holding the next one's address
};

// The Bullet side of one scene, in the order it must be torn down.
struct NxSceneWorld
{
	KitBodyPool bodies;
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher;
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world;
	std::unique_ptr<btOverlapFilterCallback> filter;

	// Bullet's pools of contact manifolds and of pair algorithms, written
	// through when the world is made. The game's scenes hold few touching
	// pairs at a time (none in its demonstration), so small pools serve
	// them; pairs beyond a pool take their memory from the heap instead,
	// which changes nothing else. (Bullet's default, 4,096 of each, is 4.4 MB
	// a world.)
	static const int kManifoldPoolSize = 64;
	static const int kAlgorithmPoolSize = 64;
	static btDefaultCollisionConstructionInfo PoolSizes()
	{
		btDefaultCollisionConstructionInfo info;
		info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
		info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
		return info;
	}

	NxSceneWorld()
	: configuration(PoolSizes()), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
	{
		// Triangle meshes of moving actors.
		btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher);
	}
};

// Whether the kit makes shapes of this type (what an actor descriptor may
// hold).
inline bool KitMakesShapeType(NxShapeType type)
{
	return type == NX_SHAPE_BOX || type == NX_SHAPE_SPHERE || type == NX_SHAPE_CAPSULE || type == NX_SHAPE_MESH || type == NX_SHAPE_CONVEX
		|| type == NX_SHAPE_WHEEL;
}

// Installs the kit's process-wide Bullet hooks (material and group callbacks,
// the sleep delay); idempotent.
void InstallKitBulletHooks();
// The seconds a body must rest before it may sleep.
const float kKitSleepDelay = 0.4f;

// The part of a ray within [0, maxDist] and the box, as distances along it
// (computed in double, so that distances up to the largest float do not
// overflow). False for non-finite input, a zero direction, a negative or NaN
// distance (+infinity is allowed), or a ray that misses the box.
bool KitClipRay(const NxRay& ray, NxReal maxDist, const NxVec3& boundsMin, const NxVec3& boundsMax, double& t0, double& t1);
// The point at distance t along the ray, clamped into the box: exact on the
// box's faces even when the origin lies far outside.
NxVec3 KitPointInBounds(const NxRay& ray, double t, const NxVec3& boundsMin, const NxVec3& boundsMax);
