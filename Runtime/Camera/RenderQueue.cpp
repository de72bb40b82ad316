/*
 * Draws the visible objects of the current camera from a retained pass list. RenderRetained resets
 * the per-frame arrays and calls BuildObject per slot. That makes one hot and one cold record per
 * usable material, classifies the lights into m_LightData and appends one packed RenderPassData
 * per allowed pass. SortRenderPassData then orders the passes with RenderObjectSorter.
 * PerformRendering walks them, setting lights, ambient, matrices and blend state before each draw,
 * and draws the render manager's camera renderables between queues. renderqueue::g_CurrentSlot
 * exposes the slot being drawn through GetCurrentRenderer.
 */
#include "Runtime/Camera/RenderQueue.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"

namespace renderqueue
{
// Set by PerformRendering to the slot being drawn; null between queues and after the walk.
SceneSlot* g_CurrentSlot = nullptr;

BaseRenderer* GetCurrentRenderer()
{
	// Null when no slot is current or the slot has no node.
	if (g_CurrentSlot == nullptr || g_CurrentSlot->node == nullptr)
		return nullptr;
	return g_CurrentSlot->node->renderer;
}
}

namespace
{
using DuvaveViz::FastPropertyName;

// The keywords with fixed built-in indices.
enum
{
	kKeywordShadowsOff = 6,
	kKeywordShadowsNative = 7,
	kKeywordShadowsScreen = 8,
	kKeywordShadowsCube = 9,
	kKeywordShadowsPCF4 = 10,
};

const FastPropertyName& PropColor()
{
	// A function-local static builds each name once, on first call.
	static const FastPropertyName name("_Color");
	return name;
}
const FastPropertyName& PropSpecColor()
{
	static const FastPropertyName name("_SpecColor");
	return name;
}
const FastPropertyName& PropFirstPass()
{
	static const FastPropertyName name("_FirstPass");
	return name;
}

RendererMaterialInterface& Materials()
{
	return Service<RendererMaterialInterface>::Get();
}

DuvaveViz::GlobalPropertySheet* SceneSheet()
{
	return DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
}

const ColorRGBAf kWhite(1.0F, 1.0F, 1.0F, 1.0F);

// The pass type of a light mode for an object with P pixel and V vertex
// lights; 0 when the pass is not drawn.
int PassTypeFor(int lightMode, int P, int V)
{
	// Worked: with P=2 and V=0, Pixel and PixelOnly give pixel-lit, while Vertex, VertexOrNone and
	// None give 0.
	switch (lightMode)
	{
	case DuvaveViz::kPassLightModeVertex: return V > 0 ? kPassTypeVertexLit : 0;
	case DuvaveViz::kPassLightModeVertexOrNone: return P == 0 ? kPassTypeVertexLit : 0;
	case DuvaveViz::kPassLightModeVertexOnly: return V > 0 && P == 0 ? kPassTypeVertexLit : 0;
	case DuvaveViz::kPassLightModePixelOnly: return P > 0 && V == 0 ? kPassTypePixelLit : 0;
	case DuvaveViz::kPassLightModePixel: return P > 0 ? kPassTypePixelLit : 0;
	case DuvaveViz::kPassLightModeVertexOrPixel: return P > 0 || V > 0 ? kPassTypeVertexLit : 0;
	case DuvaveViz::kPassLightModeVertexAndPixel: return P > 0 && V > 0 ? kPassTypeVertexLit : 0;
	case DuvaveViz::kPassLightModePixelOrNone: return V == 0 ? kPassTypeUnlit : 0;
	case DuvaveViz::kPassLightModeNone: return P == 0 && V == 0 ? kPassTypeUnlit : 0;
	case DuvaveViz::kPassLightModeAlways: return kPassTypeVertexLit;
	default: return 0;
	}
}

DuvaveViz::IntShader* ParsedShader(Shader* shader)
{
	return shader != nullptr ? Materials().GetIntShader(*shader) : nullptr;
}

void LoadViewMatrix(const Matrix4x4f& view)
{
	GetGfxDevice().SetMatrix(view.GetPtr());
}
}

