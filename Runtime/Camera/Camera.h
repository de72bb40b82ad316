#pragma once
// Camera: the component that looks into the scene. It holds the projection
// (perspective or orthographic), the clip planes, its viewport on the window
// (a rectangle normalized to the window, or to its target texture), the clear
// mode and background colour, the culling mask, its place among the cameras
// (depth) and an optional target render texture.
//
// Its view, projection and clip matrices are computed on the first read after
// a change (dirty flags). Each follows the camera's settings and transform
// ("implicit") until a script sets it; the aspect follows the viewport's
// shape until a script sets one.
//
// While enabled on an active game object the camera is listed with the
// render manager, which renders the on-screen cameras every frame in
// ascending depth through the sequence below: cull (DoCull), set up the
// target, viewport and matrices (DoSetup), clear and draw the scene
// (DoRender), then the render layers, the image filters and the GUI layer.
//
// Coordinates: screen points are pixels of the window from its bottom-left
// corner; viewport points run 0..1 over the camera's viewport; in both, z is
// the distance in front of the camera. The camera looks down its local +z.
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BitField.h"

class CameraRenderable;
struct CameraRenderData;
class Cubemap;
class RenderTexture;
class Shader;
namespace Vorlan
{
class Material;
}

// The render flags of Camera::RenderCamera and Camera::DoSetup.
enum CameraRenderFlags
{
	// Render the post layers, the image filters and the GUI layer even when
	// the camera component is disabled.
	kRenderFlagStandalone = 1,
	// Bind the camera's render target and set its viewport.
	kRenderFlagSetRenderTarget = 2,
	// Prepare the image-filter buffers before the target is chosen.
	kRenderFlagPrepareImageFilters = 4,
};

// What a script's camera render saves and restores around itself.
struct CameraRenderOldState
{
	int material = 0;        // instance IDs; 0 for none
	int shader = 0;
	int subshader = 0;
	int pass = 0;
	int viewport[4] = {0, 0, 0, 0};
	int camera = 0;
	int activeRenderTexture = 0;
};

class Camera : public Behaviour
{
	REGISTER_DERIVED_CLASS(Camera, Behaviour)
	DECLARE_OBJECT_SERIALIZE(Camera)

	// m_ClearFlags.
	enum ClearMode
	{
		kClearSkybox = 1,
		kClearSolidColor = 2,
		kClearDepthOnly = 3,
		kClearNothing = 4,
	};

	// Enabled, culling every layer, all matrices implicit and dirty.
	explicit Camera(ObjectCreationMode mode);
	// Leaves the render manager's lists when still in them and drops the
	// one-frame renderers.
	~Camera() override;

	// The stored-name conversion for older files ("is ortho graphic") and
	// the transform-changed handler.
	static void InitializeClass();
	static void CleanupClass() {}

	// The stored defaults: skybox clear, a dark blue background, the whole
	// window, clip planes 0.3 and 1000, 60 degrees, perspective (orthographic
	// size 100), depth 0, no target; aspect 1.
	void Reset() override;
	// Re-lists the camera with the render manager (depth and target may have
	// changed) unless loaded from a file, marks the matrices dirty, follows
	// the window size and converts the clear flags of older files.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Listed with the render manager while enabled on an active game object.
	void AddToManager() override;
	void RemoveFromManager() override;

	// The virtual operations the camera adds, in slot order.
	// Renders the camera: cull results to the screen or its target.
	virtual void RenderCamera(int renderFlags, Shader* replacement, const std::string& replacementTag);
	// Follows the window's (or target's) new size when the aspect is
	// implicit.
	virtual void WindowSizeHasChanged();
	// The render manager's window rectangle.
	virtual Rectf GetParentViewSize() const;

	// The render sequence (RenderManager::RenderCameras, the script calls).
	void DoCull(bool force, const Vector3f& position, bool useVisibility);
	void DoSetup(int renderFlags);
	void DoRender(bool noMessages, Shader* replacement, const std::string& replacementTag);
	// The script's clear: by the clear flags, with the skybox.
	void DoClear();
	// Clears colour and/or depth inside the render rectangle only.
	void DoClear(bool color, bool depth);
	void DoRenderPreLayers(Shader* replacement, const std::string& replacementTag);
	void DoRenderPostLayers(Shader* replacement, const std::string& replacementTag);
	void DoRenderLastLayers(Shader* replacement, const std::string& replacementTag);
	// A script's Render (0, null, ""), RenderWithShader (0, shader, tag) and
	// RenderDontRestore (1, null, ""); SetupCurrent.
	void StandaloneRender(int dontRestore, Shader* replacement, const std::string& replacementTag);
	void StandaloneSetup();
	void StoreRenderState(CameraRenderOldState& state);
	void RestoreRenderState(const CameraRenderOldState& state);
	// The camera's values of the scene's global property sheet: its
	// matrices, the time and the projection parameters.
	void SetCameraShaderProps();
	// What the current render draws into: the whole of an image-filter
	// buffer, else the screen viewport rectangle.
	Rectf GetRenderRectangle() const;
	// True when the camera would draw nothing: an empty viewport, the far
	// plane not beyond the near one, or a perspective near plane not in
	// front.
	bool IsDegenerate() const;

