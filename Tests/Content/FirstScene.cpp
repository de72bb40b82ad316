// The first scene: a street at dusk seen by the main camera.
//
// The street runs along x. From the camera outward (+z): the road with its
// centre line (z from -4 to 1), where the player stands; the pavement with
// two street lamps (z from 1 to 4.5); three houses side by side whose fronts
// face the street at z = 4.5. The sun shines down the street from above and
// behind the camera; each lamp lights the street around it.
//
// Everything is drawn from meshes and textures made here, with the engine's
// shaders: the boxes of the houses, doors and lamp arms are one unit box
// scaled by their transforms, so their renderers draw scaled copies. The
// player is a skinned figure (FirstSceneMeshes.h) whose bones are game
// objects under it; its right arm waves, animated by a looping clip that plays
// while the figure is on screen. One street
// lamp turns, moved by the Spinner script, and hums: a looping sound that
// starts when the scene wakes, heard by the main camera.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/Content.h"
#include "Tests/Content/ContentNames.h"
#include "Tests/Content/FirstSceneMeshes.h"
#include "Tests/Content/FirstSceneTextures.h"
#include "Tests/Content/SceneAssets.h"
#include "Tests/Content/Shaders.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ShaderAssets.h"
#include "Tools/DataBuilder/Sounds.h"