Shader* HandleShaderReplacementAndLOD(Shader* shader, Shader* replacement, const std::string& tag, int& subshaderIndex)
{
	// Without a replacement, the object's shader is kept with its active subshader, or 0 when it
	// cannot be parsed.
	if (replacement == nullptr)
	{
		DuvaveViz::IntShader* parsed = ParsedShader(shader);
		subshaderIndex = parsed != nullptr ? parsed->activeSubShader : 0;
		return shader;
	}
	// Reset before every early return, including the null results below.
	subshaderIndex = 0;
	if (tag.empty())
		return replacement;
	DuvaveViz::IntShader* parsed = ParsedShader(shader);
	const std::string value = parsed != nullptr ? parsed->GetTag(tag, true, "") : std::string();
	// The object's shader lacks the tag, so it draws nothing under this replacement; BuildObject
	// then skips the material.
	if (value.empty())
		return nullptr;
	DuvaveViz::IntShader* replacementParsed = ParsedShader(replacement);
	if (replacementParsed == nullptr)
		return nullptr;
	const std::vector<DuvaveViz::SubShader*>& subShaders = replacementParsed->GetSubShaders();
	// The first replacement subshader whose tag has the same value wins. Example: tag RenderType
	// with value Opaque picks the first subshader tagged RenderType=Opaque.
	for (size_t i = 0; i < subShaders.size(); i++)
	{
		const DuvaveViz::ShaderTagMap& tags = subShaders[i]->GetTags();
		const DuvaveViz::ShaderTagMap::const_iterator found = tags.find(tag);
		if (found != tags.end() && found->second == value)
		{
			subshaderIndex = static_cast<int>(i);
			return replacement;
		}
	}
	return nullptr;
}

void HandleFirstPass(bool firstPass, const ColorRGBAf& color)
{
	GfxDevice& device = GetGfxDevice();
	DuvaveViz::GlobalPropertySheet* sheet = SceneSheet();
	RenderSettings* settings = GetRenderSettings();
	const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.2F, 0.2F, 0.2F, 1.0F);
	const ColorRGBAf fog = settings != nullptr ? settings->GetFogColor() : ColorRGBAf(0.5F, 0.5F, 0.5F, 1.0F);
	// A first pass overwrites (One, Zero) and writes depth. Later passes add (One, One) without
	// depth writes, and zero ambient and fog, so each added light adds only light.
	if (firstPass)
	{
		device.SetAppBlendModes(kBlendOne, kBlendZero);
		device.SetAppDepthWriteMode(true);
		if (sheet != nullptr)
		{
			sheet->SetCommonColor(DuvaveViz::kCommonColorMultiAmbient, ambient);
			// Worked: ambient (0.2, 0.2, 0.2, 1) times colour (1, 0.5, 0, 1) gives (0.2, 0.1, 0,
			// 1).
			sheet->SetCommonColor(DuvaveViz::kCommonColorModelAmbient, ambient.r * color.r, ambient.g * color.g, ambient.b * color.b, ambient.a * color.a);
			sheet->SetCommonColor(DuvaveViz::kCommonColorAddFog, fog);
			sheet->SetCommonColor(DuvaveViz::kCommonColorMultiplyFog, fog);
			sheet->SetFloat(PropFirstPass(), 1.0F);
		}
		return;
	}
	device.SetAppBlendModes(kBlendOne, kBlendOne);
	device.SetAppDepthWriteMode(false);
	if (sheet != nullptr)
	{
		const ColorRGBAf zero(0.0F, 0.0F, 0.0F, 0.0F);
		sheet->SetCommonColor(DuvaveViz::kCommonColorPPLAmbient, zero);
		sheet->SetCommonColor(DuvaveViz::kCommonColorMultiAmbient, zero);
		sheet->SetCommonColor(DuvaveViz::kCommonColorAddFog, zero);
		sheet->SetCommonColor(DuvaveViz::kCommonColorMultiModelAmbient, zero);
		sheet->SetCommonColor(DuvaveViz::kCommonColorMultiplyFog, kWhite);
		sheet->SetFloat(PropFirstPass(), 0.0F);
	}
}

void HandlePassSetup(int pass, Vorlan::Material& material)
{
	ColorRGBAf color = kWhite;
	// White whenever the material has no _Color.
	if (!Materials().GetColor(material, PropColor(), color))
		color = kWhite;
	HandleFirstPass(pass == 0, color);
}

