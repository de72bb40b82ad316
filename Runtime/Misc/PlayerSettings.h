#pragma once
// The product's identity and display defaults, stored in "mainData" and read
// at start-up. Context slot 0.
#include <string>

#include "Runtime/BaseClasses/GameManager.h"

class PlayerSettings : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(PlayerSettings, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(PlayerSettings)

	// The defaults; the product is named after the data folder (the last
	// path component of the persistent manager's data folder; empty while
	// there is none).
	explicit PlayerSettings(ObjectCreationMode mode);

	// Both fill in the names: an empty company becomes "YourCompanyName"; an
	// empty product, or "VorlanPlayer", becomes the data folder's name.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void CheckConsistency() override;

	const std::string& GetCompanyName() const { return m_CompanyName; }
	const std::string& GetProductName() const { return m_ProductName; }
	bool GetRunInBackground() const { return m_RunInBackground; }
	// Marks the settings dirty.
	void SetRunInBackground(bool run);
	// The page that hosts a web player: always empty in this player.
	const std::string& GetAbsoluteURL() const { return m_AbsoluteURL; }
	const std::string& GetSrcValue() const { return m_SrcValue; }

	// Stored.
	std::string m_CompanyName;
	std::string m_ProductName;
	int m_DefaultScreenWidth = 1024;
	int m_DefaultScreenHeight = 768;
	int m_DefaultWebScreenWidth = 600;
	int m_DefaultWebScreenHeight = 450;
	int m_DisplayResolutionDialog = 1;
	bool m_DefaultIsFullScreen = false;
	bool m_UseAlphaInDashboard = false;
	bool m_RunInBackground = false;
	bool m_CaptureSingleScreen = false;
	bool m_Reserved = false; // stored and not used by the player
	int m_FirstStreamedLevelWithResources = 0;
	int m_VorlanRebuildLibraryVersion = 0;
	int m_VorlanForwardCompatibleVersion = 22;
	int m_VorlanStandardAssetsVersion = 0;

private:
	void ApplyNameDefaults();

	std::string m_AbsoluteURL;
	std::string m_SrcValue;
};

template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_CompanyName, "companyName");
	transfer.Transfer(m_ProductName, "productName");
	transfer.Transfer(m_DefaultScreenWidth, "defaultScreenWidth", 2048);
	transfer.Transfer(m_DefaultScreenHeight, "defaultScreenHeight", 2048);
	transfer.Transfer(m_DefaultWebScreenWidth, "defaultWebScreenWidth", 2048);
	transfer.Transfer(m_DefaultWebScreenHeight, "defaultWebScreenHeight", 2048);
	transfer.Transfer(m_DisplayResolutionDialog, "displayResolutionDialog");
	transfer.Transfer(m_DefaultIsFullScreen, "defaultIsFullScreen");
	transfer.Transfer(m_UseAlphaInDashboard, "useAlphaInDashboard");
	transfer.Transfer(m_RunInBackground, "runInBackground");
	transfer.Transfer(m_CaptureSingleScreen, "captureSingleScreen");
	transfer.Transfer(m_Reserved, "m_Reserved");
	transfer.Align();
	transfer.Transfer(m_FirstStreamedLevelWithResources, "firstStreamedLevelWithResources");
	transfer.Transfer(m_VorlanRebuildLibraryVersion, "vorlanRebuildLibraryVersion", 1);
	transfer.Transfer(m_VorlanForwardCompatibleVersion, "vorlanForwardCompatibleVersion", 1);
	transfer.Transfer(m_VorlanStandardAssetsVersion, "vorlanStandardAssetsVersion", 1);
}

// The player settings of the manager context; null before they are loaded.
PlayerSettings* GetPlayerSettings();
