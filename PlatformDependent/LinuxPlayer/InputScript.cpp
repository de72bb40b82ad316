/*
 * Parses touch and accelerometer scripts into lists of events kept in time order, and plays them
 * back tick by tick. The text is split into lines of blank-separated fields, leaving out blank and
 * '#' lines, and each line is checked in turn. The first fault stops the parse with "name:line:
 * problem", and only a parse that succeeds in full replaces the stored events and resets its
 * playback cursor. DeliverBeforeTick moves the two cursors over every event whose ceil(time) is no
 * later than the tick, sending touches into ShellTouches under kScriptTouchDevice and readings to
 * VorlanDidAccelerate, each stamped by GetTimestamp.
 */
#include "PlatformDependent/LinuxPlayer/InputScript.h"

#include <errno.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <sstream>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The script's lines that hold events: their numbers and their fields.
struct ScriptLine
{
	// Counts every line of the text, blank and comment lines too, so errors name the line as it
	// stands in the file.
	int number;
	std::vector<std::string> fields;
};

std::vector<ScriptLine> SplitLines(const std::string& text)
{
	std::vector<ScriptLine> lines;
	std::istringstream stream(text);
	std::string line;
	int number = 0;
	while (std::getline(stream, line))
	{
		++number;
		std::istringstream words(line);
		ScriptLine parsed;
		parsed.number = number;
		std::string word;
		while (words >> word)
			parsed.fields.push_back(word);
		// `>>` yields only non-empty words, so fields[0][0] exists; a '#' after the first field is
		// read as a field.
		if (!parsed.fields.empty() && parsed.fields[0][0] != '#')
			lines.push_back(parsed);
	}
	return lines;
}

// A finite number; with floatRange, one no larger than the largest float
// (the engine takes positions and readings as floats). A number too small
// for a double or a float (a subnormal, or less) is taken as what they make
// of it.
bool ParseNumber(const std::string& text, double* value, bool floatRange = true)
{
	char* end = nullptr;
	// strtod only sets errno, so it is cleared first to tell this call's range error from an older
	// one.
	errno = 0;
	const double parsed = strtod(text.c_str(), &end);
	// The whole text must be a number: "1.5x", "inf" and "nan" are refused.
	if (end == text.c_str() || *end != '\0' || !std::isfinite(parsed))
		return false;
	// strtod reports underflow as a range error too; only overflow is one.
	if (errno == ERANGE && std::fabs(parsed) > DBL_MIN)
		return false;
	// For example, 3.5e38 exceeds FLT_MAX (about 3.4028e38) and is refused; times are read with
	// floatRange false.
	if (floatRange && std::fabs(parsed) > FLT_MAX)
		return false;
	*value = parsed;
	return true;
}

bool ParseWhole(const std::string& text, long long* value)
{
	char* end = nullptr;
	errno = 0;
	const long long parsed = strtoll(text.c_str(), &end, 10);
	// Base 10 only; negative values and values beyond the range of long long are refused.
	if (end == text.c_str() || *end != '\0' || errno != 0 || parsed < 0)
		return false;
	*value = parsed;
	return true;
}

bool ParsePhase(const std::string& text, int* phase)
{
	const char* const names[] = {"began", "moved", "stationary", "ended", "cancelled"};
	for (int i = 0; i < 5; ++i)
	{
		// *phase takes the index, so the names follow the order of the touch phase values;
		// "stationary" is skipped and therefore refused.
		if (i != iphone::kTouchStationary && text == names[i])
		{
			*phase = i;
			return true;
		}
	}
	return false;
}

// The time of a line: a number of ticks, 0 or more, not before the last.
bool ParseTime(const std::string& text, double last, double* time, std::string* problem)
{
	if (!ParseNumber(text, time, false) || *time < 0.0)
	{
		*problem = "TIME must be a number of ticks, 0 or more, not '" + text + "'";
		return false;
	}
	// Equal times are allowed; the first event is compared with 0.
	if (*time < last)
	{
		*problem = "the events are not in time order";
		return false;
	}
	return true;
}

bool ReadScriptFile(const std::string& path, std::string* text, std::string* error)
{
	std::string reason;
	if (!ReadRegularFile(path, text, &reason))
	{
		*error = path + ": cannot be read: " + reason;
		return false;
	}
	return true;
}
}

InputScript::~InputScript()
{
	// Every finger of the script's device leaves the table, whatever state it is in.
	GetShellTouches().ForgetFingers([](long long device) { return device == kScriptTouchDevice; });
}

bool InputScript::LoadTouchScript(const std::string& path, std::string* error)
{
	std::string text;
	return ReadScriptFile(path, &text, error) && ParseTouchScript(text, path, error);
}

bool InputScript::LoadAccelerometerScript(const std::string& path, std::string* error)
{
	std::string text;
	return ReadScriptFile(path, &text, error) && ParseAccelerometerScript(text, path, error);
}

