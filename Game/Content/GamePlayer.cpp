// The game's player: the survivor who walks the street, with the player
// script and every scene reference that exists, its animation of 37 clips
// and its own sound source.
//
// The figure is the first scene's skinned body over a skeleton of its own:
// hips, spine and chest, the head, both arms down to the hands, both legs
// and a gun bone in the right hand whose child marks the muzzle. The hips
// turn the body a quarter round so that the figure faces ahead (-x), seen
// from its side by the street camera. The clips hold the gun six ways, one
// for each weapon: a pistol in one hand, a shotgun at the hip, a rifle at
// the shoulder, a flame-thrower low, a launcher on the shoulder and a heavy
// flame-thrower.
#include "Game/Content/GamePlayer.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Game/Content/Content.h"
#include "Game/Content/ContentNames.h"
#include "Game/Content/Figures.h"
#include "Game/Content/GameArt.h"
#include "Game/Content/GameDigits.h"
#include "Game/Content/GameNames.h"
#include "Game/Content/Sounds/GameSounds.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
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

const Vector3f kPlayerPosition(6.093491F, 0.0F, 0.0F);
const char* const kPlayerScript = "Playercontrol";
const char* const kPlayerObject = "player";
const char* const kGunBodyObject = "gunBody";
const char* const kGunPointObject = "gunPoint";

// The skeleton. Positions are the bones' places in the figure's own space
// at rest (the first scene's figure stands in it); each bone hangs under
// its parent.
enum
{
	kHips,
	kSpine,
	kChest,
	kHead,
	kLeftArm,
	kLeftForearm,
	kLeftHand,
	kRightArm,
	kRightForearm,
	kRightHand,
	kGun,
	kLeftLeg,
	kRightLeg,
	kBoneCount
};

const FigureBone kSkeleton[kBoneCount] = {
	{ "Hips", -1, Vector3f(0.0F, 0.92F, 0.0F) },
	{ "Spine", kHips, Vector3f(0.0F, 1.05F, 0.0F) },
	{ "Chest", kSpine, Vector3f(0.0F, 1.3F, 0.0F) },
	{ "Head", kChest, Vector3f(0.0F, 1.5F, 0.0F) },
	{ "LeftArm", kChest, Vector3f(-0.3F, 1.45F, 0.0F) },
	{ "LeftForearm", kLeftArm, Vector3f(-0.3F, 1.2F, 0.0F) },
	{ "LeftHand", kLeftForearm, Vector3f(-0.3F, 0.86F, 0.0F) },
	{ "RightArm", kChest, Vector3f(0.3F, 1.45F, 0.0F) },
	{ "RightForearm", kRightArm, Vector3f(0.3F, 1.2F, 0.0F) },
	{ "RightHand", kRightForearm, Vector3f(0.3F, 0.86F, 0.0F) },
	{ "Gun", kRightHand, Vector3f(0.3F, 0.86F, 0.0F) },
	{ "LeftLeg", kHips, Vector3f(-0.1F, 0.92F, 0.0F) },
	{ "RightLeg", kHips, Vector3f(0.1F, 0.92F, 0.0F) },
};

// The skeleton's bone for each bone of the figure's mesh, in the mesh's
// order (FirstSceneMeshes: hips, spine, head, left arm and forearm, right
// arm and forearm, left leg, right leg).
const int kMeshBones[] = { kHips, kSpine, kHead, kLeftArm, kLeftForearm, kRightArm, kRightForearm, kLeftLeg, kRightLeg };

// The hips' turn that makes the figure face ahead (-x).
const float kFacingDegrees = -90.0F;

// One of the six holds: the arms' turns about the figure's side axis
// (negative raises an arm forward), the chest's lean forward, degrees.
struct Hold
{
	float rightArm;
	float rightForearm;
	float leftArm;
	float leftForearm;
	float chestLean;
};

const Hold kHolds[6] = {
	{ -85.0F, 0.0F, 0.0F, -10.0F, 0.0F },    // pistol, one-handed
	{ -20.0F, -70.0F, -30.0F, -60.0F, 0.0F }, // shotgun at the hip
	{ -60.0F, -60.0F, -80.0F, -10.0F, 3.0F }, // rifle at the shoulder
	{ -15.0F, -50.0F, -25.0F, -50.0F, 6.0F }, // flame-thrower, low
	{ -30.0F, -130.0F, -70.0F, -20.0F, 0.0F }, // launcher on the shoulder
	{ -25.0F, -40.0F, -35.0F, -40.0F, 10.0F }, // heavy flame-thrower
};

