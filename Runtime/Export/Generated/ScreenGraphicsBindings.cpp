// The native side of the internal calls of VorlanEngine.Screen,
// QualitySettings, GL and Graphics: the screen and the quality levels,
// device state set from scripts (immediate drawing, matrices, viewport,
// clears), and meshes drawn at once or queued for the next render.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <mono/metadata/appdomain.h>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Export/Generated/MonoMaterialPropertyBlock.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"

// The resolution list below is stored into the managed Resolution array by a raw element copy, and
// the current resolution goes back to scripts by value, so the native type must stay exactly 12
// bytes and copyable bit by bit to match the managed layout.
static_assert(sizeof(ScreenManager::Resolution) == 12 && std::is_trivially_copyable_v<ScreenManager::Resolution>);

// ---------------------------------------------------------------------------
// Screen

int Screen_Get_Custom_PropWidth()
{
	return GetScreenManager().GetWidth();
}

int Screen_Get_Custom_PropHeight()
{
	return GetScreenManager().GetHeight();
}

ScreenManager::Resolution Screen_Get_Custom_PropCurrentResolution()
{
	return GetScreenManager().GetCurrentResolution();
}

MonoArray* Screen_Get_Custom_PropResolutions()
{
	// A copy of the manager's list; an empty list gives a managed array of length zero, not null.
	const std::vector<ScreenManager::Resolution> resolutions = GetScreenManager().GetResolutions(0);
	MonoClass* klass = GetMonoManager().GetBuiltinMonoClass("Resolution");
	// Without the builtin Resolution class no array can be typed, so scripts get null.
	if (klass == nullptr)
		return nullptr;
	MonoArray* array = mono_array_new(mono_domain_get(), klass, resolutions.size());
	// Each element is written by value at the same index, so the managed order is the manager's
	// order.
	for (size_t i = 0; i < resolutions.size(); ++i)
		mono_array_set(array, ScreenManager::Resolution, i, resolutions[i]);
	return array;
}

void Screen_CUSTOM_SetResolution(int width, int height, MonoBoolean fullScreen, int preferredRefreshRate)
{
	// Any nonzero byte from the script counts as true.
	GetScreenManager().SetResolution(width, height, fullScreen != 0, preferredRefreshRate);
}

MonoBoolean Screen_Get_Custom_PropShowCursor()
{
	return GetScreenManager().GetShowCursor();
}

void Screen_Set_Custom_PropShowCursor(MonoBoolean value)
{
	GetScreenManager().SetShowCursor(value != 0);
}

MonoBoolean Screen_Get_Custom_PropLockCursor()
{
	return GetScreenManager().GetLockCursor();
}

void Screen_Set_Custom_PropLockCursor(MonoBoolean value)
{
	GetScreenManager().SetLockCursor(value != 0);
}

// The device's screen is always full screen.
MonoBoolean Screen_Get_Custom_PropFullScreen()
{
	return 1;
}

void Screen_Set_Custom_PropFullScreen(MonoBoolean value)
{
	// The request is passed on to the screen manager, yet the getter above keeps answering 1
	// whatever is set here.
	GetScreenManager().SetIsFullScreen(value != 0);
}

// ---------------------------------------------------------------------------
// QualitySettings: the current level's values; without quality settings
// the defaults of a new level, and setters do nothing.

namespace
{
// One template reads any field of a level through a pointer to member:
// &QualitySetting::shadowDistance yields that float from the current level, or from a default
// level built on the spot when there are no settings.
template<class Value>
Value GetQualityValue(Value QualitySettings::QualitySetting::*field)
{
	const QualitySettings* settings = GetQualitySettings();
	return settings != nullptr ? settings->GetCurrent().*field : QualitySettings::QualitySetting().*field;
}

// Value is deduced from both the argument and the setter's parameter, so the two must match
// exactly; that is why the soft-vegetation setter is handed value != 0, a bool, rather than the
// raw MonoBoolean.
template<class Value>
void SetQualityValue(Value value, void (QualitySettings::*setter)(Value))
{
	if (QualitySettings* settings = GetQualitySettings())
		(settings->*setter)(value);
}
}

int QualitySettings_Get_Custom_PropCurrentLevel()
{
	const QualitySettings* settings = GetQualitySettings();
	// Without quality settings the level reads as 0, which the increase and decrease calls below
	// build on.
	return settings != nullptr ? settings->GetCurrentIndex() : 0;
}

