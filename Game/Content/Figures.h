#pragma once
// What the game's skinned figures are made with: a skeleton of bones under a
// figure's root and clips keyed bone by bone.
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/FirstSceneMeshes.h"

class DataBuilder;
namespace Vorlan
{
class GameObject;
}

// The path of bones[bone] below the figure's root ("Hips/Spine/...").
std::string BonePath(const FigureBone* bones, int bone);
// Whether one of the count bones lies at path.
bool HasBonePath(const FigureBone* bones, int count, const std::string& path);

// The count bones under root, each at its rest position relative to its
// parent and turned by restTurn(index); by index.
std::vector<Vorlan::GameObject*> MakeSkeleton(DataBuilder& builder, Vorlan::GameObject& root, const FigureBone* bones, int count,
	const std::function<Quaternionf(int)>& restTurn);

// A walking leg's turn about its side axis at time, degrees (forward, toward
// the figure's front, is negative). The planted foot runs back under the
// body at the walking speed: its offset from the hip runs linearly between
// +halfStride and -halfStride in half a period, so the turn is the arc sine
// of offset over legLength. phase shifts the cycle (0.5: the other leg).
float StrideLegDegrees(float time, float phase, float period, float halfStride, float legLength);

// A clip's channels, keyed by bone index of a skeleton.
class BoneKeys
{
public:
	explicit BoneKeys(const FigureBone* bones) : m_Bones(bones) {}
	void Rotation(int bone, float time, const Vector3f& degrees);
	void Position(int bone, float time, const Vector3f& position);
	void Scale(int bone, float time, float scale);
	std::vector<Content::ClipChannel> channels;

private:
	Content::ClipChannel& Channel(int bone, Content::ClipChannel::Property property);
	const FigureBone* m_Bones;
};
