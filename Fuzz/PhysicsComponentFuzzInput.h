#pragma once
// The first byte of a physics component fuzz input: which class the rest
// of the bytes are a stored object of, and which reader reads them.
enum PhysicsComponentFuzzOptions
{
	kPhysicsFuzzClassMask = 3,
	kPhysicsFuzzManager = 0,
	kPhysicsFuzzRigidbody = 1,
	kPhysicsFuzzMaterial = 2,
	kPhysicsFuzzConstantForce = 3,
	kPhysicsFuzzTypeTreeReader = 4
};
