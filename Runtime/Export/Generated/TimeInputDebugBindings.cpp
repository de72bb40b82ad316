// The native side of the internal calls of VorlanEngine.Time, Random, Input
// and Debug.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"

// Time: the active time record (the fixed one inside a fixed step).

float Time_Get_Custom_PropTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
}

float Time_Get_Custom_PropDeltaTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

int Time_Get_Custom_PropFrameCount()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetFrameCount() : 0;
}

// Debug

void Debug_CUSTOM_Internal_Log(int level, MonoString* msg, MonoObject* obj)
{
	const int mode = level == 0 ? kScriptingLog : level == 1 ? kScriptingWarning : kScriptingError;
	// A context that no longer resolves logs without one; it never raises.
	DebugStringToFile(MonoStringToCpp(msg), 0, "Runtime/Export/Generated/BaseClass", 0, mode, ResolveWrapper(obj));
}
