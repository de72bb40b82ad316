// Lens flares: the flare manager's entries and per-camera brightness, the
// fading towards visible and hidden as the camera's view and the colliders
// in the way say (the physics ray test through a stand-in), the flare
// asset's texture rectangles, and sprites drawn on the shell's headless
// surface (320 x 480, RGB565) and read back.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "External/duvaveviz/Library/ScriptPass.h"
#include "Fuzz/SceneEffectsFuzzInput.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using namespace SceneEffectsTesting;

// The physics ray test: blocked while set; records the last ray's mask.
class StandInPhysics : public PhysicsInterface
{
public:
	bool RaycastTest(const Ray& ray, float distance, int layerMask) override
	{
		lastDirection = ray.GetDirection();
		lastDistance = distance;
		lastMask = layerMask;
		return blocked;
	}
	bool blocked = false;
	Vector3f lastDirection;
	float lastDistance = 0.0F;
	int lastMask = 0;
};

class FlareTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		m_Time = static_cast<TimeManager*>(CreateManager(ClassID::kTimeManager));
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = m_Time;
		m_Time->SetCaptureFramerate(10);
	}
	void TearDown() override
	{
		for (int handle : m_Handles)
			FlareManager::Get().DeleteFlare(handle);
		for (Camera* camera : m_FlareCameras)
			FlareManager::Get().RemoveCamera(*camera);
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = nullptr;
		DestroyObject(m_Time);
		CameraTest::TearDown();
	}

	// A camera that shows flares.
	Camera& MakeFlareCamera(const std::string& name, const Vector3f& position = Vector3f(0, 0, 0))
	{
		Camera& camera = MakeCamera(name, position);
		FlareManager::Get().AddCamera(camera);
		m_FlareCameras.push_back(&camera);
		return camera;
	}

	int AddEntry(const Vector3f& position, UInt32 layerMask = 1, bool directional = false)
	{
		FlareManager& flares = FlareManager::Get();
		const int handle = flares.AddFlare();
		flares.UpdateFlare(handle, nullptr, position, directional, 1.0F, layerMask, ColorRGBAf(1, 1, 1, 1));
		m_Handles.push_back(handle);
		return handle;
	}

	// One frame of 0.1 s faded for the camera.
	void Fade(Camera& camera)
	{
		m_Time->Update();
		m_Manager->SetCurrentCamera(&camera);
		FlareManager::Get().Update();
		m_Manager->SetCurrentCamera(nullptr);
	}

	float Brightness(Camera& camera, int handle)
	{
		const std::vector<FlareEntry>& entries = FlareManager::Get().GetEntries();
		const std::vector<float>* list = FlareManager::Get().GetBrightness(camera);
		for (size_t i = 0; list != nullptr && i < entries.size(); ++i)
		{
			if (entries[i].handle == handle)
				return (*list)[i];
		}
		return -1.0F;
	}

	using FlareEntry = FlareManager::FlareEntry;
	TimeManager* m_Time = nullptr;
	StandInPhysics m_Physics;
	ScopedService<PhysicsInterface> m_InstalledPhysics {&m_Physics};
	std::vector<int> m_Handles;
	std::vector<Camera*> m_FlareCameras;
};

// 0.3 a frame of 0.1 s in (clamped at 1), half that out once blocked; the
// ray goes toward the flare over every layer but layer 1.
TEST_F(FlareTest, AFlareFadesInAndOutWithWhatHidesIt)
{
	Camera& camera = MakeFlareCamera("camera");
	const int handle = AddEntry(Vector3f(0, 0, 10));
	const float in[] = {0.3F, 0.6F, 0.9F, 1.0F};
	for (float expected : in)
	{
		Fade(camera);
		EXPECT_NEAR(expected, Brightness(camera, handle), 1e-5F);
	}
	EXPECT_EQ(static_cast<int>(0xFFFFFFFDU), m_Physics.lastMask);
	EXPECT_NEAR(10.0F, m_Physics.lastDistance, 1e-5F);
	EXPECT_NEAR(1.0F, m_Physics.lastDirection.z, 1e-6F);
	m_Physics.blocked = true;
	const float out[] = {0.85F, 0.7F, 0.55F};
	for (float expected : out)
	{
		Fade(camera);
		EXPECT_NEAR(expected, Brightness(camera, handle), 1e-5F);
	}
}

