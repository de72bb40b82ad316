// The native side of the internal calls of VorlanEngine.Physics (the world
// settings), Rigidbody, ConstantForce and PhysicMaterial. A call on a
// destroyed object raises NullReferenceException (Reference<T>); getters
// then answer zero.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// The object's value, or a zero value when the call raised.
template<class T, class Getter>
auto Get(Reference<T> self, Getter getter) -> decltype(getter(*self.GetReference()))
{
	T* object = self.GetReference();
	return object ? getter(*object) : decltype(getter(*object))();
}

template<class T, class Setter>
void Set(Reference<T> self, Setter setter)
{
	if (T* object = self.GetReference())
		setter(*object);
}
}

// ---------------------------------------------------------------------------
// Physics: the world settings of the physics manager.

Vector3f Physics_Get_Custom_PropGravity() { return GetPhysicsManager().GetGravity(); }
void Physics_Set_Custom_PropGravity(Vector3f value) { GetPhysicsManager().SetGravity(value); }
float Physics_Get_Custom_PropMinPenetrationForPenalty() { return GetPhysicsManager().GetMinPenetrationForPenalty(); }
void Physics_Set_Custom_PropMinPenetrationForPenalty(float value) { GetPhysicsManager().SetMinPenetrationForPenalty(value); }
float Physics_Get_Custom_PropBounceThreshold() { return GetPhysicsManager().GetBounceThreshold(); }
void Physics_Set_Custom_PropBounceThreshold(float value) { GetPhysicsManager().SetBounceThreshold(value); }
float Physics_Get_Custom_PropSleepVelocity() { return GetPhysicsManager().GetSleepVelocity(); }
void Physics_Set_Custom_PropSleepVelocity(float value) { GetPhysicsManager().SetSleepVelocity(value); }
float Physics_Get_Custom_PropSleepAngularVelocity() { return GetPhysicsManager().GetSleepAngularVelocity(); }
void Physics_Set_Custom_PropSleepAngularVelocity(float value) { GetPhysicsManager().SetSleepAngularVelocity(value); }
float Physics_Get_Custom_PropMaxAngularVelocity() { return GetPhysicsManager().GetMaxAngularVelocity(); }
void Physics_Set_Custom_PropMaxAngularVelocity(float value) { GetPhysicsManager().SetMaxAngularVelocity(value); }
int Physics_Get_Custom_PropSolverIterationCount() { return GetPhysicsManager().GetSolverIterationCount(); }
void Physics_Set_Custom_PropSolverIterationCount(int value) { GetPhysicsManager().SetSolverIterationCount(value); }
// Kept by the API for old scripts: reads 0, and setting it does nothing.
float Physics_Get_Custom_PropPenetrationPenaltyForce() { return 0.0f; }
void Physics_Set_Custom_PropPenetrationPenaltyForce(float) {}

// ---------------------------------------------------------------------------
// Rigidbody

