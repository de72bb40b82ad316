#include "Runtime/GUI/GUIClasses.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"

void RegisterTextGUIClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(TextGUI, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
}
