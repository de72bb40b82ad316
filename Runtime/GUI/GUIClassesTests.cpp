#include "Runtime/GUI/GUIClasses.h"

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/BaseClasses/CoreClasses.h"
#include "Runtime/Filters/Mesh/MeshClasses.h"
#include "Tests/HomeClassesTestSupport.h"

namespace
{
const int kGUIClassIDs[] = {
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(TextGUI, ID, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
};

TEST(GUIClassesTest, EveryClassOfTheHomeIsRegisteredAndProduced)
{
	// A text mesh makes its mesh when it is produced.
	ExpectHomeRegistersItsRows(kGUIClassIDs, {&RegisterCoreClasses, &RegisterCameraClasses, &RegisterMeshClasses, &RegisterTextGUIClasses});
}
}
