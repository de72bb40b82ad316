#pragma once
// FlareManager: every lens-flare placement of the process (lights with a
// flare, LensFlare components) as an entry, and for every camera that shows
// flares (one with an enabled flare layer) the current brightness of each
// entry. Each rendered frame a camera fades each entry towards visible (3
// per second) or hidden (half that), by whether the flare's point is in its
// viewport and a ray from the camera to it reaches it past the colliders of
// every layer but layer 1; then it draws the visible flares after its scene
// with the built-in additive flare shader.
//
// One instance, made on first use and kept for the whole run.
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/BuiltinMaterial.h"

class Camera;
class Flare;
class Shader;
namespace Vorlan
{
class Material;
}

class FlareManager
{
public:
	struct FlareEntry
	{
		explicit FlareEntry(int handle_) : handle(handle_) {}
		Vector3f position = Vector3f(0.0F, 0.0F, 0.0F); // a directional flare: the direction its light travels
		PPtr<Flare> flare;
		UInt32 layerMask = 0xFFFFFFFFU;
		float brightness = 0.0F;
		ColorRGBAf color = ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
		int handle;
		bool directional = false;
	};

	// Brightness units per second a visible flare gains; a hidden one loses
	// half as much.
	static constexpr float kFadeInSpeed = 3.0F;

	// The one manager, made on the first call.
	static FlareManager& Get();

	// A new entry at the end: handle 1 when there is none, else the last
	// entry's handle + 1; every camera starts it at brightness 0.
	int AddFlare();
	// The first entry with the handle; an unknown handle changes nothing.
	void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness, UInt32 layerMask, const ColorRGBAf& color);
	// Removes the entry and its brightness in every camera, keeping the
	// order of the rest.
	void DeleteFlare(int handle);

	// The camera starts (again) with brightness 0 for every entry.
	void AddCamera(Camera& camera);
	void RemoveCamera(Camera& camera);

	// Fades the entries for the render manager's current camera.
	void Update();
	// Fades, then draws the flares of the current camera.
	void RenderFlares(Shader* replacement, const std::string& replacementTag);

	const std::vector<FlareEntry>& GetEntries() const { return m_Entries; }
	// The camera's brightness list; null when it shows no flares.
	const std::vector<float>* GetBrightness(Camera& camera) const;
	// The flare material, made from the built-in flare shader on first use
	// and kept for the run (hide flags 13).
	Vorlan::Material* GetMaterial();
	// Destroys the material and the shader made for it (with the lens-flare
	// classes, and by tests before their device goes).
	void DestroyMaterial();

private:
	FlareManager() = default;

	std::map<Camera*, std::vector<float>> m_Brightness;
	std::vector<FlareEntry> m_Entries;
	BuiltinMaterial m_Material;
};
