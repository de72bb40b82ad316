// The graphics device's state cache on Mesa's OpenGL ES (headless surface):
// setting the whole fixed-function state of one pass, as a shader pass
// applies it before each draw (fog, depth, colour mask, alpha test, culling,
// blending, lighting, colour material, material, ambient, normalisation, and
// two texture stages with their combiners: about 25 cached values).
//
// - Unchanged: the same pass again; the cache lets only what it cannot know
//   through (the constant colours of the stages, and the two material
//   colours that colour material may have overwritten).
// - AllChanged: two passes that differ in every value, alternating.
// - RawGL references: the GL calls of the all-changed case issued directly
//   to GL, for the same pass every time and for the alternating passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/TextureBinding.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

namespace
{
struct PassState
{
	FogMode fog;
	float fogStart, fogEnd, fogDensity;
	float fogColor[4];
	DepthWriteMode depthWrite;
	CompareFunction depthTest;
	int colorMask;
	CompareFunction alphaTest;
	float alphaRef;
	CullMode cull;
	BlendMode src, dst;
	bool lighting;
	ColorMaterialMode colorMaterial;
	float ambient[4], diffuse[4], specular[4], emission[4];
	float shininess;
	float sceneAmbient[4];
	NormalizationMode normalization;
	DuvaveViz::TextureBinding stages[2];
	unsigned textures[2];
};

// "combine primary * texture DOUBLE" and "combine previous + texture".
const unsigned kModulateDouble = 0x02000000 | (3 << 16) | (1 << 8) | 1;
const unsigned kAdd = 0x01000000 | (0 << 16) | (2 << 8) | 1;

PassState MakePass(bool second)
{
	PassState p = {};
	const float a = second ? 0.75F : 0.25F;
	p.fog = second ? kFogExp2 : kFogLinear;
	p.fogStart = second ? 5.0F : 1.0F;
	p.fogEnd = second ? 80.0F : 40.0F;
	p.fogDensity = a;
	for (int i = 0; i < 4; ++i)
	{
		p.fogColor[i] = a;
		p.ambient[i] = a * 0.5F;
		p.diffuse[i] = a;
		p.specular[i] = a * 0.25F;
		p.emission[i] = a * 0.125F;
		p.sceneAmbient[i] = a * 0.2F;
	}
	p.depthWrite = second ? kDepthWriteOff : kDepthWriteOn;
	p.depthTest = second ? kFuncLess : kFuncLEqual;
	p.colorMask = second ? 7 : 15;
	p.alphaTest = second ? kFuncGEqual : kFuncGreater;
	p.alphaRef = a;
	p.cull = second ? kCullFront : kCullBack;
	p.src = second ? kBlendOne : kBlendSrcAlpha;
	p.dst = second ? kBlendOne : kBlendOneMinusSrcAlpha;
	p.lighting = !second;
	p.colorMaterial = second ? kColorMatAmbientAndDiffuse : kColorMatOff;
	p.shininess = a;
	p.normalization = second ? kNormalizationRescale : kNormalizationNormalize;
	for (int unit = 0; unit < 2; ++unit)
	{
		DuvaveViz::TextureBinding& stage = p.stages[unit];
		char name[32];
		snprintf(name, sizeof(name), "_BenchTexture%d%d", second ? 1 : 0, unit);
		stage.textureName.Init(name);
		stage.colorCombiner = (unit == 0) != second ? kModulateDouble : kAdd;
		stage.alphaCombiner = (unit == 0) != second ? kAdd : kModulateDouble;
		stage.constantColor.set(a, a, a, 1.0F);
		p.textures[unit] = 1 + unit + (second ? 2 : 0);
	}
	return p;
}

// The stages' texture properties, each bound to its pass's texture.
DuvaveViz::GlobalPropertySheet gScene;

void BindPassTextures(const PassState& p)
{
	for (int unit = 0; unit < 2; ++unit)
		gScene.GetOrCreateTexEnvProperty(p.stages[unit].textureName).texEnv->SetTextureInfo(0, static_cast<int>(p.textures[unit]), kTexDim2D);
}

void SetPassOnDevice(GfxDevice& device, const PassState& p, const SetTexturesHandle& stages)
{
	device.EnableFog(p.fog, p.fogStart, p.fogEnd, p.fogDensity, p.fogColor);
	device.SetDepthParams(p.depthWrite, p.depthTest);
	device.SetColorWriteMask(p.colorMask);
	device.SetAlphaTest(p.alphaTest, p.alphaRef, false);
	device.SetCulling(p.cull);
	device.SetBlending(p.src, p.dst);
	device.SetLighting(p.lighting, false);
	device.SetColorMaterial(p.colorMaterial);
	device.SetMaterial(p.ambient, p.diffuse, p.specular, p.emission, p.shininess);
	device.SetAmbient(p.sceneAmbient);
	device.SetNormalization(p.normalization);
	device.ApplySetTextures(stages, 0);
}

void Toggle(GLenum cap, bool on)
{
	if (on)
		glEnable(cap);
	else
		glDisable(cap);
}

// The GL calls the device makes when every value of the pass differs.
void SetPassRaw(const PassState& p)
{
	static const GLenum kFunctions[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
	glFogx(GL_FOG_MODE, p.fog == kFogLinear ? GL_LINEAR : p.fog == kFogExp ? GL_EXP : GL_EXP2);
	glEnable(GL_FOG);
	glFogf(GL_FOG_START, p.fogStart);
	glFogf(GL_FOG_END, p.fogEnd);
	glFogf(GL_FOG_DENSITY, p.fogDensity);
	glFogfv(GL_FOG_COLOR, p.fogColor);
	glDepthFunc(kFunctions[p.depthTest]);
	glEnable(GL_DEPTH_TEST);
	glDepthMask(p.depthWrite == kDepthWriteOn ? GL_TRUE : GL_FALSE);
	glColorMask((p.colorMask & 8) != 0, (p.colorMask & 4) != 0, (p.colorMask & 2) != 0, (p.colorMask & 1) != 0);
	glAlphaFunc(kFunctions[p.alphaTest], p.alphaRef);
	glEnable(GL_ALPHA_TEST);
	glCullFace(p.cull == kCullFront ? GL_FRONT : GL_BACK);
	glEnable(GL_CULL_FACE);
	glBlendFunc(p.src == kBlendOne ? GL_ONE : GL_SRC_ALPHA, p.dst == kBlendOne ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
	glEnable(GL_BLEND);
	Toggle(GL_LIGHTING, p.lighting);
	Toggle(GL_COLOR_MATERIAL, p.colorMaterial != kColorMatOff);
	glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, p.ambient);
	glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p.diffuse);
	glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, p.specular);
	glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, p.emission);
	glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, p.shininess * 128.0F);
	glLightModelfv(GL_LIGHT_MODEL_AMBIENT, p.sceneAmbient);
	Toggle(GL_NORMALIZE, p.normalization == kNormalizationNormalize);
	Toggle(GL_RESCALE_NORMAL, p.normalization == kNormalizationRescale);
	const GLESFunctions& gl = GetSystemGLESFunctions();
	for (int unit = 0; unit < 2; ++unit)
	{
		glActiveTexture(GL_TEXTURE0 + unit);
		glBindTexture(GL_TEXTURE_2D, p.textures[unit]);
		float constantColor[4];
		p.stages[unit].constantColor.get(constantColor);
		glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constantColor);
		ApplyRGBCombiner(gl, p.stages[unit].colorCombiner);
		ApplyAlphaCombiner(gl, p.stages[unit].alphaCombiner);
	}
	glActiveTexture(GL_TEXTURE0);
}

