using System;
using System.IO;
using VorlanEngine;

namespace VorlanTests
{
	// The player as scripts see it: its levels (the game's "Street" and the
	// test data's "ScriptTestLevel" with one marker object), quitting, its
	// environment and the requests it logs.
	public static class ApplicationBindingTests
	{
		const string kTestLevel = "ScriptTestLevel";
		const string kMarker = "Script Test Level Marker";
		const string kFirstSceneRoot = "Street";
		const string kStreetLamp = "Street Lamp"; // carries the Spinner script
		const string kPlayer = "Player"; // the figure, which carries the Animation playing its wave

		static string Logged(Action action)
		{
			Native.BeginConsoleCapture();
			action();
			return Native.EndConsoleCapture();
		}

		[Test]
		public static void LoadLevelByIndexAndByNameReplacesTheSceneAtTheNextFrame()
		{
			Assert.AreEqual(0, Application.loadedLevel);
			Assert.AreEqual(kFirstSceneRoot, Application.loadedLevelName);
			Assert.AreEqual(2, Application.levelCount);
			GameObject dropped = new GameObject("Dropped By The Load");
			GameObject kept = new GameObject("Kept Across Loads");
			Application.DontDestroyOnLoad(kept);
			try
			{
				Application.LoadLevel(1);
				Assert.IsTrue(Application.isLoadingLevel, "the request waits for the next frame");
				Assert.IsTrue(dropped, "the scene stays until then");
				Native.RunFrames(1);
				Assert.IsFalse(Application.isLoadingLevel, "loaded");
				Assert.AreEqual(1, Application.loadedLevel);
				Assert.AreEqual(kTestLevel, Application.loadedLevelName);
				Assert.IsNotNull(GameObject.Find(kMarker));
				Assert.IsNull(GameObject.Find(kFirstSceneRoot));
				Assert.IsFalse(dropped, "the old scene's objects are gone");
				Assert.IsTrue(kept, "a kept object survives");

				Application.LoadLevel(kFirstSceneRoot);
				Native.RunFrames(1);
				Assert.AreEqual(0, Application.loadedLevel);
				Assert.AreEqual(kFirstSceneRoot, Application.loadedLevelName);
				Assert.IsNotNull(GameObject.Find(kFirstSceneRoot));
				Assert.IsNull(GameObject.Find(kMarker));
				Assert.IsTrue(kept, "kept again");

				// An additive load adds the level's objects to the scene.
				Application.LoadLevelAdditive(kTestLevel);
				Native.RunFrames(1);
				GameObject added = GameObject.Find(kMarker);
				Assert.IsNotNull(added);
				Assert.IsNotNull(GameObject.Find(kFirstSceneRoot));
				Assert.AreEqual(0, Application.loadedLevel);
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(added, false);

				// Levels that are not in the build are reported; nothing loads.
				Assert.StartsWith("Level 2 couldn't be loaded because it is not added to the build settings.",
					Logged(delegate { Application.LoadLevel(2); }));
				Assert.StartsWith("Level No Such Level couldn't be loaded because it is not added to the build settings.",
					Logged(delegate { Application.LoadLevel("No Such Level"); }));
				Assert.IsFalse(Application.isLoadingLevel, "nothing requested");
				Native.RunFrames(1);
				Assert.AreEqual(0, Application.loadedLevel);
			}
			finally
			{
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(kept, false);
				if (dropped)
					VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(dropped, false);
			}
		}

		static string IDs(string what, int[] ids)
		{
			string[] texts = new string[ids.Length];
			for (int i = 0; i < ids.Length; ++i)
				texts[i] = ids[i].ToString();
			return what + ": " + string.Join(" ", texts);
		}

		// The instance IDs of the shaders scripts find under the names the
		// first scene's materials use.
		static string FoundShaders()
		{
			string[] names = { "Diffuse", "VertexLit" };
			int[] ids = new int[names.Length];
			for (int i = 0; i < names.Length; ++i)
			{
				Shader shader = Shader.INTERNAL_CALL_Find(names[i]);
				ids[i] = shader != null ? shader.GetHashCode() : 0; // the instance ID
			}
			return IDs("found shaders", ids);
		}

