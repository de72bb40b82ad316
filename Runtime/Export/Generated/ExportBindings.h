#pragma once
// The registration functions of the binding areas: each adds its area's
// internal calls to the managed runtime (mono_add_internal_call). The runtime
// calls them once at start-up, in the order they are declared here.
void ExportBaseClass();
void ExportAnimations();
void ExportGraphics();
void ExportGUI();
void ExportGUIUtility();
void ExportHandles();
void ExportMath();
void ExportNetworking();
void ExportNewDynamics();
void ExportScriptAssets();
void ExportUtils();
void ExportiPhoneInput();
