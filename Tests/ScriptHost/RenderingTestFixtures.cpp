#include "Tests/ScriptHost/RenderingTestFixtures.h"

#include <memory>
#include <string>

#include <mono/metadata/loader.h>

#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/ShellPlayerGraphics.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Export/Generated/MonoMaterialPropertyBlock.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Tests/ScriptHost/ScriptTestFixtures.h"

namespace
{
// The camera's own answer for the ray through a screen point.
Ray ScreenPointToRay(MonoObject* camera, float x, float y)
{
	Camera* native = EngineObject<Camera>(camera);
	if (native == nullptr)
	{
		RaiseNullException(std::string());
		return Ray();
	}
	return native->ScreenPointToRay(Vector2f(x, y));
}

// A second holder of a script's property block (as a queued draw would be).
MonoMaterialPropertyBlock* gHeldBlock = nullptr;

void ReleaseHeldPropertyBlock()
{
	if (gHeldBlock != nullptr)
		gHeldBlock->Release();
	gHeldBlock = nullptr;
}

void HoldPropertyBlock(MonoObject* block)
{
	ReleaseHeldPropertyBlock();
	gHeldBlock = GetScriptPropertyBlock(block);
	if (gHeldBlock != nullptr)
		gHeldBlock->Retain();
}

// The held block's bytes of records, and its references; -1 without one.
int HeldPropertyBlockUsedSize()
{
	return gHeldBlock != nullptr ? gHeldBlock->GetBlock().GetUsedSize() : -1;
}

int HeldPropertyBlockReferences()
{
	return gHeldBlock != nullptr ? gHeldBlock->GetReferenceCount() : -1;
}

int LightChangeCount(MonoObject* light)
{
	Light* native = EngineObject<Light>(light);
	return native != nullptr ? native->GetChangeCount() : -1;
}

// Whether the renderer is to be drawn at all (its own visible flag).
MonoBoolean RendererShown(MonoObject* renderer)
{
	Renderer* native = EngineObject<Renderer>(renderer);
	return native != nullptr && native->GetVisible();
}

// Whether the world particle collider tells scripts of its collisions (a
// setting scripts cannot reach).
void SetParticleCollisionMessages(MonoObject* collider, MonoBoolean send)
{
	if (WorldParticleCollider* native = EngineObject<WorldParticleCollider>(collider))
		native->SetSendCollisionMessage(send != 0);
}

// The particle emitters' generators back at the state a fresh process
// starts from, so that a test's particles do not depend on the tests that
// ran before it.
void ResetParticleRandom()
{
	for (int stream = 0; stream < kParticleRandomStreamCount; ++stream)
		GetParticleRand(static_cast<ParticleRandomStream>(stream)).SetSeed(0);
}

// One pixel of the headless surface (bottom-left origin) as 0..1 floats;
// alpha -1 when it cannot be read.
ColorRGBAf ReadScreenPixel(int x, int y)
{
	// In the screen's own coordinates, as a screenshot reads them (upright
	// in landscape too).
	Image image;
	if (!GetShellPlayerGraphics().CaptureScreenshot(x, y, 1, 1, image))
		return ColorRGBAf(0.0F, 0.0F, 0.0F, -1.0F);
	const UInt8* pixel = image.GetRowPtr(0);
	if (image.GetFormat() == kTexFormatRGB565)
	{
		const unsigned stored = pixel[0] | (pixel[1] << 8);
		return ColorRGBAf(((stored >> 11) & 31) / 31.0F, ((stored >> 5) & 63) / 63.0F, (stored & 31) / 31.0F, 1.0F);
	}
	return ColorRGBAf(pixel[0] / 255.0F, pixel[1] / 255.0F, pixel[2] / 255.0F, pixel[3] / 255.0F);
}

// How many of GL's lights are switched on.
int EnabledGLLights()
{
	GLint count = 0;
	glGetIntegerv(GL_MAX_LIGHTS, &count);
	int enabled = 0;
	for (GLint i = 0; i < count; ++i)
		enabled += glIsEnabled(GL_LIGHT0 + static_cast<GLenum>(i)) ? 1 : 0;
	return enabled;
}

// GL's light-model ambient colour.
ColorRGBAf GLAmbient()
{
	GLfloat ambient[4] = {};
	glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
	return ColorRGBAf(ambient[0], ambient[1], ambient[2], ambient[3]);
}

// The GL calls of the running player, recorded as text and then made: the
// device draws through a table whose every entry hands its call to a
// recorder and then to the table the device had, which it gets back at the
// end of the recording.
std::unique_ptr<GLESRecorder> gGLRecorder;
GLESFunctions gRecordedGL;

void BeginGLRecording()
{
	GfxDevice& device = GetGfxDevice();
	if (gGLRecorder != nullptr)
		device.SetGL(gRecordedGL);
	gRecordedGL = device.GetGL();
	gGLRecorder.reset(new GLESRecorder());
	GLESFunctions recording;
	// The recorder first: its queries write their made-up answers, which the
	// real call then overwrites.
#define VORLAN_GLES_RECORD_AND_CALL(name) \
	recording.name = [](auto... arguments) -> decltype(auto) { \
		gGLRecorder->Table().name(arguments...); \
		return gRecordedGL.name(arguments...); \
	};
	VORLAN_GLES_FUNCTIONS(VORLAN_GLES_RECORD_AND_CALL)
#undef VORLAN_GLES_RECORD_AND_CALL
	device.SetGL(recording);
}

// Gives the device its table back; the calls recorded, one a line (none
// without a recording).
std::string StopGLRecording()
{
	std::string text;
	if (gGLRecorder == nullptr)
		return text;
	GetGfxDevice().SetGL(gRecordedGL);
	for (const std::string& call : gGLRecorder->Calls())
		text += call + "\n";
	gGLRecorder.reset();
	return text;
}

MonoString* EndGLRecording()
{
	return MonoStringNew(StopGLRecording());
}

void Add(const char* method, const void* function)
{
	mono_add_internal_call((std::string("VorlanTests.Native::") + method).c_str(), function);
}
}

void RegisterRenderingTestFixtures()
{
	Add("ScreenPointToRay", reinterpret_cast<const void*>(&ScreenPointToRay));
	Add("HoldPropertyBlock", reinterpret_cast<const void*>(&HoldPropertyBlock));
	Add("HeldPropertyBlockUsedSize", reinterpret_cast<const void*>(&HeldPropertyBlockUsedSize));
	Add("HeldPropertyBlockReferences", reinterpret_cast<const void*>(&HeldPropertyBlockReferences));
	Add("ReleaseHeldPropertyBlock", reinterpret_cast<const void*>(&ReleaseHeldPropertyBlock));
	Add("LightChangeCount", reinterpret_cast<const void*>(&LightChangeCount));
	Add("ReadScreenPixel", reinterpret_cast<const void*>(&ReadScreenPixel));
	Add("RendererShown", reinterpret_cast<const void*>(&RendererShown));
	Add("SetParticleCollisionMessages", reinterpret_cast<const void*>(&SetParticleCollisionMessages));
	Add("ResetParticleRandom", reinterpret_cast<const void*>(&ResetParticleRandom));
	Add("EnabledGLLights", reinterpret_cast<const void*>(&EnabledGLLights));
	Add("GLAmbient", reinterpret_cast<const void*>(&GLAmbient));
	Add("BeginGLRecording", reinterpret_cast<const void*>(&BeginGLRecording));
	Add("EndGLRecording", reinterpret_cast<const void*>(&EndGLRecording));
}

void ShutdownRenderingTestFixtures()
{
	ReleaseHeldPropertyBlock();
	StopGLRecording();
}
