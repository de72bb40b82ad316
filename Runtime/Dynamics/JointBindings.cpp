// The native side of the internal calls of VorlanEngine.Joint and the joint
// kinds (section NewDynamics of InternalCalls.txt). Getters of stored
// settings return them as stored; setters call the joint's own setter (the
// axis and anchor setters are each kind's own). A call on a destroyed joint
// raises NullReferenceException (Reference<T>); getters then answer zero.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/ScriptPhysicsRecords.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Mono/MonoUtility.h"

using namespace Vorlan;

namespace
{
// The object's value, or a zero value when the call raised.
template<class T, class Getter>
auto Get(Reference<T> self, Getter getter) -> decltype(getter(*self.GetReference()))
{
	// GetReference yields null when the managed wrapper no longer has a live joint. The
	// NullReferenceException is already pending by then, so the getter must not run on it.
	T* object = self.GetReference();
	// The fallback is the value-initialized return type of the getter. The float, int and
	// MonoBoolean getters therefore answer 0 or false, and Joint_GetConnectedBody answers a null
	// MonoObject pointer.
	return object ? getter(*object) : decltype(getter(*object))();
}

// Setters return nothing, so on a destroyed joint the value handed in is dropped and no stored
// setting changes.
template<class T, class Setter>
void Set(Reference<T> self, Setter setter)
{
	// The lambda gets a reference, never a null pointer. Each setter below captures its value by
	// reference, which stays valid because the lambda runs before Set returns.
	if (T* object = self.GetReference())
		setter(*object);
}

// The managed motor holds freeSpin as a one-byte bool: any nonzero value reads true.
MonoJointMotor ToMono(const JointMotor& motor)
{
	// Built field by field rather than copied, because freeSpin has a different type on each side.
	MonoJointMotor m;
	m.targetVelocity = motor.targetVelocity;
	m.force = motor.force;
	// Comparing first keeps the byte at exactly 0 or 1. Narrowing the native integer straight to
	// one byte would turn 256, which is nonzero natively, into 0.
	m.freeSpin = motor.freeSpin != 0;
	return m;
}

JointMotor FromMono(const MonoJointMotor& m)
{
	JointMotor motor;
	motor.targetVelocity = m.targetVelocity;
	motor.force = m.force;
	// Going through signed char keeps every nonzero byte nonzero: managed 1 becomes 1 and a byte
	// of 200 becomes -56, both true for the freeSpin != 0 test used in ToMono.
	motor.freeSpin = static_cast<SInt32>(static_cast<signed char>(m.freeSpin));
	return motor;
}
}

// ---------------------------------------------------------------------------
// Joint

MonoObject* Joint_GetConnectedBody(Reference<Vorlan::Joint> self) { return Get(self, [](Joint& j) { return ObjectToMonoObjectImpl(static_cast<Rigidbody*>(j.GetConnectedBody())); }); }
// The managed body crosses as an instance ID turned into a PPtr. The tests show that an empty PPtr
// clears the kit joint's second actor, and reconnecting the same body keeps the kit joint and its
// frame. A different body rebuilds them.
void Joint_SetConnectedBody(Reference<Vorlan::Joint> self, MonoObject* value) { Set(self, [&](Joint& j) { j.SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(WrapperInstanceIDOrZero(value))); }); }
// The tests show Reset changing a stored (0,0,1) axis to (1,0,0). They also show a world-space
// ConfigurableJoint keeping its exchanged actors after a live axis change.
Vector3f Joint_GetAxis(Reference<Vorlan::Joint> self) { return Get(self, [](Vorlan::Joint& j) { return Vector3f(j.GetAxis()); }); }
void Joint_SetAxis(Reference<Vorlan::Joint> self, Vector3f value) { Set(self, [&](Vorlan::Joint& j) { j.SetAxis(value); }); }
// The anchor is a point in the joint's own body space. For example, (0,1,0) on a body at (3,5,0)
// turned 90° about Z gives a world-side anchor of (2,5,0) when no body is connected.
Vector3f Joint_GetAnchor(Reference<Vorlan::Joint> self) { return Get(self, [](Vorlan::Joint& j) { return Vector3f(j.GetAnchor()); }); }
// A non-finite anchor is stored, but the tests show Create then leaves the joint without a kit
// joint until a finite anchor is set and Create runs again.
void Joint_SetAnchor(Reference<Vorlan::Joint> self, Vector3f value) { Set(self, [&](Vorlan::Joint& j) { j.SetAnchor(value); }); }
// An infinite break force is answered as infinity here, even though the kit joint is given
// 3.4028235e38, the largest finite float.
float Joint_GetBreakForce(Reference<Vorlan::Joint> self) { return Get(self, [](Vorlan::Joint& j) { return float(j.GetBreakForce()); }); }
// The last call wins: setting 100 and then infinity leaves the kit limit at the largest finite
// float, not at 100.
void Joint_SetBreakForce(Reference<Vorlan::Joint> self, float value) { Set(self, [&](Vorlan::Joint& j) { j.SetBreakForce(value); }); }
// A finite break torque such as 50 reaches the kit joint unchanged.
float Joint_GetBreakTorque(Reference<Vorlan::Joint> self) { return Get(self, [](Vorlan::Joint& j) { return float(j.GetBreakTorque()); }); }
void Joint_SetBreakTorque(Reference<Vorlan::Joint> self, float value) { Set(self, [&](Vorlan::Joint& j) { j.SetBreakTorque(value); }); }

