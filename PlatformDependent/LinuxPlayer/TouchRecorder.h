#pragma once
// The window's touches written as a touch script (InputScript.h), so that a
// game played in a window can be played again headless with --touch-script:
// every event the shell's table of fingers takes from the window (the mouse
// and the touch screen; the touch script's own fingers are not written)
// becomes one line "TIME FINGER PHASE X Y [TAPS]":
//   TIME    the tick before whose input step the event reached the engine
//           (a whole number), so the playback delivers it before the same
//           tick;
//   FINGER  the lowest label no other finger down holds (the mouse alone is
//           finger 0);
//   X Y     the window points of the portrait window that the shell gave the
//           engine (a landscape point (x, y) is the window point (y, x)),
//           written so that they read back as the same floats;
//   TAPS    on began lines, the tap count.
// The script is written beside its target and replaces it when closed
// (OutputFile.h), so a recording never empties or replaces a file before it
// is whole; its lines are flushed as the events come, so a run that is killed
// leaves the touches it had in the temporary file. Main thread only.
#include <stdio.h>

#include <string>
#include <vector>

#include "PlatformDependent/LinuxPlayer/ShellTouches.h"
#include "Runtime/Utilities/OutputFile.h"

class TouchRecorder
{
public:
	TouchRecorder() = default;
	// A recording that was not closed is dropped: its target stays as it was.
	~TouchRecorder() { m_Output.Abandon(); }
	TouchRecorder(const TouchRecorder&) = delete;
	TouchRecorder& operator=(const TouchRecorder&) = delete;

	// Starts a new script that will replace path (a regular file or nothing;
	// anything else is refused without being opened); false, with the reason
	// in *error when given, when it cannot be written.
	bool Open(const std::string& path, std::string* error = nullptr);
	// Stops writing, closes the script and puts it in place of the target;
	// false (the target left as it was, the reason in *error when given) when
	// it could not be written in full. True when none is open.
	bool Close(std::string* error = nullptr);
	bool IsOpen() const { return m_File != nullptr; }

	// The tick whose input step comes next: events recorded from now on
	// carry it.
	void SetTick(int tick) { m_Tick = tick; }

	// One event of the shell's table (ShellTouches::SetObserver).
	void Record(const ShellTouches::FingerKey& finger, int phase, const Vector2f& location, int tapCount);

	// Follows the shell's table while it lives; null stops.
	static void Follow(TouchRecorder* recorder);

private:
	OutputFile m_Output;
	FILE* m_File = nullptr; // m_Output's stream while open
	bool m_Failed = false;
	int m_Tick = 1;
	// The fingers down and their labels.
	struct Label
	{
		ShellTouches::FingerKey finger;
		long long label;
	};
	std::vector<Label> m_Labels;
};
