// The zombie: a prefab copied by the spawners, with the zombie script, its
// six body textures, its animation of twenty clips and its skinned figure;
// and the spawn effect, the burst of dust and clods out of the ground where
// a zombie climbs out.
//
// The figure hangs on the player's skeleton with a neck and a jaw added,
// in a thinner build: narrower shoulders, thin limbs, a narrow chest. Every
// clip holds it stooped (spine, chest and neck bent forward, the head
// raised to look ahead), the right arm reaching out and the left hanging.
// Like the player, the hips turn the body a quarter round so that at x
// scale 1 it faces -x.
#include "Game/Content/GameZombie.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/Figures.h"
#include "Game/Content/GameArt.h"
#include "Game/Content/GameNames.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/FirstSceneMeshes.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;
using GameArt::Mix;

const char* const kZombieScript = "ZombieScript";
const char* const kZombieObject = "zombie";
const char* const kSpawnEffectObject = "zombieSpawnDust";

// The skeleton: the player's bones (without the gun) and the neck and jaw,
// at rest in the figure's own space, each under its parent.
enum
{
	kHips,
	kSpine,
	kChest,
	kNeck,
	kHead,
	kJaw,
	kLeftArm,
	kLeftForearm,
	kLeftHand,
	kRightArm,
	kRightForearm,
	kRightHand,
	kLeftLeg,
	kRightLeg,
	kBoneCount
};

const FigureBone kSkeleton[kBoneCount] = {
	{ "Hips", -1, Vector3f(0.0F, 0.92F, 0.0F) },
	{ "Spine", kHips, Vector3f(0.0F, 1.05F, 0.0F) },
	{ "Chest", kSpine, Vector3f(0.0F, 1.28F, 0.0F) },
	{ "Neck", kChest, Vector3f(0.0F, 1.42F, 0.0F) },
	{ "Head", kNeck, Vector3f(0.0F, 1.5F, 0.0F) },
	{ "Jaw", kHead, Vector3f(0.0F, 1.53F, -0.05F) },
	{ "LeftArm", kChest, Vector3f(-0.23F, 1.4F, 0.0F) },
	{ "LeftForearm", kLeftArm, Vector3f(-0.23F, 1.15F, 0.0F) },
	{ "LeftHand", kLeftForearm, Vector3f(-0.23F, 0.86F, 0.0F) },
	{ "RightArm", kChest, Vector3f(0.23F, 1.4F, 0.0F) },
	{ "RightForearm", kRightArm, Vector3f(0.23F, 1.15F, 0.0F) },
	{ "RightHand", kRightForearm, Vector3f(0.23F, 0.86F, 0.0F) },
	{ "LeftLeg", kHips, Vector3f(-0.09F, 0.92F, 0.0F) },
	{ "RightLeg", kHips, Vector3f(0.09F, 0.92F, 0.0F) },
};

// The thin body, bone indexes of kSkeleton. The jaw juts out under the
// front of the head (the figure faces -z at rest).
const FigurePart kBody[] = {
	{ -0.09F, 0.0F, 0.0F, 0.92F, 0.055F, 0.07F, kLeftLeg, kLeftLeg, 0.0F, 0.0F, kFigureShoesColumn, kFigureTrousersColumn, 0.08F },
	{ 0.09F, 0.0F, 0.0F, 0.92F, 0.055F, 0.07F, kRightLeg, kRightLeg, 0.0F, 0.0F, kFigureShoesColumn, kFigureTrousersColumn, 0.08F },
	{ 0.0F, 0.0F, 0.85F, 1.42F, 0.15F, 0.085F, kHips, kChest, 0.95F, 1.22F, kFigureTrousersColumn, kFigureShirtColumn, 0.97F },
	{ 0.0F, 0.0F, 1.4F, 1.52F, 0.045F, 0.045F, kNeck, kNeck, 0.0F, 0.0F, kFigureSkinColumn, kFigureSkinColumn, 0.0F },
	{ 0.0F, 0.0F, 1.52F, 1.76F, 0.095F, 0.105F, kHead, kHead, 0.0F, 0.0F, kFigureSkinColumn, kFigureSkinColumn, 0.0F },
	{ 0.0F, -0.06F, 1.46F, 1.55F, 0.07F, 0.06F, kJaw, kJaw, 0.0F, 0.0F, kFigureSkinColumn, kFigureSkinColumn, 0.0F },
	{ -0.23F, 0.0F, 0.8F, 1.42F, 0.04F, 0.045F, kLeftForearm, kLeftArm, 1.1F, 1.2F, kFigureSkinColumn, kFigureShirtColumn, 1.0F },
	{ 0.23F, 0.0F, 0.8F, 1.42F, 0.04F, 0.045F, kRightForearm, kRightArm, 1.1F, 1.2F, kFigureSkinColumn, kFigureShirtColumn, 1.1F },
};
// The mesh's bones are the skeleton's, in its order (the hands have no
// vertices but keep the indexes equal).
void BuildZombieFigure(Mesh& mesh)
{
	BuildFigureOf(mesh, kBody, static_cast<int>(sizeof(kBody) / sizeof(kBody[0])), kSkeleton, kBoneCount, true);
}

