#pragma once
// The native fixtures of the C# tests of the rendering bindings (internal
// calls of VorlanTests.Native, declared in the "Rendering" section of
// Managed/Tests/Framework/Native.cs): native answers to compare the
// bindings' with, a holder of a script's property block, a light's change
// count, pixels read back from the headless surface, and GL's light state.

// Registers them (RegisterScriptTestFixtures calls it).
void RegisterRenderingTestFixtures();
// Lets go of what they hold, before the engine is cleaned up.
void ShutdownRenderingTestFixtures();
