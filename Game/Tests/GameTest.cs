using System;
using System.IO;
using VorlanEngine;
using VorlanTests;

// What every test of the game starts from and drives it with: the game's
// scene freshly loaded on an upright device with empty preferences and the
// script generator seeded, frames of 1/60 s (or of any length), fingers at
// points of the landscape screen, and the console captured.
public static class GameTest
{
	public const int kSeed = 20240;
	public const float kFrame = 1.0f / 60.0f;

	// Reloads level 0 and runs the frame that loads it: the scene's scripts
	// have woken, started and run once (the device set-up has turned the
	// screen). Fingers still down from an earlier test are cancelled first,
	// and frames are 1/60 s again; the script generator is seeded and the
	// particles' generators start afresh. The scene loads at the title; the
	// street is then switched on as a run's start leaves it (LeaveTitle) and
	// drawn in a second frame, unless the test is about the title
	// (BeginAtTitle).
	public static void Begin()
	{
		BeginAtTitle();
		LeaveTitle();
		// The street's first picture: what a test reads back starts from it.
		Native.RunFrames(1);
		VorlanEngine.Random.seed = kSeed;
	}

	public static void BeginAtTitle()
	{
		Native.CancelFixtureTouches();
		Time.captureFramerate = 0;
		Time.timeScale = 1.0f;
		iPhoneSettings.verticalOrientation = true;
		PlayerPrefs.DeleteAll();
		Application.LoadLevel(0);
		Native.RunFrames(1);
		VorlanEngine.Random.seed = kSeed;
		Native.ResetParticleRandom();
	}

	// The title's script (on the title's camera, active or not), as the
	// player holds it.
	public static TitleScreenManager Title()
	{
		GameObject player = GameObject.FindWithTag(GameNames.TagPlayer);
		return ((Playercontrol)player.GetComponent(typeof(Playercontrol))).titleScreenManager;
	}

	// What the title's start leaves switched, without a run: the title off,
	// its light off, the street's camera on with the HUD and its camera.
	public static void LeaveTitle()
	{
		TitleScreenManager title = Title();
		title.gameObject.active = false;
		title.disableOnStart.enabled = false;
		title.enableOnStart.enabled = true;
		title.startObject2.active = true;
		title.startObject1.active = true;
	}

	public static void Frames(int count)
	{
		Native.RunFrames(count);
	}

	// One frame of exactly that many seconds of game time.
	public static void Frame(float seconds)
	{
		Time.captureFramerate = 1;
		Time.timeScale = seconds;
		Native.RunFrames(1);
		Time.captureFramerate = 0;
		Time.timeScale = 1.0f;
	}

	// Frames of 1/60 s until the condition holds, at most limit of them; the
	// seconds they took, or -1 when the condition never held.
	public static float FramesUntil(Func<bool> condition, int limit)
	{
		for (int frame = 1; frame <= limit; ++frame)
		{
			Native.RunFrames(1);
			if (condition())
				return frame * kFrame;
		}
		return -1.0f;
	}

	// A finger at a point of the landscape screen (x along the long side, y
	// up from the bottom edge), delivered before the next frame.
	public static void Touch(int finger, iPhoneTouchPhase phase, float x, float y)
	{
		Assert.IsTrue(Native.TouchLandscape(finger, (int)phase, x, y), "finger " + finger + " " + phase + " at (" + x + ", " + y + ")");
	}

	// What the action printed to the console.
	public static string Captured(Action action)
	{
		string text = null;
		Native.BeginConsoleCapture();
		try
		{
			action();
		}
		finally
		{
			text = Native.EndConsoleCapture();
		}
		return text;
	}

	public static void AreNear(float expected, float actual, float tolerance, string what)
	{
		if (!(Math.Abs(expected - actual) <= tolerance))
			Assert.Fail(what + ": expected " + expected.ToString("R") + " within " + tolerance + " but was " + actual.ToString("R"));
	}

	// Each coordinate within the tolerance.
	public static void AreNear(Vector3 expected, Vector3 actual, float tolerance, string what)
	{
		AreNear(expected.x, actual.x, tolerance, what + " x");
		AreNear(expected.y, actual.y, tolerance, what + " y");
		AreNear(expected.z, actual.z, tolerance, what + " z");
	}

	// Moves the transform along x, keeping its y and z.
	public static void SetX(Transform t, float x)
	{
		Vector3 at = t.position;
		at.x = x;
		t.position = at;
	}

	// Where the camera shows the world point, in pixels of its screen.
	public static Vector3 OnScreen(Camera camera, Vector3 world)
	{
		return camera.INTERNAL_CALL_WorldToScreenPoint(ref world);
	}