TEST_F(FlareTest, WhatAPointFlareNeedsToBeSeen)
{
	Camera& camera = MakeFlareCamera("camera");
	camera.SetFar(50.0F);
	const struct
	{
		const char* name;
		Vector3f position;
		UInt32 layerMask;
		float expected;
	} cases[] = {
		{"in view", Vector3f(0, 0, 10), 1, 0.3F},
		{"off screen", Vector3f(40, 0, 10), 1, 0.0F},
		{"behind the camera", Vector3f(0, 0, -10), 1, 0.0F},
		{"beyond the far clip plane", Vector3f(0, 0, 60), 1, 0.0F},
		{"on layer 1: never changes", Vector3f(0, 0, 10), 2, 0.0F},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const int handle = AddEntry(c.position, c.layerMask);
		Fade(camera);
		EXPECT_NEAR(c.expected, Brightness(camera, handle), 1e-5F);
	}
}

// A directional flare is tested one direction-length opposite to its
// light's direction, and its ray goes that way for 10,000 units.
TEST_F(FlareTest, ADirectionalFlareIsTestedOppositeItsDirection)
{
	Camera& camera = MakeFlareCamera("camera", Vector3f(1, 2, 3));
	const int facing = AddEntry(Vector3f(0, 0, -1), 1, true);
	Fade(camera);
	EXPECT_NEAR(0.3F, Brightness(camera, facing), 1e-5F);
	EXPECT_NEAR(10000.0F, m_Physics.lastDistance, 1e-2F);
	EXPECT_NEAR(1.0F, m_Physics.lastDirection.z, 1e-6F);
	const int behind = AddEntry(Vector3f(0, 0, 1), 1, true);
	Fade(camera);
	EXPECT_NEAR(0.0F, Brightness(camera, behind), 1e-5F);
}

// Fading is per camera; deleting an entry keeps the others' brightness in
// every camera; a camera that starts showing flares again starts at 0.
TEST_F(FlareTest, BrightnessIsKeptPerCamera)
{
	Camera& ahead = MakeFlareCamera("ahead");
	Camera& away = MakeFlareCamera("away");
	TransformOf(away).SetRotation(AxisAngleToQuaternion(Vector3f::yAxis, 3.14159265F));
	const int first = AddEntry(Vector3f(0, 0, 10));
	const int second = AddEntry(Vector3f(0.5F, 0, 10));
	const int third = AddEntry(Vector3f(-0.5F, 0, 10));
	Fade(ahead);
	Fade(ahead);
	Fade(away);
	EXPECT_NEAR(0.6F, Brightness(ahead, third), 1e-5F);
	EXPECT_NEAR(0.0F, Brightness(away, third), 1e-5F);
	FlareManager::Get().DeleteFlare(second);
	EXPECT_NEAR(0.6F, Brightness(ahead, first), 1e-5F);
	EXPECT_NEAR(0.6F, Brightness(ahead, third), 1e-5F);
	EXPECT_EQ(FlareManager::Get().GetEntries().size(), FlareManager::Get().GetBrightness(away)->size());
	// The flare layer disabled and enabled again.
	FlareManager::Get().RemoveCamera(ahead);
	EXPECT_EQ(nullptr, FlareManager::Get().GetBrightness(ahead));
	FlareManager::Get().AddCamera(ahead);
	EXPECT_NEAR(0.0F, Brightness(ahead, first), 1e-5F);
}

TEST_F(FlareTest, HandlesCountOnFromTheLastEntry)
{
	FlareManager& flares = FlareManager::Get();
	ASSERT_TRUE(flares.GetEntries().empty());
	const int a = AddEntry(Vector3f(0, 0, 1));
	const int b = AddEntry(Vector3f(0, 0, 1));
	EXPECT_EQ(1, a);
	EXPECT_EQ(2, b);
	flares.DeleteFlare(a);
	EXPECT_EQ(3, AddEntry(Vector3f(0, 0, 1)));
	flares.UpdateFlare(99, nullptr, Vector3f(), false, 1.0F, 1, ColorRGBAf());
	flares.DeleteFlare(99);
	EXPECT_EQ(2U, flares.GetEntries().size());
}

