#pragma once
// RetainedRenderQueue: what one camera draws of its visible scene slots.
// RenderRetained turns the slots into one record per object and material
// and one record per shader pass to draw, classifies each object's lights,
// decides per pass how it is lit (vertex-lit, unlit or pixel-lit, by the
// pass's light mode), sorts the pass records and draws them, with the
// camera renderables interleaved at their render queues.
//
// Sort: by render queue; inside 1500..2500 (opaque geometry) by state
// (first pass, material index, material, pass); outside it back to front
// by depth (a NaN depth sorts after every number); the object index last,
// so the order is total.
//
// The records are rebuilt for every render of the camera; the vectors and
// the light blocks keep their capacity, so a steady scene allocates
// nothing per frame.
#include <string>
#include <vector>

#include "Runtime/Camera/LightClassification.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class BaseRenderer;
class Camera;
class Shader;
class Transform;
struct SceneSlot;
namespace Vorlan
{
class Material;
}

// The part of an object record the sort reads.
struct RenderObjectDataHot
{
	Vorlan::Material* material;
	int queue;
	int materialIndex;
	float depth;   // smaller is farther
};

// The part read once when drawing.
struct RenderObjectDataCold
{
	Matrix4x4f worldToObject;
	Matrix4x4f objectToWorld;
	Vector3f cameraPosition;   // in object space
	ColorRGBAf color;          // "_Color", white when absent
	ColorRGBAf specColor;      // "_SpecColor", white when absent
	SceneSlot* slot;
	Shader* shader;
	int subshaderIndex;
	int lightDataOffset;       // of the object's SortableLights in m_LightData
};

enum PassType
{
	kPassTypeVertexLit = 1,
	kPassTypeUnlit = 2,
	kPassTypePixelLit = 3,
};

struct RenderPassData
{
	unsigned objectIndex;
	// Bits 0-7 pass index, 8-15 PassType, 16-18 light-texture mask, 24 first
	// pass of its material.
	unsigned data;
};

class RetainedRenderQueue
{
public:
	RetainedRenderQueue();

	// Builds the records of the visible slots for the render manager's
	// current camera, sorts and draws them.
	void RenderRetained(std::vector<SceneSlot*>& visible, Shader* replacement, const std::string& replacementTag);

	void EvaluateObjectDepth(const SceneSlot* slot, float& sortDepth, float& viewDepth) const;
	// Whether a comes before b.
	bool RenderObjectSorter(const RenderPassData& a, const RenderPassData& b) const;
	void SortRenderPassData(std::vector<RenderPassData>& passes) const;
	void PerformRendering(Camera& camera, bool unused);

	const std::vector<RenderObjectDataHot>& GetHotData() const { return m_HotData; }
	const std::vector<RenderObjectDataCold>& GetColdData() const { return m_ColdData; }
	const std::vector<RenderPassData>& GetPassData() const { return m_PassData; }
	const SortableLights& GetLights(int objectIndex) const;

	// For tests: the records to sort, as a build would leave them.
	std::vector<RenderObjectDataHot>& EditHotData() { return m_HotData; }
	void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
	void SetView(const Vector3f& cameraPosition, const Matrix4x4f& viewMatrix)
	{
		m_CameraPosition = cameraPosition;
		m_ViewMatrix = viewMatrix;
	}

private:
	void BuildObject(SceneSlot* slot, int renderOptions, int pixelLightCount);

	std::vector<RenderObjectDataHot> m_HotData;
	std::vector<RenderObjectDataCold> m_ColdData;
	DumbMemoryBlock m_LightData;
	DumbMemoryBlock m_LightData2;
	std::vector<RenderPassData> m_PassData;
	Vector3f m_CameraPosition;
	Matrix4x4f m_ViewMatrix;
	Shader* m_ReplacementShader;
	const std::string* m_ReplacementTag;
	bool m_Orthographic;
};

// The shader an object is drawn with under a replacement shader and tag
// (the object's own one without a replacement), and in subshaderIndex its
// subshader; null when the object is not drawn.
Shader* HandleShaderReplacementAndLOD(Shader* shader, Shader* replacement, const std::string& tag, int& subshaderIndex);
// The blend, depth write, ambient and fog terms of a first pass (opaque,
// writes depth, ambient and fog) or of an additive one (adds, no depth
// write, no ambient, fog colour neutral).
void HandleFirstPass(bool firstPass, const ColorRGBAf& color);
// A script's SetPass of a material: pass 0 is a first pass.
void HandlePassSetup(int pass, Vorlan::Material& material);
// GLSetupMatrix (DrawUtil.h) with the transform's matrix and type.
void GLSetupMatrix(Transform& transform);

namespace renderqueue
{
// The slot being drawn or being made visible; null otherwise.
extern SceneSlot* g_CurrentSlot;
BaseRenderer* GetCurrentRenderer();
}
