// The native side of the internal calls of VorlanEngine.Camera and
// VorlanEngine.GeometryUtility.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <mono/metadata/appdomain.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

// These sizes pin the native value types to what is passed by value or stored in managed arrays;
// ScriptArrayElements<Plane> treats array elements as Plane directly.
static_assert(sizeof(Plane) == 16 && std::is_trivially_copyable_v<Plane>);
static_assert(sizeof(Rectf) == 16 && sizeof(ColorRGBAf) == 16 && sizeof(Ray) == 24);

namespace
{
// One culling distance per layer; the layer culling distances array must hold exactly this many
// floats, and TestPlanesAABB builds at most this many mask bits.
const int kLayerCount = 32;

// The ray through the x and y of a point (z is not used).
Vector2f XY(const Vector3f& point)
{
	// Only z is dropped: the point (100, 50, 10) becomes (100, 50).
	return Vector2f(point.x, point.y);
}
}

// ---------------------------------------------------------------------------
// Fields

float Camera_GetFov(Reference<Camera> self)
{
	// Each getter returns a neutral value (0 here) when GetReference has raised, because the
	// script never sees that value.
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetFov() : 0.0F;
}

void Camera_SetFov(Reference<Camera> self, float value)
{
	if (Camera* camera = self.GetReference())
		camera->SetFov(value);
}

float Camera_GetNear(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetNear() : 0.0F;
}

void Camera_SetNear(Reference<Camera> self, float value)
{
	if (Camera* camera = self.GetReference())
		camera->SetNear(value);
}

float Camera_GetFar(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetFar() : 0.0F;
}

void Camera_SetFar(Reference<Camera> self, float value)
{
	if (Camera* camera = self.GetReference())
		camera->SetFar(value);
}

float Camera_GetOrthographicSize(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetOrthographicSize() : 0.0F;
}

void Camera_SetOrthographicSize(Reference<Camera> self, float value)
{
	if (Camera* camera = self.GetReference())
		camera->SetOrthographicSize(value);
}

MonoBoolean Camera_GetOrthographic(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	// The && yields a bool, which converts to the MonoBoolean 0 or 1.
	return camera != nullptr && camera->GetOrthographic();
}

void Camera_SetOrthographic(Reference<Camera> self, MonoBoolean value)
{
	// Any non-zero byte means true in a managed bool, so it is compared with 0 and not with 1.
	if (Camera* camera = self.GetReference())
		camera->SetOrthographic(value != 0);
}

int Camera_GetCullingMask(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	// The unsigned mask is reinterpreted as an int, so a mask with all 32 layer bits set reaches
	// the script as -1 and comes back unchanged through the setter.
	return camera != nullptr ? static_cast<int>(camera->GetCullingMask()) : 0;
}

void Camera_SetCullingMask(Reference<Camera> self, int value)
{
	if (Camera* camera = self.GetReference())
		camera->SetCullingMask(static_cast<UInt32>(value));
}

