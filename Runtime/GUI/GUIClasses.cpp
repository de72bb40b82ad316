/*
 * Registers every class-table row whose home is TextGUI and installs one GUIInterface
 * implementation as that service. The implementation forwards each call to the GUI manager, the
 * text mesh generator or a GUI layer. Code below the GUI reaches it only through the installed
 * interface.
 */
#include "Runtime/GUI/GUIClasses.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GUI/GUIManager.h"

namespace
{
// What the lower rooms reach of the GUI: the GUI manager's queue,
// dispatch and script registry, the screen overlays and the text layouts.
class ScreenOverlays : public GUIInterface
{
public:
	void QueueEvent(const InputEvent& event) override { GetGUIManager().QueueEvent(event); }
	void SendQueuedEvents() override { GetGUIManager().SendQueuedEvents(); }
	void Repaint() override { GetGUIManager().Repaint(); }
	void GUIScriptDestroyed(int instanceID) override { GetGUIManager().ForgetScript(instanceID); }
	void AddGUIScript(MonoBehaviour* script) override { GetGUIManager().AddGUIScript(script); }
	void RemoveGUIScript(MonoBehaviour* script) override { GetGUIManager().RemoveGUIScript(script); }
	void TextMeshGeneratorFlush() override { TextMeshGenerator2::Flush(); }
	void TextMeshGeneratorGarbageCollect() override { TextMeshGenerator2::GarbageCollect(); }
	void GUILayerPostRender(Behaviour& layer, Shader* replacement, const std::string& replacementTag) override
	{
		// The caller must pass a GUILayer, because the reference is cast without any check.
		static_cast<GUILayer&>(layer).PostRender(replacement, replacementTag);
	}
};

// A global with static lifetime, so the pointer handed to Service stays valid for the whole
// program.
ScreenOverlays gScreenOverlays;
}

void RegisterTextGUIClasses()
{
// Each row of the class table expands to a registration, and the macro keeps only the rows whose
// home is TextGUI.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(TextGUI, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	// Installed after the classes have been registered.
	Service<GUIInterface>::Install(&gScreenOverlays);
}
