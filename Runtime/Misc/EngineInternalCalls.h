#pragma once
// The registration of every internal call of the engine: the twelve
// generated tables (Runtime/Export/InternalCalls.txt), which reach the
// bindings of every subsystem, registered area by area in their fixed order
// when the managed runtime starts.

// Installs the registration (Service<InternalCallRegistrationInterface>) for
// the rest of the process; RegisterAllClasses calls it.
void InstallEngineInternalCalls();