// The hips' turn that makes the figure face -x, as the player's.
const float kFacingDegrees = -90.0F;

// A pose of the whole figure: the hips' height and tip (positive: forward
// onto the face, negative: back), the turns of each bone about its side
// axis (positive bends the trunk and head forward; negative raises an arm or
// a leg forward), the trunk's sideways sway, the jaw's opening and the
// head's scale. The stoop and the one reaching arm are the defaults.
struct Pose
{
	float hipsY = 0.92F;
	float tip = 0.0F;
	float spine = 18.0F;
	float chest = 10.0F;
	float neck = 20.0F;
	float head = -25.0F;
	float jaw = 8.0F;
	float sway = 0.0F;
	float leftArm = 4.0F;
	float leftForearm = -6.0F;
	float rightArm = -70.0F;
	float rightForearm = -12.0F;
	float leftLeg = 0.0F;
	float rightLeg = 0.0F;
	float headScale = 1.0F;
};

class ClipKeys : public BoneKeys
{
public:
	ClipKeys() : BoneKeys(kSkeleton) {}
	// Every bone of the pose, at time.
	void Key(float time, const Pose& pose)
	{
		Position(kHips, time, Vector3f(0.0F, pose.hipsY, 0.0F));
		Rotation(kHips, time, Vector3f(pose.tip, kFacingDegrees, 0.0F));
		Upper(time, pose);
		Rotation(kLeftLeg, time, Vector3f(pose.leftLeg, 0.0F, 0.0F));
		Rotation(kRightLeg, time, Vector3f(pose.rightLeg, 0.0F, 0.0F));
		Scale(kHead, time, pose.headScale);
	}
	// The bones from the spine up, at time.
	void Upper(float time, const Pose& pose)
	{
		Rotation(kSpine, time, Vector3f(pose.spine, 0.0F, pose.sway));
		Rotation(kChest, time, Vector3f(pose.chest, 0.0F, 0.0F));
		Rotation(kNeck, time, Vector3f(pose.neck, 0.0F, 0.0F));
		Rotation(kHead, time, Vector3f(pose.head, 0.0F, 0.0F));
		Rotation(kJaw, time, Vector3f(pose.jaw, 0.0F, 0.0F));
		Rotation(kLeftArm, time, Vector3f(pose.leftArm, 0.0F, 0.0F));
		Rotation(kLeftForearm, time, Vector3f(pose.leftForearm, 0.0F, 0.0F));
		Rotation(kRightArm, time, Vector3f(pose.rightArm, 0.0F, 0.0F));
		Rotation(kRightForearm, time, Vector3f(pose.rightForearm, 0.0F, 0.0F));
	}
};

const float kTwoPi = 6.2831853F;
const float kLegLength = 0.92F;

// The shamble: two steps in 1.2 s over 0.96 units (0.8 units a second at
// speed 1), the foot's offset from the hip between +0.24 and -0.24, keyed
// every 1/20 s.
const float kWalkPeriod = 1.2F;
const float kWalkHalfStride = 0.24F;

float LegDegrees(float time, float phase)
{
	return StrideLegDegrees(time, phase, kWalkPeriod, kWalkHalfStride, kLegLength);
}

void KeyWalk(ClipKeys& keys)
{
	for (int i = 0; i <= 24; ++i)
	{
		const float time = 0.05F * i;
		const float cycle = kTwoPi * time / kWalkPeriod;
		Pose pose;
		pose.leftLeg = LegDegrees(time, 0.0F);
		pose.rightLeg = LegDegrees(time, 0.5F);
		// The body lurches over each planted leg and dips as the legs pass.
		pose.hipsY = 0.92F - 0.02F * (0.5F - 0.5F * std::cos(2.0F * cycle));
		pose.sway = 6.0F * std::sin(cycle);
		pose.head = -25.0F + 5.0F * std::sin(2.0F * cycle);
		pose.rightArm = -70.0F + 8.0F * std::sin(cycle);
		pose.leftArm = 4.0F - 10.0F * std::sin(cycle);
		keys.Key(time, pose);
	}
}

// Out of the ground: from 1.8 units under the road, the arms reach up and
// claw, the body hauls itself up and stands stooped.
void KeyEmerge(ClipKeys& keys)
{
	Pose start;
	start.hipsY = 0.92F - 1.8F;
	start.spine = 5.0F;
	start.head = -40.0F;
	start.rightArm = -165.0F;
	start.leftArm = -150.0F;
	Pose reach = start;
	reach.hipsY = -0.35F;
	reach.rightArm = -150.0F;
	reach.leftArm = -170.0F;
	Pose haul = reach;
	haul.hipsY = 0.35F;
	haul.spine = 45.0F;
	haul.rightArm = -100.0F;
	haul.leftArm = -60.0F;
	haul.leftLeg = -40.0F;
	Pose step = haul;
	step.hipsY = 0.8F;
	step.spine = 30.0F;
	step.leftLeg = -15.0F;
	step.leftArm = -10.0F;
	keys.Key(0.0F, start);
	keys.Key(0.4F, reach);
	keys.Key(0.9F, haul);
	keys.Key(1.3F, step);
	keys.Key(1.6F, Pose());
}

