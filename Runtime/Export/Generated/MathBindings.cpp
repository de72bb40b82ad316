// The native side of the internal calls of the managed math value types
// (Euler-angle conversions).
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Euler angles in radians to a rotation.
Quaternionf Quaternion_CUSTOM_Internal_FromEulerRad(const Vector3f& euler)
{
	return EulerToQuaternion(euler);
}

// A rotation (normalised first) to Euler angles in radians.
Vector3f Quaternion_CUSTOM_Internal_ToEulerRad(const Quaternionf& rotation)
{
	return QuaternionToEuler(NormalizeSafe(rotation));
}
