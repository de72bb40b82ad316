/*
 * Checks that the TextGUI registration, run together with the core, mesh and camera registrations
 * it builds on, registers and produces every class the class table assigns to its home.
 */
#include "Runtime/GUI/GUIClasses.h"

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Filters/Mesh/MeshClasses.h"
#include "Runtime/BaseClasses/CoreClasses.h"
#include "Tests/HomeClassesTestSupport.h"

namespace
{
// Built from the same class-table rows as the registration, keeping only the class IDs homed in
// TextGUI.
const int kGUIClassIDs[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(TextGUI, ID, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

TEST(GUIClassesTest, EveryClassOfTheHomeIsRegisteredAndProduced)
{
	ExpectHomeRegistersItsRows(kGUIClassIDs, {&RegisterCoreClasses, &RegisterMeshClasses, &RegisterCameraClasses, &RegisterTextGUIClasses});
}
}