void GLSetupMatrix(Transform& transform)
{
	Matrix4x4f matrix;
	const TransformType type = transform.CalculateTransformMatrix(matrix);
	GLSetupMatrix(matrix, type);
}

RetainedRenderQueue::RetainedRenderQueue()
	: m_LightData(8192)
	, m_LightData2(8192)
	, m_ReplacementShader(nullptr)
	, m_ReplacementTag(nullptr)
	, m_Orthographic(false)
{
}

const SortableLights& RetainedRenderQueue::GetLights(int objectIndex) const
{
	return *reinterpret_cast<const SortableLights*>(m_LightData.GetData() + m_ColdData[static_cast<size_t>(objectIndex)].lightDataOffset);
}

void RetainedRenderQueue::EvaluateObjectDepth(const SceneSlot* slot, float& sortDepth, float& viewDepth) const
{
	// The node's world bounds centre is used when there is a node; otherwise the slot's local
	// centre is transformed to world.
	const Vector3f centre = slot->node != nullptr ? slot->node->worldBounds.m_Center : slot->objectToWorld.MultiplyPoint3(slot->bounds.m_Center);
	const Vector3f p = m_ViewMatrix.MultiplyPoint3(centre);
	viewDepth = p.z;
	if (m_Orthographic)
		sortDepth = p.z;
	else
	{
		const Vector3f d = centre - m_CameraPosition;
		// Perspective sorts by negative squared distance: distances 2 and 5 give -4 and -25, so
		// the farther object sorts first.
		sortDepth = -Dot(d, d);
	}
}

bool RetainedRenderQueue::RenderObjectSorter(const RenderPassData& a, const RenderPassData& b) const
{
	// Identical entries compare false, which keeps the comparator strict.
	if (a.objectIndex == b.objectIndex && a.data == b.data)
		return false;
	const RenderObjectDataHot& ha = m_HotData[a.objectIndex];
	const RenderObjectDataHot& hb = m_HotData[b.objectIndex];
	if (ha.queue != hb.queue)
		return ha.queue < hb.queue;
	// Unsigned wrap makes this true only below 1500 or above 2500: 1499 wraps to a huge value and
	// 2501 gives 1001. Queues 1500 to 2500 skip depth and sort by state.
	if (static_cast<unsigned>(ha.queue - 1500) > 1000U)
	{
		// Back to front; a NaN depth (an object at a broken position) after
		// every number, so the order stays total.
		const bool nanA = std::isnan(ha.depth);
		const bool nanB = std::isnan(hb.depth);
		if (nanA != nanB)
			return nanB;
		if (!nanA && ha.depth != hb.depth)
			return ha.depth < hb.depth;
	}
	// Bit 24 marks an object's first accepted pass; first passes go ahead of the rest.
	const unsigned firstA = a.data & (1U << 24);
	const unsigned firstB = b.data & (1U << 24);
	if (firstA != firstB)
		return firstA != 0;
	if (ha.materialIndex != hb.materialIndex)
		return ha.materialIndex < hb.materialIndex;
	if (ha.material != hb.material)
	{
		const int idA = ha.material != nullptr ? ha.material->GetInstanceID() : 0;
		const int idB = hb.material != nullptr ? hb.material->GetInstanceID() : 0;
		if (idA != idB)
			return idA < idB;
	}
	const unsigned passA = a.data & 0xFF;
	const unsigned passB = b.data & 0xFF;
	if (passA != passB)
		return passA < passB;
	if (a.objectIndex != b.objectIndex)
		return a.objectIndex < b.objectIndex;
	// The final tie-break on the whole packed value keeps the order total for std::sort.
	return a.data < b.data;
}

void RetainedRenderQueue::SortRenderPassData(std::vector<RenderPassData>& passes) const
{
	std::sort(passes.begin(), passes.end(), [this](const RenderPassData& a, const RenderPassData& b) { return RenderObjectSorter(a, b); });
}

