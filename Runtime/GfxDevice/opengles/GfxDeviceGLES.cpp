// The graphics device over OpenGL ES 1.1 (GfxDevice.h) and its state cache
// (DeviceStateGL.h).
#include "Runtime/GfxDevice/GfxDevice.h"

#include <stdlib.h>
#include <string.h>

#include "External/duvaveviz/Library/TextureBinding.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGL.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// CompareFunction to GL; entry 0 is never sent (0 switches the test off).
const GLenum s_GLDepthMode[kFuncCount] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Alpha and depth tests share one CompareFunction-to-GL table, so neither ever sends index 0, the
// disabled function.
const GLenum* const s_GLAlphaMode = s_GLDepthMode;
// DepthWriteMode 0 and 1; mode 2 reads the device's app value.
const int kZWriteMode[2] = {0, 1};
// BlendMode to GL factor; -1: constant-colour factors, not available. 15
// and 16 are the device's app factors.
const int kBlendMode[kBlendAppSrc] = {
	GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
	GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA, -1, -1, -1, -1};
// Stored as GLfixed because the modes are passed through glFogx.
const GLfixed s_GLFogModes[kFogModeCount] = {GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2};
// Minification filters of mipmapped textures, by TextureFilterMode.
const GLint s_GLESMinFilters[kTexFilterCount] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
// TextureWrapMode to GL; -1 not available.
const GLint s_GLESWrapModes[kTexWrapModeCount] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, -1, -1, -1};

// Unknown markers: while a cached value holds one, any call with a different value misses the
// cache and reaches GL.
const float kUnknownFloat = -1.0F;
// Kept apart from -1, which SetLight uses for "no spot". The first non-spot call after an
// invalidation therefore still sends its cutoff.
const float kUnknownSpotAngle = -1000.0F;
const float kUnknownBias = 1000000.0F;
const unsigned kUnknownCombiner = 0xFFFFFFFFU;
const float kZeroColor[4] = {0.0F, 0.0F, 0.0F, 0.0F};
// Column-major identity; it is also the matrix every texture unit starts from.
const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void SetUnknown(float* values, int count)
{
	for (int i = 0; i < count; ++i)
		values[i] = kUnknownFloat;
}

bool SameColor(const float* a, const float* b)
{
	return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

void CopyColor(float* to, const float* from)
{
	memcpy(to, from, 4 * sizeof(float));
}

GLboolean GLBool(bool value)
{
	return value ? GL_TRUE : GL_FALSE;
}

// The device made by InitializeGfxDevice or installed by SetGfxDevice. It is null before that and
// again after DestroyGfxDevice.
GfxDevice* gDevice = nullptr;
}

// ---------------------------------------------------------------------------
// The cache

void TextureUnitStateGLES::Invalidate()
{
	// Marks the unit unknown, so the next SetTexture binds again. texID is signed 64-bit, so -1
	// can never equal an unsigned texture name widened to SInt64. The matrix goes back to
	// identity, not to an unknown value, because BeforeDrawCall loads it whatever it holds.
	texID = -1;
	rgbCombiner = kUnknownCombiner;
	alphaCombiner = kUnknownCombiner;
	texGen = -1;
	memcpy(matrix, kIdentityMatrix, sizeof(matrix));
	bias = kUnknownBias;
	enabled = -1;
}

DeviceStateGL::DeviceStateGL()
{
	// The winding flags, viewport and scissor rectangle are set only here. Invalidate leaves them
	// alone, so they survive InvalidateState.
	appBackfaceMode = false;
	userBackfaceMode = false;
	invertProjectionMatrix = false;
	memset(viewport, 0, sizeof(viewport));
	memset(scissorRect, 0, sizeof(scissorRect));
	Invalidate();
}

void DeviceStateGL::Invalidate()
{
	// Sets each cached render state to -1 or another unknown marker, so the next call of every
	// setter differs from the cache and reaches GL.
	depthFunc = -1;
	depthWrite = -1;
	blending = -1;
	srcBlend = -1;
	dstBlend = -1;
	alphaFunc = -1;
	alphaValue = kUnknownFloat;
	alphaToMask = -1;
	culling = -1;
	normalization = -1;
	scissor = -1;
	lighting = -1;
	SetUnknown(matDiffuse, 4);
	SetUnknown(matAmbient, 4);
	SetUnknown(matSpecular, 4);
	SetUnknown(matEmission, 4);
	SetUnknown(ambient, 4);
	shininess = kUnknownFloat;
	colorMaterial = -1;
	// Fog is the exception: it is cached as off with density 0, and InvalidateState then makes
	// that true in GL. Right after an invalidation, DisableFog therefore sends nothing.
	fogMode = kFogOff;
	SetUnknown(fogColor, 4);
	fogStart = kUnknownFloat;
	fogEnd = kUnknownFloat;
	fogDensity = 0.0F;
	colorWriteMask = -1;
	activeTextureUnit = -1;
	for (TextureUnitStateGLES& unit : textures)
		unit.Invalidate();
	for (LightStateGLES& light : lights)
	{
		light.enabled = -1;
		light.quadAtten = kUnknownFloat;
		light.spotAngle = kUnknownSpotAngle;
	}
}

// An invalid name changes nothing. A valid one updates every slot among the first count that
// carries it, so duplicate slots all get the value.
void ScaleOffsetShaderParams::SetValue(DuvaveViz::FastPropertyName name, const float value[4])
{
	if (!name.IsValid())
		return;
	for (int i = 0; i < count; ++i)
	{
		if (slots[i].name == name)
			slots[i].value.Set(value[0], value[1], value[2], value[3]);
	}
}

