#pragma once
// The script host's answers to shaders' script passes
// (ShaderScriptInterface): script objects made from a class name, the
// material and renderer handed to their fields, and their methods called.
// Installed while the managed runtime runs.
#include "External/duvaveviz/Library/ScriptPass.h"

class MonoShaderScripts : public ShaderScriptInterface
{
public:
	int CreateScriptObject(const std::string& className) override;
	bool HasInstance(int instanceID) override;
	void SetDrawnObjects(int instanceID, Object* material, Object* renderer) override;
	int CallMethod(int instanceID, const char* method) override;
	void DestroyScriptObject(int instanceID) override;
};

MonoShaderScripts& GetMonoShaderScripts();