// Channels of a clip, keyed by bone.
class ClipKeys : public BoneKeys
{
public:
	ClipKeys() : BoneKeys(kSkeleton) {}
	// The hold's arms and chest, at time.
	void HoldArms(const Hold& hold, float time, float recoil = 0.0F)
	{
		Rotation(kRightArm, time, Vector3f(hold.rightArm + recoil, 0.0F, 0.0F));
		Rotation(kRightForearm, time, Vector3f(hold.rightForearm + recoil * 0.5F, 0.0F, 0.0F));
		Rotation(kLeftArm, time, Vector3f(hold.leftArm + recoil, 0.0F, 0.0F));
		Rotation(kLeftForearm, time, Vector3f(hold.leftForearm, 0.0F, 0.0F));
		Rotation(kChest, time, Vector3f(hold.chestLean, 0.0F, 0.0F));
	}
};

const float kTwoPi = 6.2831853F;
const float kLegLength = 0.92F;

// The walk: two steps in 0.8 s over 1.44 units (1.8 units a second), the
// foot's offset from the hip between +0.36 and -0.36, keyed every 1/20 s so
// that the curve follows the stride closely.
float LegDegrees(float time, float phase)
{
	return StrideLegDegrees(time, phase, 0.8F, 0.36F, kLegLength);
}

void KeyStand(ClipKeys& keys, const Hold& hold)
{
	// Breathing: the chest rises and leans a little every 2 s.
	for (int i = 0; i <= 8; ++i)
	{
		const float time = 0.25F * i;
		const float breath = std::sin(kTwoPi * time / 2.0F);
		Hold breathing = hold;
		breathing.chestLean += 1.5F * breath;
		keys.HoldArms(breathing, time);
		keys.Position(kHips, time, Vector3f(0.0F, 0.92F + 0.006F * breath, 0.0F));
		keys.Rotation(kHips, time, Vector3f(0.0F, kFacingDegrees, 0.0F));
	}
}

void KeyWalk(ClipKeys& keys, const Hold& hold)
{
	for (int i = 0; i <= 16; ++i)
	{
		const float time = 0.05F * i;
		keys.Rotation(kLeftLeg, time, Vector3f(LegDegrees(time, 0.0F), 0.0F, 0.0F));
		keys.Rotation(kRightLeg, time, Vector3f(LegDegrees(time, 0.5F), 0.0F, 0.0F));
		// The hips drop a little as the legs pass each other (twice a period).
		keys.Position(kHips, time, Vector3f(0.0F, 0.92F - 0.015F * (0.5F - 0.5F * std::cos(2.0F * kTwoPi * time / 0.8F)), 0.0F));
		keys.Rotation(kHips, time, Vector3f(0.0F, kFacingDegrees, 0.0F));
	}
	for (float time : { 0.0F, 0.4F, 0.8F })
		keys.HoldArms(hold, time);
}

// Firing while standing: the gun arm kicks up and comes back.
void KeyFire(ClipKeys& keys, const Hold& hold)
{
	const float kick[][2] = { { 0.0F, 0.0F }, { 0.04F, -14.0F }, { 0.2F, 0.0F } };
	for (const auto& k : kick)
	{
		keys.Rotation(kRightArm, k[0], Vector3f(hold.rightArm + k[1], 0.0F, 0.0F));
		keys.Rotation(kRightForearm, k[0], Vector3f(hold.rightForearm + k[1] * 0.5F, 0.0F, 0.0F));
	}
}

// Firing while walking: the upper body rocks back from the spine; the
// legs' keys (mid-stride) are left to the walk by the mixing bone.
void KeyWalkFire(ClipKeys& keys, const Hold& hold)
{
	const float kick[][2] = { { 0.0F, 0.0F }, { 0.05F, 8.0F }, { 0.2F, 0.0F } };
	for (const auto& k : kick)
	{
		keys.Rotation(kSpine, k[0], Vector3f(k[1], 0.0F, 0.0F));
		keys.HoldArms(hold, k[0], -k[1]);
		keys.Rotation(kLeftLeg, k[0], Vector3f(LegDegrees(0.0F, 0.0F), 0.0F, 0.0F));
		keys.Rotation(kRightLeg, k[0], Vector3f(LegDegrees(0.0F, 0.5F), 0.0F, 0.0F));
	}
}