void QualitySettings_Set_Custom_PropCurrentLevel(int value)
{
	SetQualityValue(value, &QualitySettings::SetCurrentIndex);
}

void QualitySettings_CUSTOM_IncreaseLevel()
{
	// Asks for the current index plus one, e.g. level 2 requests 3; whether an index past the last
	// level is accepted is left to SetCurrentIndex. Without settings the read gives 0 and
	// SetQualityValue drops the request.
	SetQualityValue(QualitySettings_Get_Custom_PropCurrentLevel() + 1, &QualitySettings::SetCurrentIndex);
}

void QualitySettings_CUSTOM_DecreaseLevel()
{
	// As the increase, with one less: at level 0 the setter is asked for -1 and decides what to do
	// with it.
	SetQualityValue(QualitySettings_Get_Custom_PropCurrentLevel() - 1, &QualitySettings::SetCurrentIndex);
}

int QualitySettings_Get_Custom_PropPixelLightCount()
{
	return GetQualityValue(&QualitySettings::QualitySetting::pixelLightCount);
}

void QualitySettings_Set_Custom_PropPixelLightCount(int value)
{
	SetQualityValue(value, &QualitySettings::SetPixelLightCount);
}

int QualitySettings_Get_Custom_PropShadowCascades()
{
	return GetQualityValue(&QualitySettings::QualitySetting::shadowCascades);
}

void QualitySettings_Set_Custom_PropShadowCascades(int value)
{
	SetQualityValue(value, &QualitySettings::SetShadowCascades);
}

float QualitySettings_Get_Custom_PropShadowDistance()
{
	return GetQualityValue(&QualitySettings::QualitySetting::shadowDistance);
}

void QualitySettings_Set_Custom_PropShadowDistance(float value)
{
	SetQualityValue(value, &QualitySettings::SetShadowDistance);
}

MonoBoolean QualitySettings_Get_Custom_PropSoftVegetation()
{
	// Compared with zero so scripts receive exactly 0 or 1 whatever the stored field holds.
	return GetQualityValue(&QualitySettings::QualitySetting::softVegetation) != 0;
}

void QualitySettings_Set_Custom_PropSoftVegetation(MonoBoolean value)
{
	SetQualityValue(value != 0, &QualitySettings::SetSoftVegetation);
}

// ---------------------------------------------------------------------------
// GL

namespace
{
// The pushes of both matrices made by scripts and not yet popped: a pop
// beyond them would take the engine's own matrices (or underflow the
// stacks), so it is refused.
int gScriptMatrixPushes = 0;
}

// Maps the script's mode numbers to primitives: 4 triangles, 5 triangle strip, 7 quads, 1 lines.
// The vertex, colour and texture-coordinate calls below feed the device between this call and
// GL_CUSTOM_End.
void GL_CUSTOM_Begin(int mode)
{
	GfxPrimitiveType primitive;
	switch (mode)
	{
	case 4: primitive = kPrimitiveTriangles; break;
	case 5: primitive = kPrimitiveTriangleStrip; break;
	case 7: primitive = kPrimitiveQuads; break;
	case 1: primitive = kPrimitiveLines; break;
	default:
		// Any other number raises in the script and returns before ImmediateBegin, so the device
		// starts no primitive.
		RaiseMonoException("Invalid mode for GL.Begin");
		return;
	}
	GetGfxDevice().ImmediateBegin(primitive);
}

void GL_CUSTOM_End()
{
	GetGfxDevice().ImmediateEnd();
}

void GL_CUSTOM_Vertex3(float x, float y, float z)
{
	GetGfxDevice().ImmediateVertex(x, y, z);
}

void GL_CUSTOM_Vertex(const Vector3f& v)
{
	GetGfxDevice().ImmediateVertex(v.x, v.y, v.z);
}

void GL_CUSTOM_Color(const ColorRGBAf& c)
{
	GetGfxDevice().ImmediateColor(c.r, c.g, c.b, c.a);
}

void GL_CUSTOM_TexCoord(const Vector3f& v)
{
	// Sets the coordinate on every texture unit at once; the two-component forms pass 0 as the
	// third component.
	GetGfxDevice().ImmediateTexCoordAll(v.x, v.y, v.z);
}

