#pragma once
// Records the start-up hooks of every engine class (RegisterInitializeClassCallback),
// in ascending class ID. Runs once, before Object::InitializeAllClasses. The
// list names every class, so every class module is part of the program.
void RegisterAllClasses();
