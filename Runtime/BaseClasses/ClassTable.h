#pragma once
// The class table as data: for every class ID of ClassTable.def, its
// registered name, base class ID and abstract flag. The class macros check
// each class against it at compile time (REGISTER_DERIVED_CLASS), and
// Register<Home>Classes registers a subsystem's classes from it.
#include "Runtime/BaseClasses/ClassIDs.h"

struct ClassTableRow
{
	int classID;
	const char* name;
	int baseClassID;
	bool isAbstract;
};

inline constexpr ClassTableRow kClassTable[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) {ID, #NAME, ClassID::k##BASE, ABSTRACT},
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

// The row of a class ID; null for an ID that names no class.
constexpr const ClassTableRow* FindClassTableRow(int classID)
{
	for (const ClassTableRow& row : kClassTable)
	{
		if (row.classID == classID)
			return &row;
	}
	return nullptr;
}

// Whether the table lists a class ID. Compile-time checks use this rather
// than comparing FindClassTableRow with null: GCC's undefined-behaviour
// sanitizer makes such pointer comparisons non-constant.
constexpr bool ClassTableListsClassID(int classID)
{
	for (const ClassTableRow& row : kClassTable)
	{
		if (row.classID == classID)
			return true;
	}
	return false;
}

// The C++ name of a class of the table: NS::NAME, or NAME for the global
// namespace.
#define VORLAN_CLASS_TYPE(NS, NAME) VORLAN_CLASS_TYPE_##NS(NAME)
#define VORLAN_CLASS_TYPE_Global(NAME) NAME
#define VORLAN_CLASS_TYPE_Vorlan(NAME) Vorlan::NAME

// A subsystem registers its classes in Register<HOME>Classes, after every
// class of that home has been declared, by expanding the table once with
// only its own rows:
//
//     void RegisterInputClasses()
//     {
//     #define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Input, NAME, NS, HOOKS, HOME)
//     #include "Runtime/BaseClasses/ClassTable.def"
//     #undef VORLAN_CLASS
//     }

// Picking rows by home. VORLAN_SAME_HOME(A, B) is 1 when the two home tokens
// are the same and 0 otherwise; VORLAN_IF(1)(X) is X and VORLAN_IF(0)(X)
// nothing. Every home of the table has its VORLAN_SAME_HOME_<H>_<H> line.
#define VORLAN_CAT(A, B) VORLAN_CAT_(A, B)
#define VORLAN_CAT_(A, B) A##B
#define VORLAN_SECOND(A, B, ...) B
#define VORLAN_IS_PROBE(...) VORLAN_SECOND(__VA_ARGS__, 0, )
#define VORLAN_PROBE ~, 1
#define VORLAN_SAME_HOME(A, B) VORLAN_IS_PROBE(VORLAN_CAT(VORLAN_SAME_HOME_, VORLAN_CAT(A, VORLAN_CAT(_, B))))
#define VORLAN_SAME_HOME_Root_Root VORLAN_PROBE
#define VORLAN_SAME_HOME_Core_Core VORLAN_PROBE
#define VORLAN_SAME_HOME_Misc_Misc VORLAN_PROBE
#define VORLAN_SAME_HOME_Input_Input VORLAN_PROBE
#define VORLAN_SAME_HOME_Mono_Mono VORLAN_PROBE
#define VORLAN_SAME_HOME_Mesh_Mesh VORLAN_PROBE
#define VORLAN_SAME_HOME_Graphics_Graphics VORLAN_PROBE
#define VORLAN_SAME_HOME_Camera_Camera VORLAN_PROBE
#define VORLAN_SAME_HOME_Shaders_Shaders VORLAN_PROBE
#define VORLAN_SAME_HOME_Animation_Animation VORLAN_PROBE
#define VORLAN_SAME_HOME_Physics_Physics VORLAN_PROBE
#define VORLAN_SAME_HOME_Audio_Audio VORLAN_PROBE
#define VORLAN_SAME_HOME_TextGUI_TextGUI VORLAN_PROBE
#define VORLAN_SAME_HOME_Particles_Particles VORLAN_PROBE
// VORLAN_IS_PLACEHOLDER(HOOKS) is 1 for a stand-in's row and 0 otherwise.
#define VORLAN_IS_PLACEHOLDER(HOOKS) VORLAN_IS_PROBE(VORLAN_CAT(VORLAN_IS_PLACEHOLDER_, HOOKS))
#define VORLAN_IS_PLACEHOLDER_Placeholder VORLAN_PROBE
#define VORLAN_IF(CONDITION) VORLAN_CAT(VORLAN_IF_, CONDITION)
#define VORLAN_IF_0(...)
#define VORLAN_IF_1(...) __VA_ARGS__

// The registration of one row: the class's register hook, with its own
// initialize and cleanup hooks where the table says it has them.
#define VORLAN_REGISTER_CLASS_NoHooks(TYPE) RegisterInitializeClassCallback(TYPE::kClassID, &TYPE::RegisterClass, nullptr, nullptr);
#define VORLAN_REGISTER_CLASS_Hooks(TYPE) RegisterInitializeClassCallback(TYPE::kClassID, &TYPE::RegisterClass, &TYPE::InitializeClass, &TYPE::CleanupClass);
#define VORLAN_REGISTER_CLASS_Placeholder(TYPE) VORLAN_REGISTER_CLASS_NoHooks(TYPE)
#define VORLAN_REGISTER_ROW_OF_HOME(ASKED, NAME, NS, HOOKS, HOME) \
	VORLAN_IF(VORLAN_SAME_HOME(ASKED, HOME))(VORLAN_REGISTER_CLASS_##HOOKS(VORLAN_CLASS_TYPE(NS, NAME)))