// The headless screen and the device, once for the program.
GfxDevice& Device()
{
	static GfxDevice* device = [] {
		setenv("LP_NUM_THREADS", "1", 0);
		Service<GfxShellInterface>::Install(&GetShellScreen());
		Service<TextureBindingInterface>::Install(&DuvaveViz::GetPassTextureBindings());
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &gScene);
		if (!InitializeGfxDevice())
		{
			fprintf(stderr, "no headless OpenGL ES 1.1 surface\n");
			exit(1);
		}
		return GetGfxDevicePtr();
	}();
	return *device;
}

struct Passes
{
	PassState passes[2] = {MakePass(false), MakePass(true)};
	SetTexturesHandle stages[2];
	Passes()
	{
		for (int i = 0; i < 2; ++i)
		{
			BindPassTextures(passes[i]);
			stages[i] = Device().CreateSetTextures(2, passes[i].stages, true, false);
		}
	}
	~Passes()
	{
		for (SetTexturesHandle& handle : stages)
			Device().DeleteSetTextures(handle);
	}
};

void BM_FullPassState_Unchanged(benchmark::State& state)
{
	GfxDevice& device = Device();
	Passes passes;
	SetPassOnDevice(device, passes.passes[0], passes.stages[0]);
	for (auto _ : state)
		SetPassOnDevice(device, passes.passes[0], passes.stages[0]);
	glFinish();
}
BENCHMARK(BM_FullPassState_Unchanged);

void BM_FullPassState_AllChanged(benchmark::State& state)
{
	GfxDevice& device = Device();
	Passes passes;
	int which = 0;
	for (auto _ : state)
	{
		SetPassOnDevice(device, passes.passes[which], passes.stages[which]);
		which ^= 1;
	}
	glFinish();
}
BENCHMARK(BM_FullPassState_AllChanged);

void BM_RawGL_SamePass(benchmark::State& state)
{
	Device();
	const PassState pass = MakePass(false);
	for (auto _ : state)
		SetPassRaw(pass);
	glFinish();
	// The device's cache no longer matches GL.
	Device().InvalidateState();
}
BENCHMARK(BM_RawGL_SamePass);

void BM_RawGL_AlternatingPasses(benchmark::State& state)
{
	Device();
	const PassState passes[2] = {MakePass(false), MakePass(true)};
	int which = 0;
	for (auto _ : state)
	{
		SetPassRaw(passes[which]);
		which ^= 1;
	}
	glFinish();
	Device().InvalidateState();
}
BENCHMARK(BM_RawGL_AlternatingPasses);
}
