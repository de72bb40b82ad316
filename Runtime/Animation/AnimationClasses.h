#pragma once
// Registers the animation subsystem's classes and installs what it offers
// the rest of the engine.
void RegisterAnimationSubsystemClasses();
