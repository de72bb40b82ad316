/*
 * Wraps whatever GUI interface is installed so that each GUI event queued during the input step is
 * kept as a formatted line before being passed on. Install must run before the input step for
 * those lines to appear. PrintAfterInputStep prints the mouse, touches and accelerometer and then
 * empties the saved events, so each event is printed in exactly one tick. PrintAfterPlayerLoop
 * prints only the axes, and nothing at all when there is no input manager.
 */
#include "PlatformDependent/LinuxPlayer/InputStatePrinter.h"

#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// -0 prints as 0.
float Clean(float value)
{
	return value == 0.0F ? 0.0F : value;
}

std::string Point(const Vector2f& point)
{
	return Format("(%.2f, %.2f)", Clean(point.x), Clean(point.y));
}

const char* PhaseName(int phase)
{
	const char* const names[] = {"began", "moved", "stationary", "ended", "cancelled"};
	// The index is checked against the five names, so any other phase, such as 7 or -1, prints as
	// "?".
	return phase >= 0 && phase < 5 ? names[phase] : "?";
}

const char* EventTypeName(int type)
{
	switch (type)
	{
	case InputEvent::mouseDown:
		return "mouseDown";
	case InputEvent::mouseUp:
		return "mouseUp";
	case InputEvent::mouseMove:
		return "mouseMove";
	case InputEvent::mouseDrag:
		return "mouseDrag";
	default:
		return "other";
	}
}

// The names of the keys for which the query holds, as "[a, b]".
template<class Query>
std::string KeyList(Query query)
{
	std::string list = "[";
	for (int key = 0; key < kKeyCodeCount; ++key)
	{
		if (!query(key))
			continue;
		// The list starts as "[", so a size above 1 means a name is already in it: keys a and b
		// give "[a, b]", and no keys give "[]".
		if (list.size() > 1)
			list += ", ";
		list += KeyToString(key);
	}
	return list + "]";
}
}

void InputStatePrinter::Install()
{
	// Without this guard, a second Install would capture this printer as its own next interface
	// and forward calls to itself.
	if (m_Installed)
		return;
	// The previous interface is captured before being replaced, so every forwarded call reaches
	// it.
	m_Next = &Service<GUIInterface>::Get();
	Service<GUIInterface>::Install(this);
	m_Installed = true;
}

void InputStatePrinter::Uninstall()
{
	if (!m_Installed)
		return;
	// Puts back the interface captured by Install, whatever is installed at this point.
	Service<GUIInterface>::Install(m_Next);
	m_Installed = false;
}

void InputStatePrinter::QueueEvent(const InputEvent& event)
{
	// The event is formatted now and only the text is kept, so no reference to the event outlives
	// this call.
	m_QueuedEvents.push_back(Format("gui %s button %d at %s", EventTypeName(event.type), event.button, Point(event.mousePosition).c_str()));
	m_Next->QueueEvent(event);
}

void InputStatePrinter::PrintAfterInputStep(int tick)
{
	const InputManager* input = GetInputManager();
	const unsigned touchCount = iphone::GetTouchCount();
	if (input != nullptr)
	{
		const Vector3f& delta = input->GetMouseDelta();
		printf_console("input %d: touches %u, mouse %s delta %s, held %s, down %s, up %s\n", tick, touchCount, Point(input->GetMousePosition()).c_str(),
			Point(Vector2f(delta.x, delta.y)).c_str(), KeyList([input](int key) { return input->GetKey(key); }).c_str(),
			KeyList([input](int key) { return input->GetKeyDown(key); }).c_str(), KeyList([input](int key) { return input->GetKeyUp(key); }).c_str());
	}
	else
		printf_console("input %d: touches %u, no input manager\n", tick, touchCount);

	for (unsigned index = 0; index < touchCount; ++index)
	{
		iphone::Touch touch;
		// Printing stops at the first touch that cannot be read, so fewer lines than the printed
		// count may follow.
		if (!iphone::GetTouch(index, touch))
			break;
		printf_console("input %d:   touch %u: id %d %s at %s delta %s time %.4f taps %d\n", tick, index, touch.id, PhaseName(touch.phase),
			Point(touch.position).c_str(), Point(touch.deltaPosition).c_str(), Clean(touch.deltaTime), touch.tapCount);
	}

	for (const std::string& event : m_QueuedEvents)
		printf_console("input %d:   %s\n", tick, event.c_str());
	// Cleared after printing so that the next tick shows only its own events.
	m_QueuedEvents.clear();

	const unsigned readings = iphone::GetAccelerationCount();
	if (readings > 0)
	{
		const Vector3f latest = iphone::GetAcceleration();
		printf_console("input %d:   accelerometer %u, latest (%.3f, %.3f, %.3f)\n", tick, readings, Clean(latest.x), Clean(latest.y), Clean(latest.z));
		for (unsigned index = 0; index < readings; ++index)
		{
			iphone::Acceleration reading;
			iphone::GetAcceleration(index, reading);
			const Vector3f& a = reading.acceleration;
			printf_console("input %d:     reading %u: (%.3f, %.3f, %.3f) time %.4f\n", tick, index, Clean(a.x), Clean(a.y), Clean(a.z), Clean(reading.deltaTime));
		}
	}
}

void InputStatePrinter::PrintAfterPlayerLoop(int tick)
{
	const InputManager* input = GetInputManager();
	if (input == nullptr)
		return;
	std::string axes;
	for (const char* name : {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y"})
		axes += Format(", %s %.3f", name, Clean(input->GetAxis(name)));
	// Every entry begins with ", ", and skipping one character leaves just the space, which gives
	// "axes Horizontal 0.000, Vertical 0.000, ...".
	printf_console("input %d:   axes%s\n", tick, axes.c_str() + 1);
}
