namespace VorlanEngine
{
	// The running player: its levels, quitting, its environment, screenshots
	// and URLs.
	public partial class Application
	{
		// Replaces the scene with the level at the start of the next frame;
		// a level that is not in the build is reported and nothing changes.
		public static void LoadLevel(int index)
		{
			INTERNAL_CALL_LoadLevel(index);
		}

		public static void LoadLevel(string name)
		{
			INTERNAL_CALL_LoadLevelName(name, false);
		}

		// Adds the level to the scene at the start of the next frame.
		public static void LoadLevelAdditive(int index)
		{
			INTERNAL_CALL_LoadLevelAdditive(index);
		}

		public static void LoadLevelAdditive(string name)
		{
			INTERNAL_CALL_LoadLevelName(name, true);
		}

		public static bool CanStreamedLevelBeLoaded(int levelIndex)
		{
			return INTERNAL_CALL_CanStreamedLevelBeLoaded(levelIndex);
		}

		public static bool CanStreamedLevelBeLoaded(string levelName)
		{
			return INTERNAL_CALL_CanStreamedLevelBeLoadedByName(levelName);
		}

		// 1 when the level is there (every level of the build is), else 0.
		public static float GetStreamProgressForLevel(int levelIndex)
		{
			return INTERNAL_CALL_GetStreamProgressForLevel(levelIndex);
		}

		public static float GetStreamProgressForLevel(string levelName)
		{
			return INTERNAL_CALL_GetStreamProgressForLevelByName(levelName);
		}

		// Keeps the object across level loads that replace the scene.
		public static void DontDestroyOnLoad(Object target)
		{
			INTERNAL_CALL_DontDestroyOnLoad(target);
		}

		// Unloads the assets nothing refers to any more.
		public static void GarbageCollectUnusedAssets()
		{
			INTERNAL_CALL_GarbageCollectUnusedAssets();
		}

		// Asks the player to quit after this frame; CancelQuit takes the
		// request back.
		public static void Quit()
		{
			INTERNAL_CALL_Quit();
		}

		public static void CancelQuit()
		{
			INTERNAL_CALL_CancelQuit();
		}

		// Always false: this is the player.
		public static bool isEditor
		{
			get { return !isPlayer; }
		}

		// Writes the screen into the file as a PNG picture at the end of the
		// frame.
		public static void CaptureScreenshot(string filename)
		{
			INTERNAL_CALL_Internal_CaptureScreenshot(filename);
		}

		// Opens the URL outside the player.
		public static void OpenURL(string url)
		{
			INTERNAL_CALL_OpenURL(url);
		}
	}
}
