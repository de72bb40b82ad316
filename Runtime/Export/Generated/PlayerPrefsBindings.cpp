// The native side of the internal calls of VorlanEngine.PlayerPrefs: the
// preferences store, by UTF-8 key.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Misc/PlayerPrefs.h"

MonoBoolean PlayerPrefs_CUSTOM_TrySetInt(MonoString* key, int value)
{
	return PlayerPrefs::SetInt(MonoStringToCpp(key), value);
}

MonoBoolean PlayerPrefs_CUSTOM_TrySetFloat(MonoString* key, float value)
{
	return PlayerPrefs::SetFloat(MonoStringToCpp(key), value);
}

MonoBoolean PlayerPrefs_CUSTOM_TrySetSetString(MonoString* key, MonoString* value)
{
	return PlayerPrefs::SetString(MonoStringToCpp(key), MonoStringToCpp(value));
}

int PlayerPrefs_CUSTOM_GetInt(MonoString* key, int defaultValue)
{
	return PlayerPrefs::GetInt(MonoStringToCpp(key), defaultValue);
}

float PlayerPrefs_CUSTOM_GetFloat(MonoString* key, float defaultValue)
{
	return PlayerPrefs::GetFloat(MonoStringToCpp(key), defaultValue);
}

// A null default reads as the empty string: the result is never null.
MonoString* PlayerPrefs_CUSTOM_GetString(MonoString* key, MonoString* defaultValue)
{
	return MonoStringNew(PlayerPrefs::GetString(MonoStringToCpp(key), MonoStringToCpp(defaultValue)));
}

MonoBoolean PlayerPrefs_CUSTOM_HasKey(MonoString* key)
{
	return PlayerPrefs::HasKey(MonoStringToCpp(key));
}

void PlayerPrefs_CUSTOM_DeleteKey(MonoString* key)
{
	PlayerPrefs::DeleteKey(MonoStringToCpp(key));
}

void PlayerPrefs_CUSTOM_DeleteAll()
{
	PlayerPrefs::DeleteAll();
}
