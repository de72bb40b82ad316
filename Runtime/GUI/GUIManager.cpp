/*
 * Implements GUIManager's dispatch. Scripts register through a delayed set, and queued events are
 * delivered by DoGUIEvent in three stages. First every script without automatic layout runs, then
 * a layout pass records each laid-out script's depth and keyboard capability. After sorting by
 * depth, events go front to back until one is used, or back to front when called from Repaint.
 * Calls into scripts and the managed windows go through TestHook<GUIScriptCaller>, so tests can
 * replace them. Scripts are kept as instance IDs and resolved just before each call.
 */
#include "Runtime/GUI/GUIManager.h"

#include <algorithm>

#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// Returns null for an ID whose object is gone or is not a MonoBehaviour, so callers skip it.
MonoBehaviour* Resolve(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	return object != nullptr && object->IsDerivedFrom(ClassID::kMonoBehaviour) ? static_cast<MonoBehaviour*>(object) : nullptr;
}
}

bool GUIScriptCaller::GetUseGUILayout(MonoBehaviour& script)
{
	return script.GetUseGUILayout();
}

bool GUIScriptCaller::DoGUI(MonoBehaviour& script, InputEvent& event, bool useGUILayout, bool layoutPass, bool endWindows, int skinMode)
{
	return script.DoGUI(event, useGUILayout, layoutPass, endWindows, skinMode);
}

bool GUIScriptCaller::BeginWindows(InputEvent& event, int skinMode)
{
	return CallGUIBeginWindows(event, skinMode);
}

// Calls the managed GUIUtility.ForgetScript with one argument, and returns quietly when the Mono
// manager, the class or the method is missing.
void GUIScriptCaller::ForgetScript(int instanceID)
{
	MonoManager* manager = GetMonoManagerPtr();
	MonoClass* klass = manager != nullptr ? manager->GetMonoClass("GUIUtility", kEngineNameSpace) : nullptr;
	MonoMethod* forget = klass != nullptr ? mono_class_get_method_from_name(klass, "ForgetScript", 1) : nullptr;
	if (forget == nullptr)
		return;
	// Mono static calls take their arguments as an array of pointers to the values.
	void* arguments[] = {&instanceID};
	CallStaticMonoMethod(forget, arguments);
}

GUIManager& GetGUIManager()
{
	// Created on first use and never deleted.
	static GUIManager* manager = new GUIManager();
	return *manager;
}

void GUIManager::AddGUIScript(MonoBehaviour* script)
{
	// The change takes effect at apply_delayed, which runs at the start of the next DoGUIEvent.
	m_GUIScripts.add_delayed(PPtr<MonoBehaviour>(script));
}

void GUIManager::RemoveGUIScript(MonoBehaviour* script)
{
	m_GUIScripts.remove_delayed(PPtr<MonoBehaviour>(script));
}

void GUIManager::QueueEvent(const InputEvent& event)
{
	// Ignore events reach neither the queue nor m_LastEvent, which Repaint copies.
	if (event.type == InputEvent::ignore)
		return;
	// Mouse-down, mouse-up and key-down restart the cursor flash clock at the current real time,
	// or at 0 without a time manager.
	if (event.type == InputEvent::mouseDown || event.type == InputEvent::mouseUp || event.type == InputEvent::keyDown)
	{
		TimeManager* time = GetTimeManager();
		m_CursorFlashTime = time != nullptr ? static_cast<float>(time->GetRealtime()) : 0.0F;
	}
	// Repaint reuses this copy, so a repaint carries the last queued event's mouse position and
	// other fields.
	m_LastEvent = event;
	m_Queue.push_back(event);
}

void GUIManager::SendQueuedEvents()
{
	// Events queued while these are delivered are sent after them.
	while (!m_Queue.empty())
	{
		// The swap hands the queued events to m_Sending and leaves m_Queue as the emptied former
		// m_Sending. Events queued during delivery therefore land in m_Queue and make the loop run
		// again, and both vectors keep their capacity.
		m_Sending.swap(m_Queue);
		for (InputEvent& event : m_Sending)
			DoGUIEvent(event, true);
		// clear keeps the capacity for the next swap.
		m_Sending.clear();
	}
}

