/*
 * Holds a table of global parameters plus the scenes and meshes it creates, each kept in its own
 * vector and deleted only through the matching release call or the destructor. NxCreatePhysicsSDK
 * is the only way to build the object, since the constructor is private. It checks the version and
 * the descriptor first and returns null on either failure. Meshes come from cooked streams through
 * Keep and leave through Release, which refuses any mesh whose reference count is not zero. For
 * that reason the destructor releases scenes before meshes.
 */
#include "External/PhysicsKit/NxPhysicsSDK.h"
#include <algorithm>
#include "External/PhysicsKit/KitBullet.h"

NxPhysicsSDK::NxPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* output)
: m_Allocator(allocator), m_Output(output)
{
	// Every parameter not set below starts at 0. The two sleep velocities are stored squared, so
	// 0.15 is held as 0.0225.
	std::fill(std::begin(m_Parameters), std::end(m_Parameters), 0.0f);
	m_Parameters[NX_SKIN_WIDTH] = 0.025f;
	m_Parameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
	m_Parameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
	m_Parameters[NX_BOUNCE_THRESHOLD] = -2.0f;
	m_Parameters[NX_DYN_FRICT_SCALING] = 1.0f;
	m_Parameters[NX_STA_FRICT_SCALING] = 1.0f;
	m_Parameters[NX_MAX_ANGULAR_VELOCITY] = 7.0f;
	InstallKitBulletHooks();
}

NxPhysicsSDK::~NxPhysicsSDK()
{
	// releaseScene erases the scene it is given, so each pass shrinks the vector by one until it
	// is empty.
	while (!m_Scenes.empty())
		releaseScene(*m_Scenes.back());
	while (!m_TriangleMeshes.empty())
		releaseTriangleMesh(*m_TriangleMeshes.back());
	while (!m_ConvexMeshes.empty())
		releaseConvexMesh(*m_ConvexMeshes.back());
}

namespace
{
// Only a non-null mesh is recorded, which makes the SDK its owner. A failed read returns null, and
// that null reaches the caller without being stored.
template<class T>
T* Keep(T* mesh, std::vector<T*>& meshes)
{
	if (mesh)
		meshes.push_back(mesh);
	return mesh;
}

// Releases a mesh of this SDK that no shape uses; anything else is refused.
template<class T>
void Release(const NxPhysicsSDK& sdk, T& mesh, std::vector<T*>& meshes)
{
	// A mesh that is not in this SDK's list is ignored without any error report, whereas
	// releaseScene reports that case.
	const auto found = std::find(meshes.begin(), meshes.end(), &mesh);
	if (found == meshes.end())
		return;
	if (mesh.getReferenceCount() != 0)
	{
		sdk.reportError(NXE_INVALID_OPERATION, "NxPhysicsSDK: a mesh still used by a shape is not released", __FILE__, __LINE__);
		return;
	}
	meshes.erase(found);
	delete &mesh;
}
}

NxTriangleMesh* NxPhysicsSDK::createTriangleMesh(const NxStream& stream) { return Keep(NxTriangleMesh::read(stream), m_TriangleMeshes); }
void NxPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh) { Release(*this, mesh, m_TriangleMeshes); }
NxConvexMesh* NxPhysicsSDK::createConvexMesh(const NxStream& stream) { return Keep(NxConvexMesh::read(stream), m_ConvexMeshes); }
void NxPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh) { Release(*this, mesh, m_ConvexMeshes); }

// errorCode is cleared first, so a caller sees 0 on success. The mask keeps the upper 16 bits, so
// for example 0x02080100 and 0x02080300 are accepted as the same interface.
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream, const NxPhysicsSDKDesc& desc, int* errorCode)
{
	if (errorCode)
		*errorCode = 0;
	// Versions of the same major and minor number share this interface.
	if ((sdkVersion & 0xffff0000u) != (NX_PHYSICS_SDK_VERSION & 0xffff0000u))
	{
		if (errorCode)
			*errorCode = 1;
		if (outputStream)
			outputStream->reportError(NXE_INVALID_PARAMETER, "NxCreatePhysicsSDK: unsupported kit version", __FILE__, __LINE__);
		return nullptr;
	}
	// An invalid descriptor only sets errorCode to 2; nothing is written to the output stream.
	if (!desc.isValid())
	{
		if (errorCode)
			*errorCode = 2;
		return nullptr;
	}
	return new NxPhysicsSDK(allocator, outputStream);
}

void NxPhysicsSDK::release()
{
	delete this;
}

void NxPhysicsSDK::reportError(NxErrorCode code, const char* message, const char* file, int line) const
{
	if (m_Output)
		m_Output->reportError(code, message, file, line);
}

bool NxPhysicsSDK::setParameter(NxParameter parameter, NxReal value)
{
	// The cast to unsigned turns a negative enum value into a large number, so it fails the same
	// bound check as an index past the end.
	if (static_cast<unsigned>(parameter) >= NX_PARAMS_NUM_VALUES || !NxIsFinite(value))
	{
		reportError(NXE_INVALID_PARAMETER, "NxPhysicsSDK::setParameter: unknown parameter or non-finite value", __FILE__, __LINE__);
		return false;
	}
	m_Parameters[parameter] = value;
	// Bodies that follow the default sleep velocities take the new ones.
	if (parameter == NX_DEFAULT_SLEEP_LIN_VEL_SQUARED || parameter == NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)
		for (NxScene* scene : m_Scenes)
			for (NxU32 i = 0; i < scene->getNbActors(); ++i)
				if (NxActor* actor = scene->getActors()[i]; actor->isDynamic())
					actor->applySleepThresholds();
	return true;
}

NxReal NxPhysicsSDK::getParameter(NxParameter parameter) const
{
	// An unknown index reads as 0 instead of going out of bounds. This matches setParameter's
	// check.
	return static_cast<unsigned>(parameter) < NX_PARAMS_NUM_VALUES ? m_Parameters[parameter] : 0.0f;
}

NxScene* NxPhysicsSDK::createScene(const NxSceneDesc& desc)
{
	if (!desc.isValid())
	{
		reportError(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createScene: invalid scene descriptor", __FILE__, __LINE__);
		return nullptr;
	}
	NxScene* scene = new NxScene(this, desc);
	// The scene is listed here so that releaseScene and the destructor can find and delete it.
	m_Scenes.push_back(scene);
	return scene;
}

void NxPhysicsSDK::releaseScene(NxScene& scene)
{
	auto it = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
	if (it == m_Scenes.end())
	{
		reportError(NXE_INVALID_OPERATION, "NxPhysicsSDK::releaseScene: not a scene of this kit", __FILE__, __LINE__);
		return;
	}
	m_Scenes.erase(it);
	delete &scene;
}

// Cooking keeps no state: this always reports success, and NxCloseCooking does nothing.
bool NxInitCooking(NxUserAllocator*, NxUserOutputStream*)
{
	return true;
}

void NxCloseCooking()
{
}
