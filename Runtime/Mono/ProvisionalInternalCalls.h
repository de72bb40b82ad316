#pragma once
// PROVISIONAL: a handful of internal calls registered by hand, so that the
// game's first behaviour (Game/Scripts) and the script-host tests can move a
// transform, read the frame time and log before the generated internal-call
// table exists. Their managed names and native signatures are those of the
// binding tables (Object.name, Component.transform and gameObject,
// Transform.localRotation and RotateAroundLocal, Time.time, deltaTime
// and frameCount, Debug's log); the C# side is
// Managed/VorlanEngine/ProvisionalBindings.cs. The generated table replaces
// both files and this registration.

// Registers them; after the binding areas' own registration.
void RegisterProvisionalInternalCalls();
