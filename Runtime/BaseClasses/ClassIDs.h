#pragma once
// The class ID of every engine class, ClassID::k<registered name>, from the
// class table (ClassTable.def). Class IDs are stored in serialized files,
// index the registry's tables and key the manager slots, so they never
// change. kNoClass stands for "no class" (the base of Object).

namespace ClassID
{
enum : int
{
	kNoClass = -1,
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) k##NAME = ID,
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};
}
