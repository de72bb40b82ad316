#pragma once
// Animation clips authored from lists of (time, value) keys: one channel per
// transform path and property, rotations given as Euler angles in degrees.
// Each key's slopes are smoothed from its neighbours, rotation keys are kept
// in one hemisphere, and the clip's events are added in time order.
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Math/Vector3.h"

class AnimationClip;
class DataBuilder;

namespace Content
{
struct ClipChannel
{
	enum Property
	{
		kPosition,
		kRotation, // Euler angles in degrees: about z, then x, then y
		kScale,
	};
	std::string path; // the transform's path below the animated game object
	Property property;
	std::vector<std::pair<float, Vector3f>> keys; // (time in seconds, value)
};

struct ClipEvent
{
	float time;
	const char* functionName;
	const char* data;
};

// A new clip named name, with the channels' curves (wrapping as the script
// wrap mode says before and after their keys) and the events.
AnimationClip& AuthorClip(DataBuilder& builder, const std::string& name, const std::vector<ClipChannel>& channels,
	const std::vector<ClipEvent>& events = {}, int curveWrapMode = 0);
}
