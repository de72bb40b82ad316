#pragma once
// Recorded input played back without a screen: a touch script and an
// accelerometer script, read from text files, delivered through the same
// entry points as the platform's events (ShellTouches, VorlanDidAccelerate),
// so that tests and demonstrations can play the game headless.
//
// Touch script: one event per line, fields separated by blanks or tabs:
//
//     TIME FINGER PHASE X Y [TAPS]
//
//   TIME    when the event happens, in ticks of the frame timer: a whole or
//           fractional number, 0 or more. The event is delivered just before
//           the input step of tick ceil(TIME) (tick 1 is the first; times up
//           to 1 go before the first tick), and its platform timestamp is the
//           uptime at launch + TIME x the tick interval (the --fixed-dt step,
//           else 1/120 s). So "12" happens at tick 12 and "11.5" halfway
//           between ticks 11 and 12, and both reach the scripts in frame 12.
//   FINGER  a whole number naming the finger (any label, 0 or more).
//   PHASE   began, moved, ended or cancelled. A finger must be up for began
//           and down for the others; after ended or cancelled it is up.
//   X Y     the position in window points: from the top-left corner of the
//           portrait 320 x 480 window (the mouse's coordinates with --window).
//           Cancelled keeps the finger's last position (X and Y are read but
//           not used).
//   TAPS    the platform's tap count (0 to kMaxTapCount), default 1; only
//           read for began (the tap count stays the finger's).
//
// Accelerometer script: one reading per line, "TIME X Y Z": TIME as above
// (a reading is delivered before the input step of tick ceil(TIME)), X Y Z
// the acceleration in g on the device's axes (lying flat, screen up, reads
// 0 0 -1).
//
// In both, blank lines and lines starting with '#' are ignored, events must
// come in time order, and numbers must lie within the range of a float (a
// number too small for one reads as 0). At most 16 fingers are down at once,
// as on the device (ShellTouches::kMaxFingers). A file that breaks these
// rules is refused as a whole, with the file, the line and what is wrong;
// only a regular file is read (a FIFO or a device is refused, not waited on).
//
// The touches go into the shell's one table of fingers (ShellTouches.h) as
// fingers of kScriptTouchDevice, beside the window's own.
#include <string>
#include <vector>

#include "PlatformDependent/LinuxPlayer/ShellTouches.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// The device number of the touch script's fingers in the shell's table.
const long long kScriptTouchDevice = -2;

class InputScript
{
public:
	// The largest tap count a touch script may give.
	static constexpr int kMaxTapCount = 1000000;

	struct TouchEvent
	{
		double time = 0.0; // ticks
		long long finger = 0;
		int phase = iphone::kTouchBegan;
		Vector2f location;
		int tapCount = 1;
	};
	struct AccelerationEvent
	{
		double time = 0.0; // ticks
		Vector3f acceleration;
	};

	InputScript() = default;
	// The script's fingers still down leave the shell's table (no event).
	~InputScript();
	InputScript(const InputScript&) = delete;
	InputScript& operator=(const InputScript&) = delete;

	// Reads a script file; false (nothing kept) with *error naming the file,
	// the line and the fault.
	bool LoadTouchScript(const std::string& path, std::string* error);
	bool LoadAccelerometerScript(const std::string& path, std::string* error);
	// The same from a script's text; name stands for the file in errors.
	bool ParseTouchScript(const std::string& text, const std::string& name, std::string* error);
	bool ParseAccelerometerScript(const std::string& text, const std::string& name, std::string* error);

	// The platform clock of the playback: an event at TIME gets the
	// timestamp uptimeAtLaunch + TIME x tickInterval seconds.
	void SetClock(double uptimeAtLaunch, double tickInterval);
	double GetTimestamp(double time) const { return m_UptimeAtLaunch + time * m_TickInterval; }

	// Delivers, in script order, every event not yet delivered that belongs
	// before the input step of the tick (1 is the first).
	void DeliverBeforeTick(int tick);

	const std::vector<TouchEvent>& GetTouchEvents() const { return m_TouchEvents; }
	const std::vector<AccelerationEvent>& GetAccelerationEvents() const { return m_AccelerationEvents; }

private:
	std::vector<TouchEvent> m_TouchEvents;
	std::vector<AccelerationEvent> m_AccelerationEvents;
	size_t m_NextTouch = 0;
	size_t m_NextAcceleration = 0;
	double m_UptimeAtLaunch = 0.0;
	double m_TickInterval = 1.0 / 120.0;
};