// ---------------------------------------------------------------------------
// HingeJoint

Vorlan::MonoJointMotor HingeJoint_GetMotor(Reference<Vorlan::HingeJoint> self) { return Get(self, [](HingeJoint& j) { return ToMono(j.GetMotor()); }); }
// Target velocity is in degrees per second here and in radians in the kit joint, so 180 becomes π.
void HingeJoint_SetMotor(Reference<Vorlan::HingeJoint> self, Vorlan::MonoJointMotor value) { Set(self, [&](HingeJoint& j) { j.SetMotor(FromMono(value)); }); }
// Limits come back as given even when min exceeds max. Min 30 and max -30 read back unchanged,
// while the kit joint gets low -30 and high 30, with max's bounce and hardness moved to low.
Vorlan::JointLimits HingeJoint_GetLimits(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return Vorlan::JointLimits(j.GetLimits()); }); }
// A NaN in the limits is stored, but the tests show Create then builds no kit joint.
void HingeJoint_SetLimits(Reference<Vorlan::HingeJoint> self, Vorlan::JointLimits value) { Set(self, [&](Vorlan::HingeJoint& j) { j.SetLimits(value); }); }
// The spring's target position is in degrees; the kit joint receives radians, so 90 becomes π/2.
Vorlan::JointSpring HingeJoint_GetSpring(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return Vorlan::JointSpring(j.GetSpring()); }); }
void HingeJoint_SetSpring(Reference<Vorlan::HingeJoint> self, Vorlan::JointSpring value) { Set(self, [&](Vorlan::HingeJoint& j) { j.SetSpring(value); }); }
// The three switches are bits of the kit joint's flags: all on gives 7, with the spring off 3, and
// all off 0.
MonoBoolean HingeJoint_GetUseMotor(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return MonoBoolean(j.GetUseMotor()); }); }
// value != 0 turns any nonzero managed byte into true before it reaches the native setter.
void HingeJoint_SetUseMotor(Reference<Vorlan::HingeJoint> self, MonoBoolean value) { Set(self, [&](Vorlan::HingeJoint& j) { j.SetUseMotor(value != 0); }); }
MonoBoolean HingeJoint_GetUseLimits(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return MonoBoolean(j.GetUseLimits()); }); }
void HingeJoint_SetUseLimits(Reference<Vorlan::HingeJoint> self, MonoBoolean value) { Set(self, [&](Vorlan::HingeJoint& j) { j.SetUseLimits(value != 0); }); }
MonoBoolean HingeJoint_GetUseSpring(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return MonoBoolean(j.GetUseSpring()); }); }
void HingeJoint_SetUseSpring(Reference<Vorlan::HingeJoint> self, MonoBoolean value) { Set(self, [&](Vorlan::HingeJoint& j) { j.SetUseSpring(value != 0); }); }
// Answers in degrees, and 0 while the game object is inactive and holds no kit joint. A door
// limited to ±30 is expected to stay under 32.
float HingeJoint_GetAngle(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return float(j.GetAngle()); }); }
// In degrees per second: a motor targeting 180 is expected near 180 after 25 steps.
float HingeJoint_GetVelocity(Reference<Vorlan::HingeJoint> self) { return Get(self, [](Vorlan::HingeJoint& j) { return float(j.GetVelocity()); }); }

// ---------------------------------------------------------------------------
// SpringJoint

