// The native side of the internal calls of VorlanEngine.Transform.
#include <type_traits>
#include <vector>

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ProvisionalInternalCalls.h"

// Value types cross the call as plain copies of the managed structs.
static_assert(std::is_trivially_copyable_v<Vector3f> && sizeof(Vector3f) == 12);
static_assert(std::is_trivially_copyable_v<Quaternionf> && sizeof(Quaternionf) == 16);
static_assert(std::is_trivially_copyable_v<Matrix4x4f> && sizeof(Matrix4x4f) == 64);

namespace
{
// The transform an instance ID names (loaded when needed); null when it
// names nothing or no transform.
Transform* TransformOfID(int instanceID)
{
	Object* object = InstanceIDToObject(instanceID);
	return object != nullptr && object->IsDerivedFrom(ClassID::kTransform) ? static_cast<Transform*>(object) : nullptr;
}

// The wrapper of a transform that may be null.
MonoObject* WrapperOf(Transform* transform)
{
	return transform != nullptr ? ObjectToMonoObjectImpl(transform) : nullptr;
}

Vector3f Transform_GetPosition(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

void Transform_SetPosition(MonoObject* self, Vector3f value)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->SetPosition(value);
}

Vector3f Transform_GetLocalPosition(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetLocalPosition() : Vector3f::zero;
}

void Transform_SetLocalPosition(MonoObject* self, Vector3f value)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->SetLocalPosition(value);
}

Quaternionf Transform_GetRotation(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

void Transform_SetRotationSafe(MonoObject* self, Quaternionf value)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->SetRotationSafe(value);
}

Quaternionf Transform_GetLocalRotation(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetLocalRotation() : Quaternionf::identity();
}

void Transform_SetLocalRotationSafe(MonoObject* self, Quaternionf value)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->SetLocalRotationSafe(value);
}

Vector3f Transform_GetLocalScale(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetLocalScale() : Vector3f::one;
}

void Transform_SetLocalScale(MonoObject* self, Vector3f value)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->SetLocalScale(value);
}

Vector3f Transform_GetWorldScaleLossy(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
}

Matrix4x4f Transform_GetLocalToWorldMatrix(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
}

Matrix4x4f Transform_GetWorldToLocalMatrix(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f();
}

Vector3f Transform_TransformDirection(MonoObject* self, const Vector3f& direction)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->TransformDirection(direction) : Vector3f::zero;
}

Vector3f Transform_InverseTransformDirection(MonoObject* self, const Vector3f& direction)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->InverseTransformDirection(direction) : Vector3f::zero;
}

Vector3f Transform_TransformPoint(MonoObject* self, const Vector3f& point)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->TransformPoint(point) : Vector3f::zero;
}

Vector3f Transform_InverseTransformPoint(MonoObject* self, const Vector3f& point)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->InverseTransformPoint(point) : Vector3f::zero;
}

// About a world-space axis.
void Transform_CUSTOM_RotateAround(MonoObject* self, const Vector3f& axis, float angle)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->RotateAroundSafe(axis, angle);
}

// About an axis of the parent's space.
void Transform_CUSTOM_RotateAroundLocal(MonoObject* self, const Vector3f& axis, float angle)
{
	if (Transform* transform = GetReference<Transform>(self))
		transform->RotateAroundLocalSafe(axis, angle);
}

// Turns the transform to look at target with the given up; the position
// never changes. A direction parallel to up turns the z axis straight onto
// it; a target at the transform's own position changes nothing.
void Transform_CUSTOM_LookAt(MonoObject* self, const Vector3f& target, const Vector3f& up)
{
	Transform* transform = GetReference<Transform>(self);
	if (transform == nullptr)
		return;
	Vector3f direction = target - transform->GetPosition();
	Quaternionf rotation = Quaternionf::identity();
	if (!LookRotationToQuaternion(direction, up, &rotation))
	{
		const float length = Magnitude(direction);
		if (!(length > Vector3f::epsilon))
			return;
		direction = direction / length;
		Matrix3x3f m;
		m.SetFromToRotation(Vector3f::zAxis, direction);
		MatrixToQuaternion(m, rotation);
	}
	transform->SetRotationSafe(rotation);
}

