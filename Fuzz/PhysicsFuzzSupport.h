#pragma once
// The physics world the physics fuzz targets drive: a time manager on a
// fixed clock of 1/60 s frames, the fixed behaviour manager and the physics
// manager, made once per process.
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/TimeManager.h"

inline PhysicsManager& PhysicsFuzzWorld()
{
	static PhysicsManager* const manager = [] {
		InitializeObjectModelForTests();
		ManagerContext& context = GetManagerContext();
		TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		time->SetCaptureFramerate(60);
		context.m_Managers[ManagerContext::kTimeManager] = time;
		context.m_Managers[ManagerContext::kFixedBehaviourManager] = Object::Produce(ClassID::kFixedBehaviourManager);
		PhysicsManager* physics = static_cast<PhysicsManager*>(Object::Produce(ClassID::kPhysicsManager));
		context.m_Managers[ManagerContext::kPhysicsManager] = physics;
		physics->AwakeFromLoad(kDefaultAwakeFromLoad);
		return physics;
	}();
	return *manager;
}

// Player-loop frames: the fixed steps of each, then interpolation.
inline void StepPhysicsFuzzWorld(int frames)
{
	PhysicsManager& physics = PhysicsFuzzWorld();
	TimeManager* time = GetTimeManager();
	for (int i = 0; i < frames; ++i)
	{
		time->Update();
		while (time->StepFixedTime())
		{
			GetFixedBehaviourManager()->Update();
			physics.FixedUpdate();
		}
		physics.DynamicUpdate();
	}
}
