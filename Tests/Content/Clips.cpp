/*
 * Builds an AnimationClip inside a DataBuilder from per-transform key lists. Each channel's keys
 * become four-component values, which are split into one float curve per component with smoothed
 * tangents. Each curve is named after its transform property and component. The clip's rotations
 * are then made continuous and its events are added.
 */
#include "Tests/Content/Clips.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace Content
{
namespace
{
// Indexed by ClipChannel::Property, so this order must match the enum: position, rotation, scale.
const char* const kPropertyNames[] = { "m_LocalPosition", "m_LocalRotation", "m_LocalScale" };
const char kComponentNames[] = { 'x', 'y', 'z', 'w' };

// The channel's values, four components a key: a rotation as a quaternion,
// a position or scale with w unused.
std::vector<Quaternionf> ChannelValues(const ClipChannel& channel)
{
	std::vector<Quaternionf> values;
	for (const std::pair<float, Vector3f>& key : channel.keys)
	{
		const Vector3f& v = key.second;
		if (channel.property == ClipChannel::kRotation)
			values.push_back(EulerToQuaternion(v * (kPI / 180.0f)));
		else
			values.push_back(Quaternionf(v.x, v.y, v.z, 0.0f));
	}
	return values;
}
}

AnimationClip& AuthorClip(DataBuilder& builder, const std::string& name, const std::vector<ClipChannel>& channels,
	const std::vector<ClipEvent>& events, int curveWrapMode)
{
	AnimationClip& clip = *builder.Create<AnimationClip>();
	clip.SetName(name);
	for (const ClipChannel& channel : channels)
	{
		const std::vector<Quaternionf> values = ChannelValues(channel);
		// A rotation gets x, y, z and w curves, while a position or scale gets only x, y and z, so
		// the unused w never reaches the clip.
		const int components = channel.property == ClipChannel::kRotation ? 4 : 3;
		for (int c = 0; c < components; ++c)
		{
			AnimationCurveTpl<float> curve;
			for (size_t k = 0; k < channel.keys.size(); ++k)
				AddKeySmoothTangents(curve, channel.keys[k].first, values[k][c]);
			curve.SetPreInfinity(curveWrapMode);
			curve.SetPostInfinity(curveWrapMode);
			// For example, a rotation's third component becomes "m_LocalRotation.z".
			const std::string property = std::string(kPropertyNames[channel.property]) + "." + kComponentNames[c];
			clip.SetCurve(channel.path, ClassID::kTransform, PPtr<MonoScript>(), property, &curve);
		}
	}
	// Runs only after every channel's curves exist, because keeping rotation keys in one
	// hemisphere needs all four components of each key.
	clip.EnsureQuaternionContinuity();
	for (const ClipEvent& spec : events)
	{
		AnimationEvent event;
		event.time = spec.time;
		event.functionName = spec.functionName;
		event.data = spec.data;
		clip.AddEvent(event);
	}
	return clip;
}
}
