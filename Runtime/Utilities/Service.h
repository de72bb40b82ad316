#pragma once
// A seam: how a lower room reaches code of a higher room (a subsystem above
// it, or the player) without including it.
//
// The lower room declares the interface as a class whose virtual functions
// all have bodies that do nothing, or the least that keeps callers working:
//
//     class PhysicsInterface { public: virtual ~PhysicsInterface() {} virtual void FixedUpdate() {} };
//
// and callers reach it through Service<PhysicsInterface>::Get(); the higher
// room installs the real implementation in its registration function
// (Register...Classes), never from a static constructor: a program that
// registers the subsystem has its seams. The player checks at start-up that
// every seam it needs is installed (Runtime/Misc/RequiredServices.h). The
// rules, the same for every seam:
// - Get() is never null: until something is installed it answers with a
//   default instance of the interface class itself (its do-nothing bodies).
// - Install(implementation) borrows the implementation: the installer keeps
//   it alive while it is installed and installs null (the default again), or
//   what was installed before, before it goes away. ScopedService does both
//   for a scope.
// - Main thread only, like the engine objects the services work on.
//
// An interface whose own bodies are the real code, replaced only by tests,
// is no seam: it is a test hook (TestHook.h), reached the same way.
#include "Runtime/Utilities/Installable.h"

template<class Interface>
class Service : public Installable<Interface>
{
};

// Installs an implementation of a seam for the lifetime of the scope and puts
// back what was installed before.
template<class Interface>
using ScopedService = ScopedInstallation<Service<Interface>, Interface>;