	// Rendering into cube maps: both forms report their errors and return
	// false when the device cannot (always on this device).
	bool StandaloneRenderToCubemap(Cubemap* cubemap, int faceMask);
	bool StandaloneRenderToCubemap(RenderTexture* cubemap, int faceMask);

	// Settings.
	int GetClearFlags() const { return static_cast<int>(m_ClearFlags); }
	void SetClearFlags(int flags);
	const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
	void SetBackgroundColor(const ColorRGBAf& color);
	float GetNear() const { return m_NearClip; }
	void SetNear(float nearClip);
	float GetFar() const { return m_FarClip; }
	void SetFar(float farClip);
	float GetFov() const { return m_FieldOfView; }
	void SetFov(float degrees);
	bool GetOrthographic() const { return m_Orthographic; }
	void SetOrthographic(bool orthographic);
	float GetOrthographicSize() const { return m_OrthographicSize; }
	void SetOrthographicSize(float halfHeight);
	float GetDepth() const { return m_Depth; }
	// Re-lists the camera at its new place when it renders.
	void SetDepth(float depth);
	UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
	void SetCullingMask(UInt32 mask);
	RenderTexture* GetTargetTexture() const;
	// Moves the camera between the on-screen and off-screen lists.
	void SetTargetTexture(RenderTexture* texture);
	const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
	void SetLayerCullDistances(const float distances[32]);
	// Entry i: 0 when layer i culls at the far plane, else its distance minus
	// the far plane's.
	void GetRelativeCullDistances(float out[32]) const;

	// Viewport rectangles. The normalized one is clamped into 0..1; the
	// screen one is in pixels of the parent (the target texture, else the
	// window) and clipped to it.
	const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
	void SetNormalizedViewportRect(const Rectf& rect);
	Rectf GetScreenViewportRect() const;
	void SetScreenViewportRect(const Rectf& rect);
	float GetAspect() const { return m_Aspect; }
	// A set aspect stays until ResetAspect.
	void SetAspect(float aspect);
	// The aspect of the screen viewport, implicit again.
	void ResetAspect();

	// Matrices.
	const Matrix4x4f& GetWorldToCameraMatrix() const;
	const Matrix4x4f& GetProjectionMatrix() const;
	const Matrix4x4f& GetWorldToClipMatrix() const;
	Matrix4x4f GetCameraToWorldMatrix() const;
	// The projection the settings give, whether or not one was set.
	void GetImplicitProjectionMatrix(Matrix4x4f& out) const;
	// False while a projection set by SetProjectionMatrix is in use.
	bool IsImplicitProjection() const { return m_ImplicitProjection; }
	// A set matrix stays until its reset.
	void SetProjectionMatrix(const Matrix4x4f& matrix);
	void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
	void ResetProjectionMatrix();
	void ResetWorldToCameraMatrix();

	// Conversions; a point that cannot be projected or unprojected gives a
	// zero point (and canProject false), a ray the camera's position and +z.
	Vector3f WorldToScreenPoint(const Vector3f& point, bool* canProject = nullptr) const;
	Vector3f WorldToViewportPoint(const Vector3f& point) const;
	Vector3f ScreenToWorldPoint(const Vector3f& point) const;
	Vector3f ViewportToWorldPoint(const Vector3f& point) const;
	Vector3f ScreenToViewportPoint(const Vector3f& point) const;
	Vector3f ViewportToScreenPoint(const Vector3f& point) const;
	Ray ScreenPointToRay(const Vector2f& point) const;
	Ray ViewportPointToRay(const Vector2f& point) const;
	// The width of the far plane in world units (along the viewport's bottom
	// edge).
	float CalculateFarPlaneWorldSpaceLength() const;

	// The replacement shader and tag used when a render names none.
	void SetReplacementShader(Shader* shader, const std::string& tag);
	void ResetReplacementShader();
	Shader* GetReplacementShader() const;
	const std::string& GetReplacementTag() const { return m_ReplacementTag; }

	// Render layers (halo and flare layers): appended; the first equal entry
	// removed.
	void AddRenderable(CameraRenderable* layer);
	void RemoveRenderable(CameraRenderable* layer);
	ImageFilters& GetImageFilters() { return m_ImageFilters; }

	// Copies the other camera's transform, layer and settings (not its
	// implicit-projection flag nor its layer cull distances).
	void CopyFrom(const Camera& other);

