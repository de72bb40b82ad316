#pragma once
// The player's --print-input: for every tick that runs the player loop, the
// input state that the frame's scripts see, printed to standard output as
// lines that start with "input <tick>:" (so they can be picked out of the
// rest of the output):
//
//   after the input step: the touch count, the simulated mouse (position,
//     movement, the keys held, gone down and gone up this frame), every
//     active touch (id, phase, position, movement, time, taps), the GUI
//     events the input step queued and the accelerometer queue;
//   after the player loop: the values of the default axes that the frame's
//     input processing computed.
//
// Numbers are printed with fixed decimals, so that a run with a fixed frame
// step prints the same text every time. Main thread only.
#include <string>
#include <vector>

#include "Runtime/GUI/GUIInterface.h"

class InputStatePrinter : public GUIInterface
{
public:
	InputStatePrinter() = default;
	InputStatePrinter(const InputStatePrinter&) = delete;
	InputStatePrinter& operator=(const InputStatePrinter&) = delete;
	~InputStatePrinter() override { Uninstall(); }

	// Takes the place of the current GUI interface, passing every call on to
	// it, so that the GUI events the input step queues can be printed.
	void Install();
	// Puts the GUI interface back.
	void Uninstall();

	void PrintAfterInputStep(int tick);
	void PrintAfterPlayerLoop(int tick);

	// The GUI interface's calls, each passed on.
	void QueueEvent(const InputEvent& event) override;
	void SendQueuedEvents() override { m_Next->SendQueuedEvents(); }
	void Repaint() override { m_Next->Repaint(); }
	void TextMeshGeneratorFlush() override { m_Next->TextMeshGeneratorFlush(); }
	void TextMeshGeneratorGarbageCollect() override { m_Next->TextMeshGeneratorGarbageCollect(); }
	void AddGUIScript(MonoBehaviour* script) override { m_Next->AddGUIScript(script); }
	void RemoveGUIScript(MonoBehaviour* script) override { m_Next->RemoveGUIScript(script); }

private:
	GUIInterface* m_Next = nullptr;
	bool m_Installed = false;
	// The GUI events queued since the last print, already formatted.
	std::vector<std::string> m_QueuedEvents;
};
