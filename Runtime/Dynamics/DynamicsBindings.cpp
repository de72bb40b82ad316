// The native side of the internal calls of VorlanEngine.Physics (the world
// settings and the scene queries), Rigidbody, ConstantForce, the colliders
// and PhysicMaterial, and the conversion of collision messages for scripts.
// A call on a destroyed object raises NullReferenceException (Reference<T>);
// getters then answer zero.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <cmath>

#include <mono/metadata/appdomain.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/ScriptPhysicsRecords.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// The object's value, or a zero value when the call raised.
template<class T, class Getter>
auto Get(Reference<T> self, Getter getter) -> decltype(getter(*self.GetReference()))
{
	// Resolving through Reference is the step that raises the script exception for a destroyed
	// object. It then yields null, and the next line turns that into a default result.
	T* object = self.GetReference();
	// When the object is gone, the result is the return type value-initialised. That is nullptr
	// for the MonoObject* getters and 0 for float, int and MonoBoolean. Vector3f, Quaternionf,
	// AABB and the wheel structs get whatever their default constructors give. The getter lambda
	// never runs on null.
	return object ? getter(*object) : decltype(getter(*object))();
}

// The setter counterpart of Get: the lambda runs only on a live object. So every setter and action
// in this file does nothing beyond the exception when the object is destroyed. The lambdas capture
// the incoming values by reference, which holds because they run before the call returns.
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
// Each world setting forwards to the one physics manager with no check of its own. Any range rule,
// for example on the solver iteration count, is left to the manager's setters.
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
// The velocity vector is passed straight to the body. Like every Rigidbody call below, it goes
// through Get or Set, so a destroyed body gives a default value and no write.
void Rigidbody_SetVelocity(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetVelocity(value); }); }
Vector3f Rigidbody_GetAngularVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetAngularVelocity(); }); }
void Rigidbody_SetAngularVelocity(Reference<Rigidbody> self, Vector3f value) { Set(self, [&](Rigidbody& b) { b.SetAngularVelocity(value); }); }
float Rigidbody_GetDrag(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetDrag(); }); }
void Rigidbody_SetDrag(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetDrag(value); }); }
float Rigidbody_GetAngularDrag(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetAngularDrag(); }); }
void Rigidbody_SetAngularDrag(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetAngularDrag(value); }); }
float Rigidbody_GetMass(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetMass(); }); }
void Rigidbody_SetMass(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetMass(value); }); }
// Getters wrap the bool in MonoBoolean, so Get's return type is the byte type the managed side
// expects. A destroyed body reads as 0, which is false.
MonoBoolean Rigidbody_GetUseGravity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.GetUseGravity()); }); }
// MonoBoolean arrives from managed code as a byte. Comparing with 0 maps any nonzero byte to true
// rather than relying on it being exactly 1. Every boolean setter in this file converts the same
// way.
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
// The interpolation mode travels as a plain int and is handed to the body as it is. No range check
// happens here.
void Rigidbody_SetInterpolation(Reference<Rigidbody> self, int value) { Set(self, [&](Rigidbody& b) { b.SetInterpolation(value); }); }
int Rigidbody_GetSolverIterationCount(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetSolverIterationCount(); }); }
void Rigidbody_SetSolverIterationCount(Reference<Rigidbody> self, int value) { Set(self, [&](Rigidbody& b) { b.SetSolverIterationCount(value); }); }
float Rigidbody_GetSleepVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetSleepVelocity(); }); }
void Rigidbody_SetSleepVelocity(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetSleepVelocity(value); }); }
float Rigidbody_GetSleepAngularVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetSleepAngularVelocity(); }); }
void Rigidbody_SetSleepAngularVelocity(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetSleepAngularVelocity(value); }); }
float Rigidbody_GetMaxAngularVelocity(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return b.GetMaxAngularVelocity(); }); }
void Rigidbody_SetMaxAngularVelocity(Reference<Rigidbody> self, float value) { Set(self, [&](Rigidbody& b) { b.SetMaxAngularVelocity(value); }); }
// Density has only a setter here; there is no matching getter binding.
void Rigidbody_SetDensity(Reference<Rigidbody> self, float density) { Set(self, [&](Rigidbody& b) { b.SetDensity(density); }); }

// The force mode is forwarded as an untouched int, and the body decides what each value means. The
// relative and torque variants below follow the same pattern.
void Rigidbody_CUSTOM_AddForce(Reference<Rigidbody> self, const Vector3f& force, int mode) { Set(self, [&](Rigidbody& b) { b.AddForce(force, mode); }); }
void Rigidbody_CUSTOM_AddRelativeForce(Reference<Rigidbody> self, const Vector3f& force, int mode) { Set(self, [&](Rigidbody& b) { b.AddRelativeForce(force, mode); }); }
void Rigidbody_CUSTOM_AddTorque(Reference<Rigidbody> self, const Vector3f& torque, int mode) { Set(self, [&](Rigidbody& b) { b.AddTorque(torque, mode); }); }
void Rigidbody_CUSTOM_AddRelativeTorque(Reference<Rigidbody> self, const Vector3f& torque, int mode) { Set(self, [&](Rigidbody& b) { b.AddRelativeTorque(torque, mode); }); }

