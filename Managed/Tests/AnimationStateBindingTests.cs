using System;
using VorlanEngine;

namespace VorlanTests
{
	// Clips, the events their states fire to scripts, and state handles.
	public static class AnimationStateBindingTests
	{
		static AnimationClip ClipWithEvents(params object[] timeAndFunction)
		{
			AnimationClip clip = new AnimationClip();
			for (int i = 0; i < timeAndFunction.Length; i += 2)
			{
				AnimationEvent e = new AnimationEvent();
				e.time = (float)timeAndFunction[i];
				e.functionName = (string)timeAndFunction[i + 1];
				e.data = "e" + (i / 2);
				clip.INTERNAL_CALL_AddEvent(e);
			}
			return clip;
		}

		// A curve over [0, 2], so that the clip's range is [0, 2].
		static void SpanTwoSeconds(AnimationClip clip)
		{
			AnimationCurve curve = new AnimationCurve();
			curve.INTERNAL_CALL_AddKey(0, 0);
			curve.INTERNAL_CALL_AddKey(2, 1);
			clip.INTERNAL_CALL_SetCurve("", typeof(Transform), "m_LocalPosition.x", curve);
		}

		static void Reset()
		{
			AnimationEventRecorder.Log.Clear();
			AnimationEventRecorder.Kept = null;
			AnimationEventRecorder.Sender = null;
			AnimationEventRecorder.Raised = null;
			AnimationEventRecorder.Clip = null;
		}

		static string Logged()
		{
			return string.Join(" ", AnimationEventRecorder.Log.ToArray());
		}