void RetainedRenderQueue::BuildObject(SceneSlot* slot, int renderOptions, int pixelLightCount)
{
	// Precondition: the slot's node and renderer are non-null, which RenderRetained checks, and
	// m_ReplacementTag is set.
	RendererNode& node = *slot->node;
	BaseRenderer& renderer = *node.renderer;
	float sortDepth = 0.0F;
	float viewDepth = 0.0F;
	EvaluateObjectDepth(slot, sortDepth, viewDepth);
	RendererMaterialInterface& materials = Materials();
	RenderSettings* settings = GetRenderSettings();
	const int materialCount = renderer.GetMaterialCount();
	for (int i = 0; i < materialCount; i++)
	{
		Vorlan::Material* material = renderer.GetMaterial(i);
		if (material == nullptr)
			material = materials.GetDefaultMaterial();
		if (material == nullptr)
			continue;
		int subshader = 0;
		Shader* shader = HandleShaderReplacementAndLOD(materials.GetShader(*material), m_ReplacementShader, *m_ReplacementTag, subshader);
		DuvaveViz::IntShader* parsed = ParsedShader(shader);
		// A replaced-away shader or an out-of-range subshader leaves no record for this material.
		if (parsed == nullptr || subshader < 0 || subshader >= parsed->GetSubShaderCount())
			continue;

		// m_HotData and m_ColdData grow together, so one index addresses both.
		const unsigned objectIndex = static_cast<unsigned>(m_HotData.size());
		m_HotData.push_back(RenderObjectDataHot {material, materials.GetRenderQueue(*material), i, sortDepth});
		m_ColdData.emplace_back();
		RenderObjectDataCold& cold = m_ColdData.back();
		cold.slot = slot;
		cold.color = kWhite;
		cold.specColor = kWhite;
		if (!materials.GetColor(*material, PropColor(), cold.color))
			cold.color = kWhite;
		if (!materials.GetColor(*material, PropSpecColor(), cold.specColor))
			cold.specColor = kWhite;
		cold.shader = shader;
		cold.subshaderIndex = subshader;

		// Taken before the lights are appended, so it points at this object's block.
		cold.lightDataOffset = static_cast<int>(m_LightData.GetSize());
		int P = 0;
		int V = 0;
		if (settings != nullptr)
		{
			settings->ClassifyLights(node, pixelLightCount, parsed->hasPixelLitPass, m_LightData, m_LightData2);
			const SortableLights& lights = *reinterpret_cast<const SortableLights*>(m_LightData.GetData() + cold.lightDataOffset);
			P = lights.pixelCount;
			V = lights.vertexCount;
		}
		else
		{
			// An empty block keeps the offset valid. With P=V=0 only the modes that allow no
			// lights are accepted.
			SortableLights* lights = static_cast<SortableLights*>(m_LightData.Allocate(sizeof(SortableLights)));
			lights->accumulated = ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
			lights->pixelCount = 0;
			lights->vertexCount = 0;
		}

		renderer.GetRenderData(cold.objectToWorld, cold.worldToObject);
		cold.cameraPosition = cold.worldToObject.MultiplyPoint3(m_CameraPosition);

		bool first = true;
		const DuvaveViz::SubShader& sub = *parsed->GetSubShaders()[static_cast<size_t>(subshader)];
		for (int j = 0; j < sub.GetPassCount(); j++)
		{
			const DuvaveViz::Pass& pass = *sub.GetPass(j);
			const int required = pass.GetRenderOptions();
			// A pass needing any option bit outside renderOptions is skipped: required 1 with
			// options 0 fails.
			if ((required & ~renderOptions) != 0)
				continue;
			const int type = PassTypeFor(pass.GetLightMode(), P, V);
			if (type == 0)
				continue;
			const unsigned textureMask = static_cast<unsigned>(pass.GetLightTexCountMask()) & 7U;
			// Packs bits 0-7 as the pass index, 8-15 as the type, 16-18 as the light texture mask
			// and 24 as the first flag. Example: pass 2, mask 5, first gives 2 | type<<8 | 5<<16 |
			// 1<<24.
			m_PassData.push_back(RenderPassData {objectIndex, static_cast<unsigned>(j) | (static_cast<unsigned>(type) << 8) | (textureMask << 16) |
				(first ? 1U << 24 : 0U)});
			// Only the first accepted pass gets the flag, even when earlier passes were skipped.
			first = false;
		}
	}
}

