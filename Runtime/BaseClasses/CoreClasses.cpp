/*
 * Registers the start-up hooks of the class table's Core rows; the headers declare those classes,
 * since each expanded row names the class's kClassID and hooks.
 */
#include "Runtime/BaseClasses/CoreClasses.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"

void RegisterCoreClasses()
{
// Rows of every other home expand to nothing.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Core, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
}
