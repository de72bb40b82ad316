#pragma once
// Stand-ins for the engine classes whose subsystems are not built yet. Each
// has its real class ID, registered name, base class and abstract flag, so the
// class registry, the derived-from matrix and everything keyed by class ID are
// complete; none has members or stored fields of its own yet: each stores
// what its base class stores and can be written, read, described and
// remapped like any class.
//
// One line per class, grouped by subsystem, each base before the classes
// derived from it. A real class replaces its line here: its header is
// included by ClassRegistration.cpp instead (and here, where a stand-in below
// derives from it).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

#define PLACEHOLDER_CLASS_WITH_FLAG(TYPE, BASE, ABSTRACT) \
	class TYPE : public BASE \
	{ \
		REGISTER_DERIVED_CLASS_WITH_FLAG(TYPE, BASE, ABSTRACT) \
		static const char* GetTypeString() { return #TYPE; } \
		template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); } \
		DEFINE_VIRTUAL_REDIRECT_TRANSFER_INLINE() \
		explicit TYPE(ObjectCreationMode mode) : BASE(mode) {} \
	};

#define PLACEHOLDER_CLASS(TYPE, BASE) PLACEHOLDER_CLASS_WITH_FLAG(TYPE, BASE, false)
#define PLACEHOLDER_ABSTRACT_CLASS(TYPE, BASE) PLACEHOLDER_CLASS_WITH_FLAG(TYPE, BASE, true)

// Script host.
PLACEHOLDER_CLASS(MonoBehaviour, Behaviour)
PLACEHOLDER_CLASS(MonoManager, GlobalGameManager)

// Immediate-mode GUI, fonts and text; RenderLayer is also the base of the
// camera layers below.
PLACEHOLDER_ABSTRACT_CLASS(RenderLayer, Behaviour)
PLACEHOLDER_ABSTRACT_CLASS(GUIElement, Behaviour)
PLACEHOLDER_CLASS(GUILayer, RenderLayer)
PLACEHOLDER_CLASS(GUITexture, GUIElement)
PLACEHOLDER_CLASS(GUIText, GUIElement)
PLACEHOLDER_CLASS(TextMesh, Vorlan::Component)
PLACEHOLDER_CLASS(Font, NamedObject)

// Graphics device and textures.
PLACEHOLDER_ABSTRACT_CLASS(Texture, NamedObject)
PLACEHOLDER_CLASS(Texture2D, Texture)
PLACEHOLDER_CLASS(RenderTexture, Texture)
PLACEHOLDER_CLASS(Cubemap, Texture2D)
PLACEHOLDER_CLASS(TextureRect, Texture2D)
PLACEHOLDER_CLASS(Texture3D, Texture2D)
PLACEHOLDER_CLASS(LightmapSettings, LevelGameManager)

// Cameras, lights and the render loop.
PLACEHOLDER_CLASS(Camera, Behaviour)
PLACEHOLDER_ABSTRACT_CLASS(Renderer, Vorlan::Component)
namespace Vorlan
{
	PLACEHOLDER_CLASS(Scene, LevelGameManager)
}
PLACEHOLDER_CLASS(RenderManager, GlobalGameManager)
PLACEHOLDER_CLASS(Skybox, RenderLayer)
PLACEHOLDER_CLASS(RenderSettings, LevelGameManager)
PLACEHOLDER_CLASS(Light, Behaviour)
PLACEHOLDER_CLASS(Projector, Behaviour)
PLACEHOLDER_CLASS(Flare, NamedObject)
PLACEHOLDER_CLASS(Halo, Behaviour)
PLACEHOLDER_CLASS(LensFlare, Behaviour)
PLACEHOLDER_CLASS(FlareLayer, RenderLayer)
PLACEHOLDER_CLASS(HaloLayer, RenderLayer)
PLACEHOLDER_CLASS(HaloManager, LevelGameManager)

// Shaders and materials.
namespace Vorlan
{
	PLACEHOLDER_CLASS(Material, NamedObject)
}
PLACEHOLDER_CLASS(Shader, TextAsset)
PLACEHOLDER_CLASS(CGProgram, TextAsset)
PLACEHOLDER_CLASS(ScriptMapper, GlobalGameManager)

// Meshes and skinning.
PLACEHOLDER_ABSTRACT_CLASS(Filter, Vorlan::Component)
PLACEHOLDER_CLASS(MeshRenderer, Renderer)
PLACEHOLDER_CLASS(MeshFilter, Vorlan::Component)
PLACEHOLDER_CLASS(Mesh, NamedObject)
PLACEHOLDER_CLASS(SkinnedMeshRenderer, Renderer)

// Animation.
PLACEHOLDER_CLASS(AnimationManager, GlobalGameManager)
PLACEHOLDER_CLASS(AnimationClip, NamedObject)
PLACEHOLDER_CLASS(Animation, Behaviour)

// Physics integration.
PLACEHOLDER_CLASS(Rigidbody, Vorlan::Component)
PLACEHOLDER_CLASS(PhysicsManager, GlobalGameManager)
PLACEHOLDER_ABSTRACT_CLASS(Collider, Vorlan::Component)
namespace Vorlan
{
	PLACEHOLDER_ABSTRACT_CLASS(Joint, Component)
	PLACEHOLDER_CLASS(HingeJoint, Joint)
	PLACEHOLDER_CLASS(FixedJoint, Joint)
	PLACEHOLDER_CLASS(CharacterJoint, Joint)
	PLACEHOLDER_CLASS(SpringJoint, Joint)
	PLACEHOLDER_CLASS(ConfigurableJoint, Joint)
}
PLACEHOLDER_CLASS(MeshCollider, Collider)
PLACEHOLDER_CLASS(BoxCollider, Collider)
PLACEHOLDER_CLASS(ConstantForce, Behaviour)
PLACEHOLDER_CLASS(PhysicMaterial, NamedObject)
PLACEHOLDER_CLASS(SphereCollider, Collider)
PLACEHOLDER_CLASS(CapsuleCollider, Collider)
PLACEHOLDER_CLASS(RaycastCollider, Collider)
PLACEHOLDER_CLASS(CharacterController, Collider)
PLACEHOLDER_CLASS(WheelCollider, Collider)

// Audio.
PLACEHOLDER_CLASS(AudioManager, GlobalGameManager)
PLACEHOLDER_CLASS(AudioListener, Behaviour)
PLACEHOLDER_CLASS(AudioSource, Behaviour)
PLACEHOLDER_CLASS(AudioClip, NamedObject)

// Particles, lines and trails.
PLACEHOLDER_CLASS(ParticleAnimator, Vorlan::Component)
PLACEHOLDER_ABSTRACT_CLASS(ParticleEmitter, Vorlan::Component)
PLACEHOLDER_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
PLACEHOLDER_CLASS(MeshParticleEmitter, ParticleEmitter)
PLACEHOLDER_CLASS(ParticleRenderer, Renderer)
PLACEHOLDER_CLASS(WorldParticleCollider, Vorlan::Component)
PLACEHOLDER_CLASS(TrailRenderer, Renderer)
PLACEHOLDER_CLASS(LineRenderer, Renderer)
