using System;

namespace VorlanEngine
{
	// Raised when the preferences refuse to store a value.
	public sealed class PlayerPrefsException : Exception
	{
		public PlayerPrefsException(string error) : base(error)
		{
		}
	}

	// Integer, float and string values by key that outlive the player: they
	// are written to the preferences file behind the game and read back at
	// the next start. A value of one type reads as another by its leading
	// number ("3.7" as the int 3).
	public partial class PlayerPrefs
	{
		private const string kRefused = "Could not store preference value";

		public static void SetInt(string key, int value)
		{
			if (!INTERNAL_CALL_TrySetInt(key, value))
				throw new PlayerPrefsException(kRefused);
		}

		public static void SetFloat(string key, float value)
		{
			if (!INTERNAL_CALL_TrySetFloat(key, value))
				throw new PlayerPrefsException(kRefused);
		}

		public static void SetString(string key, string value)
		{
			if (!INTERNAL_CALL_TrySetSetString(key, value))
				throw new PlayerPrefsException(kRefused);
		}

		// The value under the key, or the default when the key has none.
		public static int GetInt(string key, int defaultValue)
		{
			return INTERNAL_CALL_GetInt(key, defaultValue);
		}

		public static int GetInt(string key)
		{
			return INTERNAL_CALL_GetInt(key, 0);
		}

		public static float GetFloat(string key, float defaultValue)
		{
			return INTERNAL_CALL_GetFloat(key, defaultValue);
		}

		public static float GetFloat(string key)
		{
			return INTERNAL_CALL_GetFloat(key, 0.0f);
		}

		// Never null: a missing key with a null default reads "".
		public static string GetString(string key, string defaultValue)
		{
			return INTERNAL_CALL_GetString(key, defaultValue);
		}

		public static string GetString(string key)
		{
			return INTERNAL_CALL_GetString(key, "");
		}

		public static bool HasKey(string key)
		{
			return INTERNAL_CALL_HasKey(key);
		}

		public static void DeleteKey(string key)
		{
			INTERNAL_CALL_DeleteKey(key);
		}

		public static void DeleteAll()
		{
			INTERNAL_CALL_DeleteAll();
		}
	}
}
