#pragma once
// GUIManager: the native hub of the immediate-mode GUI. Script components
// whose class has "OnGUI" register while enabled; the manager queues the
// input layer's events and delivers them once per frame from the front-most
// script backwards until one uses the event, repaints every script from the
// back forwards after the cameras, runs a layout pass before each delivery
// that tells it each script's depth and keyboard capability, places the GUI
// windows among the scripts and moves keyboard focus between scripts. Main
// thread only.
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Utilities/TestHook.h"
#include "Runtime/Utilities/delayed_set.h"

class MonoBehaviour;

// How the manager reaches scripts and the windows: the script host's
// MonoBehaviour::DoGUI and the managed GUI's "BeginWindows". These bodies are
// the real calls; the manager reaches them through
// TestHook<GUIScriptCaller>, in whose place tests install fakes.
class GUIScriptCaller
{
public:
	virtual ~GUIScriptCaller() {}
	virtual bool GetUseGUILayout(MonoBehaviour& script);
	virtual bool DoGUI(MonoBehaviour& script, InputEvent& event, bool useGUILayout, bool layoutPass, bool endWindows, int skinMode);
	// Whether the windows used the event. Until the managed windows exist
	// they take no event.
	virtual bool BeginWindows(InputEvent& event, int skinMode);
	// Drops the managed GUI's ID lists of a destroyed script, with the
	// states and keys of their controls.
	virtual void ForgetScript(int instanceID);
};

class GUIManager
{
public:
	struct SortedScript
	{
		int depth;
		int scriptID; // resolved just before each call: a pass may destroy others
		bool hasKeyboardControl;
	};

	void AddGUIScript(MonoBehaviour* script);
	void RemoveGUIScript(MonoBehaviour* script);
	// A GUI script is being destroyed.
	void ForgetScript(int instanceID) { TestHook<GUIScriptCaller>::Get().ForgetScript(instanceID); }
	// Keeps a copy for the next SendQueuedEvents; ignore events are dropped.
	void QueueEvent(const InputEvent& event);
	void SendQueuedEvents();
	// Dispatches the last queued event as a repaint, back to front.
	void Repaint();
	void DoGUIEvent(InputEvent& event, bool frontToBack);

	void SetCurrentDepth(int depth) { m_CurrentDepth = depth; }
	int GetCurrentDepth() const { return m_CurrentDepth; }
	bool GetMouseUsed() const { return m_MouseUsed; }
	void SetMouseUsed(bool used) { m_MouseUsed = used; }
	void SetHasKeyboardControl(bool has) { m_HasKeyboardControl = has; }
	void SetKeyboardDirection(int direction) { m_KeyboardDirection = direction; }
	int GetKeyboardDirection() const { return m_KeyboardDirection; }
	void SetKeyboardScriptInstanceID(int id) { m_KeyboardScript = id; }
	int GetKeyboardScriptInstanceID() const { return m_KeyboardScript; }
	bool CurrentScriptHasKeyboardFocus() const;
	void SetDidGUIWindowsEatLastEvent(bool eaten) { m_DidGUIWindowsEatLastEvent = eaten; }
	float GetCursorFlashTime() const { return m_CursorFlashTime; }
	const std::vector<SortedScript>& GetSortedScripts() const { return m_SortedScripts; }
	size_t GetQueuedCount() const { return m_Queue.size(); }

private:
	bool CallGUI(MonoBehaviour& script, InputEvent& event, bool endWindows);
	void MoveKeyboardFocusBetweenScripts(size_t entry);

	delayed_set<PPtr<MonoBehaviour>> m_GUIScripts;
	// The events waiting, and those being sent: two vectors that trade
	// places keep their storage, so a steady stream of events allocates
	// nothing.
	std::vector<InputEvent> m_Queue;
	std::vector<InputEvent> m_Sending;
	int m_CurrentDepth = 1;
	bool m_MouseUsed = false;
	bool m_DidGUIWindowsEatLastEvent = false;
	std::vector<SortedScript> m_SortedScripts;
	std::vector<int> m_LayoutScripts; // of the dispatch, kept from call to call
	bool m_HasKeyboardControl = false;
	int m_KeyboardDirection = 0;
	float m_CursorFlashTime = 0.0F;
	int m_KeyboardScript = 0;
	MonoBehaviour* m_CurrentScript = nullptr;
	InputEvent m_LastEvent;
};

GUIManager& GetGUIManager();