// The bite: a lunge with both arms grabbing and the jaw snapping shut.
void KeyAttack(ClipKeys& keys)
{
	Pose lunge;
	lunge.spine = 38.0F;
	lunge.head = -35.0F;
	lunge.jaw = 30.0F;
	lunge.rightArm = -95.0F;
	lunge.leftArm = -85.0F;
	lunge.leftLeg = -12.0F;
	Pose bite = lunge;
	bite.spine = 30.0F;
	bite.head = -10.0F;
	bite.jaw = 0.0F;
	bite.rightForearm = -40.0F;
	bite.leftForearm = -40.0F;
	keys.Key(0.0F, Pose());
	keys.Key(0.2F, lunge);
	keys.Key(0.32F, bite);
	keys.Key(0.5F, Pose());
}

// Staggering: rocked back on the heels, then forward again.
void KeyStagger(ClipKeys& keys)
{
	Pose back;
	back.spine = -15.0F;
	back.chest = -5.0F;
	back.hipsY = 0.88F;
	back.leftLeg = -18.0F;
	back.rightArm = -30.0F;
	back.leftArm = -25.0F;
	Pose forward;
	forward.spine = 35.0F;
	forward.rightLeg = 12.0F;
	forward.leftLeg = -10.0F;
	keys.Key(0.0F, Pose());
	keys.Key(0.2F, back);
	keys.Key(0.5F, forward);
	keys.Key(0.8F, Pose());
}

// Convulsing: the trunk jerks and the arms twitch, four times a loop.
void KeyEffectA(ClipKeys& keys)
{
	const float beats[][4] = {
		// spine, sway, right arm, left arm
		{ 10.0F, 0.0F, -40.0F, -10.0F },
		{ 35.0F, 12.0F, -10.0F, -45.0F },
		{ 5.0F, -10.0F, -55.0F, 5.0F },
		{ 30.0F, 8.0F, -20.0F, -35.0F },
		{ 10.0F, 0.0F, -40.0F, -10.0F },
	};
	for (int i = 0; i < 5; ++i)
	{
		Pose pose;
		pose.spine = beats[i][0];
		pose.sway = beats[i][1];
		pose.rightArm = beats[i][2];
		pose.leftArm = beats[i][3];
		pose.jaw = i % 2 == 0 ? 25.0F : 0.0F;
		pose.head = i % 2 == 0 ? -40.0F : -5.0F;
		keys.Key(0.075F * i, pose);
	}
}

// Flailing: both arms thrash up and down in turn, the body twisting.
void KeyEffectB(ClipKeys& keys)
{
	for (int i = 0; i <= 4; ++i)
	{
		const bool up = i % 2 == 1;
		Pose pose;
		pose.rightArm = up ? -160.0F : -20.0F;
		pose.leftArm = up ? -15.0F : -155.0F;
		pose.rightForearm = up ? -30.0F : -80.0F;
		pose.leftForearm = up ? -80.0F : -30.0F;
		pose.sway = up ? 14.0F : -14.0F;
		pose.spine = 8.0F;
		pose.jaw = 28.0F;
		pose.head = -45.0F;
		keys.Key(0.075F * i, pose);
	}
}

// A death: the poses at their times, the last one lying on the ground.
void KeyFall(ClipKeys& keys, const std::vector<std::pair<float, Pose>>& fall)
{
	for (const auto& key : fall)
		keys.Key(key.first, key.second);
}

// Falling back, arms flung up.
void KeyDeathA(ClipKeys& keys)
{
	Pose buckle;
	buckle.tip = -20.0F;
	buckle.hipsY = 0.8F;
	buckle.spine = -10.0F;
	buckle.rightArm = -120.0F;
	buckle.leftArm = -90.0F;
	Pose down = buckle;
	down.tip = -90.0F;
	down.hipsY = 0.12F;
	down.spine = 0.0F;
	down.chest = 0.0F;
	down.neck = 0.0F;
	down.head = 0.0F;
	down.jaw = 25.0F;
	down.rightArm = -160.0F;
	down.leftArm = -140.0F;
	down.leftLeg = -15.0F;
	KeyFall(keys, { { 0.0F, Pose() }, { 0.3F, buckle }, { 1.0F, down } });
}

// Falling forward onto the face, arms reaching ahead.
void KeyDeathB(ClipKeys& keys)
{
	Pose lurch;
	lurch.tip = 25.0F;
	lurch.hipsY = 0.85F;
	lurch.rightArm = -100.0F;
	lurch.leftArm = -60.0F;
	lurch.rightLeg = 10.0F;
	Pose down = lurch;
	down.tip = 90.0F;
	down.hipsY = 0.12F;
	down.spine = 0.0F;
	down.chest = 0.0F;
	down.neck = 0.0F;
	down.head = -30.0F;
	down.rightArm = -170.0F;
	down.leftArm = -150.0F;
	KeyFall(keys, { { 0.0F, Pose() }, { 0.35F, lurch }, { 1.1F, down } });
}

