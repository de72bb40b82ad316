// Mesh cooking from both ends. An input is one options byte, then:
//   options bit 7 clear: a mesh's stored bytes (the streamed reader). The
//     mesh is woken as a loaded one, pre-cooked when its usage flags ask,
//     and given to four mesh colliders (triangle mesh and convex, each
//     unscaled, sharing the mesh's kit meshes, and under the scale options
//     bits 0-1 pick: uniform, non-uniform, mirrored, huge). Rays are cast at
//     them, a box falls onto them, and the mesh is destroyed under them.
//   options bit 7 set: arbitrary bytes handed to the kit's mesh creation from
//     a stream, as a triangle mesh and as a convex mesh (bit 6 puts the
//     meshes made on a dynamic body instead of a static one); what it makes
//     is cast at and stepped.
// Whatever the bytes, nothing may be read or written outside the objects'
// memory, cooking may not read past the positions, and no kit mesh may leak
// (every mesh made is released by the end of the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "External/PhysicsKit/NxPhysicsSDK.h"
#include "Fuzz/PhysicsFuzzSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
enum MeshCookingFuzzOptions
{
	kCookingFuzzScaleMask = 3,
	kCookingFuzzOnBody = 1 << 6,
	kCookingFuzzRawStream = 1 << 7,
};

void Require(bool condition)
{
	if (!condition)
		std::abort();
}

void Step(int frames)
{
	StepPhysicsFuzzWorld(frames);
}

// Rays down through the mesh's bounds, and along x through its centre.
void CastAt(const AABB& bounds, const Vector3f& offset)
{
	RaycastHit hit;
	const Vector3f c = bounds.m_Center + offset;
	const Vector3f e = bounds.m_Extent;
	for (float fx : { -0.5f, 0.0f, 0.5f })
		for (float fz : { -0.5f, 0.25f })
			PhysicsFuzzWorld().Raycast(Ray(Vector3f(c.x + fx * e.x, c.y + e.y + 1.0f, c.z + fz * e.z), Vector3f(0, -1, 0)), 1000.0f, hit, -1);
	PhysicsFuzzWorld().RaycastAll(Ray(Vector3f(c.x - e.x - 1.0f, c.y, c.z), Vector3f(1, 0, 0)), 1000.0f, -1);
	PhysicsFuzzWorld().OverlapSphere(c, 1.0f, -1);
}

void CookStoredMesh(const uint8_t* data, size_t size, int options)
{
	std::vector<int> owned;
	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	const int meshID = mesh->GetInstanceID();
	if (!ReadStoredObjectInput(*mesh, data, data + size, false, false))
	{
		DestroyObject(mesh);
		return;
	}
	mesh->AwakeFromLoadThreaded();
	mesh->AwakeFromLoad(kDidLoadFromDisk);

	static const Vector3f kScales[4] = { { 2, 2, 2 }, { 1, 3, 0.5f }, { -1, 1, 1 }, { 1e20f, 1, 1 } };
	MeshCollider* colliders[4] = {};
	for (int i = 0; i < 4; ++i)
	{
		Vorlan::GameObject& go = ProduceTestGameObject("mesh", true, owned);
		TransformOf(go).SetPosition(Vector3f(float(i) * 0.25f, 0, 0));
		if (i >= 2)
			TransformOf(go).SetLocalScale(kScales[options & kCookingFuzzScaleMask]);
		MeshCollider* collider = static_cast<MeshCollider*>(Object::Produce(ClassID::kMeshCollider));
		collider->Reset();
		go.AddComponent(collider);
		collider->AwakeFromLoad(kDefaultAwakeFromLoad);
		collider->SetConvex(i % 2 == 1);
		collider->SetSharedMesh(mesh);
		colliders[i] = collider;
	}
	// Colliders without scale share the mesh's kit meshes.
	for (int i = 0; i < 2; ++i)
		if (colliders[i]->GetShape())
			Require(colliders[i]->UsesSharedPhysicsMesh());
	CastAt(mesh->GetBounds(), Vector3f());

	Vorlan::GameObject& boxObject = ProduceTestGameObject("box", true, owned);
	TransformOf(boxObject).SetPosition(mesh->GetBounds().m_Center + Vector3f(0, mesh->GetBounds().m_Extent.y + 1.0f, 0));
	BoxCollider* box = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
	box->Reset();
	boxObject.AddComponent(box);
	Rigidbody* body = static_cast<Rigidbody*>(Object::Produce(ClassID::kRigidbody));
	body->Reset();
	boxObject.AddComponent(body);
	body->AwakeFromLoad(kDefaultAwakeFromLoad);
	box->AwakeFromLoad(kDefaultAwakeFromLoad);
	Step(3);

	// The mesh goes while colliders use it: shapes and kit meshes go first.
	DestroyObject(mesh);
	Require(Object::IDToPointer(meshID) == nullptr);
	for (MeshCollider* collider : colliders)
		Require(collider->GetShape() == nullptr);
	Step(1);
	for (auto it = owned.rbegin(); it != owned.rend(); ++it)
		DestroyObject(Object::IDToPointer(*it));
	Require(GetDynamicsSDK()->getNbTriangleMeshes() == 0 && GetDynamicsSDK()->getNbConvexMeshes() == 0);
}