// ---------------------------------------------------------------------------
// Creation and frame

GfxDevice::GfxDevice(const GLESFunctions& gl)
	: m_GLTable(new GLESFunctions(gl))
	, m_GL(*m_GLTable)
	, m_State(new DeviceStateGL())
	, m_AppSrcBlend(GL_ONE)
	, m_AppDstBlend(GL_ZERO)
{
	// InvalidateState clears this again and also sends the GL calls that bring GL in line with the
	// cache. Creating a device therefore already issues GL calls.
	memset(m_TexEnvCache, 0, sizeof(m_TexEnvCache));
	InvalidateState();
	m_Stats.ResetFrame();
}

// Blocks still waiting for a present are freed here, so none outlives the device.
GfxDevice::~GfxDevice()
{
	for (void* block : m_BuffersToFree)
		free(block);
}

// Only replaces the functions used by later calls; the state cache is kept as it is.
void GfxDevice::SetGL(const GLESFunctions& gl)
{
	m_GL = gl;
}

void GfxDevice::PresentFrame()
{
	// Blocks handed to FreeAfterPresent are freed only after the shell has presented the frame.
	Service<GfxShellInterface>::Get().PresentContext(m_Stats);
	for (void* block : m_BuffersToFree)
		free(block);
	m_BuffersToFree.clear();
}

void GfxDevice::FreeAfterPresent(void* block)
{
	// A null block is ignored.
	if (block != nullptr)
		m_BuffersToFree.push_back(block);
}

VBO* GfxDevice::CreateVBO()
{
	return new GLESVBO();
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
	delete vbo;
}

DynamicVBO& GfxDevice::GetDynamicVBO()
{
	// Created on first use and kept for the device's lifetime.
	if (m_DynamicVBO == nullptr)
		m_DynamicVBO.reset(new DynamicGLESVBO(*this));
	return *m_DynamicVBO;
}

void GfxDevice::InvalidateState()
{
	m_State->Invalidate();
	memset(m_TexEnvCache, 0, sizeof(m_TexEnvCache));
	// Besides resetting the cache, this sets GL state that no setter changes (the hint and the
	// one-sided light model). It also matches GL's fog to the cache: density 0 and fog disabled.
	m_GL.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	m_GL.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0F);
	m_GL.glFogf(GL_FOG_DENSITY, 0.0F);
	m_GL.glDisable(GL_FOG);
	// Invalidate does not reset the winding flags, so the current front face is sent again from
	// them.
	ApplyFrontFace();
}

// ---------------------------------------------------------------------------
// Render state

void GfxDevice::SetDepthParams(DepthWriteMode write, CompareFunction test)
{
	// Depth test and depth write are cached separately, so changing one sends nothing for the
	// other.
	AssertOrReturn(test >= 0 && test < kFuncCount && write >= 0 && write < kDepthWriteCount);
	DeviceStateGL& state = *m_State;
	if (test != state.depthFunc)
	{
		if (test == kFuncDisabled)
			m_GL.glDisable(GL_DEPTH_TEST);
		else
		{
			m_GL.glDepthFunc(s_GLDepthMode[test]);
			m_GL.glEnable(GL_DEPTH_TEST);
		}
		state.depthFunc = test;
	}
	// kDepthWriteApp reads m_AppDepthWrite when this call runs. Example: with the app value false
	// and a cache of 1, this sends glDepthMask(GL_FALSE) and caches 0.
	const int depthWrite = write == kDepthWriteApp ? (m_AppDepthWrite ? 1 : 0) : kZWriteMode[write];
	if (depthWrite != state.depthWrite)
	{
		m_GL.glDepthMask(GLBool(depthWrite != 0));
		state.depthWrite = depthWrite;
	}
}

void GfxDevice::SetAppDepthWriteMode(bool write)
{
	// Only stored; it reaches GL through the next SetDepthParams call with kDepthWriteApp.
	m_AppDepthWrite = write;
}

void GfxDevice::SetAppBlendModes(BlendMode src, BlendMode dst)
{
	AssertOrReturn(src >= 0 && src < kBlendCount && dst >= 0 && dst < kBlendCount);
	// Read before either is rewritten, so that (16, 15) swaps them.
	const int appSrc = m_AppSrcBlend;
	const int appDst = m_AppDstBlend;
	// Example: with stored factors (GL_ONE, GL_ZERO), passing (kBlendAppDst, kBlendAppSrc) stores
	// (GL_ZERO, GL_ONE).
	const auto factor = [&](BlendMode mode) { return mode == kBlendAppSrc ? appSrc : mode == kBlendAppDst ? appDst : kBlendMode[mode]; };
	// What is stored is a GL factor, or -1 for a constant-colour mode. Nothing reaches GL until
	// SetBlending.
	m_AppSrcBlend = factor(src);
	m_AppDstBlend = factor(dst);
}