MonoObject* Transform_GetParent(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? WrapperOf(transform->GetParent()) : nullptr;
}

// Keeps the world placement. A null value, or a wrapper whose transform is
// gone, makes the transform a root; the value never raises.
void Transform_SetParent(MonoObject* self, MonoObject* value)
{
	Transform* transform = GetReference<Transform>(self);
	if (transform == nullptr)
		return;
	Transform* parent = nullptr;
	if (value != nullptr)
		parent = TransformOfID(GetWrapperInstanceID(value));
	transform->SetParent(parent, Transform::kSetParentKeepWorld);
}

MonoObject* Transform_Get_Custom_PropRoot(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? WrapperOf(&transform->GetRoot()) : nullptr;
}

int Transform_Get_Custom_PropChildCount(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	return transform != nullptr ? transform->GetChildrenCount() : 0;
}

int Transform_CUSTOM_GetChildCount(MonoObject* self)
{
	return Transform_Get_Custom_PropChildCount(self);
}

MonoObject* Transform_CUSTOM_GetChild(MonoObject* self, int index)
{
	Transform* transform = GetReference<Transform>(self);
	if (transform == nullptr)
		return nullptr;
	if (index < 0 || index >= transform->GetChildrenCount())
	{
		RaiseMonoException("Transform child out of bounds");
		return nullptr;
	}
	return WrapperOf(*(transform->begin() + index));
}

// A slash-separated path of child names below the transform.
MonoObject* Transform_CUSTOM_Find(MonoObject* self, MonoString* name)
{
	Transform* transform = GetReference<Transform>(self);
	if (transform == nullptr)
		return nullptr;
	const std::string path = MonoStringToCpp(name);
	return WrapperOf(FindRelativeTransformWithPath(*transform, path.c_str()));
}

// True for the transform itself and for any descendant of parent.
MonoBoolean Transform_CUSTOM_IsChildOf(MonoObject* self, MonoObject* parent)
{
	Transform* transform = GetReference<Transform>(self);
	if (transform == nullptr)
		return false;
	Transform* ancestor = GetReference<Transform>(parent);
	return ancestor != nullptr && IsChildOrSameTransform(*transform, *ancestor);
}

// Every child becomes a root, keeping its world placement. The children are
// visited once each from a copy of the list: a child whose re-parenting is
// refused (one that belongs to a file) stays, and so do children that the
// scripts answering the change moved elsewhere or destroyed meanwhile.
void Transform_CUSTOM_DetachChildren(MonoObject* self)
{
	Transform* transform = GetReference<Transform>(self);
	if (transform == nullptr)
		return;
	std::vector<int> children;
	children.reserve(static_cast<size_t>(transform->GetChildrenCount()));
	for (Transform::iterator it = transform->begin(); it != transform->end(); ++it)
	{
		if (Transform* child = *it)
			children.push_back(child->GetInstanceID());
	}
	const int parentID = transform->GetInstanceID();
	for (int childID : children)
	{
		Transform* child = TransformOfID(childID);
		Transform* parent = child != nullptr ? child->GetParent() : nullptr;
		if (parent != nullptr && parent->GetInstanceID() == parentID)
			child->SetParent(nullptr, Transform::kSetParentKeepWorld);
	}
}

void Add(const char* name, const void* function)
{
	mono_add_internal_call(name, function);
}
}