	Vector3f GetPosition() const;
	const Vector3f& GetVelocity() const { return m_Velocity; }
	Vorlan::Material* GetSkyboxMaterial();
	RenderTexture* GetCurrentTargetTexture() const;
	int GetCurrentTargetFace() const { return m_CurrentTargetFace; }

	// Marks world-to-camera and world-to-clip dirty (the transform moved).
	void TransformChanged();

	// The camera's culler, visible slots, render queue and own one-frame
	// renderers (CameraRenderData.h): null until the render loop makes them;
	// destroyed with the camera.
	CameraRenderData* GetRenderData() const { return m_RenderData; }
	void SetRenderData(CameraRenderData* data) { m_RenderData = data; }

private:
	// The target texture's size, else the window's, from (0, 0).
	Rectf GetCameraRect() const;
	void MarkProjectionDirty();
	// Clears as mode says (with a skybox material for mode 1).
	void ClearForMode(int mode, Vorlan::Material* skybox, Shader* replacement, const std::string& replacementTag);
	// Turns clear flags written as GL clear bits by older versions into a
	// clear mode.
	void HandleClearFlagsBackwardsCompatibility();
	template<class TransferFunction>
	void TransferVersion1(TransferFunction& transfer);

	// Stored.
	unsigned int m_ClearFlags;
	ColorRGBAf m_BackGroundColor;
	Rectf m_NormalizedViewPortRect;
	float m_NearClip;
	float m_FarClip;
	float m_FieldOfView;
	bool m_Orthographic;
	float m_OrthographicSize;
	float m_Depth;
	BitField m_CullingMask;
	PPtr<RenderTexture> m_TargetTexture;

	// Not stored.
	float m_Aspect;
	bool m_ImplicitAspect;
	bool m_ImplicitProjection;
	bool m_ImplicitWorldToCamera;
	mutable bool m_DirtyWorldToCamera;
	mutable bool m_DirtyProjection;
	mutable bool m_DirtyWorldToClip;
	mutable Matrix4x4f m_WorldToCamera;
	mutable Matrix4x4f m_Projection;
	mutable Matrix4x4f m_WorldToClip;
	float m_LayerCullDistances[32];
	Vector3f m_Velocity;
	Vector3f m_LastPosition;
	PPtr<Shader> m_ReplacementShader;
	std::string m_ReplacementTag;
	// What the current render draws into; a reference, so that a texture
	// destroyed meanwhile reads as the screen.
	PPtr<RenderTexture> m_CurrentTargetTexture;
	int m_CurrentTargetFace;
	std::vector<CameraRenderable*> m_RenderLayers;
	ImageFilters m_ImageFilters;
	CameraRenderData* m_RenderData = nullptr;
};

// The older layout of the camera's projection, stored as "m_Viewport".
struct CameraViewportVersion1
{
	float nearClip = 0.1F;
	float farClip = 1000.0F;
	float fov = 47.0F;
	float aspect = 1.0F;
	bool orthographic = false;
	float orthographicSize = 100.0F;

	static const char* GetTypeString() { return "Viewport"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(nearClip, "nearClip");
		transfer.Transfer(farClip, "farClip");
		transfer.Transfer(fov, "fov");
		transfer.Transfer(aspect, "aspect");
		transfer.Transfer(orthographic, "is ortho graphic");
		transfer.Align();
		transfer.Transfer(orthographicSize, "orthgraphic size");
	}
};

template<class TransferFunction>
void Camera::TransferVersion1(TransferFunction& transfer)
{
	transfer.Transfer(m_ClearFlags, "m_ClearFlags");
	transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
	transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
	CameraViewportVersion1 viewport;
	transfer.Transfer(viewport, "m_Viewport");
	transfer.Transfer(m_Depth, "m_Depth");
	transfer.Transfer(m_CullingMask, "m_CullingMask");
	m_NearClip = viewport.nearClip;
	m_FarClip = viewport.farClip;
	m_FieldOfView = viewport.fov;
	m_OrthographicSize = viewport.orthographicSize;
	m_Orthographic = viewport.orthographic;
}

template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
	{
		if (transfer.IsOldVersion(1))
		{
			TransferVersion1(transfer);
			return;
		}
	}
	transfer.Transfer(m_ClearFlags, "m_ClearFlags");
	transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
	transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
	transfer.Transfer(m_NearClip, "near clip plane");
	transfer.Transfer(m_FarClip, "far clip plane");
	transfer.Transfer(m_FieldOfView, "field of view");
	transfer.Transfer(m_Orthographic, "orthographic");
	transfer.Align();
	transfer.Transfer(m_OrthographicSize, "orthographic size");
	transfer.Transfer(m_Depth, "m_Depth");
	transfer.Transfer(m_CullingMask, "m_CullingMask");
	transfer.Transfer(m_TargetTexture, "m_TargetTexture");
}
