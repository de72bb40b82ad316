#pragma once
// PhysicMaterial: the surface of colliders (frictions, bounciness, how two
// surfaces combine them, a second friction direction). Each owns a kit
// material in the active scene; colliders name its index on their shapes,
// and colliders without a material use the scene's material 0, which
// mirrors the physics manager's default material. Every value but the
// second friction direction lives only in the kit material.
#include "External/PhysicsKit/NxMaterial.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Vector3.h"

class PhysicMaterial : public NamedObject
{
	REGISTER_DERIVED_CLASS(PhysicMaterial, NamedObject)
	DECLARE_OBJECT_SERIALIZE(PhysicMaterial)

	// A kit material of the kit's default descriptor, owner 0.
	explicit PhysicMaterial(ObjectCreationMode mode);
	// Releases the kit material.
	~PhysicMaterial() override;

	// Dynamic and static friction 0.4, no second direction; then AwakeFromLoad.
	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	float GetDynamicFriction() const;
	void SetDynamicFriction(float value);
	float GetStaticFriction() const;
	void SetStaticFriction(float value);
	float GetBouncyness() const;
	void SetBouncyness(float value);
	float GetDynamicFriction2() const;
	void SetDynamicFriction2(float value);
	float GetStaticFriction2() const;
	void SetStaticFriction2(float value);
	int GetFrictionCombine() const;
	void SetFrictionCombine(int mode);
	int GetBounceCombine() const;
	void SetBounceCombine(int mode);
	const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
	void SetFrictionDirection2(const Vector3f& direction);

	// The kit index shapes use; 0 (the scene default) without a kit material.
	int GetMaterialIndex() const { return m_MaterialIndex; }
	NxMaterial* GetKitMaterial() const { return m_Material; }
	int GetOwner() const { return m_Owner; }
	void SetOwner(int instanceID) { m_Owner = instanceID; }

	// Loads this material's descriptor into the scene's material 0.
	void CopyMaterialToDefault() const;
	void UpdateFrictionDirection2();

	// A material owned by `owner`: the material itself when owner already owns
	// it, else a new copy named "<name> (Instance)" ("Default (Instance)" for none).
	static PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* material, Object& owner);

	// Scene recreation: save and release the kit material, then make it anew.
	void ReleaseKitMaterial(NxMaterialDesc& saved);
	void RecreateKitMaterial(const NxMaterialDesc& saved);

private:
	bool IsDefaultMaterial() const;
	void ChangedCarriedToDefault();

	Vector3f m_FrictionDirection2;
	int m_MaterialIndex = 0;
	NxMaterial* m_Material = nullptr;
	int m_Owner = 0;
};

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	// The descriptor starts as the kit material's state, so a field missing
	// from a file keeps the kit's value.
	NxMaterialDesc desc;
	if (m_Material)
		m_Material->saveToDesc(desc);
	int frictionCombine = desc.frictionCombineMode;
	int bounceCombine = desc.restitutionCombineMode;
	transfer.Transfer(desc.dynamicFriction, "dynamicFriction", 2048);
	transfer.Transfer(desc.staticFriction, "staticFriction", 2048);
	transfer.Transfer(desc.restitution, "bouncyness", 2048);
	transfer.Transfer(frictionCombine, "frictionCombine");
	transfer.Transfer(bounceCombine, "bounceCombine");
	transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
	transfer.Transfer(desc.dynamicFrictionV, "dynamicFriction2");
	transfer.Transfer(desc.staticFrictionV, "staticFriction2");
	if (transfer.IsReading() && m_Material)
	{
		// A combine mode outside 0..3 acts as average; the kit never indexes with it.
		desc.frictionCombineMode = static_cast<NxCombineMode>(frictionCombine);
		desc.restitutionCombineMode = static_cast<NxCombineMode>(bounceCombine);
		m_Material->loadFromDesc(desc);
	}
}
