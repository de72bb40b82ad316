/*
 * Runs script passes through the script host service. Every call first makes sure the pass's
 * script object exists, hands it the material and renderer being drawn, and then invokes the named
 * method. Applying a pass stores it in a file-level pointer and installs the static clean-up,
 * which later calls OnCleanup on that pass and forgets it. The destructor clears that pointer, so
 * a destroyed pass is never called back.
 */
#include "External/duvaveviz/Library/ScriptPass.h"

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Shaders/Material.h"

namespace DuvaveViz
{
namespace
{
// The script pass applied last, until its clean-up has run.
ScriptPass* gCurrentScriptPass = nullptr;

ShaderScriptInterface& Host()
{
	return Service<ShaderScriptInterface>::Get();
}
}

ScriptPass::~ScriptPass()
{
	if (gCurrentScriptPass == this)
		gCurrentScriptPass = nullptr;
	if (m_Script != 0)
		Host().DestroyScriptObject(m_Script);
}

Pass* ScriptPass::Clone() const
{
	// Only the bindings and the script name are copied; m_Script keeps its default 0, so the copy
	// makes its own script object on its first call.
	ScriptPass* copy = new ScriptPass(static_cast<const ShaderState&>(*this));
	copy->m_TextureBindings = m_TextureBindings;
	copy->m_ScriptName = m_ScriptName;
	return copy;
}

bool ScriptPass::SetupScript(bool passRenderer)
{
	ShaderScriptInterface& host = Host();
	// A nonzero ID whose object was destroyed meanwhile fails HasInstance and is replaced by a
	// newly made object.
	if (m_Script == 0 || !host.HasInstance(m_Script))
	{
		m_Script = host.CreateScriptObject(m_ScriptName);
		if (m_Script == 0 || !host.HasInstance(m_Script))
			return false;
	}
	Vorlan::Material* material = nullptr;
	Shader* shader = nullptr;
	int subshader = 0;
	int pass = 0;
	Vorlan::Material::GetCurrentState(material, shader, subshader, pass);
	Object* renderer = nullptr;
	if (passRenderer)
	{
		BaseRenderer* current = renderqueue::GetCurrentRenderer();
		// Only renderer type 0 is cast to Renderer; any other current renderer is handed over as
		// null.
		if (current != nullptr && current->GetRendererType() == 0)
			renderer = static_cast<Renderer*>(current);
	}
	host.SetDrawnObjects(m_Script, material, renderer);
	return true;
}

bool ScriptPass::CallScript(const char* method, bool defaultResult, bool passRenderer)
{
	if (!SetupScript(passRenderer))
		return false;
	const int result = Host().CallMethod(m_Script, method);
	// CallMethod's -1 for a missing method yields defaultResult; for example a class without
	// OnIsSupported gives true, while 0 and 1 map to false and true.
	return result < 0 ? defaultResult : result != 0;
}

bool ScriptPass::ApplyPass()
{
	g_CleanupFunction = &ScriptPass::Cleanup;
	gCurrentScriptPass = this;
	return CallScript("OnApply", false, true);
}

void ScriptPass::Cleanup()
{
	ScriptPass* pass = gCurrentScriptPass;
	// The pointer is cleared before the call, so each apply gets at most one OnCleanup, however
	// often Cleanup runs.
	gCurrentScriptPass = nullptr;
	if (pass != nullptr)
		pass->CallScript("OnCleanup", false, true);
}
}
