#include "Runtime/Input/TouchInput.h"

#include <algorithm>

#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace iphone
{
UInt32 gEventFrame = 0;

namespace
{
// Where the stale-touch report says it comes from.
const char* const kTouchInputSource = "PlatformDependent/iPhonePlayer/iPhoneInputImpl";

// The portrait screen's height in pixels.
const float kPortraitScreenHeight = 480.0F;

struct TouchSlot : Touch
{
	// The platform touch this slot follows; null marks a free slot. Compared
	// by identity only.
	const PlatformTouch* platformTouch = nullptr;
	// The event frame in which the slot was last updated.
	UInt32 frame = 0;
	// The platform timestamp of the slot's last event; never negative.
	double timestamp = 0.0;
};

TouchSlot gTouches[kMaxTouchCount];

bool gOrientationTracked = false;
bool gMultiTouchEnabled = true;

bool IsEndPhase(int phase)
{
	return phase == kTouchEnded || phase == kTouchCancelled;
}

bool IsInContact(const TouchSlot& slot)
{
	return slot.platformTouch != nullptr && !IsEndPhase(slot.phase);
}

bool IsActiveThisFrame(const TouchSlot& slot)
{
	return slot.platformTouch != nullptr && slot.frame + 1 == gEventFrame;
}

void ResetTouchSlots()
{
	for (int i = 0; i < kMaxTouchCount; ++i)
	{
		TouchSlot& slot = gTouches[i];
		slot.id = i;
		slot.platformTouch = nullptr;
		slot.frame = 0;
		slot.phase = kTouchCancelled;
	}
}

// Window points (top-left of the portrait window) to screen pixels: flipped
// in portrait; in landscape the two coordinates swap, unflipped.
Vector2f AdaptTouchPosition(const Vector2f& location)
{
	if (GetScreenManager().IsVertical())
		return Vector2f(location.x, kPortraitScreenHeight - location.y);
	return Vector2f(location.y, location.x);
}

// Frees the slots whose touch ended or was cancelled in an earlier frame.
void FreeExpiredTouches(UInt32 frame)
{
	for (TouchSlot& slot : gTouches)
	{
		if (slot.frame < frame && slot.platformTouch != nullptr && IsEndPhase(slot.phase))
			slot.platformTouch = nullptr;
	}
}

// The slot that follows the platform touch, else a newly claimed free one;
// null when all 16 are in use. A touch that ended in this very frame keeps
// its slot (so its final phase stays visible), and a new touch on the same
// platform object takes another one.
TouchSlot* FindTouch(const PlatformTouch* touch, UInt32 frame)
{
	for (TouchSlot& slot : gTouches)
	{
		if (slot.platformTouch == touch && (slot.frame < frame || !IsEndPhase(slot.phase)))
			return &slot;
	}
	for (TouchSlot& slot : gTouches)
	{
		if (slot.platformTouch == nullptr)
		{
			slot.platformTouch = touch;
			return &slot;
		}
	}
	return nullptr;
}

void UpdateTouchData(const PlatformTouch* touch, UInt32 frame)
{
	TouchSlot* slot = FindTouch(touch, frame);
	if (slot == nullptr)
		return;
	const int phase = touch->phase;
	if (phase == kTouchBegan || slot->frame < frame)
	{
		// The slot's first update in this frame.
		slot->tapCount = 0;
		slot->deltaPosition = Vector2f(0.0F, 0.0F);
		slot->deltaTime = 0.0F;
		slot->phase = phase;
	}
	else if (IsEndPhase(phase) || (phase == kTouchMoved && slot->phase == kTouchStationary))
	{
		// A further update in the same frame: began survives later moves,
		// ended and cancelled always win.
		slot->phase = phase;
	}
	slot->position = AdaptTouchPosition(touch->location);
	slot->deltaPosition += slot->position - AdaptTouchPosition(touch->previousLocation);
	slot->tapCount = touch->tapCount;
	// Both timestamps in double: only the gap is narrowed.
	const float gap = static_cast<float>(touch->timestamp - slot->timestamp);
	slot->deltaTime += gap >= 0.0F ? gap : 0.0F;
	slot->frame = frame;
	slot->timestamp = std::max(touch->timestamp, 0.0);
	slot->deltaTime = std::max(slot->deltaTime, 0.0F);
}

void AssertNoStaleTouches(PlatformTouchSet allTouches)
{
	for (TouchSlot& slot : gTouches)
	{
		if (!IsInContact(slot))
			continue;
		if (std::find(allTouches.begin(), allTouches.end(), slot.platformTouch) == allTouches.end())
		{
			slot.phase = kTouchCancelled;
			DebugStringToFile("Stale touch detected!", 0, kTouchInputSource, 183, kError);
		}
	}
}

// Touches in contact that nothing reported in an earlier frame become
// stationary in this one.
void UpdateStationaryTouches(UInt32 frame)
{
	for (TouchSlot& slot : gTouches)
	{
		if (IsInContact(slot) && slot.frame < frame)
		{
			slot.phase = kTouchStationary;
			slot.deltaPosition = Vector2f(0.0F, 0.0F);
			slot.frame = frame;
		}
	}
}
}

void OnProcessTouchEvents(PlatformTouchSet touches, PlatformTouchSet allTouches)
{
	const UInt32 frame = gEventFrame;
	FreeExpiredTouches(frame);
	for (const PlatformTouch* touch : touches)
	{
		if (touch != nullptr)
			UpdateTouchData(touch, frame);
	}
	AssertNoStaleTouches(allTouches);
}

unsigned GetTouchCount()
{
	unsigned count = 0;
	for (const TouchSlot& slot : gTouches)
	{
		if (IsActiveThisFrame(slot))
			++count;
	}
	return count;
}

bool GetTouch(unsigned index, Touch& touch)
{
	unsigned active = 0;
	for (const TouchSlot& slot : gTouches)
	{
		if (!IsActiveThisFrame(slot))
			continue;
		if (active == index)
		{
			touch = slot;
			return true;
		}
		++active;
	}
	return false;
}

void SimulateMouseInput()
{
	// The last centroid (kept while no finger is down, so a new touch's
	// first delta is measured from it) and the touches in contact at the
	// previous tick.
	static Vector2f ms_PrevPos(0.0F, 0.0F);
	static int ms_PrevTouchPointCount = 0;

	InputManager* input = GetInputManager();
	if (input == nullptr)
		return;

	int count = 0;
	Vector2f sum(0.0F, 0.0F);
	for (const TouchSlot& slot : gTouches)
	{
		if (IsInContact(slot))
		{
			++count;
			sum += slot.position;
		}
	}
	for (int button = 0; button < 3; ++button)
	{
		if (button < count)
			input->SetKeyState(kMouse0 + button, true);
		else if (button < ms_PrevTouchPointCount)
			input->SetKeyState(kMouse0 + button, false);
	}
	ms_PrevTouchPointCount = count;

	if (count > 0)
	{
		const float scale = 1.0F / static_cast<float>(count);
		const Vector2f centroid(sum.x * scale, sum.y * scale);
		input->SetMousePosition(centroid);
		input->SetMouseDelta(Vector3f(centroid.x - ms_PrevPos.x, centroid.y - ms_PrevPos.y, 0.0F));
		ms_PrevPos = centroid;
	}
	SimulateInputEvents();
}

int GetOrientation()
{
	gOrientationTracked = true;
	return kDeviceOrientationPortrait;
}

void ShutdownDeviceOrientation()
{
	gOrientationTracked = false;
}

bool IsMultiTouchEnabled()
{
	return gMultiTouchEnabled;
}

void SetMultiTouchEnabled(bool enabled)
{
	gMultiTouchEnabled = enabled;
}
}

void InputInit()
{
	iphone::gEventFrame = 1;
	iphone::ResetTouchSlots();
	iphone::ResetAccelerationQueue();
}

void InputProcess()
{
	iphone::UpdateStationaryTouches(iphone::gEventFrame);
	++iphone::gEventFrame;
	iphone::SimulateMouseInput();
}

void InputShutdown()
{
	iphone::ResetTouchSlots();
	iphone::ResetAccelerationQueue();
	iphone::ShutdownDeviceOrientation();
}

void ResetInput()
{
}

void ResetInputAfterPause()
{
}