void Rigidbody_CUSTOM_AddForceAtPosition(Reference<Rigidbody> self, const Vector3f& force, const Vector3f& position, int mode)
{
	Set(self, [&](Rigidbody& b) { b.AddForceAtPosition(force, position, mode); });
}

// All five values reach the body in the order of the managed signature. The radius and the upwards
// modifier are not validated here.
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
		// ClosestPointOnBounds fills both an out point and a squared distance. Only the point goes
		// back to scripts; the distance is dropped. On a destroyed body the answer is the default
		// Vector3f, not the input position.
		b.ClosestPointOnBounds(position, closest, squaredDistance);
		return closest;
	});
}

Vector3f Rigidbody_GetRelativePointVelocity(Reference<Rigidbody> self, const Vector3f& relativePoint)
{
	// Here the point is handed over as relativePoint, while GetPointVelocity below receives a
	// worldPoint. Both delegate the whole computation to the body.
	return Get(self, [&](Rigidbody& b) { return b.GetRelativePointVelocity(relativePoint); });
}

Vector3f Rigidbody_GetPointVelocity(Reference<Rigidbody> self, const Vector3f& worldPoint)
{
	return Get(self, [&](Rigidbody& b) { return b.GetPointVelocity(worldPoint); });
}

// MovePosition and MoveRotation are forwarded as they come. Any difference from setting position
// or rotation directly lies inside the body.
void Rigidbody_MovePosition(Reference<Rigidbody> self, const Vector3f& position) { Set(self, [&](Rigidbody& b) { b.MovePosition(position); }); }
void Rigidbody_MoveRotation(Reference<Rigidbody> self, const Quaternionf& rot) { Set(self, [&](Rigidbody& b) { b.MoveRotation(rot); }); }
void Rigidbody_Sleep(Reference<Rigidbody> self) { Set(self, [](Rigidbody& b) { b.Sleep(); }); }
// A destroyed body reads as not sleeping (0), since Get supplies the default.
MonoBoolean Rigidbody_IsSleeping(Reference<Rigidbody> self) { return Get(self, [](Rigidbody& b) { return MonoBoolean(b.IsSleeping()); }); }
void Rigidbody_WakeUp(Reference<Rigidbody> self) { Set(self, [](Rigidbody& b) { b.WakeUp(); }); }

// ---------------------------------------------------------------------------
// ConstantForce

Vector3f ConstantForce_Get_Custom_PropForce(Reference<ConstantForce> self) { return Get(self, [](ConstantForce& c) { return c.m_Force; }); }
// The ConstantForce bindings read and write the component's public fields directly, with no setter
// in between. The new vector is simply there the next time the component reads its field.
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
	// Object::Produce builds the native object for the class ID, and the static_cast relies on
	// that ID being the physic material class. Reset runs before SetName, so the new material
	// starts from the reset values.
	PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(ClassID::kPhysicMaterial));
	material->Reset();
	// A null MonoString gives an empty std::string; anything else is converted from the managed
	// text.
	material->SetName(name ? MonoStringToCpp(name) : std::string());
	// The managed object is bound to the native one only last. By then the material is already
	// reset and named.
	SetWrappedPtr(mat, material);
}

// Friction, bounciness and the combine modes pass through without clamping; the combine modes
// travel as ints.
float PhysicMaterial_GetDynamicFriction(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetDynamicFriction(); }); }
void PhysicMaterial_SetDynamicFriction(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetDynamicFriction(value); }); }
float PhysicMaterial_GetStaticFriction(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetStaticFriction(); }); }
void PhysicMaterial_SetStaticFriction(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetStaticFriction(value); }); }
float PhysicMaterial_GetBouncyness(Reference<PhysicMaterial> self) { return Get(self, [](PhysicMaterial& m) { return m.GetBouncyness(); }); }
void PhysicMaterial_SetBouncyness(Reference<PhysicMaterial> self, float value) { Set(self, [&](PhysicMaterial& m) { m.SetBouncyness(value); }); }
// The second friction direction is a vector kept on the material, and its friction values use the
// accessors ending in 2 below.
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

// ---------------------------------------------------------------------------
// Physics: scene queries.

