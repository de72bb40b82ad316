// Feeds a particle emitter's stored bytes (an ellipsoid or a mesh emitter)
// and a particle animator's to the streamed reader or the type-tree reader,
// in either byte order, then runs them as the player does: both on one game
// object, woken as loaded from a file, updated a few frames (emitting,
// aging, moving, autodestructing), the particles read back and written
// again, and destroyed. Whatever the settings (any rates, energies, sizes,
// velocities, NaN and infinities among them), the emitter keeps at most
// 16250 particles, and nothing is read or written outside its arrays.
//
// Input: byte 0 holds the options below, bytes 1-4 the emitter record's
// length (little-endian), then the emitter record and the animator record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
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
};

// A quad of two triangles with normals; lives as long as the process.
Mesh* gMesh = nullptr;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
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
	if (size < 5 || size > (1u << 16))
		return 0;
	const int options = data[0];
	const size_t emitterLength = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8 | static_cast<size_t>(data[3]) << 16 |
		static_cast<size_t>(data[4]) << 24;
	if (emitterLength > size - 5)
		return 0;
	std::vector<UInt8> emitterBytes(data + 5, data + 5 + emitterLength);
	std::vector<UInt8> animatorBytes(data + 5 + emitterLength, data + size);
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
	go->AddComponent(emitter);
	go->AddComponent(animator);
	emitter->AwakeFromLoad(kDidLoadFromDisk);
	animator->AwakeFromLoad(kDidLoadFromDisk);

	TimeManager& time = *GetTimeManager();
	for (int frame = 0; frame < 3 && Object::IDToPointer(goID) != nullptr; ++frame)
	{
		time.Update();
		ParticleEmitter::UpdateAllParticleSystems();
		if (emitter->GetParticleCount() > kMaxParticleCount)
			std::abort();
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
