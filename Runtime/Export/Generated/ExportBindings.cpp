// The binding areas have no internal calls yet: each registration adds
// nothing.
#include "Runtime/Export/Generated/ExportBindings.h"

void ExportBaseClass() {}
void ExportAnimations() {}
void ExportGraphics() {}
void ExportGUI() {}
void ExportGUIUtility() {}
void ExportHandles() {}
void ExportMath() {}
void ExportNetworking() {}
void ExportNewDynamics() {}
void ExportScriptAssets() {}
void ExportUtils() {}
void ExportiPhoneInput() {}
