// Lights: defaults and clamps, attenuation, the device light a light sets
// up, the light textures and keyword per kind; the classification of an
// object's lights into pixel, vertex and ambient parts with the split
// weights at each boundary; render settings reaching the device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
using namespace RenderLoopTesting;

class LightTest : public SceneTest
{
protected:
	// Each test runs against a GfxDevice built over the recorder's table with GLES caps, and the
	// recording is cleared so that setup calls are not counted.
	void SetUp() override
	{
		SceneTest::SetUp();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_GL.Clear();
	}

	void TearDown() override
	{
		// Destroys every game object still listed before the device and caps are reset.
		for (Vorlan::GameObject* go : m_GameObjects)
			DestroyObject(go);
		m_GameObjects.clear();
		SetGfxDevice(nullptr);
		gGraphicsCaps = GraphicsCaps();
		SceneTest::TearDown();
	}

	// Creates a game object with a Transform and a Light, places it, then sets type, intensity and
	// render mode. The object is listed for TearDown, so a test that destroys one itself must also
	// drop it from m_GameObjects.
	Light& MakeLight(int type, const Vector3f& position = Vector3f(0, 0, 0), float intensity = 1.0F, int renderMode = 0)
	{
		Vorlan::GameObject& go = *CreateGameObject("light", "Transform", "Light", nullptr);
		m_GameObjects.push_back(&go);
		static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform))->SetPosition(position);
		Light& light = *static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight));
		light.SetType(type);
		light.SetIntensity(intensity);
		light.SetRenderMode(renderMode);
		return light;
	}

	// Keeps the recorded calls in their order, filtered by prefix, so a test can check one kind of
	// call among everything a setup sends.
	std::vector<std::string> CallsStartingWith(const std::string& prefix) const
	{
		std::vector<std::string> found;
		for (const std::string& call : m_GL.Calls())
		{
			if (call.compare(0, prefix.size(), prefix) == 0)
				found.push_back(call);
		}
		return found;
	}

	GLESRecorder m_GL;
	std::vector<Vorlan::GameObject*> m_GameObjects;
};

TEST_F(LightTest, ANewLightIsAWhiteAttenuatedPointLightOnEveryLayer)
{
	Vorlan::GameObject& go = *CreateGameObject("light", "Transform", "Light", nullptr);
	m_GameObjects.push_back(&go);
	const Light& light = *static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight));
	EXPECT_EQ(kLightPoint, light.GetType());
	EXPECT_EQ(10.0F, light.GetRange());
	EXPECT_EQ(1.0F, light.GetIntensity());
	EXPECT_TRUE(light.GetAttenuate());
	EXPECT_EQ(0xFFFFFFFFU, light.GetCullingMask());
	EXPECT_EQ(0, light.GetRenderMode());
	EXPECT_EQ(1.0F, light.GetColor().r);
	// Enabled on an active object: in the scene's light set.
	ASSERT_EQ(1U, m_Settings->GetLights().size());
	EXPECT_EQ(&light, m_Settings->GetLights()[0].light);
}

TEST_F(LightTest, SettersClampTheirValues)
{
	Light& light = MakeLight(kLightSpot);
	const struct
	{
		const char* what;
		void (Light::*set)(float);
		float (Light::*get)() const;
		float value;
		float stored;
	} cases[] = {
		{"spot angle above", &Light::SetSpotAngle, &Light::GetSpotAngle, 200.0F, 179.0F},
		{"spot angle below", &Light::SetSpotAngle, &Light::GetSpotAngle, 0.0F, 1.0F},
		{"negative range", &Light::SetRange, &Light::GetRange, -5.0F, 0.0F},
		{"intensity above", &Light::SetIntensity, &Light::GetIntensity, 9.0F, 8.0F},
		{"negative intensity", &Light::SetIntensity, &Light::GetIntensity, -1.0F, 0.0F},
		{"NaN range", &Light::SetRange, &Light::GetRange, std::numeric_limits<float>::quiet_NaN(), 0.0F},
		{"NaN intensity", &Light::SetIntensity, &Light::GetIntensity, std::numeric_limits<float>::quiet_NaN(), 0.0F},
	};
	// All cases act on one light through member pointers, so each case starts from the value the
	// previous one left.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		(light.*c.set)(c.value);
		EXPECT_EQ(c.stored, (light.*c.get)());
	}
}

