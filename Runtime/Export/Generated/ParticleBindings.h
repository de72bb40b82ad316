#pragma once
// What the particle bindings offer beyond their internal calls.
#include "Runtime/Animation/AnimationCurve.h"

typedef struct _MonoObject MonoObject;

// A new managed AnimationCurve holding a copy of the curve (keys, wrap
// modes, cached segment). The managed object is made without running its
// constructor, which would make a second native curve; it owns the copy
// from then on and frees it when finalized. Null when the runtime cannot
// make the object.
MonoObject* CreateCurve(const AnimationCurveTpl<float>& curve);
