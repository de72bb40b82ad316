// Halos: the halo manager's records and handles, and halos drawn for a
// camera on the shell's headless surface (320 x 480, RGB565) and read back:
// fading near the camera, the camera's layers, Halo components, lights that
// draw a halo, the record limit and the one draw per camera.
//
// The camera stands at the origin looking along +Z over a black background;
// the halos' falloff texture is plain white, so a halo's centre shows its
// colour as drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "Fuzz/SceneEffectsFuzzInput.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloFlareInterface.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using namespace SceneEffectsTesting;

class HaloManagerTest : public RenderLoopTesting::SceneTest
{
};

std::vector<int> Channels(const ColorRGBA32& c)
{
	return {c.r, c.g, c.b, c.a};
}

TEST_F(HaloManagerTest, HandlesCountOnFromTheLastRecordAndStartAgainAtOne)
{
	HaloManager& manager = *static_cast<HaloManager*>(Object::Produce(ClassID::kHaloManager));
	EXPECT_EQ(1, manager.AddHalo());
	EXPECT_EQ(2, manager.AddHalo());
	EXPECT_EQ(3, manager.AddHalo());
	manager.DeleteHalo(2);
	EXPECT_EQ(4, manager.AddHalo());
	ASSERT_EQ(3U, manager.GetHalos().size());
	EXPECT_EQ(3, manager.GetHalos()[1].handle) << "the order is kept";
	manager.UpdateHalo(4, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 7.0F, 1U << 5);
	EXPECT_FLOAT_EQ(7.0F, manager.GetHalos()[2].size);
	EXPECT_EQ(1U << 5, manager.GetHalos()[2].layerMask);
	manager.UpdateHalo(99, Vector3f(), ColorRGBA32(), 1.0F, 1);
	manager.DeleteHalo(99);
	for (int handle : {1, 3, 4})
		manager.DeleteHalo(handle);
	EXPECT_TRUE(manager.GetHalos().empty());
	EXPECT_EQ(1, manager.AddHalo());
	DestroyObject(&manager);
}

// Each component's own stored fields after the behaviour's two (less the
// alignment the writer adds), and a halo read back by type tree.
TEST_F(HaloManagerTest, TheComponentsStoreTheirFieldsInOrder)
{
	const struct
	{
		int classID;
		std::vector<std::string> fields;
	} cases[] = {
		{ClassID::kHalo, {"m_Color:ColorRGBA", "m_Size:float"}},
		{ClassID::kSkybox, {"m_CustomSkybox:PPtr<Material>"}},
		{ClassID::kHaloLayer, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(Object::ClassIDToString(c.classID));
		Object* object = Object::Produce(c.classID);
		TypeTree tree;
		GenerateTypeTree(*object, &tree, 0);
		std::vector<std::string> fields;
		for (const TypeTree& child : tree.m_Children)
			fields.push_back(child.m_Name + ":" + child.m_Type);
		const std::vector<std::string> behaviour = {"m_GameObject:PPtr<GameObject>", "m_Enabled:bool"};
		ASSERT_GE(fields.size(), 2U);
		EXPECT_EQ(behaviour, std::vector<std::string>(fields.begin(), fields.begin() + 2));
		fields.erase(fields.begin(), fields.begin() + 2);
		EXPECT_EQ(c.fields, fields);
		DestroyObject(object);
	}

	Halo& halo = *static_cast<Halo*>(Object::Produce(ClassID::kHalo));
	EXPECT_EQ((std::vector<int>{128, 128, 128, 255}), Channels(halo.GetColor()));
	EXPECT_FLOAT_EQ(5.0F, halo.GetSize());
	EXPECT_EQ(0, halo.GetHandle());
	const TypeTree tree = BuildTypeTree(halo);
	std::vector<UInt8> bytes = WriteToBytes(halo);
	// The colour's four bytes, then the size.
	const size_t colour = bytes.size() - 8;
	bytes[colour] = 10;
	const float size = 2.5F;
	std::memcpy(&bytes[colour + 4], &size, sizeof(size));
	Halo& read = *static_cast<Halo*>(Object::Produce(ClassID::kHalo));
	EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(read, tree, bytes));
	EXPECT_EQ((std::vector<int>{10, 128, 128, 255}), Channels(read.GetColor()));
	EXPECT_FLOAT_EQ(2.5F, read.GetSize());
	DestroyObject(&read);
	DestroyObject(&halo);
}

// A scene without a halo manager (older data): lights get no halo, and
// nothing is reached.
TEST_F(HaloManagerTest, WithoutAHaloManagerNoHaloIsMade)
{
	HaloFlareInterface& halos = Service<HaloFlareInterface>::Get();
	EXPECT_EQ(0, halos.AddHalo());
	halos.UpdateHalo(1, Vector3f(), ColorRGBA32(), 1.0F, 1);
	halos.DeleteHalo(1);
	Vorlan::GameObject* go = CreateGameObject("Lamp", "Transform", "Light", nullptr);
	static_cast<Light*>(go->QueryComponentImplementation(ClassID::kLight))->SetDrawHalo(true);
	DestroyObject(go);
}

