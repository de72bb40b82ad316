#pragma once
// What the player reaches of the physics integration: the per-step and
// per-frame updates of the physics manager and the character controllers,
// and the scene rebuild after the world was destroyed; and the ray test that
// lens flares are hidden by. The physics subsystem
// installs its implementation; until then every call does nothing.
#include "Runtime/Utilities/Service.h"

class Ray;

class PhysicsInterface
{
public:
	virtual ~PhysicsInterface() {}

	// Puts interpolated rigid bodies back at their last simulated pose; before the first fixed step of a frame.
	virtual void ResetInterpolatedTransformPosition() {}

	// PhysicsManager::FixedUpdate: one simulation step of the fixed time step, with its trigger and contact messages.
	virtual void FixedUpdate() {}

	// PhysicsManager::DynamicUpdate: rigid-body interpolation, once per frame after the fixed steps.
	virtual void DynamicUpdate() {}

	// PhysicsManager::RecreateScene: rebuilds the physics scene after the world was destroyed, keeping every physic material's settings.
	virtual void RecreateScene() {}

	// CharacterController::UpdateControllers: once per frame after the animations.
	virtual void UpdateControllers() {}

	// PhysicsManager::RaycastTest: whether a collider on the layers of the
	// mask lies on the ray (unit direction) within distance; false without
	// physics.
	virtual bool RaycastTest(const Ray& ray, float distance, int layerMask)
	{
		(void)ray, (void)distance, (void)layerMask;
		return false;
	}

	// False when the physics kit could not be created ("Couldn't load
	// physics" was logged); the player does not start then.
	virtual bool IsAvailable() { return true; }
};
