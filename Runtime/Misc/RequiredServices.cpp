#include "Runtime/Misc/RequiredServices.h"

#include "External/duvaveviz/Library/ScriptPass.h"
#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Camera/HaloFlareInterface.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Filters/Particles/ParticleInterface.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Misc/BuiltinScriptInterface.h"
#include "Runtime/Misc/OpenURLInterface.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Misc/PrimitiveResourceInterface.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptHostInterface.h"
#include "Runtime/Shaders/CameraShaderInterface.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Runtime/Utilities/Service.h"

namespace
{
#define VORLAN_REQUIRED(INTERFACE) RequiredService { #INTERFACE, &Service<INTERFACE>::IsInstalled }

// Who installs each. Seams left off on purpose, each optional by design:
// - AssertionHandler, LogPreprocessor: watchers of the log (tests, the data
//   builder); without one the log is only printed.
// - StartupClock: its own body is the system's monotonic clock; a fixed clock
//   is installed only to make a run repeatable.
// - PreferencesStore: its own body keeps the preferences in memory for the
//   run; the shell's file store (SetPreferencesPath) also keeps them on disk,
//   which the player asks for but a benchmark or test may go without.
// - VorbisDecoderInterface: the engine carries no Ogg Vorbis decoder; such
//   clips stay silent by design (tests install one).
// - AudioQueueServices: its own bodies forward to the audio-queue layer;
//   tests stand in for it.
// - RemoteCallRegistration: networking is a stand-in; nothing registers
//   remote calls.
const RequiredService kRequiredServices[] = {
	// The registration of the settings managers, and of the internal calls.
	VORLAN_REQUIRED(Vorlan::NotificationSender),
	VORLAN_REQUIRED(InternalCallRegistrationInterface),
	// The registrations of the textures, meshes, cameras, shaders and script
	// classes.
	VORLAN_REQUIRED(BuiltinTextureInterface),
	VORLAN_REQUIRED(GameObjectBoundsInterface),
	VORLAN_REQUIRED(PrimitiveResourceInterface),
	VORLAN_REQUIRED(HaloFlareInterface),
	VORLAN_REQUIRED(ShaderInterface),
	VORLAN_REQUIRED(CameraShaderInterface),
	VORLAN_REQUIRED(RendererMaterialInterface),
	VORLAN_REQUIRED(TextureBindingInterface),
	VORLAN_REQUIRED(BuiltinScriptInterface),
	// The subsystems' registrations.
	VORLAN_REQUIRED(GUIInterface),
	VORLAN_REQUIRED(AnimationInterface),
	VORLAN_REQUIRED(PhysicsInterface),
	VORLAN_REQUIRED(ContactMessageConverter),
	VORLAN_REQUIRED(AudioInterface),
	VORLAN_REQUIRED(ParticleInterface),
	// The shell's registration.
	VORLAN_REQUIRED(GfxShellInterface),
	VORLAN_REQUIRED(PlayerGraphicsInterface),
	VORLAN_REQUIRED(OpenURLInterface),
	// The registrations of the script classes and of the persistent manager:
	// their implementations answer only while the managed runtime or a
	// persistent manager lives.
	VORLAN_REQUIRED(ManagedWrapperInterface),
	VORLAN_REQUIRED(ScriptHostInterface),
	VORLAN_REQUIRED(BehaviourPassInterface),
	VORLAN_REQUIRED(ShaderScriptInterface),
	VORLAN_REQUIRED(PersistentManagerInterface),
};

#undef VORLAN_REQUIRED
}

std::span<const RequiredService> GetRequiredServices()
{
	return kRequiredServices;
}

std::vector<std::string> FindMissingRequiredServices()
{
	std::vector<std::string> missing;
	for (const RequiredService& service : kRequiredServices)
		if (!service.isInstalled())
			missing.push_back(service.name);
	return missing;
}

std::string DescribeMissingRequiredServices()
{
	const std::vector<std::string> missing = FindMissingRequiredServices();
	if (missing.empty())
		return std::string();
	std::string line = missing.size() == 1 ? "Required engine service not installed: " : "Required engine services not installed: ";
	for (size_t i = 0; i < missing.size(); ++i)
		line += (i == 0 ? "" : ", ") + missing[i];
	return line + "\n";
}
