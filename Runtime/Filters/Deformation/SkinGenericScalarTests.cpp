// The plain-float path of the skinning routines, which platforms without
// SSE2 run, held against the reference like the SIMD path.
#define VORLAN_SKIN_SSE2 0
#include "Runtime/Filters/Deformation/SkinGeneric.h"

#include <gtest/gtest.h>

#include "Runtime/Filters/Deformation/SkinTestMeshes.h"

namespace
{
TEST(SkinGenericScalar, EveryVariantMatchesTheReference)
{
	ExpectEveryVariantMatchesReference([](const SkinMeshInfo& info) { DeformSkinnedMesh(info, SelectSkinRoutine(info)); });
}
}
