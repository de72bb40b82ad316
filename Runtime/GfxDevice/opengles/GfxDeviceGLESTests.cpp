/*
 * Checks the OpenGL ES fixed-function GfxDevice against a recorder that logs each GL call as text,
 * so every expectation compares the exact calls and their order. The fixture builds a device over
 * the recorder's table and clears the record, so construction output is absent. Take drains the
 * record, so each check sees only calls made since the previous Take, and a bare Take() discards
 * setup calls. NewDevice swaps in a device with an empty cache partway through a test. Later
 * fixtures move the device into the global slot to test texture stage sets built from a scene
 * property sheet, and a recording shell observes frame presentation and device creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/TextureBinding.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
// Comparing two of these vectors checks the count, the text and the order of the calls at once.
typedef std::vector<std::string> Calls;

// Logged messages must carry this exact path in their file field, so a message raised from any
// other source file fails the check.
const char* const kDeviceFile = "Runtime/GfxDevice/opengles/GfxDeviceGLES.cpp";

// A device over a recording GL table, with the recorder emptied after the
// device's construction.
class GfxDeviceGLESTest : public LogCaptureTest
{
protected:
	// Caps are set up for GLES before the device is built, and Clear then drops the fixed defaults
	// that construction sends, so each test starts from an empty record.
	void SetUp() override
	{
		gGraphicsCaps.InitGLES();
		m_Device = std::make_unique<GfxDevice>(m_GL.Table());
		m_GL.Clear();
	}

	GfxDevice& Device() { return *m_Device; }
	// Returns the calls recorded so far and empties the record, so consecutive Takes never see the
	// same call twice.
	Calls Take() { return m_GL.TakeCalls(); }
	// A fresh device (a new, unknown cache) with an empty record.
	void NewDevice()
	{
		// The new device sends the fixed defaults again, so Clear must follow or the first
		// expectation would start with them.
		m_Device = std::make_unique<GfxDevice>(m_GL.Table());
		m_GL.Clear();
	}

	// Declared before m_Device, so it is destroyed after it and the device never outlives the
	// table it records into.
	GLESRecorder m_GL;
	std::unique_ptr<GfxDevice> m_Device;
};

// The exact sequence sent by construction and by every InvalidateState. The front face is CW
// because all three back-face flags start cleared, and fog ends switched off with density 0.
const Calls kFixedDefaults = {
	"glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)",
	"glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0)",
	"glFogf(GL_FOG_DENSITY, 0)",
	"glDisable(GL_FOG)",
	"glFrontFace(GL_CW)",
};

TEST_F(GfxDeviceGLESTest, ConstructionAndInvalidationIssueTheFixedDefaults)
{
	// Uses its own recorder and device because the fixture's record is cleared right after
	// construction, which would hide the defaults under test.
	GLESRecorder recorder;
	GfxDevice device(recorder.Table());
	EXPECT_EQ(kFixedDefaults, recorder.TakeCalls());
	device.InvalidateState();
	EXPECT_EQ(kFixedDefaults, recorder.TakeCalls());
}

// Every cached state: the first call reaches GL, the same call again issues
// nothing, and after InvalidateState the same call reaches GL again.
TEST_F(GfxDeviceGLESTest, ACachedStateSetTwiceIssuesItsCallsOnceUntilInvalidated)
{
	// Shared by the ambient and fog cases, whose lambdas capture it by reference; the cases are
	// only used inside this function, so the reference stays valid.
	const float grey[4] = {0.5F, 0.5F, 0.5F, 1.0F};
	// One state setter: a name for the trace, the call that sets it, and the exact calls a device
	// with an empty cache must send for it.
	struct Case
	{
		const char* name;
		std::function<void(GfxDevice&)> set;
		Calls calls;
	};
	// Each list is the full first-time output on a fresh device. For example, depth write on with
	// LEqual sends the function, the enable and the mask; blending one, zero on a fresh device
	// still sends glDisable because nothing about blending is cached yet.
	const Case cases[] = {
		{"depth", [](GfxDevice& d) { d.SetDepthParams(kDepthWriteOn, kFuncLEqual); },
			{"glDepthFunc(GL_LEQUAL)", "glEnable(GL_DEPTH_TEST)", "glDepthMask(GL_TRUE)"}},
		{"blending", [](GfxDevice& d) { d.SetBlending(kBlendSrcAlpha, kBlendOneMinusSrcAlpha); },
			{"glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)", "glEnable(GL_BLEND)"}},
		{"blending off", [](GfxDevice& d) { d.SetBlending(kBlendOne, kBlendZero); }, {"glDisable(GL_BLEND)"}},
		{"alpha test", [](GfxDevice& d) { d.SetAlphaTest(kFuncGreater, 0.5F, false); },
			{"glAlphaFunc(GL_GREATER, 0.5)", "glEnable(GL_ALPHA_TEST)"}},
		{"culling", [](GfxDevice& d) { d.SetCulling(kCullBack); }, {"glCullFace(GL_BACK)", "glEnable(GL_CULL_FACE)"}},
		{"colour mask", [](GfxDevice& d) { d.SetColorWriteMask(15); }, {"glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)"}},
		{"normalization", [](GfxDevice& d) { d.SetNormalization(kNormalizationNormalize); },
			{"glEnable(GL_NORMALIZE)", "glDisable(GL_RESCALE_NORMAL)"}},
		{"lighting", [](GfxDevice& d) { d.SetLighting(true, false); }, {"glEnable(GL_LIGHTING)"}},
		{"colour material", [](GfxDevice& d) { d.SetColorMaterial(kColorMatAmbientAndDiffuse); }, {"glEnable(GL_COLOR_MATERIAL)"}},
		{"ambient", [&](GfxDevice& d) { d.SetAmbient(grey); }, {"glLightModelfv(GL_LIGHT_MODEL_AMBIENT, {0.5, 0.5, 0.5, 1})"}},
		{"scissor", [](GfxDevice& d) { d.SetScissor(true); }, {"glEnable(GL_SCISSOR_TEST)"}},
		{"fog", [&](GfxDevice& d) { d.EnableFog(kFogLinear, 1.0F, 10.0F, 0.25F, grey); },
			{"glFogx(GL_FOG_MODE, GL_LINEAR)", "glEnable(GL_FOG)", "glFogf(GL_FOG_START, 1)", "glFogf(GL_FOG_END, 10)",
				"glFogf(GL_FOG_DENSITY, 0.25)", "glFogfv(GL_FOG_COLOR, {0.5, 0.5, 0.5, 1})"}},
		{"light on", [](GfxDevice& d) { d.EnableLight(3); }, {"glEnable(GL_LIGHT3)"}},
		{"light off", [](GfxDevice& d) { d.DisableLight(3); }, {"glLightfv(GL_LIGHT3, GL_DIFFUSE, {0, 0, 0, 0})", "glDisable(GL_LIGHT3)"}},
		{"texture", [](GfxDevice& d) { d.SetTexture(1, 42, kTexDim2D); },
			{"glActiveTexture(GL_TEXTURE1)", "glEnable(GL_TEXTURE_2D)", "glBindTexture(GL_TEXTURE_2D, 42)"}},
		{"no texture", [](GfxDevice& d) { d.ClearTexture(1); }, {"glActiveTexture(GL_TEXTURE1)", "glDisable(GL_TEXTURE_2D)"}},
		{"active unit", [](GfxDevice& d) { d.ActivateTextureUnit(1); }, {"glActiveTexture(GL_TEXTURE1)"}},
		{"bias", [](GfxDevice& d) { d.SetTextureBias(0, -0.5F); },
			{"glActiveTexture(GL_TEXTURE0)", "glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, -0.5)"}},
	};
	// Per case: a fresh device, the first set reaches GL, an identical second set sends nothing,
	// invalidation sends only the fixed defaults and not the cached state, and the same set then
	// reaches GL in full, proving the cache was forgotten.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// A fresh device per case keeps one case's cached state from hiding another case's calls.
		NewDevice();
		c.set(Device());
		EXPECT_EQ(c.calls, Take());
		c.set(Device());
		EXPECT_EQ(Calls(), Take());

		Device().InvalidateState();
		EXPECT_EQ(kFixedDefaults, Take());
		c.set(Device());
		EXPECT_EQ(c.calls, Take());
	}
}

TEST_F(GfxDeviceGLESTest, DepthFunctionsAndWriteModes)
{
	// Maps each CompareFunction to the GL constant name expected in glDepthFunc.
	const struct
	{
		CompareFunction test;
		const char* function;
	} functions[] = {
		{kFuncNever, "GL_NEVER"}, {kFuncLess, "GL_LESS"}, {kFuncEqual, "GL_EQUAL"}, {kFuncLEqual, "GL_LEQUAL"},
		{kFuncGreater, "GL_GREATER"}, {kFuncNotEqual, "GL_NOTEQUAL"}, {kFuncGEqual, "GL_GEQUAL"}, {kFuncAlways, "GL_ALWAYS"},
	};
	// Each pass first resets to kFuncDisabled, so the tested function is always a change and is
	// sent. Depth write stays off throughout, so after the first reset the mask is cached and no
	// glDepthMask appears.
	for (const auto& f : functions)
	{
		Device().SetDepthParams(kDepthWriteOff, kFuncDisabled);
		Take();
		Device().SetDepthParams(kDepthWriteOff, f.test);
		EXPECT_EQ((Calls{std::string("glDepthFunc(") + f.function + ")", "glEnable(GL_DEPTH_TEST)"}), Take());
	}

	// Switching the test off sends only glDisable; the function stays cached and the mask is
	// unchanged.
	Device().SetDepthParams(kDepthWriteOff, kFuncDisabled);
	EXPECT_EQ(Calls{"glDisable(GL_DEPTH_TEST)"}, Take());
	// Mode 2 writes as the application says, on until told otherwise.
	Device().SetDepthParams(kDepthWriteApp, kFuncDisabled);
	EXPECT_EQ(Calls{"glDepthMask(GL_TRUE)"}, Take());
	// The app flag alone sends nothing; it only takes effect at the next SetDepthParams in app
	// mode, which then sends glDepthMask(GL_FALSE).
	Device().SetAppDepthWriteMode(false);
	EXPECT_EQ(Calls(), Take());
	Device().SetDepthParams(kDepthWriteApp, kFuncDisabled);
	EXPECT_EQ(Calls{"glDepthMask(GL_FALSE)"}, Take());
}

TEST_F(GfxDeviceGLESTest, BlendFactorsMapToGL)
{
	// Indexed by the BlendMode value, so entry i must be the GL name for enum value i; inserting
	// or reordering enum values breaks this table.
	const char* const factors[] = {"GL_ZERO", "GL_ONE", "GL_DST_COLOR", "GL_SRC_COLOR", "GL_ONE_MINUS_DST_COLOR", "GL_SRC_ALPHA",
		"GL_ONE_MINUS_SRC_COLOR", "GL_DST_ALPHA", "GL_ONE_MINUS_DST_ALPHA", "GL_SRC_ALPHA_SATURATE", "GL_ONE_MINUS_SRC_ALPHA"};
	// A fresh device per mode keeps the factors uncached. Destination One avoids the one, zero
	// pair, which would switch blending off instead of sending glBlendFunc.
	for (int mode = 0; mode <= kBlendOneMinusSrcAlpha; ++mode)
	{
		NewDevice();
		Device().SetBlending(static_cast<BlendMode>(mode), kBlendOne);
		EXPECT_EQ((Calls{std::string("glBlendFunc(") + factors[mode] + ", GL_ONE)", "glEnable(GL_BLEND)"}), Take()) << mode;
	}
}

TEST_F(GfxDeviceGLESTest, BlendingOffKeepsTheFactorsAndTheAppModesStandForTheirFactors)
{
	// Source alpha with one minus source alpha is cached here, so the later re-set only needs
	// glEnable.
	Device().SetBlending(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
	Take();
	// One, zero switches blending off and leaves the cached factors.
	Device().SetBlending(kBlendOne, kBlendZero);
	EXPECT_EQ(Calls{"glDisable(GL_BLEND)"}, Take());
	// The factors survived the switch-off, so re-enabling the same pair sends just glEnable and no
	// glBlendFunc.
	Device().SetBlending(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
	EXPECT_EQ(Calls{"glEnable(GL_BLEND)"}, Take());

	// The app modes mean one, zero until set.
	Device().SetBlending(kBlendAppSrc, kBlendAppDst);
	EXPECT_EQ(Calls{"glDisable(GL_BLEND)"}, Take());
	// Storing app modes sends nothing; they are resolved only at the next SetBlending with the app
	// modes, which then sends DstColor, Zero and enables blending.
	Device().SetAppBlendModes(kBlendDstColor, kBlendZero);
	EXPECT_EQ(Calls(), Take());
	Device().SetBlending(kBlendAppSrc, kBlendAppDst);
	EXPECT_EQ((Calls{"glBlendFunc(GL_DST_COLOR, GL_ZERO)", "glEnable(GL_BLEND)"}), Take());
}

// Each constant colour or alpha factor is refused: no calls, exactly one message per call from the
// device file, and the cached blend state untouched, so re-setting the earlier pair afterwards is
// redundant.
TEST_F(GfxDeviceGLESTest, ConstantColourBlendingIsRefusedWithoutChangingTheState)
{
	Device().SetBlending(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
	Take();
	for (BlendMode mode : {kBlendConstantColor, kBlendOneMinusConstantColor, kBlendConstantAlpha, kBlendOneMinusConstantAlpha})
	{
		// Cleared per pass, so the count of 1 applies to this single call rather than
		// accumulating.
		m_Log.Clear();
		Device().SetBlending(kBlendOne, mode);
		EXPECT_EQ(Calls(), Take());
		ASSERT_EQ(1U, m_Log.Count());
		EXPECT_EQ("Blend mode with constant color/alpha are not supported by OpenGLES!", m_Log.Logs()[0].message);
		EXPECT_EQ(kDeviceFile, m_Log.Logs()[0].file);
	}
	Device().SetBlending(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
	EXPECT_EQ(Calls(), Take());
}

// Changing only the reference from 0.5 to 0.25 sends glAlphaFunc again and glEnable too, as the
// expected list shows.
TEST_F(GfxDeviceGLESTest, AlphaTestFollowsFunctionAndReference)
{
	Device().SetAlphaTest(kFuncGreater, 0.5F, false);
	Take();
	Device().SetAlphaTest(kFuncGreater, 0.25F, false);
	EXPECT_EQ((Calls{"glAlphaFunc(GL_GREATER, 0.25)", "glEnable(GL_ALPHA_TEST)"}), Take());
	Device().SetAlphaTest(kFuncDisabled, 0.25F, false);
	EXPECT_EQ(Calls{"glDisable(GL_ALPHA_TEST)"}, Take());
	// No alpha to coverage on this device.
	Device().SetAlphaTest(kFuncDisabled, 0.25F, true);
	EXPECT_EQ(Calls(), Take());
}

TEST_F(GfxDeviceGLESTest, CullingNormalizationAndColourMask)
{
	// Culling front sends the face and the enable; off sends only the disable and keeps the face
	// cached.
	Device().SetCulling(kCullFront);
	EXPECT_EQ((Calls{"glCullFace(GL_FRONT)", "glEnable(GL_CULL_FACE)"}), Take());
	Device().SetCulling(kCullOff);
	EXPECT_EQ(Calls{"glDisable(GL_CULL_FACE)"}, Take());
	// Another value is only cached.
	Device().SetCulling(static_cast<CullMode>(7));
	EXPECT_EQ(Calls(), Take());

	// Every normalization mode sends both the normalize and the rescale switch, one of which is
	// always disabled.
	Device().SetNormalization(kNormalizationNone);
	EXPECT_EQ((Calls{"glDisable(GL_NORMALIZE)", "glDisable(GL_RESCALE_NORMAL)"}), Take());
	Device().SetNormalization(kNormalizationRescale);
	EXPECT_EQ((Calls{"glDisable(GL_NORMALIZE)", "glEnable(GL_RESCALE_NORMAL)"}), Take());

	// 0x9 sets the first and last of the four channel bits and 0x6 the middle two; 15 sets all
	// four, as in the caching cases.
	Device().SetColorWriteMask(0x9);
	EXPECT_EQ(Calls{"glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE)"}, Take());
	Device().SetColorWriteMask(0x6);
	EXPECT_EQ(Calls{"glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_FALSE)"}, Take());
}

// A set flag flips the front face: the app's flag for mirrored transforms,
// the user's flag, and the inverted projection.
TEST_F(GfxDeviceGLESTest, FrontFaceFollowsTheThreeBackFaceFlags)
{
	// Each row gives the three flags and the front face they must produce: CCW when an odd number
	// of flags is set, CW otherwise. For example, app and user set gives two flips, so CW.
	const struct
	{
		bool app;
		bool user;
		bool invert;
		const char* frontFace;
	} cases[] = {
		{false, false, false, "glFrontFace(GL_CW)"},
		{true, false, false, "glFrontFace(GL_CCW)"},
		{false, true, false, "glFrontFace(GL_CCW)"},
		{true, true, false, "glFrontFace(GL_CW)"},
		{false, false, true, "glFrontFace(GL_CCW)"},
		{true, false, true, "glFrontFace(GL_CW)"},
		{false, true, true, "glFrontFace(GL_CW)"},
		{true, true, true, "glFrontFace(GL_CCW)"},
	};
	for (const auto& c : cases)
	{
		// The trace prints the three flags as 0 or 1, so a failing row is identifiable.
		SCOPED_TRACE(::testing::Message() << c.app << c.user << c.invert);
		// A fresh device starts with all flags cleared, so each true flag is a change and sends
		// one glFrontFace.
		NewDevice();
		Device().SetAppBackfaceMode(c.app);
		Device().SetUserBackfaceMode(c.user);
		Device().SetInvertProjectionMatrix(c.invert);
		const Calls calls = Take();
		// One call per flag that changed.
		EXPECT_EQ(static_cast<size_t>(c.app + c.user + c.invert), calls.size());
		// With all flags false nothing changes and nothing is sent, so there is no last call to
		// check.
		if (!calls.empty())
		{
			// The last call carries the combined result of all the flags set so far.
			EXPECT_EQ(c.frontFace, calls.back());
		}
		// The invert flag is also readable back from the device.
		EXPECT_EQ(c.invert, Device().GetInvertProjectionMatrix());
		// The flags survive invalidation, which sends their front face.
		Device().InvalidateState();
		EXPECT_EQ(c.frontFace, Take().back());
	}
}

TEST_F(GfxDeviceGLESTest, LightsSendPositionColourAttenuationAndSpotCone)
{
	// A spot light at (1, 2, 3) pointing down -z with a 30 degree angle. The expected calls show a
	// cutoff of 15, half the angle, an exponent of 15, specular mirroring diffuse, a zero ambient,
	// a constant attenuation of 1 and a spot direction sent with three components.
	GfxVertexLight spot;
	spot.position.Set(1.0F, 2.0F, 3.0F, 1.0F);
	spot.spotDirection.Set(0.0F, 0.0F, -1.0F, 0.0F);
	spot.color.Set(1.0F, 0.5F, 0.25F, 1.0F);
	spot.quadAtten = 0.5F;
	spot.spotAngle = 30.0F;
	Device().SetLight(0, spot);
	EXPECT_EQ((Calls{
				  "glLightfv(GL_LIGHT0, GL_POSITION, {1, 2, 3, 1})",
				  "glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1})",
				  "glLightfv(GL_LIGHT0, GL_DIFFUSE, {1, 0.5, 0.25, 1})",
				  "glLightfv(GL_LIGHT0, GL_SPECULAR, {1, 0.5, 0.25, 1})",
				  "glLightfv(GL_LIGHT0, GL_AMBIENT, {0, 0, 0, 0})",
				  "glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1)",
				  "glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.5)",
				  "glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 15)",
				  "glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 15)",
			  }),
		Take());

	// Only the colour changes: attenuation and cone are not sent again.
	spot.color.Set(0.0F, 1.0F, 0.0F, 1.0F);
	// Position, direction and colours are resent on every SetLight; the attenuations, cutoff and
	// exponent are cached per light and are absent here because they did not change.
	Device().SetLight(0, spot);
	EXPECT_EQ((Calls{
				  "glLightfv(GL_LIGHT0, GL_POSITION, {1, 2, 3, 1})",
				  "glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1})",
				  "glLightfv(GL_LIGHT0, GL_DIFFUSE, {0, 1, 0, 1})",
				  "glLightfv(GL_LIGHT0, GL_SPECULAR, {0, 1, 0, 1})",
				  "glLightfv(GL_LIGHT0, GL_AMBIENT, {0, 0, 0, 0})",
			  }),
		Take());

	// A directional light is sent as the direction towards it; not a spot.
	GfxVertexLight directional;
	directional.position.Set(0.0F, 0.0F, 1.0F, 0.0F);
	directional.color.Set(1.0F, 1.0F, 1.0F, 1.0F);
	// Light index 7 selects GL_LIGHT7. A w of 0 marks the light as directional: the position (0,
	// 0, 1) is sent negated, there is no spot direction or exponent, and the cutoff is 180.
	Device().SetLight(7, directional);
	EXPECT_EQ((Calls{
				  "glLightfv(GL_LIGHT7, GL_POSITION, {0, 0, -1, 0})",
				  "glLightfv(GL_LIGHT7, GL_DIFFUSE, {1, 1, 1, 1})",
				  "glLightfv(GL_LIGHT7, GL_SPECULAR, {1, 1, 1, 1})",
				  "glLightfv(GL_LIGHT7, GL_AMBIENT, {0, 0, 0, 0})",
				  "glLightf(GL_LIGHT7, GL_CONSTANT_ATTENUATION, 1)",
				  "glLightf(GL_LIGHT7, GL_QUADRATIC_ATTENUATION, 0)",
				  "glLightf(GL_LIGHT7, GL_SPOT_CUTOFF, 180)",
			  }),
		Take());
}

TEST_F(GfxDeviceGLESTest, LightSwitchesAreCountedIssuedOrRedundant)
{
	// Two enables and two disables: the first of each reaches GL and the second is counted as
	// redundant, so both counters end at 2. Disabling sends a zero diffuse before glDisable.
	Device().EnableLight(2);
	Device().EnableLight(2);
	Device().DisableLight(2);
	Device().DisableLight(2);
	EXPECT_EQ((Calls{"glEnable(GL_LIGHT2)", "glLightfv(GL_LIGHT2, GL_DIFFUSE, {0, 0, 0, 0})", "glDisable(GL_LIGHT2)"}), Take());
	EXPECT_EQ(2U, Device().GetFrameStats().lightChanges);
	EXPECT_EQ(2U, Device().GetFrameStats().redundantLightCalls);

	// After invalidation the switch is unknown: disabling reaches GL.
	Device().InvalidateState();
	// Drops the fixed defaults that invalidation sends.
	Take();
	Device().DisableLight(2);
	EXPECT_EQ((Calls{"glLightfv(GL_LIGHT2, GL_DIFFUSE, {0, 0, 0, 0})", "glDisable(GL_LIGHT2)"}), Take());
}

TEST_F(GfxDeviceGLESTest, FogModesAndSwitchingFogOff)
{
	const float color[4] = {0.1F, 0.2F, 0.3F, 1.0F};
	const struct
	{
		FogMode mode;
		const char* glMode;
	} modes[] = {{kFogLinear, "GL_LINEAR"}, {kFogExp, "GL_EXP"}, {kFogExp2, "GL_EXP2"}};
	// Only the first two calls are checked, because start, end and colour are cached after the
	// first mode and are absent from later passes.
	for (const auto& m : modes)
	{
		Device().EnableFog(m.mode, 2.0F, 50.0F, 0.5F, color);
		const Calls calls = Take();
		ASSERT_GE(calls.size(), 2U);
		EXPECT_EQ(std::string("glFogx(GL_FOG_MODE, ") + m.glMode + ")", calls[0]);
		EXPECT_EQ("glEnable(GL_FOG)", calls[1]);
	}

	Device().DisableFog();
	// Switching off sends density 0 before the disable, the same pair the fixed defaults end with.
	EXPECT_EQ((Calls{"glFogf(GL_FOG_DENSITY, 0)", "glDisable(GL_FOG)"}), Take());
	Device().DisableFog();
	EXPECT_EQ(Calls(), Take());
	// Start, end and colour are still known; the density went to 0.
	Device().EnableFog(kFogExp2, 2.0F, 50.0F, 0.5F, color);
	// The mode and the enable are sent again even though EXP2 was the last mode, and density is
	// sent because DisableFog set it to 0.
	EXPECT_EQ((Calls{"glFogx(GL_FOG_MODE, GL_EXP2)", "glEnable(GL_FOG)", "glFogf(GL_FOG_DENSITY, 0.5)"}), Take());
}

TEST_F(GfxDeviceGLESTest, MaterialShininessIsClampedAndScaled)
{
	// The last call is the shininess. It is clamped to 0..1 and then scaled by 128: 2 clamps to 1
	// and gives 128, -0.5 clamps to 0, and 0.5 gives 64.
	const float black[4] = {0.0F, 0.0F, 0.0F, 1.0F};
	Device().SetMaterial(black, black, black, black, 2.0F);
	EXPECT_EQ("glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128)", Take().back());
	Device().SetMaterial(black, black, black, black, -0.5F);
	EXPECT_EQ("glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0)", Take().back());
	Device().SetMaterial(black, black, black, black, 0.5F);
	EXPECT_EQ("glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 64)", Take().back());
}

// Vertex colours overwrite the colours that colour material tracks; OpenGL
// ES tracks ambient and diffuse whatever mode was asked for, so those two are
// sent again by every SetMaterial, and in modes 3 and 4 the named colour too.
TEST_F(GfxDeviceGLESTest, MaterialColoursThatColourMaterialOverwritesAreSentAgain)
{
	const float ambient[4] = {0.1F, 0.1F, 0.1F, 1.0F};
	const float diffuse[4] = {0.2F, 0.2F, 0.2F, 1.0F};
	const float specular[4] = {0.3F, 0.3F, 0.3F, 1.0F};
	const float emission[4] = {0.4F, 0.4F, 0.4F, 1.0F};
	const std::string sentAmbient = "glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, {0.1, 0.1, 0.1, 1})";
	const std::string sentDiffuse = "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, {0.2, 0.2, 0.2, 1})";
	const std::string sentSpecular = "glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, {0.3, 0.3, 0.3, 1})";
	const std::string sentEmission = "glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, {0.4, 0.4, 0.4, 1})";
	// For each colour material mode, the calls a second identical SetMaterial must still send.
	const struct
	{
		ColorMaterialMode mode;
		Calls again;
	} cases[] = {
		{kColorMatOff, {sentAmbient, sentDiffuse}},
		{kColorMatAmbient, {sentAmbient, sentDiffuse}},
		{kColorMatDiffuse, {sentAmbient, sentDiffuse}},
		{kColorMatSpecular, {sentAmbient, sentDiffuse, sentSpecular}},
		{kColorMatEmission, {sentAmbient, sentDiffuse, sentEmission}},
		{kColorMatAmbientAndDiffuse, {sentAmbient, sentDiffuse}},
	};
	for (const auto& c : cases)
	{
		// A fresh device per mode keeps one mode's cached colours from affecting the next. The log
		// is cleared because modes other than ambient and diffuse log a message.
		SCOPED_TRACE(c.mode);
		NewDevice();
		m_Log.Clear();
		Device().SetColorMaterial(c.mode);
		Device().SetMaterial(ambient, diffuse, specular, emission, 0.5F);
		// Drops the first SetMaterial, which sends all colours and the shininess; only the second
		// call's output is compared.
		Take();
		Device().SetMaterial(ambient, diffuse, specular, emission, 0.5F);
		EXPECT_EQ(c.again, Take());
	}
}

TEST_F(GfxDeviceGLESTest, ColourMaterialModesOtherThanAmbientAndDiffuseAreReportedAndEnabled)
{
	// Each of these modes still enables colour material and logs exactly one message per
	// SetColorMaterial.
	for (ColorMaterialMode mode : {kColorMatAmbient, kColorMatDiffuse, kColorMatSpecular, kColorMatEmission})
	{
		NewDevice();
		m_Log.Clear();
		Device().SetColorMaterial(mode);
		EXPECT_EQ(Calls{"glEnable(GL_COLOR_MATERIAL)"}, Take());
		EXPECT_EQ((std::vector<std::string>{"Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!"}), m_Log.Messages());
	}
	// Ambient and diffuse, and switching off, log nothing; off sends glDisable.
	m_Log.Clear();
	Device().SetColorMaterial(kColorMatAmbientAndDiffuse);
	Take();
	Device().SetColorMaterial(kColorMatOff);
	EXPECT_EQ(Calls{"glDisable(GL_COLOR_MATERIAL)"}, Take());
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(GfxDeviceGLESTest, ClearSetsTheMaskAndDepthStateItNeeds)
{
	const float rgba[4] = {0.25F, 0.5F, 0.75F, 1.0F};
	// Clear first forces all colour channels on and depth test LEqual with writing, so both
	// buffers are actually cleared, then sends the clear colour, the clear depth and glClear with
	// both buffer bits combined.
	Device().Clear(true, true, rgba, 1.0F);
	EXPECT_EQ((Calls{
				  "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
				  "glDepthFunc(GL_LEQUAL)",
				  "glEnable(GL_DEPTH_TEST)",
				  "glDepthMask(GL_TRUE)",
				  "glClearColor(0.25, 0.5, 0.75, 1)",
				  "glClearDepthf(1)",
				  "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)",
			  }),
		Take());
	// Depth only: the colour is still sent, the mask and depth state cached.
	Device().Clear(false, true, rgba, 0.5F);
	// The mask and depth state are already in place from the first clear, so they are cached; the
	// clear colour is sent although only the depth buffer is cleared.
	EXPECT_EQ((Calls{"glClearColor(0.25, 0.5, 0.75, 1)", "glClearDepthf(0.5)", "glClear(GL_DEPTH_BUFFER_BIT)"}), Take());
}

TEST_F(GfxDeviceGLESTest, ViewportScissorAndColourAreSentEveryTime)
{
	// Viewport, scissor rectangle and current colour are not cached, so each repeated identical
	// call reaches GL.
	Device().SetViewport(1, 2, 3, 4);
	Device().SetViewport(1, 2, 3, 4);
	Device().SetScissorRect(5, 6, 7, 8);
	const float color[4] = {1.0F, 0.0F, 0.0F, 1.0F};
	Device().SetColor(color);
	Device().SetColor(color);
	EXPECT_EQ((Calls{"glViewport(1, 2, 3, 4)", "glViewport(1, 2, 3, 4)", "glScissor(5, 6, 7, 8)", "glColor4f(1, 0, 0, 1)", "glColor4f(1, 0, 0, 1)"}), Take());
	int viewport[4] = {};
	// GetViewport returns the last rectangle set, without asking GL.
	Device().GetViewport(viewport);
	EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), std::vector<int>(viewport, viewport + 4));
}

TEST_F(GfxDeviceGLESTest, MatrixStacksEndInModelViewMode)
{
	// Push and pop both leave the matrix mode at modelview, so code after either can assume
	// modelview mode.
	Device().PushMVPMatrices();
	Device().PopMVPMatrices();
	EXPECT_EQ((Calls{"glMatrixMode(GL_PROJECTION)", "glPushMatrix()", "glMatrixMode(GL_MODELVIEW)", "glPushMatrix()", "glPopMatrix()",
				  "glMatrixMode(GL_PROJECTION)", "glPopMatrix()", "glMatrixMode(GL_MODELVIEW)"}),
		Take());
}

TEST_F(GfxDeviceGLESTest, ProjectionIsFlippedWhenInvertedAndTurnedForLandscape)
{
	// Elements 1 to 16 make each position visible in the recorded call.
	float projection[16];
	for (int i = 0; i < 16; ++i)
		projection[i] = static_cast<float>(i + 1);
	const std::string asGiven = "glLoadMatrixf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})";

	// The as-given load expects a portrait screen, so the test stops if the screen is not
	// vertical.
	ASSERT_TRUE(GetScreenManager().IsVertical());
	Device().SetProjectionMatrix(projection);
	EXPECT_EQ((Calls{"glMatrixMode(GL_PROJECTION)", asGiven, "glMatrixMode(GL_MODELVIEW)"}), Take());

	// Inverted: the y scale and y translation are negated.
	Device().SetInvertProjectionMatrix(true);
	Take();
	Device().SetProjectionMatrix(projection);
	EXPECT_EQ((Calls{"glMatrixMode(GL_PROJECTION)", "glLoadMatrixf({1, 2, 3, 4, 5, -6, 7, 8, 9, 10, 11, 12, 13, -14, 15, 16})",
				  "glMatrixMode(GL_MODELVIEW)"}),
		Take());
	Device().SetInvertProjectionMatrix(false);
	Take();

	// Kept in scope while the resolution is changed below.
	TemporaryPreferences preferences;
	// With a landscape 480 by 320 screen the projection is built as identity, a -90 degree turn
	// about z, then a multiply by the given matrix instead of a load.
	ASSERT_TRUE(GetScreenManager().SetResolution(480, 320, true, 0));
	Device().SetProjectionMatrix(projection);
	// Portrait 320 by 480 is set back before the check so a failing expectation still leaves the
	// screen as the other tests assume.
	GetScreenManager().SetResolution(320, 480, true, 0);
	EXPECT_EQ((Calls{"glMatrixMode(GL_PROJECTION)", "glLoadIdentity()", "glRotatef(-90, 0, 0, 1)",
				  "glMultMatrixf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})", "glMatrixMode(GL_MODELVIEW)"}),
		Take());
}

// A unit that holds the texture already is still made active, so that the
// parameters that follow reach that texture and not the one on the unit
// that happened to be active.
TEST_F(GfxDeviceGLESTest, SetTextureMakesTheUnitActiveAlsoWhenItHoldsTheTextureAlready)
{
	// Texture 3 on unit 0 and 7 on unit 1 leave unit 1 active. Re-setting unit 0 finds texture 3
	// cached but still activates unit 0, counted as one redundant texture call after two changes.
	Device().SetTexture(0, 3, kTexDim2D);
	Device().SetTexture(1, 7, kTexDim2D);
	Take();
	Device().SetTexture(0, 3, kTexDim2D);
	EXPECT_EQ(Calls{"glActiveTexture(GL_TEXTURE0)"}, Take());
	EXPECT_EQ(2U, Device().GetFrameStats().textureChanges);
	EXPECT_EQ(1U, Device().GetFrameStats().redundantTextureCalls);

	Device().SetTexture(1, 7, kTexDim2D);
	Take();
	// Texture 3 sits on unit 0 while unit 1 is active, so unit 0 is activated first. Nearest
	// without mipmaps gives nearest for both filters, and anisotropy 1 is sent first.
	Device().SetTextureParams(3, kTexDim2D, kTexFilterNearest, kTexWrapRepeat, 1, false);
	EXPECT_EQ((Calls{
				  "glActiveTexture(GL_TEXTURE0)",
				  "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1)",
				  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)",
				  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)",
				  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)",
				  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
			  }),
		Take());
}

TEST_F(GfxDeviceGLESTest, TextureParametersByFilterWrapMipmapsAndAnisotropy)
{
	// One parameter set and the GL names expected for its wrap, filters and anisotropy.
	struct Case
	{
		TextureFilterMode filter;
		TextureWrapMode wrap;
		int aniso;
		bool mipmaps;
		const char* wrapName;
		const char* magFilter;
		const char* minFilter;
		const char* anisoSent;
	};
	// Nearest with mipmaps picks NEAREST_MIPMAP_NEAREST, bilinear LINEAR_MIPMAP_NEAREST and
	// trilinear LINEAR_MIPMAP_LINEAR. Wrap value 2 clamps to edge without a message. The
	// anisotropy sent is 1 in every row, including requests of 8 and 0.
	const Case cases[] = {
		{kTexFilterNearest, kTexWrapRepeat, 1, true, "GL_REPEAT", "GL_NEAREST", "GL_NEAREST_MIPMAP_NEAREST", "1"},
		{kTexFilterBilinear, kTexWrapClamp, 1, true, "GL_CLAMP_TO_EDGE", "GL_LINEAR", "GL_LINEAR_MIPMAP_NEAREST", "1"},
		{kTexFilterTrilinear, static_cast<TextureWrapMode>(2), 8, true, "GL_CLAMP_TO_EDGE", "GL_LINEAR", "GL_LINEAR_MIPMAP_LINEAR", "1"},
		// Without mipmaps trilinear filtering is bilinear.
		{kTexFilterTrilinear, kTexWrapRepeat, 0, false, "GL_REPEAT", "GL_LINEAR", "GL_LINEAR", "1"},
		{kTexFilterBilinear, kTexWrapRepeat, 1, false, "GL_REPEAT", "GL_LINEAR", "GL_LINEAR", "1"},
	};
	for (const Case& c : cases)
	{
		NewDevice();
		// Texture 9 is bound on the active unit 0, so the expected lists contain no
		// glActiveTexture.
		Device().SetTexture(0, 9, kTexDim2D);
		Take();
		Device().SetTextureParams(9, kTexDim2D, c.filter, c.wrap, c.aniso, c.mipmaps);
		EXPECT_EQ((Calls{
					  std::string("glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, ") + c.anisoSent + ")",
					  std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ") + c.wrapName + ")",
					  std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ") + c.wrapName + ")",
					  std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ") + c.magFilter + ")",
					  std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ") + c.minFilter + ")",
				  }),
			Take())
			<< c.filter << " " << c.wrap;
	}
	// No row logs anything, including the wrap value 2 row.
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(GfxDeviceGLESTest, WrapModesTheDeviceLacksClampToEdgeWithAMessage)
{
	// Values 3 to 6 and -1 each fall back to clamp to edge and log exactly one message. Only the
	// presence of the S wrap call is checked, not the full list.
	for (int wrap : {3, 4, 5, 6, -1})
	{
		m_Log.Clear();
		Device().SetTextureParams(9, kTexDim2D, kTexFilterBilinear, static_cast<TextureWrapMode>(wrap), 1, false);
		const Calls calls = Take();
		EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)")) << wrap;
		EXPECT_EQ((std::vector<std::string>{"Wrap mode not supported by OpenGLES!"}), m_Log.Messages()) << wrap;
	}
}

TEST_F(GfxDeviceGLESTest, ADeletedTextureIsBoundAgainOnTheUnitsThatHeldIt)
{
	// Deleting texture 5 sends glDeleteTextures last and makes unit 1 forget it, so binding 5
	// again sends the enable and the bind; unit 1 is still active, so no glActiveTexture appears.
	Device().SetTexture(1, 5, kTexDim2D);
	Device().DeleteTexture(5);
	EXPECT_EQ("glDeleteTextures(1, {5})", Take().back());
	Device().SetTexture(1, 5, kTexDim2D);
	EXPECT_EQ((Calls{"glEnable(GL_TEXTURE_2D)", "glBindTexture(GL_TEXTURE_2D, 5)"}), Take());
	// A unit that holds another texture keeps it.
	Device().SetTexture(0, 6, kTexDim2D);
	Device().DeleteTexture(5);
	Take();
	const UInt32 redundant = Device().GetFrameStats().redundantTextureCalls;
	Device().SetTexture(0, 6, kTexDim2D);
	EXPECT_EQ(Calls(), Take());
	EXPECT_EQ(redundant + 1, Device().GetFrameStats().redundantTextureCalls);
}

TEST_F(GfxDeviceGLESTest, ClearingAUnitForgetsItsTextureEnvironment)
{
	// The texture environment cache is written directly to see which entries ClearTexture resets:
	// entry 0 goes to 0 and entry 1 keeps its value.
	Device().SetTexture(1, 5, kTexDim2D);
	Device().GetTexEnvCache(1)[0] = 17;
	Device().GetTexEnvCache(1)[1] = 3;
	Device().ClearTexture(1);
	EXPECT_EQ(0, Device().GetTexEnvCache(1)[0]);
	EXPECT_EQ(3, Device().GetTexEnvCache(1)[1]);
	// The second clear is redundant: two changes (the set and the first clear) and one redundant
	// call.
	Device().ClearTexture(1);
	EXPECT_EQ(2U, Device().GetFrameStats().textureChanges);
	EXPECT_EQ(1U, Device().GetFrameStats().redundantTextureCalls);
	Device().GetTexEnvCache(0)[0] = 4;
	// Invalidation also zeroes entry 0 of the unit's environment cache.
	Device().InvalidateState();
	EXPECT_EQ(0, Device().GetTexEnvCache(0)[0]);
}

TEST_F(GfxDeviceGLESTest, IsTextureCreatedAsksGL)
{
	// The answer is not cached: each call asks GL, and the recorder's isTexture value is what
	// comes back.
	m_GL.isTexture = GL_FALSE;
	EXPECT_FALSE(Device().IsTextureCreated(4));
	m_GL.isTexture = GL_TRUE;
	EXPECT_TRUE(Device().IsTextureCreated(4));
	EXPECT_EQ((Calls{"glIsTexture(4)", "glIsTexture(4)"}), Take());
}

// The texture matrix of each enabled unit is set before every draw; texture
// generation is emulated through it.
TEST_F(GfxDeviceGLESTest, BeforeDrawCallSetsTheTextureMatricesOfTheEnabledUnits)
{
	// Model-view: scale 2 and translation (5, 6, 7).
	const float modelView[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
	// The recorder returns this as the model-view matrix when BeforeDrawCall reads it with
	// glGetFloatv.
	for (int i = 0; i < 16; ++i)
		m_GL.modelView[i] = modelView[i];
	const std::string modelViewText = "{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1}";
	float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5F, 0.25F, 0, 1};
	const std::string matrixText = "{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0.25, 0, 1}";
	const std::string identityText = "{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}";
	struct Case
	{
		TexGenMode mode;
		bool identity;
		Calls matrixCalls;
	};
	// No generation loads the given matrix, or identity when the identity flag is set. Object
	// generation loads the matrix, and eye linear loads it then multiplies by the model-view.
	// Sphere mapping scales and biases by 0.5, then multiplies by the model-view with its
	// translation (5, 6, 7) zeroed.
	const Case cases[] = {
		{kTexGenNone, false, {"glLoadMatrixf(" + matrixText + ")"}},
		{kTexGenNone, true, {"glLoadMatrixf(" + identityText + ")"}},
		{kTexGenObject, false, {"glLoadMatrixf(" + matrixText + ")"}},
		{kTexGenEyeLinear, false, {"glLoadMatrixf(" + matrixText + ")", "glMultMatrixf(" + modelViewText + ")"}},
		// Normals to eye space without the translation, then -1..1 to 0..1.
		{kTexGenSphereMap, false,
			{"glLoadMatrixf({0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0.5, 0.5, 0, 1})",
				"glMultMatrixf({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1})"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.mode);
		NewDevice();
		// Unit 1 is the only enabled unit and stays active after SetTexture, so no glActiveTexture
		// appears in the expected calls.
		Device().SetTexture(1, 5, kTexDim2D);
		Device().SetTextureTransform(1, kTexDim2D, c.mode, c.identity, matrix);
		Take();
		Device().BeforeDrawCall();
		// The model-view is read once before any unit is visited, and the mode is set back to
		// modelview at the end.
		Calls expected = {"glGetFloatv(GL_MODELVIEW_MATRIX)", "glMatrixMode(GL_TEXTURE)"};
		expected.insert(expected.end(), c.matrixCalls.begin(), c.matrixCalls.end());
		expected.push_back("glMatrixMode(GL_MODELVIEW)");
		EXPECT_EQ(expected, Take());
	}
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(GfxDeviceGLESTest, BeforeDrawCallVisitsEveryEnabledUnitAndLeavesTheLastActive)
{
	// No transform was set on either unit, so each loads identity; the units are visited in order,
	// leaving unit 1 active.
	Device().SetTexture(0, 5, kTexDim2D);
	Device().SetTexture(1, 6, kTexDim2D);
	Take();
	Device().BeforeDrawCall();
	const std::string identity = "glLoadMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})";
	EXPECT_EQ((Calls{"glGetFloatv(GL_MODELVIEW_MATRIX)", "glActiveTexture(GL_TEXTURE0)", "glMatrixMode(GL_TEXTURE)", identity,
				  "glActiveTexture(GL_TEXTURE1)", "glMatrixMode(GL_TEXTURE)", identity, "glMatrixMode(GL_MODELVIEW)"}),
		Take());
	// Without texturing only the matrix mode is restored.
	Device().ClearTexture(0);
	Device().ClearTexture(1);
	Take();
	// With no enabled unit the model-view is not read and only the matrix mode is sent.
	Device().BeforeDrawCall();
	EXPECT_EQ(Calls{"glMatrixMode(GL_MODELVIEW)"}, Take());
}

TEST_F(GfxDeviceGLESTest, TexGenModesChooseTheVertexDataFedAsCoordinates)
{
	const struct
	{
		TexGenMode mode;
		bool position;
		bool normal;
	} cases[] = {
		{kTexGenNone, false, false},
		{kTexGenSphereMap, false, true},
		{kTexGenObject, true, false},
		{kTexGenEyeLinear, true, false},
		{kTexGenCubeReflect, false, false},
		{kTexGenCubeNormal, false, false},
	};
	// The same device is reused; each SetTextureTransform replaces the previous mode on unit 1. A
	// null matrix is passed with the identity flag set.
	for (const auto& c : cases)
	{
		// Object and eye linear need positions, sphere mapping needs normals, and the two cube
		// modes need neither.
		Device().SetTextureTransform(1, kTexDim2D, c.mode, true, nullptr);
		EXPECT_EQ(c.position, Device().IsPositionRequiredForTexGen(1)) << c.mode;
		EXPECT_EQ(c.normal, Device().IsNormalRequiredForTexGen(1)) << c.mode;
	}
}

// Each feature the device lacks answers with one fixed message and goes on.
TEST_F(GfxDeviceGLESTest, MissingFeaturesAreReportedWithTheirMessages)
{
	// Each row: an unsupported call, its exact error message and the GL calls it still sends.
	const struct
	{
		std::function<void(GfxDevice&)> call;
		const char* message;
		Calls calls;
	} cases[] = {
		{[](GfxDevice& d) { d.SetShaders(0, 5, 0, -1); }, "Shaders are not supported by OpenGLES!", {}},
		{[](GfxDevice& d) { d.SetShaders(0, -1, 0, 2); }, "Shaders are not supported by OpenGLES!", {}},
		{[](GfxDevice& d) { d.SetTextureBorder(3, kTexDim2D, nullptr); }, "Texture borders are not supported by OpenGLES!", {}},
		{[](GfxDevice& d) {
			 // The cube mode is stored without a message; the message comes at BeforeDrawCall,
			 // which then loads identity on the texture matrix.
			 d.SetTextureTransform(0, kTexDim2D, kTexGenCubeReflect, true, nullptr);
			 d.BeforeDrawCall();
		 },
			"TexGen cube modes are not supported by OpenGLES!",
			{"glGetFloatv(GL_MODELVIEW_MATRIX)", "glMatrixMode(GL_TEXTURE)", "glLoadIdentity()", "glMatrixMode(GL_MODELVIEW)"}},
	};
	for (const auto& c : cases)
	{
		// Texture 1 is bound on unit 0 so the cube texgen row has an enabled unit to visit.
		NewDevice();
		Device().SetTexture(0, 1, kTexDim2D);
		Take();
		m_Log.Clear();
		c.call(Device());
		EXPECT_EQ(c.calls, Take()) << c.message;
		ASSERT_EQ(1U, m_Log.Count()) << c.message;
		EXPECT_EQ(c.message, m_Log.Logs()[0].message);
		EXPECT_EQ(kDeviceFile, m_Log.Logs()[0].file);
		// Every message is logged as an error.
		EXPECT_EQ(kError, m_Log.Logs()[0].mode);
	}
	m_Log.Clear();
	// All shader arguments -1, a polygon offset and a null blend colour are accepted silently: no
	// message, no GL call, and no vertex shader reported active.
	Device().SetShaders(0, -1, 0, -1);
	Device().SetPolygonOffset(1.0F, 1.0F);
	Device().SetBlendColor(nullptr);
	EXPECT_FALSE(Device().IsShaderActive(kShaderVertex));
	EXPECT_EQ(0U, m_Log.Count());
	EXPECT_EQ(Calls(), Take());
}

TEST_F(GfxDeviceGLESTest, DeviceConstants)
{
	// Fixed answers of this device: renderer type 3, OpenGL texture coordinates, no half-texel
	// offset, pixel coordinates for NPOT render textures, and BeginFrame always succeeding.
	EXPECT_EQ(3, Device().GetRendererType());
	EXPECT_TRUE(Device().UsesOpenGLTextureCoords());
	EXPECT_FALSE(Device().UsesHalfTexelOffset());
	EXPECT_TRUE(Device().UsesPixelCoordsForNPOTRenderTextures());
	EXPECT_TRUE(Device().BeginFrame());
}

// ---------------------------------------------------------------------------
// A pass's texture stages

// Stage i binds the texture property "_StageTexture<i>", whose environment in
// the scene sheet holds the device texture 100 + i.
class SetTexturesTest : public GfxDeviceGLESTest
{
protected:
	// The fixture's device is handed to the global slot so that GetGfxDevice and the pass texture
	// bindings reach it. The scene sheet is swapped for m_Scene and filled so stage i holds
	// texture 100 + i.
	void SetUp() override
	{
		GfxDeviceGLESTest::SetUp();
		SetGfxDevice(m_Device.release());
		m_Device.reset();
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
		for (int i = 1; i <= 3; ++i)
			m_Scene.GetOrCreateTexEnvProperty(Name(i)).texEnv->SetTextureInfo(0, 100 + i, kTexDim2D);
	}
	// The handle is deleted while the device still exists, then the previous scene sheet is
	// restored and the global device destroyed.
	void TearDown() override
	{
		if (m_Handle.IsValid())
			Device().DeleteSetTextures(m_Handle);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		DestroyGfxDevice();
	}

	GfxDevice& Device() { return GetGfxDevice(); }

	// Builds the property name "_StageTexture<i>" that the scene sheet was filled under.
	static DuvaveViz::FastPropertyName Name(int stage) { return DuvaveViz::FastPropertyName(("_StageTexture" + std::to_string(stage)).c_str()); }

	// A stage reading the texture of the given stage name, with colour and alpha combiner words;
	// the constant colour appears in the recorded calls as the texture environment colour.
	static DuvaveViz::TextureBinding Binding(int stage, unsigned rgb, unsigned alpha)
	{
		DuvaveViz::TextureBinding binding;
		binding.textureName = Name(stage);
		binding.colorCombiner = rgb;
		binding.alphaCombiner = alpha;
		binding.constantColor.set(0.5F, 0.25F, 1.0F, 1.0F);
		return binding;
	}

	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
	SetTexturesHandle m_Handle;
	// The stages' textures come from the scene sheet's environments.
	ScopedService<TextureBindingInterface> m_TextureBindings{&DuvaveViz::GetPassTextureBindings()};
};

// "combine primary * texture DOUBLE" for colour and alpha.
const unsigned kModulateDouble = 0x02000000 | (3 << 16) | (1 << 8) | 1;
// Differs from kModulateDouble only in its top byte; used as the alpha word it yields
// GL_ALPHA_SCALE 1 where the colour word yields GL_RGB_SCALE 2.
const unsigned kModulateAlpha = 0x01000000 | (3 << 16) | (1 << 8) | 1;

TEST_F(SetTexturesTest, ApplyingAStageBindsItsTextureThenSendsColourAndCombiners)
{
	const DuvaveViz::TextureBinding bindings[] = {Binding(1, kModulateDouble, kModulateAlpha)};
	m_Handle = Device().CreateSetTextures(1, bindings, true, false);
	ASSERT_TRUE(m_Handle.IsValid());

	// Stage 0 goes on unit 0: activate, enable, bind 101, then the bias, the constant colour, the
	// combine mode and the colour and alpha combiners with their sources, operands and scales.
	Device().ApplySetTextures(m_Handle, 0);
	EXPECT_EQ((Calls{
				  "glActiveTexture(GL_TEXTURE0)",
				  "glEnable(GL_TEXTURE_2D)",
				  "glBindTexture(GL_TEXTURE_2D, 101)",
				  // The environment's mip-map bias.
				  "glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, 0)",
				  "glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, {0.5, 0.25, 1, 1})",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR)",
				  "glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PRIMARY_COLOR)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE)",
				  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA)",
				  "glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1)",
				  // The unit after the last stage is switched off.
				  "glActiveTexture(GL_TEXTURE1)",
				  "glDisable(GL_TEXTURE_2D)",
				  "glActiveTexture(GL_TEXTURE0)",
			  }),
		Take());

	// Again: only the constant colour, which is not cached.
	Device().ApplySetTextures(m_Handle, 0);
	// Texture, bias, combiners and the switched-off unit are all cached, and unit 0 is still
	// active, so nothing else is sent.
	EXPECT_EQ(Calls{"glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, {0.5, 0.25, 1, 1})"}, Take());
}

TEST_F(SetTexturesTest, StagesFromTheFirstUnitOnAndCombinersOfEachUnitCachedApart)
{
	const DuvaveViz::TextureBinding bindings[] = {Binding(1, kModulateDouble, kModulateAlpha), Binding(2, kModulateDouble, kModulateAlpha)};
	m_Handle = Device().CreateSetTextures(2, bindings, true, false);
	ASSERT_TRUE(m_Handle.IsValid());
	// Starting at 1, stage 1's texture 102 goes on unit 1 (activate, enable, bind at index 2) and
	// stage 0's texture 101 is never bound; unit 0 is active again at the end.
	Device().ApplySetTextures(m_Handle, 1);
	const Calls calls = Take();
	ASSERT_FALSE(calls.empty());
	EXPECT_EQ("glActiveTexture(GL_TEXTURE1)", calls[0]);
	EXPECT_EQ("glBindTexture(GL_TEXTURE_2D, 102)", calls[2]);
	EXPECT_EQ("glActiveTexture(GL_TEXTURE0)", calls.back());
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBindTexture(GL_TEXTURE_2D, 101)"), 0);

	// Unit 0 has not seen these combiners yet; unit 1 has.
	Device().ApplySetTextures(m_Handle, 0);
	const Calls second = Take();
	// The combine mode is sent once, for unit 0; unit 1 already holds these combiners in its own
	// cache.
	EXPECT_EQ(1, std::count(second.begin(), second.end(), "glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE)"));
}

TEST_F(SetTexturesTest, SetsTheDeviceCannotRunAreRefused)
{
	const DuvaveViz::TextureBinding three[] = {Binding(1, kModulateDouble, kModulateAlpha), Binding(2, kModulateDouble, kModulateAlpha),
		Binding(3, kModulateDouble, kModulateAlpha)};
	// A three-stage set is refused.
	EXPECT_FALSE(Device().CreateSetTextures(3, three, true, false).IsValid());

	// Three-argument functions other than lerp.
	for (unsigned kind : {0x20U, 0x40U, 0x60U})
	{
		// Each of these combiner words is refused when the set is created.
		const DuvaveViz::TextureBinding advanced[] = {Binding(1, ((0x80U | kind) << 8) | (1U << 24), kModulateAlpha)};
		EXPECT_FALSE(Device().CreateSetTextures(1, advanced, true, false).IsValid()) << kind;
	}
	// A lerp runs; the alpha word is not checked.
	const DuvaveViz::TextureBinding lerp[] = {Binding(1, (0x81U << 8) | (1U << 24), 0xE0U << 8)};
	m_Handle = Device().CreateSetTextures(1, lerp, true, false);
	EXPECT_TRUE(m_Handle.IsValid());

	// A texture kind the device lacks.
	m_Scene.GetTexEnv(Name(2))->dimension = kTexDimCUBE;
	EXPECT_FALSE(Device().CreateSetTextures(2, three, true, false).IsValid());

	// An empty set is valid; deleting it makes the handle invalid, and none of these calls sends
	// anything to GL.
	SetTexturesHandle none = Device().CreateSetTextures(0, nullptr, false, false);
	ASSERT_TRUE(none.IsValid());
	Device().DeleteSetTextures(none);
	EXPECT_FALSE(none.IsValid());
	EXPECT_EQ(Calls(), Take());
}

// ---------------------------------------------------------------------------
// Frames and the one device

class RecordingShell : public GfxShellInterface
{
public:
	// Reports a 320 by 480 screen and opens only while m_Opens is true.
	bool OpenContext(int* width, int* height) override
	{
		*width = 320;
		*height = 480;
		return m_Opens;
	}
	// Counts presents and keeps a copy of the last statistics handed over.
	void PresentContext(const GfxDeviceStats& stats) override
	{
		++m_Presented;
		m_Stats = stats;
	}

	bool m_Opens = true;
	int m_Presented = 0;
	GfxDeviceStats m_Stats;
};

TEST_F(GfxDeviceGLESTest, PresentingHandsTheStatisticsToTheShellAndFreesTheFramesBlocks)
{
	RecordingShell shell;
	ScopedService<GfxShellInterface> installShell(&shell);
	// One texture change and one light change are counted; draw calls are written directly as 3.
	Device().SetTexture(0, 1, kTexDim2D);
	Device().EnableLight(0);
	Device().GetFrameStats().drawCalls = 3;
	// Freed after the present; a leak checker sees a block that is not.
	Device().FreeAfterPresent(malloc(64));
	// A null block is accepted as well.
	Device().FreeAfterPresent(nullptr);
	Device().PresentFrame();
	EXPECT_EQ(1, shell.m_Presented);
	EXPECT_EQ(1U, shell.m_Stats.textureChanges);
	EXPECT_EQ(1U, shell.m_Stats.lightChanges);
	EXPECT_EQ(3U, shell.m_Stats.drawCalls);
	// ResetFrame zeroes the frame counters, so the next frame starts from 0.
	Device().GetFrameStats().ResetFrame();
	EXPECT_EQ(0U, Device().GetFrameStats().textureChanges);
	// A block handed over and never presented is freed with the device.
	Device().FreeAfterPresent(malloc(16));
}

TEST_F(GfxDeviceGLESTest, TheDeviceIsCreatedOnlyOverAnOpenedScreen)
{
	// No global device exists before this test creates one.
	ASSERT_EQ(nullptr, GetGfxDevicePtr());
	RecordingShell shell;
	ScopedService<GfxShellInterface> installShell(&shell);
	// Before creation an idle device answers; it presents nothing.
	GetGfxDevice().SetBlending(kBlendSrcAlpha, kBlendOne);
	GetGfxDevice().PresentFrame();
	EXPECT_EQ(0, shell.m_Presented);

	// When the shell cannot open a context, initialization fails and leaves no device; the texture
	// unit count in the caps is 2 afterwards, and nothing was presented.
	shell.m_Opens = false;
	EXPECT_FALSE(InitializeGfxDevice());
	EXPECT_EQ(nullptr, GetGfxDevicePtr());
	EXPECT_EQ(2, gGraphicsCaps.maxTexUnits);
	EXPECT_EQ(0, shell.m_Presented);
}
}
