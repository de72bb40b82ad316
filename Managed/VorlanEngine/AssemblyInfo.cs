using System.Runtime.CompilerServices;

// The C# tests reach the internal calls that no public member forwards to
// (Managed/Tests, run inside the engine host).
[assembly: InternalsVisibleTo("VorlanTests")]
