/*
 * Registers the start-up hooks of the Misc classes by expanding the class table through a row
 * macro that keeps only rows of home Misc. It then installs the context notification sender as the
 * Service for the whole process.
 */
#include "Runtime/Misc/MiscClasses.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/MasterServerInterface.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Misc/Pipeline.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Misc/TimeManager.h"

void RegisterMiscClasses()
{
// Every row of the table expands through VORLAN_CLASS. The macro is undefined right after, so
// another inclusion of the table can define it its own way.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Misc, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	Service<Vorlan::NotificationSender>::Install(&GetContextNotificationSender());
}
