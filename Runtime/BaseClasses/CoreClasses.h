#pragma once
// Records the start-up hooks (RegisterInitializeClassCallback) of the object
// model's own classes, those of home Core in the class table. Before
// Object::InitializeAllClasses; the engine's start-up calls every
// subsystem's registration (RegisterAllClasses).
void RegisterCoreClasses();