void GL_CUSTOM_TexCoord3(float x, float y, float z)
{
	GetGfxDevice().ImmediateTexCoordAll(x, y, z);
}

void GL_CUSTOM_TexCoord2(float x, float y)
{
	GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0F);
}

void GL_CUSTOM_MultiTexCoord(int unit, const Vector3f& v)
{
	// Unlike TexCoord, only the given unit receives the coordinate.
	GetGfxDevice().ImmediateTexCoord(unit, v.x, v.y, v.z);
}

void GL_CUSTOM_MultiTexCoord3(int unit, float x, float y, float z)
{
	GetGfxDevice().ImmediateTexCoord(unit, x, y, z);
}

void GL_CUSTOM_MultiTexCoord2(int unit, float x, float y)
{
	GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0F);
}

void GL_CUSTOM_LoadOrtho()
{
	LoadFullScreenOrthoMatrix();
}

// Over the current camera's pixel viewport; nothing without a current
// camera.
void GL_CUSTOM_LoadPixelMatrix()
{
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	if (camera == nullptr)
		return;
	LoadPixelMatrix(camera->GetScreenViewportRect(), GetGfxDevice(), true, true);
}

void GL_CUSTOM_LoadPixelMatrixArgs(float left, float right, float bottom, float top)
{
	// Converts edges into a rectangle of origin and size: left 0, right 800, bottom 0, top 600
	// gives Rectf(0, 0, 800, 600).
	LoadPixelMatrix(Rectf(left, bottom, right - left, top - bottom), GetGfxDevice(), true, true);
}

void GL_CUSTOM_Viewport(const Rectf& pixelRect)
{
	SetGLViewport(pixelRect);
}

void GL_CUSTOM_LoadIdentity()
{
	GetGfxDevice().SetIdentityMatrix();
}

Matrix4x4f GL_Get_Custom_PropModelview()
{
	Matrix4x4f matrix;
	// The device writes its current model-view matrix into the sixteen floats behind GetPtr.
	GetGfxDevice().GetMatrix(matrix.GetPtr());
	return matrix;
}

void GL_Set_Custom_PropModelview(Matrix4x4f value)
{
	GetGfxDevice().SetMatrix(value.GetPtr());
}

void GL_CUSTOM_MultMatrix(const Matrix4x4f& matrix)
{
	GetGfxDevice().MultMatrix(matrix.GetPtr());
}

void GL_CUSTOM_LoadProjectionMatrix(const Matrix4x4f& matrix)
{
	// Replaces the projection only; the model-view matrix is untouched.
	GetGfxDevice().SetProjectionMatrix(matrix.GetPtr(), false);
}

void GL_CUSTOM_PushMatrix()
{
	// The device pushes the model-view and projection matrices together, and the counter counts
	// this as one push to be matched by one pop.
	GetGfxDevice().PushMVPMatrices();
	++gScriptMatrixPushes;
}

void GL_CUSTOM_PopMatrix()
{
	// With no script push outstanding the pop does nothing: after two pushes the first two pops
	// each pop both matrices, and a third pops nothing.
	if (gScriptMatrixPushes == 0)
		return;
	--gScriptMatrixPushes;
	GetGfxDevice().PopMVPMatrices();
}

void GL_CUSTOM_SetRevertBackfacing(MonoBoolean revertBackFaces)
{
	GetGfxDevice().SetUserBackfaceMode(revertBackFaces != 0);
}

void GL_CUSTOM_Clear(MonoBoolean clearDepth, MonoBoolean clearColor, const ColorRGBAf& backgroundColor)
{
	// ClearBuffers takes the colour flag before the depth flag, the reverse of the script's order,
	// so the two arguments are swapped here.
	DuvaveViz::ClearBuffers(clearColor != 0, clearDepth != 0, backgroundColor, 1.0F);
}

// ---------------------------------------------------------------------------
// Graphics

// Drawn with the pass applied last, placed in the current camera's view.
void Graphics_CUSTOM_Internal_DrawMeshNow1(Reference<Mesh> mesh, const Vector3f& position, const Quaternionf& rotation, int materialIndex)
{
	// A mesh that no longer resolves draws nothing and raises nothing.
	if (Mesh* target = mesh.GetReference())
		DrawUtil::DrawMesh(*target, position, rotation, materialIndex);
}