namespace
{
// The ray of a script's origin and direction: false (and no query) when the
// direction is not longer than 0.00001 or not finite; the kit needs unit
// directions.
bool MakeUnitRay(const Vector3f& origin, const Vector3f& direction, Ray& ray)
{
	// Worked example: a direction of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). The origin
	// is kept as given.
	const float length = Magnitude(direction);
	// The check is written as a negated greater-than. A NaN length, for which every comparison is
	// false, fails it along with a zero direction.
	if (!(length > Vector3f::epsilon))
		return false;
	// Dividing by the length already computed avoids measuring twice. The ray is written only on
	// success, so callers must not use it after a false result.
	ray = Ray(origin, direction / length);
	return true;
}

// Replaces the hit's native collider by its wrapper, through the write
// barrier (the hit may lie in the managed heap).
void StoreColliderWrapper(RaycastHit& hit, MonoObject* wrapper)
{
	// The hit's collider slot must be exactly pointer-sized, so the wrapper pointer can overwrite
	// it in place. The build fails if it is not.
	static_assert(sizeof(hit.collider) == sizeof(MonoObject*));
	// A generic write-barrier store tells the garbage collector about the new reference, even when
	// the hit sits inside a managed object or array.
	mono_gc_wbarrier_generic_store(&hit.collider, wrapper);
}

void ClearCollider(RaycastHit* hit)
{
	// A null hit pointer is tolerated. Callers clear first, so any early return of a query leaves
	// no stale wrapper in the caller's struct.
	if (hit)
		mono_gc_wbarrier_generic_store(&hit->collider, nullptr);
}
}

MonoBoolean Physics_CUSTOM_CheckSphere(const Vector3f& position, float radius, int layerMask)
{
	// The layer mask is a plain int bitmask passed through. The manager only answers whether
	// anything overlaps, with no list of colliders.
	return GetPhysicsManager().SphereTest(position, radius, layerMask);
}

MonoBoolean Physics_CUSTOM_CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layermask)
{
	return GetPhysicsManager().CapsuleTest(start, end, radius, layermask);
}

MonoBoolean Physics_CUSTOM_Internal_Raycast(const Vector3f& origin, const Vector3f& direction, RaycastHit* hitInfo, float distance, int layermask)
{
	// Clearing happens before any validation. Even a rejected direction or a missing hit buffer
	// returns with the managed collider slot set to null.
	ClearCollider(hitInfo);
	Ray ray;
	if (!hitInfo || !MakeUnitRay(origin, direction, ray))
		return false;
	// The managed hit is copied into a native local for the manager to fill. Its collider was just
	// cleared, so the copy carries no managed reference.
	RaycastHit hit = *hitInfo;
	if (!GetPhysicsManager().Raycast(ray, distance, hit, layermask))
		return false;
	// The native collider pointer the manager wrote is turned into its managed wrapper before the
	// slot is reused.
	MonoObject* wrapper = ObjectToMonoObjectImpl(hit.collider);
	// Nulling the native pointer first means the plain struct assignment below never writes a
	// native address into a slot the garbage collector reads as a reference. The real wrapper
	// follows through the barrier.
	hit.collider = nullptr;
	*hitInfo = hit;
	StoreColliderWrapper(*hitInfo, wrapper);
	return true;
}

MonoBoolean Physics_CUSTOM_Internal_RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance, int layermask)
{
	Ray ray;
	// Short-circuit: a bad direction returns false without querying the manager.
	return MakeUnitRay(origin, direction, ray) && GetPhysicsManager().RaycastTest(ray, distance, layermask);
}

MonoArray* Physics_CUSTOM_RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int layermask)
{
	// The element class is looked up first because even the empty array for a bad direction needs
	// it.
	MonoClass* hitClass = GetMonoManager().GetCommonClasses().raycastHit;
	Ray ray;
	// A zero, tiny or NaN direction answers an empty array instead of null, so scripts can always
	// read its length.
	if (!MakeUnitRay(origin, direction, ray))
		return CreateStructArray(nullptr, 0, hitClass);
	// The hits are read through a const reference into storage the manager owns; the loop only
	// reads them.
	const std::vector<RaycastHit>& hits = GetPhysicsManager().RaycastAll(ray, distance, layermask);
	// One managed struct is made per hit, and zero hits give an empty array.
	MonoArray* array = mono_array_new(mono_domain_get(), hitClass, hits.size());
	for (size_t i = 0; i < hits.size(); ++i)
	{
		RaycastHit copy = hits[i];
		// As in the single raycast, each element is first written with a null collider, so no
		// native pointer ever sits in the managed array. The wrapper is then stored through the
		// barrier.
		copy.collider = nullptr;
		// Element addresses are computed from the native RaycastHit size. This relies on the
		// managed struct having the same layout.
		RaycastHit* element = reinterpret_cast<RaycastHit*>(mono_array_addr_with_size(array, sizeof(RaycastHit), i));
		*element = copy;
		StoreColliderWrapper(*element, ObjectToMonoObjectImpl(hits[i].collider));
	}
	return array;
}