namespace
{
using namespace ContentNames;
using namespace Content;

// The lamp's hum: mains hum of 100 Hz with two overtones, one second long,
// so that it loops without a seam (every partial fits whole periods).
Synth::Signal MakeLampHum()
{
	return Synth::Mix(Synth::Mix(Synth::Sine(100.0, 1.0, 0.22), Synth::Sine(200.0, 1.0, 0.09)), Synth::Sine(300.0, 1.0, 0.04));
}

const float kLampHumVolume = 0.8F;

// A flat rectangle of the first scene's, width by depth, its texture
// repeated uRepeat by vRepeat times.
Mesh* MakePlane(SceneAssets& assets, const char* name, float width, float depth, float uRepeat, float vRepeat)
{
	return assets.MakeMesh(name, [&](Mesh& mesh) { BuildTiledPlane(mesh, width, depth, uRepeat, vRepeat); });
}

struct HouseLook
{
	float x;
	float width;
	float height;
	ColorRGBAf walls;
};

void MakeHouse(DataBuilder& builder, SceneAssets& assets, Vorlan::GameObject& street, const HouseLook& look, Mesh* box, Mesh* roof,
	Vorlan::Material* roofMaterial, Vorlan::Material* doorMaterial, Texture2D* wall)
{
	const float depth = 4.0F;
	Vorlan::GameObject& house = builder.CreateGameObject(kHouseObject, &GetTransform(street));
	Tag(house, kTagHouse, kLayerProps);
	Place(house, Vector3f(look.x, 0.0F, 4.5F + depth * 0.5F));
	Vorlan::Material* walls = assets.MakeMaterial("Diffuse", std::string(kHouseWallsObject) + " " + std::to_string(static_cast<int>(look.x)), look.walls, wall);
	Vorlan::GameObject& wallsPart = MakePart(builder, kHouseWallsObject, &house, Vector3f(0.0F, look.height * 0.5F, 0.0F), Vector3f(look.width, look.height, depth), box, walls);
	MakePart(builder, kHouseRoofObject, &house, Vector3f(0.0F, look.height + 0.7F, 0.0F), Vector3f(look.width + 0.3F, 1.4F, depth + 0.4F), roof, roofMaterial);
	Vorlan::GameObject& door = MakePart(builder, kHouseDoorObject, &house, Vector3f(0.0F, 0.9F, -depth * 0.5F - 0.04F), Vector3f(0.8F, 1.8F, 0.1F), box, doorMaterial);
	Tag(door, kTagStreetProp, kLayerProps);
	// Touches find the walls and the door by ray casts: each has a box of the
	// unit box mesh's size, scaled with it.
	for (Vorlan::GameObject* part : { &wallsPart, &door })
	{
		if (BoxCollider* collider = AddComponent<BoxCollider>(*part))
		{
			collider->SetSize(Vector3f(1.0F, 1.0F, 1.0F));
			collider->SetCenter(Vector3f(0.0F, 0.0F, 0.0F));
		}
	}
}

// The lamp: a pole, an arm reaching out along +x at the top, and the glowing
// lamp with its light at the arm's end.
Vorlan::GameObject& MakeLampPrefab(DataBuilder& builder, SceneAssets& assets, Mesh* box, Mesh* cylinder, Mesh* sphere)
{
	Vorlan::GameObject& lamp = MakePrefab(builder, kStreetLampObject);
	Tag(lamp, kTagStreetProp, kLayerProps);
	Vorlan::Material* metal = assets.MakeMaterial("Diffuse", "Lamp Metal", ColorRGBAf(0.2F, 0.21F, 0.24F, 1.0F), nullptr);
	Vorlan::Material* glow = assets.MakeMaterial("VertexLit", "Lamp Glass", ColorRGBAf(1.0F, 0.95F, 0.8F, 1.0F), nullptr);
	glow->SetColor(DuvaveViz::FastPropertyName("_Emission"), ColorRGBAf(0.9F, 0.75F, 0.45F, 1.0F));
	MakePart(builder, kLampPoleObject, &lamp, Vector3f(0.0F, 1.6F, 0.0F), Vector3f(0.16F, 1.6F, 0.16F), cylinder, metal);
	MakePart(builder, kLampArmObject, &lamp, Vector3f(0.45F, 3.15F, 0.0F), Vector3f(0.9F, 0.08F, 0.08F), box, metal);
	Vorlan::GameObject& head = MakePart(builder, kLampHeadObject, &lamp, Vector3f(0.9F, 3.0F, 0.0F), Vector3f(0.32F, 0.32F, 0.32F), sphere, glow);
	if (Light* light = AddComponent<Light>(head))
	{
		light->SetType(kLightPoint);
		light->SetColor(kFirstSceneLighting.lampColor);
		light->SetRange(kFirstSceneLighting.lampRange);
	}
	return lamp;
}

// The raised right arm's wave: 35 degrees either way about its rest turn
// (about z) every 1.5 s, keyed every 1/16 of the period.
std::vector<Content::ClipChannel> WaveChannels(float restDegrees)
{
	const float kAmplitude = 35.0F;
	const float kPeriod = 1.5F;
	const int kKeys = 16;
	Content::ClipChannel wave = { std::string(kBoneHips) + "/" + kBoneSpine + "/" + kBoneRightArm, Content::ClipChannel::kRotation, {} };
	for (int i = 0; i <= kKeys; ++i)
	{
		const float phase = static_cast<float>(i) / kKeys;
		const float degrees = restDegrees + kAmplitude * std::sin(phase * 2.0F * 3.14159265F);
		wave.keys.push_back({ phase * kPeriod, Vector3f(0.0F, 0.0F, degrees) });
	}
	return { wave };
}

// The player: the skinned figure on the player object, its bones under it
// at rest, then posed: the right arm raised to wave, the left hanging a
// little away from the body. Its Animation plays the wave in a loop while
// the figure is on screen.
void MakePlayer(DataBuilder& builder, SceneAssets& assets, Vorlan::GameObject& street)
{
	Vorlan::GameObject& player = builder.CreateGameObject(kPlayerObject, &GetTransform(street));
	Tag(player, kTagPlayer, kLayerCharacters);
	Place(player, Vector3f(0.0F, 0.0F, -1.8F));

	std::vector<Vorlan::GameObject*> bones(static_cast<size_t>(kFigureBoneCount));
	std::vector<PPtr<Transform>> boneReferences;
	for (int i = 0; i < kFigureBoneCount; ++i)
	{
		const FigureBone& bone = kFigureBones[i];
		Vorlan::GameObject& parent = bone.parent < 0 ? player : *bones[static_cast<size_t>(bone.parent)];
		const Vector3f parentPosition = bone.parent < 0 ? Vector3f::zero : kFigureBones[bone.parent].position;
		Vorlan::GameObject& go = builder.CreateGameObject(bone.name, &GetTransform(parent));
		go.SetLayer(player.GetLayer());
		Place(go, bone.position - parentPosition);
		bones[static_cast<size_t>(i)] = &go;
		boneReferences.push_back(&GetTransform(go));
	}

	// The pose: turns about z, positive toward +x.
	const float kRightArmDegrees = 105.0F;
	const struct
	{
		const char* bone;
		float degrees;
	} pose[] = { { kBoneRightArm, kRightArmDegrees }, { kBoneRightForearm, 35.0F }, { kBoneLeftArm, -8.0F } };
	for (Vorlan::GameObject* bone : bones)
	{
		for (const auto& turn : pose)
		{
			if (bone->GetName() == turn.bone)
				GetTransform(*bone).SetLocalRotationSafe(Turn(Vector3f::zAxis, turn.degrees));
		}
	}

	AnimationClip* wave = assets.MakeClip(kWaveClip, WaveChannels(kRightArmDegrees));
	Animation* animation = AddComponent<Animation>(player);
	if (animation != nullptr)
	{
		animation->SetClip(PPtr<AnimationClip>(wave));
		animation->GetAnimations().push_back(PPtr<AnimationClip>(wave));
		animation->SetPlayAutomatically(true);
		animation->SetWrapModeField(kWrapModeLoop);
	}

	Mesh* figure = assets.MakeMesh(kFigureMesh, &BuildFigure);
	Vorlan::Material* clothes = assets.MakeMaterial("Diffuse", kFigureObject, ColorRGBAf(0.6F, 0.6F, 0.6F, 1.0F), assets.MakeTexture(kFigureTexture, &MakeSceneTextureImage));
	if (SkinnedMeshRenderer* renderer = AddComponent<SkinnedMeshRenderer>(player))
	{
		renderer->SetMesh(figure);
		renderer->SetBones(boneReferences);
		renderer->SetMaterial(clothes, 0);
		if (animation != nullptr)
			renderer->SetDisableAnimationWhenOffscreen(AnimationPPtr::FromInstanceID(animation->GetInstanceID()));
	}
}
}

