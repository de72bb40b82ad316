#pragma once
// What the player and the scene loader reach of the immediate-mode GUI and
// the text meshes. The GUI subsystem installs its implementation; until then
// there are no GUI scripts and no cached text meshes, and queued input events
// are dropped.
#include <string>

#include "Runtime/Utilities/Service.h"

class Behaviour;
class Shader;
struct InputEvent;
class MonoBehaviour;

class GUIInterface
{
public:
	virtual ~GUIInterface() {}

	// GUIManager::QueueEvent: keeps a copy of an input event for the next
	// SendQueuedEvents.
	virtual void QueueEvent(const InputEvent& event) { (void)event; }

	// GUIManager::SendQueuedEvents: delivers the queued input events to the GUI scripts.
	virtual void SendQueuedEvents() {}

	// GUIManager::Repaint: sends a repaint event to the GUI scripts.
	virtual void Repaint() {}

	// TextMeshGenerator2::Flush: frees every cached text-mesh generator.
	virtual void TextMeshGeneratorFlush() {}

	// TextMeshGenerator2::GarbageCollect: frees the text-mesh generators not used recently.
	virtual void TextMeshGeneratorGarbageCollect() {}

	// GUILayer::PostRender: draws the GUI elements of the layer (an enabled
	// GUILayer component) for the current camera.
	virtual void GUILayerPostRender(Behaviour& layer, Shader* replacement, const std::string& replacementTag)
	{
		(void)layer, (void)replacement, (void)replacementTag;
	}

	// GUIManager::AddGUIScript / RemoveGUIScript: the script components whose
	// "OnGUI" runs for each GUI event (through MonoBehaviour::DoGUI). The
	// script is borrowed until it is removed.
	virtual void AddGUIScript(MonoBehaviour* script) { (void)script; }
	virtual void RemoveGUIScript(MonoBehaviour* script) { (void)script; }

	// A script component whose class has "OnGUI" is being destroyed, its
	// managed instance still bound: the GUI drops what it kept for the
	// script's controls (their IDs, states and keys) and its layout cache.
	virtual void GUIScriptDestroyed(int instanceID) { (void)instanceID; }
};
