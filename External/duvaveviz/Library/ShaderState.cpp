/*
 * Builds, checks and applies the fixed-function render state of one shader level. A state starts
 * from Reset's defaults or as a copy of an enclosing level, then gathers tags, channel bindings
 * and GPU programs through the Add methods. IsShaderStateSupported checks it against the device's
 * capabilities, and ApplyShaderState pushes it to the device. Tag maps order their keys with
 * compare_string_insensitive, so keys that differ only in case count as one key. Program pointers
 * are shared between a state and its copies, and a state never deletes them.
 */
#include "External/duvaveviz/Library/ShaderState.h"

#include "External/duvaveviz/Library/Program.h"
#include "External/duvaveviz/Library/SubProgram.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
// Compares the shared prefix one character at a time after upper-casing. "Queue" and "QUEUE" are
// therefore not less than each other in either direction, and a map treats them as one key. When
// the prefix matches, the shorter string sorts first, so "ab" comes before "ABC".
bool compare_string_insensitive::operator()(const std::string& a, const std::string& b) const
{
	const size_t count = a.size() < b.size() ? a.size() : b.size();
	for (size_t i = 0; i < count; ++i)
	{
		const unsigned char ca = static_cast<unsigned char>(ToUpper(a[i]));
		const unsigned char cb = static_cast<unsigned char>(ToUpper(b[i]));
		if (ca != cb)
			return ca < cb;
	}
	// Equal sizes give false here, which is what makes keys that differ only in case equivalent
	// rather than ordered.
	return a.size() < b.size();
}

// hasUnsupportedProgram has to be set here because Reset never touches it; Reset fills every other
// field.
ShaderState::ShaderState()
	: vertexProgram(nullptr)
	, fragmentProgram(nullptr)
	, hasUnsupportedProgram(false)
{
	Reset();
}

// name is left out of this list, so every copy starts unnamed. Both program pointers are copied as
// they are, so the copy and the original point to the same programs.
ShaderState::ShaderState(const ShaderState& other)
	: zTest(other.zTest)
	, alphaTest(other.alphaTest)
	, alphaRef(other.alphaRef)
	, shininess(other.shininess)
	, cull(other.cull)
	, zWrite(other.zWrite)
	, lighting(other.lighting)
	, alphaToMask(other.alphaToMask)
	, srcBlend(other.srcBlend)
	, dstBlend(other.dstBlend)
	, colorMask(other.colorMask)
	, color(other.color)
	, blendColor(other.blendColor)
	, diffuse(other.diffuse)
	, ambient(other.ambient)
	, specular(other.specular)
	, emission(other.emission)
	, shadeModel(other.shadeModel)
	, separateSpecular(other.separateSpecular)
	, fogStart(other.fogStart)
	, fogEnd(other.fogEnd)
	, fogDensity(other.fogDensity)
	, fogModeValue(other.fogModeValue)
	, fogColor(other.fogColor)
	, fogMode(other.fogMode)
	, offsetFactor(other.offsetFactor)
	, offsetUnits(other.offsetUnits)
	, channels(other.channels)
	, vertexProgram(other.vertexProgram)
	, fragmentProgram(other.fragmentProgram)
	, tags(other.tags)
	, colorMaterial(other.colorMaterial)
	, lod(other.lod)
	, hasUnsupportedProgram(other.hasUnsupportedProgram)
{
}