MonoArray* Physics_CUSTOM_OverlapSphere(const Vector3f& position, float radius, int layerMask)
{
	// The manager's collider list becomes a managed array typed as Collider.
	return ContainerToMonoObjectArray(GetPhysicsManager().OverlapSphere(position, radius, layerMask), ClassID::kCollider);
}

void Physics_CUSTOM_IgnoreCollision(Reference<Collider> collider1, Reference<Collider> collider2, MonoBoolean ignore)
{
	// The second collider is resolved only once the first is known to be alive. When both are
	// destroyed, one exception is raised, for the first.
	Collider* first = collider1.GetReference();
	if (!first)
		return;
	Collider* second = collider2.GetReference();
	if (!second)
		return;
	// ignore is turned into a bool the same way as the other boolean inputs. The pair is passed as
	// references once both exist.
	GetPhysicsManager().IgnoreCollision(*first, *second, ignore != 0);
}

// The ray is normalised here as the scene queries do: a script's Ray may
// carry any direction, a default one none at all.
MonoBoolean Collider_CUSTOM_Internal_Raycast(Reference<Collider> col, const Ray& ray, RaycastHit* hitInfo, float distance)
{
	// Cleared before any check, so a destroyed collider, a null buffer or an unusable direction
	// all leave null in the managed slot.
	ClearCollider(hitInfo);
	Collider* collider = col.GetReference();
	Ray unit;
	if (!collider || !hitInfo || !MakeUnitRay(ray.GetOrigin(), ray.GetDirection(), unit))
		return false;
	RaycastHit hit = *hitInfo;
	// The collider's own Raycast receives a hit with no managed reference in it.
	hit.collider = nullptr;
	if (!collider->Raycast(unit, distance, hit))
		return false;
	// Cleared again after the query, in case Raycast wrote its native pointer there, before the
	// struct goes back into managed memory.
	hit.collider = nullptr;
	*hitInfo = hit;
	// A hit from this query can only be on this collider, so its existing wrapper is stored
	// instead of being looked up from a native pointer.
	StoreColliderWrapper(*hitInfo, col.GetWrapper());
	return true;
}

// The texture coordinate at a hit on a mesh collider: the UVs of the hit
// triangle's vertices weighted by the hit's barycentric u and v (the second
// and third vertex) and 1 - u - v (the first). Set 1 falls back to set 0
// when the mesh has no second set. Every other collider, no mesh, a missing
// triangle or no UVs give (0, 0).
Vector2f CalculateRaycastTexcoord(Collider* collider, const Vector2f& uv, const Vector3f& point, unsigned long face, int textureCoordinateSet)
{
	(void)point;
	// Only mesh colliders are handled. A null collider or any other shape stops here with (0, 0).
	if (!collider || !collider->IsDerivedFrom(ClassID::kMeshCollider))
		return Vector2f::zero;
	Mesh* mesh = static_cast<MeshCollider*>(collider)->GetSharedMesh();
	UInt32 triangle[3];
	// face arrives as unsigned long, which can be wider than 32 bits. Values above the 32-bit
	// range are refused before narrowing, and ExtractTriangle's result decides the rest.
	if (!mesh || face > 0xffffffffUL || !mesh->ExtractTriangle(static_cast<unsigned>(face), triangle))
		return Vector2f::zero;
	const std::vector<Vector2f>* uvs = &mesh->GetUV();
	// Set 1 is used only when the mesh has it. Any other set number, 0 included, reads the first
	// UV set.
	if (textureCoordinateSet == 1 && !mesh->GetUV1().empty())
		uvs = &mesh->GetUV1();
	if (uvs->empty())
		return Vector2f::zero;
	// The mesh keeps every index below its vertex count, and each UV set as long as the vertices.
	for (UInt32 index : triangle)
		if (index >= uvs->size())
			return Vector2f::zero;
	// Worked example: u = 0.2 and v = 0.3 give w = 0.5. The result is then 0.5 of the first
	// vertex's UV, 0.2 of the second's and 0.3 of the third's. With UVs (0,0), (1,0) and (0,1),
	// that is (0.2, 0.3).
	const float w = 1.0f - (uv.x + uv.y);
	const Vector2f& a = (*uvs)[triangle[0]];
	const Vector2f& b = (*uvs)[triangle[1]];
	const Vector2f& c = (*uvs)[triangle[2]];
	// x and y are blended separately with the same three weights. u and v are used as given, so
	// weights outside 0..1 extrapolate past the triangle.
	return Vector2f(uv.x * b.x + uv.y * c.x + w * a.x, uv.x * b.y + uv.y * c.y + w * a.y);
}

