#pragma once
// What the script-field walk (ScriptFieldTransfer.cpp) and the array walk
// (ScriptArrayTransfer.cpp) both decide by: which transfer function runs,
// and which engine value type a field or an array element of a managed
// value class is stored as.
#include <type_traits>

#include <mono/metadata/class.h>

#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Utilities/BitField.h"

template<class TransferFunction>
constexpr bool kIsTypeTree = std::is_same_v<TransferFunction, ProxyTransfer>;
template<class TransferFunction>
constexpr bool kIsSafeRead = std::is_same_v<TransferFunction, SafeBinaryRead>;
template<class TransferFunction>
constexpr bool kIsRemap = std::is_same_v<TransferFunction, RemapPPtrTransfer>;
template<class TransferFunction>
constexpr bool kIsStreamedRead = std::is_same_v<TransferFunction, StreamedBinaryRead<false>> || std::is_same_v<TransferFunction, StreamedBinaryRead<true>>;

// The engine's math value types in place of their managed classes: calls
// visit with a null T* for the engine type T that values of klass are stored
// as (Vector3f, Vector2f, Vector4f, Quaternionf, Matrix4x4f, ColorRGBAf,
// Rectf, and BitField for a LayerMask) and answers true; false, without a
// call, for any other class.
template<class Visit>
bool VisitEngineValueType(const CommonMonoClasses& common, MonoClass* klass, Visit&& visit)
{
	if (klass == nullptr)
		return false;
	if (klass == common.vector3)
		visit(static_cast<Vector3f*>(nullptr));
	else if (klass == common.vector2)
		visit(static_cast<Vector2f*>(nullptr));
	else if (klass == common.vector4)
		visit(static_cast<Vector4f*>(nullptr));
	else if (klass == common.quaternion)
		visit(static_cast<Quaternionf*>(nullptr));
	else if (klass == common.matrix4x4)
		visit(static_cast<Matrix4x4f*>(nullptr));
	else if (klass == common.color)
		visit(static_cast<ColorRGBAf*>(nullptr));
	else if (klass == common.rect)
		visit(static_cast<Rectf*>(nullptr));
	else if (klass == common.layerMask)
		visit(static_cast<BitField*>(nullptr));
	else
		return false;
	return true;
}
