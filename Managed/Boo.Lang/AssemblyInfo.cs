using System.Runtime.CompilerServices;

// The C# tests check the extension registrations (Managed/Tests, run inside
// the engine host).
[assembly: InternalsVisibleTo("VorlanTests")]
