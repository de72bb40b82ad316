#pragma once
// The process entry's first steps: the eight groups of engine classes and the
// managed modules.
//
// Every engine class is part of the program and registered by
// RegisterAllClasses; each group function prints "Vorlan runtime class
// registered <n>" once per class of its group, n being the address of the
// class's register hook (as an int). Call them after RegisterAllClasses.

void RegisterAnimationClasses();
void RegisterAudioClasses();
void RegisterManagerClasses();
void RegisterDynamicsClasses();
void RegisterRenderingClasses();
void RegisterAuxClasses();
void RegisterParticleClasses();
void RegisterGUIClasses();

// The managed modules are compiled by the runtime's JIT from the assemblies
// in the data folder when the script host loads them: there are no
// ahead-of-time modules to register, so this does nothing.
void RegisterMonoModules();
