#pragma once
// The memory of the managed physics records that native code fills in
// place: the managed ContactPoint (an array element) and the managed
// Collision object (after its object header). The managed RaycastHit is the
// native RaycastHit itself, its last word holding the collider's wrapper.
// Reference fields are stored through the collector's write barrier.
#include <mono/metadata/object.h>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"

struct MonoContactPoint
{
	Vector3f point;
	Vector3f normal;
	MonoObject* thisCollider;
	MonoObject* otherCollider;
};

// The fields of VorlanEngine.Collision, from the first field on.
struct MonoCollisionFields
{
	Vector3f relativeVelocity;
	MonoObject* rigidbody;
	MonoObject* collider;
	MonoArray* contacts;
};

// The fields of VorlanEngine.ControllerColliderHit, from the first field on.
struct MonoControllerColliderHit
{
	MonoObject* controller;
	MonoObject* collider;
	Vector3f point;
	Vector3f normal;
	Vector3f moveDirection;
	float moveLength;
	SInt16 push;
};

namespace Vorlan
{
// The managed JointMotor: freeSpin a managed bool (one byte).
struct MonoJointMotor
{
	float targetVelocity;
	float force;
	MonoBoolean freeSpin;
};
}

// The managed Collision of the engine record as the receiving side sees it
// (the record's reversed flag): the other body and collider, the other's
// velocity relative to the receiver, the contacts with this side first and
// normals pointing away from the other side. Null when the managed classes
// are not loaded.
class Collision;
MonoObject* ConvertContactToMono(const Collision& collision);

// The texture coordinate of a ray hit at barycentric (u, v) of triangle face
// in the collider's mesh, from the second coordinate set when
// textureCoordinateSet is 1 and the mesh has one; (0, 0) for anything else.
class Collider;
Vector2f CalculateRaycastTexcoord(Collider* collider, const Vector2f& uv, const Vector3f& point, unsigned long face, int textureCoordinateSet);