Vector3f Rigidbody_GetVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetVelocity(); }); }
void Rigidbody_SetVelocity(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetVelocity(value); }); }
Vector3f Rigidbody_GetAngularVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetAngularVelocity(); }); }
void Rigidbody_SetAngularVelocity(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetAngularVelocity(value); }); }
float Rigidbody_GetDrag(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetDrag(); }); }
void Rigidbody_SetDrag(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetDrag(value); }); }
float Rigidbody_GetAngularDrag(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetAngularDrag(); }); }
void Rigidbody_SetAngularDrag(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetAngularDrag(value); }); }
float Rigidbody_GetMass(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetMass(); }); }
void Rigidbody_SetMass(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetMass(value); }); }
MonoBoolean Rigidbody_GetUseGravity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.GetUseGravity()); }); }
void Rigidbody_SetUseGravity(Reference<Rigidbody> self, MonoBoolean value) { Set(self, [&](Rigidbody& b) { b.SetUseGravity(value != 0); }); }
MonoBoolean Rigidbody_GetIsKinematic(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.GetIsKinematic()); }); }
void Rigidbody_SetIsKinematic(Reference<Rigidbody> self, MonoBoolean value) { Set(self, [&](Rigidbody& b) { b.SetIsKinematic(value != 0); }); }
MonoBoolean Rigidbody_GetFreezeRotation(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.GetFreezeRotation()); }); }
void Rigidbody_SetFreezeRotation(Reference<Rigidbody> self, MonoBoolean value) { Set(self, [&](Rigidbody& b) { b.SetFreezeRotation(value != 0); }); }
Vector3f Rigidbody_GetCenterOfMass(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetCenterOfMass(); }); }
void Rigidbody_SetCenterOfMass(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetCenterOfMass(value); }); }
Vector3f Rigidbody_GetWorldCenterOfMass(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetWorldCenterOfMass(); }); }
Quaternionf Rigidbody_GetInertiaTensorRotation(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetInertiaTensorRotation(); }); }
void Rigidbody_SetInertiaTensorRotation(Reference<Rigidbody> self, Quaternionf value) { Set(self, [&](Rigidbody& b) { b.SetInertiaTensorRotation(value); }); }
Vector3f Rigidbody_GetInertiaTensor(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetInertiaTensor(); }); }
void Rigidbody_SetInertiaTensor(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetInertiaTensor(value); }); }
MonoBoolean Rigidbody_GetDetectCollisions(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.GetDetectCollisions()); }); }
void Rigidbody_SetDetectCollisions(Reference<Rigidbody> self, MonoBoolean value) { Set(self, [&](Rigidbody& b) { b.SetDetectCollisions(value != 0); }); }
MonoBoolean Rigidbody_GetUseConeFriction(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.GetUseConeFriction()); }); }
void Rigidbody_SetUseConeFriction(Reference<Rigidbody> self, MonoBoolean value) { Set(self, [&](Rigidbody& b) { b.SetUseConeFriction(value != 0); }); }
Vector3f Rigidbody_GetPosition(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetPosition(); }); }
void Rigidbody_SetPosition(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetPosition(value); }); }
Quaternionf Rigidbody_GetRotation(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetRotation(); }); }
void Rigidbody_SetRotation(Reference<Rigidbody> self, Quaternionf value) { Set(self, [&](Rigidbody& b) { b.SetRotation(value); }); }
int Rigidbody_GetInterpolation(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetInterpolation(); }); }
void Rigidbody_SetInterpolation(Reference<Rigidbody> self, int value) { Set(self, [&](Rigidbody& b) { b.SetInterpolation(value); }); }
int Rigidbody_GetSolverIterationCount(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetSolverIterationCount(); }); }
void Rigidbody_SetSolverIterationCount(Reference<Rigidbody> self, int value) { Set(self, [&](Rigidbody& b) { b.SetSolverIterationCount(value); }); }
float Rigidbody_GetSleepVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetSleepVelocity(); }); }
void Rigidbody_SetSleepVelocity(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetSleepVelocity(value); }); }
float Rigidbody_GetSleepAngularVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetSleepAngularVelocity(); }); }
void Rigidbody_SetSleepAngularVelocity(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetSleepAngularVelocity(value); }); }
float Rigidbody_GetMaxAngularVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetMaxAngularVelocity(); }); }
void Rigidbody_SetMaxAngularVelocity(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetMaxAngularVelocity(value); }); }
void Rigidbody_SetDensity(Reference<Rigidbody> self, float density) { Set(self, [&](Rigidbody& b) { b.SetDensity(density); }); }

void Rigidbody_CUSTOM_AddForce(Reference<Rigidbody> self, const Vector3f& force, int mode) { Set(self, [&](Rigidbody& b) { b.AddForce(force, mode); }); }
void Rigidbody_CUSTOM_AddRelativeForce(Reference<Rigidbody> self, const Vector3f& force, int mode) { Set(self, [&](Rigidbody& b) { b.AddRelativeForce(force, mode); }); }
void Rigidbody_CUSTOM_AddTorque(Reference<Rigidbody> self, const Vector3f& torque, int mode) { Set(self, [&](Rigidbody& b) { b.AddTorque(torque, mode); }); }
void Rigidbody_CUSTOM_AddRelativeTorque(Reference<Rigidbody> self, const Vector3f& torque, int mode) { Set(self, [&](Rigidbody& b) { b.AddRelativeTorque(torque, mode); }); }

void Rigidbody_CUSTOM_AddForceAtPosition(Reference<Rigidbody> self, const Vector3f& force, const Vector3f& position, int mode)
{
	Set(self, [&](Rigidbody& b) { b.AddForceAtPosition(force, position, mode); });
}

void Rigidbody_CUSTOM_AddExplosionForce(Reference<Rigidbody> self, float explosionForce, const Vector3f& explosionPosition, float explosionRadius,
	float upwardsModifier, int mode)
{
	Set(self, [&](Rigidbody& b) { b.AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier, mode); });
}

Vector3f Rigidbody_CUSTOM_ClosestPointOnBounds(Reference<Rigidbody> self, const Vector3f& position)
{
	return Get(self, [&](Rigidbody& b) {
		Vector3f closest;
		float squaredDistance;
		b.ClosestPointOnBounds(position, closest, squaredDistance);
		return closest;
	});
}

Vector3f Rigidbody_GetRelativePointVelocity(Reference<Rigidbody> self, const Vector3f& relativePoint)
{
	return Get(self, [&](Rigidbody& b) { return b.GetRelativePointVelocity(relativePoint); });
}

