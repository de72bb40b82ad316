// The native side of the internal calls of VorlanEngine.AnimationCurve: thin
// wrappers around the curve operations, with index checks. The managed curve
// owns the float curve it points at (its first field), made by its
// constructor and freed when it is finalized.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <algorithm>

#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
typedef AnimationCurveTpl<float> FloatCurve;

void DeleteCurve(void* curve)
{
	delete static_cast<FloatCurve*>(curve);
}

FloatCurve& CurveOf(MonoObject* self)
{
	return *GetHandleNativePointer<FloatCurve>(self);
}

// False, with System.IndexOutOfRangeException pending, for an index that
// names no key.
bool CheckKeyIndex(const FloatCurve& curve, int index)
{
	if (index >= 0 && index < curve.GetKeyCount())
		return true;
	RaiseOutOfRangeException(std::string());
	return false;
}

// Replaces the keys by the array's (null: none) and sorts them by time;
// keys of equal times are kept. A managed key has the native key's layout;
// an array of any other element size is taken as empty.
void AssignKeys(FloatCurve& curve, MonoArray* keys)
{
	curve.GetKeys().clear();
	const int count = mono_array_length_safe(keys);
	if (count > 0 && mono_class_array_element_size(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(keys)))) == static_cast<int>(sizeof(FloatCurve::Keyframe)))
	{
		const FloatCurve::Keyframe* first = reinterpret_cast<const FloatCurve::Keyframe*>(mono_array_addr_with_size(keys, sizeof(FloatCurve::Keyframe), 0));
		curve.GetKeys().assign(first, first + count);
		std::stable_sort(curve.GetKeys().begin(), curve.GetKeys().end());
	}
	curve.InvalidateCache();
}
}

// A new empty curve for the handle; given keys, it holds them as SetKeys
// leaves them.
void AnimationCurve_CUSTOM_Init(MonoObject* self, MonoArray* keys)
{
	FloatCurve* curve = new FloatCurve();
	SetHandleNativePointer(self, curve);
	if (keys != nullptr)
		AssignKeys(*curve, keys);
}

// Called by the curve's finalizer, on the runtime's finalizer thread: the
// curve is freed on the main thread.
void AnimationCurve_CUSTOM_Cleanup(MonoObject* self)
{
	if (void* curve = GetHandleNativePointer(self))
		RunOnMainThread(&DeleteCurve, curve);
}

// An empty curve gives 0 and a one-key curve its key's value.
float AnimationCurve_CUSTOM_Evaluate(MonoObject* self, float time)
{
	return CurveOf(self).Evaluate(time);
}

int AnimationCurve_CUSTOM_AddKey(MonoObject* self, float time, float value)
{
	return AddKeySmoothTangents(CurveOf(self), time, value);
}

int AnimationCurve_CUSTOM_AddKey_Internal(MonoObject* self, const KeyframeTpl<float>& key)
{
	return CurveOf(self).AddKey(key);
}

int AnimationCurve_CUSTOM_MoveKey(MonoObject* self, int index, const KeyframeTpl<float>& key)
{
	FloatCurve& curve = CurveOf(self);
	if (!CheckKeyIndex(curve, index))
		return -1;
	return MoveCurveKey(curve, index, key);
}

void AnimationCurve_CUSTOM_RemoveKey(MonoObject* self, int index)
{
	FloatCurve& curve = CurveOf(self);
	if (CheckKeyIndex(curve, index))
		curve.RemoveKeys(index, index + 1);
}

KeyframeTpl<float> AnimationCurve_CUSTOM_GetKey_Internal(MonoObject* self, int index)
{
	FloatCurve& curve = CurveOf(self);
	if (!CheckKeyIndex(curve, index))
		return FloatCurve::Keyframe(0.0f, 0.0f);
	return curve.GetKey(index);
}

MonoArray* AnimationCurve_CUSTOM_GetKeys(MonoObject* self)
{
	const FloatCurve& curve = CurveOf(self);
	return CreateStructArray(curve.GetKeys().data(), curve.GetKeyCount(), GetMonoManager().GetCommonClasses().keyframe);
}

void AnimationCurve_CUSTOM_SetKeys(MonoObject* self, MonoArray* keys)
{
	AssignKeys(CurveOf(self), keys);
}

void AnimationCurve_CUSTOM_SmoothTangents(MonoObject* self, int index, float weight)
{
	FloatCurve& curve = CurveOf(self);
	if (CheckKeyIndex(curve, index))
		RecalculateSplineSlope(curve, index, weight);
}

int AnimationCurve_Get_Custom_PropLength(MonoObject* self)
{
	return CurveOf(self).GetKeyCount();
}

int AnimationCurve_Get_Custom_PropPreWrapMode(MonoObject* self)
{
	return CurveOf(self).GetPreInfinity();
}

void AnimationCurve_Set_Custom_PropPreWrapMode(MonoObject* self, int value)
{
	CurveOf(self).SetPreInfinity(value);
}

int AnimationCurve_Get_Custom_PropPostWrapMode(MonoObject* self)
{
	return CurveOf(self).GetPostInfinity();
}

void AnimationCurve_Set_Custom_PropPostWrapMode(MonoObject* self, int value)
{
	CurveOf(self).SetPostInfinity(value);
}