// Beheaded: the head is gone at once; the body sinks to its knees and
// topples forward.
void KeyDeathC(ClipKeys& keys)
{
	Pose headless;
	headless.headScale = 0.0F;
	headless.neck = 0.0F;
	headless.rightArm = -40.0F;
	headless.leftArm = -20.0F;
	Pose kneel = headless;
	kneel.hipsY = 0.5F;
	kneel.leftLeg = -60.0F;
	kneel.rightLeg = -60.0F;
	kneel.spine = 10.0F;
	kneel.rightArm = 5.0F;
	kneel.leftArm = 5.0F;
	Pose down = kneel;
	down.tip = 90.0F;
	down.hipsY = 0.12F;
	down.leftLeg = 0.0F;
	down.rightLeg = 0.0F;
	down.spine = 0.0F;
	down.chest = 0.0F;
	KeyFall(keys, { { 0.0F, Pose() }, { 0.05F, headless }, { 0.6F, kneel }, { 1.2F, down } });
}

// Slumping: the knees give, the body folds and slides down sideways.
void KeyDeathD(ClipKeys& keys)
{
	Pose sag;
	sag.hipsY = 0.45F;
	sag.leftLeg = -60.0F;
	sag.rightLeg = -55.0F;
	sag.spine = 45.0F;
	sag.neck = 35.0F;
	sag.head = 10.0F;
	sag.rightArm = 0.0F;
	sag.leftArm = 0.0F;
	Pose down = sag;
	down.tip = 70.0F;
	down.hipsY = 0.14F;
	down.sway = 25.0F;
	down.leftLeg = -20.0F;
	down.rightLeg = -10.0F;
	KeyFall(keys, { { 0.0F, Pose() }, { 0.5F, sag }, { 1.2F, down } });
}

// Burning down: the body curls, the arms drawn in, and crumples to the
// ground.
void KeyDeathBurn(ClipKeys& keys)
{
	Pose curl;
	curl.spine = 45.0F;
	curl.chest = 25.0F;
	curl.rightArm = -50.0F;
	curl.rightForearm = -130.0F;
	curl.leftArm = -50.0F;
	curl.leftForearm = -130.0F;
	curl.hipsY = 0.8F;
	curl.jaw = 30.0F;
	Pose sink = curl;
	sink.hipsY = 0.45F;
	sink.leftLeg = -60.0F;
	sink.rightLeg = -60.0F;
	Pose down = sink;
	down.tip = 80.0F;
	down.hipsY = 0.12F;
	down.leftLeg = -70.0F;
	down.rightLeg = -70.0F;
	KeyFall(keys, { { 0.0F, Pose() }, { 0.4F, curl }, { 0.9F, sink }, { 1.5F, down } });
}

// Crouched over the fallen player, feeding: the head dips and the jaw works.
void KeyPlayerDown(ClipKeys& keys)
{
	for (int i = 0; i <= 4; ++i)
	{
		const bool dip = i % 2 == 1;
		Pose pose;
		pose.hipsY = 0.5F;
		pose.leftLeg = -60.0F;
		pose.rightLeg = -60.0F;
		pose.spine = 55.0F;
		pose.chest = 20.0F;
		pose.neck = dip ? 40.0F : 20.0F;
		pose.head = dip ? 10.0F : -20.0F;
		pose.jaw = dip ? 0.0F : 25.0F;
		pose.rightArm = dip ? -40.0F : -30.0F;
		pose.leftArm = dip ? -30.0F : -40.0F;
		pose.rightForearm = -20.0F;
		pose.leftForearm = -20.0F;
		keys.Key(0.25F * i, pose);
	}
}

// A jolt of the upper body from one of four sides: (forward, sideways)
// degrees at its peak.
void KeyHit(ClipKeys& keys, float forward, float sideways)
{
	Pose jolt;
	jolt.spine += forward;
	jolt.chest += forward * 0.5F;
	jolt.sway = sideways;
	jolt.head -= forward * 0.6F;
	jolt.rightArm += forward;
	jolt.leftArm -= sideways;
	keys.Upper(0.0F, Pose());
	keys.Upper(0.06F, jolt);
	keys.Upper(0.3F, Pose());
}

// A twitch of one bone: its turn from rest to degrees and back, twice.
void KeyTwitch(ClipKeys& keys, int bone, const Vector3f& degrees)
{
	const Vector3f rest = bone == kJaw ? Vector3f(8.0F, 0.0F, 0.0F) : bone == kHead ? Vector3f(-25.0F, 0.0F, 0.0F) : Vector3f::zero;
	const float times[] = { 0.0F, 0.08F, 0.18F, 0.28F, 0.5F };
	for (int i = 0; i < 5; ++i)
		keys.Rotation(bone, times[i], i % 2 == 1 ? rest + degrees : rest);
}