Vector3f Rigidbody_GetPointVelocity(Reference<Rigidbody> self, const Vector3f& worldPoint)
{
	return Get(self, [&](Rigidbody& b) { return b.GetPointVelocity(worldPoint); });
}

void Rigidbody_MovePosition(Reference<Rigidbody> self, const Vector3f& position) { Set(self, [&](Rigidbody& b) { b.MovePosition(position); }); }
void Rigidbody_MoveRotation(Reference<Rigidbody> self, const Quaternionf& rot) { Set(self, [&](Rigidbody& b) { b.MoveRotation(rot); }); }
void Rigidbody_Sleep(Reference<Rigidbody> self) { Set(self, [](Rigidbody& b) { b.Sleep(); }); }
MonoBoolean Rigidbody_IsSleeping(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.IsSleeping()); }); }
void Rigidbody_WakeUp(Reference<Rigidbody> self) { Set(self, [](Rigidbody& b) { b.WakeUp(); }); }

// ---------------------------------------------------------------------------
// ConstantForce

Vector3f ConstantForce_Get_Custom_PropForce(Reference<ConstantForce> self) { return Get(self, [](ConstantForce& c) { return c.m_Force; }); }
void ConstantForce_Set_Custom_PropForce(Reference<ConstantForce> self, Vector3f value) { Set(self, [&](ConstantForce& c) { c.m_Force = value; }); }
Vector3f ConstantForce_Get_Custom_PropRelativeForce(Reference<ConstantForce> self) { return Get(self, [](ConstantForce& c) { return c.m_RelativeForce; }); }
void ConstantForce_Set_Custom_PropRelativeForce(Reference<ConstantForce> self, Vector3f value) { Set(self, [&](ConstantForce& c) { c.m_RelativeForce = value; }); }
Vector3f ConstantForce_Get_Custom_PropTorque(Reference<ConstantForce> self) { return Get(self, [](ConstantForce& c) { return c.m_Torque; }); }
void ConstantForce_Set_Custom_PropTorque(Reference<ConstantForce> self, Vector3f value) { Set(self, [&](ConstantForce& c) { c.m_Torque = value; }); }
Vector3f ConstantForce_Get_Custom_PropRelativeTorque(Reference<ConstantForce> self) { return Get(self, [](ConstantForce& c) { return c.m_RelativeTorque; }); }
void ConstantForce_Set_Custom_PropRelativeTorque(Reference<ConstantForce> self, Vector3f value) { Set(self, [&](ConstantForce& c) { c.m_RelativeTorque = value; }); }

// ---------------------------------------------------------------------------
// PhysicMaterial

// A new material of the reset values (a null name is an empty one); no
// AwakeFromLoad beyond the one Reset runs.
void PhysicMaterial_CUSTOM_Internal_CreateDynamicsMaterial(MonoObject* mat, MonoString* name)
{
	PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(ClassID::kPhysicMaterial));
	material->Reset();
	material->SetName(name ? MonoStringToCpp(name) : std::string());
	SetWrappedPtr(mat, material);
}

float PhysicMaterial_GetDynamicFriction(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetDynamicFriction(); }); }
void PhysicMaterial_SetDynamicFriction(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetDynamicFriction(value); }); }
float PhysicMaterial_GetStaticFriction(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetStaticFriction(); }); }
void PhysicMaterial_SetStaticFriction(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetStaticFriction(value); }); }
float PhysicMaterial_GetBouncyness(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetBouncyness(); }); }
void PhysicMaterial_SetBouncyness(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetBouncyness(value); }); }
Vector3f PhysicMaterial_GetFrictionDirection2(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetFrictionDirection2(); }); }
void PhysicMaterial_SetFrictionDirection2(Reference<PhysicMaterial> self, Vector3f value) { Set(self, [&](PhysicMaterial& m) { m.SetFrictionDirection2(value); }); }
float PhysicMaterial_GetDynamicFriction2(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetDynamicFriction2(); }); }
void PhysicMaterial_SetDynamicFriction2(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetDynamicFriction2(value); }); }
float PhysicMaterial_GetStaticFriction2(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetStaticFriction2(); }); }
void PhysicMaterial_SetStaticFriction2(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetStaticFriction2(value); }); }
int PhysicMaterial_GetFrictionCombine(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetFrictionCombine(); }); }
void PhysicMaterial_SetFrictionCombine(Reference<PhysicMaterial> self, int value) { Set(self, [&](PhysicMaterial& m) { m.SetFrictionCombine(value); }); }
int PhysicMaterial_GetBounceCombine(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetBounceCombine(); }); }
void PhysicMaterial_SetBounceCombine(Reference<PhysicMaterial> self, int value) { Set(self, [&](PhysicMaterial& m) { m.SetBounceCombine(value); }); }
