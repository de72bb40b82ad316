/*
 * Implements the Camera component: its settings, viewport rectangles, lazily rebuilt view and
 * projection matrices, point conversions, and the per-frame cull and render sequence. Setters only
 * mark dirty flags; GetWorldToCameraMatrix, GetProjectionMatrix and GetWorldToClipMatrix rebuild
 * on demand unless a matrix was set explicitly. A frame runs DoCull, then RenderCamera, which
 * calls DoSetup, the pre-layers, DoRender (messages, clear, retained renderers), the post-layers,
 * the image filters and the GUI layer. Script messages can destroy the camera partway through, so
 * each step checks the instance ID before touching members again. Standalone and cubemap renders
 * wrap this sequence in StoreRenderState and RestoreRenderState.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Camera/CameraRenderData.h"
#include "Runtime/Camera/CameraRenderingInterface.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/CameraShaderInterface.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The three axes of each cube face's view, in face order +X, -X, +Y, -Y, +Z,
// -Z.
const Vector3f kCubemapOrthoBases[6][3] = {
	{Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
	{Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
	{Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
	{Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
	{Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
	{Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
};

// Used as the fmod period for the _PiTime shader vector.
const float kPi = 3.14159274F;

// Returns the CameraRenderingInterface from TestHook; the culler lock, cull, skybox and
// retained-render calls in this file all go through it.
CameraRenderingInterface& Rendering()
{
	return TestHook<CameraRenderingInterface>::Get();
}

// Registered for kTransformChanged in InitializeClass; the receiver is the camera whose game
// object moved, and its cached view matrices are marked dirty.
void TransformChangedHandler(void* receiver, int, MessageData&)
{
	static_cast<Camera*>(receiver)->TransformChanged();
}

// True while the object with this instance ID is still the object at this
// address: a script called from a render message may have destroyed it.
bool StillAlive(const Object* object, int instanceID)
{
	return Object::IDToPointer(instanceID) == object;
}

// Unpacks the vector into the four floats that GlobalPropertySheet::SetVector takes.
void SetSceneVector(DuvaveViz::GlobalPropertySheet& scene, DuvaveViz::FastPropertyName name, const Vector4f& value)
{
	scene.SetVector(name, value.x, value.y, value.z, value.w);
}

// Sends the message with empty data; receivers may run scripts, so callers check StillAlive after
// PreCull and PreRender.
void SendCameraMessage(Camera& camera, const MessageIdentifier& message)
{
	MessageData data;
	camera.SendMessageAny(message, data);
}
}

// Defaults: perspective at 60 degrees, clip from 0.3 to 1000, the full viewport, all 32 layers in
// the culling mask, and every matrix dirty so the first getter builds it.
Camera::Camera(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_ClearFlags(kClearSkybox)
	, m_NearClip(0.3F)
	, m_FarClip(1000.0F)
	, m_FieldOfView(60.0F)
	, m_Orthographic(false)
	, m_OrthographicSize(100.0F)
	, m_Depth(0.0F)
	, m_CullingMask(0xFFFFFFFFU)
	, m_Aspect(1.0F)
	, m_ImplicitAspect(true)
	, m_ImplicitProjection(true)
	, m_ImplicitWorldToCamera(true)
	, m_DirtyWorldToCamera(true)
	, m_DirtyProjection(true)
	, m_DirtyWorldToClip(true)
	, m_CurrentTargetFace(-1)
{
	m_BackGroundColor = ColorRGBA32(49, 77, 121, 5);
	m_NormalizedViewPortRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
	// Zero is the value that GetRelativeCullDistances passes through unchanged, meaning no
	// distance is set for that layer.
	std::fill(std::begin(m_LayerCullDistances), std::end(m_LayerCullDistances), 0.0F);
}

// Leaves the render manager, drops any intermediate renderers queued for this camera, then frees
// its render data.
Camera::~Camera()
{
	if (RenderManager* manager = GetRenderManager())
		manager->RemoveCamera(this);
	Rendering().ClearIntermediateRendererList(*this);
	DestroyCameraRenderData(m_RenderData);
}

void Camera::InitializeClass()
{
	// Lets serialized data that names the field "is ortho graphic" load into "orthographic".
	SafeBinaryRead::RegisterAllowNameConversion("Camera", "is ortho graphic", "orthographic");
	// Every camera receives kTransformChanged through TransformChangedHandler, which keeps the
	// implicit view matrix in step with the transform.
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kCamera, kTransformChanged, &TransformChangedHandler, nullptr);
}

void Camera::Reset()
{
	Behaviour::Reset();
	m_ClearFlags = kClearSkybox;
	m_BackGroundColor = ColorRGBA32(49, 77, 121, 5);
	m_NormalizedViewPortRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
	m_NearClip = 0.3F;
	m_FarClip = 1000.0F;
	m_FieldOfView = 60.0F;
	m_Orthographic = false;
	m_OrthographicSize = 100.0F;
	m_Depth = 0.0F;
	m_TargetTexture = nullptr;
	m_Aspect = 1.0F;
	MarkProjectionDirty();
	// A component is reset after it joined its game object (and the render
	// manager): an implicit aspect follows the viewport again at once.
	WindowSizeHasChanged();
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Behaviour::AwakeFromLoad(mode);
	// Applies only to objects changed in memory rather than loaded from disk that are already
	// registered; removing and re-adding makes the manager see the new settings.
	if ((mode & kDidLoadFromDisk) == 0 && IsAddedToManager())
	{
		if (RenderManager* manager = GetRenderManager())
		{
			manager->RemoveCamera(this);
			manager->AddCamera(this);
		}
	}
	// Loaded data may replace any matrix input, so all three cached matrices rebuild. The implicit
	// aspect then follows the viewport, and clear flag values outside the current range are
	// converted.
	m_DirtyWorldToCamera = true;
	m_DirtyProjection = true;
	m_DirtyWorldToClip = true;
	WindowSizeHasChanged();
	HandleClearFlagsBackwardsCompatibility();
}

void Camera::AddToManager()
{
	if (RenderManager* manager = GetRenderManager())
		manager->AddCamera(this);
	WindowSizeHasChanged();
	// RenderCamera derives velocity from m_LastPosition, so starting at the current position keeps
	// the first frame from measuring a jump from a stale position.
	m_LastPosition = GetPosition();
	m_Velocity = Vector3f(0.0F, 0.0F, 0.0F);
}

void Camera::RemoveFromManager()
{
	// FlushCuller runs while the camera is still registered.
	Rendering().FlushCuller(*this);
	if (RenderManager* manager = GetRenderManager())
		manager->RemoveCamera(this);
}

void Camera::HandleClearFlagsBackwardsCompatibility()
{
	// Values from kClearSkybox through kClearNothing are current modes and stay as they are; any
	// other value is converted below.
	if (m_ClearFlags >= kClearSkybox && m_ClearFlags <= kClearNothing)
		return;
	Vorlan::GameObject* go = GetGameObjectPtr();
	const Behaviour* skybox = go != nullptr ? static_cast<Behaviour*>(go->QueryComponentImplementation(ClassID::kSkybox)) : nullptr;
	// A perspective camera with an enabled Skybox component and a render-settings skybox material
	// takes skybox mode whatever the value. Otherwise the listed values map to depth-only, solid
	// colour or nothing, and any other value becomes skybox.
	if (skybox != nullptr && skybox->GetEnabled() && Rendering().GetRenderSettingsSkyboxMaterial() != nullptr && !m_Orthographic)
		m_ClearFlags = kClearSkybox;
	else if (m_ClearFlags == 256)
		m_ClearFlags = kClearDepthOnly;
	else if (m_ClearFlags == 16384 || m_ClearFlags == 16640)
		m_ClearFlags = kClearSolidColor;
	else if (m_ClearFlags == 0)
		m_ClearFlags = kClearNothing;
	else
		m_ClearFlags = kClearSkybox;
}

// ---------------------------------------------------------------------------
// Settings

void Camera::SetClearFlags(int flags)
{
	// Stored unchecked; a value outside the known modes clears nothing in ClearForMode until
	// HandleClearFlagsBackwardsCompatibility runs in AwakeFromLoad.
	m_ClearFlags = static_cast<unsigned int>(flags);
}

void Camera::SetBackgroundColor(const ColorRGBAf& color)
{
	m_BackGroundColor = color;
}

// The world-to-clip product depends on the projection, so both flags are set together; every
// projection setter below ends here.
void Camera::MarkProjectionDirty()
{
	m_DirtyProjection = true;
	m_DirtyWorldToClip = true;
}

void Camera::SetNear(float nearClip)
{
	m_NearClip = nearClip;
	MarkProjectionDirty();
}

void Camera::SetFar(float farClip)
{
	m_FarClip = farClip;
	MarkProjectionDirty();
}

void Camera::SetFov(float degrees)
{
	m_FieldOfView = degrees;
	MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
	m_Orthographic = orthographic;
	MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float halfHeight)
{
	m_OrthographicSize = halfHeight;
	MarkProjectionDirty();
}

void Camera::SetDepth(float depth)
{
	m_Depth = depth;
	// An active, enabled camera is removed and re-added so the render manager registers it again
	// with the new depth.
	if (IsActive() && GetEnabled())
	{
		RemoveFromManager();
		AddToManager();
	}
}

void Camera::SetCullingMask(UInt32 mask)
{
	m_CullingMask.m_Bits = mask;
}

RenderTexture* Camera::GetTargetTexture() const
{
	return m_TargetTexture;
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
	// Setting the same texture again does nothing, so there is no dirty mark and no
	// re-registration.
	if (m_TargetTexture == PPtr<RenderTexture>(texture))
		return;
	m_TargetTexture = texture;
	SetDirty();
	// A registered camera is removed and re-added so the manager sees its new target.
	if (IsAddedToManager())
	{
		if (RenderManager* manager = GetRenderManager())
		{
			manager->RemoveCamera(this);
			manager->AddCamera(this);
		}
	}
}

RenderTexture* Camera::GetCurrentTargetTexture() const
{
	return m_CurrentTargetTexture;
}

void Camera::SetLayerCullDistances(const float distances[32])
{
	std::copy(distances, distances + 32, m_LayerCullDistances);
}

// Turns absolute per-layer distances into offsets from the far plane. With far at 1000, a layer
// distance of 200 becomes -800, while 0 stays 0.
void Camera::GetRelativeCullDistances(float out[32]) const
{
	for (int i = 0; i < 32; ++i)
		out[i] = m_LayerCullDistances[i] == 0.0F ? 0.0F : m_LayerCullDistances[i] - m_FarClip;
}

// ---------------------------------------------------------------------------
// Viewport rectangles

Rectf Camera::GetParentViewSize() const
{
	RenderManager* manager = GetRenderManager();
	// Without a render manager, RenderManager::kDefaultWindowRect is used.
	return manager != nullptr ? manager->GetWindowRect() : RenderManager::kDefaultWindowRect;
}

Rectf Camera::GetCameraRect() const
{
	// A target texture gives the camera its own pixel space from (0,0) to the texture size;
	// otherwise the window size is used with the origin moved to (0,0).
	if (const RenderTexture* target = m_TargetTexture)
		return Rectf(0.0F, 0.0F, static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight()));
	const Rectf window = GetParentViewSize();
	return Rectf(0.0F, 0.0F, window.width, window.height);
}

Rectf Camera::GetScreenViewportRect() const
{
	const Rectf parent = GetCameraRect();
	const Rectf& n = m_NormalizedViewPortRect;
	// Scales the normalized rectangle into pixels: in an 800x600 parent, (0.5, 0, 0.5, 1) gives
	// (400, 0, 400, 600). Clamp then keeps the result inside the parent.
	Rectf rect(parent.x + parent.width * n.x, parent.y + parent.height * n.y, parent.width * n.width, parent.height * n.height);
	rect.Clamp(parent);
	return rect;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
	Rectf clamped = rect;
	// Clips to the unit square but keeps the right and top edges: (-0.2, 0.5, 0.5, 0.8) becomes
	// (0, 0.5, 0.3, 0.5). Width and height never go below zero.
	clamped.x = std::max(rect.x, 0.0F);
	clamped.y = std::max(rect.y, 0.0F);
	clamped.width = std::max(std::min(rect.x + rect.width, 1.0F) - clamped.x, 0.0F);
	clamped.height = std::max(std::min(rect.y + rect.height, 1.0F) - clamped.y, 0.0F);
	m_NormalizedViewPortRect = clamped;
	// A changed viewport changes the implicit aspect.
	WindowSizeHasChanged();
}

void Camera::SetScreenViewportRect(const Rectf& rect)
{
	const Rectf parent = GetCameraRect();
	// Converts pixels back to fractions of the camera rect, then applies the same clipping as the
	// normalized setter.
	SetNormalizedViewportRect(Rectf((rect.x - parent.x) / parent.width, (rect.y - parent.y) / parent.height, rect.width / parent.width,
		rect.height / parent.height));
}

void Camera::SetAspect(float aspect)
{
	m_Aspect = aspect;
	// An explicit aspect stays until ResetAspect is called; window and viewport changes no longer
	// touch it.
	m_ImplicitAspect = false;
	MarkProjectionDirty();
}

void Camera::ResetAspect()
{
	// Uses the pixel viewport, so 1600x900 gives about 1.78.
	const Rectf rect = GetScreenViewportRect();
	// An empty viewport has no shape; it draws nothing and keeps aspect 1.
	m_Aspect = rect.height > 0.0F ? rect.width / rect.height : 1.0F;
	m_ImplicitAspect = true;
	MarkProjectionDirty();
}

void Camera::WindowSizeHasChanged()
{
	// Only an implicit aspect follows the viewport; one set by SetAspect is kept.
	if (m_ImplicitAspect)
		ResetAspect();
}

bool Camera::IsDegenerate() const
{
	const Rectf& n = m_NormalizedViewPortRect;
	// DoCull and RenderCamera skip the camera when its viewport width or height is at most 1e-5 of
	// the parent, when the far plane is not beyond the near plane, or when a perspective near
	// plane is not positive.
	if (n.width <= 1e-5F || n.height <= 1e-5F)
		return true;
	if (m_FarClip <= m_NearClip)
		return true;
	return !m_Orthographic && m_NearClip <= 0.0F;
}

// ---------------------------------------------------------------------------
// Matrices

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
	// Rebuilt only when dirty and implicit; a matrix set by SetWorldToCameraMatrix is returned as
	// stored.
	if (m_DirtyWorldToCamera && m_ImplicitWorldToCamera)
	{
		// Camera space is the transform's rotated frame with Z negated, and
		// GetWorldToLocalMatrixNoScale leaves scale out. Without a Transform, only the flip
		// remains.
		Matrix4x4f flipZ;
		flipZ.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
		const Vorlan::GameObject* go = GetGameObjectPtr();
		const Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
		m_WorldToCamera = transform != nullptr ? flipZ * transform->GetWorldToLocalMatrixNoScale() : flipZ;
		m_DirtyWorldToCamera = false;
	}
	return m_WorldToCamera;
}

void Camera::GetImplicitProjectionMatrix(Matrix4x4f& out) const
{
	if (m_Orthographic)
	{
		// The orthographic size is the half height, and the half width follows the aspect: size 5
		// at aspect 1.6 spans x from -8 to 8 and y from -5 to 5.
		const float s = m_OrthographicSize;
		out.SetOrtho(-s * m_Aspect, s * m_Aspect, -s, s, m_NearClip, m_FarClip);
	}
	else
		out.SetPerspective(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
	// An explicit projection from SetProjectionMatrix is never overwritten here.
	if (m_DirtyProjection && m_ImplicitProjection)
	{
		GetImplicitProjectionMatrix(m_Projection);
		m_DirtyProjection = false;
	}
	return m_Projection;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
	if (m_DirtyWorldToClip)
	{
		// The view matrix applies first, then the projection; each getter may rebuild its own
		// matrix first.
		m_WorldToClip = GetProjectionMatrix() * GetWorldToCameraMatrix();
		m_DirtyWorldToClip = false;
	}
	return m_WorldToClip;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
	Matrix4x4f inverse;
	// Computed fresh on each call with a full inverse, so an explicit view matrix of any form is
	// inverted the same way.
	InvertMatrix4x4_Full(GetWorldToCameraMatrix().GetPtr(), inverse.GetPtr());
	return inverse;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
	m_Projection = matrix;
	// The projection dirty flag is left alone: with m_ImplicitProjection false,
	// GetProjectionMatrix returns this matrix until ResetProjectionMatrix.
	m_ImplicitProjection = false;
	m_DirtyWorldToClip = true;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
	m_WorldToCamera = matrix;
	m_ImplicitWorldToCamera = false;
	m_DirtyWorldToClip = true;
}

void Camera::ResetProjectionMatrix()
{
	// Returns to the settings-derived projection; MarkProjectionDirty makes it rebuild on next
	// use.
	m_ImplicitProjection = true;
	MarkProjectionDirty();
}

void Camera::ResetWorldToCameraMatrix()
{
	// The view matrix follows the transform again from the next GetWorldToCameraMatrix call.
	m_ImplicitWorldToCamera = true;
	m_DirtyWorldToCamera = true;
	m_DirtyWorldToClip = true;
}

void Camera::TransformChanged()
{
	// Only the view and combined matrices depend on the transform; the projection stays cached.
	m_DirtyWorldToCamera = true;
	m_DirtyWorldToClip = true;
}

// ---------------------------------------------------------------------------
// Conversions

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
	const Rectf rect = GetScreenViewportRect();
	// Viewport fractions map onto the pixel viewport, and z passes through unchanged.
	return Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
	const Rectf rect = GetScreenViewportRect();
	// Inverse of ViewportToScreenPoint; z is kept.
	return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* canProject) const
{
	int viewport[4];
	RectfToViewport(GetScreenViewportRect(), viewport);
	Vector3f out;
	// CameraProject reports whether the point could be projected; a caller passing null ignores
	// that result.
	const bool projected = CameraProject(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), viewport, out);
	if (canProject != nullptr)
		*canProject = projected;
	return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
	// Goes through screen space and drops whether the point could be projected.
	return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
	int viewport[4];
	RectfToViewport(GetScreenViewportRect(), viewport);
	Matrix4x4f clipToWorld;
	// The world-to-clip inverse is computed on every call rather than cached.
	InvertMatrix4x4_Full(GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
	Vector3f out;
	CameraUnProject(point, GetCameraToWorldMatrix(), clipToWorld, viewport, out);
	return out;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
	return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
	int viewport[4];
	RectfToViewport(GetScreenViewportRect(), viewport);
	Matrix4x4f clipToWorld;
	InvertMatrix4x4_Full(GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
	const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
	Vector3f onNear;
	Vector3f beyondNear;
	// Unprojects the point at the near-plane depth and one unit further; the direction between the
	// two results is normalized with NormalizeSafe.
	if (CameraUnProject(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, onNear) &&
		CameraUnProject(Vector3f(point.x, point.y, m_NearClip + 1.0F), cameraToWorld, clipToWorld, viewport, beyondNear))
	{
		return Ray(onNear, NormalizeSafe(beyondNear - onNear));
	}
	// If either unprojection fails, the ray starts at the camera position and points along world
	// +Z.
	return Ray(GetPosition(), Vector3f(0.0F, 0.0F, 1.0F));
}

Ray Camera::ViewportPointToRay(const Vector2f& point) const
{
	const Vector3f screen = ViewportToScreenPoint(Vector3f(point.x, point.y, 0.0F));
	// The z of 0 is dropped; only the screen x and y reach ScreenPointToRay.
	return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

float Camera::CalculateFarPlaneWorldSpaceLength() const
{
	const Rectf rect = GetScreenViewportRect();
	// Unprojects the viewport's lower-left and lower-right corners at far-plane depth; the
	// distance between them is the far plane's width in world units.
	const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
	const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
	return Magnitude(right - left);
}

// ---------------------------------------------------------------------------
// Replacement shader, layers, copying

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
	// RenderCamera uses this shader and tag when no explicit replacement is passed.
	m_ReplacementShader = shader;
	m_ReplacementTag = tag;
}

void Camera::ResetReplacementShader()
{
	m_ReplacementShader = nullptr;
	m_ReplacementTag.clear();
}

Shader* Camera::GetReplacementShader() const
{
	return m_ReplacementShader;
}

void Camera::AddRenderable(CameraRenderable* layer)
{
	// There is no duplicate check: a layer added twice is called twice each frame.
	m_RenderLayers.push_back(layer);
}

void Camera::RemoveRenderable(CameraRenderable* layer)
{
	std::vector<CameraRenderable*>::iterator found = std::find(m_RenderLayers.begin(), m_RenderLayers.end(), layer);
	// Only the first occurrence is removed, and a layer not in the list is ignored.
	if (found != m_RenderLayers.end())
		m_RenderLayers.erase(found);
}

Vector3f Camera::GetPosition() const
{
	const Vorlan::GameObject* go = GetGameObjectPtr();
	const Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	// A camera without a game object or Transform reports the origin.
	return transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
}

void Camera::CopyFrom(const Camera& other)
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	const Vorlan::GameObject* otherGo = other.GetGameObjectPtr();
	Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	const Transform* otherTransform = otherGo != nullptr ? static_cast<Transform*>(otherGo->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	// Transform values are copied only when both cameras have a Transform, and the layer only when
	// both have a game object.
	if (transform != nullptr && otherTransform != nullptr)
	{
		transform->SetLocalScale(otherTransform->GetLocalScale());
		transform->SetPosition(otherTransform->GetPosition());
		transform->SetRotation(otherTransform->GetRotation());
	}
	if (go != nullptr && otherGo != nullptr)
		go->SetLayer(otherGo->GetLayer());

	// Settings, velocity state and cached matrices with their dirty flags are copied as they are;
	// SetDirty at the end marks this object as changed.
	m_ClearFlags = other.m_ClearFlags;
	m_BackGroundColor = other.m_BackGroundColor;
	m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
	m_CullingMask = other.m_CullingMask;
	m_Depth = other.m_Depth;
	m_Velocity = other.m_Velocity;
	m_LastPosition = other.m_LastPosition;
	m_OrthographicSize = other.m_OrthographicSize;
	m_FieldOfView = other.m_FieldOfView;
	m_NearClip = other.m_NearClip;
	m_FarClip = other.m_FarClip;
	m_Aspect = other.m_Aspect;
	m_WorldToCamera = other.m_WorldToCamera;
	m_Projection = other.m_Projection;
	m_WorldToClip = other.m_WorldToClip;
	m_DirtyWorldToCamera = other.m_DirtyWorldToCamera;
	m_DirtyProjection = other.m_DirtyProjection;
	m_DirtyWorldToClip = other.m_DirtyWorldToClip;
	m_ImplicitWorldToCamera = other.m_ImplicitWorldToCamera;
	m_ImplicitAspect = other.m_ImplicitAspect;
	m_Orthographic = other.m_Orthographic;
	m_TargetTexture = other.m_TargetTexture;
	m_CurrentTargetTexture = other.m_CurrentTargetTexture;
	m_ReplacementShader = other.m_ReplacementShader;
	m_ReplacementTag = other.m_ReplacementTag;
	SetDirty();
}

Vorlan::Material* Camera::GetSkyboxMaterial()
{
	CameraRenderingInterface& rendering = Rendering();
	// An enabled Skybox component on the camera's game object supplies the material first; if it
	// gives none, the render settings' skybox is used.
	if (Vorlan::GameObject* go = GetGameObjectPtr())
	{
		Behaviour* skybox = static_cast<Behaviour*>(go->QueryComponentImplementation(ClassID::kSkybox));
		if (skybox != nullptr && skybox->GetEnabled())
		{
			if (Vorlan::Material* material = rendering.GetSkyboxComponentMaterial(*skybox))
				return material;
		}
	}
	return rendering.GetRenderSettingsSkyboxMaterial();
}

// ---------------------------------------------------------------------------
// The render sequence

void Camera::DoCull(bool force, const Vector3f& position, bool useVisibility)
{
	// A degenerate camera skips culling entirely, so its previous visible slots are not cleared.
	if (IsDegenerate())
		return;
	CameraRenderingInterface& rendering = Rendering();
	// The lock covers the whole cull and is released on both exits below.
	rendering.SetCullerLocked(true);

	if (RenderManager* manager = GetRenderManager())
	{
		// Every renderable registered with the manager gets PreCull before the camera's PreCull
		// message is sent.
		for (const RenderManager::Renderables::value_type& entry : manager->GetRenderables())
			entry.second->PreCull();
	}
	const int instanceID = GetInstanceID();
	SendCameraMessage(*this, kPreCull);
	// If the PreCull message destroyed the camera, the lock is released and no member is touched.
	if (!StillAlive(this, instanceID))
	{
		rendering.SetCullerLocked(false);
		return;
	}

	const bool active = IsActive() && GetEnabled();
	// Visible slots are cleared even for an inactive camera that is not forced, so it ends with
	// nothing visible.
	rendering.ClearVisibleSlots(*this);
	if (active || force)
	{
		// Per-layer distances are passed relative to the far plane, and useVisibility is handed to
		// Cull unchanged.
		float distances[32];
		GetRelativeCullDistances(distances);
		rendering.Cull(*this, position, GetWorldToClipMatrix(), m_CullingMask.m_Bits, distances, useVisibility);
	}
	rendering.SetCullerLocked(false);
}

void Camera::RenderCamera(int renderFlags, Shader* replacement, const std::string& replacementTag)
{
	if (IsDegenerate())
		return;
	// An explicit replacement shader marks a script render. It uses that shader and tag, skips
	// image filter preparation and rendering, and sends no PreRender or PostRender messages.
	const bool explicitShader = replacement != nullptr;
	Shader* shader = explicitShader ? replacement : GetReplacementShader();
	const std::string& tag = explicitShader ? replacementTag : m_ReplacementTag;

	CameraRenderingInterface& rendering = Rendering();
	rendering.SetCullerLocked(true);

	const Vector3f position = GetPosition();
	TimeManager* time = GetTimeManager();
	const float invDeltaTime = time != nullptr ? time->GetInvDeltaTime() : 0.0F;
	// Velocity is the position change times the inverse frame time: moving 0.5 units at 60 frames
	// per second gives 30 units per second. Without a TimeManager it is zero.
	m_Velocity = (position - m_LastPosition) * invDeltaTime;
	m_LastPosition = position;

	RenderManager* manager = GetRenderManager();
	if (manager != nullptr)
		manager->SetCurrentCamera(this);

	DoSetup(explicitShader ? renderFlags : renderFlags | kRenderFlagPrepareImageFilters);
	DoRenderPreLayers(shader, tag);
	// Scripts run by DoRender's messages or retained renderers may destroy the camera, so its
	// instance ID is taken first.
	const int instanceID = GetInstanceID();
	DoRender(explicitShader, shader, tag);
	if (!StillAlive(this, instanceID))
	{
		rendering.SetCullerLocked(false);
		return;
	}

	// Post-layers, image filters and the GUI layer run for standalone renders or an enabled
	// camera; a camera disabled during DoRender stops after the main pass.
	const bool finish = (renderFlags & kRenderFlagStandalone) != 0 || GetEnabled();
	if (finish)
	{
		DoRenderPostLayers(shader, tag);
		if (!explicitShader)
			m_ImageFilters.DoRender(GetTargetTexture());
	}
	// Cleanup runs either way. The current target then goes back to the camera's own texture,
	// replacing any intermediate filter source.
	m_ImageFilters.Cleanup();
	m_CurrentTargetTexture = m_TargetTexture;
	// The GUI layer receives the replacement shader only for explicit renders.
	if (finish)
		DoRenderLastLayers(explicitShader ? shader : nullptr, tag);

	rendering.SetCullerLocked(false);
	// Intermediate renderers are cleared only after a completed render; the early return above
	// leaves the list in place.
	rendering.ClearIntermediateRendererList(*this);
}

void Camera::DoSetup(int renderFlags)
{
	RenderTexture* target = GetTargetTexture();
	// Filters are prepared against the real target first, because CalcSourceTexture(0, ...) may
	// then return an intermediate texture to draw into instead.
	if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
		m_ImageFilters.Prepare(target);
	RenderTexture* current = m_ImageFilters.CalcSourceTexture(0, target);
	m_CurrentTargetTexture = current;

	// The screen viewport goes to the manager even when the render target is not changed.
	int screenViewport[4];
	RectfToViewport(GetScreenViewportRect(), screenViewport);
	RenderManager* manager = GetRenderManager();
	if (manager != nullptr)
		manager->SetCurrentViewport(screenViewport);

	GfxDevice& device = GetGfxDevice();
	if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
	{
		int viewport[4];
		if (current != nullptr)
		{
			// A cubemap target draws into m_CurrentTargetFace, and the viewport covers the render
			// rectangle.
			RenderTexture::SetActive(current, current->GetIsCubemap() ? m_CurrentTargetFace : -1);
			RectfToViewport(GetRenderRectangle(), viewport);
		}
		else
		{
			// Null selects the back buffer; the viewport is the camera's screen viewport.
			RenderTexture::SetActive(nullptr, -1);
			std::copy(screenViewport, screenViewport + 4, viewport);
		}
		// Passed through FlipScreenRectIfNeeded before use, the same as the scissor in DoClear.
		FlipScreenRectIfNeeded(device, viewport);
		device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
	}

	// Matrices and shader properties are set even when the render target is left alone.
	device.SetProjectionMatrix(GetProjectionMatrix().GetPtr(), m_Orthographic);
	device.SetMatrix(GetWorldToCameraMatrix().GetPtr());
	SetCameraShaderProps();
}

Rectf Camera::GetRenderRectangle() const
{
	const RenderTexture* current = m_CurrentTargetTexture;
	// Rendering into an intermediate texture uses all of it; rendering into the camera's own
	// target or the screen uses the viewport rectangle.
	if (current != nullptr && m_CurrentTargetTexture != m_TargetTexture)
		return Rectf(0.0F, 0.0F, static_cast<float>(current->GetWidth()), static_cast<float>(current->GetHeight()));
	return GetScreenViewportRect();
}

void Camera::ClearForMode(int mode, Vorlan::Material* skybox, Shader* replacement, const std::string& replacementTag)
{
	CameraRenderingInterface& rendering = Rendering();
	// Either capability forces a clear before the skybox is drawn.
	const bool clearBeforeSkybox = gGraphicsCaps.clearBeforeSkybox || gGraphicsCaps.clearColorWithSkybox;
	if (mode == kClearSkybox && skybox != nullptr)
	{
		// A skybox this device cannot draw over the whole background (one
		// pass: immediate mode draws nothing here) would leave the previous
		// frame's pixels behind it: the background colour clears first.
		const bool covers = rendering.SkyboxCoversBackground(*skybox, replacement, replacementTag);
		if (clearBeforeSkybox || !covers)
		{
			// Colour is cleared only if the device clears colour with a skybox or the skybox does
			// not cover the background; depth is always cleared.
			DoClear(gGraphicsCaps.clearColorWithSkybox || !covers, true);
			rendering.RenderSkybox(*skybox, false, replacement, replacementTag);
		}
		else
			rendering.RenderSkybox(*skybox, true, replacement, replacementTag);
		return;
	}
	switch (mode)
	{
	case kClearSkybox: // without a skybox material: the background colour
	case kClearSolidColor:
		DoClear(true, true);
		break;
	case kClearDepthOnly:
		DoClear(false, true);
		break;
	// kClearNothing and any unknown value leave the buffers as they are.
	default:
		break;
	}
}

void Camera::DoRender(bool noMessages, Shader* replacement, const std::string& replacementTag)
{
	const int instanceID = GetInstanceID();
	// Explicit-shader renders send no message, so no liveness check is needed before clearing.
	if (!noMessages)
	{
		SendCameraMessage(*this, kPreRender);
		if (!StillAlive(this, instanceID))
			return;
	}
	const int mode = static_cast<int>(m_ClearFlags);
	// The skybox material is looked up only in skybox mode; if none is found, ClearForMode falls
	// back to the background colour.
	ClearForMode(mode, mode == kClearSkybox ? GetSkyboxMaterial() : nullptr, replacement, replacementTag);
	Rendering().RenderRetained(*this, replacement, replacementTag);
	// The back-face mode is reset after the retained renderers.
	GetGfxDevice().SetAppBackfaceMode(false);
	// What was drawn may have run scripts that destroyed the camera.
	if (!noMessages && StillAlive(this, instanceID))
		SendCameraMessage(*this, kPostRender);
}

void Camera::DoClear()
{
	// Clears as a normal render would, with no replacement shader.
	const int mode = static_cast<int>(m_ClearFlags);
	// A static, so the reference passed on outlives the call.
	static const std::string kNoTag;
	ClearForMode(mode, mode == kClearSkybox ? GetSkyboxMaterial() : nullptr, nullptr, kNoTag);
}

void Camera::DoClear(bool color, bool depth)
{
	// When there is nothing to clear, no scissor state is changed.
	if (!color && !depth)
		return;
	GfxDevice& device = GetGfxDevice();
	// The scissor limits the clear to the render rectangle, so the rest of the target keeps its
	// pixels; depth clears to 1.0.
	device.SetScissor(true);
	int scissor[4];
	RectfToViewport(GetRenderRectangle(), scissor);
	FlipScreenRectIfNeeded(device, scissor);
	device.SetScissorRect(scissor[0], scissor[1], scissor[2], scissor[3]);
	DuvaveViz::ClearBuffers(color, depth, m_BackGroundColor, 1.0F);
	// Scissoring is switched off again for the draws that follow.
	device.SetScissor(false);
}

void Camera::DoRenderPreLayers(Shader* replacement, const std::string& replacementTag)
{
	const int count = static_cast<int>(m_RenderLayers.size());
	// Runs from the last-added layer to the first; after the list shrinks, indices past its end
	// are skipped rather than read.
	for (int i = count - 1; i >= 0; --i)
	{
		// A layer may leave the list while it is called.
		if (i < static_cast<int>(m_RenderLayers.size()))
			m_RenderLayers[static_cast<size_t>(i)]->PreRender(replacement, replacementTag);
	}
}

void Camera::DoRenderPostLayers(Shader* replacement, const std::string& replacementTag)
{
	// Post-layers run in the order they were added, and the size is read again on every step.
	for (size_t i = 0; i < m_RenderLayers.size(); ++i)
		m_RenderLayers[i]->PostRender(replacement, replacementTag);
}

void Camera::DoRenderLastLayers(Shader* replacement, const std::string& replacementTag)
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go == nullptr)
		return;
	// Only an enabled GUILayer component receives GUILayerPostRender.
	Behaviour* layer = static_cast<Behaviour*>(go->QueryComponentImplementation(ClassID::kGUILayer));
	if (layer != nullptr && layer->GetEnabled())
		Service<GUIInterface>::Get().GUILayerPostRender(*layer, replacement, replacementTag);
}

void Camera::SetCameraShaderProps()
{
	// Nothing to fill before the shader library is set up.
	DuvaveViz::GlobalPropertySheet* scene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
	if (scene == nullptr)
		return;
	// Only the transform's rotation is used: both matrices get a zero position below.
	const Vorlan::GameObject* go = GetGameObjectPtr();
	const Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	Matrix4x4f worldToCamera;
	Matrix4x4f cameraToWorld;
	if (transform != nullptr)
	{
		worldToCamera = transform->GetWorldToLocalMatrixNoScale();
		cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
	}
	worldToCamera.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
	cameraToWorld.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
	// The camera-to-world matrix has its Y axis negated, and _Reflection receives the same matrix.
	Matrix4x4f flipY;
	flipY.SetScale(Vector3f(1.0F, -1.0F, 1.0F));
	cameraToWorld = cameraToWorld * flipY;

	static const DuvaveViz::FastPropertyName kWorldToCamera("_WorldToCamera");
	static const DuvaveViz::FastPropertyName kCameraToWorld("_CameraToWorld");
	static const DuvaveViz::FastPropertyName kReflection("_Reflection");
	static const DuvaveViz::FastPropertyName kTime("_Time");
	static const DuvaveViz::FastPropertyName kSinTime("_SinTime");
	static const DuvaveViz::FastPropertyName kCosTime("_CosTime");
	static const DuvaveViz::FastPropertyName kPiTime("_PiTime");
	static const DuvaveViz::FastPropertyName kProjectionParams("_ProjectionParams");
	static const DuvaveViz::FastPropertyName kZBufferParams("_ZBufferParams");
	scene->SetMatrix(kWorldToCamera, worldToCamera);
	scene->SetMatrix(kCameraToWorld, cameraToWorld);
	scene->SetMatrix(kReflection, cameraToWorld);

	const TimeManager* time = GetTimeManager();
	// Time vectors for t seconds: at t = 16, _Time is (0.8, 16, 32, 48). _SinTime and _CosTime use
	// t/8, t/4, t/2 and t, and _PiTime takes t, 2t, 3t and 4t modulo pi.
	const float t = time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0F;
	SetSceneVector(*scene, kTime, Vector4f(t * 0.05F, t, 2.0F * t, 3.0F * t));
	SetSceneVector(*scene, kSinTime, Vector4f(std::sin(t / 8.0F), std::sin(t / 4.0F), std::sin(t / 2.0F), std::sin(t)));
	SetSceneVector(*scene, kCosTime, Vector4f(std::cos(t / 8.0F), std::cos(t / 4.0F), std::cos(t / 2.0F), std::cos(t)));
	SetSceneVector(*scene, kPiTime, Vector4f(std::fmod(t, kPi), std::fmod(2.0F * t, kPi), std::fmod(3.0F * t, kPi), std::fmod(4.0F * t, kPi)));

	const float n = m_NearClip;
	const float f = m_FarClip;
	// _ProjectionParams: x is -1 when the device inverts the projection and 1 otherwise, followed
	// by near, far and 1/far.
	SetSceneVector(*scene, kProjectionParams, Vector4f(GetGfxDevice().GetInvertProjectionMatrix() ? -1.0F : 1.0F, n, f, 1.0F / f));
	// _ZBufferParams comes from q = far/near. Near 0.3 and far 1000 give q of about 3333.3, so (1
	// - q, q, (1 - q)/far, q/far) is about (-3332.3, 3333.3, -3.332, 3.333).
	const float q = f / n;
	SetSceneVector(*scene, kZBufferParams, Vector4f(1.0F - q, q, (1.0F - q) / f, q / f));
}

// ---------------------------------------------------------------------------
// Script renders

void Camera::StandaloneRender(int dontRestore, Shader* replacement, const std::string& replacementTag)
{
	// All renderers are updated before this camera culls.
	TestHook<RenderLoopInterface>::Get().UpdateAllRenderers();
	CameraRenderOldState state;
	// A zero dontRestore saves the current camera, viewport, active render texture, shader pass
	// and matrices so they can be restored afterwards.
	if (dontRestore == 0)
		StoreRenderState(state);
	if (RenderManager* manager = GetRenderManager())
		manager->SetCurrentCamera(this);
	// An implicit aspect is refreshed from the current viewport before culling.
	WindowSizeHasChanged();
	const int instanceID = GetInstanceID();
	// Culling is forced, so a disabled camera still renders here.
	DoCull(true, GetPosition(), true);
	// If PreCull destroyed the camera, rendering is skipped, but the saved state is still
	// restored.
	if (StillAlive(this, instanceID))
		RenderCamera(kRenderFlagStandalone | kRenderFlagSetRenderTarget, replacement, replacementTag);
	if (dontRestore == 0)
		RestoreRenderState(state);
}

void Camera::StandaloneSetup()
{
	if (RenderManager* manager = GetRenderManager())
		manager->SetCurrentCamera(this);
	// Sets the render target, viewport, matrices and shader properties without culling or drawing.
	DoSetup(kRenderFlagStandalone | kRenderFlagSetRenderTarget);
}

void Camera::StoreRenderState(CameraRenderOldState& state)
{
	Vorlan::Material* material = nullptr;
	Shader* shader = nullptr;
	Service<CameraShaderInterface>::Get().GetCurrentState(material, shader, state.subshader, state.pass);
	// Objects are saved by instance ID, and RestoreRenderState looks each one up again by ID.
	state.material = PPtr<Vorlan::Material>(material).GetInstanceID();
	state.shader = PPtr<Shader>(shader).GetInstanceID();
	GfxDevice& device = GetGfxDevice();
	device.GetViewport(state.viewport);
	state.activeRenderTexture = PPtr<RenderTexture>(RenderTexture::GetActive()).GetInstanceID();
	RenderManager* manager = GetRenderManager();
	state.camera = PPtr<Camera>(manager != nullptr ? manager->GetCurrentCamera() : nullptr).GetInstanceID();
	// Pushes the matrices that RestoreRenderState pops; the two calls must stay paired.
	device.PushMVPMatrices();
}

void Camera::RestoreRenderState(const CameraRenderOldState& state)
{
	Camera* camera = PPtr<Camera>::FromInstanceID(state.camera);
	if (RenderManager* manager = GetRenderManager())
		manager->SetCurrentCamera(camera);
	// The saved camera's DoSetup runs first; the active render texture and viewport are set after
	// it, so the saved values are the ones left in place.
	if (camera != nullptr)
		camera->DoSetup(kRenderFlagPrepareImageFilters);
	Vorlan::Material* material = PPtr<Vorlan::Material>::FromInstanceID(state.material);
	Shader* shader = PPtr<Shader>::FromInstanceID(state.shader);
	// The shader pass is set again only when both the material and the shader are found.
	if (material != nullptr && shader != nullptr)
		Service<CameraShaderInterface>::Get().SetPassWithShader(*material, state.pass, *shader, state.subshader);
	RenderTexture::SetActive(PPtr<RenderTexture>::FromInstanceID(state.activeRenderTexture), -1);
	GfxDevice& device = GetGfxDevice();
	device.SetViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
	device.PopMVPMatrices();
}

// ---------------------------------------------------------------------------
// Cube maps

bool Camera::StandaloneRenderToCubemap(Cubemap* cubemap, int faceMask)
{
	if (cubemap == nullptr)
	{
		ErrorString("Cubemap is null");
		return false;
	}
	const TextureFormat format = cubemap->GetTextureFormat();
	if (format != kTexFormatARGB32 && format != kTexFormatRGB24)
	{
		ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24");
		return false;
	}
	// Without cubemap or render texture support it returns false with no error message.
	if (!gGraphicsCaps.hasCubeMaps || !gGraphicsCaps.hasRenderTextures)
		return false;

	const int size = cubemap->GetDataWidth();
	// A single square temporary texture at the cubemap's width, with 16-bit depth, is reused for
	// every face.
	RenderTexture* buffer = RenderBufferManager::GetTempBuffer(size, size, kDepthFormat16, kRTFormatARGB32, false, true);
	if (buffer == nullptr)
	{
		ErrorString("Error while rendering to cubemap - failed to get temporary render texture");
		return false;
	}

	CameraRenderOldState state;
	StoreRenderState(state);
	if (RenderManager* manager = GetRenderManager())
		manager->SetCurrentCamera(this);
	// The target texture is swapped for the temporary buffer and put back after all faces.
	const PPtr<RenderTexture> savedTarget = m_TargetTexture;
	m_TargetTexture = buffer;
	RenderTexture::SetActive(buffer, -1);

	GfxDevice& device = GetGfxDevice();
	// User back-face mode is on while the faces render and switched off afterwards.
	device.SetUserBackfaceMode(true);
	const Vector3f position = GetPosition();
	for (int face = 0; face < 6; ++face)
	{
		// Bit n of faceMask selects face n in the order +X, -X, +Y, -Y, +Z, -Z: 0x3F renders all
		// six, and 0x05 renders only +X and +Y.
		if ((faceMask & (1 << face)) == 0)
			continue;
		Matrix4x4f basis;
		basis.SetOrthoNormalBasisInverse(kCubemapOrthoBases[face][0], kCubemapOrthoBases[face][1], kCubemapOrthoBases[face][2]);
		Matrix4x4f translation;
		translation.SetTranslate(-position);
		// Each face looks out from the camera's position along its basis; a 90-degree square
		// frustum makes the six faces meet edge to edge.
		SetWorldToCameraMatrix(basis * translation);
		Matrix4x4f projection;
		projection.SetPerspective(90.0F, 1.0F, m_NearClip, m_FarClip);
		SetProjectionMatrix(projection);
		// Each face culls and renders as a standalone render; without kRenderFlagSetRenderTarget,
		// the buffer made active above stays active.
		DoCull(true, position, true);
		RenderCamera(kRenderFlagStandalone, nullptr, std::string());
		// Copies the face from the active buffer, passing along the device's projection inversion
		// flag.
		cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device.GetInvertProjectionMatrix(), false);
	}
	device.SetUserBackfaceMode(false);

	// The explicit per-face view and projection are discarded: the implicit and dirty flags make
	// all matrices rebuild from the transform and settings.
	m_ImplicitAspect = true;
	m_ImplicitProjection = true;
	m_ImplicitWorldToCamera = true;
	m_DirtyWorldToCamera = true;
	m_DirtyProjection = true;
	m_DirtyWorldToClip = true;
	m_TargetTexture = savedTarget;
	// State is restored before the buffer is released.
	RestoreRenderState(state);
	RenderBufferManager::ReleaseTempBuffer(buffer);
	cubemap->UpdateImageData();
	return true;
}

bool Camera::StandaloneRenderToCubemap(RenderTexture* cubemap, int faceMask)
{
	// A null render texture and a non-cube one get the same error.
	if (cubemap == nullptr || !cubemap->GetIsCubemap())
	{
		ErrorString("Render texture must be a cubemap");
		return false;
	}
	// Beyond basic cubemap support, this path also needs render-to-cubemap and no
	// cubemapRenderingBroken flag; otherwise it returns false silently.
	if (!gGraphicsCaps.hasCubeMaps || !gGraphicsCaps.hasRenderTextures || !gGraphicsCaps.hasRenderToCubemap || gGraphicsCaps.cubemapRenderingBroken)
		return false;

	CameraRenderOldState state;
	StoreRenderState(state);
	if (RenderManager* manager = GetRenderManager())
		manager->SetCurrentCamera(this);
	const PPtr<RenderTexture> savedTarget = m_TargetTexture;
	m_TargetTexture = cubemap;

	GfxDevice& device = GetGfxDevice();
	device.SetUserBackfaceMode(true);
	const Vector3f position = GetPosition();
	for (int face = 0; face < 6; ++face)
	{
		if ((faceMask & (1 << face)) == 0)
			continue;
		// DoSetup reads m_CurrentTargetFace only when it sets the render target, so this loop also
		// makes the face active itself.
		m_CurrentTargetFace = face;
		RenderTexture::SetActive(cubemap, face);
		Matrix4x4f basis;
		basis.SetOrthoNormalBasisInverse(kCubemapOrthoBases[face][0], kCubemapOrthoBases[face][1], kCubemapOrthoBases[face][2]);
		Matrix4x4f translation;
		translation.SetTranslate(-position);
		SetWorldToCameraMatrix(basis * translation);
		Matrix4x4f projection;
		projection.SetPerspective(90.0F, 1.0F, m_NearClip, m_FarClip);
		SetProjectionMatrix(projection);
		DoCull(true, position, true);
		// Draws straight into the face, with no read-back.
		RenderCamera(kRenderFlagStandalone, nullptr, std::string());
	}
	device.SetUserBackfaceMode(false);

	// As in the Cubemap overload, the camera returns to implicit, dirty matrices and its saved
	// target.
	m_ImplicitAspect = true;
	m_ImplicitProjection = true;
	m_ImplicitWorldToCamera = true;
	m_DirtyWorldToCamera = true;
	m_DirtyProjection = true;
	m_DirtyWorldToClip = true;
	m_TargetTexture = savedTarget;
	RestoreRenderState(state);
	return true;
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)
