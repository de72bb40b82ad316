/*
 * A LensFlare holds one flare-manager entry while it is registered. AddToManager takes a handle
 * and fills the entry, and RemoveFromManager frees it and zeroes the handle. UpdateFlare rewrites
 * flare, position, brightness, layer mask and colour when the transform changes, the object loads,
 * or the flare or brightness is set. FlareLayer adds its camera to the flare manager and removes
 * it again, and its PostRender draws the manager's flares with the camera's replacement shader and
 * tag.
 */
#include "Runtime/Camera/LensFlare.h"

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(LensFlare)
IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

namespace
{
void TransformChangedHandler(void* receiver, int, MessageData&)
{
	LensFlare& lensFlare = *static_cast<LensFlare*>(receiver);
	// Handle 0 means the flare is not in the manager, so moving an unregistered flare costs
	// nothing.
	if (lensFlare.GetHandle() != 0)
		lensFlare.UpdateFlare();
}
}

LensFlare::LensFlare(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_Color(1.0F, 1.0F, 1.0F, 0.0F)
	, m_Brightness(1.0F)
	, m_Directional(false)
	, m_Handle(0)
{
}

void LensFlare::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kLensFlare, kTransformChanged, &TransformChangedHandler, nullptr);
}

void LensFlare::CleanupClass()
{
	FlareManager::Get().DestroyMaterial();
}

void LensFlare::Reset()
{
	Behaviour::Reset();
	m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 0.0F);
	m_Brightness = 1.0F;
	m_Directional = false;
}

void LensFlare::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Behaviour::AwakeFromLoad(mode);
	if ((mode & 1) == 0 && m_Handle != 0)
		UpdateFlare();
}

void LensFlare::AddToManager()
{
	m_Handle = FlareManager::Get().AddFlare();
	UpdateFlare();
}

void LensFlare::RemoveFromManager()
{
	FlareManager::Get().DeleteFlare(m_Handle);
	// Zeroing the handle stops the transform handler and the setters from writing to a freed
	// entry.
	m_Handle = 0;
}

void LensFlare::UpdateFlare()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go == nullptr)
		return;
	const Transform* transform = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
	// Without a transform, the flare sits at the origin, or, when directional, points along +z.
	Vector3f position(0.0F, 0.0F, m_Directional ? 1.0F : 0.0F);
	if (transform != nullptr)
		position = m_Directional ? transform->TransformDirection(Vector3f(0.0F, 0.0F, 1.0F)) : transform->GetPosition();
	// Only the low five bits of the layer choose the mask bit: layer 33 gives mask bit 1.
	FlareManager::Get().UpdateFlare(m_Handle, GetFlare(), position, m_Directional, m_Brightness, 1U << (go->GetLayer() & 31), m_Color);
}

Flare* LensFlare::GetFlare() const
{
	return m_Flare;
}

void LensFlare::SetFlare(Flare* flare)
{
	m_Flare = flare;
	if (m_Handle != 0)
		UpdateFlare();
}

void LensFlare::SetBrightness(float brightness)
{
	m_Brightness = brightness;
	if (m_Handle != 0)
		UpdateFlare();
}

void FlareLayer::AddToManager()
{
	if (Camera* camera = GetCamera())
		FlareManager::Get().AddCamera(*camera);
	RenderLayer::AddToManager();
}

void FlareLayer::RemoveFromManager()
{
	if (Camera* camera = GetCamera())
		FlareManager::Get().RemoveCamera(*camera);
	RenderLayer::RemoveFromManager();
}

void FlareLayer::PostRender(Shader* replacement, const std::string& tag)
{
	FlareManager::Get().RenderFlares(replacement, tag);
}
