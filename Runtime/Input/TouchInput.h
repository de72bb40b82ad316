#pragma once
// The device's touch layer: a fixed table of 16 touch slots that the shell's
// touch callbacks update as the platform reports touches, aged once per tick
// into event frames, from which scripts read the touches of the current
// frame; and the simulated mouse of the input manager, made from the touches
// in contact at every tick.
//
// Event frames: callbacks that arrive between two ticks belong to the current
// frame number; the tick's InputProcess closes it (the number goes up by
// one) before the player loop, so scripts see the slots updated in the frame
// before the current number. A slot is active this frame when it follows a
// platform touch and was updated in that frame; it is in contact when it
// follows a platform touch whose phase is neither ended nor cancelled.
//
// Screen positions are pixels from the bottom-left of the screen in its
// current orientation. Main thread only: the shell delivers callbacks between
// ticks, never during one.
#include <span>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/Types.h"

namespace iphone
{
// The platform's touch phases.
enum TouchPhase
{
	kTouchBegan = 0,
	kTouchMoved = 1,
	kTouchStationary = 2,
	kTouchEnded = 3,
	kTouchCancelled = 4,
};

const int kMaxTouchCount = 16;

// What scripts receive of one touch (the managed touch value has exactly
// this layout).
struct Touch
{
	SInt32 id;              // the slot's index, 0-15, fixed for the run
	Vector2f position;      // screen pixels
	Vector2f deltaPosition; // movement during the slot's current event frame
	float deltaTime;        // seconds between this touch's events during the frame; never negative
	SInt32 tapCount;        // the platform's tap count
	SInt32 phase;           // a TouchPhase
};

// What the platform reports of one finger. The shell keeps one object per
// finger from its began callback to its ended or cancelled one; the touch
// table follows it by identity (its address) and neither owns nor keeps it
// past the callback that ends it.
struct PlatformTouch
{
	int phase = kTouchBegan;
	// Window points, origin at the top-left of the portrait window.
	Vector2f location;
	Vector2f previousLocation;
	int tapCount = 1;
	// Seconds on the platform's clock (its uptime); kept in double, since at
	// a high uptime a float cannot tell two events of one frame apart.
	double timestamp = 0.0;
};

typedef std::span<const PlatformTouch* const> PlatformTouchSet;

// The current event frame: 0 before InputInit, 1 after it, one more at
// every InputProcess.
extern UInt32 gEventFrame;

// Updates the slots from one touch callback (began, moved, ended and
// cancelled alike): touches are the touches of the callback, in order;
// allTouches every touch of the event, which every slot in contact must be
// among (a slot whose touch is not is cancelled and reported as stale).
void OnProcessTouchEvents(PlatformTouchSet touches, PlatformTouchSet allTouches);

// The number of slots active this frame (0-16).
unsigned GetTouchCount();
// Copies the index-th active slot, in slot order; false when there are not
// that many.
bool GetTouch(unsigned index, Touch& touch);

// Updates the input manager's simulated mouse from the touches in contact:
// one finger holds "mouse 0", two also "mouse 1", three or more also "mouse
// 2"; their centroid is the mouse position; then queues the GUI events.
void SimulateMouseInput();

// The platform's device-orientation values.
enum DeviceOrientation
{
	kDeviceOrientationUnknown = 0,
	kDeviceOrientationPortrait = 1,
	kDeviceOrientationPortraitUpsideDown = 2,
	kDeviceOrientationLandscapeLeft = 3,
	kDeviceOrientationLandscapeRight = 4,
	kDeviceOrientationFaceUp = 5,
	kDeviceOrientationFaceDown = 6,
};
// Starts the orientation notifications if they are not running (the
// orientation is tracked only while they run) and returns the device's
// orientation. This machine does not turn: portrait.
int GetOrientation();
// Stops the orientation notifications if they are running.
void ShutdownDeviceOrientation();

// Whether the key window accepts several touches at once (on at start-up).
// The shell reports only the first finger while it is off.
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
}

// Start-up: event frame 1, all 16 slots free (slot i has id i, frame 0,
// phase cancelled), the accelerometer queue empty, latest reading 0.
void InputInit();
// Once per tick before the player loop (not while paused): touches in
// contact that nothing reported become stationary, the event frame closes,
// the simulated mouse follows the touches.
void InputProcess();
// Termination: the resets of InputInit except the event frame, then the
// orientation notifications stop.
void InputShutdown();
// After a scene load and after a pause: nothing, so that touch state
// survives both.
void ResetInput();
void ResetInputAfterPause();
