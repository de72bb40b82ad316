#pragma once
// HaloManager: the scene's halos, soft glows around points (lights that draw
// a halo, Halo components), kept as small records and drawn for every camera
// in one batch: a camera-facing square of eight triangles around each centre,
// all halos of a camera in one triangle strip built on the CPU into the
// device's dynamic vertex buffer, drawn with the built-in additive halo
// shader over the scene's falloff texture ("_HaloFalloff").
//
// One per scene, in the manager context's halo slot; a camera renderable at
// render queue 3000 for its whole life.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

namespace Vorlan
{
class Material;
}

// One vertex of the halo strip, in camera space: vertex, colour, first
// texture coordinate (channel mask 13).
struct HaloVertex
{
	Vector3f position;
	ColorRGBA32 color;
	Vector2f uv;
};
static_assert(sizeof(HaloVertex) == 24, "halo vertices are 24 bytes");

class HaloManager : public LevelGameManager, public Renderable
{
	REGISTER_DERIVED_CLASS(HaloManager, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(HaloManager)

	static constexpr int kRenderQueue = 3000;
	// At most this many halos are drawn each frame: their vertices fill the
	// 16-bit vertex range (21 x 3120 = 65,520).
	static constexpr int kMaxHalos = 3120;
	static constexpr int kVerticesPerHalo = 21;
	static constexpr unsigned kChannelMask = 13;

	// One halo: world position, colour, radius in world units, identity and
	// the layer mask of its owner (1 << layer).
	struct Halo
	{
		explicit Halo(int handle_) : handle(handle_) {}
		Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
		ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
		float size = 1.0F;
		int handle;
		UInt32 layerMask = 1;
	};

	// Joins the render manager's camera renderables.
	explicit HaloManager(ObjectCreationMode mode);
	// Leaves them while the render manager still exists.
	~HaloManager() override;

	// A new record at the end: handle 1 when there is none, else the last
	// record's handle + 1.
	int AddHalo();
	// The first record with the handle; an unknown handle changes nothing.
	void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, UInt32 layerMask);
	void DeleteHalo(int handle);
	const std::vector<Halo>& GetHalos() const { return m_Halos; }

	// Draws the halos for the render manager's current camera in one draw.
	void RenderRenderable(int queue, Shader* replacement, const std::string& replacementTag) override;
	void PreCull() override {}

	// The strip of the halos as the camera with that world-to-camera matrix
	// and culling mask sees them, written to out (room for
	// kVerticesPerHalo x count vertices); the number of halos written.
	// Halos closer than their radius, behind the camera, off the mask or
	// with a position or size that is not finite are left out; halos within
	// twice their radius fade out towards the camera.
	static int BuildHaloStrip(const Halo* halos, int count, const Matrix4x4f& worldToCamera, UInt32 cullingMask, HaloVertex* out);

	// The halo material, made from the built-in halo shader on first use and
	// kept for the whole run (hide flags 13).
	static Vorlan::Material* GetHaloMaterial();
	// Destroys the halo material and the shader made for it (with the halo
	// classes, and by tests before their device goes).
	static void DestroyHaloMaterial();

private:
	std::vector<Halo> m_Halos;
};

template<class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The scene's halo manager, or null (older data has none).
HaloManager* GetHaloManager();
