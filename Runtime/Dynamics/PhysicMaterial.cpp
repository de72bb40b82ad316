/*
 * Wraps one kit material per PhysicMaterial, created in the active scene when the object is
 * constructed, with its index cached for shapes. Getters and setters go straight to the kit
 * material. Setters that pass through ChangedCarriedToDefault also copy the descriptor into scene
 * material 0 when this object is the manager's default, while the two plain frictions wait for
 * AwakeFromLoad. ReleaseKitMaterial must run before the scene goes away and RecreateKitMaterial
 * after the new one exists, with the saved descriptor passed from one to the other.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

PhysicMaterial::PhysicMaterial(ObjectCreationMode mode)
: NamedObject(mode)
{
	// Without a scene, m_Material stays null and the index stays 0, so getters return 0 and shapes
	// use the scene default.
	if (NxScene* scene = GetDynamicsScene())
	{
		m_Material = scene->createMaterial(NxMaterialDesc());
		if (m_Material)
			m_MaterialIndex = m_Material->getMaterialIndex();
	}
}

PhysicMaterial::~PhysicMaterial()
{
	if (m_Material && GetDynamicsScene())
		GetDynamicsScene()->releaseMaterial(*m_Material);
}

void PhysicMaterial::Reset()
{
	Super::Reset();
	if (m_Material)
	{
		NxMaterialDesc desc;
		// Every other field is loaded from a default descriptor, so earlier bounciness or combine
		// modes are replaced.
		desc.dynamicFriction = 0.4f;
		desc.staticFriction = 0.4f;
		m_Material->loadFromDesc(desc);
	}
	m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
	// Reapplies the now-zero direction, which turns anisotropy off, and pushes the reset values
	// into material 0 when this is the default.
	AwakeFromLoad(kDefaultAwakeFromLoad);
}

void PhysicMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	UpdateFrictionDirection2();
	if (IsDefaultMaterial())
		CopyMaterialToDefault();
}

bool PhysicMaterial::IsDefaultMaterial() const
{
	PhysicsManager* manager = GetPhysicsManagerPtr();
	return manager && manager->GetDefaultMaterial() == this;
}

void PhysicMaterial::CopyMaterialToDefault() const
{
	NxScene* scene = GetDynamicsScene();
	if (!m_Material || !scene)
		return;
	NxMaterialDesc desc;
	m_Material->saveToDesc(desc);
	// Material 0 is the scene material used by shapes that have no material of their own.
	scene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

void PhysicMaterial::UpdateFrictionDirection2()
{
	if (!m_Material)
		return;
	// The comparison uses squared length, so the threshold is length 0.1: for example, (0,0.05,0)
	// gives 0.0025 < 0.01, which is off, while (0,0,3) gives direction (0,0,1) with the flag set.
	if (SqrMagnitude(m_FrictionDirection2) < 0.1f * 0.1f)
	{
		m_Material->setDirOfAnisotropy(NxVec3(0.0f, 0.0f, 0.0f));
		m_Material->setFlags(m_Material->getFlags() & ~static_cast<NxU32>(NX_MF_ANISOTROPIC));
	}
	else
	{
		m_Material->setDirOfAnisotropy(Normalize(m_FrictionDirection2));
		m_Material->setFlags(m_Material->getFlags() | NX_MF_ANISOTROPIC);
	}
}

void PhysicMaterial::ChangedCarriedToDefault()
{
	// The copy happens before SetDirty so the scene default already matches whenever the change is
	// recorded.
	if (IsDefaultMaterial())
		CopyMaterialToDefault();
	SetDirty();
}

float PhysicMaterial::GetDynamicFriction() const { return m_Material ? m_Material->getDynamicFriction() : 0.0f; }
float PhysicMaterial::GetStaticFriction() const { return m_Material ? m_Material->getStaticFriction() : 0.0f; }
float PhysicMaterial::GetBouncyness() const { return m_Material ? m_Material->getRestitution() : 0.0f; }
float PhysicMaterial::GetDynamicFriction2() const { return m_Material ? m_Material->getDynamicFrictionV() : 0.0f; }
float PhysicMaterial::GetStaticFriction2() const { return m_Material ? m_Material->getStaticFrictionV() : 0.0f; }
int PhysicMaterial::GetFrictionCombine() const { return m_Material ? m_Material->getFrictionCombineMode() : 0; }
int PhysicMaterial::GetBounceCombine() const { return m_Material ? m_Material->getRestitutionCombineMode() : 0; }

// Dynamic and static friction leave the scene's material 0 alone even for
// the default material; it takes them at its next AwakeFromLoad.
void PhysicMaterial::SetDynamicFriction(float value)
{
	if (m_Material)
		m_Material->setDynamicFriction(value);
	SetDirty();
}

void PhysicMaterial::SetStaticFriction(float value)
{
	if (m_Material)
		m_Material->setStaticFriction(value);
	SetDirty();
}

void PhysicMaterial::SetBouncyness(float value)
{
	if (m_Material)
		m_Material->setRestitution(value);
	ChangedCarriedToDefault();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
	if (m_Material)
		m_Material->setDynamicFrictionV(value);
	ChangedCarriedToDefault();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
	if (m_Material)
		m_Material->setStaticFrictionV(value);
	ChangedCarriedToDefault();
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
	if (m_Material)
		m_Material->setFrictionCombineMode(static_cast<NxCombineMode>(mode));
	ChangedCarriedToDefault();
}

void PhysicMaterial::SetBounceCombine(int mode)
{
	if (m_Material)
		m_Material->setRestitutionCombineMode(static_cast<NxCombineMode>(mode));
	ChangedCarriedToDefault();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
	m_FrictionDirection2 = direction;
	UpdateFrictionDirection2();
	ChangedCarriedToDefault();
}

PhysicMaterial* PhysicMaterial::GetInstantiatedMaterial(PhysicMaterial* material, Object& owner)
{
	if (material && material->m_Owner == owner.GetInstanceID())
		return material;
	// The new object's constructor gives it its own kit material, so its index differs from the
	// source's.
	PhysicMaterial* instance = static_cast<PhysicMaterial*>(Object::Produce(ClassID::kPhysicMaterial));
	if (!material)
	{
		instance->Reset();
		instance->SetName("Default (Instance)");
	}
	else
	{
		instance->SetName(material->GetName() + " (Instance)");
		if (material->m_Material && instance->m_Material)
		{
			NxMaterialDesc desc;
			material->m_Material->saveToDesc(desc);
			instance->m_Material->loadFromDesc(desc);
		}
		instance->m_FrictionDirection2 = material->m_FrictionDirection2;
	}
	// The owner is set before AwakeFromLoad, so a later call with the same owner returns this
	// copy.
	instance->m_Owner = owner.GetInstanceID();
	if (material)
		instance->AwakeFromLoad(kDefaultAwakeFromLoad);
	return instance;
}

void PhysicMaterial::ReleaseKitMaterial(NxMaterialDesc& saved)
{
	if (!m_Material)
		return;
	// The caller keeps the saved descriptor for RecreateKitMaterial.
	m_Material->saveToDesc(saved);
	GetDynamicsScene()->releaseMaterial(*m_Material);
	m_Material = nullptr;
	// Until recreation, shapes that read the index fall back to scene material 0.
	m_MaterialIndex = 0;
}

void PhysicMaterial::RecreateKitMaterial(const NxMaterialDesc& saved)
{
	if (NxScene* scene = GetDynamicsScene())
	{
		m_Material = scene->createMaterial(NxMaterialDesc());
		if (m_Material)
		{
			m_Material->loadFromDesc(saved);
			// The scene may hand out a different index than before, so shapes must read it again.
			m_MaterialIndex = m_Material->getMaterialIndex();
		}
	}
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)