void RegisterTransformBindingsProvisionally()
{
	Add("VorlanEngine.Transform::get_position", reinterpret_cast<const void*>(&Transform_GetPosition));
	Add("VorlanEngine.Transform::set_position", reinterpret_cast<const void*>(&Transform_SetPosition));
	Add("VorlanEngine.Transform::get_localPosition", reinterpret_cast<const void*>(&Transform_GetLocalPosition));
	Add("VorlanEngine.Transform::set_localPosition", reinterpret_cast<const void*>(&Transform_SetLocalPosition));
	Add("VorlanEngine.Transform::get_rotation", reinterpret_cast<const void*>(&Transform_GetRotation));
	Add("VorlanEngine.Transform::set_rotation", reinterpret_cast<const void*>(&Transform_SetRotationSafe));
	Add("VorlanEngine.Transform::get_localRotation", reinterpret_cast<const void*>(&Transform_GetLocalRotation));
	Add("VorlanEngine.Transform::set_localRotation", reinterpret_cast<const void*>(&Transform_SetLocalRotationSafe));
	Add("VorlanEngine.Transform::get_localScale", reinterpret_cast<const void*>(&Transform_GetLocalScale));
	Add("VorlanEngine.Transform::set_localScale", reinterpret_cast<const void*>(&Transform_SetLocalScale));
	Add("VorlanEngine.Transform::get_lossyScale", reinterpret_cast<const void*>(&Transform_GetWorldScaleLossy));
	Add("VorlanEngine.Transform::get_localToWorldMatrix", reinterpret_cast<const void*>(&Transform_GetLocalToWorldMatrix));
	Add("VorlanEngine.Transform::get_worldToLocalMatrix", reinterpret_cast<const void*>(&Transform_GetWorldToLocalMatrix));
	Add("VorlanEngine.Transform::INTERNAL_CALL_TransformDirection", reinterpret_cast<const void*>(&Transform_TransformDirection));
	Add("VorlanEngine.Transform::INTERNAL_CALL_InverseTransformDirection", reinterpret_cast<const void*>(&Transform_InverseTransformDirection));
	Add("VorlanEngine.Transform::INTERNAL_CALL_TransformPoint", reinterpret_cast<const void*>(&Transform_TransformPoint));
	Add("VorlanEngine.Transform::INTERNAL_CALL_InverseTransformPoint", reinterpret_cast<const void*>(&Transform_InverseTransformPoint));
	Add("VorlanEngine.Transform::INTERNAL_CALL_RotateAround", reinterpret_cast<const void*>(&Transform_CUSTOM_RotateAround));
	Add("VorlanEngine.Transform::INTERNAL_CALL_RotateAroundLocal", reinterpret_cast<const void*>(&Transform_CUSTOM_RotateAroundLocal));
	Add("VorlanEngine.Transform::INTERNAL_CALL_LookAt", reinterpret_cast<const void*>(&Transform_CUSTOM_LookAt));
	Add("VorlanEngine.Transform::get_parent", reinterpret_cast<const void*>(&Transform_GetParent));
	Add("VorlanEngine.Transform::set_parent", reinterpret_cast<const void*>(&Transform_SetParent));
	Add("VorlanEngine.Transform::get_root", reinterpret_cast<const void*>(&Transform_Get_Custom_PropRoot));
	Add("VorlanEngine.Transform::get_childCount", reinterpret_cast<const void*>(&Transform_Get_Custom_PropChildCount));
	Add("VorlanEngine.Transform::INTERNAL_CALL_GetChildCount", reinterpret_cast<const void*>(&Transform_CUSTOM_GetChildCount));
	Add("VorlanEngine.Transform::INTERNAL_CALL_GetChild", reinterpret_cast<const void*>(&Transform_CUSTOM_GetChild));
	Add("VorlanEngine.Transform::INTERNAL_CALL_Find", reinterpret_cast<const void*>(&Transform_CUSTOM_Find));
	Add("VorlanEngine.Transform::INTERNAL_CALL_IsChildOf", reinterpret_cast<const void*>(&Transform_CUSTOM_IsChildOf));
	Add("VorlanEngine.Transform::INTERNAL_CALL_DetachChildren", reinterpret_cast<const void*>(&Transform_CUSTOM_DetachChildren));
}
