#pragma once
// The native fixtures of the C# tests of the immediate-mode GUI (internal
// calls of VorlanTests.Native, declared in the "GUI" section of
// Managed/Tests/Framework/Native.cs): GUI events queued to the GUI manager,
// so tests play mouse and key sequences headless, the native drawing state
// the managed GUI pushes, and the managed Event's layout against the native
// record's.

// Registers them (RegisterScriptTestFixtures calls it).
void RegisterGUITestFixtures();