// Writes the skybox and halo records of the scene-effects fuzz target's
// corpus (Fuzz/corpus/SceneEffects).
TEST_F(HaloManagerTest, DISABLED_WriteSceneEffectsFuzzCorpus)
{
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "SceneEffects";
	std::filesystem::create_directories(folder);
	auto stored = [](Object& object) {
		std::vector<UInt8> bytes;
		WriteObjectToVector(object, &bytes, 0);
		return bytes;
	};
	auto write = [&](const char* name, SceneEffectsFuzzKind kind, int options, int scene, Object& object, bool withTree) {
		TypeTree tree;
		GenerateTypeTree(object, &tree, 0);
		const std::vector<UInt8> input = MakeSceneEffectsFuzzInput(options | kind << kSceneEffectsFuzzKindShift, scene, withTree ? &tree : nullptr,
			stored(object));
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
	};
	Object* skybox = Object::Produce(ClassID::kSkybox);
	write("skybox-six-sided", kSceneEffectsFuzzSkybox, 0, 0xC0, *skybox, false);
	write("skybox-type-tree", kSceneEffectsFuzzSkybox, kSceneEffectsFuzzTypeTreeReader, 0x40, *skybox, true);
	Object* halo = Object::Produce(ClassID::kHalo);
	write("halo", kSceneEffectsFuzzHalo, 0, 0, *halo, false);
	write("halo-type-tree-swapped", kSceneEffectsFuzzHalo, kSceneEffectsFuzzTypeTreeReader | kSceneEffectsFuzzSwapped, 0x21, *halo, true);
	Object* layer = Object::Produce(ClassID::kHaloLayer);
	write("halo-layer", kSceneEffectsFuzzHaloLayer, kSceneEffectsFuzzTypeTreeReader, 0, *layer, true);
	// A halo manager's record followed by halos: one near, one far, one of
	// NaN size.
	Object* manager = Object::Produce(ClassID::kHaloManager);
	std::vector<UInt8> record = stored(*manager);
	const float halos[3][4] = {{0, 0, 1.5F, 1}, {1, 2, 40, 6}, {0, 0, 5, std::numeric_limits<float>::quiet_NaN()}};
	for (const auto& values : halos)
	{
		UInt8 bytes[20];
		std::memcpy(bytes, values, 16);
		const UInt8 colour[4] = {200, 100, 50, 255};
		std::memcpy(bytes + 16, colour, 4);
		record.insert(record.end(), bytes, bytes + 20);
	}
	const std::vector<UInt8> input = MakeSceneEffectsFuzzInput(kSceneEffectsFuzzHaloManager << kSceneEffectsFuzzKindShift, 0, nullptr, record);
	std::ofstream(folder / "halo-manager-with-halos", std::ios::binary).write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
	for (Object* object : {skybox, halo, layer, manager})
		DestroyObject(object);
}

class HaloPixelTest : public HeadlessCameraTest
{
protected:
	void SetUp() override
	{
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();
		m_Manager = static_cast<HaloManager*>(m_TestScene.InstallManager(ManagerContext::kHaloManager, ClassID::kHaloManager));
		Texture2D* white = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
		m_Owned.push_back(white->GetInstanceID());
		MakeSingleColourTexture(*white, ColorRGBAf(1, 1, 1, 1));
		m_TestScene.sheet.SetTexture(DuvaveViz::FastPropertyName("_HaloFalloff"), white);
		m_Camera = &MakeCamera("camera");
		m_Camera->SetClearFlags(Camera::kClearSolidColor);
		m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
	}

