#pragma once
// The seams (Runtime/Utilities/Service.h) without which the player runs but
// does not work: each answers with do-nothing bodies until it is installed,
// so a missing one loses input, collisions, sound or pictures without a word.
// The player checks the list once at start-up, after every registration and
// start-up step that installs them and before the first scene loads; a
// missing one stops the start (DescribeMissingRequiredServices).
#include <span>
#include <string>
#include <vector>

struct RequiredService
{
	const char* name; // the interface's class name
	bool (*isInstalled)();
};

// Every seam the player needs, in a fixed order.
std::span<const RequiredService> GetRequiredServices();

// The names of the required seams not installed now, in the list's order.
std::vector<std::string> FindMissingRequiredServices();

// The line that stops a start without them, naming each (with its newline):
// "Required engine service not installed: PhysicsInterface"; empty when none
// is missing.
std::string DescribeMissingRequiredServices();