		// Plays the clip once (PlayClip) on a new game object with an event
		// recorder; what the handlers logged.
		static string PlayLogged(AnimationClip clip, int wrapMode, float speed, float start, float step, out float wrapped)
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create<AnimationEventRecorder>("listener").gameObject;
				wrapped = Native.PlayClip(go, clip, wrapMode, speed, start, step);
				Native.ReleasePlayedStates();
				return Logged();
			}
		}

		[Test]
		public static void LoopingForwardFiresToTheEndThenFromTheStart()
		{
			Reset();
			AnimationClip clip = ClipWithEvents(0.25f, "Step", 1.0f, "Step", 1.75f, "Step", 2.0f, "Step", 0.5f, "Step", 0.75f, "Step");
			SpanTwoSeconds(clip);
			float wrapped;
			Assert.AreEqual("Step:e2@1.75 Step:e3@2 Step:e0@0.25 Step:e4@0.5", PlayLogged(clip, 2, 1, 1.5f, 1, out wrapped));
			Assert.AreEqual(0.5f, wrapped);
		}

		[Test]
		public static void LoopingBackwardFiresDescending()
		{
			Reset();
			AnimationClip clip = ClipWithEvents(0.25f, "Step", 1.0f, "Step", 1.75f, "Step", 0.0f, "Step", 1.25f, "Step");
			SpanTwoSeconds(clip);
			float wrapped;
			Assert.AreEqual("Step:e0@0.25 Step:e3@0 Step:e2@1.75", PlayLogged(clip, 2, -1, 0.5f, 1, out wrapped));
			Assert.AreEqual(1.5f, wrapped);
		}

		[Test]
		public static void AHandlerReadsTheEventButCannotChangeIt()
		{
			Reset();
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create<AnimationEventRecorder>("listener").gameObject;
				AnimationClip clip = ClipWithEvents(0.5f, "Inspect");
				SpanTwoSeconds(clip);
				Native.PlayClip(go, clip, 2, 1, 0, 1);
				Assert.AreEqual("Inspect:e0@0.5", Logged());
				Assert.IsNotNull(AnimationEventRecorder.Sender);
				Assert.AreEqual(1f, AnimationEventRecorder.Sender.weight);
				Assert.AreEqual(clip, AnimationEventRecorder.Sender.clip);
				VorlanException raised = AnimationEventRecorder.Raised as VorlanException;
				Assert.IsNotNull(raised);
				Assert.AreEqual("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data", raised.Message);

				// Kept past its call (as a frame later), it reaches nothing.
				Native.RunFrames(1);
				NullReferenceException scope = Assert.Throws<NullReferenceException>(delegate { float t = AnimationEventRecorder.Kept.time; });
				Assert.AreEqual("Animation Event is out of scope", scope.Message);
				Native.ReleasePlayedStates();
			}
		}

		[Test]
		public static void AScriptsOwnEventIsWritable()
		{
			AnimationEvent e = new AnimationEvent();
			Assert.AreEqual(0f, e.time);
			Assert.AreEqual("", e.functionName);
			Assert.AreEqual("", e.data);
			Assert.AreEqual(0, e.messageOptions);
			Assert.IsNull(e.animationState);
			e.data = "x";
			e.functionName = null;
			Assert.AreEqual("x", e.data);
			Assert.AreEqual("", e.functionName);
			AnimationClip clip = new AnimationClip();
			Assert.Throws<NullReferenceException>(delegate { clip.INTERNAL_CALL_AddEvent(null); });
		}

		// Handlers that grow the clip's event list, destroy the clip, release
		// the state or move its time: the firing goes on or stops without
		// touching freed memory, and a time the handler set stands (the
		// wrapped time follows it).
		[Test]
		public static void HandlersMayEditOrDestroyWhatIsPlayed()
		{
			string[] cases = { "AddEvents", "DestroyClip", "ReleaseStates", "Rewind" };
			string[] expected = {
				"AddEvents:e0@0.5 Step:e1@0.75",
				"DestroyClip:e0@0.5",
				"ReleaseStates:e0@0.5 Step:e1@0.75",
				"Rewind:e0@0.5",
			};
			float[] expectedWrapped = { 1, 1, 1, 0 };
			for (int i = 0; i < cases.Length; ++i)
			{
				Reset();
				AnimationClip clip = ClipWithEvents(0.5f, cases[i], 0.75f, "Step");
				SpanTwoSeconds(clip);
				AnimationEventRecorder.Clip = clip;
				float wrapped;
				Assert.AreEqual(expected[i], PlayLogged(clip, 2, 1, 0, 1, out wrapped));
				Assert.AreEqual(expectedWrapped[i], wrapped, cases[i]);
			}
		}

		[Test]
		public static void StateHandles()
		{
			Reset();
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create<AnimationEventRecorder>("listener").gameObject;
				AnimationClip clip = new AnimationClip();
				SpanTwoSeconds(clip);
				Native.PlayClip(go, clip, 2, 1, 0, 0.5f);
				AnimationState first = Native.PlayedState(0);
				AnimationState second = Native.PlayedState(0);
				Assert.IsFalse(object.ReferenceEquals(first, second), "two handles");
				first.weight = 0.25f;
				Assert.AreEqual(0.25f, second.weight);
				Assert.AreEqual(2f, first.length);
				first.normalizedTime = 0.5f;
				Assert.AreEqual(1f, second.time);
				Assert.AreEqual(0.5f, first.normalizedTime);

				// The fixture (the owner) lets go: the handle still reads.
				Native.ReleasePlayedStates();
				Assert.AreEqual(0.25f, first.weight);
				Assert.IsNull(first.clip);

				// A clip of length 0 (a lone event at 0): normalized time and
				// speed 0, no division by zero.
				AnimationClip instant = ClipWithEvents(0.0f, "Step");
				Native.PlayClip(go, instant, 2, 1, 0, 0.5f);
				AnimationState zero = Native.PlayedState(0);
				Assert.AreEqual(0f, zero.length);
				Assert.AreEqual(0f, zero.normalizedTime);
				Assert.AreEqual(0f, zero.normalizedSpeed);
				Native.ReleasePlayedStates();
			}
		}

		// A finalized handle's release is handed to the main thread, which
		// owns the counts, and runs in the next frame.
		[Test]
		public static void FinalizedHandlesReleaseOnTheMainThread()
		{
			Reset();
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create<AnimationEventRecorder>("listener").gameObject;
				AnimationClip clip = new AnimationClip();
				SpanTwoSeconds(clip);
				Native.PlayClip(go, clip, 2, 1, 0, 0.5f);
				MakeHandles(50);
				Assert.AreEqual(50, Native.PlayedStateHandles(0));
				GC.Collect();
				GC.WaitForPendingFinalizers();
				Assert.AreEqual(50, Native.PlayedStateHandles(0));
				Native.RunFrames(1);
				Assert.AreEqual(0, Native.PlayedStateHandles(0));
				Native.ReleasePlayedStates();
			}
		}

		[System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
		static void MakeHandles(int count)
		{
			for (int i = 0; i < count; ++i)
				Native.PlayedState(0);
		}

		[Test]
		public static void AHandleMadeByAScriptHoldsNoState()
		{
			AnimationState handle = new AnimationState();
			Assert.Throws<NullReferenceException>(delegate { float w = handle.weight; });
			Assert.Throws<NullReferenceException>(delegate { handle.speed = 2; });
			Assert.Throws<NullReferenceException>(delegate { string n = handle.name; });
		}

		// The test data's clip, loaded from its file, fires its stored
		// events.
		[Test]
		public static void ALoadedClipFiresItsEvents()
		{
			Reset();
			AnimationClip clip = Resources.Load("Animation/TestClipWithEvents") as AnimationClip;
			Assert.IsNotNull(clip);
			Assert.AreEqual(1f, clip.length);
			float wrapped;
			Assert.AreEqual("Step:left@0.25 Step:right@0.75", PlayLogged(clip, 1, 1, 0, 1, out wrapped));
		}

		[Test]
		public static void ClipsFromScripts()
		{
			AnimationClip clip = new AnimationClip();
			Assert.AreEqual(float.NegativeInfinity, clip.length);
			Assert.AreEqual(60f, clip.frameRate);
			AnimationCurve curve = new AnimationCurve();
			curve.INTERNAL_CALL_AddKey(0.5f, 0);
			curve.INTERNAL_CALL_AddKey(2, 1);
			clip.INTERNAL_CALL_SetCurve("Arm", typeof(Transform), "localRotation.z", curve);
			Assert.AreEqual(2f, clip.length);
			Assert.Throws<NullReferenceException>(delegate { clip.INTERNAL_CALL_SetCurve("Arm", null, "x", curve); });
			clip.INTERNAL_CALL_SetCurve("Arm", typeof(Transform), "localRotation", null);
			Assert.AreEqual(float.NegativeInfinity, clip.length);
			clip.INTERNAL_CALL_ClearCurves();
		}
	}
}