// A flinch added on top of whatever plays: from no change, the upper body
// and head snap back and return.
void KeyHit(ClipKeys& keys)
{
	const float flinch[][2] = { { 0.0F, 0.0F }, { 0.08F, 14.0F }, { 0.4F, 0.0F } };
	for (const auto& f : flinch)
	{
		keys.Rotation(kSpine, f[0], Vector3f(f[1], 0.0F, 0.0F));
		keys.Rotation(kHead, f[0], Vector3f(f[1] * 0.7F, 0.0F, 0.0F));
	}
}

// Out of a doorway: facing into the house, the figure turns round to face
// ahead and steps forward onto the pavement.
void KeyReappear(ClipKeys& keys, const Hold& hold)
{
	const struct
	{
		float time;
		float facing;
		float z;
		float leg;
	} steps[] = {
		{ 0.0F, kFacingDegrees + 180.0F, -0.5F, 0.0F },
		{ 0.3F, kFacingDegrees + 20.0F, -0.35F, -20.0F },
		{ 0.45F, kFacingDegrees, -0.1F, 10.0F },
		{ 0.6F, kFacingDegrees, 0.0F, 0.0F },
	};
	for (const auto& s : steps)
	{
		keys.Rotation(kHips, s.time, Vector3f(0.0F, s.facing, 0.0F));
		keys.Position(kHips, s.time, Vector3f(0.0F, 0.92F, s.z));
		keys.Rotation(kLeftLeg, s.time, Vector3f(s.leg, 0.0F, 0.0F));
		keys.Rotation(kRightLeg, s.time, Vector3f(-s.leg, 0.0F, 0.0F));
		keys.HoldArms(hold, s.time);
	}
}

// The death: the knees give, the body tips backward and ends on its back,
// the arms flung out.
void KeyDeath(ClipKeys& keys)
{
	const struct
	{
		float time;
		float tip;
		float height;
		float arms;
	} fall[] = {
		{ 0.0F, 0.0F, 0.92F, 0.0F },
		{ 0.3F, -15.0F, 0.8F, -40.0F },
		{ 0.8F, -70.0F, 0.35F, -120.0F },
		{ 1.2F, -90.0F, 0.12F, -160.0F },
	};
	for (const auto& f : fall)
	{
		keys.Rotation(kHips, f.time, Vector3f(f.tip, kFacingDegrees, 0.0F));
		keys.Position(kHips, f.time, Vector3f(0.0F, f.height, 0.0F));
		keys.Rotation(kRightArm, f.time, Vector3f(f.arms, 0.0F, 0.0F));
		keys.Rotation(kLeftArm, f.time, Vector3f(f.arms, 0.0F, 0.0F));
		keys.Rotation(kLeftLeg, f.time, Vector3f(f.tip * -0.2F, 0.0F, 0.0F));
		keys.Rotation(kRightLeg, f.time, Vector3f(f.tip * -0.1F, 0.0F, 0.0F));
	}
}

// Every clip of the player, the families by weapon, then the death.
std::vector<AnimationClip*> MakeClips(SceneAssets& assets)
{
	std::vector<AnimationClip*> clips;
	const struct
	{
		const char* prefix;
		void (*key)(ClipKeys&, const Hold&);
	} families[] = {
		{ "ClipStandPrefix", &KeyStand },
		{ "ClipWalkPrefix", &KeyWalk },
		{ "ClipFirePrefix", &KeyFire },
		{ "ClipWalkFirePrefix", &KeyWalkFire },
		{ "ClipHitPrefix", [](ClipKeys& keys, const Hold&) { KeyHit(keys); } },
		{ "ClipReappearPrefix", &KeyReappear },
	};
	for (const auto& family : families)
	{
		const std::string prefix = GameNames::Get(family.prefix);
		for (int weapon = 1; weapon <= 6; ++weapon)
		{
			ClipKeys keys;
			family.key(keys, kHolds[weapon - 1]);
			clips.push_back(assets.MakeClip((prefix + std::to_string(weapon)).c_str(), keys.channels));
		}
	}
	ClipKeys death;
	KeyDeath(death);
	clips.push_back(assets.MakeClip(GameNames::Get("ClipDeath").c_str(), death.channels));
	return clips;
}

