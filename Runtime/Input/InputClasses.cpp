/*
 * Expands the class table once and registers start-up hooks only for rows whose home is Input.
 */
#include "Runtime/Input/InputClasses.h"

#include "Runtime/Input/InputManager.h"

void RegisterInputClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Input, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
}
