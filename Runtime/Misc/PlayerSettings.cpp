#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

PlayerSettings::PlayerSettings(ObjectCreationMode mode)
	: GlobalGameManager(mode)
	, m_CompanyName("YourCompanyName")
	, m_ProductName(GetLastPathNameComponent(File::GetCurrentDirectory()))
{
}

void PlayerSettings::ApplyNameDefaults()
{
	if (m_CompanyName.empty())
		m_CompanyName = "YourCompanyName";
	if (m_ProductName.empty() || m_ProductName == "VorlanPlayer")
		m_ProductName = GetLastPathNameComponent(File::GetCurrentDirectory());
}

void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	ApplyNameDefaults();
}

void PlayerSettings::CheckConsistency()
{
	Super::CheckConsistency();
	ApplyNameDefaults();
}

void PlayerSettings::SetRunInBackground(bool run)
{
	m_RunInBackground = run;
	SetDirty();
}

PlayerSettings* GetPlayerSettings()
{
	return static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)
