// The native side of the internal calls of VorlanEngine.Transform.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Graphics/Transform.h"

Vector3f Transform_GetPosition(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetPosition() : Vector3f();
}

Quaternionf Transform_GetLocalRotation(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetLocalRotation() : Quaternionf::identity();
}

void Transform_SetLocalRotationSafe(Reference<Transform> self, Quaternionf value)
{
	if (Transform* transform = self.GetReference())
		transform->SetLocalRotationSafe(value);
}

void Transform_CUSTOM_RotateAroundLocal(Reference<Transform> self, const Vector3f& axis, float angle)
{
	if (Transform* transform = self.GetReference())
		transform->RotateAroundLocalSafe(axis, angle);
}