float SpringJoint_GetSpring(Reference<Vorlan::SpringJoint> self) { return Get(self, [](Vorlan::SpringJoint& j) { return float(j.GetSpring()); }); }
// Spring and damper reach the kit joint's spring unchanged, for example 4 and 0.2.
void SpringJoint_SetSpring(Reference<Vorlan::SpringJoint> self, float value) { Set(self, [&](Vorlan::SpringJoint& j) { j.SetSpring(value); }); }
float SpringJoint_GetDamper(Reference<Vorlan::SpringJoint> self) { return Get(self, [](Vorlan::SpringJoint& j) { return float(j.GetDamper()); }); }
void SpringJoint_SetDamper(Reference<Vorlan::SpringJoint> self, float value) { Set(self, [&](Vorlan::SpringJoint& j) { j.SetDamper(value); }); }
// After the joint is added the defaults are min 0, max 0.5, spring 2 and damper 0.2. A freshly
// produced SpringJoint that was never added reads all four as 0.
float SpringJoint_GetMinDistance(Reference<Vorlan::SpringJoint> self) { return Get(self, [](Vorlan::SpringJoint& j) { return float(j.GetMinDistance()); }); }
// Min and max are stored as given even if reversed: min 2 and max 1 read back that way, while the
// kit joint gets min 1 and max 2.
void SpringJoint_SetMinDistance(Reference<Vorlan::SpringJoint> self, float value) { Set(self, [&](Vorlan::SpringJoint& j) { j.SetMinDistance(value); }); }
float SpringJoint_GetMaxDistance(Reference<Vorlan::SpringJoint> self) { return Get(self, [](Vorlan::SpringJoint& j) { return float(j.GetMaxDistance()); }); }
void SpringJoint_SetMaxDistance(Reference<Vorlan::SpringJoint> self, float value) { Set(self, [&](Vorlan::SpringJoint& j) { j.SetMaxDistance(value); }); }

// ---------------------------------------------------------------------------
// CharacterJoint

Vector3f CharacterJoint_GetSwingAxis(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vector3f(j.GetSwingAxis()); }); }
// The swing axis is a plain stored vector handed straight to the joint's setter.
void CharacterJoint_SetSwingAxis(Reference<Vorlan::CharacterJoint> self, Vector3f value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetSwingAxis(value); }); }
// Twist limits are in degrees and come back as set. A low of 30 with a high of -10 reads back that
// way, while the kit joint gets low -10 and high 30, each keeping its own bounce, spring and
// damper.
Vorlan::SoftJointLimit CharacterJoint_GetLowTwistLimit(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vorlan::SoftJointLimit(j.GetLowTwistLimit()); }); }
void CharacterJoint_SetLowTwistLimit(Reference<Vorlan::CharacterJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetLowTwistLimit(value); }); }
Vorlan::SoftJointLimit CharacterJoint_GetHighTwistLimit(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vorlan::SoftJointLimit(j.GetHighTwistLimit()); }); }
void CharacterJoint_SetHighTwistLimit(Reference<Vorlan::CharacterJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetHighTwistLimit(value); }); }
// Swing limits are degrees here and radians in the kit joint: 40 becomes about 0.698.
Vorlan::SoftJointLimit CharacterJoint_GetSwing1Limit(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vorlan::SoftJointLimit(j.GetSwing1Limit()); }); }
void CharacterJoint_SetSwing1Limit(Reference<Vorlan::CharacterJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetSwing1Limit(value); }); }
// In the tests, CheckConsistency brings a twist of -200 to -180 and 250 to 180, and a swing of 190
// to 180 and -5 to 0. Values inside those bounds are kept.
Vorlan::SoftJointLimit CharacterJoint_GetSwing2Limit(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vorlan::SoftJointLimit(j.GetSwing2Limit()); }); }
void CharacterJoint_SetSwing2Limit(Reference<Vorlan::CharacterJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetSwing2Limit(value); }); }
// A zero-length quaternion given to the setter reads back as the identity.
Quaternionf CharacterJoint_GetTargetRotation(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Quaternionf(j.GetTargetRotation()); }); }
void CharacterJoint_SetTargetRotation(Reference<Vorlan::CharacterJoint> self, Quaternionf value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetTargetRotation(value); }); }
// Reads (0,0,0) after construction and after Reset, so no undefined value reaches the kit joint.
Vector3f CharacterJoint_GetTargetAngularVelocity(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vector3f(j.GetTargetAngularVelocity()); }); }
void CharacterJoint_SetTargetAngularVelocity(Reference<Vorlan::CharacterJoint> self, Vector3f value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetTargetAngularVelocity(value); }); }
// The drive mode is stored as given (3 reads back as 3). The kit joint's slerp, twist and swing
// drives all get drive type 0 with the same spring, damper and force limit, and the flags become
// 1.
Vorlan::JointDrive CharacterJoint_GetRotationDrive(Reference<Vorlan::CharacterJoint> self) { return Get(self, [](Vorlan::CharacterJoint& j) { return Vorlan::JointDrive(j.GetRotationDrive()); }); }
void CharacterJoint_SetRotationDrive(Reference<Vorlan::CharacterJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::CharacterJoint& j) { j.SetRotationDrive(value); }); }

