// The native side of the internal calls of VorlanEngine.Transform.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Graphics/Transform.h"

Vector3f Transform_GetPosition(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetPosition() : Vector3f();
}