void RetainedRenderQueue::RenderRetained(std::vector<SceneSlot*>& visible, Shader* replacement, const std::string& replacementTag)
{
	// Cleared before the camera check, so a frame without a camera leaves no stale passes.
	m_HotData.clear();
	m_ColdData.clear();
	m_PassData.clear();
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	if (camera == nullptr)
		return;
	m_CameraPosition = camera->GetPosition();
	m_ViewMatrix = camera->GetWorldToCameraMatrix();
	m_ReplacementShader = replacement;
	// Points at the caller's string, which lives only for this call; reset to null at the end.
	m_ReplacementTag = &replacementTag;
	m_Orthographic = camera->GetOrthographic();
	m_LightData.SetSize(0);
	m_LightData2.SetSize(0);

	QualitySettings* quality = GetQualitySettings();
	const int renderOptions = quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
	const int pixelLightCount = RenderSettings::GetPixelLightCount();

	for (size_t i = 0; i < visible.size(); i++)
	{
		SceneSlot* slot = visible[i];
		if (slot != nullptr && slot->node != nullptr && slot->node->renderer != nullptr)
			BuildObject(slot, renderOptions, pixelLightCount);
	}
	SortRenderPassData(m_PassData);

	// The shadow keywords are forced to the off variant for the whole walk.
	keywords::Enable(kKeywordShadowsOff);
	keywords::Disable(kKeywordShadowsNative);
	keywords::Disable(kKeywordShadowsScreen);
	keywords::Disable(kKeywordShadowsCube);
	keywords::Disable(kKeywordShadowsPCF4);
	PerformRendering(*camera, false);
	DuvaveViz::ClearCurrentLightmap();
	m_ReplacementTag = nullptr;
}

