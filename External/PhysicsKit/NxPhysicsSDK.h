#pragma once
// The physics kit's root object: its parameters and its scenes.
#include <vector>
#include "External/PhysicsKit/NxCooking.h"
#include "External/PhysicsKit/NxFoundation.h"
#include "External/PhysicsKit/NxScene.h"

class NxPhysicsSDKDesc
{
public:
	NxU32 hwPageSize = 65536;
	NxU32 hwPageMax = 256;
	NxU32 hwConvexMax = 2048;
	NxU32 flags = 0;
	bool isValid() const { return true; }
};

// Parameter defaults: skin width 0.025, sleep velocities 0.15 and 0.14
// (held squared), bounce threshold -2, maximum angular velocity 7.
class NxPhysicsSDK
{
public:
	// False, and nothing changed, for an unknown index or a non-finite value.
	bool setParameter(NxParameter parameter, NxReal value);
	NxReal getParameter(NxParameter parameter) const;

	NxScene* createScene(const NxSceneDesc& desc);
	void releaseScene(NxScene& scene);
	NxU32 getNbScenes() const { return static_cast<NxU32>(m_Scenes.size()); }

	// A mesh read from cooked data; null for data that is not a whole
	// cooked mesh of that kind. The SDK owns it until it is released.
	NxTriangleMesh* createTriangleMesh(const NxStream& stream);
	void releaseTriangleMesh(NxTriangleMesh& mesh);
	NxU32 getNbTriangleMeshes() const { return static_cast<NxU32>(m_TriangleMeshes.size()); }
	NxConvexMesh* createConvexMesh(const NxStream& stream);
	void releaseConvexMesh(NxConvexMesh& mesh);
	NxU32 getNbConvexMeshes() const { return static_cast<NxU32>(m_ConvexMeshes.size()); }

	// Releases every scene and mesh left, then the SDK.
	void release();

	NxUserOutputStream* getOutputStream() const { return m_Output; }
	NxUserAllocator* getAllocator() const { return m_Allocator; }
	void reportError(NxErrorCode code, const char* message, const char* file, int line) const;

private:
	friend NxPhysicsSDK* NxCreatePhysicsSDK(NxU32, NxUserAllocator*, NxUserOutputStream*, const NxPhysicsSDKDesc&, int*);
	NxPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* output);
	~NxPhysicsSDK();

	NxUserAllocator* m_Allocator;
	NxUserOutputStream* m_Output;
	NxReal m_Parameters[NX_PARAMS_NUM_VALUES];
	std::vector<NxScene*> m_Scenes;
	std::vector<NxTriangleMesh*> m_TriangleMeshes;
	std::vector<NxConvexMesh*> m_ConvexMeshes;
};

// The SDK, or null for another version or an invalid descriptor (with the
// reason in errorCode when given: 0 none, 1 version, 2 descriptor).
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
	const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc(), int* errorCode = nullptr);

// Prepares mesh cooking; true when it can cook.
bool NxInitCooking(NxUserAllocator* allocator = nullptr, NxUserOutputStream* outputStream = nullptr);
void NxCloseCooking();