void GUIManager::Repaint()
{
	// Only the type changes; the copy is delivered back to front.
	InputEvent repaint = m_LastEvent;
	repaint.type = InputEvent::repaint;
	DoGUIEvent(repaint, false);
}

bool GUIManager::CurrentScriptHasKeyboardFocus() const
{
	// True only during a CallGUI whose script is the one recorded as holding keyboard focus.
	return m_CurrentScript != nullptr && m_CurrentScript->GetInstanceID() == m_KeyboardScript;
}

bool GUIManager::CallGUI(MonoBehaviour& script, InputEvent& event, bool endWindows)
{
	// m_CurrentScript is set only for the length of the call, for CurrentScriptHasKeyboardFocus.
	m_CurrentScript = &script;
	const bool used = TestHook<GUIScriptCaller>::Get().DoGUI(script, event, true, true, endWindows, 0);
	m_CurrentScript = nullptr;
	return used;
}

void GUIManager::MoveKeyboardFocusBetweenScripts(size_t entry)
{
	// Direction 0 asks for no move; any direction other than 1 steps backwards.
	if (m_KeyboardDirection == 0 || m_SortedScripts.empty())
		return;
	const size_t count = m_SortedScripts.size();
	size_t at = entry;
	do
	{
		// Steps round the sorted list with wrap-around until a script with keyboard controls is
		// found. If no other has them, the loop returns to entry and focus goes to it. Example:
		// count 3, entry 2, direction 1 visits 0, then 1.
		at = m_KeyboardDirection == 1 ? (at + 1) % count : (at + count - 1) % count;
	} while (at != entry && !m_SortedScripts[at].hasKeyboardControl);
	m_KeyboardScript = m_SortedScripts[at].scriptID;
}

