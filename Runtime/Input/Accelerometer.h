#pragma once
// The accelerometer readings of the current event frame (see TouchInput.h):
// the shell hands every reading to OnDidAccelerate; the first reading of a
// new event frame replaces the previous frame's queue, so a frame without
// readings still shows the last frame that had some. Readings are kept as the
// platform reports them (in g, device axes; no remapping for the screen's
// orientation). Main thread only.
#include "Runtime/Math/Vector3.h"

namespace iphone
{
struct Acceleration
{
	Vector3f acceleration;
	// Seconds since the previous reading by the platform's timestamps; 0 for
	// the first reading of the run.
	float deltaTime;
};

// Queues one reading taken at the platform timestamp (seconds).
void OnDidAccelerate(const Vector3f& acceleration, double timestamp);
// The number of readings in the queue.
unsigned GetAccelerationCount();
// Copies queue entry index; an index at or past the count is refused (a
// programmer error): the result is a zero reading.
void GetAcceleration(unsigned index, Acceleration& acceleration);
// The latest reading; (0, 0, 0) until the first reading after InputInit.
Vector3f GetAcceleration();
// Empties the queue and sets the latest reading to (0, 0, 0); the timestamp
// of the latest reading is kept.
void ResetAccelerationQueue();
}
