#pragma once
// The shell's platform touches, in place of the device's touch objects: one
// iphone::PlatformTouch per finger that is down, made by the finger's began
// event and dropped after its ended or cancelled one. Every event becomes one
// of the engine's touch callbacks (VorlanSendTouchesBegin ...), made with the
// one touch that changed and every touch of the event.
//
// The shell has one table (GetShellTouches), fed by the window's mouse and
// touch screen (WindowTouchInput.h) and by the touch script (InputScript.h)
// alike, so that every event carries every finger that is down, whoever put
// it down. While multi-touch is off (iphone::SetMultiTouchEnabled) a finger
// that comes down while another is down is ignored with all its events, as
// the device's window does. At most kMaxFingers fingers are down at once, as
// on the device: further fingers are ignored until one is lifted, so every
// event costs the same small work. Main thread only, between ticks.
#include <memory>
#include <vector>

#include "Runtime/Input/TouchInput.h"

class ShellTouches
{
public:
	// Names a finger: the input device and the finger on it.
	struct FingerKey
	{
		long long device = 0;
		long long finger = 0;
		bool operator==(const FingerKey& other) const { return device == other.device && finger == other.finger; }
	};

	// The most fingers a device tracks at once: its touch table's 16 slots.
	static constexpr size_t kMaxFingers = 16;
	// No device (CancelAll keeps none).
	static constexpr long long kNoDevice = -0x7fffffffffffffffLL - 1;

	ShellTouches() = default;
	ShellTouches(const ShellTouches&) = delete;
	ShellTouches& operator=(const ShellTouches&) = delete;

	// Locations are window points (top-left of the portrait window);
	// timestamps seconds of the platform's clock. Each returns false, and
	// calls nothing, when the event does not fit the finger's state (down
	// already, or not down) or the finger is ignored (multi-touch off, or
	// kMaxFingers down already).
	bool Began(const FingerKey& finger, const Vector2f& location, int tapCount, double timestamp);
	bool Moved(const FingerKey& finger, const Vector2f& location, double timestamp);
	bool Ended(const FingerKey& finger, const Vector2f& location, double timestamp);
	bool Cancelled(const FingerKey& finger, double timestamp);
	// Cancels every finger that is down, except those of keptDevice (the
	// window lost the input focus: its own fingers go, scripted ones stay).
	void CancelAll(double timestamp, long long keptDevice = kNoDevice);

	// Drops, without any event, the fingers whose device the predicate
	// names: their source is gone (a touch script that ends, the window that
	// closes).
	template<class Predicate>
	void ForgetFingers(Predicate ofDevice)
	{
		std::erase_if(m_Fingers, [&](const std::unique_ptr<Finger>& finger) { return ofDevice(finger->key.device); });
	}

	// Told of every event the table sends to the engine, after the engine
	// has it (the tap count is the finger's); null: no one.
	typedef void (*Observer)(void* context, const FingerKey& finger, int phase, const Vector2f& location, int tapCount);
	void SetObserver(Observer observer, void* context)
	{
		m_Observer = observer;
		m_ObserverContext = context;
	}

	bool IsDown(const FingerKey& finger) const { return Find(finger) != nullptr; }
	size_t GetCount() const { return m_Fingers.size(); }

private:
	struct Finger
	{
		FingerKey key;
		iphone::PlatformTouch touch;
	};

	Finger* Find(const FingerKey& finger) const;
	// Moves the finger to the phase, location and time, then makes the
	// callback of the phase; an ended or cancelled finger is dropped after it.
	void Send(Finger& finger, int phase, const Vector2f& location, double timestamp);

	// Fingers in the order they came down; the objects stay where they are
	// while the finger is down (the touch table follows their addresses).
	std::vector<std::unique_ptr<Finger>> m_Fingers;
	std::vector<const iphone::PlatformTouch*> m_AllTouches;
	Observer m_Observer = nullptr;
	void* m_ObserverContext = nullptr;
};

// The shell's one table of fingers.
ShellTouches& GetShellTouches();