TEST_F(LightTest, AttenuationFallsToOneTwentySixthAtTheRange)
{
	Light& light = MakeLight(kLightPoint);
	// At range 10, a squared distance of 100 gives 1 / (1 + 25 / 100 x 100) = 1/26.
	EXPECT_FLOAT_EQ(1.0F / 26.0F, light.Attenuate(100.0F));
	EXPECT_FLOAT_EQ(1.0F, light.Attenuate(0.0F));
	light.SetAttenuate(false);
	EXPECT_FLOAT_EQ(1.0F, light.Attenuate(100.0F));
}

TEST_F(LightTest, AVertexLightSendsItsValuesOnEveryCall)
{
	Light& point = MakeLight(kLightPoint, Vector3f(1, 2, 3));
	m_GL.Clear();
	point.SetupVertexLight(2, 0.5F);
	// With a weight of 0.5, diffuse and specular are white times 0.5. The position has w = 1, the
	// quadratic term is 25 / 10² = 0.25, and a cutoff of 180 is sent for a light that is not a
	// spot.
	EXPECT_EQ((std::vector<std::string> {"glEnable(GL_LIGHT2)", "glLightfv(GL_LIGHT2, GL_POSITION, {1, 2, 3, 1})",
				  "glLightfv(GL_LIGHT2, GL_DIFFUSE, {0.5, 0.5, 0.5, 0.5})", "glLightfv(GL_LIGHT2, GL_SPECULAR, {0.5, 0.5, 0.5, 0.5})",
				  "glLightfv(GL_LIGHT2, GL_AMBIENT, {0, 0, 0, 0})", "glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 1)",
				  "glLightf(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0.25)", "glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 180)"}),
		m_GL.Calls());
	m_GL.Clear();
	// A second identical call sends the position again, so nothing is cached between calls.
	point.SetupVertexLight(2, 0.5F);
	EXPECT_EQ(1U, CallsStartingWith("glLightfv(GL_LIGHT2, GL_POSITION").size());

	// Without attenuation the quadratic term becomes 0 while the constant term stays 1.
	point.SetAttenuate(false);
	m_GL.Clear();
	point.SetupVertexLight(2, 1.0F);
	EXPECT_EQ((std::vector<std::string> {"glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 1)", "glLightf(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0)"}),
		CallsStartingWith("glLightf(GL_LIGHT2, GL_"));

	// A directional light sends the direction toward the light.
	Light& sun = MakeLight(kLightDirectional);
	m_GL.Clear();
	sun.SetupVertexLight(0, 1.0F);
	// The w of 0 marks a direction rather than a position.
	EXPECT_EQ(std::vector<std::string> {"glLightfv(GL_LIGHT0, GL_POSITION, {0, 0, -1, 0})"}, CallsStartingWith("glLightfv(GL_LIGHT0, GL_POSITION"));
}

TEST_F(LightTest, LightTexturesAndKeywordFollowTheKindOfLight)
{
	const struct
	{
		const char* what;
		int type;
		bool attenuate;
		int textureCount;
		int keyword;
		int mode0;
		int mode1;
	} cases[] = {
		{"directional", kLightDirectional, true, 0, 1, Light::kTexModeNone, Light::kTexModeNone},
		{"point, attenuated", kLightPoint, true, 2, 3, Light::kTexModePointFalloff2D, Light::kTexModePointFalloff1D},
		{"point, not attenuated", kLightPoint, false, 0, 5, Light::kTexModeNone, Light::kTexModeNone},
		{"spot", kLightSpot, true, 2, 0, Light::kTexModeSpotCookie, Light::kTexModeSpotFalloff},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Lights from earlier cases stay in the scene until TearDown; keyword and mode numbers are
		// compared as given.
		Light& light = MakeLight(c.type);
		light.SetAttenuate(c.attenuate);
		EXPECT_EQ(c.textureCount, light.GetTextureCount());
		EXPECT_EQ(c.keyword, light.GetKeyword());
		EXPECT_EQ(c.mode0, light.GetTextureMode(0));
		EXPECT_EQ(c.mode1, light.GetTextureMode(1));
	}
}

