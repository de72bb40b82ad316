// Applying a shader pass through the shader library on Mesa's OpenGL ES
// (headless surface): a lit pass with an alpha test, fog and two texture
// stages whose material colour, alpha reference and constant colour are
// material properties, as a material draws it.
//
// - ApplyPass: the pass applied through the library (the render state with
//   every value evaluated through the current shader, then the texture
//   environments and combiners through the device), the same pass again and
//   two passes alternating.
// - DeviceCalls references: the same device calls made directly with the
//   values already known (no property look-ups, no texture environments but
//   the bind of each texture), so the ratio is what the library adds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

namespace
{
using DuvaveViz::FastPropertyName;

// "combine texture * primary DOUBLE" and "combine previous + texture".
const unsigned kModulateDouble = 0x02000000 | (1 << 16) | (1 << 8) | 3;
const unsigned kAdd = 0x01000000 | (0 << 16) | (2 << 8) | 1;

struct Library
{
	DuvaveViz::IntShader shader;
	std::unique_ptr<DuvaveViz::PropertySheet> material;
	DuvaveViz::Pass* passes[2];

	Library()
	{
		setenv("LP_NUM_THREADS", "1", 0);
		Service<GfxShellInterface>::Install(&GetShellScreen());
		Service<TextureBindingInterface>::Install(&DuvaveViz::GetPassTextureBindings());
		if (!InitializeGfxDevice())
		{
			fprintf(stderr, "no headless OpenGL ES 1.1 surface\n");
			exit(1);
		}
		DuvaveViz::InitDuvaveViz();
		material.reset(shader.MakeProperties());
		material->SetVector(FastPropertyName("_Color"), 1.0F, 0.5F, 0.25F, 1.0F);
		material->SetFloat(FastPropertyName("_Cutoff"), 0.5F);
		material->GetOrCreateTexEnvProperty(FastPropertyName("_MainTex")).texEnv->SetTextureInfo(1, 1, kTexDim2D);
		material->GetOrCreateTexEnvProperty(FastPropertyName("_Detail")).texEnv->SetTextureInfo(2, 2, kTexDim2D);
		material->GetTexEnv(FastPropertyName("_Detail"))->SetTextureScale(4.0F, 4.0F);
		shader.currentSheet = material.get();
		for (int i = 0; i < 2; ++i)
		{
			DuvaveViz::Pass* pass = new DuvaveViz::Pass();
			pass->lighting = true;
			pass->diffuse.SetVar("_Color");
			pass->ambient.SetVar("_Color");
			pass->alphaTest = kFuncGreater;
			pass->alphaRef.SetVar("_Cutoff");
			pass->fogMode = i == 0 ? kFogLinear : kFogExp;
			pass->cull = i == 0 ? kCullBack : kCullOff;
			pass->srcBlend = i == 0 ? kBlendOne : kBlendSrcAlpha;
			pass->dstBlend = i == 0 ? kBlendZero : kBlendOneMinusSrcAlpha;
			DuvaveViz::TextureBinding* base = new DuvaveViz::TextureBinding();
			base->textureName.Init("_MainTex");
			base->colorCombiner = kModulateDouble;
			DuvaveViz::TextureBinding* detail = new DuvaveViz::TextureBinding();
			detail->textureName.Init("_Detail");
			detail->colorCombiner = kAdd;
			detail->constantColor.SetVar("_Color");
			pass->SetTexEnvs({base, detail});
			DuvaveViz::currentShader = &shader;
			if (!pass->IsPassSupported())
			{
				fprintf(stderr, "the benchmark's pass cannot run\n");
				exit(1);
			}
			passes[i] = pass;
		}
	}
};

Library& GetLibrary()
{
	static Library library;
	DuvaveViz::currentShader = &library.shader;
	return library;
}

void BM_ApplyPass_Unchanged(benchmark::State& state)
{
	Library& library = GetLibrary();
	library.passes[0]->ApplyPass();
	for (auto _ : state)
		library.passes[0]->ApplyPass();
	glFinish();
}
BENCHMARK(BM_ApplyPass_Unchanged);

void BM_ApplyPass_Alternating(benchmark::State& state)
{
	Library& library = GetLibrary();
	int which = 0;
	for (auto _ : state)
	{
		library.passes[which]->ApplyPass();
		which ^= 1;
	}
	glFinish();
}
BENCHMARK(BM_ApplyPass_Alternating);

// What ApplyPass makes the device do, with every value known beforehand.
void DeviceCalls(GfxDevice& device, int which, const SetTexturesHandle& stages)
{
	static const float kColor[4] = {1.0F, 0.5F, 0.25F, 1.0F};
	static const float kBlack[4] = {0.0F, 0.0F, 0.0F, 1.0F};
	static const float kFogColor[4] = {0.0F, 0.0F, 0.0F, 0.0F};
	device.SetShaders(-1, -1, -1, -1);
	device.EnableFog(which == 0 ? kFogLinear : kFogExp, 0.0F, 1.0F, 1.0F, kFogColor);
	device.SetDepthParams(kDepthWriteApp, kFuncLEqual);
	device.SetPolygonOffset(0.0F, 0.0F);
	device.SetColorWriteMask(15);
	device.SetAlphaTest(kFuncGreater, 0.5F, false);
	device.SetCulling(which == 0 ? kCullBack : kCullOff);
	device.SetBlending(which == 0 ? kBlendOne : kBlendSrcAlpha, which == 0 ? kBlendZero : kBlendOneMinusSrcAlpha);
	device.SetLighting(true, false);
	device.SetColorMaterial(kColorMatOff);
	device.SetMaterial(kColor, kColor, kBlack, kBlack, 0.0F);
	device.SetColor(kBlack);
	device.SetBlendColor(kBlack);
	device.ApplySetTextures(stages, 0);
}

void BM_DeviceCalls_SamePass(benchmark::State& state)
{
	Library& library = GetLibrary();
	GfxDevice& device = GetGfxDevice();
	for (auto _ : state)
		DeviceCalls(device, 0, library.passes[0]->GetSetTextures());
	glFinish();
}
BENCHMARK(BM_DeviceCalls_SamePass);

void BM_DeviceCalls_AlternatingPasses(benchmark::State& state)
{
	Library& library = GetLibrary();
	GfxDevice& device = GetGfxDevice();
	int which = 0;
	for (auto _ : state)
	{
		DeviceCalls(device, which, library.passes[which]->GetSetTextures());
		which ^= 1;
	}
	glFinish();
}
BENCHMARK(BM_DeviceCalls_AlternatingPasses);
}
