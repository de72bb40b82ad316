// The native side of the internal calls of the managed math value types
// (Euler-angle conversions).
#include <mono/metadata/loader.h>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ProvisionalInternalCalls.h"

namespace
{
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
}

void RegisterMathBindingsProvisionally()
{
	mono_add_internal_call("VorlanEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", reinterpret_cast<const void*>(&Quaternion_CUSTOM_Internal_FromEulerRad));
	mono_add_internal_call("VorlanEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", reinterpret_cast<const void*>(&Quaternion_CUSTOM_Internal_ToEulerRad));
}
