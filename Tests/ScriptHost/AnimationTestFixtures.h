#pragma once
// The native fixtures of the C# tests of animation (internal calls of
// VorlanTests.Native, declared in the "Animation" section of
// Managed/Tests/Framework/Native.cs): playback states over a clip, updated
// with a game object as the owner whose scripts receive the clip's events,
// and handles of them.

// Registers them (RegisterScriptTestFixtures calls it).
void RegisterAnimationTestFixtures();
// Releases the states they hold, before the engine is cleaned up.
void ShutdownAnimationTestFixtures();
