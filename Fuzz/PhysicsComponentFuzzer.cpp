// One stored object of a physics class (chosen by the first byte: the
// physics manager, Rigidbody, PhysicMaterial, ConstantForce or one of the
// box, sphere, capsule, raycast and mesh colliders; bit 3 picks the
// type-tree reader over the streamed one, bit 4 puts a collider on a rigid
// body; a mesh collider whose stored mesh does not resolve gets a small
// cube mesh, and the class bits then also pick its scale) read
// from the remaining bytes, then woken in a scene as a loaded object is and
// stepped 10 times with interpolation; a collider then falls onto a floor
// (its contacts recorded and dispatched), is cast at, overlapped, rescaled
// to odd scales and stepped again. A stored joint (hinge, fixed, spring,
// character or configurable) joins its body to the world or a second body,
// is stepped, given degenerate axes, anchors and limits, broken, moved
// between bodies, deactivated and stepped again. Whatever the bytes, nothing may be read
// or written outside the objects' memory, and no value the file holds (NaN
// or infinite masses, drags, frictions, combine modes, gravity, sizes,
// centres, radii, directions) may crash the kit.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Fuzz/PhysicsComponentFuzzInput.h"
#include "Fuzz/PhysicsFuzzSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
PhysicsManager* gManager = nullptr;

void InitializeOnce()
{
	static const bool initialized = [] {
		gManager = &PhysicsFuzzWorld();
		GeneratedTypeTree<ClassID::kPhysicsManager>();
		GeneratedTypeTree<ClassID::kRigidbody>();
		GeneratedTypeTree<ClassID::kPhysicMaterial>();
		GeneratedTypeTree<ClassID::kConstantForce>();
		GeneratedTypeTree<ClassID::kBoxCollider>();
		GeneratedTypeTree<ClassID::kSphereCollider>();
		GeneratedTypeTree<ClassID::kCapsuleCollider>();
		GeneratedTypeTree<ClassID::kRaycastCollider>();
		GeneratedTypeTree<ClassID::kCharacterController>();
		GeneratedTypeTree<ClassID::kWheelCollider>();
		GeneratedTypeTree<ClassID::kMeshCollider>();
		GeneratedTypeTree<ClassID::kHingeJoint>();
		GeneratedTypeTree<ClassID::kFixedJoint>();
		GeneratedTypeTree<ClassID::kSpringJoint>();
		GeneratedTypeTree<ClassID::kCharacterJoint>();
		GeneratedTypeTree<ClassID::kConfigurableJoint>();
		return true;
	}();
	(void)initialized;
}

template<int kClassID>
void Read(Object& object, std::vector<UInt8>& bytes, bool typeTree)
{
	if (typeTree)
		SafeReadObject(object, GeneratedTypeTree<kClassID>(), bytes);
	else
		StreamedReadObject(object, bytes);
}

void Step()
{
	StepPhysicsFuzzWorld(10);
}

Vorlan::GameObject& MakeGameObject(std::vector<int>& owned)
{
	Vorlan::GameObject& go = ProduceTestGameObject("fuzzed", true, owned);
	static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(0, 5, 0));
	return go;
}

Rigidbody& AddBody(Vorlan::GameObject& go)
{
	Rigidbody* body = static_cast<Rigidbody*>(Object::Produce(ClassID::kRigidbody));
	body->Reset();
	go.AddComponent(body);
	body->AwakeFromLoad(kDefaultAwakeFromLoad);
	return *body;
}

template<class T>
T& AddLoaded(Vorlan::GameObject& go, std::vector<UInt8>& bytes, bool typeTree)
{
	T* component = static_cast<T*>(Object::Produce(T::kClassID));
	Read<T::kClassID>(*component, bytes, typeTree);
	// The stored owner is the seed's game object, not this one.
	component->SetGameObject(nullptr);
	go.AddComponent(component);
	component->CheckConsistency();
	component->AwakeFromLoad(kDidLoadFromDisk);
	return *component;
}
}

