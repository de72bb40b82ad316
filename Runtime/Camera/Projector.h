#pragma once
// Projector: throws its material onto the renderers inside its own frustum
// (blob shadows, spot cookies, decals). While enabled on an active game
// object it is a camera renderable at render queue 2501: every camera that
// renders the projector's layer calls it once its own queues up to 2501
// are drawn, and the projector walks the scene a second time with its own
// frustum, drawing every receiving renderer that the camera can see again
// with the projector's material.
//
// The material's shader reads three texture-space matrices, set on the
// material's sheet per receiver (object space to texture space):
// - "_Projector": projective coordinates, 0..1 across the frustum after the
//   divide by w;
// - "_ProjectorDistance": first coordinate = depth along the projector's
//   forward axis / far clip plane;
// - "_ProjectorClip": first coordinate = (depth - near) / (far - near).
// The projector looks down its local +z, like a camera.
//
// A projector whose settings give no finite frustum (far not beyond near,
// a field of view or aspect of 0 or less, an orthographic size of 0) draws
// nothing.
#include <string>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/BitField.h"

namespace Vorlan
{
class Material;
}

class Projector : public Behaviour, public Renderable
{
	REGISTER_DERIVED_CLASS(Projector, Behaviour)
	DECLARE_OBJECT_SERIALIZE(Projector)

	// The render queue position the projector draws at.
	static const int kRenderQueue = 2501;

	// The defaults Reset gives; no material.
	explicit Projector(ObjectCreationMode mode);
	// Leaves the render manager when still registered.
	~Projector() override;

	// The stored-name conversions of older files and the shader property
	// names.
	static void InitializeClass();
	static void CleanupClass() {}

	// Near 0.1, far 100, 60 degrees, aspect 1, perspective (orthographic
	// size 10), no ignored layer; the material is kept.
	void Reset() override;
	void AddToManager() override;
	void RemoveFromManager() override;

	// Renderable: draws the receivers in the render manager's current
	// camera; queue is not used.
	void RenderRenderable(int queue, Shader* replacement, const std::string& replacementTag) override;
	void PreCull() override {}

	// Orthographic box or perspective frustum, looking down -z (the local
	// axis is flipped before it).
	Matrix4x4f CalculateProjectionMatrix() const;
	// True when the settings give no finite frustum (the projector draws
	// nothing); NaN settings count as such.
	bool IsDegenerate() const;

	// Settings; each setter stores the value as given and marks the
	// projector changed.
	float GetNearClipPlane() const { return m_NearClipPlane; }
	void SetNearClipPlane(float value);
	float GetFarClipPlane() const { return m_FarClipPlane; }
	void SetFarClipPlane(float value);
	float GetFieldOfView() const { return m_FieldOfView; }
	void SetFieldOfView(float degrees);
	float GetAspectRatio() const { return m_AspectRatio; }
	void SetAspectRatio(float value);
	bool GetOrthographic() const { return m_Orthographic; }
	void SetOrthographic(bool value);
	float GetOrthographicSize() const { return m_OrthographicSize; }
	void SetOrthographicSize(float halfHeight);
	UInt32 GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
	void SetIgnoreLayers(UInt32 mask);
	// The material reference as an instance ID (0 for none). Setting stores
	// the ID unchanged, without marking the projector changed; an ID whose
	// object is gone resolves to no material.
	int GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
	void SetMaterialInstanceID(int instanceID) { m_Material.SetInstanceID(instanceID); }
	Vorlan::Material* GetMaterial() const { return m_Material; }

private:
	template<class TransferFunction>
	void TransferVersion1(TransferFunction& transfer);

	float m_NearClipPlane;
	float m_FarClipPlane;
	float m_FieldOfView;      // degrees
	float m_AspectRatio;
	bool m_Orthographic;
	float m_OrthographicSize; // half the height of the box
	BitField m_IgnoreLayers;  // layers that receive nothing
	PPtr<Vorlan::Material> m_Material;
};

// Data stored before version 2 keeps the frustum in the cameras' older
// record; what that record lacks keeps its defaults.
template<class TransferFunction>
void Projector::TransferVersion1(TransferFunction& transfer)
{
	CameraViewportVersion1 viewport;
	transfer.Transfer(viewport, "m_Viewport");
	transfer.Transfer(m_Material, "m_Material");
	transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
	m_NearClipPlane = viewport.nearClip;
	m_FarClipPlane = viewport.farClip;
	m_FieldOfView = viewport.fov;
	m_AspectRatio = viewport.aspect;
	m_OrthographicSize = viewport.orthographicSize;
	m_Orthographic = viewport.orthographic;
}

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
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
	transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", 2048);
	transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", 2048);
	transfer.Transfer(m_FieldOfView, "m_FieldOfView", 2048);
	transfer.Transfer(m_AspectRatio, "m_AspectRatio");
	transfer.Transfer(m_Orthographic, "m_Orthographic");
	transfer.Align();
	transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
	transfer.Transfer(m_Material, "m_Material", 2048);
	transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}
