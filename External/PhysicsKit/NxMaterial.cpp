/*
 * Handles material descriptors: their defaults and validation, the material's own copy of its
 * settings made safe when loaded, and the rule that merges two materials' values. isValid rejects
 * out-of-range numbers, while loadFromDesc and the setters repair them instead. The repaired
 * values are finite, non-negative frictions, a restitution in 0..1 and a finite anisotropy
 * direction.
 */
#include "External/PhysicsKit/NxMaterial.h"
#include <algorithm>

void NxMaterialDesc::setToDefault()
{
	dynamicFriction = 0.0f;
	staticFriction = 0.0f;
	restitution = 0.0f;
	dynamicFrictionV = 0.0f;
	staticFrictionV = 0.0f;
	dirOfAnisotropy = NxVec3(1.0f, 0.0f, 0.0f);
	flags = 0;
	frictionCombineMode = NX_CM_AVERAGE;
	restitutionCombineMode = NX_CM_AVERAGE;
}

bool NxMaterialDesc::isValid() const
{
	const NxReal values[] = { dynamicFriction, staticFriction, dynamicFrictionV, staticFrictionV };
	for (NxReal v : values)
		if (!NxIsFinite(v) || v < 0.0f)
			return false;
	if (!NxIsFinite(restitution) || restitution < 0.0f || restitution > 1.0f)
		return false;
	return NxIsFinite(dirOfAnisotropy);
}

static NxCombineMode ValidCombineMode(NxCombineMode mode)
{
	// The cast to unsigned turns a negative mode into a large value, so any mode outside
	// 0..NX_CM_MAX becomes average.
	return (static_cast<unsigned>(mode) <= NX_CM_MAX) ? mode : NX_CM_AVERAGE;
}

NxMaterial::NxMaterial(NxScene* scene, NxMaterialIndex index, const NxMaterialDesc& desc)
: m_Scene(scene), m_Index(index)
{
	loadFromDesc(desc);
}

static NxReal ValidFriction(NxReal f)
{
	// NaN and infinity fail NxIsFinite. Zero and negative values also give 0.
	return (NxIsFinite(f) && f > 0.0f) ? f : 0.0f;
}

void NxMaterial::loadFromDesc(const NxMaterialDesc& desc)
{
	// Copying the whole descriptor first carries the flags over unchanged. The fields below are
	// then overwritten with repaired values.
	m_Desc = desc;
	m_Desc.dynamicFriction = ValidFriction(desc.dynamicFriction);
	m_Desc.staticFriction = ValidFriction(desc.staticFriction);
	m_Desc.dynamicFrictionV = ValidFriction(desc.dynamicFrictionV);
	m_Desc.staticFrictionV = ValidFriction(desc.staticFrictionV);
	m_Desc.restitution = NxIsFinite(desc.restitution) ? std::clamp(desc.restitution, 0.0f, 1.0f) : 0.0f;
	// A non-finite direction falls back to (1, 0, 0). A finite one is kept as copied, even zero.
	if (!NxIsFinite(desc.dirOfAnisotropy))
		m_Desc.dirOfAnisotropy = NxVec3(1.0f, 0.0f, 0.0f);
	m_Desc.frictionCombineMode = ValidCombineMode(desc.frictionCombineMode);
	m_Desc.restitutionCombineMode = ValidCombineMode(desc.restitutionCombineMode);
}

void NxMaterial::setFrictionCombineMode(NxCombineMode mode)
{
	m_Desc.frictionCombineMode = ValidCombineMode(mode);
}

void NxMaterial::setRestitutionCombineMode(NxCombineMode mode)
{
	m_Desc.restitutionCombineMode = ValidCombineMode(mode);
}

NxReal NxMaterial::combine(NxReal a, NxCombineMode modeA, NxReal b, NxCombineMode modeB)
{
	// The larger mode by enum value wins, so a min material paired with an average one combines by
	// min. Example: a = 0.2 (average) with b = 0.6 (min) gives 0.2; with both average it gives
	// (0.2 + 0.6) / 2 = 0.4.
	switch (std::max(ValidCombineMode(modeA), ValidCombineMode(modeB)))
	{
	case NX_CM_MIN: return std::min(a, b);
	case NX_CM_MULTIPLY: return a * b;
	case NX_CM_MAX: return std::max(a, b);
	default: return (a + b) * 0.5f;
	}
}