// A unit cube mesh owned by the run, for a mesh collider whose stored mesh
// does not resolve.
Mesh& CubeMesh(std::vector<int>& owned)
{
	static const Vector3f kCorners[8] = { { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f },
		{ -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f } };
	static const UInt32 kTriangles[36] = { 0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5 };
	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	owned.insert(owned.begin(), mesh->GetInstanceID());
	mesh->SetVertices(kCorners, 8);
	mesh->SetTriangles(kTriangles, 36, 0, false);
	return *mesh;
}

// Gives a loaded mesh collider a mesh when its own does not resolve, under
// one of a few scales (none, uniform, non-uniform, mirrored).
template<class T>
void PrepareCollider(T&, Transform&, int, std::vector<int>&)
{
}

template<>
void PrepareCollider<MeshCollider>(MeshCollider& collider, Transform& transform, int options, std::vector<int>& owned)
{
	static const Vector3f kScales[4] = { { 1, 1, 1 }, { 2, 2, 2 }, { 1, 3, 0.5f }, { -1, 1, 1 } };
	transform.SetLocalScale(kScales[options & 3]);
	Mesh* mesh = collider.GetSharedMesh();
	if (!mesh)
		collider.SetSharedMesh(&CubeMesh(owned));
}

// A 20 x 1 x 20 box collider at the origin for the exercised components to
// stand, land and roll on.
void MakeFloor(std::vector<int>& owned)
{
	Vorlan::GameObject& floor = ProduceTestGameObject("floor", true, owned);
	BoxCollider* ground = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
	ground->Reset();
	floor.AddComponent(ground);
	ground->SetSize(Vector3f(20, 1, 20));
}

// A loaded collider on its own or on a body, over a floor: stepped, cast
// at, overlapped, rescaled and stepped again.
template<class T>
void ExerciseCollider(std::vector<UInt8>& bytes, bool typeTree, bool onBody, std::vector<int>& owned, int options = 0)
{
	MakeFloor(owned);

	Vorlan::GameObject& go = MakeGameObject(owned);
	if (onBody)
		AddBody(go);
	T& collider = AddLoaded<T>(go, bytes, typeTree);
	PrepareCollider(collider, *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform)), options, owned);
	Step();
	RaycastHit hit;
	gManager->Raycast(Ray(Vector3f(0, 20, 0), Vector3f(0, -1, 0)), 100.0f, hit, -1);
	gManager->RaycastAll(Ray(Vector3f(-10, 5, 0), Vector3f(1, 0, 0)), 100.0f, -1);
	gManager->OverlapSphere(Vector3f(0, 5, 0), 2.0f, -1);
	gManager->SphereTest(Vector3f(0, 5, 0), 1.0f, -1);
	collider.Raycast(Ray(Vector3f(0, 5, -10), Vector3f(0, 0, 1)), 100.0f, hit);
	collider.GetBounds();
	Transform& transform = *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	transform.SetLocalScale(Vector3f(2, 0, -1));
	Step();
	transform.SetLocalScale(Vector3f(1e30f, 3, 1));
	collider.SetIsTrigger(!collider.GetIsTrigger());
	Step();
}

// The joint if it still exists (a break removes it).
Vorlan::Joint* LiveJoint(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	return object && object->IsDerivedFrom(ClassID::kJoint) ? static_cast<Vorlan::Joint*>(object) : nullptr;
}

