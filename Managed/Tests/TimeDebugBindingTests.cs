using System;
using VorlanEngine;

namespace VorlanTests
{
	// Time as scripts read and set it, and scripts' log messages.
	public static class TimeDebugBindingTests
	{
		// Frames of the host advance the clock by 1/60 s.
		[Test]
		public static void FramesAdvanceTheClocksAndCounters()
		{
			int frame = Time.frameCount;
			float time = Time.time;
			float sinceLoad = Time.timeSinceLevelLoad;
			Native.RunFrames(3);
			Assert.AreEqual(frame + 3, Time.frameCount);
			Assert.IsTrue(Mathf.Abs(Time.time - time - 3.0f / 60.0f) < 1e-4f, "three frames of game time");
			Assert.IsTrue(Mathf.Abs(Time.timeSinceLevelLoad - sinceLoad - 3.0f / 60.0f) < 1e-4f, "three frames since the level load");
			Assert.IsTrue(Mathf.Abs(Time.deltaTime - 1.0f / 60.0f) < 1e-5f, "a frame's delta");
			Assert.IsTrue(Time.smoothDeltaTime > 0.0f, "a smoothed delta");
			Assert.IsTrue(Time.realtimeSinceStartup >= Time.time, "real time runs at least as fast");
			Assert.IsTrue(Time.fixedTime <= Time.time + 1e-4f, "the fixed clock does not run ahead");
			Assert.IsTrue(Time.renderedFrameCount >= 0, "rendered frames");
		}

		[Test]
		public static void SettersClampRefuseOrStoreAsTheTimeManagerDoes()
		{
			float step = Time.fixedDeltaTime;
			float scale = Time.timeScale;
			try
			{
				Time.fixedDeltaTime = 0.0f;
				Assert.AreEqual(0.0001f, Time.fixedDeltaTime);
				Time.fixedDeltaTime = 60.0f;
				Assert.AreEqual(10.0f, Time.fixedDeltaTime);

				Time.timeScale = 0.5f;
				Assert.AreEqual(0.5f, Time.timeScale);
				Native.BeginConsoleCapture();
				Time.timeScale = 100.0f;
				string log = Native.EndConsoleCapture();
				Assert.StartsWith("Time.timeScale is out of range. Needs to be between 0.01 and 100.", log);
				Assert.AreEqual(0.5f, Time.timeScale);
				Time.timeScale = -2.0f;
				Assert.AreEqual(0.0f, Time.timeScale);

				// The capture frame rate is stored as it is.
				Time.captureFramerate = -7;
				Assert.AreEqual(-7, Time.captureFramerate);
			}
			finally
			{
				Time.captureFramerate = 0;
				Time.timeScale = scale;
				Time.fixedDeltaTime = step;
			}
		}

		static string Logged(Action log)
		{
			Native.BeginConsoleCapture();
			log();
			return Native.EndConsoleCapture();
		}

		[Test]
		public static void LogsWarningsAndErrorsReachTheLogWithTheirText()
		{
			Assert.StartsWith("a log line (Filename: Runtime/Export/Generated/BaseClass", Logged(delegate { Debug.Log("a log line"); }));
			Assert.StartsWith("Null (Filename:", Logged(delegate { Debug.Log(null); }));
			Assert.StartsWith("42 (Filename:", Logged(delegate { Debug.LogWarning(42); }));
			Assert.StartsWith("an error (Filename:", Logged(delegate { Debug.LogError("an error"); }));
			// Only Log accepts null.
			Assert.Throws<NullReferenceException>(delegate { Debug.LogWarning(null); });
			Assert.Throws<NullReferenceException>(delegate { Debug.LogError(null); });
		}

		[Test]
		public static void ADestroyedContextStillLogs()
		{
			GameObject go = new GameObject("Context");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(go, false);
			Assert.StartsWith("about a destroyed object (Filename:", Logged(delegate { Debug.LogError("about a destroyed object", go); }));
			GameObject live = new GameObject("Live Context");
			Assert.StartsWith("about a live object (Filename:", Logged(delegate { Debug.Log("about a live object", live); }));
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(live, false);
		}

		[Test]
		public static void DebugLinesAndBreaksDoNothingInAReleasePlayer()
		{
			Assert.AreEqual("", Logged(delegate {
				Debug.DrawLine(Vector3.one, new Vector3(1, 2, 3), Color.white);
				Debug.DrawLine(Vector3.one, Vector3.one);
				Debug.Break();
			}));
			Assert.IsFalse(Debug.isDebugBuild, "a release build");
		}
	}
}
