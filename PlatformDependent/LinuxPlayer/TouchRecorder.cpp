/*
 * Writes the shell table's window touches as touch script lines. Open starts an OutputFile and
 * writes a header; Follow makes the table's observer call Record; Record labels each finger and
 * writes one flushed line per event; Close commits the file only when every write succeeded.
 */
#include "PlatformDependent/LinuxPlayer/TouchRecorder.h"

#include <stdlib.h>

#include <algorithm>

#include "PlatformDependent/LinuxPlayer/InputScript.h"

namespace
{
// A float as the shortest text that reads back as the same float.
std::string FloatText(float value)
{
	char text[32];
	// Nine significant digits always round-trip a float, so the loop stops with a match by then at
	// the latest; 0.1F already reads back from "0.1" at six.
	for (int digits = 6; digits <= 9; ++digits)
	{
		snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
		if (strtof(text, nullptr) == value)
			break;
	}
	return text;
}

const char* PhaseName(int phase)
{
	switch (phase)
	{
	case iphone::kTouchBegan:
		return "began";
	case iphone::kTouchMoved:
		return "moved";
	case iphone::kTouchEnded:
		return "ended";
	default:
		return "cancelled";
	}
}

void OnShellTouch(void* recorder, const ShellTouches::FingerKey& finger, int phase, const Vector2f& location, int tapCount)
{
	static_cast<TouchRecorder*>(recorder)->Record(finger, phase, location, tapCount);
}
}

bool TouchRecorder::Open(const std::string& path, std::string* error)
{
	m_Output.Abandon();
	m_File = nullptr;
	if (!m_Output.Open(path, 0666, error))
		return false;
	m_File = m_Output.GetStream();
	// A failed write is kept in m_Failed and only reported by Close, which then drops the file.
	m_Failed = fputs("# touches of a window (vorlan-player --record-touches): TIME FINGER PHASE X Y [TAPS]\n", m_File) < 0 || fflush(m_File) != 0;
	m_Labels.clear();
	return true;
}

bool TouchRecorder::Close(std::string* error)
{
	if (m_File == nullptr)
		return true;
	// Cleared first, so later Record calls write nothing whether or not the commit works.
	m_File = nullptr;
	if (m_Failed)
	{
		m_Output.Abandon();
		if (error != nullptr)
			*error = "it could not be written in full";
		return false;
	}
	return m_Output.Commit(OutputFile::kKeepInCache, error);
}

void TouchRecorder::Record(const ShellTouches::FingerKey& finger, int phase, const Vector2f& location, int tapCount)
{
	if (m_File == nullptr || finger.device == kScriptTouchDevice)
		return;
	auto found = std::find_if(m_Labels.begin(), m_Labels.end(), [&finger](const Label& down) { return down.finger == finger; });
	if (found == m_Labels.end())
	{
		// A finger with no label, such as one that came down before Open, gets no line for its
		// later events.
		if (phase != iphone::kTouchBegan)
			return;
		// The lowest free label: with 0 and 1 taken it is 2, and once 0 is freed the next finger
		// gets 0 again.
		long long label = 0;
		while (std::any_of(m_Labels.begin(), m_Labels.end(), [label](const Label& down) { return down.label == label; }))
			++label;
		m_Labels.push_back(Label{finger, label});
		found = m_Labels.end() - 1;
	}
	const long long label = found->label;
	// The label was copied above, so it can be freed before the line is written.
	if (phase == iphone::kTouchEnded || phase == iphone::kTouchCancelled)
		m_Labels.erase(found);

	const std::string x = FloatText(location.x);
	const std::string y = FloatText(location.y);
	int written = 0;
	if (phase == iphone::kTouchBegan)
		written = fprintf(m_File, "%d %lld %s %s %s %d\n", m_Tick, label, PhaseName(phase), x.c_str(), y.c_str(), tapCount);
	else
		written = fprintf(m_File, "%d %lld %s %s %s\n", m_Tick, label, PhaseName(phase), x.c_str(), y.c_str());
	if (written < 0 || fflush(m_File) != 0)
		m_Failed = true;
}

void TouchRecorder::Follow(TouchRecorder* recorder)
{
	GetShellTouches().SetObserver(recorder != nullptr ? &OnShellTouch : nullptr, recorder);
}
