#pragma once
// The window's pointer input as platform touches in the shell's table of
// fingers (ShellTouches.h): the left mouse button is one finger (its double
// clicks are its tap counts), and the fingers of a touch screen are fingers
// of their own; positions are scaled from the window's size to the picture
// it shows (320 x 480 points, or 480 x 320 while the screen is landscape and
// the picture upright), and a landscape picture's point (x, y), counted from
// its bottom-left corner, is given to the engine as the portrait window's
// point (y, x), which the engine turns back into (x, y). Losing the input focus or minimizing the window
// cancels the window's fingers (the touch script's stay down).
//
// The events are taken as the window's event queue is pumped between ticks
// (PumpShellWindowEvents), through an event watch, so they reach the touch
// table before the next tick's input step. Timestamps are the monotonic
// clock's seconds (the machine's uptime), unless the player runs on a fake
// clock (SetWindowTouchTimestamp). Main thread only.

// Starts following the open window's mouse and touch events; windowed only,
// after the window is open.
void StartWindowTouchInput();
// Stops following them and forgets the window's fingers (before the window
// closes).
void StopWindowTouchInput();

// The timestamp that the window's events taken from now on carry. While a
// fixed frame step drives the game's clock, the player gives each tick's
// events the fake uptime of that tick, the same a touch script's events for
// that tick carry (InputScript::GetTimestamp), so that the scripts see the
// same touch times in the window and in its recording played back; wall
// clock gaps would mean nothing on the game's clock. A negative value (the
// default, and after StopWindowTouchInput) stamps each event with the
// monotonic clock as it is taken.
void SetWindowTouchTimestamp(double uptime);