	void TearDown() override
	{
		// The halo material was made over this test's device.
		HaloManager::DestroyHaloMaterial();
		HeadlessCameraTest::TearDown();
		for (int id : m_Owned)
			DestroyObject(Object::IDToPointer(id));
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

	int AddHalo(const Vector3f& position, float size, const ColorRGBA32& color = ColorRGBA32(200, 100, 50, 255), UInt32 layerMask = 1)
	{
		const int handle = m_Manager->AddHalo();
		m_Manager->UpdateHalo(handle, position, color, size, layerMask);
		return handle;
	}

	static void ExpectCentre(int r, int g, int b)
	{
		const SurfacePixel pixel = ReadPixel(160, 240);
		EXPECT_NEAR(r, pixel.r, 8);
		EXPECT_NEAR(g, pixel.g, 8);
		EXPECT_NEAR(b, pixel.b, 8);
	}

	void ExpectClean()
	{
		EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
		EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}

	RenderLoopTesting::TestScene m_TestScene;
	HaloManager* m_Manager = nullptr;
	Camera* m_Camera = nullptr;
	std::vector<int> m_Owned;
};

// Between one and two radii from the camera a halo fades in; closer than
// its radius it is not drawn; beyond two radii it has its colour. A size
// that is not finite draws nothing.
TEST_F(HaloPixelTest, AHaloFadesInBetweenOneAndTwoRadiiFromTheCamera)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const struct
	{
		const char* name;
		float distance;
		float size;
		int r, g, b;
	} cases[] = {
		{"one and a half radii: 128/256 of its colour", 1.5F, 1.0F, 100, 50, 25},
		{"two radii: its colour", 2.0F, 1.0F, 200, 100, 50},
		{"farther", 7.0F, 1.0F, 200, 100, 50},
		{"within its radius", 0.9F, 1.0F, 0, 0, 0},
		{"behind the camera", -3.0F, 1.0F, 0, 0, 0},
		{"a size that is not a number", 5.0F, nan, 0, 0, 0},
		{"an infinite size", 5.0F, std::numeric_limits<float>::infinity(), 0, 0, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const int handle = AddHalo(Vector3f(0, 0, c.distance), c.size);
		RenderFrame();
		ExpectCentre(c.r, c.g, c.b);
		m_Manager->DeleteHalo(handle);
	}
	ExpectClean();
}

TEST_F(HaloPixelTest, AHaloOnALayerTheCameraDoesNotRenderIsNotDrawn)
{
	AddHalo(Vector3f(0, 0, 5), 1.0F, ColorRGBA32(200, 100, 50, 255), 1U << 8);
	m_Camera->SetCullingMask(~(1U << 8));
	RenderFrame();
	ExpectCentre(0, 0, 0);
	m_Camera->SetCullingMask(0xFFFFFFFFU);
	RenderFrame();
	ExpectCentre(200, 100, 50);
	ExpectClean();
}

// Only the first 3120 records are drawn: a halo in view after 3120 others
// (all behind the camera) is not.
TEST_F(HaloPixelTest, TheRecordsBeyondThe3120thAreNeverDrawn)
{
	for (int i = 0; i < HaloManager::kMaxHalos; ++i)
		AddHalo(Vector3f(0, 0, -10), 1.0F);
	const int inView = AddHalo(Vector3f(0, 0, 5), 1.0F);
	RenderFrame();
	ExpectCentre(0, 0, 0);
	m_Manager->DeleteHalo(1);
	RenderFrame();
	(void)inView;
	ExpectCentre(200, 100, 50);
	ExpectClean();
}

TEST_F(HaloPixelTest, AllHalosOfACameraAreOneDraw)
{
	GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
	UInt32 before = stats.drawCalls;
	RenderFrame();
	const UInt32 without = stats.drawCalls - before;
	for (float x : {-2.0F, 0.0F, 2.0F})
		AddHalo(Vector3f(x, 0, 10), 0.5F);
	before = stats.drawCalls;
	RenderFrame();
	EXPECT_EQ(without + 1, stats.drawCalls - before);
	ExpectClean();
}

// A new Halo component draws a grey glow of radius 5 around its object and
// follows it; disabled it is gone.
TEST_F(HaloPixelTest, AHaloComponentGlowsGreyAroundItsObject)
{
	Vorlan::GameObject& go = *CreateGameObject("Glow", "Transform", "Halo", nullptr);
	m_GameObjects.push_back(&go);
	::TransformOf(go).SetPosition(Vector3f(0, 0, 20));
	RenderFrame();
	ExpectCentre(128, 128, 128);
	// Radius 5 at 20 units: the edge of the square lies 5 units aside.
	EXPECT_EQ(0, ReadPixel(300, 240).g) << "beyond the glow";
	::TransformOf(go).SetPosition(Vector3f(20, 0, 40));
	RenderFrame();
	ExpectCentre(0, 0, 0);
	static_cast<Halo*>(go.QueryComponentImplementation(ClassID::kHalo))->SetEnabled(false);
	EXPECT_TRUE(m_Manager->GetHalos().empty());
	ExpectClean();
}

// A light with "m_DrawHalo" has a halo that follows it and goes when it is
// unset.
TEST_F(HaloPixelTest, ALightThatDrawsAHaloShowsItWhereItIs)
{
	Vorlan::GameObject& go = *CreateGameObject("Lamp", "Transform", "Light", nullptr);
	m_GameObjects.push_back(&go);
	Light& light = *static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight));
	light.SetType(kLightPoint);
	light.SetRange(2.0F);
	::TransformOf(go).SetPosition(Vector3f(0, 0, 20));
	light.SetDrawHalo(true);
	ASSERT_EQ(1U, m_Manager->GetHalos().size());
	RenderFrame();
	EXPECT_GT(ReadPixel(160, 240).g, 40) << "the halo at the light";
	::TransformOf(go).SetPosition(Vector3f(0, 30, 20));
	RenderFrame();
	EXPECT_EQ(0, ReadPixel(160, 240).g) << "followed the light away";
	::TransformOf(go).SetPosition(Vector3f(0, 0, 20));
	light.SetDrawHalo(false);
	EXPECT_TRUE(m_Manager->GetHalos().empty());
	RenderFrame();
	EXPECT_EQ(0, ReadPixel(160, 240).g);
	ExpectClean();
}
}
