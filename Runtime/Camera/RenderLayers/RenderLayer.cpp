/*
 * Connects a render layer to the camera component on its own game object. The layer joins or
 * leaves that camera's renderables, and does nothing when there is no game object or no camera.
 */
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(RenderLayer)

Camera* RenderLayer::GetCamera() const
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	return go != nullptr ? static_cast<Camera*>(go->QueryComponentImplementation(ClassID::kCamera)) : nullptr;
}

void RenderLayer::AddToManager()
{
	if (Camera* camera = GetCamera())
		camera->AddRenderable(this);
}

void RenderLayer::RemoveFromManager()
{
	if (Camera* camera = GetCamera())
		camera->RemoveRenderable(this);
}
