/*
 * Keeps accelerometer readings grouped by event frame in file-scope state. OnDidAccelerate appends
 * each reading and updates the latest value, timestamp and frame marker. The getters only read
 * that state, and ResetAccelerationQueue clears the queue and the latest value.
 */
#include "Runtime/Input/Accelerometer.h"

#include <vector>

#include "Runtime/Input/TouchInput.h"
#include "Runtime/Utilities/LogAssert.h"

namespace iphone
{
namespace
{
// The readings of the last event frame in which readings arrived.
std::vector<Acceleration> gAccelerations;
Vector3f gLastAcceleration(0.0F, 0.0F, 0.0F);
double gLastAccelerationTimestamp = -1.0;
SInt32 gLastAccelerationEventFrame = 0;
}

void OnDidAccelerate(const Vector3f& acceleration, double timestamp)
{
	// A reading stamped with a different frame than the stored marker starts a fresh queue.
	if (static_cast<UInt32>(gLastAccelerationEventFrame) != gEventFrame)
	{
		gAccelerations.clear();
		gLastAcceleration = Vector3f(0.0F, 0.0F, 0.0F);
	}
	Acceleration reading;
	reading.acceleration = acceleration;
	// The timestamp starts at -1, so the first reading gets 0. For example, a previous reading at
	// 10.00 and this one at 10.02 give 0.02.
	reading.deltaTime = gLastAccelerationTimestamp > 0.0 ? static_cast<float>(timestamp - gLastAccelerationTimestamp) : 0.0F;
	gAccelerations.push_back(reading);
	gLastAcceleration = acceleration;
	gLastAccelerationTimestamp = timestamp;
	gLastAccelerationEventFrame = static_cast<SInt32>(gEventFrame);
}

unsigned GetAccelerationCount()
{
	return static_cast<unsigned>(gAccelerations.size());
}

void GetAcceleration(unsigned index, Acceleration& acceleration)
{
	// An index past the queue reads as no acceleration.
	acceleration.acceleration = Vector3f(0.0F, 0.0F, 0.0F);
	acceleration.deltaTime = 0.0F;
	AssertOrReturn(index < gAccelerations.size());
	acceleration = gAccelerations[index];
}

Vector3f GetAcceleration()
{
	return gLastAcceleration;
}

void ResetAccelerationQueue()
{
	// The frame marker is kept, so a later reading in the same frame appends to the emptied queue.
	gAccelerations.clear();
	gLastAcceleration = Vector3f(0.0F, 0.0F, 0.0F);
}
}