void GfxDevice::SetBlending(BlendMode src, BlendMode dst)
{
	AssertOrReturn(src >= 0 && src < kBlendCount && dst >= 0 && dst < kBlendCount);
	// App modes resolve to the stored factors. Right after construction, (kBlendAppSrc,
	// kBlendAppDst) gives (GL_ONE, GL_ZERO).
	const auto factor = [&](BlendMode mode) { return mode == kBlendAppSrc ? m_AppSrcBlend : mode == kBlendAppDst ? m_AppDstBlend : kBlendMode[mode]; };
	const int glSrc = factor(src);
	const int glDst = factor(dst);
	// If either factor is -1, the error is logged and the blend state is left as it was.
	if (glSrc == -1 || glDst == -1)
	{
		ErrorString("Blend mode with constant color/alpha are not supported by OpenGLES!");
		return;
	}
	DeviceStateGL& state = *m_State;
	// (GL_ONE, GL_ZERO) writes the source unchanged, so blending is switched off and the cached
	// factors are kept. A later call with those same factors then sends only glEnable.
	if (glSrc == GL_ONE && glDst == GL_ZERO)
	{
		if (state.blending != 0)
		{
			m_GL.glDisable(GL_BLEND);
			state.blending = 0;
		}
		return;
	}
	if (glSrc != state.srcBlend || glDst != state.dstBlend)
	{
		m_GL.glBlendFunc(glSrc, glDst);
		state.srcBlend = glSrc;
		state.dstBlend = glDst;
	}
	if (state.blending != 1)
	{
		m_GL.glEnable(GL_BLEND);
		state.blending = 1;
	}
}

void GfxDevice::SetAlphaTest(CompareFunction func, float ref, bool alphaToMask)
{
	AssertOrReturn(func >= 0 && func < kFuncCount);
	DeviceStateGL& state = *m_State;
	// Function and reference are cached together, so a new reference alone resends glAlphaFunc and
	// glEnable. With the disabled function only glDisable is sent, but the reference is still
	// cached.
	if (func != state.alphaFunc || ref != state.alphaValue)
	{
		if (func == kFuncDisabled)
			m_GL.glDisable(GL_ALPHA_TEST);
		else
		{
			m_GL.glAlphaFunc(s_GLAlphaMode[func], ref);
			m_GL.glEnable(GL_ALPHA_TEST);
		}
		state.alphaFunc = func;
		state.alphaValue = ref;
	}
	const int toMask = alphaToMask ? 1 : 0;
	// Without the capability the cache is not updated, so every later call tests again and sends
	// nothing.
	if (toMask != state.alphaToMask && gGraphicsCaps.hasAlphaToCoverage)
	{
		if (alphaToMask)
			m_GL.glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
		else
			m_GL.glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
		state.alphaToMask = toMask;
	}
}

void GfxDevice::SetCulling(CullMode cull)
{
	DeviceStateGL& state = *m_State;
	if (cull == state.culling)
		return;
	switch (cull)
	{
	case kCullOff:
		m_GL.glDisable(GL_CULL_FACE);
		break;
	case kCullFront:
		m_GL.glCullFace(GL_FRONT);
		m_GL.glEnable(GL_CULL_FACE);
		break;
	case kCullBack:
		m_GL.glCullFace(GL_BACK);
		m_GL.glEnable(GL_CULL_FACE);
		break;
	// Any other value sends nothing but is still cached.
	default:
		break;
	}
	state.culling = cull;
}

void GfxDevice::SetColorWriteMask(int mask)
{
	DeviceStateGL& state = *m_State;
	if (mask == state.colorWriteMask)
		return;
	// Bits 8, 4, 2 and 1 are red, green, blue and alpha. Mask 9 writes only red and alpha; 15
	// writes all four.
	m_GL.glColorMask(GLBool(mask & 8), GLBool(mask & 4), GLBool(mask & 2), GLBool(mask & 1));
	state.colorWriteMask = mask;
}

void GfxDevice::SetNormalization(NormalizationMode mode)
{
	DeviceStateGL& state = *m_State;
	if (mode == state.normalization)
		return;
	switch (mode)
	{
	case kNormalizationNone:
		m_GL.glDisable(GL_NORMALIZE);
		m_GL.glDisable(GL_RESCALE_NORMAL);
		break;
	case kNormalizationRescale:
		m_GL.glDisable(GL_NORMALIZE);
		m_GL.glEnable(GL_RESCALE_NORMAL);
		break;
	case kNormalizationNormalize:
		m_GL.glEnable(GL_NORMALIZE);
		m_GL.glDisable(GL_RESCALE_NORMAL);
		break;
	// An unknown mode asserts and leaves the cache untouched.
	default:
		AssertString("Unknown normalization mode");
		return;
	}
	state.normalization = mode;
}

void GfxDevice::SetLighting(bool on, bool separateSpecular)
{
	(void)separateSpecular;
	// separateSpecular is ignored; only the lighting switch is cached.
	DeviceStateGL& state = *m_State;
	const int lighting = on ? 1 : 0;
	if (lighting == state.lighting)
		return;
	if (on)
		m_GL.glEnable(GL_LIGHTING);
	else
		m_GL.glDisable(GL_LIGHTING);
	state.lighting = lighting;
}

