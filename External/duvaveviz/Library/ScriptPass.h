#pragma once
// A pass handed to a managed script object named in the shader text
// ("ScriptName"). The script object (a ScriptableObject of that class) is
// made on first use and destroyed with the pass; before each call its
// first two object fields after the ScriptableObject base receive the
// material being applied and the renderer being drawn. The script decides
// whether the pass is supported ("OnIsSupported", true when the class has
// none), applies it ("OnApply": the pass's own render state is not
// applied), cleans up before the next pass is applied ("OnCleanup") and
// hears of its objects' visibility ("OnBecameVisible", "OnBecameInvisible").
//
// The pass holds its script object by instance ID: an object destroyed
// meanwhile (unloading unused objects) is made again at the next call. A
// class that cannot be made into a script object (the host logs why) makes
// every call answer false, so the pass is unsupported and its subshader
// falls back. Main thread only.
#include <string>

#include "External/duvaveviz/Library/Pass.h"
#include "Runtime/Utilities/Service.h"

class Object;

// What script passes reach of the script host: script objects made from a
// class name and their methods. The script host installs it; while the
// managed runtime does not run no script object can be made.
class ShaderScriptInterface
{
public:
	virtual ~ShaderScriptInterface() {}

	// A new script object of the named script class with hide flags 13: its
	// instance ID; 0, after the host's message, when none can be made.
	virtual int CreateScriptObject(const std::string& className)
	{
		(void)className;
		return 0;
	}
	// Whether the ID names a live script object with a managed instance.
	virtual bool HasInstance(int instanceID)
	{
		(void)instanceID;
		return false;
	}
	// Gives the managed instance's first two object fields declared after
	// its ScriptableObject base the wrappers of material and renderer (null
	// for null).
	virtual void SetDrawnObjects(int instanceID, Object* material, Object* renderer) { (void)instanceID, (void)material, (void)renderer; }
	// Calls the instance's parameterless method of that name: -1 when its
	// class has none; else 1 when it returned true, 0 otherwise (an
	// exception is logged and reads 0).
	virtual int CallMethod(int instanceID, const char* method)
	{
		(void)instanceID, (void)method;
		return -1;
	}
	virtual void DestroyScriptObject(int instanceID) { (void)instanceID; }
};

namespace DuvaveViz
{
class ScriptPass : public Pass
{
public:
	explicit ScriptPass(const ShaderState& state) : Pass(state) {}
	// Destroys the script object; a clean-up still pending for this pass is
	// dropped.
	~ScriptPass() override;

	bool WantsVisibilityEvents() const override { return true; }
	void BecameVisible() override { CallScript("OnBecameVisible", false, true); }
	void BecameInvisible() override { CallScript("OnBecameInvisible", false, true); }
	bool IsPassSupported() override { return CallScript("OnIsSupported", true, false); }
	// Remembers this pass for the clean-up before the next pass, then
	// "OnApply".
	bool ApplyPass() override;
	// A copy with the same script name and its own script object.
	Pass* Clone() const override;

	// False when there is no script object; defaultResult when its class has
	// no such method; else the method's result. With passRenderer the
	// renderer being drawn (a component renderer only) is handed over too.
	bool CallScript(const char* method, bool defaultResult, bool passRenderer);
	// Makes the script object when there is none (or it is gone) and hands
	// it the material being applied and, with passRenderer, the renderer.
	bool SetupScript(bool passRenderer);

	std::string m_ScriptName;

private:
	static void Cleanup();

	int m_Script = 0; // the script object's instance ID; 0 until made
};
}