// The texture rectangles of the layouts, inset half a texel (a 4 x 4
// texture: an eighth).
TEST_F(FlareTest, TheTextureLayoutsCutTheTextureIntoImages)
{
	Texture2D& texture = *static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	texture.InitTexture(4, 4, kTexFormatARGB32);
	Flare& flare = *static_cast<Flare*>(Object::Produce(ClassID::kFlare));
	flare.SetTexture(&texture);
	const float o = 0.125F;
	const struct
	{
		int layout, image;
		float s0, t0, s1, t1;
	} cases[] = {
		{3, 3, 0.5F + o, 0.5F + o, 1 - o, 1 - o},
		{3, 0, o, o, 0.5F - o, 0.5F - o},
		{2, 0, o, o, 1 - o, 1 - o},
		{0, 0, o, o, 1 - o, 0.5F - o},
		{0, 2, 0.5F + o, 0.5F + o, 1 - o, 0.75F - o},
		{1, 1, 0, 0.5F, 0.5F - o, 0.75F - o},
		{1, 3, 0.5F + o, 0.5F + o, 0.75F - o, 0.625F - o},
		{-1, 5, o, o, 1 - o, 1 - o},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "layout " << c.layout << " image " << c.image);
		flare.SetTextureLayout(c.layout);
		Vector2f lower, upper;
		flare.GetUVCoords(c.image, lower, upper);
		EXPECT_FLOAT_EQ(c.s0, lower.x);
		EXPECT_FLOAT_EQ(c.t0, lower.y);
		EXPECT_FLOAT_EQ(c.s1, upper.x);
		EXPECT_FLOAT_EQ(c.t1, upper.y);
	}
	// A stored index is any 32-bit value: the lowest one (a huge unsigned
	// one) is counted from without overflowing (the sanitizer build would
	// report it).
	for (int layout : {0, 1})
	{
		flare.SetTextureLayout(layout);
		Vector2f lower, upper;
		flare.GetUVCoords(INT_MIN, lower, upper);
		EXPECT_TRUE(std::isfinite(lower.y) && std::isfinite(upper.y));
	}
	DestroyObject(&flare);
	DestroyObject(&texture);
}

// A LensFlare component is an entry while enabled; its colour reaches the
// entry at its next move.
TEST_F(FlareTest, ALensFlareComponentIsAnEntryThatFollowsItsObject)
{
	Vorlan::GameObject& go = *CreateGameObject("Flare", "Transform", "LensFlare", nullptr);
	m_GameObjects.push_back(&go);
	LensFlare& lensFlare = *static_cast<LensFlare*>(go.QueryComponentImplementation(ClassID::kLensFlare));
	ASSERT_NE(0, lensFlare.GetHandle());
	::TransformOf(go).SetPosition(Vector3f(1, 2, 3));
	const FlareEntry& entry = FlareManager::Get().GetEntries().back();
	EXPECT_FLOAT_EQ(2.0F, entry.position.y);
	lensFlare.SetColor(ColorRGBAf(0.5F, 0.25F, 1, 1));
	EXPECT_FLOAT_EQ(1.0F, FlareManager::Get().GetEntries().back().color.g) << "not before the next update";
	::TransformOf(go).SetPosition(Vector3f(1, 2, 4));
	EXPECT_FLOAT_EQ(0.25F, FlareManager::Get().GetEntries().back().color.g);
	lensFlare.SetEnabled(false);
	EXPECT_EQ(0, lensFlare.GetHandle());
	EXPECT_TRUE(FlareManager::Get().GetEntries().empty());
}