void RaycastHit_CUSTOM_CalculateRaycastTexCoord(Vector2f* output, MonoObject* col, const Vector2f& uv, const Vector3f& point, int face, int index)
{
	// collider stays null unless col wraps a live object of a collider class. Null then leads to
	// (0, 0).
	Collider* collider = nullptr;
	if (col)
	{
		// The managed wrapper is mapped back through its instance ID. A destroyed object, or one
		// of another class, leaves collider null.
		Object* object = InstanceIDToObject(GetWrapperInstanceID(col));
		if (object && object->IsDerivedFrom(ClassID::kCollider))
			collider = static_cast<Collider*>(object);
	}
	if (output)
		*output = CalculateRaycastTexcoord(collider, uv, point, static_cast<unsigned long>(static_cast<UInt32>(face)), index);
}

// ---------------------------------------------------------------------------
// Collision messages: the managed Collision each receiving script method
// gets.

MonoObject* ConvertContactToMono(const Collision& collision)
{
	// Both managed classes are needed. If either Collision or ContactPoint is not registered, no
	// message object is made and null is returned.
	const CommonMonoClasses& classes = GetMonoManager().GetCommonClasses();
	if (!classes.collision || !classes.contactPoint)
		return nullptr;
	MonoObject* result = mono_object_new(mono_domain_get(), classes.collision);
	// The field block is taken to start right after the MonoObject header. MonoCollisionFields
	// must therefore mirror the managed Collision's instance layout exactly.
	MonoCollisionFields* fields = reinterpret_cast<MonoCollisionFields*>(reinterpret_cast<char*>(result) + sizeof(MonoObject));
	// reversed picks which side of the pair is the receiver. Example: reversed false gives self 0
	// and other 1, so the message names rigidbodies[1] and colliders[1] as the other object.
	// Reversed true swaps the two indices.
	const int self = collision.reversed ? 1 : 0;
	const int other = 1 - self;
	// The relative velocity is negated when not reversed and kept when reversed. Contact normals
	// below are flipped only when reversed.
	fields->relativeVelocity = collision.reversed ? collision.relativeVelocity : -collision.relativeVelocity;
	// These are reference fields inside a fresh managed object, so they are set through
	// mono_gc_wbarrier_set_field rather than plain assignment.
	mono_gc_wbarrier_set_field(result, &fields->rigidbody, ObjectToMonoObjectImpl(collision.rigidbodies[other]));
	mono_gc_wbarrier_set_field(result, &fields->collider, ObjectToMonoObjectImpl(collision.colliders[other]));

	// The contacts array is attached to the result before it is filled, so it stays reachable from
	// the new object while the loop converts colliders.
	MonoArray* contacts = mono_array_new(mono_domain_get(), classes.contactPoint, collision.contacts.size());
	mono_gc_wbarrier_set_field(result, &fields->contacts, reinterpret_cast<MonoObject*>(contacts));
	for (size_t i = 0; i < collision.contacts.size(); ++i)
	{
		const ContactPoint& contact = collision.contacts[i];
		// Elements are addressed by the native MonoContactPoint size, which must match the managed
		// ContactPoint struct.
		MonoContactPoint* element = reinterpret_cast<MonoContactPoint*>(mono_array_addr_with_size(contacts, sizeof(MonoContactPoint), i));
		element->point = contact.point;
		element->normal = collision.reversed ? -contact.normal : contact.normal;
		// thisCollider takes the self index and otherCollider the other index, the same pair used
		// for the collision-level fields.
		mono_gc_wbarrier_generic_store(&element->thisCollider, ObjectToMonoObjectImpl(contact.colliders[self]));
		mono_gc_wbarrier_generic_store(&element->otherCollider, ObjectToMonoObjectImpl(contact.colliders[other]));
	}
	return result;
}

// ---------------------------------------------------------------------------
// Collider

MonoObject* Collider_GetRigidbody(Reference<Collider> self)
{
	// The attached rigidbody, as the collider reports it, is returned as its wrapper. A destroyed
	// collider gives null.
	return Get(self, [](Collider& c) { return ObjectToMonoObjectImpl(c.GetRigidbody()); });
}

MonoBoolean Collider_GetIsTrigger(Reference<Collider> self) { return Get(self, [](Collider& c) { return MonoBoolean(c.GetIsTrigger()); }); }
void Collider_SetIsTrigger(Reference<Collider> self, MonoBoolean value) { Set(self, [&](Collider& c) { c.SetIsTrigger(value != 0); }); }

MonoObject* Collider_Get_Custom_PropSharedMaterial(Reference<Collider> self)
{
	// The material is wrapped as a PhysicMaterial, and a destroyed collider gives null.
	return Get(self, [](Collider& c) { return ObjectToMonoObjectImpl(static_cast<PhysicMaterial*>(c.GetMaterial())); });
}

