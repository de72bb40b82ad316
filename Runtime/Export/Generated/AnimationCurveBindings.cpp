// The native side of the internal calls of VorlanEngine.AnimationCurve that
// make and free its native curve. The managed curve owns the curve it points
// at (its first field); curves are evaluated and edited by the animation
// system.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <algorithm>

#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
typedef AnimationCurveTpl<float> FloatCurve;

void DeleteCurve(void* curve)
{
	delete static_cast<FloatCurve*>(curve);
}
}

// A new empty curve for the handle; given keys, it holds a copy of them in
// time order (keys of equal times are kept). A managed key has the native
// key's layout; an array of any other element size is taken as empty.
void AnimationCurve_CUSTOM_Init(MonoObject* self, MonoArray* keys)
{
	FloatCurve* curve = new FloatCurve();
	SetHandleNativePointer(self, curve);
	const int count = mono_array_length_safe(keys);
	if (count == 0 || mono_class_array_element_size(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(keys)))) != static_cast<int>(sizeof(FloatCurve::Keyframe)))
		return;
	const FloatCurve::Keyframe* first = reinterpret_cast<const FloatCurve::Keyframe*>(mono_array_addr_with_size(keys, sizeof(FloatCurve::Keyframe), 0));
	curve->GetKeys().assign(first, first + count);
	std::stable_sort(curve->GetKeys().begin(), curve->GetKeys().end());
	curve->InvalidateCache();
}

// Called by the curve's finalizer, on the runtime's finalizer thread: the
// curve is freed on the main thread.
void AnimationCurve_CUSTOM_Cleanup(MonoObject* self)
{
	if (void* curve = GetHandleNativePointer(self))
		RunOnMainThread(&DeleteCurve, curve);
}