// A light with a flare is an entry until the flare is cleared.
TEST_F(FlareTest, ALightWithAFlareHasAnEntryUntilItIsCleared)
{
	Flare& flare = *static_cast<Flare*>(Object::Produce(ClassID::kFlare));
	Vorlan::GameObject& go = *CreateGameObject("Lamp", "Transform", "Light", nullptr);
	m_GameObjects.push_back(&go);
	Light& light = *static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight));
	light.SetFlare(&flare);
	ASSERT_EQ(1U, FlareManager::Get().GetEntries().size());
	EXPECT_EQ(&flare, static_cast<Flare*>(FlareManager::Get().GetEntries()[0].flare));
	light.SetFlare(nullptr);
	EXPECT_TRUE(FlareManager::Get().GetEntries().empty());
	DestroyObject(&flare);
}

// A flare layer stored on an object without a camera shows nothing and
// reaches nothing.
TEST_F(FlareTest, AFlareLayerWithoutACameraShowsNothing)
{
	Vorlan::GameObject& go = *CreateGameObject("No camera", "Transform", nullptr);
	m_GameObjects.push_back(&go);
	FlareLayer& layer = *static_cast<FlareLayer*>(Object::Produce(ClassID::kFlareLayer));
	go.AddComponent(&layer);
	layer.AwakeFromLoad(kDidLoadFromDisk);
	layer.PostRender(nullptr, "");
	layer.SetEnabled(false);
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Writes the flare and lens-flare records of the scene-effects fuzz
// target's corpus (Fuzz/corpus/SceneEffects).
TEST_F(FlareTest, DISABLED_WriteSceneEffectsFuzzCorpus)
{
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "SceneEffects";
	std::filesystem::create_directories(folder);
	auto write = [&](const char* name, SceneEffectsFuzzKind kind, int options, int scene, Object& object, bool withTree) {
		TypeTree tree;
		GenerateTypeTree(object, &tree, 0);
		std::vector<UInt8> bytes;
		WriteObjectToVector(object, &bytes, 0);
		const std::vector<UInt8> input = MakeSceneEffectsFuzzInput(options | kind << kSceneEffectsFuzzKindShift, scene, withTree ? &tree : nullptr, bytes);
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
	};
	Flare& flare = *static_cast<Flare*>(Object::Produce(ClassID::kFlare));
	flare.SetTextureLayout(3);
	flare.GetElements().resize(3);
	flare.GetElements()[1].m_Position = 0.5F;
	flare.GetElements()[2].m_Position = 2.0F;
	flare.GetElements()[2].m_ImageIndex = 3;
	flare.GetElements()[2].m_Rotate = true;
	write("flare-three-elements", kSceneEffectsFuzzFlare, 0, 0x80, flare, false);
	write("flare-type-tree", kSceneEffectsFuzzFlare, kSceneEffectsFuzzTypeTreeReader, 0x80, flare, true);
	flare.SetTextureLayout(-2);
	write("flare-negative-layout-swapped", kSceneEffectsFuzzFlare, kSceneEffectsFuzzSwapped, 0, flare, false);
	LensFlare& lensFlare = *static_cast<LensFlare*>(Object::Produce(ClassID::kLensFlare));
	lensFlare.SetDirectional(true);
	write("lens-flare-directional", kSceneEffectsFuzzLensFlare, 0, 0x80, lensFlare, false);
	lensFlare.SetDirectional(false);
	write("lens-flare-type-tree", kSceneEffectsFuzzLensFlare, kSceneEffectsFuzzTypeTreeReader, 0x81, lensFlare, true);
	DestroyObject(&lensFlare);
	DestroyObject(&flare);
}

// Sprites on the headless surface: one flare of three elements over a white
// texture, at a point up and to the right of the screen centre; element
// position 1 lands on the centre, 0.5 halfway, 2 mirrored through it.
class FlarePixelTest : public HeadlessCameraTest
{
protected:
	void SetUp() override
	{
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();
		m_Time = static_cast<TimeManager*>(CreateManager(ClassID::kTimeManager));
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = m_Time;
		m_Time->SetCaptureFramerate(10);
	}
	void TearDown() override
	{
		// The flare material was made over this test's device.
		FlareManager::Get().DestroyMaterial();
		HeadlessCameraTest::TearDown();
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = nullptr;
		DestroyObject(m_Time);
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_TestScene.Remove();
		DuvaveViz::currentShader = nullptr;
	}

	static void RenderFrame()
	{
		RenderLoopInterface& renderLoop = Service<RenderLoopInterface>::Get();
		renderLoop.UpdateAllRenderers();
		renderLoop.RenderCameras();
		renderLoop.ClearIntermediateRenderers();
	}

	// A flare of one white element of the size at the flare's own point,
	// over a white texture, without fog.
	Flare& MakeWhiteFlare(float size)
	{
		Texture2D& white = *static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
		m_Owned.push_back(white.GetInstanceID());
		MakeSingleColourTexture(white, ColorRGBAf(1, 1, 1, 1));
		Flare& flare = *static_cast<Flare*>(Object::Produce(ClassID::kFlare));
		m_Owned.push_back(flare.GetInstanceID());
		flare.SetTexture(&white);
		flare.SetTextureLayout(2);
		flare.SetUseFog(false);
		flare.GetElements()[0].m_Size = size;
		flare.GetElements()[0].m_Color = ColorRGBAf(1, 1, 1, 1);
		flare.GetElements()[0].m_UseLightColor = false;
		return flare;
	}

	// A camera at the origin looking along +Z over black, showing flares.
	Camera& MakeFlareCamera()
	{
		Camera& camera = MakeCamera("camera");
		camera.SetClearFlags(Camera::kClearSolidColor);
		camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
		std::string error;
		EXPECT_NE(nullptr, AddComponent(*camera.GetGameObjectPtr(), ClassID::kFlareLayer, nullptr, &error)) << error;
		return camera;
	}

	void RenderFrames(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			m_Time->Update();
			RenderFrame();
		}
	}

	static int Lit(const Vector3f& screen)
	{
		return ReadPixel(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))).g;
	}

	RenderLoopTesting::TestScene m_TestScene;
	TimeManager* m_Time = nullptr;
	std::vector<int> m_Owned;
};

