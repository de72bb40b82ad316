/*
 * Runs the physics kit for the player: InitializeClass creates the SDK, cooking and both scenes,
 * and CleanupClass releases them once the live meshes have dropped their kit meshes. The manager
 * drives each fixed step in order: it snapshots the poses of interpolated bodies, simulates,
 * writes the awake bodies' poses into transforms list by list with transform-changed messages off,
 * then dispatches the contact records. DynamicUpdate then blends each frame between the snapshot
 * and the simulated pose. PhysicsService forwards the engine-wide interface to all of this, gated
 * by gPhysicsClassInitialized, so calls made before initialisation or after clean-up fall back to
 * the interface's defaults.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StartupTimes.h"

namespace
{
	// The kit's memory: the C library's, whatever the type, file and line.
	class NovodexAllocator : public NxUserAllocator
	{
	public:
		// All four entries pass through to the C library, so any block the kit resizes or frees
		// came from std::malloc.
		void* mallocDEBUG(size_t size, const char*, int) override { return std::malloc(size); }
		void* malloc(size_t size) override { return std::malloc(size); }
		void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
		void free(void* memory) override { std::free(memory); }
	};

	// The kit's messages: its warnings (206) are dropped, every other error
	// is logged with the kit's text, file and line.
	class ErrorStream : public NxUserOutputStream
	{
	public:
		void reportError(NxErrorCode code, const char* message, const char* file, int line) override
		{
			if (code == NXE_DB_WARNING)
				return;
			DebugStringToFile(message, 0, file, line, kError);
		}
		NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override
		{
			DebugStringToFile(message, 0, file, line, kAssert);
			// The violation is logged and the kit is told to continue rather than stop.
			return NX_AR_CONTINUE;
		}
		// The kit gives no location for plain prints, so this file's location is logged instead.
		void print(const char* message) override { DebugStringToFile(message, 0, __FILE__, __LINE__, kLog); }
	};

	NovodexAllocator gAllocator;
	ErrorStream gErrorStream;
	// Null before a successful InitializeClass and again after CleanupClass; the getters below
	// hand out these raw pointers unchecked.
	NxPhysicsSDK* gPhysicsSDK = nullptr;
	NxScene* gPhysicsScene = nullptr;
	// Created once and kept through RecreateScene, which replaces only the active scene.
	NxScene* gInactivePhysicsScene = nullptr;

	// The notification groups: 0 none, 1 start and end of touch, 2 also touch.
	const NxU32 kNotifyTable[3] = { 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH,
		NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH };

	// Builds the active scene, and the inactive one only if it does not exist yet, from one
	// descriptor with separate-thread simulation turned off.
	void CreateDynamicsScene()
	{
		NxSceneDesc desc;
		desc.flags &= ~NX_SF_SIMULATE_SEPARATE_THREAD;
		if (!gInactivePhysicsScene)
			gInactivePhysicsScene = gPhysicsSDK->createScene(desc);
		gPhysicsScene = gPhysicsSDK->createScene(desc);
		gPhysicsScene->setGravity(NxVec3(0, -9.81f, 0));
		// Variable timing, so the delta that FixedUpdate passes to simulate sets the step.
		gPhysicsScene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
		// Each pair of groups gets the OR of both groups' notify flags: groups 1 and 2 give start,
		// end and touch, while 0 with 0 reports nothing.
		for (int i = 0; i < 3; ++i)
			for (int j = 0; j < 3; ++j)
				gPhysicsScene->setActorGroupPairFlags(i, j, kNotifyTable[i] | kNotifyTable[j]);
		// Only the pair of group 3 with itself is kept from colliding; group 3 with any other
		// group still collides.
		gPhysicsScene->setGroupCollisionFlag(3, 3, false);
		NxMaterialDesc material;
		gPhysicsScene->createMaterial(material);
		// The same descriptor, reused with friction disabled, makes a second, friction-free
		// material.
		material.flags = NX_MF_DISABLE_FRICTION;
		gPhysicsScene->createMaterial(material);
	}

	// Between the class's initialisation and its clean-up.
	bool gPhysicsClassInitialized = false;

	// What the player reaches of the physics world. Installed for good by the
	// subsystem's registration; outside the class's initialisation (before it,
	// after the clean-up) every call answers as the interface's own bodies do.
	class PhysicsService : public PhysicsInterface
	{
	public:
		void ResetInterpolatedTransformPosition() override
		{
			// The manager is looked up on each call, because the context slot may be empty;
			// nothing happens while the class is uninitialised or no manager exists.
			if (PhysicsManager* manager = gPhysicsClassInitialized ? GetPhysicsManagerPtr() : nullptr)
				manager->ResetInterpolatedTransformPosition();
		}
		void FixedUpdate() override
		{
			if (PhysicsManager* manager = gPhysicsClassInitialized ? GetPhysicsManagerPtr() : nullptr)
				manager->FixedUpdate();
		}
		void DynamicUpdate() override
		{
			if (PhysicsManager* manager = gPhysicsClassInitialized ? GetPhysicsManagerPtr() : nullptr)
				manager->DynamicUpdate();
		}
		void RecreateScene() override
		{
			if (PhysicsManager* manager = gPhysicsClassInitialized ? GetPhysicsManagerPtr() : nullptr)
				manager->RecreateScene();
		}
		bool RaycastTest(const Ray& ray, float distance, int layerMask) override
		{
			if (!gPhysicsClassInitialized)
				return PhysicsInterface::RaycastTest(ray, distance, layerMask);
			PhysicsManager* manager = GetPhysicsManagerPtr();
			// With the class initialised but no manager present, the test also answers false.
			return manager != nullptr && manager->RaycastTest(ray, distance, layerMask);
		}
		// Answers true before initialisation and after clean-up; in between, it needs the SDK and
		// both scenes.
		bool IsAvailable() override { return gPhysicsClassInitialized ? PhysicsManager::IsAvailable() : PhysicsInterface::IsAvailable(); }
		void UpdateControllers() override
		{
			if (gPhysicsClassInitialized)
				CharacterController::UpdateControllers();
		}

		NxTriangleMesh* CreateSharedTriangleMesh(Mesh& mesh) override
		{
			if (!gPhysicsClassInitialized)
				return PhysicsInterface::CreateSharedTriangleMesh(mesh);
			// The identity matrix with kNoScaleTransform cooks the mesh in its own space, which is
			// what lets one result be shared by the mesh's colliders.
			return CreateTriangleMesh(&mesh, false, Matrix4x4f(), kNoScaleTransform).triangleMesh;
		}
		NxConvexMesh* CreateSharedConvexMesh(Mesh& mesh) override
		{
			if (!gPhysicsClassInitialized)
				return PhysicsInterface::CreateSharedConvexMesh(mesh);
			return CreateTriangleMesh(&mesh, true, Matrix4x4f(), kNoScaleTransform).convexMesh;
		}
		MemoryStream* CookMeshStream(Mesh& mesh, bool convex) override
		{
			if (!gPhysicsClassInitialized)
				return PhysicsInterface::CookMeshStream(mesh, convex);
			// Allocated here and handed to the caller, who passes it back to DeleteCookedStream to
			// free it.
			MemoryStream* stream = new MemoryStream(nullptr, 0);
			CreateTriangleMeshStream(&mesh, convex, Matrix4x4f(), kNoScaleTransform, *stream);
			return stream;
		}
		NxTriangleMesh* CreateTriangleMeshFromStream(MemoryStream& stream) override
		{
			// Also needs the SDK, since initialisation can mark the class initialised without one.
			return gPhysicsClassInitialized && gPhysicsSDK ? gPhysicsSDK->createTriangleMesh(stream) : nullptr;
		}
		NxConvexMesh* CreateConvexMeshFromStream(MemoryStream& stream) override
		{
			return gPhysicsClassInitialized && gPhysicsSDK ? gPhysicsSDK->createConvexMesh(stream) : nullptr;
		}
		void DeleteCookedStream(MemoryStream* stream) override
		{
			if (gPhysicsClassInitialized)
				delete stream;
		}
		void ReleaseTriangleMesh(NxTriangleMesh* mesh) override
		{
			if (!gPhysicsClassInitialized)
				return;
			// Wraps the single pointer in a CookedPhysicsMesh, the form ReleasePhysicsMesh takes.
			CookedPhysicsMesh cooked;
			cooked.triangleMesh = mesh;
			ReleasePhysicsMesh(cooked);
		}
		void ReleaseConvexMesh(NxConvexMesh* mesh) override
		{
			if (!gPhysicsClassInitialized)
				return;
			CookedPhysicsMesh cooked;
			cooked.convexMesh = mesh;
			ReleasePhysicsMesh(cooked);
		}
	};
	// The single instance for the process; GetPhysicsService returns it.
	PhysicsService gPhysicsService;

	// Switches the transform-changed message on or off for each listed class ID in the game-object
	// message handler.
	void ApplyToTransformClasses(const std::vector<int>& classes, bool enable)
	{
		MessageHandler& handler = Vorlan::GameObject::GetMessageHandler();
		for (int classID : classes)
			handler.SetMessageEnabled(classID, kTransformChanged.messageID, enable);
	}
}

NxPhysicsSDK* GetDynamicsSDK() { return gPhysicsSDK; }
NxScene* GetDynamicsScene() { return gPhysicsScene; }
NxScene* GetInactiveDynamicsScene() { return gInactivePhysicsScene; }

// Dereferences the context slot without a check; use GetPhysicsManagerPtr where the manager may be
// absent.
PhysicsManager& GetPhysicsManager()
{
	return *static_cast<PhysicsManager*>(GetManagerFromContext(ManagerContext::kPhysicsManager));
}

PhysicsManager* GetPhysicsManagerPtr()
{
	return static_cast<PhysicsManager*>(GetManagerPtrFromContext(ManagerContext::kPhysicsManager));
}

PhysicsInterface& GetPhysicsService()
{
	return gPhysicsService;
}

// The flag is set before the SDK is tried, so the service forwards calls even when creation fails.
// A repeated call while an SDK is alive does nothing more.
void PhysicsManager::InitializeClass()
{
	ScopedStartupPhase phase(kStartupPhysics);
	// Lets files saved with the misspelled field name load into m_BounceThreshold.
	SafeBinaryRead::RegisterAllowNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
	gPhysicsClassInitialized = true;
	if (gPhysicsSDK)
		return;
	NxPhysicsSDKDesc desc;
	desc.hwPageSize = 65536;
	desc.hwPageMax = 256;
	desc.hwConvexMax = 2048;
	desc.flags = 0;
	// On failure the kit reports through gErrorStream and the SDK stays null, so IsAvailable
	// answers false.
	gPhysicsSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &gAllocator, &gErrorStream, desc);
	if (!gPhysicsSDK)
	{
		ErrorString("Couldn't load physics");
		return;
	}
	// A cooking failure is logged, but the scenes are still created.
	if (!NxInitCooking(nullptr, &gErrorStream))
		ErrorString("Couldn't load physics ");
	CreateDynamicsScene();
}

void PhysicsManager::CleanupClass()
{
	// Without an SDK there is nothing to release, and only the flag is cleared.
	if (!gPhysicsSDK)
	{
		gPhysicsClassInitialized = false;
		return;
	}
	// Both scenes go before the SDK itself is released.
	gPhysicsSDK->releaseScene(*gPhysicsScene);
	gPhysicsSDK->releaseScene(*gInactivePhysicsScene);
	// The meshes still alive let go of their kit meshes, which go with the SDK.
	std::vector<Object*> meshes;
	Object::FindObjectsOfType(ClassID::kMesh, &meshes);
	for (Object* mesh : meshes)
		static_cast<Mesh*>(mesh)->ReleaseSharedPhysicsMeshes();
	// Cleared only after the meshes let go, so any release made through the service during that
	// loop still reaches ReleasePhysicsMesh.
	gPhysicsClassInitialized = false;
	gPhysicsSDK->release();
	gPhysicsSDK = nullptr;
	gPhysicsScene = nullptr;
	gInactivePhysicsScene = nullptr;
}

bool PhysicsManager::IsAvailable()
{
	return gPhysicsSDK && gPhysicsScene && gInactivePhysicsScene;
}

// The skin width is reset to 0.01 whenever a manager is made or Reset; a loaded value replaces it
// in Transfer.
PhysicsManager::PhysicsManager(ObjectCreationMode mode)
: GlobalGameManager(mode), m_Gravity(0.0f, -9.81f, 0.0f)
{
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
	// Installs the reports only if a scene exists; RecreateScene installs them again on the new
	// scene.
	CreateReports();
	// Every collider class, then Rigidbody: their handlers would set the kit
	// poses again while the manager writes them.
	Object::FindAllDerivedClasses(ClassID::kCollider, &m_TransformMessageClasses, true);
	m_TransformMessageClasses.push_back(ClassID::kRigidbody);
}

PhysicsManager::~PhysicsManager()
{
	// The scene reports to another manager's objects, or to none.
	if (gPhysicsScene && gPhysicsScene->getUserContactReport() == &m_Reports)
	{
		gPhysicsScene->setUserContactReport(nullptr);
		gPhysicsScene->setUserTriggerReport(nullptr);
		gPhysicsScene->setUserNotify(nullptr);
	}
}

// Restores gravity, the iteration count and the skin width only. The restored gravity reaches the
// scene only through AwakeFromLoad or SetGravity.
void PhysicsManager::Reset()
{
	Super::Reset();
	m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
	m_SolverIterationCount = 6;
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
}

void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// A stored gravity the scene cannot take (not finite) becomes the one it has.
	if (gPhysicsScene && NxIsFinite(m_Gravity))
		gPhysicsScene->setGravity(NxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
	else if (gPhysicsScene)
		gPhysicsScene->getGravity(m_Gravity);
	// Only the manager held in the context slot sets the scene's default material, so any other
	// loaded manager leaves it alone.
	if (GetManagerPtrFromContext(ManagerContext::kPhysicsManager) == this)
		SetupDefaultMaterial();
}

// Resolves the PPtr into the cached raw pointer. With no material set, scene material 0 is reset
// to a static and dynamic friction of 0.6.
void PhysicsManager::SetupDefaultMaterial()
{
	m_CachedDefaultMaterial = m_DefaultMaterial;
	if (!gPhysicsScene)
		return;
	if (m_CachedDefaultMaterial)
		m_CachedDefaultMaterial->CopyMaterialToDefault();
	else
	{
		NxMaterialDesc desc;
		desc.dynamicFriction = 0.6f;
		desc.staticFriction = 0.6f;
		gPhysicsScene->getMaterialFromIndex(0)->loadFromDesc(desc);
	}
}

// Stores the material, applies it at once and marks the manager dirty so the change is saved.
void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material)
{
	m_DefaultMaterial = material;
	SetupDefaultMaterial();
	SetDirty();
}

void PhysicsManager::CreateReports()
{
	if (gPhysicsScene)
		m_Reports.Install(*gPhysicsScene);
}

// Settings.

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
	// The scene takes only finite gravity: anything else leaves the gravity
	// it has, which the manager keeps answering (SimpleMove falls by it).
	if (!NxIsFinite(gravity))
		return;
	m_Gravity = gravity;
	if (gPhysicsScene)
		gPhysicsScene->setGravity(NxVec3(gravity.x, gravity.y, gravity.z));
	SetDirty();
}

// Answers 0 without an SDK, as do the other kit-held getters.
float PhysicsManager::GetMinPenetrationForPenalty() const
{
	return gPhysicsSDK ? gPhysicsSDK->getParameter(NX_SKIN_WIDTH) : 0.0f;
}

void PhysicsManager::SetMinPenetrationForPenalty(float value)
{
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_SKIN_WIDTH, value);
	SetDirty();
}

float PhysicsManager::GetBounceThreshold() const
{
	// The kit holds this setting negated: setting 2 stores -2, and the getter reads it back as 2.
	return gPhysicsSDK ? -gPhysicsSDK->getParameter(NX_BOUNCE_THRESHOLD) : 0.0f;
}

void PhysicsManager::SetBounceThreshold(float value)
{
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_BOUNCE_THRESHOLD, -value);
	SetDirty();
}

float PhysicsManager::GetSleepVelocity() const
{
	// Held squared: setting 0.15 stores 0.0225, and the square root reads it back as 0.15.
	return gPhysicsSDK ? std::sqrt(gPhysicsSDK->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)) : 0.0f;
}

void PhysicsManager::SetSleepVelocity(float value)
{
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, value * value);
	SetDirty();
}

float PhysicsManager::GetSleepAngularVelocity() const
{
	return gPhysicsSDK ? std::sqrt(gPhysicsSDK->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)) : 0.0f;
}

void PhysicsManager::SetSleepAngularVelocity(float value)
{
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, value * value);
	SetDirty();
}

float PhysicsManager::GetMaxAngularVelocity() const
{
	return gPhysicsSDK ? gPhysicsSDK->getParameter(NX_MAX_ANGULAR_VELOCITY) : 0.0f;
}

void PhysicsManager::SetMaxAngularVelocity(float value)
{
	if (gPhysicsSDK)
		gPhysicsSDK->setParameter(NX_MAX_ANGULAR_VELOCITY, value);
	SetDirty();
}

void PhysicsManager::SetSolverIterationCount(int count)
{
	// For example, 0 becomes 1 and 250 becomes 100.
	m_SolverIterationCount = std::clamp(count, 1, 100);
	SetDirty();
}

void PhysicsManager::AddBody(int depth, ListNode<Rigidbody*>& node)
{
	if (depth >= kMaxSortedDepth - 1)
	{
		ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
		depth = kMaxSortedDepth - 1;
	}
	// A negative depth goes to list 0 without an error.
	m_SortedBodies[std::max(depth, 0)].push_back(node);
}

// The step and interpolation.

void PhysicsManager::EnableTransformMessages(bool enable)
{
	ApplyToTransformClasses(m_TransformMessageClasses, enable);
}

void PhysicsManager::FixedUpdate()
{
	// Without an active scene, no step runs, and the nodes keep their disabled state.
	if (!gPhysicsScene)
		return;
	// Every node is re-enabled, and interpolating ones snapshot their pose before the step;
	// DynamicUpdate blends from this snapshot. Extrapolating nodes are only re-enabled.
	for (ListNode_& n : m_InterpolationList)
	{
		InterpolationNode& node = *static_cast<ListNode<InterpolationNode*>&>(n).GetData();
		node.disabled = 0;
		if (node.body->GetInterpolation() == kInterpolate)
		{
			node.position = node.body->GetPosition();
			node.rotation = node.body->GetRotation();
		}
	}

	TimeManager* time = GetTimeManager();
	// Without a time manager, the step is 0.02 seconds.
	gPhysicsScene->simulate(time ? time->GetFixedDeltaTime() : 0.02f);
	gPhysicsScene->flushStream();
	// Blocks until the rigid-body results are in, so the poses read below belong to this step.
	gPhysicsScene->fetchResults(NX_RIGID_BODY_FINISHED, true);

	// Parents first, so that a child's world pose is written last.
	EnableTransformMessages(false);
	for (List& bodies : m_SortedBodies)
		for (ListNode_& n : bodies)
		{
			Rigidbody& body = *static_cast<ListNode<Rigidbody*>&>(n).GetData();
			NxActor* actor = body.GetActor();
			// Bodies without an actor, asleep or transform-driven keep the transform they already
			// have.
			if (!actor || actor->isSleeping() || body.IsTransformDriven())
				continue;
			const NxMat34 pose = actor->getGlobalPose();
			NxQuat rotation;
			pose.M.toQuat(rotation);
			if (Transform* transform = body.GetTransformPtr())
				transform->SetPositionAndRotationSafe(pose.t, rotation);
		}
	// Messages are switched on again before the records are dispatched.
	EnableTransformMessages(true);

	m_Reports.Dispatch();
}

void PhysicsManager::DynamicUpdate()
{
	TimeManager* time = GetTimeManager();
	if (!time || m_InterpolationList.empty())
		return;
	EnableTransformMessages(false);
	const float fixedDelta = time->GetFixedDeltaTime();
	const float elapsed = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime());
	// t is the share of the fixed step elapsed since the last fixed time. For example, a fixed
	// delta of 0.02 with 0.005 elapsed gives t = 0.25, a blend of 75% snapshot and 25% simulated
	// pose. A zero fixed delta uses t = 1.
	const float t = fixedDelta > 0.0f ? std::clamp(elapsed / fixedDelta, 0.0f, 1.0f) : 1.0f;
	for (ListNode_& n : m_InterpolationList)
	{
		InterpolationNode& node = *static_cast<ListNode<InterpolationNode*>&>(n).GetData();
		Rigidbody& body = *node.body;
		// Nodes still disabled since their creation or the last reset, and bodies that are asleep
		// or have no actor, keep their transforms.
		if (node.disabled || !body.GetActor() || body.IsSleeping())
			continue;
		Vector3f position;
		Quaternionf rotation;
		switch (body.GetInterpolation())
		{
		case kInterpolate:
			position = node.position * (1.0f - t) + body.GetPosition() * t;
			rotation = Slerp(node.rotation, body.GetRotation(), t);
			break;
		case kExtrapolate:
			// Extrapolation uses the elapsed time unclamped, moving forward from the simulated
			// pose along the linear and angular velocities.
			position = body.GetPosition() + body.GetVelocity() * elapsed;
			rotation = AngularVelocityToQuaternion(body.GetAngularVelocity(), elapsed) * body.GetRotation();
			break;
		default:
			// Any other interpolation mode leaves the transform untouched.
			continue;
		}
		if (Transform* transform = body.GetTransformPtr())
			transform->SetPositionAndRotationSafe(position, rotation);
	}
	EnableTransformMessages(true);
}

// Unlike DynamicUpdate, this ignores the disabled flag. It writes without notification, so no
// transform-changed messages go out.
void PhysicsManager::ResetInterpolatedTransformPosition()
{
	for (ListNode_& n : m_InterpolationList)
	{
		InterpolationNode& node = *static_cast<ListNode<InterpolationNode*>&>(n).GetData();
		Rigidbody& body = *node.body;
		if (!body.GetActor() || body.IsSleeping())
			continue;
		if (Transform* transform = body.GetTransformPtr())
			transform->SetPositionAndRotationSafeWithoutNotification(body.GetPosition(), body.GetRotation());
	}
}

// Rotation by the angle |w|*dt about w's axis, with sin(half angle)/|w| scaling w into the vector
// part. For example, w = (0, pi, 0) and dt = 1 give vector part (0, 1, 0) and scalar 0, a half
// turn about y.
Quaternionf AngularVelocityToQuaternion(const Vector3f& w, float dt)
{
	const float length = Magnitude(w);
	if (length <= Vector3f::epsilon)
		return Quaternionf::identity();
	const float half = length * dt * 0.5f;
	const float s = std::sin(half) / length;
	return NormalizeSafe(Quaternionf(w.x * s, w.y * s, w.z * s, std::cos(half)));
}

void PhysicsManager::RecreateScene()
{
	// Returns early unless the active scene holds no actors, static shapes or joints.
	if (!gPhysicsScene || gPhysicsScene->getNbActors() != 0 || gPhysicsScene->getNbStaticShapes() != 0 || gPhysicsScene->getNbJoints() != 0)
		return;
	// Kit materials belong to the scene, so each physic material saves its settings into a
	// descriptor before the scene goes, then rebuilds from that descriptor in the new scene,
	// matched by index.
	std::vector<Object*> materials;
	Object::FindObjectsOfType(ClassID::kPhysicMaterial, &materials);
	std::vector<NxMaterialDesc> saved(materials.size());
	for (size_t i = 0; i < materials.size(); ++i)
		static_cast<PhysicMaterial*>(materials[i])->ReleaseKitMaterial(saved[i]);

	gPhysicsSDK->releaseScene(*gPhysicsScene);
	gPhysicsScene = nullptr;
	// The inactive scene is kept, because CreateDynamicsScene only makes it when it is missing.
	CreateDynamicsScene();
	CreateReports();

	for (size_t i = 0; i < materials.size(); ++i)
	{
		PhysicMaterial& material = *static_cast<PhysicMaterial*>(materials[i]);
		material.RecreateKitMaterial(saved[i]);
		material.AwakeFromLoad(kDefaultAwakeFromLoad);
	}
	// Reloading pushes gravity and, for the context's manager, the default material into the new
	// scene.
	AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Queries.

namespace
{
	float KitDistance(float distance)
	{
		// Only +infinity becomes NX_MAX_REAL; every other distance passes through unchanged.
		return std::isinf(distance) && distance > 0.0f ? NX_MAX_REAL : distance;
	}

	NxRay KitRay(const Ray& ray)
	{
		return NxRay(ray.GetOrigin(), ray.GetDirection());
	}

	class RaycastCollector : public NxUserRaycastReport
	{
	public:
		explicit RaycastCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
		// Each hit is converted and appended in callback order; returning true asks the kit for
		// further hits.
		bool onHit(const NxRaycastHit& kitHit) override
		{
			RaycastHit hit;
			NxToRaycastHit(kitHit, hit);
			m_Hits.push_back(hit);
			return true;
		}

	private:
		std::vector<RaycastHit>& m_Hits;
	};

	// The shapes the kit lists by bounds, kept when their own exact test meets the sphere.
	class CollideShapesReport : public NxUserEntityReport<NxShape*>
	{
	public:
		CollideShapesReport(const NxSphere& sphere, std::vector<Collider*>& list) : m_Sphere(sphere), m_List(list) {}
		bool onEvent(NxU32 count, NxShape** shapes) override
		{
			m_List.reserve(m_List.size() + count);
			for (NxU32 i = 0; i < count; ++i)
				if (shapes[i]->checkOverlapSphere(m_Sphere))
					m_List.push_back(static_cast<Collider*>(shapes[i]->userData));
			return true;
		}

	private:
		NxSphere m_Sphere;
		std::vector<Collider*>& m_List;
	};
}

bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask)
{
	if (!gPhysicsScene)
		return false;
	NxRaycastHit kitHit;
	// The layer mask is reinterpreted as the kit's group bits, so -1 selects every layer.
	if (!gPhysicsScene->raycastClosestShape(KitRay(ray), NX_ALL_SHAPES, kitHit, static_cast<NxU32>(layerMask), KitDistance(distance), 0xffffffff))
		return false;
	NxToRaycastHit(kitHit, hit);
	return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float distance, int layerMask)
{
	// The result lives in a member cleared on each call, and it stays empty when there is no
	// scene.
	m_RaycastAllHits.clear();
	if (gPhysicsScene)
	{
		RaycastCollector collector(m_RaycastAllHits);
		gPhysicsScene->raycastAllShapes(KitRay(ray), collector, NX_ALL_SHAPES, static_cast<NxU32>(layerMask), KitDistance(distance), 0xffffffff);
	}
	return m_RaycastAllHits;
}

bool PhysicsManager::RaycastTest(const Ray& ray, float distance, int layerMask)
{
	// Reports only whether any shape is hit, with no hit data.
	return gPhysicsScene && gPhysicsScene->raycastAnyShape(KitRay(ray), NX_ALL_SHAPES, static_cast<NxU32>(layerMask), KitDistance(distance));
}

bool PhysicsManager::SphereTest(const Vector3f& center, float radius, int layerMask)
{
	return gPhysicsScene && gPhysicsScene->checkOverlapSphere(NxSphere(center, radius), NX_ALL_SHAPES, static_cast<NxU32>(layerMask));
}

bool PhysicsManager::CapsuleTest(const Vector3f& start, const Vector3f& end, float radius, int layerMask)
{
	return gPhysicsScene && gPhysicsScene->checkOverlapCapsule(NxCapsule(NxSegment(start, end), radius), NX_ALL_SHAPES, static_cast<NxU32>(layerMask));
}

const std::vector<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& center, float radius, int layerMask)
{
	m_OverlapResults.clear();
	if (gPhysicsScene)
	{
		const NxSphere sphere(center, radius);
		CollideShapesReport report(sphere, m_OverlapResults);
		// The kit's candidates are filtered by CollideShapesReport's exact overlap test before
		// they are kept.
		gPhysicsScene->overlapSphereShapes(sphere, NX_ALL_SHAPES, 0, nullptr, &report, static_cast<NxU32>(layerMask), false);
	}
	return m_OverlapResults;
}

void PhysicsManager::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
	if (!a.GetShape() || !b.GetShape() || !gPhysicsScene)
	{
		ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
		return;
	}
	// Sets the pair's flags outright, so clearing writes 0.
	gPhysicsScene->setShapePairFlags(*a.GetShape(), *b.GetShape(), ignore ? NX_IGNORE_PAIR : 0);
}

// Generates the serialization entry points from the Transfer template in the header.
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)
