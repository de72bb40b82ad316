using System;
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
	// and frames are 1/60 s again.
	public static void Begin()
	{
		Native.CancelFixtureTouches();
		Time.captureFramerate = 0;
		Time.timeScale = 1.0f;
		iPhoneSettings.verticalOrientation = true;
		PlayerPrefs.DeleteAll();
		Application.LoadLevel(0);
		Native.RunFrames(1);
		VorlanEngine.Random.seed = kSeed;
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
}