void GfxDevice::SetColorMaterial(ColorMaterialMode mode)
{
	DeviceStateGL& state = *m_State;
	if (mode == state.colorMaterial)
		return;
	// Other tracking modes log an error but still switch colour material on, and are cached as
	// requested.
	if (mode != kColorMatOff && mode != kColorMatAmbientAndDiffuse)
		ErrorString("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
	if (mode != kColorMatOff)
		m_GL.glEnable(GL_COLOR_MATERIAL);
	else
		m_GL.glDisable(GL_COLOR_MATERIAL);
	state.colorMaterial = mode;
}

void GfxDevice::SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emission, float shininess)
{
	DeviceStateGL& state = *m_State;
	const struct
	{
		GLenum name;
		const float* value;
		float* cached;
	} colors[] = {
		{GL_AMBIENT, ambient, state.matAmbient},
		{GL_DIFFUSE, diffuse, state.matDiffuse},
		{GL_SPECULAR, specular, state.matSpecular},
		{GL_EMISSION, emission, state.matEmission},
	};
	for (const auto& color : colors)
	{
		// Each colour is sent, for both faces, only when it differs from the cache.
		if (!SameColor(color.value, color.cached))
		{
			m_GL.glMaterialfv(GL_FRONT_AND_BACK, color.name, color.value);
			CopyColor(color.cached, color.value);
		}
	}
	if (shininess != state.shininess)
	{
		// Shininess arrives as 0..1 and GL takes 0..128: 0.5 sends 64, and 2.0 is clamped to 1 and
		// sends 128. The cache keeps the unclamped value, so 2.0 followed by 3.0 sends 128 twice.
		const float clamped = shininess < 0.0F ? 0.0F : shininess > 1.0F ? 1.0F : shininess;
		m_GL.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, clamped * 128.0F);
		state.shininess = shininess;
	}

	// Vertex colours overwrite the material colours that colour material
	// tracks, so the cache no longer knows them. OpenGL ES tracks ambient and
	// diffuse in every colour-material mode (the other modes are applied as
	// ambient-and-diffuse), so those two are always forgotten.
	SetUnknown(state.matAmbient, 4);
	SetUnknown(state.matDiffuse, 4);
	// Specular or emission is forgotten as well when colour material is in that mode.
	if (state.colorMaterial == kColorMatSpecular)
		SetUnknown(state.matSpecular, 4);
	else if (state.colorMaterial == kColorMatEmission)
		SetUnknown(state.matEmission, 4);
}

void GfxDevice::SetAmbient(const float* rgba)
{
	DeviceStateGL& state = *m_State;
	if (SameColor(rgba, state.ambient))
		return;
	m_GL.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
	CopyColor(state.ambient, rgba);
}