ColorRGBAf Camera_GetBackgroundColor(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	// Transparent black is the neutral colour returned after a raise.
	return camera != nullptr ? camera->GetBackgroundColor() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void Camera_SetBackgroundColor(Reference<Camera> self, ColorRGBAf value)
{
	if (Camera* camera = self.GetReference())
		camera->SetBackgroundColor(value);
}

// Stored as given: an unknown mode clears nothing.
int Camera_GetClearFlags(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetClearFlags() : 0;
}

void Camera_SetClearFlags(Reference<Camera> self, int value)
{
	if (Camera* camera = self.GetReference())
		camera->SetClearFlags(value);
}

float Camera_GetAspect(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetAspect() : 0.0F;
}

void Camera_SetAspect(Reference<Camera> self, float value)
{
	if (Camera* camera = self.GetReference())
		camera->SetAspect(value);
}

void Camera_ResetAspect(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->ResetAspect();
}

float Camera_GetDepth(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetDepth() : 0.0F;
}

void Camera_SetDepth(Reference<Camera> self, float value)
{
	if (Camera* camera = self.GetReference())
		camera->SetDepth(value);
}

Rectf Camera_GetNormalizedViewportRect(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetNormalizedViewportRect() : Rectf();
}

void Camera_SetNormalizedViewportRect(Reference<Camera> self, Rectf value)
{
	if (Camera* camera = self.GetReference())
		camera->SetNormalizedViewportRect(value);
}

Rectf Camera_GetScreenViewportRect(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetScreenViewportRect() : Rectf();
}

void Camera_SetScreenViewportRect(Reference<Camera> self, Rectf value)
{
	if (Camera* camera = self.GetReference())
		camera->SetScreenViewportRect(value);
}

float Camera_Get_Custom_PropPixelWidth(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	// The pixel size is read from the camera's screen viewport rect, not from the screen's own
	// size.
	return camera != nullptr ? camera->GetScreenViewportRect().width : 0.0F;
}

float Camera_Get_Custom_PropPixelHeight(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetScreenViewportRect().height : 0.0F;
}

// ---------------------------------------------------------------------------
// Matrices

Matrix4x4f Camera_GetCameraToWorldMatrix(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	// A default-constructed matrix is the neutral result after a raise.
	return camera != nullptr ? camera->GetCameraToWorldMatrix() : Matrix4x4f();
}

Matrix4x4f Camera_GetWorldToCameraMatrix(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f();
}

void Camera_SetWorldToCameraMatrix(Reference<Camera> self, Matrix4x4f value)
{
	if (Camera* camera = self.GetReference())
		camera->SetWorldToCameraMatrix(value);
}

void Camera_CUSTOM_ResetWorldToCameraMatrix(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->ResetWorldToCameraMatrix();
}

Matrix4x4f Camera_GetProjectionMatrix(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetProjectionMatrix() : Matrix4x4f();
}

void Camera_SetProjectionMatrix(Reference<Camera> self, Matrix4x4f value)
{
	if (Camera* camera = self.GetReference())
		camera->SetProjectionMatrix(value);
}

void Camera_CUSTOM_ResetProjectionMatrix(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->ResetProjectionMatrix();
}

Vector3f Camera_GetVelocity(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->GetVelocity() : Vector3f::zero;
}

// ---------------------------------------------------------------------------
// Target texture, layer distances, copying

MonoObject* Camera_Get_Custom_PropTargetTexture(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	// The target texture is returned through ObjectToMonoObjectImpl, so a camera without a texture
	// gives null here.
	return camera != nullptr ? ObjectToMonoObjectImpl(camera->GetTargetTexture()) : nullptr;
}

// A texture that cannot be resolved makes the screen the target.
void Camera_Set_Custom_PropTargetTexture(Reference<Camera> self, MonoObject* value)
{
	if (Camera* camera = self.GetReference())
		camera->SetTargetTexture(ResolveWrapperAs<RenderTexture>(value));
}

MonoArray* Camera_Get_Custom_PropLayerCullDistances(Reference<Camera> self)
{
	Camera* camera = self.GetReference();
	if (camera == nullptr)
		return nullptr;
	// The 32 distances are copied into a new System.Single array, so writing to that array does
	// not change the camera.
	return CreateStructArray(camera->GetLayerCullDistances(), kLayerCount, GetMonoManager().GetCommonClasses().systemSingle);
}

// The array is checked before the camera is resolved; a wrong length
// changes nothing.
void Camera_Set_Custom_PropLayerCullDistances(Reference<Camera> self, MonoArray* value)
{
	// Because this check runs before self is resolved, a null array raises a
	// NullReferenceException even when the camera is also gone.
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	if (mono_array_length(value) != kLayerCount)
	{
		RaiseMonoException(" Array needs to contain exactly 32 floats for layerCullDistances.");
		return;
	}
	if (Camera* camera = self.GetReference())
		camera->SetLayerCullDistances(ScriptArrayElements<float>(value));
}

// The other camera is resolved first; one that cannot be resolved copies
// nothing.
void Camera_CUSTOM_CopyFrom(Reference<Camera> self, MonoObject* other)
{
	// The source is resolved without raising, so the only exception that can be set here comes
	// from self.
	Camera* source = ResolveWrapperAs<Camera>(other);
	Camera* camera = self.GetReference();
	if (camera != nullptr && source != nullptr)
		camera->CopyFrom(*source);
}

// ---------------------------------------------------------------------------
// Conversions

Vector3f Camera_CUSTOM_WorldToScreenPoint(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	// The second argument of WorldToScreenPoint is passed as null.
	return camera != nullptr ? camera->WorldToScreenPoint(position, nullptr) : Vector3f::zero;
}

Vector3f Camera_CUSTOM_WorldToViewportPoint(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->WorldToViewportPoint(position) : Vector3f::zero;
}

Vector3f Camera_CUSTOM_ViewportToWorldPoint(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->ViewportToWorldPoint(position) : Vector3f::zero;
}

Vector3f Camera_CUSTOM_ScreenToWorldPoint(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->ScreenToWorldPoint(position) : Vector3f::zero;
}

Vector3f Camera_CUSTOM_ScreenToViewportPoint(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->ScreenToViewportPoint(position) : Vector3f::zero;
}

Vector3f Camera_CUSTOM_ViewportToScreenPoint(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->ViewportToScreenPoint(position) : Vector3f::zero;
}

Ray Camera_CUSTOM_ViewportPointToRay(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	// Only the x and y of the position reach the camera; its z plays no part in the ray.
	return camera != nullptr ? camera->ViewportPointToRay(XY(position)) : Ray();
}

Ray Camera_CUSTOM_ScreenPointToRay(Reference<Camera> self, const Vector3f& position)
{
	Camera* camera = self.GetReference();
	return camera != nullptr ? camera->ScreenPointToRay(XY(position)) : Ray();
}

// ---------------------------------------------------------------------------
// Rendering on request

void Camera_CUSTOM_Render(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->StandaloneRender(0, nullptr, std::string());
}

void Camera_CUSTOM_RenderDontRestore(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->StandaloneRender(1, nullptr, std::string());
}

void Camera_CUSTOM_RenderWithShader(Reference<Camera> self, MonoObject* shader, MonoString* replacementTag)
{
	// The shader and tag are resolved before self and never raise; a shader that is null or not a
	// Shader becomes nullptr.
	Shader* replacement = ResolveWrapperAs<Shader>(shader);
	const std::string tag = MonoStringToCpp(replacementTag);
	if (Camera* camera = self.GetReference())
		camera->StandaloneRender(0, replacement, tag);
}

void Camera_CUSTOM_SetReplacementShader(Reference<Camera> self, MonoObject* shader, MonoString* replacementTag)
{
	Shader* replacement = ResolveWrapperAs<Shader>(shader);
	const std::string tag = MonoStringToCpp(replacementTag);
	if (Camera* camera = self.GetReference())
		camera->SetReplacementShader(replacement, tag);
}

void Camera_CUSTOM_ResetReplacementShader(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->ResetReplacementShader();
}

void Camera_CUSTOM_DoClear(Reference<Camera> self)
{
	if (Camera* camera = self.GetReference())
		camera->DoClear();
}

// Null, or a camera that is gone: no camera is current and the screen is
// the target again.
void Camera_CUSTOM_SetupCurrent(MonoObject* cur)
{
	// cur is resolved without raising, so a null or gone camera takes the reset branch instead of
	// an exception.
	Camera* camera = ResolveWrapperAs<Camera>(cur);
	if (camera == nullptr)
	{
		if (RenderManager* manager = GetRenderManager())
			manager->SetCurrentCamera(nullptr);
		// The active render texture is set to null with -1 as its second argument, making the
		// screen the target.
		RenderTexture::SetActive(nullptr, -1);
		return;
	}
	camera->StandaloneSetup();
}

MonoBoolean Camera_CUSTOM_Internal_RenderToCubemapTexture(Reference<Camera> self, MonoObject* cubemap, int faceMask)
{
	Cubemap* texture = ResolveWrapperAs<Cubemap>(cubemap);
	// A missing cubemap is only logged, with no exception, and false is returned before the camera
	// is resolved.
	if (texture == nullptr)
	{
		DebugStringToFile("Cubemap must not be null", 0, "Runtime/Export/Generated/Graphics", 0, kError);
		return false;
	}
	Camera* camera = self.GetReference();
	// The result is false both when self has raised and when the render itself reports failure.
	return camera != nullptr && camera->StandaloneRenderToCubemap(texture, faceMask);
}

MonoBoolean Camera_CUSTOM_Internal_RenderToCubemapRT(Reference<Camera> self, MonoObject* cubemap, int faceMask)
{
	RenderTexture* texture = ResolveWrapperAs<RenderTexture>(cubemap);
	if (texture == nullptr)
	{
		DebugStringToFile("Cubemap must not be null", 0, "Runtime/Export/Generated/Graphics", 0, kError);
		return false;
	}
	Camera* camera = self.GetReference();
	return camera != nullptr && camera->StandaloneRenderToCubemap(texture, faceMask);
}

// ---------------------------------------------------------------------------
// Static calls

MonoObject* Camera_Get_Custom_PropCurrent()
{
	RenderManager* manager = GetRenderManager();
	// With no render manager there is no current camera, so null is returned.
	return manager != nullptr ? ObjectToMonoObjectImpl(manager->GetCurrentCamera()) : nullptr;
}

// The on-screen cameras in drawing order, then the cameras that draw into a
// texture; a camera that cannot be resolved gives a null element.
MonoArray* Camera_Get_Custom_PropAllCameras()
{
	RenderManager* manager = GetRenderManager();
	// With no render manager the result is an empty Camera array, not null.
	if (manager == nullptr)
		return NewObjectArray(ClassID::kCamera, 0);
	const RenderManager::CameraContainer& onscreen = manager->GetOnscreenCameras();
	const RenderManager::CameraContainer& offscreen = manager->GetOffscreenCameras();
	// A single index runs across both lists: with 2 on-screen and 1 off-screen camera, elements 0
	// and 1 are on-screen and element 2 is off-screen.
	MonoArray* array = NewObjectArray(ClassID::kCamera, onscreen.size() + offscreen.size());
	size_t index = 0;
	for (const RenderManager::CameraContainer* list : {&onscreen, &offscreen})
	{
		for (const PPtr<Camera>& camera : *list)
			SetObjectArrayElement(array, index++, InstanceIDToObject(camera.GetInstanceID()));
	}
	return array;
}

float Camera_CUSTOM_GetScreenWidth()
{
	// The screen manager's size is converted to a float for the managed property.
	return static_cast<float>(GetScreenManager().GetWidth());
}

float Camera_CUSTOM_GetScreenHeight()
{
	return static_cast<float>(GetScreenManager().GetHeight());
}

// ---------------------------------------------------------------------------
// GeometryUtility

// Writes the six frustum planes into the first six elements; an array of
// fewer elements is refused before anything is written.
void GeometryUtility_CUSTOM_Internal_ExtractPlanes(MonoArray* planes, const Matrix4x4f& worldToProjectionMatrix)
{
	if (planes == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	// kPlaneCount is converted to the type of the array length before the two are compared; an
	// array longer than needed is accepted.
	if (mono_array_length(planes) < static_cast<uintptr_t>(kPlaneCount))
	{
		RaiseMonoException("The planes array must hold at least 6 planes.");
		return;
	}
	// The planes are written straight into the managed array's storage, so elements beyond the
	// sixth are left unchanged.
	ExtractProjectionPlanes(worldToProjectionMatrix, ScriptArrayElements<Plane>(planes));
}

// Six planes are tested as a frustum; any other count tests each of the
// first 32 planes given.
MonoBoolean GeometryUtility_CUSTOM_TestPlanesAABB(MonoArray* planes, const AABB& bounds)
{
	const int count = mono_array_length_safe(planes);
	unsigned long mask = 0;
	// Exactly six planes set mask bits 0 to 5, which is 63.
	if (count == kPlaneCount)
		mask = 63;
	else
	{
		// One bit is set per plane, capped at 32: a count of 4 gives the mask 15, and a count of
		// 40 sets bits 0 to 31.
		for (int i = 0; i < count && i < 32; ++i)
			mask |= 1UL << i;
	}
	unsigned long outMask = 0;
	// The planes are read straight from the managed array, and only the intersection result is
	// returned.
	return IntersectAABBFrustum(bounds, ScriptArrayElements<Plane>(planes), mask, &outMask);
}
