#pragma once
// Surface materials of a scene, by index; index 0 is the scene's default and
// serves every shape whose material index names no material.
#include "External/PhysicsKit/NxFoundation.h"

class NxScene;

// The kit's defaults: no friction, no bounce, average combining, isotropic.
// An anisotropic material (NX_MF_ANISOTROPIC) has its V frictions along
// dirOfAnisotropy, a direction in the space of the shape that has the
// material, and its first frictions across it in the contact plane.
class NxMaterialDesc
{
public:
	NxReal dynamicFriction;
	NxReal staticFriction;
	NxReal restitution;
	NxReal dynamicFrictionV;
	NxReal staticFrictionV;
	NxVec3 dirOfAnisotropy;
	NxU32 flags;
	NxCombineMode frictionCombineMode;
	NxCombineMode restitutionCombineMode;

	NxMaterialDesc() { setToDefault(); }
	void setToDefault();
	// Finite frictions and restitution of at least 0, restitution at most 1.
	bool isValid() const;
};

class NxMaterial
{
public:
	NxMaterialIndex getMaterialIndex() const { return m_Index; }
	NxScene& getScene() const { return *m_Scene; }

	// Takes every value of the descriptor, made safe: a combine mode outside
	// 0..3 becomes average, a non-finite or negative friction 0, restitution
	// clamped to 0..1, a non-finite anisotropy direction (1, 0, 0).
	void loadFromDesc(const NxMaterialDesc& desc);
	void saveToDesc(NxMaterialDesc& desc) const { desc = m_Desc; }

	void setDynamicFriction(NxReal f) { m_Desc.dynamicFriction = NxIsFinite(f) && f > 0.0f ? f : 0.0f; }
	NxReal getDynamicFriction() const { return m_Desc.dynamicFriction; }
	void setStaticFriction(NxReal f) { m_Desc.staticFriction = NxIsFinite(f) && f > 0.0f ? f : 0.0f; }
	NxReal getStaticFriction() const { return m_Desc.staticFriction; }
	void setRestitution(NxReal r) { m_Desc.restitution = NxIsFinite(r) ? (r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r)) : 0.0f; }
	NxReal getRestitution() const { return m_Desc.restitution; }
	void setDynamicFrictionV(NxReal f) { m_Desc.dynamicFrictionV = NxIsFinite(f) && f > 0.0f ? f : 0.0f; }
	NxReal getDynamicFrictionV() const { return m_Desc.dynamicFrictionV; }
	void setStaticFrictionV(NxReal f) { m_Desc.staticFrictionV = NxIsFinite(f) && f > 0.0f ? f : 0.0f; }
	NxReal getStaticFrictionV() const { return m_Desc.staticFrictionV; }
	void setDirOfAnisotropy(const NxVec3& v) { if (NxIsFinite(v)) m_Desc.dirOfAnisotropy = v; }
	NxVec3 getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
	void setFlags(NxU32 flags) { m_Desc.flags = flags; }
	NxU32 getFlags() const { return m_Desc.flags; }
	void setFrictionCombineMode(NxCombineMode mode);
	NxCombineMode getFrictionCombineMode() const { return m_Desc.frictionCombineMode; }
	void setRestitutionCombineMode(NxCombineMode mode);
	NxCombineMode getRestitutionCombineMode() const { return m_Desc.restitutionCombineMode; }

	void* userData = nullptr;

	// The value two materials' values give under the combine modes: the
	// larger of the two modes applies (average < min < multiply < max).
	static NxReal combine(NxReal a, NxCombineMode modeA, NxReal b, NxCombineMode modeB);

private:
	friend class NxScene;
	NxMaterial(NxScene* scene, NxMaterialIndex index, const NxMaterialDesc& desc);

	NxScene* m_Scene;
	NxMaterialIndex m_Index;
	NxMaterialDesc m_Desc;
};