TEST_F(LightTest, ADestroyedLightLeavesTheLightSheetEmpty)
{
	Light& light = MakeLight(kLightDirectional);
	BoxRenderer box(Vector3f(0, 0, 0));
	box.File(*m_Scene);
	// SetupPixelLight publishes the light's own sheet as the global light sheet, and destroying
	// the light must leave that slot empty.
	light.SetupPixelLight(*box.Node(), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), nullptr, nullptr, nullptr, 0.0F, 1.0F);
	EXPECT_EQ(&light.GetPropertySheet(), DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetLight));
	DestroyObject(light.GetGameObjectPtr());
	// Dropped from the list so TearDown does not destroy it a second time.
	m_GameObjects.pop_back();
	EXPECT_EQ(nullptr, DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetLight));
	// Forgets the keyword this light's pass turned on, so it does not carry into later tests.
	Light::ResetCurrentKeyword();
}

// The classification of one object's lights. Directional lights have
// importance 1.4 and a white one's luminance is its intensity, so a score s
// takes intensity s / 1.4.
struct ClassifyCase
{
	const char* what;
	std::vector<std::pair<float, int>> lights;   // score, render mode
	// pixelLightCount is passed as maxPixelLights; pixel and vertex are the header counts
	// expected.
	int pixelLightCount;
	bool supportsPixelLights;
	int pixel;
	int vertex;
	// Per entry: the light's index and the weight.
	std::vector<std::pair<int, float>> entries;
	bool folded;   // something went into the ambient colour
};

TEST_F(LightTest, TheSplitWeightsOfASetOfLights)
{
	// Two automatic lights scored 2 and 1 with one pixel slot have no predecessor, so the top of
	// the fade is s + n = 3.
	const float split = (2.0F - 1.0F) / (3.0F - 1.0F + 0.001F);
	std::vector<std::pair<float, int>> nine;
	// Nine automatic lights scored 9 down to 1. With no pixel slot they all queue as vertex
	// lights: seven stay whole, the eighth is split, and the ninth plus the eighth's remainder
	// fold into ambient.
	for (int i = 0; i < 9; i++)
		nine.push_back({9.0F - static_cast<float>(i), 0});
	// The eighth vertex slot: s = 2, p = 3 (the seventh), n = 1 (the ninth).
	const float eighth = (2.0F - 1.0F) / (3.0F - 1.0F + 0.001F);
	std::vector<std::pair<int, float>> nineEntries;
	for (int i = 0; i < 7; i++)
		nineEntries.push_back({i, 1.0F});
	nineEntries.push_back({7, eighth});

	// By these expectations, render mode 2 never gets a pixel entry, render mode 1 gets one even
	// with no pixel slot, and render mode 0 takes pixel slots in score order.
	const ClassifyCase cases[] = {
		{"one pixel slot, two automatic lights", {{2.0F, 0}, {1.0F, 0}}, 1, true, 1, 2, {{0, split}, {0, 1.0F - split}, {1, 1.0F}}, false},
		{"two pixel slots, one light", {{2.0F, 0}}, 2, true, 1, 0, {{0, 1.0F}}, false},
		{"always vertex, pixel slots free", {{2.0F, 2}}, 2, true, 0, 1, {{0, 1.0F}}, false},
		{"always pixel, no pixel slot", {{1.0F, 1}, {2.0F, 0}}, 0, true, 1, 1, {{0, 1.0F}, {1, 1.0F}}, false},
		{"nine vertex lights for eight device lights", nine, 0, true, 0, 8, nineEntries, true},
		{"no pixel-lit passes: pixel lights become vertex lights", {{2.0F, 1}, {1.0F, 0}}, 4, false, 0, 2, {{0, 1.0F}, {1, 1.0F}}, false},
	};
	BoxRenderer box(Vector3f(0, 0, 0));
	box.File(*m_Scene);
	for (const ClassifyCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<Light*> lights;
		for (const auto& l : c.lights)
			lights.push_back(&MakeLight(kLightDirectional, Vector3f(0, 0, 0), l.first / 1.4F, l.second));

		DumbMemoryBlock output(64);
		DumbMemoryBlock scratch(64);
		// In the last case, the render mode 1 light is first classified as a pixel light and then
		// relabelled, giving two vertex entries.
		ClassifyLights(m_Settings->GetLights(), *box.Node(), c.pixelLightCount, c.supportsPixelLights, 8, output, scratch);
		// Classification must leave the scratch block exactly as it found it.
		EXPECT_EQ(0U, scratch.GetSize());
		const SortableLights& result = *reinterpret_cast<const SortableLights*>(output.GetData());
		EXPECT_EQ(c.pixel, result.pixelCount);
		EXPECT_EQ(c.vertex, result.vertexCount);
		// The block must hold exactly the header and the expected entries, so an extra or missing
		// entry fails here before the loop reads past them.
		ASSERT_EQ(c.entries.size() * sizeof(SortableLight) + sizeof(SortableLights), output.GetSize());
		for (size_t i = 0; i < c.entries.size(); i++)
		{
			SCOPED_TRACE(i);
			EXPECT_EQ(lights[static_cast<size_t>(c.entries[i].first)], result.GetEntries()[i].light);
			EXPECT_NEAR(c.entries[i].second, result.GetEntries()[i].weight, 1e-5F);
		}
		// Whether anything was folded is judged from the red channel alone.
		EXPECT_EQ(c.folded, result.accumulated.r > 0.0F);

		// Each case's lights are destroyed so the next case starts with an empty light set.
		for (Vorlan::GameObject* go : m_GameObjects)
			DestroyObject(go);
		m_GameObjects.clear();
	}
}