// The skins: work clothes (grey-blue shirt, brown trousers, dark boots) whose
// shirt takes the weapon's colour, with a chest badge and a stripe per
// level on the sleeves; the flashing rifle's skin has a bright muzzle glow
// in the gun's corner; the dead skin is pale and bloodied.
struct SkinLook
{
	const char* field;
	const char* texture;
	ColorRGBAf weapon;
	int level; // 0: no marks
	bool flash;
	bool dead;
};

const SkinLook kSkins[] = {
	{ "skinTexture1", "Player Skin 1", ColorRGBAf(0.35F, 0.42F, 0.5F, 1.0F), 1, false, false },
	{ "skinTexture2", "Player Skin 2", ColorRGBAf(0.35F, 0.42F, 0.5F, 1.0F), 2, false, false },
	{ "skinTexture3", "Player Skin 3", ColorRGBAf(0.35F, 0.42F, 0.5F, 1.0F), 3, false, false },
	{ "skinTextureB1", "Player Skin B1", ColorRGBAf(0.6F, 0.3F, 0.15F, 1.0F), 1, false, false },
	{ "skinTextureB2", "Player Skin B2", ColorRGBAf(0.6F, 0.3F, 0.15F, 1.0F), 2, false, false },
	{ "skinTextureB3", "Player Skin B3", ColorRGBAf(0.6F, 0.3F, 0.15F, 1.0F), 3, false, false },
	{ "skinTextureC1", "Player Skin C1", ColorRGBAf(0.3F, 0.45F, 0.2F, 1.0F), 1, false, false },
	{ "skinTextureC2", "Player Skin C2", ColorRGBAf(0.3F, 0.45F, 0.2F, 1.0F), 2, false, false },
	{ "skinTextureC3", "Player Skin C3", ColorRGBAf(0.3F, 0.45F, 0.2F, 1.0F), 3, false, false },
	{ "skinTextureC3Flash", "Player Skin C3 Flash", ColorRGBAf(0.3F, 0.45F, 0.2F, 1.0F), 3, true, false },
	{ "skinTextureD1", "Player Skin D1", ColorRGBAf(0.7F, 0.5F, 0.1F, 1.0F), 1, false, false },
	{ "skinTextureD2", "Player Skin D2", ColorRGBAf(0.7F, 0.5F, 0.1F, 1.0F), 2, false, false },
	{ "skinTextureD3", "Player Skin D3", ColorRGBAf(0.7F, 0.5F, 0.1F, 1.0F), 3, false, false },
	{ "skinTextureE1", "Player Skin E1", ColorRGBAf(0.55F, 0.15F, 0.15F, 1.0F), 1, false, false },
	{ "skinTextureE2", "Player Skin E2", ColorRGBAf(0.55F, 0.15F, 0.15F, 1.0F), 2, false, false },
	{ "skinTextureE3", "Player Skin E3", ColorRGBAf(0.55F, 0.15F, 0.15F, 1.0F), 3, false, false },
	{ "deadSkinTexture", "Player Skin Dead", ColorRGBAf(0.6F, 0.6F, 0.58F, 1.0F), 0, false, true },
};

const int kSkinSize = 128;

// The skin's colour at (u, v): the figure's mesh takes its skin, shirt,
// trousers and boots from the texture's four columns (u 0-0.25, 0.25-0.5,
// 0.5-0.75, 0.75-1) along their middle row; the badge and the level
// stripes lie on the shirt's column above and below it, the gun's colour
// and the muzzle glow in the boots' column's corner.
ColorRGBAf SkinPixel(const SkinLook& look, float u, float v)
{
	const ColorRGBAf skin = look.dead ? ColorRGBAf(0.78F, 0.8F, 0.76F, 1.0F) : ColorRGBAf(0.85F, 0.66F, 0.52F, 1.0F);
	const ColorRGBAf work(0.36F, 0.4F, 0.46F, 1.0F);
	ColorRGBAf color;
	if (u < 0.25F)
		color = skin;
	else if (u < 0.5F)
	{
		color = Mix(work, look.weapon, 0.6F);
		const bool badge = u > 0.4F && u < 0.46F && v > 0.6F && v < 0.7F;
		if (badge)
			color = ColorRGBAf(0.95F, 0.85F, 0.3F, 1.0F);
		for (int mark = 0; mark < look.level; ++mark)
		{
			const float y = 0.2F + 0.08F * mark;
			if (v > y && v < y + 0.04F)
				color = ColorRGBAf(0.95F, 0.95F, 0.9F, 1.0F);
		}
	}
	else if (u < 0.75F)
		color = ColorRGBAf(0.36F, 0.27F, 0.18F, 1.0F);
	else
	{
		color = ColorRGBAf(0.12F, 0.1F, 0.09F, 1.0F);
		if (v > 0.85F)
			color = Mix(ColorRGBAf(0.15F, 0.15F, 0.17F, 1.0F), look.weapon, 0.5F);
		if (look.flash && v > 0.85F && u > 0.9F)
			color = ColorRGBAf(1.0F, 0.95F, 0.6F, 1.0F);
	}
	if (look.dead)
	{
		color = Mix(color, ColorRGBAf(0.8F, 0.8F, 0.78F, 1.0F), 0.4F);
		// Blood: dark red blotches.
		const float blot = std::sin(u * 37.0F) * std::sin(v * 23.0F) + std::sin(u * 11.0F + v * 7.0F) * 0.5F;
		if (blot > 0.7F)
			color = ColorRGBAf(0.45F, 0.04F, 0.03F, 1.0F);
	}
	return color;
}

