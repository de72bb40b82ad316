#include "PlatformDependent/LinuxPlayer/ClassGroups.h"

#include <stdint.h>

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/Placeholders.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/MasterServerInterface.h"
#include "Runtime/Misc/Pipeline.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
template<class T>
void ForceInclude()
{
	void (*hook)() = &T::RegisterClass;
	printf_console("Vorlan runtime class registered %d\n", static_cast<int>(reinterpret_cast<intptr_t>(hook)));
}

template<class... Classes>
void ForceIncludeAll()
{
	(ForceInclude<Classes>(), ...);
}
}

void RegisterAnimationClasses()
{
	ForceIncludeAll<Animation, AnimationClip, AnimationManager>();
}

void RegisterAudioClasses()
{
	ForceIncludeAll<AudioClip, AudioListener, AudioManager, AudioSource>();
}

void RegisterManagerClasses()
{
	ForceIncludeAll<BaseBehaviourManager, Behaviour, BehaviourManager, FixedBehaviourManager, DelayedCallManager,
		LateBehaviourManager, MasterServerInterface, MonoBehaviour, MonoManager, MonoScript, ScriptMapper, TagManager>();
}

void RegisterDynamicsClasses()
{
	ForceIncludeAll<CharacterController, Vorlan::CharacterJoint, BoxCollider, CapsuleCollider, Collider, ConstantForce,
		Vorlan::FixedJoint, Vorlan::HingeJoint, Vorlan::Joint, MeshCollider, RaycastCollider, Rigidbody, PhysicMaterial,
		PhysicsManager, SphereCollider, WheelCollider, WorldParticleCollider>();
}

void RegisterRenderingClasses()
{
	ForceIncludeAll<Filter, CGProgram, Camera, Cubemap, Flare, FlareLayer, Font, Halo, HaloLayer, HaloManager, LensFlare,
		Light, LineRenderer, Mesh, MeshFilter, MeshRenderer, Projector, PlayerSettings, QualitySettings, RenderLayer,
		RenderManager, RenderSettings, RenderTexture, Renderer, Shader, SkinnedMeshRenderer, Skybox, TextAsset, TextMesh,
		Texture, Texture2D, Texture3D, TextureRect, TrailRenderer, EllipsoidParticleEmitter, MeshParticleEmitter,
		ParticleRenderer>();
}

void RegisterAuxClasses()
{
	ForceIncludeAll<BuildSettings, EditorExtension, Pipeline, PipelineManager>();
}

void RegisterParticleClasses()
{
	ForceIncludeAll<EllipsoidParticleEmitter, MeshParticleEmitter, ParticleAnimator, ParticleEmitter, ParticleRenderer>();
}

void RegisterGUIClasses()
{
	ForceIncludeAll<GUIElement, GUILayer, GUIText, GUITexture>();
}

void RegisterMonoModules()
{
}
