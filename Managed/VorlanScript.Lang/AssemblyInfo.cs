using System.Runtime.CompilerServices;

// The C# tests check the start-up of the runtime services (Managed/Tests,
// run inside the engine host).
[assembly: InternalsVisibleTo("VorlanTests")]