// The twenty clips, in the order the gallery shows them.
std::vector<AnimationClip*> MakeClips(SceneAssets& assets)
{
	struct Made
	{
		const char* name;
		ClipKeys keys;
	};
	std::vector<Made> made;
	const auto add = [&](const char* name, void (*key)(ClipKeys&)) {
		made.push_back({ name, {} });
		key(made.back().keys);
	};
	add("ZombieClipWalk", &KeyWalk);
	add("ZombieClipEmerge", &KeyEmerge);
	add("ZombieClipAttack", &KeyAttack);
	add("ZombieClipStagger", &KeyStagger);
	add("ZombieClipEffectA", &KeyEffectA);
	add("ZombieClipEffectB", &KeyEffectB);
	add("ZombieClipDeathA", &KeyDeathA);
	add("ZombieClipDeathB", &KeyDeathB);
	add("ZombieClipDeathC", &KeyDeathC);
	add("ZombieClipDeathD", &KeyDeathD);
	add("ZombieClipDeathBurn", &KeyDeathBurn);
	add("ZombieClipPlayerDown", &KeyPlayerDown);
	add("ClipHit1", [](ClipKeys& keys) { KeyHit(keys, -25.0F, 0.0F); });
	add("ClipHit2", [](ClipKeys& keys) { KeyHit(keys, 25.0F, 0.0F); });
	add("ClipHit3", [](ClipKeys& keys) { KeyHit(keys, 0.0F, 22.0F); });
	add("ClipHit4", [](ClipKeys& keys) { KeyHit(keys, 0.0F, -22.0F); });
	add("ClipPartA", [](ClipKeys& keys) { KeyTwitch(keys, kJaw, Vector3f(30.0F, 0.0F, 0.0F)); });
	add("ClipPartB", [](ClipKeys& keys) { KeyTwitch(keys, kHead, Vector3f(-15.0F, 0.0F, 20.0F)); });
	add("ClipPartC", [](ClipKeys& keys) { KeyTwitch(keys, kRightForearm, Vector3f(-50.0F, 0.0F, 0.0F)); });
	add("ClipPartD", [](ClipKeys& keys) { KeyTwitch(keys, kLeftForearm, Vector3f(-60.0F, 0.0F, 0.0F)); });

	std::vector<AnimationClip*> clips;
	for (const Made& clip : made)
		clips.push_back(assets.MakeClip(GameNames::Get(clip.name).c_str(), clip.keys.channels));
	return clips;
}

// The six body textures (128 x 128). The figure maps the texture's four
// columns (skin, shirt, trousers, shoes) around its parts, its rows up its
// height: a grey-green skin, a torn and dirty shirt and ragged trousers
// with skin showing through the holes.
enum SkinKind
{
	kNormal,
	kDeath,
	kHitA,
	kHitB,
	kBurntA,
	kBurntB,
};

struct SkinLook
{
	const char* field;
	const char* texture;
	SkinKind kind;
};

const SkinLook kSkins[] = {
	{ "normalTexture", "Zombie Skin", kNormal },
	{ "deathTexture", "Zombie Skin Dead", kDeath },
	{ "hitTextureA", "Zombie Skin Charred Flash", kHitA },
	{ "hitTextureB", "Zombie Skin Electric", kHitB },
	{ "burntTextureA", "Zombie Skin Burnt A", kBurntA },
	{ "burntTextureB", "Zombie Skin Burnt B", kBurntB },
};

const int kSkinSize = 128;

ColorRGBAf Scaled(const ColorRGBAf& c, float f)
{
	return ColorRGBAf(c.r * f, c.g * f, c.b * f, 1.0F);
}

// A smooth pattern in -1.5..1.5 from a few sines: stains, tears, blood.
float Pattern(float u, float v, float a, float b)
{
	return std::sin(u * a + v * 3.1F) * std::sin(v * b + u * 1.7F) + 0.5F * std::sin(u * 13.0F * a / 17.0F - v * b * 0.6F);
}

ColorRGBAf LivingPixel(float u, float v)
{
	const ColorRGBAf skin = Mix(ColorRGBAf(0.52F, 0.6F, 0.46F, 1.0F), ColorRGBAf(0.36F, 0.42F, 0.34F, 1.0F), 0.5F + 0.3F * Pattern(u, v, 41.0F, 29.0F));
	ColorRGBAf color;
	if (u < 0.25F)
		return skin;
	if (u < 0.5F)
	{
		// The shirt: a faded dirty beige, stained, torn open in places,
		// its hem ragged.
		color = Mix(ColorRGBAf(0.55F, 0.5F, 0.4F, 1.0F), ColorRGBAf(0.35F, 0.3F, 0.22F, 1.0F), 0.5F + 0.3F * Pattern(u, v, 53.0F, 37.0F));
		const bool tear = Pattern(u, v, 71.0F, 47.0F) > 0.95F;
		const bool hem = v < 0.55F + 0.02F * std::sin(u * 160.0F);
		return tear || hem ? skin : color;
	}
	if (u < 0.75F)
	{
		// The trousers: dark, torn off ragged below the knees.
		color = Mix(ColorRGBAf(0.22F, 0.23F, 0.28F, 1.0F), ColorRGBAf(0.14F, 0.14F, 0.16F, 1.0F), 0.5F + 0.3F * Pattern(u, v, 31.0F, 61.0F));
		const bool torn = v < 0.28F + 0.04F * std::sin(u * 190.0F) || Pattern(u, v, 67.0F, 43.0F) > 1.05F;
		return torn ? skin : color;
	}
	return ColorRGBAf(0.12F, 0.1F, 0.08F, 1.0F);
}

