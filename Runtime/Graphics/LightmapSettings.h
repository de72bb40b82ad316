#pragma once
// The per-scene manager that lists the scene's lightmap textures (context
// slot 25, replaced with every scene load). Alongside the list it keeps a
// table of the textures' GL names (their instance IDs; 0 for an empty
// reference or a texture that cannot be loaded), rebuilt after loading and
// after every SetLightmaps, which the render queue reads per renderer by the
// renderer's lightmap index.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

class Texture2D;

struct LightmapData
{
	PPtr<Texture2D> m_Lightmap;

	static const char* GetTypeString() { return "LightmapData"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Lightmap, "m_Lightmap");
	}
};

class LightmapSettings : public LevelGameManager
{
	REGISTER_DERIVED_CLASS(LightmapSettings, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(LightmapSettings)

	explicit LightmapSettings(ObjectCreationMode mode);

	// Rebuilds the name table.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
	// Replaces the list with a copy of lightmaps and rebuilds the table.
	void SetLightmaps(const std::vector<LightmapData>& lightmaps);
	// Entry i of the table is the instance ID of the texture entry i of the
	// list refers to (loaded when needed), or 0.
	void Rebuild();

	// The GL name of lightmap `index`: 0 (no lightmap) beyond the table.
	int GetLightmapTextureName(int index) const;
	const std::vector<int>& GetLightmapTextureNames() const { return m_TextureNames; }

private:
	std::vector<int> m_TextureNames;
	std::vector<LightmapData> m_Lightmaps;
};

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Lightmaps, "m_Lightmaps");
}

// The manager in context slot 25; null while the slot is empty.
LightmapSettings* GetLightmapSettings();
