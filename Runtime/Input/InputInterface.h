#pragma once
// What the shell and the player loop reach of input: the touch table's
// start-up, per-tick processing and shutdown, and the input manager's
// per-frame steps, its simulated mouse position and its quit flag, reached
// through TestHook<InputInterface>. The interface's own bodies are the real
// input (TouchInput.h, InputManager.h); tests install a recording
// implementation in its place. While no input manager is loaded the
// per-frame steps do nothing, the mouse stays at the origin and the quit flag
// is kept here.
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/TestHook.h"

class InputInterface
{
public:
	virtual ~InputInterface() {}

	// InputInit: empty touch slots, event frame 1; once, after the graphics
	// start-up.
	virtual void InputInit();
	// InputProcess: once per tick before the player loop (not while paused):
	// ages the touches, advances the event frame, simulates the mouse.
	virtual void InputProcess();
	// InputShutdown: at termination.
	virtual void InputShutdown();
	// ResetInput (after a scene load) and ResetInputAfterPause (on resume).
	virtual void ResetInput();
	virtual void ResetInputAfterPause();

	// InputManager::ProcessInput: feeds the frame's events to the axes.
	virtual void ProcessInput();
	// InputManager::InputEndFrame: clears the per-frame edges.
	virtual void InputEndFrame();
	// The input manager's mouse position in pixels from the bottom-left.
	virtual Vector3f GetMousePosition();

	// The input manager's quit flag: set when the player is asked to quit,
	// cleared by a script that cancels the quit.
	virtual bool GetShouldQuit();
	virtual void SetShouldQuit(bool quit);

private:
	bool m_ShouldQuit = false;
};
