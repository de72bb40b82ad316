/*
 * Builds the skeletons and keyed clips of skinned figures from a flat bone array in which each
 * entry names its parent by index (negative for a bone under the root). BonePath turns an index
 * into the slash-joined path that clips address, MakeSkeleton makes one game object per entry, and
 * BoneKeys gathers keys into one channel per bone path and property. StrideLegDegrees supplies the
 * angles for a walking leg's rotation keys.
 */
#include "Game/Content/Figures.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"

std::string BonePath(const FigureBone* bones, int bone)
{
	std::string path = bones[bone].name;
	// Walks up the parent indices and prefixes each ancestor's name, so a bone directly under the
	// root gives just its own name.
	for (int parent = bones[bone].parent; parent >= 0; parent = bones[parent].parent)
		path = std::string(bones[parent].name) + "/" + path;
	return path;
}

bool HasBonePath(const FigureBone* bones, int count, const std::string& path)
{
	for (int i = 0; i < count; ++i)
	{
		if (BonePath(bones, i) == path)
			return true;
	}
	return false;
}

std::vector<Vorlan::GameObject*> MakeSkeleton(DataBuilder& builder, Vorlan::GameObject& root, const FigureBone* bones, int count,
	const std::function<Quaternionf(int)>& restTurn)
{
	// Each bone's parent must come earlier in the array, because its object is read from made
	// before the child is created.
	std::vector<Vorlan::GameObject*> made(static_cast<size_t>(count), nullptr);
	for (int i = 0; i < count; ++i)
	{
		const FigureBone& bone = bones[i];
		Vorlan::GameObject& parent = bone.parent < 0 ? root : *made[static_cast<size_t>(bone.parent)];
		// Bone positions are in figure space, so the local offset is the difference from the
		// parent's position.
		const Vector3f parentPosition = bone.parent < 0 ? Vector3f::zero : bones[bone.parent].position;
		Vorlan::GameObject& go = builder.CreateGameObject(bone.name, &Content::GetTransform(parent));
		Content::Place(go, bone.position - parentPosition, restTurn(i));
		made[static_cast<size_t>(i)] = &go;
	}
	return made;
}

void BoneKeys::Rotation(int bone, float time, const Vector3f& degrees)
{
	Channel(bone, Content::ClipChannel::kRotation).keys.push_back({ time, degrees });
}

void BoneKeys::Position(int bone, float time, const Vector3f& position)
{
	Channel(bone, Content::ClipChannel::kPosition).keys.push_back({ time, position });
}

void BoneKeys::Scale(int bone, float time, float scale)
{
	Channel(bone, Content::ClipChannel::kScale).keys.push_back({ time, Vector3f(scale, scale, scale) });
}

Content::ClipChannel& BoneKeys::Channel(int bone, Content::ClipChannel::Property property)
{
	const std::string path = BonePath(m_Bones, bone);
	// A linear search by path and property that appends a new channel on first use; the returned
	// reference lasts only until the next channel is appended.
	for (Content::ClipChannel& channel : channels)
	{
		if (channel.path == path && channel.property == property)
			return channel;
	}
	channels.push_back({ path, property, {} });
	return channels.back();
}

float StrideLegDegrees(float time, float phase, float period, float halfStride, float legLength)
{
	const float t = std::fmod(time / period + phase, 1.0F);
	// A triangle wave: +1 at 0, -1 at 0.5, +1 at 1.
	const float triangle = t < 0.5F ? 1.0F - 4.0F * t : -3.0F + 4.0F * t;
	// Example: with halfStride 0.2 and legLength 0.8, t = 0 gives -asin(0.25), about -14.5
	// degrees, and t = 0.25 gives a triangle of 0, so the leg hangs straight; halfStride must not
	// exceed legLength or asin yields NaN.
	return -std::asin(triangle * halfStride / legLength) * 57.29578F;
}