// The argument is not resolved: its instance ID reaches the collider as it is.
void Collider_Set_Custom_PropSharedMaterial(Reference<Collider> self, MonoObject* value)
{
	// A null value gives instance ID 0.
	Set(self, [&](Collider& c) { c.SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(WrapperInstanceIDOrZero(value))); });
}

// The collider's own copy of its material, made (and assigned) on the first read.
MonoObject* Collider_Get_Custom_PropMaterial(Reference<Collider> self)
{
	return Get(self, [](Collider& c) {
		PhysicMaterial* shared = c.GetMaterial();
		// GetInstantiatedMaterial gets the shared material and the collider. When it hands back a
		// different object, that object becomes the collider's material.
		PhysicMaterial* instance = PhysicMaterial::GetInstantiatedMaterial(shared, c);
		// Assigning the new object only when it differs means later reads find it as the current
		// material. Repeated reads then return that same object.
		if (instance != shared)
			c.SetMaterial(instance);
		return ObjectToMonoObjectImpl(instance);
	});
}

// Writing material is the same as writing sharedMaterial: the given object is assigned as it is
// and no copy is made.
void Collider_Set_Custom_PropMaterial(Reference<Collider> self, MonoObject* value) { Collider_Set_Custom_PropSharedMaterial(self, value); }

// A destroyed collider returns a default AABB.
AABB Collider_GetBounds(Reference<Collider> self) { return Get(self, [](Collider& c) { return c.GetBounds(); }); }

Vector3f Collider_CUSTOM_ClosestPointOnBounds(Reference<Collider> self, const Vector3f& position)
{
	return Get(self, [&](Collider& c) {
		Vector3f closest;
		float squaredDistance;
		// As for the rigidbody, the squared distance is computed and dropped; only the closest
		// point reaches scripts.
		c.ClosestPointOnBounds(position, closest, squaredDistance);
		return closest;
	});
}

// Shape setters forward without clamping. Negative sizes or radii are left to the shape class.
Vector3f BoxCollider_GetCenter(Reference<BoxCollider> self) { return Get(self, [](BoxCollider& c) { return c.GetCenter(); }); }
void BoxCollider_SetCenter(Reference<BoxCollider> self, Vector3f value) { Set(self, [&](BoxCollider& c) { c.SetCenter(value); }); }
Vector3f BoxCollider_GetSize(Reference<BoxCollider> self) { return Get(self, [](BoxCollider& c) { return c.GetSize(); }); }
void BoxCollider_SetSize(Reference<BoxCollider> self, Vector3f value) { Set(self, [&](BoxCollider& c) { c.SetSize(value); }); }

Vector3f SphereCollider_GetCenter(Reference<SphereCollider> self) { return Get(self, [](SphereCollider& c) { return c.GetCenter(); }); }
void SphereCollider_SetCenter(Reference<SphereCollider> self, Vector3f value) { Set(self, [&](SphereCollider& c) { c.SetCenter(value); }); }
float SphereCollider_GetRadius(Reference<SphereCollider> self) { return Get(self, [](SphereCollider& c) { return c.GetRadius(); }); }
void SphereCollider_SetRadius(Reference<SphereCollider> self, float value) { Set(self, [&](SphereCollider& c) { c.SetRadius(value); }); }

MonoObject* MeshCollider_GetSharedMesh(Reference<MeshCollider> self)
{
	// The collider's shared mesh is wrapped as a Mesh, and a destroyed collider gives null.
	return Get(self, [](MeshCollider& c) { return ObjectToMonoObjectImpl(static_cast<Mesh*>(c.GetSharedMesh())); });
}

// The argument is not resolved: its instance ID (0 for null) reaches the collider as it is.
void MeshCollider_SetSharedMesh(Reference<MeshCollider> self, MonoObject* value)
{
	Set(self, [&](MeshCollider& c) { c.SetSharedMesh(PPtr<Mesh>::FromInstanceID(WrapperInstanceIDOrZero(value))); });
}

MonoBoolean MeshCollider_GetConvex(Reference<MeshCollider> self) { return Get(self, [](MeshCollider& c) { return MonoBoolean(c.GetConvex()); }); }
// Like the other boolean setters, any nonzero byte sets the flag.
void MeshCollider_SetConvex(Reference<MeshCollider> self, MonoBoolean value) { Set(self, [&](MeshCollider& c) { c.SetConvex(value != 0); }); }
MonoBoolean MeshCollider_GetSmoothSphereCollisions(Reference<MeshCollider> self)
{
	return Get(self, [](MeshCollider& c) { return MonoBoolean(c.GetSmoothSphereCollisions()); });
}
void MeshCollider_SetSmoothSphereCollisions(Reference<MeshCollider> self, MonoBoolean value)
{
	Set(self, [&](MeshCollider& c) { c.SetSmoothSphereCollisions(value != 0); });
}