// A directional flare is seen where its light comes from: opposite the
// direction the light travels, drawn at twice the near clip distance.
TEST_F(FlarePixelTest, ADirectionalFlareIsDrawnOppositeItsDirection)
{
	Flare& flare = MakeWhiteFlare(4.0F);
	Camera& camera = MakeFlareCamera();
	Vorlan::GameObject& go = *CreateGameObject("Sun", "Transform", "LensFlare", nullptr);
	m_GameObjects.push_back(&go);
	// The light travels down, left and away from the camera's view.
	const Vector3f travels = Normalize(Vector3f(-0.2F, -0.3F, -1.0F));
	::TransformOf(go).SetRotation(FromToQuaternion(Vector3f(0, 0, 1), travels));
	LensFlare& lensFlare = *static_cast<LensFlare*>(go.QueryComponentImplementation(ClassID::kLensFlare));
	lensFlare.SetDirectional(true);
	lensFlare.SetFlare(&flare);
	RenderFrames(4);
	const Vector3f from = camera.WorldToScreenPoint(-travels);
	EXPECT_GT(from.x, 160.0F);
	EXPECT_GT(from.y, 240.0F);
	EXPECT_NEAR(255, Lit(from), 8) << "where the light comes from";
	EXPECT_EQ(0, Lit(Vector3f(320.0F - from.x, 480.0F - from.y, 0))) << "the side it goes to";
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// A light with a flare shows it at the light, and loses it when the flare
// is cleared.
TEST_F(FlarePixelTest, ALightShowsItsFlareUntilItIsCleared)
{
	Flare& flare = MakeWhiteFlare(2.0F);
	Camera& camera = MakeFlareCamera();
	Vorlan::GameObject& go = *CreateGameObject("Lamp", "Transform", "Light", nullptr);
	m_GameObjects.push_back(&go);
	const Vector3f place(1.0F, -1.0F, 10.0F);
	::TransformOf(go).SetPosition(place);
	Light& light = *static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight));
	light.SetFlare(&flare);
	RenderFrames(4);
	const Vector3f screen = camera.WorldToScreenPoint(place);
	EXPECT_NEAR(255, Lit(screen), 8);
	light.SetFlare(nullptr);
	RenderFrames(1);
	EXPECT_EQ(0, Lit(screen));
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// A flare asset destroyed while shown is skipped, its entry still fading;
// a flare without a texture draws with what is bound, without a fault.
TEST_F(FlarePixelTest, AMissingFlareOrTextureIsSkippedOrDrawnWithWhatIsBound)
{
	Flare& flare = *static_cast<Flare*>(Object::Produce(ClassID::kFlare));
	flare.SetUseFog(false);
	flare.GetElements()[0].m_Position = 1.0F;
	flare.GetElements()[0].m_Size = 2.0F;
	Camera& camera = MakeCamera("camera");
	camera.SetClearFlags(Camera::kClearSolidColor);
	camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
	std::string error;
	ASSERT_NE(nullptr, AddComponent(*camera.GetGameObjectPtr(), ClassID::kFlareLayer, nullptr, &error)) << error;
	Vorlan::GameObject& go = *CreateGameObject("Flare", "Transform", "LensFlare", nullptr);
	m_GameObjects.push_back(&go);
	::TransformOf(go).SetPosition(Vector3f(0, 0, 10));
	static_cast<LensFlare*>(go.QueryComponentImplementation(ClassID::kLensFlare))->SetFlare(&flare);
	for (int i = 0; i < 2; ++i)
	{
		m_Time->Update();
		RenderFrame();
	}
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << "no texture";
	DestroyObject(&flare);
	for (int i = 0; i < 2; ++i)
	{
		m_Time->Update();
		RenderFrame();
	}
	EXPECT_EQ(0, ReadPixel(160, 240).r) << "nothing drawn for a destroyed flare";
	const std::vector<float>* brightness = FlareManager::Get().GetBrightness(camera);
	ASSERT_NE(nullptr, brightness);
	ASSERT_EQ(1U, brightness->size());
	EXPECT_NEAR(1.0F, (*brightness)[0], 1e-5F) << "the entry kept fading in";
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(FlarePixelTest, ElementsLieOnTheLineThroughTheScreenCentre)
{
	Texture2D& white = *static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	m_Owned.push_back(white.GetInstanceID());
	MakeSingleColourTexture(white, ColorRGBAf(1, 1, 1, 1));
	Flare& flare = *static_cast<Flare*>(Object::Produce(ClassID::kFlare));
	m_Owned.push_back(flare.GetInstanceID());
	flare.SetTexture(&white);
	flare.SetTextureLayout(2);
	flare.SetUseFog(false);
	std::vector<Flare::FlareElement>& elements = flare.GetElements();
	elements.assign(3, Flare::FlareElement());
	const ColorRGBAf colours[3] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1)};
	const float positions[3] = {1.0F, 0.5F, 2.0F};
	for (int i = 0; i < 3; ++i)
	{
		elements[i].m_Position = positions[i];
		elements[i].m_Color = colours[i];
		elements[i].m_UseLightColor = false;
		elements[i].m_Size = 2.0F;
	}

	Camera& camera = MakeCamera("camera");
	camera.SetClearFlags(Camera::kClearSolidColor);
	camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
	Vorlan::GameObject& cameraObject = *camera.GetGameObjectPtr();
	std::string error;
	ASSERT_NE(nullptr, AddComponent(cameraObject, ClassID::kFlareLayer, nullptr, &error)) << error;

	Vorlan::GameObject& go = *CreateGameObject("Flare", "Transform", "LensFlare", nullptr);
	m_GameObjects.push_back(&go);
	const Vector3f point(2.0F, 3.0F, 10.0F);
	::TransformOf(go).SetPosition(point);
	static_cast<LensFlare*>(go.QueryComponentImplementation(ClassID::kLensFlare))->SetFlare(&flare);

	// Four frames of 0.1 s: fully visible.
	for (int i = 0; i < 4; ++i)
	{
		m_Time->Update();
		RenderFrame();
	}
	const Vector3f screen = camera.WorldToScreenPoint(point);
	const float cx = 160.0F, cy = 240.0F;
	const struct
	{
		const char* name;
		float x, y;
		int r, g, b;
	} cases[] = {
		{"position 1: the screen centre", cx, cy, 255, 0, 0},
		{"position 0.5: halfway", (cx + screen.x) * 0.5F, (cy + screen.y) * 0.5F, 0, 255, 0},
		{"position 2: mirrored through the centre", 2.0F * cx - screen.x, 2.0F * cy - screen.y, 0, 0, 255},
		{"position 0 (none): the flare's point", screen.x, screen.y, 0, 0, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const SurfacePixel pixel = ReadPixel(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
		EXPECT_NEAR(c.r, pixel.r, 8);
		EXPECT_NEAR(c.g, pixel.g, 8);
		EXPECT_NEAR(c.b, pixel.b, 8);
	}
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A script run by the flare pass (a replacement shader's script pass) may
// destroy the flare asset about to be drawn, another lens flare, or the
// camera's flare layer: nothing freed or removed is touched (run under the
// sanitizers), and only what is left is drawn.
TEST_F(FlarePixelTest, AScriptRunByTheFlarePassMayDestroyFlaresOrTheFlareLayer)
{
	DestroyingScripts scripts;
	ScopedService<ShaderScriptInterface> installed {&scripts};
	Vorlan::Material& replacement = MakeMaterial("Shader \"Test/ScriptFlare\" { SubShader { ScriptPass { ScriptName \"Flare\" } } }");
	Shader* replacementShader = replacement.GetShaderPtr();
	m_Owned.push_back(replacementShader->GetInstanceID());
	m_Owned.push_back(replacement.GetInstanceID());
	enum Victim
	{
		kFirstAsset,
		kSecondLensFlare,
		kFlareLayer,
	};
	const struct
	{
		const char* name;
		Victim victim;
		int drawnAfter;
	} cases[] = {
		{"the asset of the flare drawn first", kFirstAsset, 1},
		{"the other lens flare", kSecondLensFlare, 1},
		{"the camera's flare layer", kFlareLayer, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Camera& camera = MakeFlareCamera();
		Flare* flares[2] = {&MakeWhiteFlare(2.0F), &MakeWhiteFlare(2.0F)};
		Vorlan::GameObject* lensFlares[2];
		for (int k = 0; k < 2; ++k)
		{
			lensFlares[k] = CreateGameObject("Flare", "Transform", "LensFlare", nullptr);
			m_GameObjects.push_back(lensFlares[k]);
			::TransformOf(*lensFlares[k]).SetPosition(Vector3f(k == 0 ? -1.0F : 1.0F, 0, 10));
			static_cast<LensFlare*>(lensFlares[k]->QueryComponentImplementation(ClassID::kLensFlare))->SetFlare(flares[k]);
		}
		RenderFrames(4);
		ASSERT_EQ(2U, FlareManager::Get().GetEntries().size());
		switch (c.victim)
		{
			case kFirstAsset:
				scripts.victim = flares[0]->GetInstanceID();
				break;
			case kSecondLensFlare:
				scripts.victim = lensFlares[1]->QueryComponentImplementation(ClassID::kLensFlare)->GetInstanceID();
				break;
			case kFlareLayer:
				scripts.victim = camera.GetGameObjectPtr()->QueryComponentImplementation(ClassID::kFlareLayer)->GetInstanceID();
				break;
		}
		scripts.applied = 0;
		m_Manager->SetCurrentCamera(&camera);
		FlareManager::Get().RenderFlares(replacementShader, "");
		m_Manager->SetCurrentCamera(nullptr);
		EXPECT_EQ(1, scripts.applied);
		EXPECT_EQ(nullptr, Object::IDToPointer(scripts.victim));
		EXPECT_EQ(static_cast<size_t>(c.victim == kSecondLensFlare ? 1 : 2), FlareManager::Get().GetEntries().size());
		for (Vorlan::GameObject* go : m_GameObjects)
			DestroyObject(go);
		m_GameObjects.clear();
		EXPECT_TRUE(FlareManager::Get().GetEntries().empty());
	}
}
}
