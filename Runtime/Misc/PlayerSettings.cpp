/*
 * Keeps the player settings' two names filled in. The constructor sets the defaults. AwakeFromLoad
 * and CheckConsistency each run their base class first and then ApplyNameDefaults, so a stored
 * empty name is replaced whichever path runs. The product default is the last path component of
 * the persistent manager's data folder, or empty while there is no manager.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// The name of the folder the data files are read from.
std::string DataFolderName()
{
	const PersistentManager* persistent = GetPersistentManagerPtr();
	return persistent != nullptr ? GetLastPathNameComponent(persistent->GetDataFolder()) : std::string();
}
}

PlayerSettings::PlayerSettings(ObjectCreationMode mode)
	: GlobalGameManager(mode)
	, m_CompanyName("YourCompanyName")
	, m_ProductName(DataFolderName())
{
}

void PlayerSettings::ApplyNameDefaults()
{
	if (m_CompanyName.empty())
		m_CompanyName = "YourCompanyName";
	// The comparison is exact and case-sensitive: "vorlanplayer" stays as it is.
	if (m_ProductName.empty() || m_ProductName == "VorlanPlayer")
		m_ProductName = DataFolderName();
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
	// The flag is set before the object is marked dirty.
	SetDirty();
}

PlayerSettings* GetPlayerSettings()
{
	return static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)