Vector3f CapsuleCollider_GetCenter(Reference<CapsuleCollider> self) { return Get(self, [](CapsuleCollider& c) { return c.GetCenter(); }); }
void CapsuleCollider_SetCenter(Reference<CapsuleCollider> self, Vector3f value) { Set(self, [&](CapsuleCollider& c) { c.SetCenter(value); }); }
float CapsuleCollider_GetRadius(Reference<CapsuleCollider> self) { return Get(self, [](CapsuleCollider& c) { return c.GetRadius(); }); }
void CapsuleCollider_SetRadius(Reference<CapsuleCollider> self, float value) { Set(self, [&](CapsuleCollider& c) { c.SetRadius(value); }); }
float CapsuleCollider_GetHeight(Reference<CapsuleCollider> self) { return Get(self, [](CapsuleCollider& c) { return c.GetHeight(); }); }
void CapsuleCollider_SetHeight(Reference<CapsuleCollider> self, float value) { Set(self, [&](CapsuleCollider& c) { c.SetHeight(value); }); }
// The direction is an int passed as is, with no range check here.
int CapsuleCollider_GetDirection(Reference<CapsuleCollider> self) { return Get(self, [](CapsuleCollider& c) { return c.GetDirection(); }); }
void CapsuleCollider_SetDirection(Reference<CapsuleCollider> self, int value) { Set(self, [&](CapsuleCollider& c) { c.SetDirection(value); }); }

// These bindings give RaycastCollider only a center and a length.
Vector3f RaycastCollider_GetCenter(Reference<RaycastCollider> self) { return Get(self, [](RaycastCollider& c) { return c.GetCenter(); }); }
void RaycastCollider_SetCenter(Reference<RaycastCollider> self, Vector3f value) { Set(self, [&](RaycastCollider& c) { c.SetCenter(value); }); }
float RaycastCollider_GetLength(Reference<RaycastCollider> self) { return Get(self, [](RaycastCollider& c) { return c.GetLength(); }); }
void RaycastCollider_SetLength(Reference<RaycastCollider> self, float value) { Set(self, [&](RaycastCollider& c) { c.SetLength(value); }); }

// ---------------------------------------------------------------------------
// WheelCollider. The managed WheelHit is the engine's WheelHit, its last
// word holding the collider's wrapper.

Vector3f WheelCollider_GetCenter(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetCenter(); }); }
void WheelCollider_SetCenter(Reference<WheelCollider> self, Vector3f value) { Set(self, [&](WheelCollider& w) { w.SetCenter(value); }); }
float WheelCollider_GetRadius(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetRadius(); }); }
void WheelCollider_SetRadius(Reference<WheelCollider> self, float value) { Set(self, [&](WheelCollider& w) { w.SetRadius(value); }); }
float WheelCollider_GetSuspensionDistance(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetSuspensionDistance(); }); }
void WheelCollider_SetSuspensionDistance(Reference<WheelCollider> self, float value) { Set(self, [&](WheelCollider& w) { w.SetSuspensionDistance(value); }); }
// The suspension spring and both friction curves travel as whole structs by value. One set
// replaces every field of the spring or curve at once.
Vorlan::JointSpring WheelCollider_GetSuspensionSpring(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetSuspensionSpring(); }); }
void WheelCollider_SetSuspensionSpring(Reference<WheelCollider> self, Vorlan::JointSpring value) { Set(self, [&](WheelCollider& w) { w.SetSuspensionSpring(value); }); }
float WheelCollider_GetMass(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetMass(); }); }
void WheelCollider_SetMass(Reference<WheelCollider> self, float value) { Set(self, [&](WheelCollider& w) { w.SetMass(value); }); }
Vorlan::WheelFrictionCurve WheelCollider_GetForwardFriction(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetForwardFriction(); }); }
void WheelCollider_SetForwardFriction(Reference<WheelCollider> self, Vorlan::WheelFrictionCurve value) { Set(self, [&](WheelCollider& w) { w.SetForwardFriction(value); }); }
Vorlan::WheelFrictionCurve WheelCollider_GetSidewaysFriction(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetSidewaysFriction(); }); }
void WheelCollider_SetSidewaysFriction(Reference<WheelCollider> self, Vorlan::WheelFrictionCurve value) { Set(self, [&](WheelCollider& w) { w.SetSidewaysFriction(value); }); }
float WheelCollider_GetMotorTorque(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetMotorTorque(); }); }
void WheelCollider_SetMotorTorque(Reference<WheelCollider> self, float value) { Set(self, [&](WheelCollider& w) { w.SetMotorTorque(value); }); }
float WheelCollider_GetBrakeTorque(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetBrakeTorque(); }); }
void WheelCollider_SetBrakeTorque(Reference<WheelCollider> self, float value) { Set(self, [&](WheelCollider& w) { w.SetBrakeTorque(value); }); }
float WheelCollider_GetSteerAngle(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetSteerAngle(); }); }
void WheelCollider_SetSteerAngle(Reference<WheelCollider> self, float value) { Set(self, [&](WheelCollider& w) { w.SetSteerAngle(value); }); }
// IsGrounded and the rpm are read-only, and a destroyed wheel reads 0.
MonoBoolean WheelCollider_IsGrounded(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return MonoBoolean(w.IsGrounded()); }); }
float WheelCollider_GetRpm(Reference<WheelCollider> self) { return Get(self, [](WheelCollider& w) { return w.GetRpm(); }); }

