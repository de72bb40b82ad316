/*
 * Checks that the managed physics record types laid out by Mono put every field at the same offset
 * as the native struct or mirror that the engine writes, and have the same size where the value is
 * copied whole. ExpectFields compares each named managed field with a native offsetof, after
 * shifting it by the object header that Mono counts in. ExpectValueFields adds a size check for
 * the joints' value types. The final loop checks that whole-copied records are value types whose
 * plain size and array stride both equal the native size.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/ScriptPhysicsRecords.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mono/MonoTestSupport.h"

// The physics records that native code writes into managed memory: a hit
// record is copied whole, contact points and collisions field by field
// through their native mirrors. Every field must sit where the engine
// writes it.
namespace
{
class PhysicsRecordLayoutTest : public ScriptHostTest
{
protected:
	// Returns -1 for a missing field, so the caller's equality check fails as well instead of
	// reading through a null field.
	static int FieldOffset(MonoClass* klass, const char* field)
	{
		MonoClassField* found = mono_class_get_field_from_name(klass, field);
		EXPECT_NE(nullptr, found) << field;
		// Mono reports a field offset from the start of a boxed object, including for value types,
		// which is why callers add sizeof(MonoObject).
		return found != nullptr ? static_cast<int>(mono_field_get_offset(found)) : -1;
	}

	// One expected pair: the managed field name and the native offsetof that must match it.
	struct Field
	{
		const char* managed;
		size_t nativeOffset;
	};

	// Offsets of managed fields counted from the object header's end.
	void ExpectFields(const char* type, std::initializer_list<Field> fields)
	{
		// For example, if MonoObject is 16 bytes, a native offset of 12 must read back from Mono
		// as 28.
		MonoClass* klass = EngineClass(type);
		ASSERT_NE(nullptr, klass) << type;
		for (const Field& field : fields)
			EXPECT_EQ(static_cast<int>(sizeof(MonoObject) + field.nativeOffset), FieldOffset(klass, field.managed)) << type << "." << field.managed;
	}

	// A value type passed whole: its fields and its size.
	void ExpectValueFields(const char* type, size_t size, std::initializer_list<Field> fields)
	{
		// The ASSERT inside ExpectFields returns only from that helper, so the class is looked up
		// and checked again here before it is used.
		ExpectFields(type, fields);
		MonoClass* klass = EngineClass(type);
		ASSERT_NE(nullptr, klass) << type;
		// mono_class_value_size gives the unboxed size with no header, so it is compared directly
		// with sizeof of the native struct.
		EXPECT_EQ(static_cast<int>(size), mono_class_value_size(klass, nullptr)) << type;
	}
};

// Each block lists every field the engine writes for that record; a type missing from the list is
// not checked.
TEST_F(PhysicsRecordLayoutTest, ManagedRecordsMatchWhatTheEngineWrites)
{
	// RaycastHit is matched against the native RaycastHit itself, since the record is copied
	// whole.
	ExpectFields("RaycastHit", {{"m_Point", offsetof(RaycastHit, point)}, {"m_Normal", offsetof(RaycastHit, normal)}, {"m_FaceID", offsetof(RaycastHit, faceID)},
		{"m_Distance", offsetof(RaycastHit, distance)}, {"m_UV", offsetof(RaycastHit, uv)}, {"m_Collider", offsetof(RaycastHit, collider)}});
	// ContactPoint and Collision are matched against their Mono mirrors rather than the native
	// ContactPoint and Collision, because these are written field by field.
	ExpectFields("ContactPoint", {{"m_Point", offsetof(MonoContactPoint, point)}, {"m_Normal", offsetof(MonoContactPoint, normal)},
		{"m_ThisCollider", offsetof(MonoContactPoint, thisCollider)}, {"m_OtherCollider", offsetof(MonoContactPoint, otherCollider)}});
	ExpectFields("Collision", {{"m_RelativeVelocity", offsetof(MonoCollisionFields, relativeVelocity)}, {"m_Rigidbody", offsetof(MonoCollisionFields, rigidbody)},
		{"m_Collider", offsetof(MonoCollisionFields, collider)}, {"m_Contacts", offsetof(MonoCollisionFields, contacts)}});
	ExpectFields("WheelHit", {{"m_Point", offsetof(WheelHit, point)}, {"m_Normal", offsetof(WheelHit, normal)},
		{"m_ForwardDir", offsetof(WheelHit, forwardDir)}, {"m_SidewaysDir", offsetof(WheelHit, sidewaysDir)}, {"m_Force", offsetof(WheelHit, force)},
		{"m_ForwardSlip", offsetof(WheelHit, forwardSlip)}, {"m_SidewaysSlip", offsetof(WheelHit, sidewaysSlip)}, {"m_Collider", offsetof(WheelHit, collider)}});
	// Here the managed field names have no m_ prefix, so the names must match the managed
	// declaration exactly.
	ExpectFields("WheelFrictionCurve", {{"extremumSlip", offsetof(Vorlan::WheelFrictionCurve, extremumSlip)},
		{"extremumValue", offsetof(Vorlan::WheelFrictionCurve, extremumValue)}, {"asymptoteSlip", offsetof(Vorlan::WheelFrictionCurve, asymptoteSlip)},
		{"asymptoteValue", offsetof(Vorlan::WheelFrictionCurve, asymptoteValue)}, {"stiffnessFactor", offsetof(Vorlan::WheelFrictionCurve, stiffnessFactor)}});
	ExpectFields("ControllerColliderHit", {{"m_Controller", offsetof(MonoControllerColliderHit, controller)},
		{"m_Collider", offsetof(MonoControllerColliderHit, collider)}, {"m_Point", offsetof(MonoControllerColliderHit, point)},
		{"m_Normal", offsetof(MonoControllerColliderHit, normal)}, {"m_MoveDirection", offsetof(MonoControllerColliderHit, moveDirection)},
		{"m_MoveLength", offsetof(MonoControllerColliderHit, moveLength)}, {"m_Push", offsetof(MonoControllerColliderHit, push)}});

	// The joints' value types travel by value, field for field.
	using namespace Vorlan;
	ExpectValueFields("JointSpring", sizeof(JointSpring), {{"spring", offsetof(JointSpring, spring)}, {"damper", offsetof(JointSpring, damper)},
		{"targetPosition", offsetof(JointSpring, targetPosition)}});
	ExpectValueFields("JointLimits", sizeof(JointLimits), {{"min", offsetof(JointLimits, min)}, {"minBounce", offsetof(JointLimits, minBounce)},
		{"m_MinHardness", offsetof(JointLimits, minHardness)}, {"max", offsetof(JointLimits, max)}, {"maxBounce", offsetof(JointLimits, maxBounce)},
		{"m_MaxHardness", offsetof(JointLimits, maxHardness)}});
	ExpectValueFields("SoftJointLimit", sizeof(SoftJointLimit), {{"limit", offsetof(SoftJointLimit, limit)}, {"bouncyness", offsetof(SoftJointLimit, bouncyness)},
		{"spring", offsetof(SoftJointLimit, spring)}, {"damper", offsetof(SoftJointLimit, damper)}});
	ExpectValueFields("JointDrive", sizeof(JointDrive), {{"mode", offsetof(JointDrive, mode)}, {"positionSpring", offsetof(JointDrive, positionSpring)},
		{"positionDamper", offsetof(JointDrive, positionDamper)}, {"maximumForce", offsetof(JointDrive, maximumForce)}});
	// JointMotor is sized and laid out against MonoJointMotor, not against a kit or engine motor
	// type.
	ExpectValueFields("JointMotor", sizeof(MonoJointMotor), {{"targetVelocity", offsetof(MonoJointMotor, targetVelocity)}, {"force", offsetof(MonoJointMotor, force)},
		{"freeSpin", offsetof(MonoJointMotor, freeSpin)}});

	// Whole elements are copied and addressed by the native size.
	for (const auto& [type, size] : {std::pair{"RaycastHit", sizeof(RaycastHit)}, std::pair{"ContactPoint", sizeof(MonoContactPoint)}, std::pair{"WheelHit", sizeof(WheelHit)},
		 std::pair{"WheelFrictionCurve", sizeof(Vorlan::WheelFrictionCurve)}})
	{
		MonoClass* klass = EngineClass(type);
		ASSERT_NE(nullptr, klass);
		// A reference type would report a different size and element stride, so this check comes
		// first and names the type on failure.
		EXPECT_TRUE(mono_class_is_valuetype(klass)) << type;
		EXPECT_EQ(static_cast<int>(size), mono_class_value_size(klass, nullptr)) << type;
		// The array element size must equal the native size so that element i of a managed array
		// sits at i × sizeof of the native struct.
		EXPECT_EQ(static_cast<int>(size), mono_class_array_element_size(klass)) << type;
	}
}
}