TEST_F(LightTest, LightsReachOnlyObjectsOnTheirLayersAndWithinTheirRange)
{
	BoxRenderer box(Vector3f(0, 0, 0), 4);
	box.File(*m_Scene);
	Light& otherLayer = MakeLight(kLightDirectional);
	// This mask lacks only bit 4 and the light is expected to be culled, so the box's layer mask
	// holds bit 4.
	otherLayer.SetCullingMask(~(1U << 4));
	MakeLight(kLightPoint, Vector3f(0, 0, 20));   // range 10: too far
	Light& near = MakeLight(kLightPoint, Vector3f(0, 0, 0));
	DumbMemoryBlock scratch(64);
	const int count = CullLights(m_Settings->GetLights(), box.Node()->worldBounds, box.Node()->worldBounds, Matrix4x4f(), box.GetLayerMask(), scratch);
	ASSERT_EQ(1, count);
	const SortableLight& entry = *reinterpret_cast<const SortableLight*>(scratch.GetData());
	EXPECT_EQ(&near, entry.light);
	// A white point light at distance 0 has luminance 1; red alone 1/3.
	EXPECT_FLOAT_EQ(1.0F, entry.weight);
	near.SetColor(ColorRGBAf(1, 0, 0, 1));
	// Scratch is emptied by hand, because CullLights only appends.
	scratch.SetSize(0);
	CullLights(m_Settings->GetLights(), box.Node()->worldBounds, box.Node()->worldBounds, Matrix4x4f(), box.GetLayerMask(), scratch);
	EXPECT_FLOAT_EQ(0.33333334F, reinterpret_cast<const SortableLight*>(scratch.GetData())->weight);
}

TEST_F(LightTest, VertexLightSetupSwitchesTheUnusedDeviceLightsOff)
{
	BoxRenderer box(Vector3f(0, 0, 0));
	box.File(*m_Scene);
	// Three always-vertex directional lights with no pixel slots give three vertex entries, so
	// device lights 0 to 2 are enabled and 3 to 7 are switched off, eight in all.
	for (int i = 0; i < 3; i++)
		MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0F + static_cast<float>(i), 2);
	DumbMemoryBlock output(64);
	DumbMemoryBlock scratch(64);
	ClassifyLights(m_Settings->GetLights(), *box.Node(), 0, true, 8, output, scratch);
	m_GL.Clear();
	m_Settings->SetupVertexLights(*reinterpret_cast<const SortableLights*>(output.GetData()), ColorRGBAf(1, 1, 1, 1));
	EXPECT_EQ((std::vector<std::string> {"glEnable(GL_LIGHT0)", "glEnable(GL_LIGHT1)", "glEnable(GL_LIGHT2)"}), CallsStartingWith("glEnable(GL_LIGHT"));
	EXPECT_EQ((std::vector<std::string> {"glDisable(GL_LIGHT3)", "glDisable(GL_LIGHT4)", "glDisable(GL_LIGHT5)", "glDisable(GL_LIGHT6)",
				  "glDisable(GL_LIGHT7)"}),
		CallsStartingWith("glDisable(GL_LIGHT"));
}
}