void AddFirstScene(ContentFile& file, ContentFile& assetFile, const std::map<std::string, Shader*>& shaders)
{
	DataBuilder& builder = file.GetBuilder();
	SceneAssets assets(assetFile, shaders);

	Mesh* box = assets.MakeMesh(kCubeMesh, &BuildCube);
	Mesh* cylinder = assets.MakeMesh(kCylinderMesh, &BuildCylinder);
	Mesh* sphere = assets.MakeMesh(kSphereMesh, &BuildSphere);
	Mesh* roof = assets.MakeMesh(kRoofMesh, &BuildRoof);

	Vorlan::GameObject& street = builder.CreateGameObject(kStreetObject, nullptr);

	// The ground: the road, 5 deep with a dash every 4 units, and the
	// pavement of unit flags, a little above it.
	Vorlan::GameObject& ground = builder.CreateGameObject(kGroundObject, &GetTransform(street));
	const ColorRGBAf grey(0.55F, 0.55F, 0.55F, 1.0F);
	MakePart(builder, kRoadObject, &ground, Vector3f(0.0F, 0.0F, -1.5F), Vector3f(1, 1, 1), MakePlane(assets, kRoadMesh, 40.0F, 5.0F, 10.0F, 1.0F),
		assets.MakeMaterial("Diffuse", kRoadObject, grey, assets.MakeTexture(kAsphaltTexture, &MakeSceneTextureImage)));
	MakePart(builder, kPavementObject, &ground, Vector3f(0.0F, 0.02F, 2.75F), Vector3f(1, 1, 1), MakePlane(assets, kPavementMesh, 40.0F, 3.5F, 40.0F, 3.5F),
		assets.MakeMaterial("Diffuse", kPavementObject, grey, assets.MakeTexture(kPavementTexture, &MakeSceneTextureImage)));

	// The houses.
	Texture2D* wall = assets.MakeTexture(kWallTexture, &MakeSceneTextureImage);
	Vorlan::Material* roofMaterial = assets.MakeMaterial("Diffuse", kHouseRoofObject, grey, assets.MakeTexture(kRoofTexture, &MakeSceneTextureImage));
	Vorlan::Material* doorMaterial = assets.MakeMaterial("Diffuse", kHouseDoorObject, grey, assets.MakeTexture(kDoorTexture, &MakeSceneTextureImage));
	const HouseLook houses[] = {
		{ -4.7F, 4.2F, 3.2F, ColorRGBAf(0.66F, 0.55F, 0.38F, 1.0F) },
		{ 0.0F, 4.4F, 3.8F, ColorRGBAf(0.64F, 0.44F, 0.42F, 1.0F) },
		{ 4.7F, 4.2F, 3.0F, ColorRGBAf(0.47F, 0.57F, 0.5F, 1.0F) },
	};
	for (const HouseLook& look : houses)
		MakeHouse(builder, assets, street, look, box, roof, roofMaterial, doorMaterial, wall);

	// The street lamps are copies of one lamp: the left one turns, the
	// right one reaches out over the road.
	Vorlan::GameObject& lamp = MakeLampPrefab(builder, assets, box, cylinder, sphere);
	Vorlan::GameObject& turning = Instantiate(builder, lamp, kStreetLampObject, &GetTransform(street), Vector3f(-2.6F, 0.0F, 1.4F));
	if (MonoScript* spinner = FindScript(file, kSpinnerScript))
		AddScript(builder, turning, *spinner);
	if (AudioSource* hum = AddComponent<AudioSource>(turning))
	{
		hum->SetAudioClip(assets.MakeSound(kLampHumClip, MakeLampHum()));
		hum->SetLoop(true);
		hum->SetVolume(kLampHumVolume);
	}
	Instantiate(builder, lamp, kStreetLampObject, &GetTransform(street), Vector3f(2.6F, 0.0F, 1.4F), Turn(Vector3f::yAxis, 90.0F));

	MakePlayer(builder, assets, street);

	// The main camera, above the road, looking along the street a little
	// downward.
	Vorlan::GameObject& camera = builder.CreateGameObject(kMainCameraObject, nullptr);
	Tag(camera, kTagMainCamera, kLayerDefault);
	Place(camera, Vector3f(0.0F, 3.0F, -7.0F), Turn(Vector3f::xAxis, 12.0F));
	if (Camera* mainCamera = AddComponent<Camera>(camera))
	{
		mainCamera->SetClearFlags(kMainCameraSettings.clearFlags);
		mainCamera->SetBackgroundColor(kMainCameraSettings.background);
		mainCamera->SetFov(kMainCameraSettings.fieldOfView);
		mainCamera->SetNear(kMainCameraSettings.nearClip);
		mainCamera->SetFar(kMainCameraSettings.farClip);
	}
	AddComponent<AudioListener>(camera);

	// The sun shines down the street from above, behind the camera and a
	// little from the left.
	Vorlan::GameObject& sun = builder.CreateGameObject(kSunObject, nullptr);
	Place(sun, Vector3f(0.0F, 10.0F, 0.0F), Turn(Vector3f::yAxis, 25.0F) * Turn(Vector3f::xAxis, 45.0F));
	if (Light* light = AddComponent<Light>(sun))
	{
		light->SetType(kLightDirectional);
		light->SetColor(kFirstSceneLighting.sunColor);
		light->SetIntensity(kFirstSceneLighting.sunIntensity);
	}

	file.AddHierarchy(street);
	file.AddHierarchy(camera);
	file.AddHierarchy(sun);
	assets.AddToFile();
}