// The name, tags, channels and the unsupported mark survive, but both program pointers are
// dropped.
void ShaderState::Reset()
{
	zTest = kFuncLEqual;
	alphaTest = kFuncDisabled;
	alphaRef.SetVal(0.0F);
	shininess.SetVal(0.0F);
	cull = kCullBack;
	zWrite = kDepthWriteApp;
	lighting = false;
	alphaToMask = false;
	srcBlend = kBlendOne;
	dstBlend = kBlendZero;
	colorMask = 15;
	color.set(0.0F, 0.0F, 0.0F, 1.0F);
	blendColor.set(0.0F, 0.0F, 0.0F, 1.0F);
	diffuse.set(0.0F, 0.0F, 0.0F, 1.0F);
	ambient.set(0.0F, 0.0F, 0.0F, 1.0F);
	specular.set(0.0F, 0.0F, 0.0F, 1.0F);
	emission.set(0.0F, 0.0F, 0.0F, 1.0F);
	shadeModel = 0;
	separateSpecular = false;
	fogStart.SetVal(0.0F);
	fogEnd.SetVal(1.0F);
	fogDensity.SetVal(1.0F);
	fogModeValue.SetVal(0.0F);
	fogColor.set(0.0F, 0.0F, 0.0F, 0.0F);
	fogMode = kFogOff;
	offsetFactor.SetVal(0.0F);
	offsetUnits.SetVal(0.0F);
	vertexProgram = nullptr;
	fragmentProgram = nullptr;
	colorMaterial = kColorMatOff;
	lod = 0;
}

void ShaderState::SetName(const std::string& newName)
{
	name = ToUpper(newName);
}

void ShaderState::AddTags(const ShaderTagMap& newTags)
{
	tags.insert(newTags.begin(), newTags.end());
}

void ShaderState::AddChannels(const ChannelAssigns& newChannels)
{
	channels.MergeWith(newChannels);
}

// A program whose requested types include both bits fills both slots, and a later program of the
// same kind replaces the earlier pointer. The unsupported mark is set before the type check, so
// even a program that requests no types marks the state. Nothing in this class clears the mark
// again.
void ShaderState::AddProgram(Program* program)
{
	if (program == nullptr)
		return;
	if (!program->IsSupported())
		hasUnsupportedProgram = true;
	const int types = program->GetRequestedTypes();
	if (types & kShaderVertex)
		vertexProgram = program;
	if (types & kShaderFragment)
		fragmentProgram = program;
	if (types != 0)
		program->CollectChannelsAndShadows(channels);
}

// A mask of 0 asks for nothing and returns true; a mask of 3 needs both programs.
bool ShaderState::HasProgram(int mask) const
{
	if ((mask & kShaderVertex) && vertexProgram == nullptr)
		return false;
	if ((mask & kShaderFragment) && fragmentProgram == nullptr)
		return false;
	return true;
}

void ShaderState::CollectChannels(ChannelAssigns& out, bool& needsRenderTexture)
{
	(void)needsRenderTexture;
	out.MergeWith(channels);
}

int ShaderState::GetSupportsShadows() const
{
	int shadows = 0;
	if (vertexProgram != nullptr)
		shadows |= vertexProgram->GetShadowSupport();
	if (fragmentProgram != nullptr)
		shadows |= fragmentProgram->GetShadowSupport();
	return shadows;
}

// The checks run in this order: the sticky mark, each program's current support, constant blend
// factors, then the square blend factors.
bool ShaderState::IsShaderStateSupported() const
{
	if (hasUnsupportedProgram)
		return false;
	if ((vertexProgram != nullptr && !vertexProgram->IsSupported()) || (fragmentProgram != nullptr && !fragmentProgram->IsSupported()))
		return false;
	// Every BlendMode from kBlendConstantColor through kBlendOneMinusConstantAlpha counts as
	// constant, so this test depends on those enumerators being contiguous.
	const auto isConstantFactor = [](BlendMode mode) { return mode >= kBlendConstantColor && mode <= kBlendOneMinusConstantAlpha; };
	if ((isConstantFactor(srcBlend) || isConstantFactor(dstBlend)) && !gGraphicsCaps.hasBlendColor)
		return false;
	// A source factor that reads the source colour, or a destination factor that reads the
	// destination colour, needs hasBlendSquare. A source of kBlendDstColor with a destination of
	// kBlendSrcColor needs neither capability.
	if (srcBlend == kBlendSrcColor || srcBlend == kBlendOneMinusSrcColor || dstBlend == kBlendDstColor || dstBlend == kBlendOneMinusDstColor)
		return gGraphicsCaps.hasBlendSquare;
	return true;
}