		// The assets the global managers list and the scenes use belong to
		// no scene: loading another level and coming back keeps the same
		// objects. Scripts, the shader name map and the script host still
		// find the same shaders and scripts, no second copy of a shader is
		// read, and the first scene, loaded anew, uses the same materials,
		// meshes, textures, shaders and scripts as before.
		[Test]
		public static void LevelLoadsKeepTheSharedAssets()
		{
			string found = FoundShaders();
			int[] shaders = Native.NameMapShaderIDs();
			int[] scripts = Native.StoredScriptIDs();
			int[] assets = Native.ReachedAssetIDs(GameObject.Find(kFirstSceneRoot));
			int liveShaders = Native.FindObjectsOfType(typeof(Shader), 2).Length;
			Assert.IsTrue(shaders.Length >= 6, "the data's shaders are named");
			Assert.IsTrue(scripts.Length >= 1, "the data's scripts are listed");
			Assert.IsTrue(assets.Length > 10, "the first scene uses assets");
			Assert.IsFalse(Array.IndexOf(shaders, 0) >= 0 || Array.IndexOf(scripts, 0) >= 0, "every shader and script resolves");
			Assert.IsFalse(found.Contains(" 0"), found);

			Application.LoadLevel(kTestLevel);
			Native.RunFrames(1);
			Assert.AreEqual(1, Application.loadedLevel);
			Assert.AreEqual(found, FoundShaders());
			Assert.AreEqual(IDs("name map", shaders), IDs("name map", Native.NameMapShaderIDs()));
			Assert.AreEqual(IDs("scripts", scripts), IDs("scripts", Native.StoredScriptIDs()));
			Assert.AreEqual(liveShaders, Native.FindObjectsOfType(typeof(Shader), 2).Length);

			Application.LoadLevel(kFirstSceneRoot);
			Native.RunFrames(1);
			Assert.AreEqual(0, Application.loadedLevel);
			Assert.AreEqual(found, FoundShaders());
			Assert.AreEqual(IDs("name map", shaders), IDs("name map", Native.NameMapShaderIDs()));
			Assert.AreEqual(IDs("scripts", scripts), IDs("scripts", Native.StoredScriptIDs()));
			Assert.AreEqual(liveShaders, Native.FindObjectsOfType(typeof(Shader), 2).Length);
			Assert.AreEqual(IDs("scene assets", assets), IDs("scene assets", Native.ReachedAssetIDs(GameObject.Find(kFirstSceneRoot))));
			// The scene's script components found their scripts' classes, and
			// the figure's Animation its clip.
			Assert.IsNotNull(Native.GetComponentByName(GameObject.Find(kStreetLamp), "Spinner"));
			Animation animation = (Animation)Native.GetComponentByName(GameObject.Find(kPlayer), "Animation");
			Assert.IsNotNull(animation);
			Assert.AreEqual("Wave", animation.clip.name);
			Assert.IsTrue(animation.isPlaying, "the wave plays");
		}

		[Test]
		public static void EveryLevelOfTheBuildCanBeLoadedAndIsThereCompletely()
		{
			int[] inside = { 0, 1 };
			foreach (int index in inside)
			{
				Assert.IsTrue(Application.CanStreamedLevelBeLoaded(index), "level " + index);
				Assert.AreEqual(1.0f, Application.GetStreamProgressForLevel(index));
			}
			int[] outside = { -1, Application.levelCount, int.MaxValue, int.MinValue };
			foreach (int index in outside)
			{
				Assert.IsFalse(Application.CanStreamedLevelBeLoaded(index), "level " + index);
				Assert.AreEqual(0.0f, Application.GetStreamProgressForLevel(index));
			}
			Assert.IsTrue(Application.CanStreamedLevelBeLoaded(kTestLevel), kTestLevel);
			Assert.IsTrue(Application.CanStreamedLevelBeLoaded("street"), "names match ignoring case");
			Assert.IsFalse(Application.CanStreamedLevelBeLoaded("No Such Level"), "an unknown name");
			Assert.AreEqual(1.0f, Application.GetStreamProgressForLevel("No Such Level"));
			Assert.AreEqual(0, Application.streamedBytes);
		}