bool InputScript::ParseTouchScript(const std::string& text, const std::string& name, std::string* error)
{
	// Built locally so that a refused script leaves the events loaded before; `down` holds the
	// fingers down after each line.
	std::vector<TouchEvent> events;
	std::set<long long> down;
	double last = 0.0;
	for (const ScriptLine& line : SplitLines(text))
	{
		const std::vector<std::string>& fields = line.fields;
		std::string problem;
		TouchEvent event;
		long long finger = 0;
		double x = 0.0;
		double y = 0.0;
		long long taps = 1;
		// The first failing check sets the problem. ParseTime writes its own message, hence the
		// empty branch.
		if (fields.size() != 5 && fields.size() != 6)
			problem = "expected TIME FINGER PHASE X Y [TAPS]";
		else if (!ParseTime(fields[0], last, &event.time, &problem))
		{
		}
		else if (!ParseWhole(fields[1], &finger))
			problem = "FINGER must be a whole number, 0 or more, not '" + fields[1] + "'";
		else if (!ParsePhase(fields[2], &event.phase))
			problem = "PHASE must be began, moved, ended or cancelled, not '" + fields[2] + "'";
		else if (!ParseNumber(fields[3], &x) || !ParseNumber(fields[4], &y))
			problem = "X and Y must be numbers within the range of a float";
		else if (fields.size() == 6 && (!ParseWhole(fields[5], &taps) || taps > InputScript::kMaxTapCount))
			problem = Format("TAPS must be a whole number from 0 to %d, not '", InputScript::kMaxTapCount) + fields[5] + "'";
		else if (event.phase == iphone::kTouchBegan && down.count(finger) != 0)
			problem = Format("finger %lld is already down", finger);
		else if (event.phase != iphone::kTouchBegan && down.count(finger) == 0)
			problem = Format("finger %lld is not down", finger);
		else if (event.phase == iphone::kTouchBegan && down.size() >= ShellTouches::kMaxFingers)
			problem = Format("finger %lld would be finger %zu down at once; a device tracks at most %zu", finger, down.size() + 1, ShellTouches::kMaxFingers);
		if (!problem.empty())
		{
			*error = Format("%s:%d: ", name.c_str(), line.number) + problem;
			return false;
		}
		// The set changes only for a line that passed every check; moved keeps the finger down.
		if (event.phase == iphone::kTouchBegan)
			down.insert(finger);
		else if (event.phase == iphone::kTouchEnded || event.phase == iphone::kTouchCancelled)
			down.erase(finger);
		event.finger = finger;
		// Both values were checked to fit a float, so the casts stay finite.
		event.location = Vector2f(static_cast<float>(x), static_cast<float>(y));
		event.tapCount = static_cast<int>(taps);
		last = event.time;
		events.push_back(event);
	}
	// The new list replaces the old one, and playback starts again from its first event.
	m_TouchEvents.swap(events);
	m_NextTouch = 0;
	return true;
}

bool InputScript::ParseAccelerometerScript(const std::string& text, const std::string& name, std::string* error)
{
	std::vector<AccelerationEvent> events;
	double last = 0.0;
	for (const ScriptLine& line : SplitLines(text))
	{
		const std::vector<std::string>& fields = line.fields;
		std::string problem;
		AccelerationEvent event;
		double axes[3] = {0.0, 0.0, 0.0};
		// Exactly four fields are required; extras are refused.
		if (fields.size() != 4)
			problem = "expected TIME X Y Z";
		else if (!ParseTime(fields[0], last, &event.time, &problem))
		{
		}
		else if (!ParseNumber(fields[1], &axes[0]) || !ParseNumber(fields[2], &axes[1]) || !ParseNumber(fields[3], &axes[2]))
			problem = "X, Y and Z must be numbers within the range of a float";
		if (!problem.empty())
		{
			*error = Format("%s:%d: ", name.c_str(), line.number) + problem;
			return false;
		}
		event.acceleration = Vector3f(static_cast<float>(axes[0]), static_cast<float>(axes[1]), static_cast<float>(axes[2]));
		last = event.time;
		events.push_back(event);
	}
	m_AccelerationEvents.swap(events);
	m_NextAcceleration = 0;
	return true;
}

void InputScript::SetClock(double uptimeAtLaunch, double tickInterval)
{
	m_UptimeAtLaunch = uptimeAtLaunch;
	m_TickInterval = tickInterval;
}

void InputScript::DeliverBeforeTick(int tick)
{
	// Touches first, then readings: within one pause between ticks their
	// order does not matter to the engine.
	for (; m_NextTouch < m_TouchEvents.size() && std::ceil(m_TouchEvents[m_NextTouch].time) <= tick; ++m_NextTouch)
	{
		const TouchEvent& event = m_TouchEvents[m_NextTouch];
		ShellTouches& touches = GetShellTouches();
		ShellTouches::FingerKey finger;
		finger.device = kScriptTouchDevice;
		finger.finger = event.finger;
		// For example, with launch 1000 and interval 0.02, time 2.25 gives 1000.045.
		const double timestamp = GetTimestamp(event.time);
		switch (event.phase)
		{
		case iphone::kTouchBegan:
			touches.Began(finger, event.location, event.tapCount, timestamp);
			break;
		case iphone::kTouchMoved:
			touches.Moved(finger, event.location, timestamp);
			break;
		case iphone::kTouchEnded:
			touches.Ended(finger, event.location, timestamp);
			break;
		// After parsing, cancelled is the only phase left, and it passes no position.
		default:
			touches.Cancelled(finger, timestamp);
			break;
		}
	}
	for (; m_NextAcceleration < m_AccelerationEvents.size() && std::ceil(m_AccelerationEvents[m_NextAcceleration].time) <= tick; ++m_NextAcceleration)
	{
		const AccelerationEvent& event = m_AccelerationEvents[m_NextAcceleration];
		VorlanDidAccelerate(event.acceleration.x, event.acceleration.y, event.acceleration.z, GetTimestamp(event.time));
	}
}
