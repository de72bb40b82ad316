#pragma once
// Which components a component needs beside it on its game object, and which
// components a game object may hold more than once. Both tables are keyed by
// class ID and built once, from the class registry as it stands at the first
// query: they must not be queried before every class is registered.
#include <string>

#include "Runtime/Utilities/vector_set.h"

// The class IDs the class requires directly (a required class's own
// requirements are the caller's to follow). Empty when it requires nothing;
// asking creates the empty entry. The reference stays valid for the run.
const vector_set<int>& FindRequiredComponentsForComponent(int classID);
// True when a game object may hold several components of exactly this class
// (classes derived from it are not included).
bool DoesComponentAllowMultipleInclusion(int classID);
// Builds the tables; nothing after the first call.
void InitComponentRequirements();
// Makes the named class, and every registered class derived from it
// (abstract ones included), require the other class.
void AddRequiredClassIMPL(const std::string& className, const std::string& requiredClassName);
