/*
 * Keeps one halo-manager record per halo. AddToManager takes a handle and fills the record,
 * RemoveFromManager gives it back, and load and transform-changed messages refresh it through
 * UpdateRecord. A handle of 0 means there is no record, and every refresh is skipped.
 */
#include "Runtime/Camera/Halo.h"

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(Halo)
IMPLEMENT_OBJECT_SERIALIZE(HaloLayer)

namespace
{
// The receiver registered for the transform-changed message is taken to be a Halo.
void TransformChangedHandler(void* receiver, int, MessageData&)
{
	static_cast<Halo*>(receiver)->TransformChanged();
}
}

Halo::Halo(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_Color(128, 128, 128, 255)
	, m_Size(5.0F)
	, m_Handle(0)
{
}

void Halo::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kHalo, kTransformChanged, &TransformChangedHandler, nullptr);
}

void Halo::CleanupClass()
{
	HaloManager::DestroyHaloMaterial();
}

void Halo::Reset()
{
	Behaviour::Reset();
	m_Color = ColorRGBA32(128, 128, 128, 255);
	m_Size = 5.0F;
}

void Halo::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Behaviour::AwakeFromLoad(mode);
	if ((mode & 1) == 0)
		UpdateRecord();
}

void Halo::AddToManager()
{
	HaloManager* manager = GetHaloManager();
	// Without a manager the handle stays 0, so the UpdateRecord call below returns at once.
	m_Handle = manager != nullptr ? manager->AddHalo() : 0;
	UpdateRecord();
}

void Halo::RemoveFromManager()
{
	if (HaloManager* manager = GetHaloManager())
		manager->DeleteHalo(m_Handle);
	// Cleared so that later transform messages write nothing into a record that is gone.
	m_Handle = 0;
}

void Halo::TransformChanged()
{
	UpdateRecord();
}

void Halo::UpdateRecord()
{
	HaloManager* manager = GetHaloManager();
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (m_Handle == 0 || manager == nullptr || go == nullptr)
		return;
	const Transform* transform = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
	const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
	// The object's layer becomes a one-bit mask. The & 31 keeps the shift within 32 bits, so layer
	// 33 gives bit 1.
	manager->UpdateHalo(m_Handle, position, m_Color, m_Size, 1U << (go->GetLayer() & 31));
}
