// Feeds a particle emitter's stored bytes (an ellipsoid or a mesh emitter),
// a particle animator's, a particle renderer's and a world particle
// collider's to the streamed reader or the type-tree reader, in either byte
// order, then runs them as the player does: all on one game object above a
// physics floor, woken as loaded from a file, updated a few frames
// (emitting, aging, moving, bouncing off the floor, autodestructing), drawn
// headless (on a device over a GL that does nothing, through a perspective
// camera) with their bounds asked, the particles read back and written
// again, and destroyed. Whatever the settings (any rates, energies, sizes,
// velocities, modes, tiles, curves, NaN and infinities among them), the
// emitter keeps at most 16250 particles, and nothing is read or written
// outside its arrays or the vertex buffer's chunk.
//
// Input: byte 0 holds the options below, bytes 1-12 the emitter's, the
// animator's and the renderer's record lengths (4 bytes each,
// little-endian), then the four records (the collider's runs to the end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fuzz/NullDeviceFuzzSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
enum Options
{
	kTypeTreeEmitter = 1,
	kTypeTreeAnimator = 2,
	kSwapped = 4,
	kMeshEmitter = 8,
	kLocalSpace = 16,
	kTypeTreeRenderer = 32,
	kTypeTreeCollider = 64,
};

ChannelShaders gShaders;

// A quad of two triangles with normals; lives as long as the process.
Mesh* gMesh = nullptr;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelOverNullDevice();
		gShaders.shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		gShaders.Read(kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0);
		Service<ShaderInterface>::Install(&gShaders);
		ManagerContext& context = GetManagerContext();
		TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		time->SetCaptureFramerate(30);
		context.m_Managers[ManagerContext::kTimeManager] = time;
		context.m_Managers[ManagerContext::kDelayedCallManager] = Object::Produce(ClassID::kDelayedCallManager);
		gMesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		const Vector3f vertices[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
		const Vector3f normals[] = { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } };
		const UInt32 indices[] = { 0, 1, 2, 0, 2, 3 };
		gMesh->SetVertices(vertices, 4);
		gMesh->SetNormals(normals, 4);
		gMesh->SetTriangles(indices, 6, 0, false);
		GeneratedTypeTree<ClassID::kEllipsoidParticleEmitter>();
		GeneratedTypeTree<ClassID::kMeshParticleEmitter>();
		GeneratedTypeTree<ClassID::kParticleAnimator>();
		GeneratedTypeTree<ClassID::kParticleRenderer>();
		GeneratedTypeTree<ClassID::kWorldParticleCollider>();

		// The physics world with a floor whose top is y = 0, and a camera
		// above it looking down at the systems.
		PhysicsManager* physics = static_cast<PhysicsManager*>(Object::Produce(ClassID::kPhysicsManager));
		context.m_Managers[ManagerContext::kPhysicsManager] = physics;
		physics->AwakeFromLoad(kDefaultAwakeFromLoad);
		Vorlan::GameObject* floor = CreateGameObject("Floor", "Transform", nullptr);
		static_cast<Transform*>(floor->QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(0, -0.5F, 0));
		BoxCollider* box = static_cast<BoxCollider*>(Object::Produce(ClassID::kBoxCollider));
		box->Reset();
		floor->AddComponent(box);
		box->AwakeFromLoad(kDefaultAwakeFromLoad);
		box->SetSize(Vector3f(100, 1, 100));
		RenderManager* renderManager = static_cast<RenderManager*>(Object::Produce(ClassID::kRenderManager));
		context.m_Managers[ManagerContext::kRenderManager] = renderManager;
		renderManager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
		Vorlan::GameObject* eye = CreateGameObject("Camera", "Transform", "Camera", nullptr);
		static_cast<Transform*>(eye->QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(0, 2, -10));
		renderManager->SetCurrentCamera(static_cast<Camera*>(eye->QueryComponentImplementation(ClassID::kCamera)));
		return true;
	}();
	(void)initialized;
}