// ---------------------------------------------------------------------------
// ConfigurableJoint

int ConfigurableJoint_GetXMotion(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetXMotion()); }); }
// Motions cross as plain ints and go to the setter unconverted. The tests hand over the kit's own
// motion values, and after Add all six kit motions are free.
void ConfigurableJoint_SetXMotion(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetXMotion(value); }); }
int ConfigurableJoint_GetYMotion(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetYMotion()); }); }
void ConfigurableJoint_SetYMotion(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetYMotion(value); }); }
int ConfigurableJoint_GetZMotion(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetZMotion()); }); }
void ConfigurableJoint_SetZMotion(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetZMotion(value); }); }
int ConfigurableJoint_GetAngularXMotion(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetAngularXMotion()); }); }
void ConfigurableJoint_SetAngularXMotion(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularXMotion(value); }); }
// Angular Y motion sets the kit joint's swing1 motion, as the tests show with a limited value.
int ConfigurableJoint_GetAngularYMotion(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetAngularYMotion()); }); }
void ConfigurableJoint_SetAngularYMotion(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularYMotion(value); }); }
int ConfigurableJoint_GetAngularZMotion(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetAngularZMotion()); }); }
void ConfigurableJoint_SetAngularZMotion(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularZMotion(value); }); }
// The linear limit is a distance and reaches the kit joint unscaled: 2.5 stays 2.5, with its
// spring kept.
Vorlan::SoftJointLimit ConfigurableJoint_GetLinearLimit(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::SoftJointLimit(j.GetLinearLimit()); }); }
void ConfigurableJoint_SetLinearLimit(Reference<Vorlan::ConfigurableJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetLinearLimit(value); }); }
// Low and high angular X become the kit joint's twist limits in radians, sorted. Low 20 with
// bounce 0.5 and high -20 give a kit low of -20 and a kit high of 20 carrying the 0.5 bounce.
Vorlan::SoftJointLimit ConfigurableJoint_GetLowAngularXLimit(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::SoftJointLimit(j.GetLowAngularXLimit()); }); }
void ConfigurableJoint_SetLowAngularXLimit(Reference<Vorlan::ConfigurableJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetLowAngularXLimit(value); }); }
Vorlan::SoftJointLimit ConfigurableJoint_GetHighAngularXLimit(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::SoftJointLimit(j.GetHighAngularXLimit()); }); }
void ConfigurableJoint_SetHighAngularXLimit(Reference<Vorlan::ConfigurableJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetHighAngularXLimit(value); }); }
// The angular Y limit feeds the kit joint's swing1 limit, so 45 becomes about 0.785 radians. All
// limits start at 0 after Add.
Vorlan::SoftJointLimit ConfigurableJoint_GetAngularYLimit(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::SoftJointLimit(j.GetAngularYLimit()); }); }
void ConfigurableJoint_SetAngularYLimit(Reference<Vorlan::ConfigurableJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularYLimit(value); }); }
Vorlan::SoftJointLimit ConfigurableJoint_GetAngularZLimit(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::SoftJointLimit(j.GetAngularZLimit()); }); }
void ConfigurableJoint_SetAngularZLimit(Reference<Vorlan::ConfigurableJoint> self, Vorlan::SoftJointLimit value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularZLimit(value); }); }
Vector3f ConfigurableJoint_GetTargetPosition(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vector3f(j.GetTargetPosition()); }); }
void ConfigurableJoint_SetTargetPosition(Reference<Vorlan::ConfigurableJoint> self, Vector3f value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetTargetPosition(value); }); }
Vector3f ConfigurableJoint_GetTargetVelocity(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vector3f(j.GetTargetVelocity()); }); }
void ConfigurableJoint_SetTargetVelocity(Reference<Vorlan::ConfigurableJoint> self, Vector3f value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetTargetVelocity(value); }); }
// Unlike CharacterJoint's rotation drive, the mode here reaches the kit: mode 2 gives drive type
// 2, and maximumForce becomes the force limit. All six kit drives start at type 0 with force limit
// 0.
Vorlan::JointDrive ConfigurableJoint_GetXDrive(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::JointDrive(j.GetXDrive()); }); }
void ConfigurableJoint_SetXDrive(Reference<Vorlan::ConfigurableJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetXDrive(value); }); }
Vorlan::JointDrive ConfigurableJoint_GetYDrive(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::JointDrive(j.GetYDrive()); }); }
void ConfigurableJoint_SetYDrive(Reference<Vorlan::ConfigurableJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetYDrive(value); }); }
Vorlan::JointDrive ConfigurableJoint_GetZDrive(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::JointDrive(j.GetZDrive()); }); }
void ConfigurableJoint_SetZDrive(Reference<Vorlan::ConfigurableJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetZDrive(value); }); }
// The tests show the quaternion reaching the kit joint's drive orientation as given: (0,0,2,0)
// arrives with z 2 and w 0.
Quaternionf ConfigurableJoint_GetTargetRotation(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Quaternionf(j.GetTargetRotation()); }); }
void ConfigurableJoint_SetTargetRotation(Reference<Vorlan::ConfigurableJoint> self, Quaternionf value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetTargetRotation(value); }); }
Vector3f ConfigurableJoint_GetTargetAngularVelocity(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vector3f(j.GetTargetAngularVelocity()); }); }
void ConfigurableJoint_SetTargetAngularVelocity(Reference<Vorlan::ConfigurableJoint> self, Vector3f value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetTargetAngularVelocity(value); }); }
// The rotation drive mode sets the kit joint's flags: 3 gives 1 and 0 gives 0.
int ConfigurableJoint_GetRotationDriveMode(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetRotationDriveMode()); }); }
void ConfigurableJoint_SetRotationDriveMode(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetRotationDriveMode(value); }); }
Vorlan::JointDrive ConfigurableJoint_GetAngularXDrive(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::JointDrive(j.GetAngularXDrive()); }); }
void ConfigurableJoint_SetAngularXDrive(Reference<Vorlan::ConfigurableJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularXDrive(value); }); }
Vorlan::JointDrive ConfigurableJoint_GetAngularYZDrive(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::JointDrive(j.GetAngularYZDrive()); }); }
void ConfigurableJoint_SetAngularYZDrive(Reference<Vorlan::ConfigurableJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetAngularYZDrive(value); }); }
Vorlan::JointDrive ConfigurableJoint_GetSlerpDrive(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return Vorlan::JointDrive(j.GetSlerpDrive()); }); }
void ConfigurableJoint_SetSlerpDrive(Reference<Vorlan::ConfigurableJoint> self, Vorlan::JointDrive value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetSlerpDrive(value); }); }
int ConfigurableJoint_GetProjectionMode(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return int(j.GetProjectionMode()); }); }
void ConfigurableJoint_SetProjectionMode(Reference<Vorlan::ConfigurableJoint> self, int value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetProjectionMode(value); }); }
// Projection distance defaults to 0.1 and projection angle to 0.0872665, which is 5 degrees in
// radians.
float ConfigurableJoint_GetProjectionDistance(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return float(j.GetProjectionDistance()); }); }
void ConfigurableJoint_SetProjectionDistance(Reference<Vorlan::ConfigurableJoint> self, float value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetProjectionDistance(value); }); }
float ConfigurableJoint_GetProjectionAngle(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return float(j.GetProjectionAngle()); }); }
void ConfigurableJoint_SetProjectionAngle(Reference<Vorlan::ConfigurableJoint> self, float value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetProjectionAngle(value); }); }
// False after construction and after Reset; a stray true would exchange the joint's actors.
MonoBoolean ConfigurableJoint_GetConfiguredInWorldSpace(Reference<Vorlan::ConfigurableJoint> self) { return Get(self, [](Vorlan::ConfigurableJoint& j) { return MonoBoolean(j.GetConfiguredInWorldSpace()); }); }
// Set true on an active joint, it makes the kit joint's actor 0 null and actor 1 the joint's own
// body. On an inactive joint the flag is only stored and no kit joint appears.
void ConfigurableJoint_SetConfiguredInWorldSpace(Reference<Vorlan::ConfigurableJoint> self, MonoBoolean value) { Set(self, [&](Vorlan::ConfigurableJoint& j) { j.SetConfiguredInWorldSpace(value != 0); }); }