void GfxDevice::SetColor(const float* rgba)
{
	// Not cached: the colour is sent on every call.
	m_GL.glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void GfxDevice::SetScissor(bool on)
{
	DeviceStateGL& state = *m_State;
	const int scissor = on ? 1 : 0;
	if (scissor == state.scissor)
		return;
	if (on)
		m_GL.glEnable(GL_SCISSOR_TEST);
	else
		m_GL.glDisable(GL_SCISSOR_TEST);
	state.scissor = scissor;
}

void GfxDevice::SetScissorRect(int x, int y, int width, int height)
{
	int* rect = m_State->scissorRect;
	rect[0] = x;
	rect[1] = y;
	rect[2] = width;
	rect[3] = height;
	// Cached for reference only; it is always sent, without comparing.
	m_GL.glScissor(x, y, width, height);
}

void GfxDevice::SetViewport(int x, int y, int width, int height)
{
	int* viewport = m_State->viewport;
	viewport[0] = x;
	viewport[1] = y;
	viewport[2] = width;
	viewport[3] = height;
	// Always sent. The stored copy is what GetViewport returns.
	m_GL.glViewport(x, y, width, height);
}

void GfxDevice::GetViewport(int out[4]) const
{
	memcpy(out, m_State->viewport, 4 * sizeof(int));
}

void GfxDevice::EnableFog(FogMode mode, float start, float end, float density, const float* color)
{
	AssertOrReturn(mode >= 0 && mode < kFogModeCount);
	DeviceStateGL& state = *m_State;
	// Fog is enabled only when the mode changes. After DisableFog the cached mode is off, so the
	// next EnableFog enables it again. Start, end, density and colour are each cached separately.
	if (mode != state.fogMode)
	{
		m_GL.glFogx(GL_FOG_MODE, s_GLFogModes[mode]);
		m_GL.glEnable(GL_FOG);
		state.fogMode = mode;
	}
	if (start != state.fogStart)
	{
		m_GL.glFogf(GL_FOG_START, start);
		state.fogStart = start;
	}
	if (end != state.fogEnd)
	{
		m_GL.glFogf(GL_FOG_END, end);
		state.fogEnd = end;
	}
	if (density != state.fogDensity)
	{
		m_GL.glFogf(GL_FOG_DENSITY, density);
		state.fogDensity = density;
	}
	if (!SameColor(color, state.fogColor))
	{
		m_GL.glFogfv(GL_FOG_COLOR, color);
		CopyColor(state.fogColor, color);
	}
}

void GfxDevice::DisableFog()
{
	DeviceStateGL& state = *m_State;
	if (state.fogMode == kFogOff)
		return;
	// Density 0 is sent before disabling. Because the cache then holds 0, the next EnableFog
	// resends the real density.
	m_GL.glFogf(GL_FOG_DENSITY, 0.0F);
	m_GL.glDisable(GL_FOG);
	state.fogMode = kFogOff;
	state.fogDensity = 0.0F;
}

void GfxDevice::ApplyFrontFace()
{
	const DeviceStateGL& state = *m_State;
	const bool sameBackface = state.appBackfaceMode == state.userBackfaceMode;
	// Each flag flips the winding once. With all three false this is GL_CW. With only the app flag
	// set it is GL_CCW. With the app flag and invert both set it is GL_CW again.
	m_GL.glFrontFace(sameBackface != state.invertProjectionMatrix ? GL_CW : GL_CCW);
}

void GfxDevice::SetAppBackfaceMode(bool backface)
{
	// An unchanged value sends nothing; any change resends the winding.
	if (backface == m_State->appBackfaceMode)
		return;
	m_State->appBackfaceMode = backface;
	ApplyFrontFace();
}

void GfxDevice::SetUserBackfaceMode(bool backface)
{
	if (backface == m_State->userBackfaceMode)
		return;
	m_State->userBackfaceMode = backface;
	ApplyFrontFace();
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
	if (invert == m_State->invertProjectionMatrix)
		return;
	m_State->invertProjectionMatrix = invert;
	ApplyFrontFace();
}

bool GfxDevice::GetInvertProjectionMatrix() const
{
	return m_State->invertProjectionMatrix;
}

void GfxDevice::Clear(bool color, bool depth, const float* rgba, float z)
{
	GLbitfield bits = 0;
	if (color)
	{
		// Colour writes and depth writes are switched on first, through the cache, so the clear is
		// not masked and later setters see the change. As a side effect, the depth test becomes
		// less-or-equal.
		SetColorWriteMask(15);
		bits |= GL_COLOR_BUFFER_BIT;
	}
	if (depth)
	{
		SetDepthParams(kDepthWriteOn, kFuncLEqual);
		bits |= GL_DEPTH_BUFFER_BIT;
	}
	// Clear colour and depth are always sent, even for buffers not being cleared. With neither
	// flag set, glClear gets 0.
	m_GL.glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
	m_GL.glClearDepthf(z);
	m_GL.glClear(bits);
}

void GfxDevice::SetShaders(int vertexKind, int vertexProgram, int fragmentKind, int fragmentProgram)
{
	(void)vertexKind, (void)fragmentKind;
	// -1 for both programs means no shaders. Anything else only logs an error, and fixed function
	// stays in use.
	if (vertexProgram != -1 || fragmentProgram != -1)
		ErrorString("Shaders are not supported by OpenGLES!");
}

// ---------------------------------------------------------------------------
// Matrices

void GfxDevice::SetMatrix(const float* matrix)
{
	// The matrix calls act on whichever GL matrix mode is current; the methods below leave
	// model-view current.
	m_GL.glLoadMatrixf(matrix);
}

void GfxDevice::MultMatrix(const float* matrix)
{
	m_GL.glMultMatrixf(matrix);
}

void GfxDevice::GetMatrix(float* out) const
{
	// The result is whatever the GL table writes; the device keeps no copy.
	m_GL.glGetFloatv(GL_MODELVIEW_MATRIX, out);
}

void GfxDevice::PushMatrix()
{
	m_GL.glPushMatrix();
}

void GfxDevice::PopMatrix()
{
	m_GL.glPopMatrix();
}

void GfxDevice::SetIdentityMatrix()
{
	m_GL.glLoadIdentity();
}

void GfxDevice::PushMVPMatrices()
{
	// Both stacks are pushed and model-view is left current, as PopMVPMatrices expects.
	m_GL.glMatrixMode(GL_PROJECTION);
	m_GL.glPushMatrix();
	m_GL.glMatrixMode(GL_MODELVIEW);
	m_GL.glPushMatrix();
}

void GfxDevice::PopMVPMatrices()
{
	// Pops model-view first, in the mode PushMVPMatrices left current, then projection, and ends
	// in model-view again.
	m_GL.glPopMatrix();
	m_GL.glMatrixMode(GL_PROJECTION);
	m_GL.glPopMatrix();
	m_GL.glMatrixMode(GL_MODELVIEW);
}

void GfxDevice::SetProjectionMatrix(const float* matrix, bool unused)
{
	(void)unused;
	m_GL.glMatrixMode(GL_PROJECTION);
	if (m_State->invertProjectionMatrix)
	{
		float flipped[16];
		memcpy(flipped, matrix, sizeof(flipped));
		// When inverted, elements 5 and 13 are negated, the y scale and y offset of the
		// column-major matrix, and the screen orientation is not applied.
		flipped[5] = -flipped[5];
		flipped[13] = -flipped[13];
		m_GL.glLoadMatrixf(flipped);
	}
	else if (GetScreenManager().IsVertical())
		m_GL.glLoadMatrixf(matrix);
	else
	{
		// When the screen is not vertical, the loaded projection is a -90 degree rotation about z
		// times the given matrix.
		m_GL.glLoadIdentity();
		m_GL.glRotatef(-90.0F, 0.0F, 0.0F, 1.0F);
		m_GL.glMultMatrixf(matrix);
	}
	m_GL.glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------------------
// Lights

void GfxDevice::SetLight(int light, const GfxVertexLight& data, bool unused)
{
	(void)unused;
	AssertOrReturn(light >= 0 && light < kMaxLights);
	const GLenum glLight = GL_LIGHT0 + light;
	// A w of 0 marks a directional light. Its vector is negated for GL, so (0, -1, 0) becomes (0,
	// 1, 0).
	if (data.position.w != 0.0F)
		m_GL.glLightfv(glLight, GL_POSITION, data.position.GetPtr());
	else
	{
		// GL wants the direction towards the light.
		const float towards[4] = {-data.position.x, -data.position.y, -data.position.z, 0.0F};
		m_GL.glLightfv(glLight, GL_POSITION, towards);
	}
	// A spotAngle of -1 marks a light that is not a spot, and no direction is sent for it.
	if (data.spotAngle != -1.0F)
		m_GL.glLightfv(glLight, GL_SPOT_DIRECTION, data.spotDirection.GetPtr());
	// Position, direction and colours are sent on every call; only attenuation and spot values are
	// cached per light.
	m_GL.glLightfv(glLight, GL_DIFFUSE, data.color.GetPtr());
	m_GL.glLightfv(glLight, GL_SPECULAR, data.color.GetPtr());
	m_GL.glLightfv(glLight, GL_AMBIENT, kZeroColor);

	LightStateGLES& state = m_State->lights[light];
	if (data.quadAtten != state.quadAtten)
	{
		// Constant attenuation 1 is sent with every quadratic change; it is not cached on its own.
		m_GL.glLightf(glLight, GL_CONSTANT_ATTENUATION, 1.0F);
		m_GL.glLightf(glLight, GL_QUADRATIC_ATTENUATION, data.quadAtten);
		state.quadAtten = data.quadAtten;
	}
	if (data.spotAngle != state.spotAngle)
	{
		if (data.spotAngle == -1.0F)
			m_GL.glLightf(glLight, GL_SPOT_CUTOFF, 180.0F);
		else
		{
			// The angle is halved into the cutoff, and the exponent falls as the angle grows: 60
			// gives cutoff 30 and exponent 12; 90 gives cutoff 45 and exponent 9.
			m_GL.glLightf(glLight, GL_SPOT_CUTOFF, data.spotAngle * 0.5F);
			m_GL.glLightf(glLight, GL_SPOT_EXPONENT, 18.0F - data.spotAngle * 0.1F);
		}
		state.spotAngle = data.spotAngle;
	}
}

void GfxDevice::EnableLight(int light)
{
	AssertOrReturn(light >= 0 && light < kMaxLights);
	LightStateGLES& state = m_State->lights[light];
	// A repeat only counts in the stats. After an invalidation enabled is -1, so the first call
	// always sends.
	if (state.enabled == 1)
	{
		++m_Stats.redundantLightCalls;
		return;
	}
	m_GL.glEnable(GL_LIGHT0 + light);
	state.enabled = 1;
	++m_Stats.lightChanges;
}

void GfxDevice::DisableLight(int light)
{
	AssertOrReturn(light >= 0 && light < kMaxLights);
	LightStateGLES& state = m_State->lights[light];
	if (state.enabled == 0)
	{
		++m_Stats.redundantLightCalls;
		return;
	}
	// The diffuse colour is zeroed before the light is switched off. The next SetLight sends the
	// real colour again.
	m_GL.glLightfv(GL_LIGHT0 + light, GL_DIFFUSE, kZeroColor);
	m_GL.glDisable(GL_LIGHT0 + light);
	state.enabled = 0;
	++m_Stats.lightChanges;
}

// ---------------------------------------------------------------------------
// Texture units and textures

void GfxDevice::ActivateTextureUnit(int unit)
{
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits);
	if (unit == m_State->activeTextureUnit)
		return;
	// The assert keeps unit below kMaxTextureUnits, so GL_TEXTURE0 + unit is a consecutive unit
	// name.
	m_GL.glActiveTexture(GL_TEXTURE0 + unit);
	m_State->activeTextureUnit = unit;
}

void GfxDevice::SetTexture(int unit, unsigned tex, TextureDimension dimension, bool unused)
{
	(void)dimension, (void)unused;
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits);
	TextureUnitStateGLES& state = m_State->textures[unit];
	// The unit is made active either way: the caller goes on to set the
	// texture's parameters or to upload into it.
	ActivateTextureUnit(unit);
	// The comparison cannot match the -1 of an invalidated unit. A disabled unit that holds the
	// same name is enabled and bound again.
	if (state.enabled == 1 && state.texID == static_cast<SInt64>(tex))
	{
		++m_Stats.redundantTextureCalls;
		return;
	}
	// Every texture is bound as 2D: OpenGL ES has no other kind.
	m_GL.glEnable(GL_TEXTURE_2D);
	m_GL.glBindTexture(GL_TEXTURE_2D, tex);
	state.enabled = 1;
	state.texID = tex;
	++m_Stats.textureChanges;
}