ColorRGBAf SkinPixel(SkinKind kind, float u, float v)
{
	const ColorRGBAf living = LivingPixel(u, v);
	switch (kind)
	{
	case kNormal:
		return living;
	case kDeath:
	{
		// Bloodied: dark red splashes and streaks running down.
		const float blood = Pattern(u, v, 37.0F, 23.0F) + 0.6F * std::sin(u * 90.0F) * (1.0F - v);
		if (blood > 0.6F)
			return Mix(ColorRGBAf(0.5F, 0.03F, 0.03F, 1.0F), ColorRGBAf(0.3F, 0.02F, 0.02F, 1.0F), std::fmod(blood, 0.5F) * 2.0F);
		return Mix(living, ColorRGBAf(0.45F, 0.08F, 0.06F, 1.0F), 0.25F);
	}
	case kHitA:
	{
		// A charred flash: blackened, with glowing orange cracks.
		const float crack = std::fabs(Pattern(u, v, 59.0F, 83.0F));
		if (crack < 0.12F)
			return ColorRGBAf(1.0F, 0.62F, 0.15F, 1.0F);
		return Mix(Scaled(living, 0.3F), ColorRGBAf(0.35F, 0.12F, 0.04F, 1.0F), 0.4F);
	}
	case kHitB:
	{
		// Electric: washed in bright blue, with white arcs.
		const float arc = std::fabs(std::sin(u * 70.0F + 6.0F * std::sin(v * 40.0F)));
		if (arc < 0.08F)
			return ColorRGBAf(0.95F, 0.97F, 1.0F, 1.0F);
		return Mix(living, ColorRGBAf(0.3F, 0.55F, 1.0F, 1.0F), 0.7F);
	}
	case kBurntA:
	{
		// Burnt black, a few embers still glowing.
		const float ember = Pattern(u, v, 97.0F, 89.0F);
		if (ember > 1.2F)
			return ColorRGBAf(0.85F, 0.3F, 0.05F, 1.0F);
		return Mix(ColorRGBAf(0.08F, 0.06F, 0.05F, 1.0F), ColorRGBAf(0.2F, 0.15F, 0.12F, 1.0F), 0.5F + 0.3F * Pattern(u, v, 23.0F, 31.0F));
	}
	case kBurntB:
		// Burnt to ash: grey-blue cinders.
		return Mix(ColorRGBAf(0.3F, 0.31F, 0.35F, 1.0F), ColorRGBAf(0.12F, 0.12F, 0.15F, 1.0F), 0.5F + 0.3F * Pattern(u, v, 47.0F, 53.0F));
	}
	return living;
}

bool MakeSkinImage(Texture2D& texture, const std::string& name)
{
	for (const SkinLook& look : kSkins)
	{
		if (name == look.texture)
			return GameArt::FillPicture(texture, kSkinSize, kSkinSize, kTexFormatRGB24, [&](float u, float v) { return SkinPixel(look.kind, u, v); });
	}
	return false;
}

// The particles' pictures: a soft puff of dust and a hard-edged clod.
const char* const kDustTexture = "Zombie Spawn Dust";
const char* const kClodTexture = "Zombie Spawn Clod";
const int kParticleSize = 32;

bool MakeParticleImage(Texture2D& texture, const std::string& name)
{
	const bool dust = name == kDustTexture;
	if (!dust && name != kClodTexture)
		return false;
	return GameArt::FillPicture(texture, kParticleSize, kParticleSize, kTexFormatARGB32, [dust](float u, float v) {
		const float dx = u * 2.0F - 1.0F;
		const float dy = v * 2.0F - 1.0F;
		const float r = std::sqrt(dx * dx + dy * dy);
		if (dust)
			return ColorRGBAf(0.55F, 0.47F, 0.38F, r < 1.0F ? (1.0F - r) * (1.0F - r) * 0.8F : 0.0F);
		// A lumpy clod: its edge wobbles with the angle.
		const float edge = 0.75F + 0.15F * std::sin(std::atan2(dy, dx) * 5.0F);
		return r < edge ? ColorRGBAf(0.22F + 0.1F * dx, 0.16F + 0.06F * dx, 0.1F, 1.0F) : ColorRGBAf(0.2F, 0.15F, 0.1F, 0.0F);
	});
}

// One burst of the effect: count particles at once from a flat patch of
// ground, thrown up at speed (with spread) and pulled down by force, living
// 0.6 to life seconds, growing by grow per second.
struct Burst
{
	const char* name;
	const char* texture;
	int count;
	float minSize;
	float maxSize;
	float life;
	Vector3f speed;
	Vector3f spread;
	Vector3f force;
	float damping;
	float grow;
};