		[Test]
		public static void QuitThenCancelQuitLeavesThePlayerRunning()
		{
			Assert.IsFalse(Native.QuitRequested(), "running");
			Application.Quit();
			Assert.IsTrue(Native.QuitRequested(), "asked to quit");
			Application.CancelQuit();
			Assert.IsFalse(Native.QuitRequested(), "running again");
		}

		[Test]
		public static void RunInBackgroundReadsBackAndMarksThePlayerSettingsChanged()
		{
			Native.TakePlayerSettingsChanged();
			Assert.IsFalse(Application.runInBackground, "off by default");
			Application.runInBackground = true;
			Assert.IsTrue(Application.runInBackground, "on");
			Assert.IsTrue(Native.TakePlayerSettingsChanged(), "the settings changed");
			Application.runInBackground = false;
			Assert.IsFalse(Application.runInBackground, "off again");
		}

		[Test]
		public static void TheDataPathIsTheFolderThePlayerReadsItsDataFrom()
		{
			string data = Application.dataPath;
			Assert.IsTrue(Path.IsPathRooted(data), "an absolute path: " + data);
			Assert.IsTrue(File.Exists(Path.Combine(data, "mainData")), "mainData in " + data);
			Assert.IsTrue(File.Exists(Path.Combine(data, "VorlanTests.dll")), "the test assembly in " + data);
			Assert.IsTrue(File.Exists(Path.Combine(data, "level0")), "the test level in " + data);
		}

		[Test]
		public static void AScreenshotIsWrittenAtTheEndOfTheFrame()
		{
			string file = Path.Combine(Path.GetTempPath(), "vorlan-script-test-" + Guid.NewGuid().ToString("N") + ".png");
			try
			{
				Application.CaptureScreenshot(file);
				Assert.IsFalse(File.Exists(file), "not before the frame ends");
				Native.RunFrames(1);
				byte[] bytes = File.ReadAllBytes(file);
				Assert.IsTrue(bytes.Length > 8, "a picture");
				Assert.AreEqual(0x89, (int)bytes[0]);
				Assert.AreEqual("PNG", System.Text.Encoding.ASCII.GetString(bytes, 1, 3));
			}
			finally
			{
				File.Delete(file);
			}
		}

		[Test]
		public static void TheEnvironmentIsThePhonePlayersOfThisVersion()
		{
			Assert.IsTrue(Application.isPlaying, "playing");
			Assert.IsTrue(Application.isPlayer, "the player");
			Assert.IsFalse(Application.isEditor, "no editor");
			Assert.AreEqual(8, Application.platform);
			Assert.AreEqual("", Application.absoluteURL);
			Assert.AreEqual("", Application.srcValue);
			Assert.AreEqual("1.0.1f3", Application.vorlanVersion);
			Assert.AreEqual(0x01018003, Application.INTERNAL_CALL_GetNumericVorlanVersion(Application.vorlanVersion));
			Assert.AreEqual(0, Application.INTERNAL_CALL_GetNumericVorlanVersion("not a version"));
			// The data was built with the builder's version, "1.6.0".
			Assert.AreEqual(0x01608000, Application.INTERNAL_CALL_GetBuildVorlanVersion());
		}

		[Test]
		public static void RequestsThePlayerCannotCarryOutAreLoggedAndTheScriptGoesOn()
		{
			Assert.StartsWith("External Call: alert('hi') (Filename:",
				Logged(delegate { Application.INTERNAL_CALL_Internal_ExternalCall("alert('hi')"); }));
			Assert.StartsWith("Intentionally caused fatal error (Filename:",
				Logged(delegate { Application.INTERNAL_CALL_CommitSuicide(1); }));
			Assert.AreEqual("", Logged(delegate { Application.INTERNAL_CALL_CommitSuicide(3); }));
			Assert.StartsWith("OpenURL (headless, not opened): http://example.invalid/page (Filename:",
				Logged(delegate { Application.OpenURL("http://example.invalid/page"); }));
			// Preloading and garbage collection have nothing to report.
			Application.INTERNAL_CALL_PreloadLevel(1);
			Application.INTERNAL_CALL_PreloadLevelName(kTestLevel);
			Application.GarbageCollectUnusedAssets();
		}
	}
}
