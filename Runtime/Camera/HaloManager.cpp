#include "Runtime/Camera/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/BuiltinMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

namespace
{
// The halo material and its shader, made on first use.
BuiltinMaterial gHaloMaterial;

// The outer points of a halo's square as offsets in units of its radius,
// with their texture coordinates, in strip order (left, then round
// clockwise as the camera sees it, back to left).
struct OuterPoint
{
	float x, y, u, v;
};
const OuterPoint kOuterPoints[9] = {
	{-1, 0, 0, 0.5F}, {-1, -1, 0, 0}, {0, -1, 0.5F, 0}, {1, -1, 1, 0}, {1, 0, 1, 0.5F},
	{1, 1, 1, 1}, {0, 1, 0.5F, 1}, {-1, 1, 0, 1}, {-1, 0, 0, 0.5F},
};

inline bool IsFinite(const Vector3f& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}

HaloManager::HaloManager(ObjectCreationMode mode)
	: LevelGameManager(mode)
{
	if (RenderManager* manager = GetRenderManager())
		manager->AddCameraRenderable(this, kRenderQueue);
}

HaloManager::~HaloManager()
{
	if (RenderManager* manager = GetRenderManager())
		manager->RemoveCameraRenderable(this);
}

int HaloManager::AddHalo()
{
	const int handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
	m_Halos.emplace_back(handle);
	return handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, UInt32 layerMask)
{
	for (Halo& halo : m_Halos)
	{
		if (halo.handle == handle)
		{
			halo.position = position;
			halo.color = color;
			halo.size = size;
			halo.layerMask = layerMask;
			return;
		}
	}
}

void HaloManager::DeleteHalo(int handle)
{
	for (std::vector<Halo>::iterator it = m_Halos.begin(); it != m_Halos.end(); ++it)
	{
		if (it->handle == handle)
		{
			m_Halos.erase(it);
			return;
		}
	}
}

Vorlan::Material* HaloManager::GetHaloMaterial()
{
	return gHaloMaterial.Get(DuvaveViz::kHaloShaderText);
}

void HaloManager::DestroyHaloMaterial()
{
	gHaloMaterial.Destroy();
}

int HaloManager::BuildHaloStrip(const Halo* halos, int count, const Matrix4x4f& worldToCamera, UInt32 cullingMask, HaloVertex* out)
{
	const bool swizzle = gGraphicsCaps.needsToSwizzleVertexColors;
	int written = 0;
	for (int i = 0; i < count; i++)
	{
		const Halo& halo = halos[i];
		const float r = halo.size;
		const Vector3f v = worldToCamera.MultiplyPoint3(halo.position);
		// The camera looks down -z: a halo closer than its radius (or behind
		// the camera) is left out, as is one the fade could not be computed
		// for.
		if (!std::isfinite(r) || !IsFinite(v) || v.z > -r)
			continue;
		if ((cullingMask & halo.layerMask) == 0)
			continue;
		ColorRGBA32 color = halo.color;
		if (v.z > -2.0F * r)
		{
			// 0 at one radius from the camera, 255 at two.
			const int f = static_cast<int>(std::lround((-255.0F * v.z) / r - 255.0F));
			color = ColorRGBA32(static_cast<UInt8>((color.r * f) >> 8), static_cast<UInt8>((color.g * f) >> 8), static_cast<UInt8>((color.b * f) >> 8),
				static_cast<UInt8>((color.a * f) >> 8));
		}
		if (swizzle)
			std::swap(color.r, color.b);

		// The centre a third of the radius towards the camera, the outer
		// points at the halo's depth; the two centre vertices at each end
		// join consecutive halos with degenerate triangles.
		const HaloVertex centre = {Vector3f(v.x, v.y, v.z + 0.333F * r), color, Vector2f(0.5F, 0.5F)};
		HaloVertex* o = out + written * kVerticesPerHalo;
		*o++ = centre;
		*o++ = centre;
		for (const OuterPoint& p : kOuterPoints)
		{
			*o++ = HaloVertex {Vector3f(v.x + p.x * r, v.y + p.y * r, v.z), color, Vector2f(p.u, p.v)};
			*o++ = centre;
		}
		*o = centre;
		written++;
	}
	return written;
}

void HaloManager::RenderRenderable(int queue, Shader* replacement, const std::string& replacementTag)
{
	(void)queue;
	if (m_Halos.empty())
		return;
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	Vorlan::Material* material = GetHaloMaterial();
	if (camera == nullptr || material == nullptr)
		return;
	int subshaderIndex = 0;
	Shader* shader = HandleShaderReplacementAndLOD(material->GetShader(), replacement, replacementTag, subshaderIndex);
	DuvaveViz::IntShader* parsed = shader != nullptr ? shader->GetIntShader() : nullptr;
	if (parsed == nullptr || subshaderIndex < 0 || subshaderIndex >= parsed->GetSubShaderCount())
		return;

	const int count = std::min(static_cast<int>(m_Halos.size()), kMaxHalos);
	GfxDevice& device = GetGfxDevice();
	DynamicVBO& vbo = device.GetDynamicVBO();
	void* vertices = nullptr;
	void* indices = nullptr;
	if (!vbo.GetChunk(kChannelMask, static_cast<unsigned>(kVerticesPerHalo * count), 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices))
		return;
	const int drawn = BuildHaloStrip(m_Halos.data(), count, camera->GetWorldToCameraMatrix(), camera->GetCullingMask(), static_cast<HaloVertex*>(vertices));
	vbo.ReleaseChunk(static_cast<unsigned>(kVerticesPerHalo * drawn), 0);
	if (drawn == 0)
		return;

	// The vertices are in camera space already.
	device.PushMatrix();
	device.SetIdentityMatrix();
	if (material->SetPassWithShader(0, shader, subshaderIndex) && Shader::s_CurrentShader != nullptr)
		vbo.DrawChunk(Shader::s_CurrentShader->GetChannels());
	device.PopMatrix();
}

HaloManager* GetHaloManager()
{
	return static_cast<HaloManager*>(GetManagerPtrFromContext(ManagerContext::kHaloManager));
}