bool MakeSkinImage(Texture2D& texture, const std::string& name)
{
	for (const SkinLook& look : kSkins)
	{
		if (name == look.texture)
			return GameArt::FillPicture(texture, kSkinSize, kSkinSize, kTexFormatRGB24, [&](float u, float v) { return SkinPixel(look, u, v); });
	}
	return false;
}

void SetReference(Vorlan::Component& script, const char* field, Object* value)
{
	if (!SetScriptField(script, field, value))
		ErrorString(std::string("The player's field '") + field + "' cannot take its reference");
}
}

namespace
{
// The figure: the skeleton under figure, unturned at rest except the hips,
// which face ahead; the gun in the right hand, pointing ahead, its muzzle
// point at its end; the skinned body, dressed in skin. The gun's muzzle
// point and the bones by index come back in gunPoint and bones.
void MakeFigure(DataBuilder& builder, SceneAssets& assets, Vorlan::GameObject& figure, Texture2D* skin, std::vector<Vorlan::GameObject*>& bones,
	Vorlan::GameObject*& gunPoint)
{
	bones = MakeSkeleton(builder, figure, kSkeleton, kBoneCount,
		[](int bone) { return bone == kHips ? Turn(Vector3f::yAxis, kFacingDegrees) : Quaternionf::identity(); });

	Vorlan::Material* gunMetal = assets.MakeMaterial("Diffuse", kGunBodyObject, ColorRGBAf(0.18F, 0.18F, 0.2F, 1.0F), nullptr);
	Mesh* box = assets.MakeMesh("Player Gun", &BuildCube);
	MakePart(builder, kGunBodyObject, bones[kGun], Vector3f(0.0F, -0.02F, 0.2F), Vector3f(0.06F, 0.1F, 0.45F), box, gunMetal);
	gunPoint = &builder.CreateGameObject(kGunPointObject, &GetTransform(*bones[kGun]));
	Place(*gunPoint, Vector3f(0.0F, 0.0F, 0.45F));

	Vorlan::GameObject& body = builder.CreateGameObject(GameNames::Get("PlayerBodyName").c_str(), &GetTransform(figure));
	std::vector<PPtr<Transform>> meshBones;
	for (int bone : kMeshBones)
		meshBones.push_back(&GetTransform(*bones[static_cast<size_t>(bone)]));
	if (SkinnedMeshRenderer* renderer = AddComponent<SkinnedMeshRenderer>(body))
	{
		renderer->SetMesh(assets.MakeMesh("Player Figure", &BuildFigure));
		renderer->SetBones(meshBones);
		renderer->SetMaterial(assets.MakeMaterial("Diffuse", "Player Body", ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), skin), 0);
	}
}

// The skins, in the table's order.
std::vector<Texture2D*> MakeSkins(SceneAssets& assets)
{
	std::vector<Texture2D*> skins;
	for (const SkinLook& look : kSkins)
		skins.push_back(assets.MakeTexture(look.texture, &MakeSkinImage));
	return skins;
}
}

