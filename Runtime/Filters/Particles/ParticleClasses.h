#pragma once
// Records the start-up hooks of the particle, line and trail classes (home
// Particles in the class table) and installs the particle systems' service
// for the player loop and the mesh filter.
void RegisterParticlesClasses();
