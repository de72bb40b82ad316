#pragma once
// The first byte of a physics component fuzz input: which class the rest
// of the bytes are a stored object of, which reader reads them, and whether
// a collider is added to a rigid body's game object. With the mesh collider
// bit the bytes are a stored mesh collider, whatever the class bits. With
// the joint bit the bytes are a stored joint of the kind the class bits pick
// (hinge, fixed, spring, character, configurable; 5-7 again from hinge), and
// bit 4 connects it to a second body.
enum PhysicsComponentFuzzOptions
{
	kPhysicsFuzzClassMask = 7,
	kPhysicsFuzzManager = 0,
	kPhysicsFuzzRigidbody = 1,
	kPhysicsFuzzMaterial = 2,
	kPhysicsFuzzConstantForce = 3,
	kPhysicsFuzzBoxCollider = 4,
	kPhysicsFuzzSphereCollider = 5,
	kPhysicsFuzzCapsuleCollider = 6,
	kPhysicsFuzzRaycastCollider = 7,
	kPhysicsFuzzTypeTreeReader = 8,
	kPhysicsFuzzOnBody = 16,
	kPhysicsFuzzMeshCollider = 32,
	kPhysicsFuzzJoint = 64,
	// The bytes are a stored character controller (class bits even) or
	// wheel collider (odd), whatever the mesh collider and joint bits; bit 4
	// puts the wheel on a body.
	kPhysicsFuzzControllerOrWheel = 128
};