// Sends the programs, then fog, depth, offset, mask, alpha test, culling, blending, lighting, the
// material, and last the colour and blend colour; the tests rely on fog coming first and the
// colour last. Every value is evaluated now, so a property-bound field follows the sheet's current
// value.
bool ShaderState::ApplyShaderState()
{
	GfxDevice& device = GetGfxDevice();

	SubProgram* vertexSub = vertexProgram != nullptr ? vertexProgram->GetSubProgram(kShaderVertex) : nullptr;
	SubProgram* fragmentSub = fragmentProgram != nullptr ? fragmentProgram->GetSubProgram(kShaderFragment) : nullptr;
	// A missing program is -1 in both its kind and its handle, so the device
	// has nothing to refuse.
	device.SetShaders(vertexSub != nullptr ? vertexSub->GetProgramTypes() : -1, vertexSub != nullptr ? 0 : -1,
		fragmentSub != nullptr ? fragmentSub->GetProgramTypes() : -1, fragmentSub != nullptr ? 0 : -1);
	if (vertexSub != nullptr)
		vertexSub->ApplySubProgram();
	if (fragmentSub != nullptr)
		fragmentSub->ApplySubProgram();

	// A fogMode of -1 defers to fogModeValue, truncated toward zero. A value of 2.0 selects mode
	// 2, while 7.0 or -1.0 falls outside kFogOff..kFogExp2 and turns fog off.
	int mode = fogMode;
	if (mode == -1)
	{
		mode = static_cast<int>(fogModeValue.ToFloat());
		if (mode < kFogOff || mode > kFogExp2)
			mode = kFogOff;
	}
	if (mode == kFogOff)
		device.DisableFog();
	else
	{
		float fogColorValue[4];
		fogColor.get(fogColorValue);
		device.EnableFog(static_cast<FogMode>(mode), fogStart.ToFloat(), fogEnd.ToFloat(), fogDensity.ToFloat(), fogColorValue);
	}

	device.SetDepthParams(zWrite, zTest);
	device.SetPolygonOffset(offsetFactor.ToFloat(), offsetUnits.ToFloat());
	device.SetColorWriteMask(colorMask);
	device.SetAlphaTest(alphaTest, alphaRef.ToFloat(), alphaToMask);
	device.SetCulling(cull);
	device.SetBlending(srcBlend, dstBlend);
	device.SetLighting(lighting, separateSpecular);
	device.SetColorMaterial(colorMaterial);
	// The material is sent only when lighting is on or a vertex program is bound.
	if (lighting || vertexProgram != nullptr)
	{
		float ambientValue[4];
		float diffuseValue[4];
		float specularValue[4];
		float emissionValue[4];
		ambient.get(ambientValue);
		diffuse.get(diffuseValue);
		specular.get(specularValue);
		emission.get(emissionValue);
		device.SetMaterial(ambientValue, diffuseValue, specularValue, emissionValue, shininess.ToFloat());
	}
	float value[4];
	color.get(value);
	device.SetColor(value);
	blendColor.get(value);
	device.SetBlendColor(value);
	return true;
}

// Only the material colours and shininess are copied; lighting, colorMaterial and fog stay as they
// were in to.
void CopyMaterialVals(const ShaderState& from, ShaderState& to)
{
	to.ambient = from.ambient;
	to.diffuse = from.diffuse;
	to.specular = from.specular;
	to.emission = from.emission;
	to.shininess = from.shininess;
}

// fogModeValue travels along with fogMode, so a mode of -1 keeps the property it reads.
void CopyFogVals(const ShaderState& from, ShaderState& to)
{
	to.fogColor = from.fogColor;
	to.fogMode = from.fogMode;
	to.fogModeValue = from.fogModeValue;
	to.fogDensity = from.fogDensity;
	to.fogStart = from.fogStart;
	to.fogEnd = from.fogEnd;
}
}