void GfxDevice::ClearTexture(int unit)
{
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits);
	TextureUnitStateGLES& state = m_State->textures[unit];
	// A unit in the unknown state (-1) is still disabled in GL; only a known 0 is skipped.
	if (state.enabled == 0)
	{
		++m_Stats.redundantTextureCalls;
		return;
	}
	ActivateTextureUnit(unit);
	m_GL.glDisable(GL_TEXTURE_2D);
	m_TexEnvCache[unit][0] = 0;
	state.enabled = 0;
	++m_Stats.textureChanges;
}

void GfxDevice::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode mode, bool identity, const float* matrix,
	DuvaveViz::FastPropertyName scaleOffsetName, const float* scaleOffset)
{
	(void)dimension;
	// A matrix must be given unless identity is asked for.
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits && (identity || matrix != nullptr));
	TextureUnitStateGLES& state = m_State->textures[unit];
	// Only stored; BeforeDrawCall loads it into the unit's texture matrix at the next draw.
	state.texGen = mode;
	memcpy(state.matrix, identity ? kIdentityMatrix : matrix, sizeof(state.matrix));
	// SetValue ignores an invalid name, so the scale/offset is dropped in that case.
	if (scaleOffset != nullptr)
		m_ScaleOffsetParams.SetValue(scaleOffsetName, scaleOffset);
}

void GfxDevice::SetTextureBias(int unit, float bias)
{
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits);
	TextureUnitStateGLES& state = m_State->textures[unit];
	if (bias == state.bias)
		return;
	// The bias belongs to the unit, so it goes to that unit.
	ActivateTextureUnit(unit);
	m_GL.glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
	state.bias = bias;
}