void GUIManager::DoGUIEvent(InputEvent& event, bool frontToBack)
{
	// Pending additions and removals take effect first.
	m_GUIScripts.apply_delayed();
	if (m_GUIScripts.empty())
	{
		// With no scripts nothing is delivered, and the mouse counts as unused.
		m_MouseUsed = false;
		return;
	}
	const int type = event.type;

	// Scripts without automatic layout get the event at once, unchanged.
	m_LayoutScripts.clear();
	// All IDs are gathered first; m_LayoutScripts is then compacted in place to the laid-out ones.
	for (const PPtr<MonoBehaviour>& reference : m_GUIScripts)
		m_LayoutScripts.push_back(reference.GetInstanceID());
	// kept never passes the read position, so the compaction overwrites only IDs already read.
	size_t kept = 0;
	for (int id : m_LayoutScripts)
	{
		MonoBehaviour* script = Resolve(id);
		if (script == nullptr)
			continue;
		if (TestHook<GUIScriptCaller>::Get().GetUseGUILayout(*script))
		{
			m_LayoutScripts[kept++] = id;
			continue;
		}
		// Depth and keyboard flag are reset before each call so what a script sets is its own.
		m_CurrentDepth = 1;
		m_HasKeyboardControl = false;
		TestHook<GUIScriptCaller>::Get().DoGUI(*script, event, false, false, false, 0);
	}
	m_LayoutScripts.resize(kept);
	// Without laid-out scripts there is no layout pass, sorting, window handling or focus move.
	if (m_LayoutScripts.empty())
		return;

	// The layout pass: each script's depth and keyboard capability.
	event.type = InputEvent::layout;
	TestHook<GUIScriptCaller>::Get().BeginWindows(event, 0);
	m_SortedScripts.clear();
	for (size_t i = 0; i < m_LayoutScripts.size(); ++i)
	{
		MonoBehaviour* script = Resolve(m_LayoutScripts[i]);
		if (script == nullptr)
			continue;
		m_HasKeyboardControl = false;
		m_CurrentDepth = 1;
		// Only the last laid-out script is told to end the windows in the layout pass.
		TestHook<GUIScriptCaller>::Get().DoGUI(*script, event, true, true, i + 1 == m_LayoutScripts.size(), 0);
		// m_CurrentDepth and m_HasKeyboardControl now hold what the script set through
		// SetCurrentDepth and SetHasKeyboardControl; scripts that no longer resolve are left out.
		m_SortedScripts.push_back(SortedScript { m_CurrentDepth, m_LayoutScripts[i], m_HasKeyboardControl });
	}
	// A stable insertion sort: std::stable_sort takes a buffer from the heap
	// at every call, and the frame allocates nothing.
	for (size_t i = 1; i < m_SortedScripts.size(); ++i)
	{
		const SortedScript moving = m_SortedScripts[i];
		size_t at = i;
		// Strict < keeps equal depths in layout-pass order. Example: depths [2, -1] become [-1,
		// 2].
		for (; at > 0 && moving.depth < m_SortedScripts[at - 1].depth; --at)
			m_SortedScripts[at] = m_SortedScripts[at - 1];
		m_SortedScripts[at] = moving;
	}
	// Focus naming a script not in this sort (gone, or never set) falls to the front-most script,
	// the one with the lowest depth.
	const bool keyboardScriptSorted = std::any_of(m_SortedScripts.begin(), m_SortedScripts.end(), [&](const SortedScript& s) { return s.scriptID == m_KeyboardScript; });
	if (!keyboardScriptSorted)
		m_KeyboardScript = m_SortedScripts.empty() ? 0 : m_SortedScripts.front().scriptID;
	event.type = type;

	const size_t count = m_SortedScripts.size();
	if (frontToBack)
	{
		// Only mouse buttons reset and set m_MouseUsed; other events leave it as it was.
		const bool mouseButton = type == InputEvent::mouseDown || type == InputEvent::mouseUp;
		if (mouseButton)
			m_MouseUsed = false;
		bool used = false, windowsDone = false;
		for (size_t i = 0; i < count && !used; ++i)
		{
			const SortedScript entry = m_SortedScripts[i];
			bool endWindows = false;
			// The windows come before the first script with depth above 0, or before the last
			// script if none has one. Example: depths -1 and 2 give front, windows, back.
			if (!windowsDone && (entry.depth > 0 || i + 1 == count))
			{
				windowsDone = true;
				m_DidGUIWindowsEatLastEvent = false;
				// Windows that use the event end delivery before the script at this position.
				if (TestHook<GUIScriptCaller>::Get().BeginWindows(event, 0))
				{
					used = true;
					break;
				}
				// The script right after the windows ends them.
				endWindows = true;
			}
			MonoBehaviour* script = Resolve(entry.scriptID);
			if (script == nullptr)
				continue;
			// A used event stops the loop at its next check.
			used = CallGUI(*script, event, endWindows);
			// Focus moves after each script's pass, starting from that script's position.
			MoveKeyboardFocusBetweenScripts(i);
		}
		if (mouseButton && used)
			m_MouseUsed = true;
		return;
	}

	// The back-to-front path always clears the mouse flag and runs every script with no early
	// stop.
	m_MouseUsed = false;
	m_DidGUIWindowsEatLastEvent = false;
	// The windows begin before the back-most script runs.
	TestHook<GUIScriptCaller>::Get().BeginWindows(event, 0);
	bool windowsEnded = false;
	// i-- > 0 walks from count-1 down to 0 without unsigned wrap.
	for (size_t i = count; i-- > 0;)
	{
		const SortedScript entry = m_SortedScripts[i];
		bool endWindows = false;
		// The windows end at the script in front of which only depths 0 or below remain, or at the
		// front-most script. Example: with depths -1 and 2, back ends the windows and front draws
		// after them.
		if (!windowsEnded && (i == 0 || m_SortedScripts[i - 1].depth <= 0))
		{
			windowsEnded = true;
			endWindows = true;
		}
		if (MonoBehaviour* script = Resolve(entry.scriptID))
			CallGUI(*script, event, endWindows);
	}
}