// A loaded joint on a body below a second body: stepped, given degenerate
// frames and limits, its body switched, broken, deactivated, stepped again.
template<class T>
void ExerciseJoint(std::vector<UInt8>& bytes, bool typeTree, bool connect, std::vector<int>& owned)
{
	Vorlan::GameObject& top = ProduceTestGameObject("top", true, owned);
	static_cast<Transform*>(top.QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(0, 7, 0));
	Rigidbody& topBody = AddBody(top);
	topBody.SetIsKinematic(true);
	Vorlan::GameObject& go = MakeGameObject(owned);
	AddBody(go);
	const int id = AddLoaded<T>(go, bytes, typeTree).GetInstanceID();
	if (Vorlan::Joint* joint = LiveJoint(id); joint && connect)
		joint->SetConnectedBody(&topBody);
	Step();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	if (Vorlan::Joint* joint = LiveJoint(id))
	{
		joint->SetAxis(Vector3f(0, 0, 0));
		joint->SetAnchor(Vector3f(nan, 1, 0));
		joint->Create();
		joint->SetAnchor(Vector3f(0, 1, 0));
		joint->SetAxis(Vector3f(0, 1e30f, 0));
		joint->SetConnectedBody(static_cast<Rigidbody*>(go.QueryComponentImplementation(ClassID::kRigidbody)));
		joint->SetConnectedBody(&topBody);
	}
	Step();
	if (Vorlan::Joint* joint = LiveJoint(id))
	{
		joint->SetBreakTorque(0.0f);
		joint->SetBreakForce(0.001f);
	}
	topBody.SetIsKinematic(false);
	topBody.SetVelocity(Vector3f(0, 50, 0));
	Step();
	go.Deactivate(Vorlan::kNormalDeactivate);
	go.Activate();
	Step();
}

// A loaded character controller over a floor beside a wall and a box: moved
// into them, under gravity, teleported, rescaled, with its settings changed
// (rebuilt) and deactivated between moves.
void ExerciseController(std::vector<UInt8>& bytes, bool typeTree, std::vector<int>& owned)
{
	MakeFloor(owned);
	Vorlan::GameObject& wall = ProduceTestGameObject("wall", true, owned);
	static_cast<Transform*>(wall.QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(2, 1, 0));
	BoxCollider* wallBox = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
	wallBox->Reset();
	wall.AddComponent(wallBox);
	Vorlan::GameObject& crate = ProduceTestGameObject("crate", true, owned);
	static_cast<Transform*>(crate.QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(-2, 1, 0));
	AddBody(crate);

	Vorlan::GameObject& go = MakeGameObject(owned);
	CharacterController& controller = AddLoaded<CharacterController>(go, bytes, typeTree);
	GetTimeManager()->Update();
	controller.Move(Vector3f(0, -10, 0));
	controller.Move(Vector3f(5, 0, 0));
	controller.Move(Vector3f(-9, 0.5f, 0));
	controller.SimpleMove(Vector3f(1, 0, 1));
	controller.SimpleMove(Vector3f(1, 0, 1));
	CharacterController::UpdateControllers();
	Transform& transform = *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	transform.SetPosition(Vector3f(0, 3, 0));
	transform.SetLocalScale(Vector3f(2, 0, -1));
	controller.Move(Vector3f(1, -5, 0));
	transform.SetLocalScale(Vector3f(1e30f, 3, 1));
	controller.SetSlopeLimit(45.0f);
	controller.SetCenter(Vector3f(0, 1, 0));
	controller.SetDetectCollisions(false);
	controller.Move(Vector3f(1, -5, 0));
	Step();
	go.Deactivate(Vorlan::kNormalDeactivate);
	controller.Move(Vector3f(1, 0, 0));
	go.Activate();
	controller.SetDetectCollisions(true);
	controller.Move(Vector3f(0, -1, 0));
	Step();
}