void GfxDevice::SetTextureParams(unsigned tex, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, bool hasMipMap)
{
	// Binds the texture on unit 0 through the cache, so the parameter calls below act on it. Unit
	// 0 stays active with the texture bound.
	SetTexture(0, tex, dimension);

	if (gGraphicsCaps.hasAnisoFilter)
	{
		// Clamped to 1..maxAnisoLevel: with a maximum of 16, 0 sends 1, 8 sends 8 and 32 sends 16.
		int level = anisoLevel < gGraphicsCaps.maxAnisoLevel ? anisoLevel : gGraphicsCaps.maxAnisoLevel;
		// GL refuses anisotropy below 1.
		if (level < 1)
			level = 1;
		m_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(level));
	}

	// Settings come from data files: values outside the tables are treated
	// like the modes this device lacks.
	GLint glWrap = wrap >= 0 && wrap < kTexWrapModeCount ? s_GLESWrapModes[wrap] : -1;
	// Unsupported or unknown wrap modes fall back to clamp after the error; S and T always get the
	// same mode.
	if (glWrap == -1)
	{
		ErrorString("Wrap mode not supported by OpenGLES!");
		glWrap = GL_CLAMP_TO_EDGE;
	}
	m_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
	m_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);

	// Out-of-range filters become bilinear. So does trilinear on a texture with no mip levels,
	// since a trilinear min filter needs them.
	if (filter < 0 || filter >= kTexFilterCount)
		filter = kTexFilterBilinear;
	if (!hasMipMap && filter == kTexFilterTrilinear)
		filter = kTexFilterBilinear;
	// Magnification offers only nearest and linear, so bilinear and trilinear both send GL_LINEAR.
	m_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR);
	// With mipmaps the table picks the min filter by filter index; for example, index 1 sends
	// GL_LINEAR_MIPMAP_NEAREST.
	if (hasMipMap)
		m_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s_GLESMinFilters[filter]);
	else
		m_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR);
}

void GfxDevice::SetTextureBorder(unsigned tex, TextureDimension dimension, const float* color)
{
	(void)tex, (void)dimension, (void)color;
	ErrorString("Texture borders are not supported by OpenGLES!");
}

void GfxDevice::DeleteTexture(unsigned tex)
{
	const GLuint name = tex;
	m_GL.glDeleteTextures(1, &name);
	// Every unit that held the name is reset to unknown, so if GL hands the name out again,
	// SetTexture still binds it.
	for (TextureUnitStateGLES& unit : m_State->textures)
	{
		if (unit.texID == static_cast<SInt64>(tex))
			unit.Invalidate();
	}
}

bool GfxDevice::IsTextureCreated(unsigned tex) const
{
	// Asks GL each time; nothing is cached.
	return m_GL.glIsTexture(tex) != GL_FALSE;
}

void GfxDevice::UploadTexture2D(unsigned tex, TextureDimension dimension, const UInt8* data, int width, int height, TextureFormat format, int mipCount, bool reupload, int skipLevels)
{
	UploadTexture2DGLES(*this, tex, dimension, data, width, height, format, mipCount, reupload, skipLevels);
}