void RetainedRenderQueue::PerformRendering(Camera& camera, bool unused)
{
	(void)camera, (void)unused;
	RenderManager* manager = GetRenderManager();
	RendererMaterialInterface& materials = Materials();
	RenderSettings* settings = GetRenderSettings();
	LightmapSettings* lightmaps = GetLightmapSettings();
	DuvaveViz::GlobalPropertySheet* sheet = SceneSheet();
	static const std::string kNoTag;
	Shader* replacement = m_ReplacementShader;
	const std::string& tag = m_ReplacementTag != nullptr ? *m_ReplacementTag : kNoTag;

	// The camera renderables are drawn between the queues. A renderable may
	// add or remove renderables, so the walk keeps its place by key and by
	// position within the key, never by iterator.
	int lastKeyDrawn = 0;
	bool anyKeyDrawn = false;
	// Draws every renderable with key up to the queue, or all keys when all is set. Example: keys
	// 2501, 2501, 3000 and a first object in queue 2000 draw nothing; a queue-3000 object then
	// draws all three first.
	auto drawRenderablesUpTo = [&](int queue, bool all) {
		if (manager == nullptr)
			return;
		const RenderManager::Renderables& renderables = manager->GetRenderables();
		for (;;)
		{
			// upper_bound past the last drawn key means no key is drawn twice.
			RenderManager::Renderables::const_iterator next = anyKeyDrawn ? renderables.upper_bound(lastKeyDrawn) : renderables.begin();
			if (next == renderables.end() || (!all && next->first > queue))
				return;
			const int key = next->first;
			for (size_t n = 0;; n++)
			{
				// The range is looked up again and stepped n times on each round, so renderables
				// added or removed during a draw do not invalidate the walk.
				std::pair<RenderManager::Renderables::const_iterator, RenderManager::Renderables::const_iterator> range = renderables.equal_range(key);
				RenderManager::Renderables::const_iterator it = range.first;
				for (size_t k = 0; k < n && it != range.second; k++)
					++it;
				if (it == range.second)
					break;
				it->second->RenderRenderable(key, replacement, tag);
			}
			lastKeyDrawn = key;
			anyKeyDrawn = true;
		}
	};

	// INT_MIN makes the first pass enter its queue.
	int lastQueue = INT_MIN;
	for (const RenderPassData& pass : m_PassData)
	{
		const RenderObjectDataHot& hot = m_HotData[pass.objectIndex];
		const RenderObjectDataCold& cold = m_ColdData[pass.objectIndex];
		const SortableLights& lights = *reinterpret_cast<const SortableLights*>(m_LightData.GetData() + cold.lightDataOffset);
		// Queues only rise in the sorted list, so each queue triggers the renderable draw once.
		if (hot.queue > lastQueue)
		{
			renderqueue::g_CurrentSlot = nullptr;
			LoadViewMatrix(m_ViewMatrix);
			drawRenderablesUpTo(hot.queue, false);
			lastQueue = hot.queue;
		}
		SceneSlot* slot = cold.slot;
		renderqueue::g_CurrentSlot = slot;
		RendererNode* node = slot->node;
		// A script run by an earlier draw may have removed the renderer.
		if (node == nullptr || node->renderer == nullptr || cold.shader == nullptr)
			continue;
		BaseRenderer& renderer = *node->renderer;
		if (settings != nullptr)
			settings->SetupAmbient(*node, lights, cold.color);
		if (sheet != nullptr)
		{
			sheet->SetCommonMatrix(DuvaveViz::kCommonMatrixObject2World, cold.objectToWorld);
			sheet->SetCommonMatrix(DuvaveViz::kCommonMatrixWorld2Object, cold.worldToObject);
			sheet->SetCommonColor(DuvaveViz::kCommonColorObjectSpaceCameraPos, cold.cameraPosition.x, cold.cameraPosition.y, cold.cameraPosition.z,
				1.0F);
		}
		const UInt8 lightmapIndex = renderer.GetLightmapIndex();
		const int lightmap = lightmaps != nullptr ? lightmaps->GetLightmapTextureName(lightmapIndex) : 0;
		const Vector4f& st = renderer.GetLightmapTilingOffset();
		const float scaleOffset[4] = {st.x, st.y, st.z, st.w};
		DuvaveViz::SetCurrentLightmap(scaleOffset, lightmap);
		renderer.BeforeRender(hot.materialIndex);
		LoadViewMatrix(m_ViewMatrix);

		const int passIndex = static_cast<int>(pass.data & 0xFF);
		const int type = static_cast<int>((pass.data >> 8) & 0xFF);
		const bool firstBit = (pass.data & (1U << 24)) != 0;
		Vorlan::Material& material = *hot.material;
		switch (type)
		{
		case kPassTypeVertexLit:
			if (settings != nullptr)
				settings->SetupVertexLights(lights, cold.color);
			else
				RenderSettings::ClearLights();
			// Vertex-lit reuses the unlit path; the type check below keeps the vertex lights just
			// set.
			[[fallthrough]];
		case kPassTypeUnlit:
			if (type == kPassTypeUnlit)
				RenderSettings::ClearLights();
			HandleFirstPass(firstBit, cold.color);
			if (materials.SetPassWithShader(material, passIndex, *cold.shader, cold.subshaderIndex))
			{
				GLSetupMatrix(slot->objectToWorld, slot->transformType);
				renderer.Render(hot.materialIndex);
			}
			break;
		case kPassTypePixelLit:
		{
			RenderSettings::ClearLights();
			// Only the first light drawn of a first pass replaces what is
			// behind it; every further light adds to it.
			bool first = firstBit;
			// A light with texture count c draws only if bit c is set: mask 3 accepts counts 0 and
			// 1.
			const unsigned textureMask = (pass.data >> 16) & 7U;
			for (int i = 0; i < lights.pixelCount; i++)
			{
				const SortableLight& entry = lights.GetPixel(i);
				LoadViewMatrix(m_ViewMatrix);
				if ((textureMask & (1U << entry.light->GetTextureCount())) == 0)
					continue;
				entry.light->SetupPixelLight(*node, cold.color, cold.specColor, nullptr, nullptr, nullptr, 0.0F, entry.weight);
				// The first light of a first pass overwrites; every further light adds.
				HandleFirstPass(first, cold.color);
				first = false;
				if (materials.SetPassWithShader(material, passIndex, *cold.shader, cold.subshaderIndex))
				{
					GLSetupMatrix(slot->objectToWorld, slot->transformType);
					renderer.Render(hot.materialIndex);
					DuvaveViz::RunCleanupFunction();
				}
			}
			break;
		}
		default:
			break;
		}
		DuvaveViz::RunCleanupFunction();
	}
	LoadViewMatrix(m_ViewMatrix);
	renderqueue::g_CurrentSlot = nullptr;
	// After the last pass, all keys not yet drawn are drawn; when there were no passes, every
	// renderable is drawn.
	drawRenderablesUpTo(0, true);
}