// The managed hit is left as the caller passed it when there is no contact.
MonoBoolean WheelCollider_CUSTOM_GetGroundHit(Reference<WheelCollider> self, WheelHit* hit)
{
	return Get(self, [&](WheelCollider& w)
	{
		// The query fills a native local first; the managed struct is touched only on success.
		WheelHit found;
		// A null hit buffer short-circuits before the query and returns 0, the same answer as no
		// contact.
		if (!hit || !w.GetGroundHit(found))
			return MonoBoolean(0);
		// The native collider is converted to its wrapper before found's collider slot is
		// overwritten.
		MonoObject* wrapper = ObjectToMonoObjectImpl(found.collider);
		// Putting the caller's own managed reference into found means the plain struct copy below
		// writes back a value the slot already held, never a native pointer. The new wrapper then
		// goes in through the barrier.
		found.collider = hit->collider;
		*hit = found;
		// Same size guarantee as in StoreColliderWrapper: the collider slot must hold exactly one
		// MonoObject*.
		static_assert(sizeof(hit->collider) == sizeof(MonoObject*));
		mono_gc_wbarrier_generic_store(&hit->collider, wrapper);
		return MonoBoolean(1);
	});
}

// ---------------------------------------------------------------------------
// CharacterController. Move and SimpleMove run the scripts' hit messages
// before they return; the component is not touched after its move.

int CharacterController_Move(Reference<CharacterController> self, const Vector3f& motion)
{
	// Move's result is cast to int for scripts. The lambda returns it directly without touching
	// the controller again, and a destroyed controller gives 0.
	return Get(self, [&](CharacterController& c) { return static_cast<int>(c.Move(motion)); });
}
MonoBoolean CharacterController_SimpleMove(Reference<CharacterController> self, const Vector3f& speed)
{
	// SimpleMove's result becomes a MonoBoolean and is returned at once, with no further use of
	// the controller.
	return Get(self, [&](CharacterController& c) { return MonoBoolean(c.SimpleMove(speed)); });
}
MonoBoolean CharacterController_IsGrounded(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return MonoBoolean(c.IsGrounded()); }); }
Vector3f CharacterController_GetVelocity(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return c.GetVelocity(); }); }
// The flags are cast to int, and a destroyed controller reads 0.
int CharacterController_GetCollisionFlags(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return static_cast<int>(c.GetCollisionFlags()); }); }
float CharacterController_GetRadius(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return c.GetRadius(); }); }
// Radius, height, center, slope limit and step offset are forwarded as they come, with no clamping
// here.
void CharacterController_SetRadius(Reference<CharacterController> self, float value) { Set(self, [&](CharacterController& c) { c.SetRadius(value); }); }
float CharacterController_GetHeight(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return c.GetHeight(); }); }
void CharacterController_SetHeight(Reference<CharacterController> self, float value) { Set(self, [&](CharacterController& c) { c.SetHeight(value); }); }
Vector3f CharacterController_GetCenter(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return c.GetCenter(); }); }
void CharacterController_SetCenter(Reference<CharacterController> self, Vector3f value) { Set(self, [&](CharacterController& c) { c.SetCenter(value); }); }
float CharacterController_GetSlopeLimit(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return c.GetSlopeLimit(); }); }
void CharacterController_SetSlopeLimit(Reference<CharacterController> self, float value) { Set(self, [&](CharacterController& c) { c.SetSlopeLimit(value); }); }
float CharacterController_GetStepOffset(Reference<CharacterController> self) { return Get(self, [](CharacterController& c) { return c.GetStepOffset(); }); }
void CharacterController_SetStepOffset(Reference<CharacterController> self, float value) { Set(self, [&](CharacterController& c) { c.SetStepOffset(value); }); }
MonoBoolean CharacterController_GetDetectCollisions(Reference<CharacterController> self)
{
	return Get(self, [](CharacterController& c) { return MonoBoolean(c.GetDetectCollisions()); });
}
void CharacterController_SetDetectCollisions(Reference<CharacterController> self, MonoBoolean value)
{
	// Any nonzero byte turns collision detection on, as with the other boolean setters.
	Set(self, [&](CharacterController& c) { c.SetDetectCollisions(value != 0); });
}
