using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// Coroutines over real frames on the test clock (1/60 s a frame, fixed
	// steps of 0.02 s): where in the frame each kind of yield resumes,
	// chaining, stopping, what disabling, deactivating and destroying do,
	// failures, and the life of the native records. The scripts are in
	// Fixtures/CoroutineScripts.cs; they write to CoroutineLog.
	public static class CoroutineTests
	{
		// A script of class T that has run its first frame, and an empty log.
		static T Started<T>(TestScene scene, string name) where T : MonoBehaviour
		{
			T script = scene.Create<T>(name);
			Native.RunFrames(1);
			CoroutineLog.entries.Clear();
			return script;
		}

		// The log without the fixed-step entries.
		static string Frames()
		{
			List<string> kept = new List<string>();
			foreach (string entry in CoroutineLog.entries)
			{
				if (entry != "FixedUpdate")
					kept.Add(entry);
			}
			return string.Join(", ", kept.ToArray());
		}

		static string Join(List<string> items)
		{
			return string.Join(", ", items.ToArray());
		}

		// Collects, lets the finalizers run and runs a frame (which runs what
		// they handed to the main thread), until no record is left or the
		// rounds run out; a reference the collector still finds on the stack
		// may keep a handle one more round.
		static int CollectRecords()
		{
			for (int round = 0; round < 10 && Native.LiveCoroutines() != 0; ++round)
			{
				GC.Collect();
				GC.WaitForPendingFinalizers();
				Native.RunFrames(1);
			}
			return Native.LiveCoroutines();
		}

		[Test]
		public static void EachYieldResumesAtItsPointOfTheFrame()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				script.StartCoroutine_Auto(script.YieldOnce("null", null));
				script.StartCoroutine_Auto(script.YieldOnce("zero", 0));
				script.StartCoroutine_Auto(script.YieldOnce("no seconds", new WaitForSeconds(0.0f)));
				script.StartCoroutine_Auto(script.YieldOnce("text", "text"));
				script.StartCoroutine_Auto(script.YieldOnce("WWW without request", new WWW()));
				script.StartCoroutine_Auto(script.YieldOnce("end of frame", new WaitForEndOfFrame()));
				script.StartCoroutine_Auto(script.YieldOnce("fixed step", new WaitForFixedUpdate()));

				// Each ran up to its yield within its start.
				List<string> expected = new List<string> { "null", "zero", "no seconds", "text", "WWW without request", "end of frame", "fixed step" };
				bool fixedStepResumed = false;
				for (int frame = 1; frame <= 3; ++frame)
				{
					Native.RunFrames(1);
					// The first fixed step after the start, in whichever frame
					// takes one.
					for (int step = 0; step < Native.FixedStepsInLastFrame(); ++step)
					{
						expected.Add("FixedUpdate");
						if (!fixedStepResumed)
							expected.Add("fixed step resumed");
						fixedStepResumed = true;
					}
					expected.Add("Update");
					// The next frame, after "Update", in the order they yielded.
					if (frame == 1)
						expected.AddRange(new string[] { "null resumed", "zero resumed", "no seconds resumed", "text resumed", "WWW without request resumed" });
					expected.Add("LateUpdate");
					// After rendering.
					if (frame == 1)
						expected.Add("end of frame resumed");
				}
				Assert.IsTrue(fixedStepResumed, "a fixed step was taken in 3 frames");
				Assert.AreEqual(Join(expected), Join(CoroutineLog.entries));
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
			}
		}

		[Test]
		public static void WaitForSecondsResumesInTheFirstFrameThatMuchGameTimeLater()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				float start = Time.time;
				script.StartCoroutine_Auto(script.YieldOnce("half a second", new WaitForSeconds(0.5f)));

				float before = start;
				int frames = 0;
				while (!CoroutineLog.entries.Contains("half a second resumed") && frames < 60)
				{
					before = Time.time;
					CoroutineLog.entries.Clear();
					Native.RunFrames(1);
					++frames;
				}
				Assert.AreEqual("Update, half a second resumed, LateUpdate", Frames());
				Assert.IsTrue(Time.time - start >= 0.5f - 1e-4f, "resumed " + (Time.time - start) + " s after the start");
				Assert.IsTrue(before - start < 0.5f, "not resumed in the frame before, " + (before - start) + " s after the start");
				Assert.IsTrue(frames >= 29 && frames <= 31, "resumed after " + frames + " frames of 1/60 s");
			}
		}

		[Test]
		public static void AYieldedCoroutineResumesItsWaiterRightAfterItsLastStep()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				Coroutine inner = script.StartCoroutine_Auto(script.Inner());
				Assert.IsNotNull(inner);
				script.StartCoroutine_Auto(script.Outer("first", inner));

				// One waiter per coroutine: the second ends at once.
				Native.BeginConsoleCapture();
				script.StartCoroutine_Auto(script.Outer("second", inner));
				string console = Native.EndConsoleCapture();
				Assert.StartsWith("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine! \n(Filename: Runtime/Mono/Coroutine.cpp Line: ", console);

				Native.RunFrames(3);
				Assert.AreEqual(
					"inner started, first waits, second waits, " +
					"Update, inner step, LateUpdate, " +
					"Update, inner finished, first resumed, LateUpdate, " +
					"Update, LateUpdate",
					Frames());

				// Waiting for a coroutine that has finished resumes the next
				// frame, like a yielded null.
				CoroutineLog.entries.Clear();
				script.StartCoroutine_Auto(script.Outer("late", inner));
				Native.RunFrames(1);
				Assert.AreEqual("late waits, Update, late resumed, LateUpdate", Frames());
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
			}
		}

		[Test]
		public static void AYieldedDownloadResumesInTheFirstFramePassAfterItIsDone()
		{
			int downloads = Native.LiveDownloads();
			Native.HoldResponses(true);
			WWW www = Native.CreateDownload("/held");
			try
			{
				using (TestScene scene = new TestScene())
				{
					FrameScript script = Started<FrameScript>(scene, "Frames");
					// Started by name: stopping by name leaves a download wait
					// alone.
					script.INTERNAL_CALL_StartCoroutine("AwaitDownload", www);
					Native.RunFrames(3);
					script.INTERNAL_CALL_StopCoroutine("AwaitDownload");
					Native.RunFrames(1);
					Assert.AreEqual("download, Update, LateUpdate, Update, LateUpdate, Update, LateUpdate, Update, LateUpdate", Frames());

					Native.HoldResponses(false);
					Native.WaitForDownload(www);
					CoroutineLog.entries.Clear();
					Native.RunFrames(2);
					Assert.AreEqual("Update, download resumed, LateUpdate, Update, LateUpdate", Frames());
					Assert.AreEqual(0, Native.ActiveCoroutines(script));
				}
			}
			finally
			{
				Native.HoldResponses(false);
				Native.ReleaseDownload(www);
			}
			Assert.AreEqual(downloads, Native.LiveDownloads());
		}

		[Test]
		public static void StoppingEveryCoroutineEndsADownloadWaitAndReleasesTheRequest()
		{
			int downloads = Native.LiveDownloads();
			Native.HoldResponses(true);
			WWW www = Native.CreateDownload("/held");
			try
			{
				using (TestScene scene = new TestScene())
				{
					FrameScript script = Started<FrameScript>(scene, "Frames");
					script.StartCoroutine_Auto(script.AwaitDownload(www));
					Native.RunFrames(1);
					script.INTERNAL_CALL_StopAllCoroutines();
					Assert.AreEqual(0, Native.ActiveCoroutines(script));
					Native.HoldResponses(false);
					Native.WaitForDownload(www);
					Native.RunFrames(2);
					Assert.AreEqual("download, Update, LateUpdate, Update, LateUpdate, Update, LateUpdate", Frames());
				}
			}
			finally
			{
				Native.HoldResponses(false);
				Native.ReleaseDownload(www);
			}
			Assert.AreEqual(downloads, Native.LiveDownloads());
		}

		[Test]
		public static void StopCoroutineFromInsideACoroutineStopsThoseStartedByThatName()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				script.INTERNAL_CALL_StartCoroutine("Ticker", "a");
				script.INTERNAL_CALL_StartCoroutine("Ticker", "b");
				// From an enumerator: not stopped by name.
				script.StartCoroutine_Auto(script.Ticker("c"));
				script.INTERNAL_CALL_StartCoroutine("StopTickersByName", null);
				Native.RunFrames(3);
				Assert.AreEqual(
					"a 0, b 0, c 0, " +
					"Update, a 1, b 1, c 1, tickers stopped, LateUpdate, " +
					"Update, c 2, stopper goes on, LateUpdate, " +
					"Update, c 3, LateUpdate",
					Frames());
				Assert.AreEqual(1, Native.ActiveCoroutines(script));
			}
		}

		[Test]
		public static void ACoroutineStartedByAMessageStopsByTheHandlersName()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				Assert.IsTrue(Native.SendMessage(script.gameObject, "Fade", "f"), "the message was received");
				Native.RunFrames(1);
				script.INTERNAL_CALL_StopCoroutine("Fade");
				Native.RunFrames(1);
				Assert.AreEqual("f 0, Update, f 1, LateUpdate, Update, LateUpdate", Frames());
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
			}
		}

		[Test]
		public static void StopAllCoroutinesFromInsideACoroutineStopsItAndEveryWaiter()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript other = Started<FrameScript>(scene, "Other");
				FrameScript script = scene.Create<FrameScript>("Frames");
				Native.RunFrames(1);
				CoroutineLog.entries.Clear();

				// x waits for a coroutine of another component, z waits for x:
				// stopping x ends z, which is listed after it.
				Coroutine ticker = other.StartCoroutine_Auto(other.Ticker("other"));
				Coroutine x = script.StartCoroutine_Auto(script.Outer("x", ticker));
				script.StartCoroutine_Auto(script.Outer("z", x));
				script.StartCoroutine_Auto(script.Ticker("t"));
				script.StartCoroutine_Auto(script.StopEverything());
				Assert.AreEqual(4, Native.ActiveCoroutines(script));

				Native.RunFrames(2);
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
				Assert.AreEqual(
					"other 0, x waits, z waits, t 0, " +
					"Update, Update, other 1, t 1, all stopped, LateUpdate, LateUpdate, " +
					"Update, Update, other 2, LateUpdate, LateUpdate",
					Frames());

				// The coroutine x waited for finishes without anyone to resume.
				other.INTERNAL_CALL_StopAllCoroutines();
				Native.RunFrames(1);
				Assert.IsFalse(CoroutineLog.entries.Contains("x resumed") || CoroutineLog.entries.Contains("z resumed"), "no waiter resumed");
			}
		}

		[Test]
		public static void DisablingKeepsCoroutinesRunningDeactivatingAndDestroyingStopThem()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				script.StartCoroutine_Auto(script.Ticker("t"));
				Native.SetEnabled(script, false);
				Native.RunFrames(1);
				Assert.AreEqual("t 0, t 1", Frames());

				CoroutineLog.entries.Clear();
				Native.SetEnabled(script, true);
				Native.SetActive(script.gameObject, false);
				Native.RunFrames(1);
				Native.SetActive(script.gameObject, true);
				Native.RunFrames(1);
				Assert.AreEqual("Update, LateUpdate", Frames());
				Assert.AreEqual(0, Native.ActiveCoroutines(script));

				// Destroyed by another script: nothing of it runs again.
				CoroutineLog.entries.Clear();
				script.StartCoroutine_Auto(script.Ticker("u"));
				Native.RunFrames(1);
				Native.DestroyImmediate(script.gameObject);
				Native.RunFrames(3);
				Assert.AreEqual("u 0, Update, u 1, LateUpdate", Frames());
				Assert.IsFalse(Native.IsAlive(script), "destroyed");
			}
		}

		[Test]
		public static void ACoroutineThatDestroysItsOwnComponentEndsThere()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				script.StartCoroutine_Auto(script.DestroySelf());
				script.StartCoroutine_Auto(script.Ticker("t"));
				Native.RunFrames(2);
				Assert.AreEqual("t 0, Update, destroyed itself", Frames());
				Assert.IsFalse(Native.IsAlive(script), "destroyed");
			}
		}

		[Test]
		public static void ACoroutineThatNeverYieldsRunsWithinItsStartAndGivesNoHandle()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				Assert.IsNull(script.StartCoroutine_Auto(script.Immediate()));
				Assert.IsNull(script.INTERNAL_CALL_StartCoroutine("Immediate", null));
				Assert.AreEqual("immediate, immediate", Frames());
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
				// A coroutine that is still running has a handle.
				Assert.IsNotNull(script.INTERNAL_CALL_StartCoroutine("Ticker", "t"));
				Assert.AreEqual(1, Native.ActiveCoroutines(script));
			}
		}

		// Any enumerator object can run as a coroutine, also one of a value
		// type (boxed when handed over): each element is yielded in turn.
		[Test]
		public static void EnumeratorsOfClassesAndValueTypesRunAsCoroutines()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				List<int> list = new List<int> { 1, 2 };
				IEnumerator[] routines = { list.GetEnumerator(), ((IEnumerable)new int[] { 1, 2 }).GetEnumerator() };
				foreach (IEnumerator routine in routines)
				{
					Assert.IsNotNull(script.StartCoroutine_Auto(routine));
					Assert.AreEqual(1, Native.ActiveCoroutines(script));
					Native.RunFrames(1);
					Assert.AreEqual(1, Native.ActiveCoroutines(script));
					Native.RunFrames(1);
					Assert.AreEqual(0, Native.ActiveCoroutines(script));
				}
			}
		}

		[Test]
		public static void AStartWrittenAsACoroutineRunsAsOne()
		{
			using (TestScene scene = new TestScene())
			{
				CoroutineLog.entries.Clear();
				scene.Create<CoroutineStartScript>("Starter");
				Native.RunFrames(2);
				Assert.AreEqual("Start, Update, Update, Start resumed", Frames());
			}
		}

		[Test]
		public static void StartsThatCannotRunAreRefusedWithTheirReason()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				Native.BeginConsoleCapture();
				Assert.IsNull(script.StartCoroutine_Auto(null));
				Assert.IsNull(script.INTERNAL_CALL_StartCoroutine("NoSuchMethod", null));
				Native.SetActive(script.gameObject, false);
				Assert.IsNull(script.StartCoroutine_Auto(script.Ticker("t")));
				Assert.IsNull(script.INTERNAL_CALL_StartCoroutine("Ticker", "t"));
				string console = Native.EndConsoleCapture();
				Native.SetActive(script.gameObject, true);

				string[] lines = console.Split('\n');
				Assert.AreEqual(4, lines.Length - 1);
				Assert.StartsWith("Coroutine couldn't be started! (Filename: Runtime/Mono/MonoBehaviour.cpp Line: ", lines[0]);
				Assert.StartsWith("Coroutine 'NoSuchMethod' couldn't be started! (Filename: Runtime/Mono/MonoBehaviour.cpp Line: ", lines[1]);
				Assert.StartsWith("Coroutine couldn't be started because the the game object 'Frames' is inactive! (Filename: ", lines[2]);
				Assert.StartsWith("Coroutine 'Ticker' couldn't be started because the the game object 'Frames' is inactive! (Filename: ", lines[3]);
				Assert.AreEqual("", Frames());
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
			}
		}

		[Test]
		public static void AFailingStepIsLoggedWithEachFramesLocationAndEndsTheCoroutine()
		{
			using (TestScene scene = new TestScene())
			{
				FailingCoroutineScript script = Started<FailingCoroutineScript>(scene, "Failing");
				script.StartCoroutine_Auto(script.Failing());
				Native.BeginConsoleCapture();
				Native.RunFrames(2);
				string console = ConsoleText.EndCapture();

				// The exception's frames, innermost first, each ending in its
				// location (the frames of the test that ran the frames follow);
				// the engine names the innermost location of the scripts.
				const string file = "Managed/Tests/Fixtures/CoroutineScripts.cs";
				string[] lines = console.Split('\n');
				Assert.AreEqual("System.InvalidOperationException: coroutine failed on purpose", lines[0]);
				Assert.AreEqual("FailingCoroutineScript.Fail () (at " + file + ":" + script.throwLine + ")", lines[1]);
				Assert.StartsWith("FailingCoroutineScript+<Failing>", lines[2]);
				Assert.Contains(".MoveNext () (at " + file + ":", lines[2]);
				Assert.IsTrue(lines[2].EndsWith(")"), "the coroutine's step ends in its location: " + lines[2]);
				Assert.Contains("\n(Filename: " + file + " Line: " + script.throwLine + ")\n", console);
				Assert.IsFalse(CoroutineLog.entries.Contains("after the failure"), "the coroutine ended");
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
			}
		}

		[MethodImpl(MethodImplOptions.NoInlining)]
		static void StartMany(FrameScript script, int count, float seconds)
		{
			for (int i = 0; i < count; ++i)
			{
				if (seconds == 0.0f)
					script.StartCoroutine_Auto(script.OneFrame());
				else
					script.StartCoroutine_Auto(script.Wait(seconds));
			}
		}

		[Test]
		public static void TenThousandCoroutinesLeaveNoRecordOnceFinishedAndCollected()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				Assert.AreEqual(0, CollectRecords());
				StartMany(script, 10000, 0.0f);
				Assert.AreEqual(10000, Native.ActiveCoroutines(script));
				Assert.AreEqual(10000, Native.LiveCoroutines());

				// Finished: no longer listed, each record kept for its handle.
				Native.RunFrames(1);
				Assert.AreEqual(0, Native.ActiveCoroutines(script));

				// The handles' finalizers run on the finalizer thread: the
				// records go on the main thread, in the next frame.
				GC.Collect();
				GC.WaitForPendingFinalizers();
				int kept = Native.LiveCoroutines();
				Assert.IsTrue(kept > 0, "records wait for the main thread");
				Native.RunFrames(1);
				Assert.IsTrue(Native.LiveCoroutines() < kept, "the main thread released them");
				Assert.AreEqual(0, CollectRecords());
			}
		}

		[Test]
		public static void AHandleCollectedWhileItsCoroutineRunsLeavesTheRecordToTheCoroutine()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript script = Started<FrameScript>(scene, "Frames");
				Assert.AreEqual(0, CollectRecords());
				StartMany(script, 100, 0.25f);
				for (int round = 0; round < 3; ++round)
				{
					GC.Collect();
					GC.WaitForPendingFinalizers();
					Native.RunFrames(1);
				}
				Assert.AreEqual(100, Native.ActiveCoroutines(script));
				Assert.AreEqual(100, Native.LiveCoroutines());

				Native.RunFrames(15);
				Assert.AreEqual(0, Native.ActiveCoroutines(script));
				Assert.AreEqual(0, CollectRecords());
			}
		}

		[Test]
		public static void StoppedAndDestroyedCoroutinesLeaveNoRecord()
		{
			Assert.AreEqual(0, CollectRecords());
			StopAndDestroy();
			Assert.AreEqual(0, CollectRecords());
		}

		// Its handles are gone once it has returned.
		[MethodImpl(MethodImplOptions.NoInlining)]
		static void StopAndDestroy()
		{
			using (TestScene scene = new TestScene())
			{
				FrameScript other = Started<FrameScript>(scene, "Other");
				FrameScript script = scene.Create<FrameScript>("Frames");
				Native.RunFrames(1);

				Coroutine ticker = other.StartCoroutine_Auto(other.Ticker("other"));
				Coroutine x = script.StartCoroutine_Auto(script.Outer("x", ticker));
				script.StartCoroutine_Auto(script.Outer("z", x));
				script.StartCoroutine_Auto(script.Ticker("t"));
				script.StartCoroutine_Auto(script.StopEverything());
				other.StartCoroutine_Auto(other.Wait(10.0f));
				Native.RunFrames(2);
				Native.DestroyImmediate(other.gameObject);
				Native.RunFrames(1);
			}
		}
	}
}