void GfxDevice::UploadTextureCube(unsigned tex, const UInt8* data, int faceDataSize, int size, TextureFormat format, int mipCount, bool reupload)
{
	(void)tex, (void)data, (void)faceDataSize, (void)size, (void)format, (void)mipCount, (void)reupload;
	// Only reports an error; nothing is uploaded.
	ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDevice::UploadTexture3D(unsigned tex, const UInt8* data, int width, int height, int depth, TextureFormat format, int mipCount, bool reupload)
{
	(void)tex, (void)data, (void)width, (void)height, (void)depth, (void)format, (void)mipCount, (void)reupload;
	ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDevice::UploadTextureRect(unsigned tex, const UInt8* data, int width, int height, TextureFormat format, bool reupload)
{
	UploadTextureRectGLES(tex, data, width, height, format, reupload);
}

bool GfxDevice::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
{
	(void)image, (void)left, (void)bottom, (void)width, (void)height, (void)destX, (void)destY;
	// Always false; no pixels are read back.
	return false;
}

SetTexturesHandle GfxDevice::CreateSetTextures(int count, const DuvaveViz::TextureBinding* bindings, bool hasVaryingColor, bool separateSpecular)
{
	(void)hasVaryingColor, (void)separateSpecular;
	// Only the bindings are kept; both flags are ignored.
	return SetTexturesHandle(TextureCombinersGLES::Create(count, bindings));
}

void GfxDevice::DeleteSetTextures(SetTexturesHandle& handle)
{
	delete static_cast<TextureCombinersGLES*>(handle.GetObject());
	// Reset after the delete, so the handle no longer holds the freed object.
	handle.Reset();
}

void GfxDevice::ApplySetTextures(const SetTexturesHandle& handle, int firstUnit)
{
	AssertOrReturn(handle.IsValid() && firstUnit >= 0);
	const TextureCombinersGLES& combiners = *static_cast<const TextureCombinersGLES*>(handle.GetObject());
	TextureBindingInterface& textures = Service<TextureBindingInterface>::Get();
	// Units run up to the smaller of the hardware count and kMaxTextureUnits. With 2 hardware
	// units and 3 bindings, only units 0 and 1 are set.
	const int unitCount = gGraphicsCaps.maxTexUnits < kMaxTextureUnits ? gGraphicsCaps.maxTexUnits : kMaxTextureUnits;
	int unit = firstUnit;
	// Bindings are indexed by unit number, starting at firstUnit.
	for (; unit < unitCount && unit < combiners.count; ++unit)
	{
		const DuvaveViz::TextureBinding& binding = combiners.bindings[unit];
		float constantColor[4];
		textures.ApplyTexture(binding, unit, constantColor);
		// The environment leaves the unit active; the colour and the
		// combiners below belong to it.
		ActivateTextureUnit(unit);
		m_GL.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constantColor);
		TextureUnitStateGLES& state = m_State->textures[unit];
		ApplyCombinerGLES(m_GL, state.rgbCombiner, state.alphaCombiner, binding.colorCombiner, binding.alphaCombiner);
	}
	// Units past the last binding are cleared, so textures from earlier calls do not stay on.
	for (; unit < unitCount; ++unit)
		ClearTexture(unit);
	// Ends with unit 0 active, whichever unit was set last.
	ActivateTextureUnit(0);
}

void GfxDevice::BeforeDrawCall()
{
	float modelView[16];
	bool haveModelView = false;
	// Model-view is read at most once per draw, and only if some unit is enabled. It is prefilled
	// with identity so that it is defined even if the query writes nothing.
	const auto readModelView = [&]() {
		if (!haveModelView)
		{
			memcpy(modelView, kIdentityMatrix, sizeof(modelView));
			m_GL.glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
			haveModelView = true;
		}
	};

	for (int unit = 0; unit < kMaxTextureUnits; ++unit)
	{
		const TextureUnitStateGLES& state = m_State->textures[unit];
		if (state.enabled != 1)
			continue;
		readModelView();
		ActivateTextureUnit(unit);
		// The texture matrix loaded next belongs to the active unit, which is why the unit is
		// activated first.
		m_GL.glMatrixMode(GL_TEXTURE);
		switch (state.texGen)
		{
		case kTexGenSphereMap:
		{
			// The normals fed as coordinates are turned to eye space and
			// mapped from -1..1 to 0..1; z is dropped.
			const float sphere[16] = {0.5F, 0, 0, 0, 0, 0.5F, 0, 0, 0, 0, 0, 0, 0.5F, 0.5F, 0, 1};
			float rotation[16];
			memcpy(rotation, modelView, sizeof(rotation));
			// Elements 12 to 14 hold the translation; zeroing them leaves only the rotation to act
			// on the normals.
			rotation[12] = rotation[13] = rotation[14] = 0.0F;
			m_GL.glLoadMatrixf(sphere);
			// The texture matrix becomes sphere times rotation: a normal is rotated first, then
			// its x and y are scaled by 0.5 and offset by 0.5, so -1 maps to 0 and 1 maps to 1.
			m_GL.glMultMatrixf(rotation);
			break;
		}
		case kTexGenEyeLinear:
			// Positions fed as coordinates are taken to eye space first.
			m_GL.glLoadMatrixf(state.matrix);
			// The texture matrix becomes the unit's matrix times model-view.
			m_GL.glMultMatrixf(modelView);
			break;
		case kTexGenCubeReflect:
		case kTexGenCubeNormal:
			// Cube modes get the identity after the error.
			m_GL.glLoadIdentity();
			ErrorString("TexGen cube modes are not supported by OpenGLES!");
			break;
		default: // none, object linear
			m_GL.glLoadMatrixf(state.matrix);
			break;
		}
	}
	// Model-view is current again on return, and the last enabled unit stays active.
	m_GL.glMatrixMode(GL_MODELVIEW);
}

bool GfxDevice::IsPositionRequiredForTexGen(int unit) const
{
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits, false);
	const int mode = m_State->textures[unit].texGen;
	// Object-linear and eye-linear feed positions as coordinates, and sphere map feeds normals;
	// the other modes need neither.
	return mode == kTexGenObject || mode == kTexGenEyeLinear;
}

bool GfxDevice::IsNormalRequiredForTexGen(int unit) const
{
	AssertOrReturn(unit >= 0 && unit < kMaxTextureUnits, false);
	return m_State->textures[unit].texGen == kTexGenSphereMap;
}

// ---------------------------------------------------------------------------
// The one device

bool InitializeGfxDevice()
{
	// A second call while a device exists changes nothing and succeeds.
	if (gDevice != nullptr)
		return true;
	gGraphicsCaps.InitGLES();
	int width = 0;
	int height = 0;
	// If the context fails to open, no device is made and gDevice stays null.
	if (!Service<GfxShellInterface>::Get().OpenContext(&width, &height))
		return false;
	Service<PlayerGraphicsInterface>::Get().SetWindowRect(Rectf(0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)), Rectf());
	// Built over the system GL functions; its constructor already sends the initial GL state.
	gDevice = new GfxDevice(GetSystemGLESFunctions());
	// The shell set the viewport to the whole surface; the device's copy of
	// it starts the same.
	gDevice->SetViewport(0, 0, width, height);
	return true;
}

GfxDevice& GetGfxDevice()
{
	if (gDevice != nullptr)
		return *gDevice;
	// Sets no GL state and presents nothing.
	class IdleGfxDevice : public GfxDevice
	{
	public:
		// With no device, callers get one shared idle device over the null GL table. It is not
		// gDevice, so GetGfxDevicePtr still returns null. Because its PresentFrame does nothing,
		// blocks handed to its FreeAfterPresent are freed only when it is destroyed.
		IdleGfxDevice() : GfxDevice(GetNullGLESFunctions()) {}
		void PresentFrame() override {}
	};
	// Made on first use and kept until the program exits.
	static IdleGfxDevice idleDevice;
	return idleDevice;
}

GfxDevice* GetGfxDevicePtr()
{
	return gDevice;
}

void DestroyGfxDevice()
{
	delete gDevice;
	gDevice = nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
	// Installing the current device again does nothing, so it is not deleted. Otherwise the old
	// device is deleted and the new one is owned from here on.
	if (device == gDevice)
		return;
	delete gDevice;
	gDevice = device;
}
