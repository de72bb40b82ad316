using System.Runtime.CompilerServices;

// The C# tests reach the internal calls that no public member forwards to
// (Managed/Tests and the game's Game/Tests, run inside the engine host).
[assembly: InternalsVisibleTo("VorlanTests")]
[assembly: InternalsVisibleTo("VorlanGameTests")]
