/*
 * Registers each listed engine class with the class registry, one call per class, keyed by the
 * class's kClassID. Two macros build the calls. Most classes pass only a register hook, and
 * classes with their own setup and teardown also pass initialize and cleanup hooks. A class that
 * does not appear in RegisterAllClasses gets no registration from this function.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Placeholders.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/MasterServerInterface.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Misc/Pipeline.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoScript.h"

// A class with only a register hook.
#define REGISTER_CLASS(TYPE) RegisterInitializeClassCallback(TYPE::kClassID, &TYPE::RegisterClass, nullptr, nullptr)
// A class with its own initialize and cleanup hooks.
#define REGISTER_CLASS_WITH_HOOKS(TYPE) RegisterInitializeClassCallback(TYPE::kClassID, &TYPE::RegisterClass, &TYPE::InitializeClass, &TYPE::CleanupClass)

// Each entry gives RegisterInitializeClassCallback a class ID and hook pointers, with nullptr
// meaning no initialize or cleanup hook.
void RegisterAllClasses()
{
	// Object has no entry: EditorExtension's register hook registers it.
	REGISTER_CLASS(Vorlan::GameObject);
	// The order is neither alphabetical nor base-first. MeshRenderer is registered before
	// Renderer, and Texture2D is registered after Texture.
	REGISTER_CLASS(Vorlan::Component);
	REGISTER_CLASS(LevelGameManager);
	REGISTER_CLASS(Transform);
	REGISTER_CLASS(TimeManager);
	REGISTER_CLASS(GlobalGameManager);
	// The four concrete behaviour managers (this one, LateBehaviourManager, FixedBehaviourManager
	// and UpdateManager) each need their own entry, as does their base BaseBehaviourManager, which
	// is registered further down.
	REGISTER_CLASS(BehaviourManager);
	REGISTER_CLASS(Behaviour);
	REGISTER_CLASS(GameManager);
	REGISTER_CLASS(AudioManager);
	REGISTER_CLASS(ParticleAnimator);
	REGISTER_CLASS(InputManager);
	REGISTER_CLASS(EllipsoidParticleEmitter);
	REGISTER_CLASS(Filter);
	REGISTER_CLASS(Pipeline);
	REGISTER_CLASS(EditorExtension);
	REGISTER_CLASS(Camera);
	REGISTER_CLASS(Vorlan::Material);
	REGISTER_CLASS(MeshRenderer);
	REGISTER_CLASS(Renderer);
	REGISTER_CLASS(ParticleRenderer);
	REGISTER_CLASS(Texture);
	REGISTER_CLASS(Texture2D);
	REGISTER_CLASS(Vorlan::Scene);
	REGISTER_CLASS(RenderManager);
	REGISTER_CLASS(PipelineManager);
	REGISTER_CLASS(MeshFilter);
	// The abstract manager base is registered like any other class. Its concrete managers are
	// listed separately around it.
	REGISTER_CLASS(BaseBehaviourManager);
	REGISTER_CLASS(LateBehaviourManager);
	REGISTER_CLASS(Mesh);
	REGISTER_CLASS(Skybox);
	REGISTER_CLASS(FixedBehaviourManager);
	// QualitySettings is the only class here registered with initialize and cleanup hooks.
	REGISTER_CLASS_WITH_HOOKS(QualitySettings);
	REGISTER_CLASS(Shader);
	REGISTER_CLASS(TextAsset);
	REGISTER_CLASS(NotificationManager);
	REGISTER_CLASS(Rigidbody);
	REGISTER_CLASS(PhysicsManager);
	REGISTER_CLASS(Collider);
	REGISTER_CLASS(Vorlan::Joint);
	REGISTER_CLASS(Vorlan::HingeJoint);
	// UpdateManager is the fourth behaviour manager. It gets its own entry even though it calls
	// the same per-pass method as BehaviourManager.
	REGISTER_CLASS(UpdateManager);
	REGISTER_CLASS(MeshCollider);
	REGISTER_CLASS(BoxCollider);
	REGISTER_CLASS(RenderLayer);
	REGISTER_CLASS(AnimationManager);
	REGISTER_CLASS(AnimationClip);
	REGISTER_CLASS(ConstantForce);
	REGISTER_CLASS(WorldParticleCollider);
	REGISTER_CLASS(TagManager);
	REGISTER_CLASS(AudioListener);
	REGISTER_CLASS(AudioSource);
	REGISTER_CLASS(AudioClip);
	REGISTER_CLASS(RenderTexture);
	REGISTER_CLASS(MeshParticleEmitter);
	REGISTER_CLASS(ParticleEmitter);
	REGISTER_CLASS(Cubemap);
	REGISTER_CLASS(GUILayer);
	REGISTER_CLASS(TextureRect);
	REGISTER_CLASS(ScriptMapper);
	REGISTER_CLASS(TrailRenderer);
	REGISTER_CLASS(DelayedCallManager);
	REGISTER_CLASS(TextMesh);
	REGISTER_CLASS(RenderSettings);
	REGISTER_CLASS(Light);
	REGISTER_CLASS(CGProgram);
	// The behaviour tests borrow Animation's class ID for TestBehaviour through a scoped factory,
	// so this entry's class ID must stay registered.
	REGISTER_CLASS(Animation);
	REGISTER_CLASS(MonoBehaviour);
	REGISTER_CLASS(MonoScript);
	REGISTER_CLASS(MonoManager);
	REGISTER_CLASS(Texture3D);
	REGISTER_CLASS(Projector);
	REGISTER_CLASS(LineRenderer);
	REGISTER_CLASS(Flare);
	REGISTER_CLASS(Halo);
	REGISTER_CLASS(LensFlare);
	REGISTER_CLASS(FlareLayer);
	REGISTER_CLASS(HaloLayer);
	REGISTER_CLASS(HaloManager);
	REGISTER_CLASS(Font);
	REGISTER_CLASS(PlayerSettings);
	REGISTER_CLASS(NamedObject);
	REGISTER_CLASS(GUITexture);
	REGISTER_CLASS(GUIText);
	REGISTER_CLASS(GUIElement);
	REGISTER_CLASS(PhysicMaterial);
	REGISTER_CLASS(SphereCollider);
	REGISTER_CLASS(CapsuleCollider);
	REGISTER_CLASS(SkinnedMeshRenderer);
	REGISTER_CLASS(Vorlan::FixedJoint);
	REGISTER_CLASS(RaycastCollider);
	REGISTER_CLASS(BuildSettings);
	REGISTER_CLASS(AssetBundle);
	REGISTER_CLASS(CharacterController);
	REGISTER_CLASS(Vorlan::CharacterJoint);
	REGISTER_CLASS(Vorlan::SpringJoint);
	REGISTER_CLASS(WheelCollider);
	REGISTER_CLASS(ResourceManager);
	REGISTER_CLASS(Vorlan::ConfigurableJoint);
	REGISTER_CLASS(MasterServerInterface);
	// This is the last entry. A class added to the class table and left out of this list gets no
	// register hook from here.
	REGISTER_CLASS(LightmapSettings);
}
