#pragma once
// How the built-in resource manager makes the script assets of the built-in
// scripts (BuiltinResourceManager::RegisterBuiltinScripts): the script
// host's class registration installs the implementation, so that the assets
// can be made wherever the script class is registered, with or without a
// running managed runtime. Until then no asset is made.
#include "Runtime/Utilities/Service.h"

class TextAsset;

class BuiltinScriptInterface
{
public:
	virtual ~BuiltinScriptInterface() {}

	// A new script asset (MonoScript), reset and initialized with an empty
	// text, the class name, the assembly identifier and the editor flag; null
	// when none can be made.
	virtual TextAsset* CreateBuiltinScript(const char* className, const char* assemblyIdentifier, bool isEditorScript)
	{
		(void)className, (void)assemblyIdentifier, (void)isEditorScript;
		return nullptr;
	}
};
