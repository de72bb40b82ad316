#include "Runtime/Camera/FlareManager.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Every layer but layer 1, whose colliders never hide a flare.
const int kOccluderLayers = static_cast<int>(0xFFFFFFFDU);
// How far a directional flare's ray looks for something in the way.
const float kDirectionalRayLength = 10000.0F;

const DuvaveViz::FastPropertyName& FlareTextureName()
{
	static const DuvaveViz::FastPropertyName name("_FlareTexture");
	return name;
}

Camera* CurrentCamera()
{
	RenderManager* manager = GetRenderManager();
	return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

// 1 when the entry's point is in the camera's view and nothing on the
// occluding layers lies between, else 0.
float TargetBrightness(Camera& camera, const FlareManager::FlareEntry& entry)
{
	const Vector3f eye = camera.GetPosition();
	const Vector3f point = entry.directional ? eye - entry.position : entry.position;
	const Vector3f viewport = camera.WorldToViewportPoint(point);
	if (!entry.directional && !(viewport.z < camera.GetFar()))
		return 0.0F;
	// A point behind the camera projects into the viewport mirrored; it is
	// not in view.
	if (!(viewport.z > 0.0F))
		return 0.0F;
	if (!(viewport.x > 0.0F && viewport.x < 1.0F && viewport.y > 0.0F && viewport.y < 1.0F))
		return 0.0F;
	// The ray needs a unit direction: a point at the eye, or one too far
	// to measure, counts as hidden.
	const Vector3f direction = entry.directional ? -entry.position : entry.position - eye;
	const float length = Magnitude(direction);
	if (!(length > 0.0F) || !std::isfinite(length))
		return 0.0F;
	const float distance = entry.directional ? kDirectionalRayLength : length;
	return Service<PhysicsInterface>::Get().RaycastTest(Ray(eye, direction / length), distance, kOccluderLayers) ? 0.0F : 1.0F;
}
}

FlareManager& FlareManager::Get()
{
	static FlareManager manager;
	return manager;
}

Vorlan::Material* FlareManager::GetMaterial()
{
	return m_Material.Get(DuvaveViz::kFlareShaderText);
}

void FlareManager::DestroyMaterial()
{
	m_Material.Destroy();
}

int FlareManager::AddFlare()
{
	const int handle = m_Entries.empty() ? 1 : m_Entries.back().handle + 1;
	m_Entries.emplace_back(handle);
	for (auto& camera : m_Brightness)
		camera.second.push_back(0.0F);
	return handle;
}

void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness, UInt32 layerMask,
	const ColorRGBAf& color)
{
	for (FlareEntry& entry : m_Entries)
	{
		if (entry.handle != handle)
			continue;
		entry.position = position;
		entry.flare = flare;
		entry.directional = directional;
		entry.brightness = brightness;
		entry.layerMask = layerMask;
		entry.color = color;
		return;
	}
}

void FlareManager::DeleteFlare(int handle)
{
	for (size_t i = 0; i < m_Entries.size(); i++)
	{
		if (m_Entries[i].handle != handle)
			continue;
		m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
		for (auto& camera : m_Brightness)
		{
			if (i < camera.second.size())
				camera.second.erase(camera.second.begin() + static_cast<std::ptrdiff_t>(i));
		}
		return;
	}
}

void FlareManager::AddCamera(Camera& camera)
{
	m_Brightness[&camera].assign(m_Entries.size(), 0.0F);
}

void FlareManager::RemoveCamera(Camera& camera)
{
	m_Brightness.erase(&camera);
}

const std::vector<float>* FlareManager::GetBrightness(Camera& camera) const
{
	const auto found = m_Brightness.find(&camera);
	return found != m_Brightness.end() ? &found->second : nullptr;
}

void FlareManager::Update()
{
	Camera* camera = CurrentCamera();
	const auto found = camera != nullptr ? m_Brightness.find(camera) : m_Brightness.end();
	if (found == m_Brightness.end())
		return;
	std::vector<float>& brightness = found->second;
	const TimeManager* time = GetTimeManager();
	const float fadeIn = (time != nullptr ? time->GetDeltaTime() : 0.0F) * kFadeInSpeed;
	const float fadeOut = fadeIn * 0.5F;
	const size_t count = std::min(brightness.size(), m_Entries.size());
	for (size_t i = 0; i < count; i++)
	{
		const FlareEntry& entry = m_Entries[i];
		if ((entry.layerMask & ~2U) == 0)
			continue;
		const float target = TargetBrightness(*camera, entry);
		float& current = brightness[i];
		if (target > current)
			current = std::min(current + fadeIn, 1.0F);
		else if (target < current)
			current = std::max(current - fadeOut, 0.0F);
	}
}

void FlareManager::RenderFlares(Shader* replacement, const std::string& replacementTag)
{
	// A camera that shows no flares (none current, or no flare layer)
	// neither fades nor draws them.
	Camera* camera = CurrentCamera();
	if (camera == nullptr || m_Brightness.find(camera) == m_Brightness.end())
		return;
	Vorlan::Material* material = GetMaterial();
	if (material == nullptr)
		return;
	int subshaderIndex = 0;
	Shader* shader = HandleShaderReplacementAndLOD(material->GetShader(), replacement, replacementTag, subshaderIndex);
	DuvaveViz::IntShader* parsed = shader != nullptr ? shader->GetIntShader() : nullptr;
	if (parsed == nullptr || subshaderIndex < 0 || subshaderIndex >= parsed->GetSubShaderCount())
		return;
	Update();
	const float depth = 2.0F * camera->GetNear();
	const Matrix4x4f worldToCamera = camera->GetWorldToCameraMatrix();
	GfxDevice& device = GetGfxDevice();
	device.PushMatrix();
	device.SetIdentityMatrix();
	bool applied = false;
	Texture* bound = nullptr;
	size_t i = 0;
	for (;;)
	{
		// Looked up for every entry: applying the pass may run a script
		// that destroys flare assets, removes entries or takes this camera's
		// flare layer away.
		const std::vector<float>* brightness = GetBrightness(*camera);
		if (brightness == nullptr || i >= std::min(brightness->size(), m_Entries.size()))
			break;
		const FlareEntry& entry = m_Entries[i];
		// The asset is looked up each frame: a destroyed one is skipped
		// (its entry keeps fading).
		Flare* flare = (*brightness)[i] != 0.0F ? static_cast<Flare*>(entry.flare) : nullptr;
		if (flare == nullptr)
		{
			i++;
			continue;
		}
		Texture* texture = flare->GetTexture();
		if (!applied)
		{
			material->SetTexture(FlareTextureName(), texture);
			if (!material->SetPassWithShader(0, shader, subshaderIndex))
				break;
			applied = true;
			bound = texture;
			// This entry again, as the pass left it.
			continue;
		}
		// Without a texture nothing is bound: the sprites show what is.
		if (texture != bound && texture != nullptr)
			device.SetTexture(0, texture->GetTextureName(), texture->GetDimension(), false);
		bound = texture;
		const Vector3f v = entry.directional ? worldToCamera.MultiplyVector3(-(entry.position * depth)) : worldToCamera.MultiplyPoint3(entry.position);
		flare->Render(v, (*brightness)[i] * entry.brightness, entry.color);
		i++;
	}
	device.PopMatrix();
}