void Graphics_CUSTOM_Internal_DrawMeshNow2(Reference<Mesh> mesh, const Matrix4x4f& matrix, int materialIndex)
{
	if (Mesh* target = mesh.GetReference())
		DrawUtil::DrawMesh(*target, matrix, materialIndex);
}

namespace
{
// Queues the draw for the next render of the camera (every camera for
// null). The material is kept by instance ID, unresolved. A property block
// is copied as it is now; one its script already destroyed is ignored.
void QueueMesh(MonoObject* mesh, const Matrix4x4f& matrix, MonoObject* material, int layer, MonoObject* camera, int submeshIndex,
	MonoObject* properties, MonoBoolean castShadows, MonoBoolean receiveShadows)
{
	// A null or unresolvable camera wrapper gives null here, which is the every-camera case.
	Camera* target = ResolveWrapperAs<Camera>(camera);
	// The mesh is resolved now, while a null material wrapper yields instance ID 0; the two shadow
	// flags become bools.
	IntermediateRenderer* renderer = new IntermediateRenderer(matrix, ResolveWrapperAs<Mesh>(mesh),
		PPtr<Vorlan::Material>::FromInstanceID(WrapperInstanceIDOrZero(material)), layer, castShadows != 0, receiveShadows != 0, submeshIndex);
	// The block's current contents go to the renderer only when the script object still has a
	// block.
	if (MonoMaterialPropertyBlock* block = GetScriptPropertyBlock(properties))
		renderer->SetPropertyBlock(block->GetBlock());
	AddIntermediateRenderer(renderer, target);
}
}

void Graphics_CUSTOM_Internal_DrawMeshTR(MonoObject* mesh, const Vector3f& position, const Quaternionf& rotation, MonoObject* material, int layer,
	MonoObject* camera, int submeshIndex, MonoObject* properties, MonoBoolean castShadows, MonoBoolean receiveShadows)
{
	Matrix4x4f matrix;
	// SetTR builds the matrix from translation and rotation alone, so the mesh is drawn at unit
	// scale.
	matrix.SetTR(position, rotation);
	QueueMesh(mesh, matrix, material, layer, camera, submeshIndex, properties, castShadows, receiveShadows);
}

void Graphics_CUSTOM_Internal_DrawMeshMatrix(MonoObject* mesh, const Matrix4x4f& matrix, MonoObject* material, int layer, MonoObject* camera,
	int submeshIndex, MonoObject* properties, MonoBoolean castShadows, MonoBoolean receiveShadows)
{
	QueueMesh(mesh, matrix, material, layer, camera, submeshIndex, properties, castShadows, receiveShadows);
}

// The lights' vertex lighting on the device, at most as many as it has; the
// render settings' ambient at half strength.
void Graphics_CUSTOM_SetupVertexLights(MonoArray* lights)
{
	// Lights set up by an earlier call are cleared first, so only the lights of this array stay
	// on.
	RenderSettings::ClearLights();
	const RenderSettings* settings = GetRenderSettings();
	// Without render settings the ambient is transparent black.
	const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
	// Each channel, alpha included, is halved: ambient (0.4, 0.6, 0.2, 1) is sent as (0.2, 0.3,
	// 0.1, 0.5).
	const float halved[4] = {ambient.r * 0.5F, ambient.g * 0.5F, ambient.b * 0.5F, ambient.a * 0.5F};
	GetGfxDevice().SetAmbient(halved);
	// A null array sets up no lights, yet the clear and the ambient above still take effect.
	const size_t length = lights != nullptr ? mono_array_length(lights) : 0;
	// A negative light count in the capabilities counts as 0; ten lights on a device with eight
	// consider only the first eight entries.
	const size_t count = std::min(length, static_cast<size_t>(std::max(gGraphicsCaps.maxLights, 0)));
	int index = 0;
	for (size_t i = 0; i < count; ++i)
	{
		// Only entries that resolve to a Light take a device index, so indices stay contiguous,
		// but skipped entries still use up the count: [null, A, B] with two device lights sets up
		// A at index 0 and never looks at B.
		if (Light* light = ResolveWrapperAs<Light>(mono_array_get(lights, MonoObject*, i)))
			light->SetupVertexLight(index++, 1.0F);
	}
}