	// The scene's game object of that name, active or not (GameObject.Find
	// sees only active ones).
	public static GameObject Object(string name)
	{
		foreach (VorlanEngine.Object found in Native.FindObjectsOfType(typeof(GameObject), 2))
		{
			GameObject go = (GameObject)found;
			if (go.name == name && Native.IsAlive(go))
				return go;
		}
		Assert.Fail("The scene has no game object " + name);
		return null;
	}

	// Within this many steps of 255 in each channel of each pixel: a step of
	// the 16-bit surface.
	const int kGoldenTolerance = 8;

	// The project's folder: the first folder up from the data's that holds
	// the golden picture's folder.
	static string SourceFolder(string golden)
	{
		for (DirectoryInfo folder = new DirectoryInfo(Application.dataPath); folder != null; folder = folder.Parent)
		{
			if (Directory.Exists(Path.Combine(folder.FullName, Path.GetDirectoryName(golden))))
				return folder.FullName;
		}
		Assert.Fail("no folder above " + Application.dataPath + " holds " + golden);
		return null;
	}

	static Texture2D LoadPicture(string file)
	{
		Texture2D texture = new Texture2D(4, 4);
		Assert.IsTrue(texture.INTERNAL_CALL_LoadImage(File.ReadAllBytes(file)), "a picture in " + file);
		return texture;
	}

	// The next frame's pixels, bottom row first, read back from a screenshot
	// of it (width: the frame's width), and the GL calls that drew it, one
	// a line.
	public static Color[] NextFrame(string name, out int width, out string[] calls)
	{
		string shot = Path.Combine(Path.GetTempPath(), name + "-" + Guid.NewGuid().ToString("N") + ".png");
		try
		{
			Application.CaptureScreenshot(shot);
			Native.BeginGLRecording();
			Frames(1);
			calls = Native.EndGLRecording().Split('\n');
			Texture2D frame = LoadPicture(shot);
			width = frame.INTERNAL_CALL_Internal_GetWidth();
			return frame.INTERNAL_CALL_GetPixels(0, 0, width, frame.INTERNAL_CALL_Internal_GetHeight(), 0);
		}
		finally
		{
			File.Delete(shot);
		}
	}

	// Takes the next frame and compares it with our golden picture (a path
	// from the project's folder, "Game/Tests/....golden.png"), within a step
	// of the 16-bit surface in each channel of each pixel; a frame that
	// differs is kept in the temporary folder as name + "-failed.png" for a
	// look. VORLAN_REGENERATE_GOLDEN=1 writes the picture anew instead
	// (after a change meant to change it; look at it before committing it).
	public static void MatchesGolden(string golden, string name)
	{
		string shot = Path.Combine(Path.GetTempPath(), name + "-" + Guid.NewGuid().ToString("N") + ".png");
		try
		{
			Application.CaptureScreenshot(shot);
			Frames(1);
			string path = Path.Combine(SourceFolder(golden), golden);
			if (Environment.GetEnvironmentVariable("VORLAN_REGENERATE_GOLDEN") == "1")
			{
				File.Copy(shot, path, true);
				Debug.Log("The golden picture " + path + " was written anew.");
				return;
			}
			Assert.IsTrue(File.Exists(path), "there is no golden picture " + path);
			Texture2D frame = LoadPicture(shot);
			Texture2D expected = LoadPicture(path);
			int width = frame.INTERNAL_CALL_Internal_GetWidth();
			int height = frame.INTERNAL_CALL_Internal_GetHeight();
			Assert.AreEqual(expected.INTERNAL_CALL_Internal_GetWidth(), width);
			Assert.AreEqual(expected.INTERNAL_CALL_Internal_GetHeight(), height);
			Color[] a = frame.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
			Color[] b = expected.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
			int differing = 0;
			int first = -1;
			for (int i = 0; i < a.Length; ++i)
			{
				float most = Math.Max(Math.Max(Math.Abs(a[i].r - b[i].r), Math.Abs(a[i].g - b[i].g)), Math.Abs(a[i].b - b[i].b));
				if (most * 255.0f > kGoldenTolerance + 0.5f)
				{
					if (first < 0)
						first = i;
					++differing;
				}
			}
			if (differing > 0)
			{
				string kept = Path.Combine(Path.GetTempPath(), name + "-failed.png");
				File.Copy(shot, kept, true);
				Assert.Fail(differing + " pixels differ from " + path + ", the first at (" + first % width + ", " + first / width + "); the frame is " + kept);
			}
		}
		finally
		{
			File.Delete(shot);
		}
	}
}