void Read(Object& object, const TypeTree& tree, std::vector<UInt8>& bytes, bool typeTree, bool swapped)
{
	if (typeTree)
		SafeReadObject(object, tree, bytes, swapped);
	else
		StreamedReadObject(object, bytes, swapped);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	const size_t kHeader = 13;
	if (size < kHeader || size > (1u << 16))
		return 0;
	const int options = data[0];
	size_t lengths[3];
	size_t total = 0;
	for (int r = 0; r < 3; ++r)
	{
		const uint8_t* length = data + 1 + 4 * r;
		lengths[r] = static_cast<size_t>(length[0]) | static_cast<size_t>(length[1]) << 8 | static_cast<size_t>(length[2]) << 16 | static_cast<size_t>(length[3]) << 24;
		if (lengths[r] > size - kHeader - total)
			return 0;
		total += lengths[r];
	}
	const uint8_t* cursor = data + kHeader;
	std::vector<UInt8> emitterBytes(cursor, cursor + lengths[0]);
	cursor += lengths[0];
	std::vector<UInt8> animatorBytes(cursor, cursor + lengths[1]);
	cursor += lengths[1];
	std::vector<UInt8> rendererBytes(cursor, cursor + lengths[2]);
	cursor += lengths[2];
	std::vector<UInt8> colliderBytes(cursor, data + size);
	const bool swapped = (options & kSwapped) != 0;

	Vorlan::GameObject* go = CreateGameObject("Fuzz", "Transform", nullptr);
	const int goID = go->GetInstanceID();
	if ((options & kLocalSpace) != 0)
		static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform))->SetLocalScale(Vector3f(2, 1, 0.5F));
	const int emitterClass = (options & kMeshEmitter) != 0 ? ClassID::kMeshParticleEmitter : ClassID::kEllipsoidParticleEmitter;
	ParticleEmitter* emitter = static_cast<ParticleEmitter*>(Object::Produce(emitterClass));
	emitter->Reset();
	const TypeTree& emitterTree =
		emitterClass == ClassID::kMeshParticleEmitter ? GeneratedTypeTree<ClassID::kMeshParticleEmitter>() : GeneratedTypeTree<ClassID::kEllipsoidParticleEmitter>();
	Read(*emitter, emitterTree, emitterBytes, (options & kTypeTreeEmitter) != 0, swapped);
	emitter->SetGameObject(nullptr);
	if (emitterClass == ClassID::kMeshParticleEmitter)
		static_cast<MeshParticleEmitter*>(emitter)->SetMesh(gMesh);
	ParticleAnimator* animator = static_cast<ParticleAnimator*>(Object::Produce(ClassID::kParticleAnimator));
	Read(*animator, GeneratedTypeTree<ClassID::kParticleAnimator>(), animatorBytes, (options & kTypeTreeAnimator) != 0, swapped);
	animator->SetGameObject(nullptr);
	ParticleRenderer* renderer = static_cast<ParticleRenderer*>(Object::Produce(ClassID::kParticleRenderer));
	renderer->Reset();
	Read(*renderer, GeneratedTypeTree<ClassID::kParticleRenderer>(), rendererBytes, (options & kTypeTreeRenderer) != 0, swapped);
	renderer->SetGameObject(nullptr);
	renderer->SetMaterialArray(std::vector<PPtr<Vorlan::Material>>(1));
	WorldParticleCollider* collider = static_cast<WorldParticleCollider*>(Object::Produce(ClassID::kWorldParticleCollider));
	collider->Reset();
	Read(*collider, GeneratedTypeTree<ClassID::kWorldParticleCollider>(), colliderBytes, (options & kTypeTreeCollider) != 0, swapped);
	collider->SetGameObject(nullptr);
	go->AddComponent(emitter);
	go->AddComponent(animator);
	go->AddComponent(renderer);
	go->AddComponent(collider);
	emitter->AwakeFromLoad(kDidLoadFromDisk);
	animator->AwakeFromLoad(kDidLoadFromDisk);
	renderer->AwakeFromLoad(kDidLoadFromDisk);
	collider->AwakeFromLoad(kDidLoadFromDisk);

	TimeManager& time = *GetTimeManager();
	for (int frame = 0; frame < 3 && Object::IDToPointer(goID) != nullptr; ++frame)
	{
		time.Update();
		ParticleEmitter::UpdateAllParticleSystems();
		if (emitter->GetParticleCount() > kMaxParticleCount)
			std::abort();
		Renderer::UpdateAllRenderers();
		renderer->Render(0);
		AABB bounds;
		renderer->GetWorldAABB(bounds);
		renderer->GetLocalAABB(bounds);
		// The particles as scripts see them, written back.
		std::vector<SimpleParticle> records(static_cast<size_t>(emitter->GetParticleCount()));
		emitter->ReadParticles(records.data(), 0, static_cast<int>(records.size()));
		emitter->WriteParticles(records.data(), static_cast<int>(records.size()));
		emitter->Emit(static_cast<int>(data[size - 1]) - 128);
		GetDelayedCallManager()->Update(DelayedCallManager::kPassFrame);
	}
	if (Object::IDToPointer(goID) != nullptr)
		DestroyObject(go);
	return 0;
}
