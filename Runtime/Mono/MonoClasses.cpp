#include "Runtime/Mono/MonoClasses.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

void RegisterMonoClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Mono, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
}
