// The native side of the internal calls of VorlanEngine.Transform.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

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
}

Vector3f Transform_GetPosition(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

void Transform_SetPosition(Reference<Transform> self, Vector3f value)
{
	if (Transform* transform = self.GetReference())
		transform->SetPosition(value);
}

Vector3f Transform_GetLocalPosition(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetLocalPosition() : Vector3f::zero;
}

void Transform_SetLocalPosition(Reference<Transform> self, Vector3f value)
{
	if (Transform* transform = self.GetReference())
		transform->SetLocalPosition(value);
}

Quaternionf Transform_GetRotation(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

void Transform_SetRotationSafe(Reference<Transform> self, Quaternionf value)
{
	if (Transform* transform = self.GetReference())
		transform->SetRotationSafe(value);
}

Quaternionf Transform_GetLocalRotation(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetLocalRotation() : Quaternionf::identity();
}

void Transform_SetLocalRotationSafe(Reference<Transform> self, Quaternionf value)
{
	if (Transform* transform = self.GetReference())
		transform->SetLocalRotationSafe(value);
}

Vector3f Transform_GetLocalScale(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetLocalScale() : Vector3f::one;
}

void Transform_SetLocalScale(Reference<Transform> self, Vector3f value)
{
	if (Transform* transform = self.GetReference())
		transform->SetLocalScale(value);
}

Vector3f Transform_GetWorldScaleLossy(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
}

Matrix4x4f Transform_GetLocalToWorldMatrix(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
}

Matrix4x4f Transform_GetWorldToLocalMatrix(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f();
}

Vector3f Transform_TransformDirection(Reference<Transform> self, const Vector3f& direction)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->TransformDirection(direction) : Vector3f::zero;
}

Vector3f Transform_InverseTransformDirection(Reference<Transform> self, const Vector3f& direction)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->InverseTransformDirection(direction) : Vector3f::zero;
}

Vector3f Transform_TransformPoint(Reference<Transform> self, const Vector3f& point)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->TransformPoint(point) : Vector3f::zero;
}

Vector3f Transform_InverseTransformPoint(Reference<Transform> self, const Vector3f& point)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->InverseTransformPoint(point) : Vector3f::zero;
}

// About a world-space axis.
void Transform_CUSTOM_RotateAround(Reference<Transform> self, const Vector3f& axis, float angle)
{
	if (Transform* transform = self.GetReference())
		transform->RotateAroundSafe(axis, angle);
}

// About an axis of the parent's space.
void Transform_CUSTOM_RotateAroundLocal(Reference<Transform> self, const Vector3f& axis, float angle)
{
	if (Transform* transform = self.GetReference())
		transform->RotateAroundLocalSafe(axis, angle);
}

// Turns the transform to look at target with the given up; the position
// never changes. A direction parallel to up turns the z axis straight onto
// it; a target at the transform's own position changes nothing.
void Transform_CUSTOM_LookAt(Reference<Transform> self, const Vector3f& target, const Vector3f& up)
{
	Transform* transform = self.GetReference();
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

MonoObject* Transform_GetParent(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? WrapperOf(transform->GetParent()) : nullptr;
}

// Keeps the world placement. A null value, or a wrapper whose transform is
// gone, makes the transform a root; the value never raises.
void Transform_SetParent(Reference<Transform> self, MonoObject* value)
{
	Transform* transform = self.GetReference();
	if (transform == nullptr)
		return;
	transform->SetParent(ResolveWrapperAs<Transform>(value), Transform::kSetParentKeepWorld);
}

MonoObject* Transform_Get_Custom_PropRoot(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? WrapperOf(&transform->GetRoot()) : nullptr;
}

int Transform_Get_Custom_PropChildCount(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
	return transform != nullptr ? transform->GetChildrenCount() : 0;
}

int Transform_CUSTOM_GetChildCount(Reference<Transform> self)
{
	return Transform_Get_Custom_PropChildCount(self);
}

MonoObject* Transform_CUSTOM_GetChild(Reference<Transform> self, int index)
{
	Transform* transform = self.GetReference();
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
MonoObject* Transform_CUSTOM_Find(Reference<Transform> self, MonoString* name)
{
	Transform* transform = self.GetReference();
	if (transform == nullptr)
		return nullptr;
	const std::string path = MonoStringToCpp(name);
	return WrapperOf(FindRelativeTransformWithPath(*transform, path.c_str()));
}

// True for the transform itself and for any descendant of parent.
MonoBoolean Transform_CUSTOM_IsChildOf(Reference<Transform> self, Reference<Transform> parent)
{
	Transform* transform = self.GetReference();
	if (transform == nullptr)
		return false;
	Transform* ancestor = parent.GetReference();
	return ancestor != nullptr && IsChildOrSameTransform(*transform, *ancestor);
}

// Every child becomes a root, keeping its world placement. The children are
// visited once each from a copy of the list: a child whose re-parenting is
// refused (one that belongs to a file) stays, and so do children that the
// scripts answering the change moved elsewhere or destroyed meanwhile.
void Transform_CUSTOM_DetachChildren(Reference<Transform> self)
{
	Transform* transform = self.GetReference();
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
