/*
 * A level manager that keeps the lightmap list and a cache of each lightmap texture's instance ID,
 * in matching order. Loading and SetLightmaps both rebuild the cache, so lookups by index match
 * the current list. A missing texture or an out-of-range index returns 0.
 */
#include "Runtime/Graphics/LightmapSettings.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

LightmapSettings::LightmapSettings(ObjectCreationMode mode)
	: LevelGameManager(mode)
{
}

void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// The cache is recomputed from the loaded list, after the base class has finished its own load
	// step.
	Rebuild();
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
	m_Lightmaps = lightmaps;
	Rebuild();
}

void LightmapSettings::Rebuild()
{
	// The cache is resized to the list length and zeroed, so leftover IDs from a longer previous
	// list are dropped.
	m_TextureNames.assign(m_Lightmaps.size(), 0);
	for (size_t i = 0; i < m_Lightmaps.size(); i++)
	{
		const Texture2D* texture = m_Lightmaps[i].m_Lightmap;
		m_TextureNames[i] = texture != nullptr ? texture->GetInstanceID() : 0;
	}
}

int LightmapSettings::GetLightmapTextureName(int index) const
{
	// An index of -1, or one at or past the count, returns 0, the same as a slot with no texture.
	if (index < 0 || static_cast<size_t>(index) >= m_TextureNames.size())
		return 0;
	return m_TextureNames[static_cast<size_t>(index)];
}

LightmapSettings* GetLightmapSettings()
{
	return static_cast<LightmapSettings*>(GetManagerPtrFromContext(ManagerContext::kLightmapSettings));
}

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)