// The kit mesh, if one was made, on an actor of its own: cast at, stepped, released.
template<class ShapeDesc, class KitMesh>
void UseKitMesh(KitMesh* mesh, bool onBody)
{
	if (!mesh)
		return;
	NxScene* scene = GetDynamicsScene();
	ShapeDesc shape;
	shape.meshData = mesh;
	NxBodyDesc bodyDesc;
	bodyDesc.mass = 1.0f;
	bodyDesc.massSpaceInertia = NxVec3(1, 1, 1);
	NxActorDesc actorDesc;
	actorDesc.shapes.push_back(&shape);
	if (onBody)
		actorDesc.body = &bodyDesc;
	NxActor* actor = scene->createActor(actorDesc);
	if (actor)
	{
		NxBounds3 bounds;
		actor->getShapes()[0]->getWorldBounds(bounds);
		NxVec3 centre;
		bounds.getCenter(centre);
		NxRaycastHit hit;
		scene->raycastClosestShape(NxRay(NxVec3(centre.x, bounds.max.y + 1.0f, centre.z), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit);
		actor->getShapes()[0]->checkOverlapSphere(NxSphere(centre, 0.5f));
		if (onBody)
			actor->updateMassFromShapes(0.0f, 2.0f);
		Step(2);
		scene->releaseActor(*actor);
	}
}

void CreateFromBytes(const uint8_t* data, size_t size, bool onBody)
{
	NxPhysicsSDK* sdk = GetDynamicsSDK();
	MemoryStream triangles(nullptr, 0);
	triangles.storeBuffer(data, static_cast<NxU32>(size));
	NxTriangleMesh* triangleMesh = sdk->createTriangleMesh(triangles);
	UseKitMesh<NxTriangleMeshShapeDesc>(triangleMesh, onBody);
	MemoryStream convex(nullptr, 0);
	convex.storeBuffer(data, static_cast<NxU32>(size));
	NxConvexMesh* convexMesh = sdk->createConvexMesh(convex);
	UseKitMesh<NxConvexShapeDesc>(convexMesh, onBody);
	if (triangleMesh)
		sdk->releaseTriangleMesh(*triangleMesh);
	if (convexMesh)
		sdk->releaseConvexMesh(*convexMesh);
	Require(sdk->getNbTriangleMeshes() == 0 && sdk->getNbConvexMeshes() == 0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	PhysicsFuzzWorld();
	if (size < 1 || size > (1u << 16))
		return 0;
	const int options = data[0];
	if (options & kCookingFuzzRawStream)
		CreateFromBytes(data + 1, size - 1, (options & kCookingFuzzOnBody) != 0);
	else
		CookStoredMesh(data + 1, size - 1, options);
	return 0;
}
