/*
 * Manages the quality levels. Reset fills the seven default records, CheckConsistency clamps
 * loaded records, and AwakeFromLoad adopts the level kept in the player preferences before
 * applying it. The current index m_EditorQuality is clamped to 0-5 wherever it is read or written,
 * so the WebPlayer record is never current. Apply passes only the anisotropic and master texture
 * limits to the graphics service. The field setters write into the current record without clamping
 * and without reapplying.
 */
#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

const char* const kGraphicsQualityPreference = "VorlanGraphicsQuality";

namespace
{
int ClampCurrentIndex(int index)
{
	return std::clamp(index, 0, static_cast<int>(QualitySettings::kMaximumCurrentLevel));
}

// Arguments follow the QualitySetting field order; for example, the Good row gives 2 pixel lights,
// shadows 2, resolution 1, 2 cascades, distance 100 and 2 bone weights.
void SetLevel(QualitySettings::QualitySetting& level, int pixelLights, int shadows, int shadowResolution, int cascades, float distance, int blendWeights, int textureQuality, int aniso, int antiAliasing, bool softVegetation, bool syncToVBL)
{
	level.pixelLightCount = pixelLights;
	level.shadows = shadows;
	level.shadowResolution = shadowResolution;
	level.shadowCascades = cascades;
	level.shadowDistance = distance;
	level.blendWeights = blendWeights;
	level.textureQuality = textureQuality;
	level.anisotropicTextures = aniso;
	level.antiAliasing = antiAliasing;
	level.softVegetation = softVegetation;
	level.syncToVBL = syncToVBL;
}
}

QualitySettings::QualitySettings(ObjectCreationMode mode)
	: GlobalGameManager(mode)
{
}

const char* QualitySettings::GetLevelName(int level)
{
	static const char* const kNames[kLevelCount] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic", "WebPlayer"};
	// A level outside 0-6 yields the empty string instead of reading past kNames.
	return level >= 0 && level < kLevelCount ? kNames[level] : "";
}

void QualitySettings::Reset()
{
	Super::Reset();
	SetLevel(m_Levels[kFastest], 0, 0, 0, 1, 30.0F, 1, 1, 0, 0, false, false);
	SetLevel(m_Levels[kFast], 0, 0, 0, 1, 30.0F, 2, 0, 0, 0, false, false);
	SetLevel(m_Levels[kSimple], 1, 1, 0, 1, 30.0F, 2, 0, 1, 0, false, false);
	SetLevel(m_Levels[kGood], 2, 2, 1, 2, 100.0F, 2, 0, 1, 0, true, false);
	SetLevel(m_Levels[kBeautiful], 3, 2, 2, 2, 150.0F, 4, 0, 2, 2, true, false);
	SetLevel(m_Levels[kFantastic], 4, 2, 2, 4, 300.0F, 4, 0, 2, 2, true, false);
	SetLevel(m_Levels[kWebPlayer], 2, 1, 1, 1, 150.0F, 2, 0, 1, 2, true, false);
	m_DefaultStandaloneQuality = kGood;
	m_DefaultWebPlayerQuality = kGood;
	m_EditorQuality = kGood;
}

void QualitySettings::CheckConsistency()
{
	Super::CheckConsistency();
	for (QualitySetting& level : m_Levels)
	{
		level.pixelLightCount = std::max(level.pixelLightCount, 0);
		level.shadows = std::clamp(level.shadows, 0, 2);
		level.shadowResolution = std::clamp(level.shadowResolution, 0, 2);
		// A record stored with 0 cascades ends up with one cascade.
		level.shadowCascades = std::clamp(level.shadowCascades, 1, 4);
		// Only 1, 2 and 4 bones per vertex exist.
		if (level.blendWeights <= 0)
			level.blendWeights = 1;
		else if (level.blendWeights >= 5)
			level.blendWeights = 4;
		else if (level.blendWeights == 3)
			level.blendWeights = 2;
		level.textureQuality = std::clamp(level.textureQuality, 0, 3);
		level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
	}
	// The index is clamped separately and to 0-5, not 0-6, so the WebPlayer record cannot become
	// current.
	m_EditorQuality = ClampCurrentIndex(m_EditorQuality);
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// The loaded index serves as the default, so without a preference the loaded level stays; a
	// stored preference of 9 becomes 5 (Fantastic).
	m_EditorQuality = ClampCurrentIndex(PlayerPrefs::GetInt(kGraphicsQualityPreference, m_EditorQuality));
	Apply();
}

void QualitySettings::SetCurrentIndex(int index)
{
	index = ClampCurrentIndex(index);
	if (index == m_EditorQuality)
		return;
	m_EditorQuality = index;
	SetDirty();
	// Writing the preference lets the next AwakeFromLoad pick this level over the one in the
	// settings file.
	PlayerPrefs::SetInt(kGraphicsQualityPreference, index);
	Apply();
}

const QualitySettings::QualitySetting& QualitySettings::GetCurrent() const
{
	// A loaded index is range-checked only by CheckConsistency; it must never
	// index past the records before.
	return m_Levels[ClampCurrentIndex(m_EditorQuality)];
}

void QualitySettings::Apply(int)
{
	const QualitySetting& current = GetCurrent();
	PlayerGraphicsInterface& graphics = Service<PlayerGraphicsInterface>::Get();
	graphics.SetAnisoLimit(current.anisotropicTextures);
	graphics.SetMasterTextureLimit(current.textureQuality);
}

void QualitySettings::SetPixelLightCount(int count)
{
	// Clamped the same way as GetCurrent, so the write lands in the record that GetCurrent
	// returns.
	m_Levels[ClampCurrentIndex(m_EditorQuality)].pixelLightCount = count;
	SetDirty();
}

void QualitySettings::SetShadowCascades(int cascades)
{
	m_Levels[ClampCurrentIndex(m_EditorQuality)].shadowCascades = cascades;
	SetDirty();
}

void QualitySettings::SetShadowDistance(float distance)
{
	m_Levels[ClampCurrentIndex(m_EditorQuality)].shadowDistance = distance;
	SetDirty();
}

void QualitySettings::SetSoftVegetation(bool soft)
{
	m_Levels[ClampCurrentIndex(m_EditorQuality)].softVegetation = soft;
	SetDirty();
}

QualitySettings* GetQualitySettings()
{
	return static_cast<QualitySettings*>(GetManagerFromContext(ManagerContext::kQualitySettings));
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)