const Burst kBursts[] = {
	{ "dust", kDustTexture, 24, 0.25F, 0.5F, 1.5F, Vector3f(0.0F, 0.9F, 0.0F), Vector3f(1.2F, 0.8F, 0.4F), Vector3f(0.0F, -0.3F, 0.0F), 0.35F, 0.9F },
	{ "clods", kClodTexture, 14, 0.05F, 0.12F, 1.2F, Vector3f(0.0F, 3.2F, 0.0F), Vector3f(2.4F, 1.6F, 0.6F), Vector3f(0.0F, -9.0F, 0.0F), 0.9F, 0.0F },
};

void AddBurst(DataBuilder& builder, SceneAssets& assets, Vorlan::GameObject& effect, const Burst& burst)
{
	Vorlan::GameObject& go = builder.CreateGameObject(burst.name, &GetTransform(effect));
	EllipsoidParticleEmitter* emitter = AddComponent<EllipsoidParticleEmitter>(go);
	ParticleAnimator* animator = AddComponent<ParticleAnimator>(go);
	ParticleRenderer* renderer = AddComponent<ParticleRenderer>(go);
	if (emitter == nullptr || animator == nullptr || renderer == nullptr)
	{
		ErrorString(std::string("The spawn effect's ") + burst.name + " cannot be made");
		return;
	}
	emitter->SetEllipsoid(Vector3f(0.35F, 0.02F, 0.15F));
	emitter->SetMinSize(burst.minSize);
	emitter->SetMaxSize(burst.maxSize);
	emitter->SetMinEnergy(0.6F);
	emitter->SetMaxEnergy(burst.life);
	emitter->SetMinEmission(static_cast<float>(burst.count));
	emitter->SetMaxEmission(static_cast<float>(burst.count));
	emitter->SetWorldVelocity(burst.speed);
	emitter->SetRndVelocity(burst.spread);
	emitter->SetUseWorldSpace(true);
	emitter->SetOneShot(true);
	emitter->SetEmit(true);
	animator->SetForce(burst.force);
	animator->SetDamping(burst.damping);
	animator->SetSizeGrow(burst.grow);
	renderer->SetMaterial(assets.MakeMaterial(ContentNames::kUnlitTransparentShader, burst.texture, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F),
		assets.MakeTexture(burst.texture, &MakeParticleImage)), 0);
}

Vorlan::GameObject& MakeSpawnEffect(DataBuilder& builder, SceneAssets& assets)
{
	Vorlan::GameObject& effect = MakePrefab(builder, kSpawnEffectObject);
	for (const Burst& burst : kBursts)
		AddBurst(builder, assets, effect, burst);
	return effect;
}

// A bone's turn at rest: the hips face -x, the trunk, neck, head, jaw and
// arms hold the stoop (the default pose), so that a clip that keys only
// some bones moves them from the stoop.
Quaternionf RestTurn(int bone)
{
	const Pose rest;
	float degrees = 0.0F;
	switch (bone)
	{
	case kHips:
		return Turn(Vector3f::yAxis, kFacingDegrees);
	case kSpine: degrees = rest.spine; break;
	case kChest: degrees = rest.chest; break;
	case kNeck: degrees = rest.neck; break;
	case kHead: degrees = rest.head; break;
	case kJaw: degrees = rest.jaw; break;
	case kLeftArm: degrees = rest.leftArm; break;
	case kLeftForearm: degrees = rest.leftForearm; break;
	case kRightArm: degrees = rest.rightArm; break;
	case kRightForearm: degrees = rest.rightForearm; break;
	default: break;
	}
	return Turn(Vector3f::xAxis, degrees);
}

// The figure under root: the skeleton in the stoop at rest, and the skinned
// body child, dressed in skin.
void MakeFigure(DataBuilder& builder, SceneAssets& assets, Vorlan::GameObject& root, Texture2D* skin, Mesh* mesh)
{
	const std::vector<Vorlan::GameObject*> bones = MakeSkeleton(builder, root, kSkeleton, kBoneCount, &RestTurn);
	Vorlan::GameObject& body = builder.CreateGameObject(GameNames::Get("ZombieChildBody").c_str(), &GetTransform(root));
	std::vector<PPtr<Transform>> meshBones;
	for (Vorlan::GameObject* bone : bones)
		meshBones.push_back(&GetTransform(*bone));
	if (SkinnedMeshRenderer* renderer = AddComponent<SkinnedMeshRenderer>(body))
	{
		renderer->SetMesh(mesh);
		renderer->SetBones(meshBones);
		renderer->SetMaterial(assets.MakeMaterial("Diffuse", "Zombie Body", ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), skin), 0);
	}
}

std::vector<Texture2D*> MakeSkins(SceneAssets& assets)
{
	std::vector<Texture2D*> skins;
	for (const SkinLook& look : kSkins)
		skins.push_back(assets.MakeTexture(look.texture, &MakeSkinImage));
	return skins;
}

void SetField(Vorlan::Component& script, const char* owner, const char* field, Object* value)
{
	if (!SetScriptField(script, field, value))
		ErrorString(std::string(owner) + "'s field '" + field + "' cannot take its reference");
}

// Every bone the script looks up by path must be in the skeleton.
void CheckBonePaths()
{
	for (int n = 1; n <= 8; ++n)
	{
		const std::string name = "ZombieBone" + std::to_string(n);
		if (!HasBonePath(kSkeleton, kBoneCount, GameNames::Get(name.c_str())))
			ErrorString("The zombie's skeleton has no bone at " + name + "'s path '" + GameNames::Get(name.c_str()) + "'");
	}
}
}

