#pragma once
// The seven named quality levels and the current one. The current level
// drives the texture limits here, and light, shadow, skinning and vegetation
// choices in their own subsystems. A level chosen at run time is kept in the
// preferences under "VorlanGraphicsQuality" and wins over the stored one at
// the next start. Context slot 13.
#include "Runtime/BaseClasses/GameManager.h"

class QualitySettings : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(QualitySettings, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(QualitySettings)

	struct QualitySetting
	{
		int pixelLightCount = 0;
		int shadows = 0;          // 0 none, 1, 2
		int shadowResolution = 0;
		int shadowCascades = 0;
		float shadowDistance = 0.0F;
		int blendWeights = 0;     // bones per vertex: 1, 2 or 4
		int textureQuality = 0;   // master texture limit: 0 full size, each step halves
		int anisotropicTextures = 0;
		int antiAliasing = 0;
		bool softVegetation = false;
		bool syncToVBL = false;

		static const char* GetTypeString() { return "QualitySetting"; }
		template<class TransferFunction> void Transfer(TransferFunction& transfer);
	};

	enum
	{
		kFastest = 0,
		kFast,
		kSimple,
		kGood,
		kBeautiful,
		kFantastic,
		kWebPlayer, // the seventh record, never current
		kLevelCount,
		kMaximumCurrentLevel = kFantastic,
	};

	// Sets no values: a loaded object holds what its file holds; Reset gives
	// the defaults.
	explicit QualitySettings(ObjectCreationMode mode);

	// Both hooks are empty.
	static void InitializeClass() {}
	static void CleanupClass() {}

	// The default records; the three index fields become 3 ("Good").
	void Reset() override;
	// Corrects out-of-range values of every record, then the current index.
	void CheckConsistency() override;
	// Makes the level stored in the preferences (default: the loaded one)
	// current, clamped to 0-5, and applies it.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	int GetCurrentIndex() const { return m_EditorQuality; }
	// Clamps to 0-5. A new index is stored, marked dirty, written to the
	// preferences and applied; the current index changes nothing.
	void SetCurrentIndex(int index);
	// Applies the current level's texture limits. The argument is not used.
	void Apply(int unused = -1);

	// The current level's record (the nearest level while a loaded index is
	// still out of range).
	const QualitySetting& GetCurrent() const;

	// Write one field of the current level (unclamped) and mark the settings
	// dirty.
	void SetPixelLightCount(int count);
	void SetShadowCascades(int cascades);
	void SetShadowDistance(float distance);
	void SetSoftVegetation(bool soft);

	// The record names, in level order.
	static const char* GetLevelName(int level);

	// Stored.
	int m_DefaultStandaloneQuality = 0;
	int m_DefaultWebPlayerQuality = 0;
	int m_EditorQuality = 0; // in the player: the current level, 0-5
	QualitySetting m_Levels[kLevelCount];
};

template<class TransferFunction>
void QualitySettings::QualitySetting::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(pixelLightCount, "pixelLightCount", 2048);
	transfer.Transfer(shadows, "shadows", 2048);
	transfer.Transfer(shadowResolution, "shadowResolution", 2048);
	transfer.Transfer(shadowCascades, "shadowCascades", 2048);
	transfer.Transfer(shadowDistance, "shadowDistance", 2048);
	transfer.Transfer(blendWeights, "blendWeights", 2048);
	transfer.Transfer(textureQuality, "textureQuality", 2048);
	transfer.Transfer(anisotropicTextures, "anisotropicTextures", 2048);
	transfer.Transfer(antiAliasing, "antiAliasing", 2048);
	transfer.Transfer(softVegetation, "softVegetation", 2048);
	transfer.Transfer(syncToVBL, "syncToVBL", 2048);
	transfer.Align();
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_DefaultStandaloneQuality, "m_DefaultStandaloneQuality", 2048);
	transfer.Transfer(m_DefaultWebPlayerQuality, "m_DefaultWebPlayerQuality", 2048);
	transfer.Transfer(m_EditorQuality, "m_EditorQuality", 2048);
	for (int level = 0; level < kLevelCount; ++level)
		transfer.Transfer(m_Levels[level], GetLevelName(level), level == kWebPlayer ? 2049 : 2048);
}

// The preference that keeps the chosen level across runs.
extern const char* const kGraphicsQualityPreference;

// The quality settings of the manager context; null before they are loaded.
QualitySettings* GetQualitySettings();
