#pragma once
// The physics subsystem's classes (rows of home Physics in the class table).
void RegisterPhysicsClasses();
