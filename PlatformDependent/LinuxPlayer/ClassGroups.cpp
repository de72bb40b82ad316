/*
 * Prints one console line per engine class, grouped into eight sets. Each group function hands a
 * fixed list of class IDs to PrintGroup, which looks up each class's register hook and prints the
 * hook's address as an int. Nothing is registered here; the groups only report.
 * RegisterMonoModules does nothing.
 */
#include "PlatformDependent/LinuxPlayer/ClassGroups.h"

#include <stdint.h>

#include <initializer_list>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Lines come out in the list's order, and an empty list prints nothing.
void PrintGroup(std::initializer_list<int> classIDs)
{
	for (int classID : classIDs)
	{
		RegisterClassCallback* hook = GetRegisterClassCallback(classID);
		// A pointer can be reinterpret_cast only to an integer wide enough to hold it, hence
		// intptr_t first; the static_cast then narrows that to int for %d.
		printf_console("Vorlan runtime class registered %d\n", static_cast<int>(reinterpret_cast<intptr_t>(hook)));
	}
}
}

void RegisterAnimationClasses()
{
	using namespace ClassID;
	PrintGroup({kAnimation, kAnimationClip, kAnimationManager});
}

void RegisterAudioClasses()
{
	using namespace ClassID;
	PrintGroup({kAudioClip, kAudioListener, kAudioManager, kAudioSource});
}

void RegisterManagerClasses()
{
	using namespace ClassID;
	PrintGroup({kBaseBehaviourManager, kBehaviour, kBehaviourManager, kFixedBehaviourManager, kDelayedCallManager, kLateBehaviourManager,
		kMasterServerInterface, kMonoBehaviour, kMonoManager, kMonoScript, kScriptMapper, kTagManager});
}

void RegisterDynamicsClasses()
{
	using namespace ClassID;
	PrintGroup({kCharacterController, kCharacterJoint, kBoxCollider, kCapsuleCollider, kCollider, kConstantForce, kFixedJoint, kHingeJoint,
		kJoint, kMeshCollider, kRaycastCollider, kRigidbody, kPhysicMaterial, kPhysicsManager, kSphereCollider, kWheelCollider,
		kWorldParticleCollider});
}

void RegisterRenderingClasses()
{
	using namespace ClassID;
	// The two particle emitters and the particle renderer also appear in RegisterParticleClasses,
	// so running both groups prints their lines twice.
	PrintGroup({kFilter, kCGProgram, kCamera, kCubemap, kFlare, kFlareLayer, kFont, kHalo, kHaloLayer, kHaloManager, kLensFlare, kLight,
		kLineRenderer, kMesh, kMeshFilter, kMeshRenderer, kProjector, kPlayerSettings, kQualitySettings, kRenderLayer, kRenderManager,
		kRenderSettings, kRenderTexture, kRenderer, kShader, kSkinnedMeshRenderer, kSkybox, kTextAsset, kTextMesh, kTexture, kTexture2D,
		kTexture3D, kTextureRect, kTrailRenderer, kEllipsoidParticleEmitter, kMeshParticleEmitter, kParticleRenderer});
}

void RegisterAuxClasses()
{
	using namespace ClassID;
	PrintGroup({kBuildSettings, kEditorExtension, kPipeline, kPipelineManager});
}

void RegisterParticleClasses()
{
	using namespace ClassID;
	PrintGroup({kEllipsoidParticleEmitter, kMeshParticleEmitter, kParticleAnimator, kParticleEmitter, kParticleRenderer});
}

void RegisterGUIClasses()
{
	using namespace ClassID;
	PrintGroup({kGUIElement, kGUILayer, kGUIText, kGUITexture});
}

void RegisterMonoModules()
{
}
