#pragma once
// The registration functions of the twelve bindings files: each hands every
// (name, native function) pair of its table to the managed runtime
// (mono_add_internal_call), in table order. The runtime calls them once at
// start-up, in the order they are declared here.
//
// The tables and these functions are generated from the internal-call table
// (Runtime/Export/InternalCalls.txt) by the build.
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

// One bindings file's calls: names[i] is registered with functions[i].
struct InternalCallTable
{
	const char* registrationFunction; // "ExportBaseClass", ...
	void (*registerCalls)();
	const char* const* names;
	const void* const* functions;
	int count;
};

const int kInternalCallTableCount = 12;
// The twelve tables, in registration order.
const InternalCallTable* GetInternalCallTables();
