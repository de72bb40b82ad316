/*
 * Keeps the fingers that are down and turns each change into one engine touch callback, then one
 * observer call. Began, Moved, Ended, Cancelled and CancelAll find or create a Finger and all go
 * through Send, which updates that finger's touch, rebuilds the list of every down touch, calls
 * the engine and the observer, and removes an ended or cancelled finger last. Each Finger is owned
 * through a unique_ptr, so its touch keeps its address while the vector changes.
 */
#include "PlatformDependent/LinuxPlayer/ShellTouches.h"

#include <algorithm>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"

ShellTouches::Finger* ShellTouches::Find(const FingerKey& finger) const
{
	// A linear scan, kept short because at most kMaxFingers entries are ever stored.
	for (const std::unique_ptr<Finger>& down : m_Fingers)
	{
		if (down->key == finger)
			return down.get();
	}
	return nullptr;
}

bool ShellTouches::Began(const FingerKey& finger, const Vector2f& location, int tapCount, double timestamp)
{
	if (Find(finger) != nullptr)
		return false;
	// With multi-touch off, any second finger is refused whatever its device, so a mouse press and
	// a screen touch are never down together.
	if (!iphone::IsMultiTouchEnabled() && !m_Fingers.empty())
		return false;
	if (m_Fingers.size() >= kMaxFingers)
		return false;
	m_Fingers.push_back(std::make_unique<Finger>());
	Finger& down = *m_Fingers.back();
	down.key = finger;
	down.touch.location = location;
	down.touch.tapCount = tapCount;
	Send(down, iphone::kTouchBegan, location, timestamp);
	return true;
}

bool ShellTouches::Moved(const FingerKey& finger, const Vector2f& location, double timestamp)
{
	Finger* down = Find(finger);
	if (down == nullptr)
		return false;
	Send(*down, iphone::kTouchMoved, location, timestamp);
	return true;
}

bool ShellTouches::Ended(const FingerKey& finger, const Vector2f& location, double timestamp)
{
	Finger* down = Find(finger);
	if (down == nullptr)
		return false;
	Send(*down, iphone::kTouchEnded, location, timestamp);
	return true;
}

bool ShellTouches::Cancelled(const FingerKey& finger, double timestamp)
{
	Finger* down = Find(finger);
	if (down == nullptr)
		return false;
	// A cancel carries no position, so the finger's last location is sent again, which also makes
	// previousLocation equal to it.
	Send(*down, iphone::kTouchCancelled, down->touch.location, timestamp);
	return true;
}

void ShellTouches::CancelAll(double timestamp, long long keptDevice)
{
	// Send erases each cancelled finger from m_Fingers, so i only moves past kept fingers; after
	// an erase the next finger has slid into slot i.
	for (size_t i = 0; i < m_Fingers.size();)
	{
		if (m_Fingers[i]->key.device == keptDevice)
			++i;
		else
			Send(*m_Fingers[i], iphone::kTouchCancelled, m_Fingers[i]->touch.location, timestamp);
	}
}

ShellTouches& GetShellTouches()
{
	static ShellTouches gTouches;
	return gTouches;
}

void ShellTouches::Send(Finger& finger, int phase, const Vector2f& location, double timestamp)
{
	iphone::PlatformTouch& touch = finger.touch;
	touch.phase = phase;
	// On began there is no earlier point, so previous equals the new location; otherwise it is the
	// location before this event.
	touch.previousLocation = phase == iphone::kTouchBegan ? location : touch.location;
	touch.location = location;
	touch.timestamp = timestamp;

	// The event holds every finger that is down, the changed one included.
	m_AllTouches.clear();
	for (const std::unique_ptr<Finger>& down : m_Fingers)
		m_AllTouches.push_back(&down->touch);
	const iphone::PlatformTouch* changed[] = {&touch};
	const iphone::PlatformTouchSet touches(changed);
	const iphone::PlatformTouchSet allTouches(m_AllTouches);
	switch (phase)
	{
	case iphone::kTouchBegan:
		VorlanSendTouchesBegin(touches, allTouches);
		break;
	case iphone::kTouchMoved:
		VorlanSendTouchesMoved(touches, allTouches);
		break;
	case iphone::kTouchEnded:
		VorlanSendTouchesEnded(touches, allTouches);
		break;
	default:
		VorlanSendTouchesCancelled(touches, allTouches);
		break;
	}

	if (m_Observer != nullptr)
		m_Observer(m_ObserverContext, finger.key, phase, location, touch.tapCount);

	// Removed only after the engine and the observer have had the event, so the changed touch is
	// still in allTouches and finger stays valid for both.
	if (phase == iphone::kTouchEnded || phase == iphone::kTouchCancelled)
	{
		m_Fingers.erase(std::find_if(m_Fingers.begin(), m_Fingers.end(), [&finger](const std::unique_ptr<Finger>& down) { return down.get() == &finger; }));
	}
}