Vorlan::Component* AddGamePlayer(ContentFile& file, SceneAssets& assets, const GamePlayerReferences& references)
{
	DataBuilder& builder = file.GetBuilder();
	Vorlan::GameObject& player = builder.CreateGameObject(kPlayerObject, nullptr);
	Tag(player, GameNames::Get("TagPlayer").c_str(), ContentNames::kLayerDefault);
	Place(player, kPlayerPosition);

	const std::vector<Texture2D*> skins = MakeSkins(assets);
	std::vector<Vorlan::GameObject*> bones;
	Vorlan::GameObject* gunPoint = nullptr;
	MakeFigure(builder, assets, player, skins.front(), bones, gunPoint);
	for (const char* mix : { "MixBoneA", "MixBoneB" })
	{
		if (!HasBonePath(kSkeleton, kBoneCount, GameNames::Get(mix)))
			ErrorString(std::string("The player's skeleton has no bone at ") + mix + "'s path '" + GameNames::Get(mix) + "'");
	}

	const std::vector<AnimationClip*> clips = MakeClips(assets);
	if (Animation* animation = AddComponent<Animation>(player))
	{
		for (AnimationClip* clip : clips)
			animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
		animation->SetClip(PPtr<AnimationClip>(clips.front()));
		animation->SetPlayAutomatically(false);
	}
	GameSounds::AddFootstepSource(player, *references.soundClips);

	MonoScript* script = FindScript(file, kPlayerScript);
	Vorlan::Component* added = script != nullptr ? AddScript(builder, player, *script) : nullptr;
	if (added == nullptr)
	{
		ErrorString("The player script could not be added");
		file.AddHierarchy(player);
		return nullptr;
	}
	Vorlan::Component& control = *added;
	for (size_t i = 0; i < skins.size(); ++i)
		SetReference(control, kSkins[i].field, skins[i]);
	SetReference(control, "gunPoint", &GetTransform(*gunPoint));
	SetReference(control, "screenFade", references.screenFade);
	SetReference(control, "dayEndSign", &GetTransform(*references.dayEndSign));
	SetReference(control, "background1", &GetTransform(*references.background1));
	SetReference(control, "background2", &GetTransform(*references.background2));
	SetReference(control, "streetLimit", &GetTransform(*references.streetLimit));
	SetReference(control, "dayEndMarker", &GetTransform(*references.dayEndMarker));
	SetReference(control, "weaponIcons", &GetTransform(*references.weaponIcons));
	SetReference(control, "cameraTransform", &GetTransform(*references.streetCamera));
	SetReference(control, "touchCamera", references.touchCamera);
	GameSounds::SetSoundFields(control, *references.soundSources);
	// The numbers.
	SetGameDigitsFields(control, *references.digits);
	file.AddHierarchy(player);
	return &control;
}

void AddPlayerGallery(ContentFile& file, ContentFile& assetFile, const std::map<std::string, Shader*>& shaders)
{
	DataBuilder& builder = file.GetBuilder();
	SceneAssets assets(assetFile, shaders);
	const std::vector<Texture2D*> skins = MakeSkins(assets);
	const std::vector<AnimationClip*> clips = MakeClips(assets);

	// Row by row from the top: the families in the clips' order (the death
	// alone in the last row), one column per weapon; each copy held at the
	// middle of its clip. The camera looks toward -z, so the first column,
	// at the highest x, is at the screen's left.
	const float kColumnStep = 1.0F;
	const float kRowStep = 2.0F;
	const int kColumns = 6;
	const int kRows = 7;
	for (size_t i = 0; i < clips.size(); ++i)
	{
		const int row = static_cast<int>(i) / kColumns;
		const int column = static_cast<int>(i) % kColumns;
		Vorlan::GameObject& figure = builder.CreateGameObject(clips[i]->GetName(), nullptr);
		Place(figure, Vector3f((kColumns - 1) * 0.5F * kColumnStep - column * kColumnStep, (kRows - 1) * 0.5F * kRowStep - row * kRowStep - 0.9F, 0.0F));
		std::vector<Vorlan::GameObject*> bones;
		Vorlan::GameObject* gunPoint = nullptr;
		MakeFigure(builder, assets, figure, skins[static_cast<size_t>(column) * 3 % skins.size()], bones, gunPoint);
		const std::pair<float, float> range = clips[i]->GetRange();
		SampleAnimation(figure, *clips[i], (range.first + range.second) * 0.5F, kWrapModeClampForever);
		file.AddHierarchy(figure);
	}

	// The camera, on the +z side, the whole grid in its view; a light from
	// over its shoulder.
	AddGalleryView(file, 28.0F);
	assets.AddToFile();
}
