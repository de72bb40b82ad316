/*
 * Checks, against the loaded engine assembly, that the managed types whose memory native code
 * reads or writes directly are laid out as native code assumes. The fixture looks each class up in
 * the VorlanEngine namespace and reports field offsets as the runtime computes them, with the
 * object header included. Wrapper classes must hold the instance ID and the cached native pointer
 * at fixed offsets, with the expected field types. Handle classes must hold their native pointer
 * as the first field after the header. Each value type must match its native struct in size and in
 * every listed field offset.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Network/NetworkViewID.h"

// The managed classes and value types whose memory the engine reads and
// writes directly: their fields must sit where the native side expects them.
namespace
{
class ManagedLayoutTest : public ScriptHostTest
{
protected:
	MonoClass* EngineClass(const char* name)
	{
		// A missing class fails the test without stopping it, so each caller still asserts on null
		// before using the class.
		MonoClass* klass = m_Manager->GetMonoClass(name, "VorlanEngine");
		EXPECT_NE(nullptr, klass) << name;
		return klass;
	}

	// The field's offset from the start of the object (header included).
	static int FieldOffset(MonoClass* klass, const char* field)
	{
		MonoClassField* found = mono_class_get_field_from_name(klass, field);
		EXPECT_NE(nullptr, found) << field;
		// A missing field yields -1, which no real field offset equals, so the comparison that
		// follows also fails instead of reading through null.
		return found != nullptr ? static_cast<int>(mono_field_get_offset(found)) : -1;
	}
};

TEST_F(ManagedLayoutTest, TheWrapperFieldsAreWhereTheEngineWritesThem)
{
	for (const char* name : {"Object", "GameObject", "Component", "Transform", "Behaviour", "MonoBehaviour", "ScriptableObject"})
	{
		MonoClass* klass = EngineClass(name);
		ASSERT_NE(nullptr, klass);
		// The same two constants are checked for every class in the list, so an object of any of
		// these classes has its ID and pointer at the same offsets.
		EXPECT_EQ(static_cast<int>(kWrapperInstanceIDOffset), FieldOffset(klass, "m_InstanceID")) << name;
		EXPECT_EQ(static_cast<int>(kWrapperNativePointerOffset), FieldOffset(klass, "m_CachedPtr")) << name;
		MonoClassField* id = mono_class_get_field_from_name(klass, "m_InstanceID");
		MonoClassField* pointer = mono_class_get_field_from_name(klass, "m_CachedPtr");
		ASSERT_NE(nullptr, id);
		ASSERT_NE(nullptr, pointer);
		// The instance ID must be a 32-bit integer and the cached pointer a native-sized integer,
		// matching the widths the engine writes at those offsets.
		EXPECT_EQ(MONO_TYPE_I4, mono_type_get_type(mono_field_get_type(id))) << name;
		EXPECT_EQ(MONO_TYPE_I, mono_type_get_type(mono_field_get_type(pointer))) << name;
	}
}

TEST_F(ManagedLayoutTest, AReferenceCountedHandleHoldsItsNativePointerFirst)
{
	MonoClass* klass = EngineClass("RefCounted");
	ASSERT_NE(nullptr, klass);
	// Offset sizeof(MonoObject) is the first byte after the object header, which is where native
	// code reads such a handle's pointer.
	EXPECT_EQ(static_cast<int>(sizeof(MonoObject)), FieldOffset(klass, "m_Ptr"));
	EXPECT_EQ(MONO_TYPE_I, mono_type_get_type(mono_field_get_type(mono_class_get_field_from_name(klass, "m_Ptr"))));
}

TEST_F(ManagedLayoutTest, NetworkingAndPingHandlesHoldTheirNativePointerFirst)
{
	for (const char* name : {"BitStream", "Ping"})
	{
		MonoClass* klass = EngineClass(name);
		ASSERT_NE(nullptr, klass);
		EXPECT_EQ(static_cast<int>(sizeof(MonoObject)), FieldOffset(klass, "m_Ptr")) << name;
	}
}

TEST_F(ManagedLayoutTest, TheValueTypesMatchTheirNativeCounterparts)
{
	struct Field
	{
		const char* managed;
		size_t nativeOffset;
	};
	struct Case
	{
		const char* type;
		size_t nativeSize;
		std::vector<Field> fields;
	};
	// Each case pairs a managed value type with its native struct, and only the listed fields are
	// checked, by name. For BoneWeight, weight3 and boneIndex3 are expected 12 bytes after their
	// first entries, which is three 4-byte entries further on. For Matrix4x4, m12 is row 1, column
	// 2, so it is element 1 + 4·2 = 9, at 36 bytes.
	const Case cases[] = {
		{"Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
		{"Vector3", sizeof(Vector3f), {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}}},
		{"Vector4", sizeof(Vector4f), {{"x", offsetof(Vector4f, x)}, {"y", offsetof(Vector4f, y)}, {"z", offsetof(Vector4f, z)}, {"w", offsetof(Vector4f, w)}}},
		{"Quaternion", sizeof(Quaternionf), {{"x", offsetof(Quaternionf, x)}, {"y", offsetof(Quaternionf, y)}, {"z", offsetof(Quaternionf, z)}, {"w", offsetof(Quaternionf, w)}}},
		{"Color", sizeof(ColorRGBAf), {{"r", offsetof(ColorRGBAf, r)}, {"g", offsetof(ColorRGBAf, g)}, {"b", offsetof(ColorRGBAf, b)}, {"a", offsetof(ColorRGBAf, a)}}},
		{"Rect", sizeof(Rectf), {{"m_XMin", offsetof(Rectf, x)}, {"m_YMin", offsetof(Rectf, y)}, {"m_Width", offsetof(Rectf, width)}, {"m_Height", offsetof(Rectf, height)}}},
		{"Bounds", sizeof(AABB), {{"m_Center", offsetof(AABB, m_Center)}, {"m_Extents", offsetof(AABB, m_Extent)}}},
		{"Ray", sizeof(Ray), {{"m_Origin", offsetof(Ray, m_Origin)}, {"m_Direction", offsetof(Ray, m_Direction)}}},
		{"Plane", sizeof(Plane), {{"m_Normal", offsetof(Plane, m_Normal)}, {"m_Distance", offsetof(Plane, m_Distance)}}},
		{"BoneWeight", sizeof(BoneInfluence), {{"weight0", offsetof(BoneInfluence, weight)}, {"weight3", offsetof(BoneInfluence, weight) + 12}, {"boneIndex0", offsetof(BoneInfluence, boneIndex)}, {"boneIndex3", offsetof(BoneInfluence, boneIndex) + 12}}},
		// Column by column: element (row i, column j) is m_Data[i + 4 j].
		{"Matrix4x4", sizeof(Matrix4x4f), {{"m00", 0}, {"m10", 4}, {"m30", 12}, {"m01", 16}, {"m21", 24}, {"m12", 36}, {"m03", 48}, {"m23", 56}, {"m33", 60}}},
		// Copied whole by the touch, accelerometer and networking bindings.
		{"iPhoneTouch", sizeof(iphone::Touch), {{"m_FingerId", offsetof(iphone::Touch, id)}, {"m_Position", offsetof(iphone::Touch, position)},
			{"m_PositionDelta", offsetof(iphone::Touch, deltaPosition)}, {"m_TimeDelta", offsetof(iphone::Touch, deltaTime)},
			{"m_TapCount", offsetof(iphone::Touch, tapCount)}, {"m_Phase", offsetof(iphone::Touch, phase)}}},
		{"iPhoneAccelerationEvent", sizeof(iphone::Acceleration), {{"m_Acceleration", offsetof(iphone::Acceleration, acceleration)}, {"m_TimeDelta", offsetof(iphone::Acceleration, deltaTime)}}},
		{"NetworkViewID", sizeof(NetworkViewID), {{"a", offsetof(NetworkViewID, a)}, {"b", offsetof(NetworkViewID, b)}, {"c", offsetof(NetworkViewID, c)}}},
		{"NetworkPlayer", sizeof(SInt32), {{"index", 0}}},
	};
	for (const Case& c : cases)
	{
		MonoClass* klass = EngineClass(c.type);
		ASSERT_NE(nullptr, klass);
		// The size and offset checks below assume an unboxed value type, so a reference type here
		// stops the case before it can produce misleading numbers.
		ASSERT_TRUE(mono_class_is_valuetype(klass)) << c.type;
		// The value size leaves out the object header, so it compares directly with the native
		// sizeof.
		EXPECT_EQ(static_cast<int>(c.nativeSize), mono_class_value_size(klass, nullptr)) << c.type;
		// A value type's field offsets count the object header of its boxed form.
		for (const Field& field : c.fields)
			EXPECT_EQ(static_cast<int>(sizeof(MonoObject) + field.nativeOffset), FieldOffset(klass, field.managed)) << c.type << "." << field.managed;
	}
}
}