void AddGameZombie(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript)
{
	DataBuilder& builder = assets.Builder();
	CheckBonePaths();
	Vorlan::GameObject& zombie = MakePrefab(builder, kZombieObject);
	Tag(zombie, GameNames::Get("TagZombie").c_str(), ContentNames::kLayerDefault);
	const std::vector<Texture2D*> skins = MakeSkins(assets);
	MakeFigure(builder, assets, zombie, skins.front(), assets.MakeMesh("Zombie Figure", &BuildZombieFigure));

	const std::vector<AnimationClip*> clips = MakeClips(assets);
	if (Animation* animation = AddComponent<Animation>(zombie))
	{
		for (AnimationClip* clip : clips)
			animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
		animation->SetClip(PPtr<AnimationClip>(clips.front()));
		animation->SetPlayAutomatically(false);
	}
	MonoScript* script = FindScript(file, kZombieScript);
	Vorlan::Component* added = script != nullptr ? AddScript(builder, zombie, *script) : nullptr;
	if (added == nullptr)
		ErrorString("The zombie script could not be added");
	else
	{
		for (size_t i = 0; i < skins.size(); ++i)
			SetField(*added, "The zombie script", kSkins[i].field, skins[i]);
	}
	assetFile.AddHierarchy(zombie);
	SetField(playerScript, "The player", "zombiePrefab", &GetTransform(zombie));

	Vorlan::GameObject& effect = MakeSpawnEffect(builder, assets);
	assetFile.AddHierarchy(effect);
	SetField(playerScript, "The player", "spawnEffectPrefab", &GetTransform(effect));
}

void AddZombieGallery(ContentFile& file, ContentFile& assetFile, const std::map<std::string, Shader*>& shaders)
{
	DataBuilder& builder = file.GetBuilder();
	SceneAssets assets(assetFile, shaders);
	const std::vector<Texture2D*> skins = MakeSkins(assets);
	const std::vector<AnimationClip*> clips = MakeClips(assets);
	Mesh* mesh = assets.MakeMesh("Zombie Figure", &BuildZombieFigure);

	// Four columns, five rows, from the top left in the clips' order; each
	// figure held at the middle of its clip, the emerging one at three
	// quarters (out of the ground), the deaths at their ends. The camera
	// looks toward -z, so the first column, at the highest x, is at the
	// screen's left. The six skins take turns.
	const float kColumnStep = 2.4F;
	const float kRowStep = 2.25F;
	const float kTopFeet = 5.3F;
	const int kColumns = 4;
	for (size_t i = 0; i < clips.size(); ++i)
	{
		const int row = static_cast<int>(i) / kColumns;
		const int column = static_cast<int>(i) % kColumns;
		Vorlan::GameObject& figure = builder.CreateGameObject(clips[i]->GetName(), nullptr);
		Place(figure, Vector3f((kColumns - 1) * 0.5F * kColumnStep - column * kColumnStep, kTopFeet - row * kRowStep, 0.0F));
		MakeFigure(builder, assets, figure, skins[i % skins.size()], mesh);
		const std::pair<float, float> range = clips[i]->GetRange();
		const bool death = i >= 6 && i <= 10;
		const float at = death ? range.second : i == 1 ? range.first + (range.second - range.first) * 0.75F : (range.first + range.second) * 0.5F;
		SampleAnimation(figure, *clips[i], at, kWrapModeClampForever);
		file.AddHierarchy(figure);
	}

	// Below the grid, a zombie climbing out of a slab of ground as the level
	// starts, in its burst of dust and clods (the slab's front hides what is
	// still under the ground).
	const float kGroundY = -6.2F;
	Vorlan::GameObject& emerging = builder.CreateGameObject("emerging", nullptr);
	Place(emerging, Vector3f(0.0F, kGroundY, 0.0F));
	MakeFigure(builder, assets, emerging, skins.front(), mesh);
	if (Animation* animation = AddComponent<Animation>(emerging))
	{
		animation->GetAnimations().push_back(PPtr<AnimationClip>(clips[1]));
		animation->SetClip(PPtr<AnimationClip>(clips[1]));
		animation->SetPlayAutomatically(true);
	}
	Vorlan::GameObject& effect = MakeSpawnEffect(builder, assets);
	Place(effect, Vector3f(0.0F, kGroundY, 0.07F));
	Vorlan::GameObject& ground = MakePart(builder, "ground", nullptr, Vector3f(0.0F, kGroundY - 1.0F, 0.6F), Vector3f(8.0F, 2.0F, 1.0F),
		assets.MakeMesh("Gallery Ground", &BuildCube), assets.MakeMaterial("Diffuse", "Gallery Ground", ColorRGBAf(0.3F, 0.26F, 0.22F, 1.0F), nullptr));
	for (Vorlan::GameObject* root : { &emerging, &effect, &ground })
		file.AddHierarchy(*root);

	AddGalleryView(file, 28.0F);
	assets.AddToFile();
}