// A loaded wheel collider, on its own or on a body, over a floor: stepped,
// driven, braked, steered, its ground hit read, rescaled, recreated.
void ExerciseWheel(std::vector<UInt8>& bytes, bool typeTree, bool onBody, std::vector<int>& owned)
{
	MakeFloor(owned);
	Vorlan::GameObject& go = MakeGameObject(owned);
	if (onBody)
		AddBody(go);
	WheelCollider& wheel = AddLoaded<WheelCollider>(go, bytes, typeTree);
	Step();
	wheel.SetMotorTorque(100.0f);
	wheel.SetSteerAngle(30.0f);
	Step();
	WheelHit hit;
	wheel.GetGroundHit(hit);
	wheel.GetRpm();
	wheel.SetBrakeTorque(1e30f);
	wheel.SetMass(std::numeric_limits<float>::quiet_NaN());
	Step();
	Transform& transform = *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	transform.SetLocalScale(Vector3f(2, 0, -1));
	Step();
	transform.SetLocalScale(Vector3f(1e30f, 3, 1));
	wheel.Create();
	Step();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 12))
		return 0;
	const int options = data[0];
	const bool typeTree = (options & kPhysicsFuzzTypeTreeReader) != 0;
	const bool onBody = (options & kPhysicsFuzzOnBody) != 0;
	std::vector<UInt8> bytes(data + 1, data + size);
	std::vector<int> owned;

	if (options & kPhysicsFuzzControllerOrWheel)
	{
		if (options & 1)
			ExerciseWheel(bytes, typeTree, onBody, owned);
		else
			ExerciseController(bytes, typeTree, owned);
	}
	else if (options & kPhysicsFuzzMeshCollider)
	{
		ExerciseCollider<MeshCollider>(bytes, typeTree, onBody, owned, options);
	}
	else if (options & kPhysicsFuzzJoint)
	{
		switch ((options & kPhysicsFuzzClassMask) % 5)
		{
		case 0: ExerciseJoint<Vorlan::HingeJoint>(bytes, typeTree, onBody, owned); break;
		case 1: ExerciseJoint<Vorlan::FixedJoint>(bytes, typeTree, onBody, owned); break;
		case 2: ExerciseJoint<Vorlan::SpringJoint>(bytes, typeTree, onBody, owned); break;
		case 3: ExerciseJoint<Vorlan::CharacterJoint>(bytes, typeTree, onBody, owned); break;
		case 4: ExerciseJoint<Vorlan::ConfigurableJoint>(bytes, typeTree, onBody, owned); break;
		}
	}
	else switch (options & kPhysicsFuzzClassMask)
	{
	case kPhysicsFuzzManager:
	{
		PhysicsManager* manager = static_cast<PhysicsManager*>(Object::Produce(ClassID::kPhysicsManager));
		Read<ClassID::kPhysicsManager>(*manager, bytes, typeTree);
		manager->AwakeFromLoad(kDidLoadFromDisk);
		DestroyObject(manager);
		AddBody(MakeGameObject(owned));
		Step();
		break;
	}
	case kPhysicsFuzzRigidbody:
	{
		Rigidbody& body = AddLoaded<Rigidbody>(MakeGameObject(owned), bytes, typeTree);
		Step();
		body.AddForce(Vector3f(1, 2, 3), NX_IMPULSE);
		body.AddExplosionForce(10.0f, Vector3f(0, 0, 0), 5.0f, 1.0f, NX_FORCE);
		Step();
		break;
	}
	case kPhysicsFuzzMaterial:
	{
		PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(ClassID::kPhysicMaterial));
		owned.push_back(material->GetInstanceID());
		Read<ClassID::kPhysicMaterial>(*material, bytes, typeTree);
		material->AwakeFromLoad(kDidLoadFromDisk);
		gManager->SetDefaultMaterial(material);
		AddBody(MakeGameObject(owned));
		Step();
		gManager->SetDefaultMaterial(nullptr);
		break;
	}
	case kPhysicsFuzzConstantForce:
	{
		Vorlan::GameObject& go = MakeGameObject(owned);
		AddBody(go);
		AddLoaded<ConstantForce>(go, bytes, typeTree);
		Step();
		break;
	}
	case kPhysicsFuzzBoxCollider: ExerciseCollider<BoxCollider>(bytes, typeTree, onBody, owned); break;
	case kPhysicsFuzzSphereCollider: ExerciseCollider<SphereCollider>(bytes, typeTree, onBody, owned); break;
	case kPhysicsFuzzCapsuleCollider: ExerciseCollider<CapsuleCollider>(bytes, typeTree, onBody, owned); break;
	case kPhysicsFuzzRaycastCollider: ExerciseCollider<RaycastCollider>(bytes, typeTree, onBody, owned); break;
	}
	for (auto it = owned.rbegin(); it != owned.rend(); ++it)
		DestroyObject(Object::IDToPointer(*it));
	return 0;
}
