#pragma once
// A test hook: an interface whose own bodies are the real code (the render
// loop, input, render textures, skinning, camera rendering, the GUI's calls
// into scripts), reached through TestHook<Interface>::Get() so that a test
// can install a recording implementation in its place. Installing follows the rules of a seam
// (Service.h): Get() answers the interface's own instance until something is
// installed, Install borrows, main thread only. Nothing but tests installs a
// test hook.
#include "Runtime/Utilities/Installable.h"

template<class Interface>
class TestHook : public Installable<Interface>
{
};

// Installs a test's implementation for the lifetime of the scope and puts
// back what was installed before.
template<class Interface>
using ScopedTestHook = ScopedInstallation<TestHook<Interface>, Interface>;
