using System;
using VorlanEngine;

namespace VorlanTests
{
	// The Animation component from scripts: curves on scripts' fields,
	// states by name and index, layers, and event handlers that destroy or
	// change what is being animated.
	public static class AnimationComponentTests
	{
		// A curve from (t0, v0) to (t1, v1).
		static AnimationCurve Ramp(float t0, float v0, float t1, float v1)
		{
			AnimationCurve curve = new AnimationCurve();
			curve.INTERNAL_CALL_AddKey(t0, v0);
			curve.INTERNAL_CALL_AddKey(t1, v1);
			return curve;
		}

		static AnimationClip FieldClip()
		{
			AnimationClip clip = new AnimationClip();
			clip.INTERNAL_CALL_SetCurve("", typeof(AnimatedFields), "level", Ramp(0, 0, 1, 2));
			clip.INTERNAL_CALL_SetCurve("", typeof(AnimatedFields), "lit", Ramp(0, 0, 1, 1));
			clip.INTERNAL_CALL_SetCurve("", typeof(AnimatedFields), "count", Ramp(0, 0, 1, 5));
			return clip;
		}

		// Garbage, then a full collection: the collector moves the objects
		// that survive it.
		static void ChurnAndCollect()
		{
			object[] garbage = new object[2000];
			for (int i = 0; i < garbage.Length; ++i)
				garbage[i] = new float[16];
			garbage = null;
			Native.CollectGarbage();
		}

		// Posing from a clip writes a script's float and bool fields, however
		// often the collector has moved the script's object in between; an
		// int field is not animated.
		[Test]
		public static void SampleAnimationWritesAScriptsFields()
		{
			using (TestScene scene = new TestScene())
			{
				AnimatedFields fields = scene.Create<AnimatedFields>("fields");
				AnimationClip clip = FieldClip();
				float[] times = { 0.5f, 0f, 0.25f, 1.5f };
				foreach (float t in times)
				{
					ChurnAndCollect();
					fields.gameObject.INTERNAL_CALL_SampleAnimation(clip, t);
					float at = Math.Min(t, 1f);
					Assert.IsTrue(Math.Abs(2 * at - fields.level) < 1e-5f, "level " + fields.level + " at " + t);
					Assert.IsTrue(fields.lit == (at > 0.001f), "lit at " + t);
					Assert.IsTrue(fields.count == 0, "count at " + t);
				}
			}
		}
		// A clip named name moving its object's x from 0 to 1 over a second
		// (a constant x when value is given).
		static AnimationClip MoveClip(string name, float value)
		{
			AnimationClip clip = new AnimationClip();
			clip.name = name;
			AnimationCurve curve = float.IsNaN(value) ? Ramp(0, 0, 1, 1) : Ramp(0, value, 1, value);
			clip.INTERNAL_CALL_SetCurve("", typeof(Transform), "m_LocalPosition.x", curve);
			return clip;
		}

		static Animation AddAnimation(GameObject go, params AnimationClip[] clips)
		{
			Animation animation = (Animation)Native.AddComponent(go, "Animation");
			Assert.IsNotNull(animation);
			foreach (AnimationClip clip in clips)
				animation.INTERNAL_CALL_AddClip(clip, clip.name, int.MinValue, int.MaxValue, false);
			return animation;
		}

		static float X(GameObject go)
		{
			return go.transform.localPosition.x;
		}

		// States by index (out of range raises), by exact name (each lookup a
		// new handle of the one state), enumerated; an unknown name plays
		// nothing, logs and answers false.
		[Test]
		public static void StatesByIndexAndName()
		{
			using (TestScene scene = new TestScene())
			{
				Animation animation = AddAnimation(scene.Create("walker"), MoveClip("walk", float.NaN), MoveClip("run", float.NaN));
				Assert.AreEqual(2, animation.GetStateCount());
				foreach (int index in new int[] { -1, 2 })
				{
					VorlanException raised = Assert.Throws<VorlanException>(delegate { animation.GetStateAtIndex(index); });
					Assert.AreEqual("Animation State out of bounds!", raised.Message);
				}
				Assert.AreEqual("run", animation.GetStateAtIndex(1).name);

				AnimationState first = animation["walk"];
				AnimationState second = animation["walk"];
				Assert.IsFalse(object.ReferenceEquals(first, second), "two handles");
				Assert.IsTrue(first.Equals(second), "of one state");
				first.weight = 0.5f;
				Assert.AreEqual(0.5f, second.weight);
				Assert.IsNull(animation["Walk"]);

				Native.BeginConsoleCapture();
				Assert.IsFalse(animation.Play("missing"), "an unknown name plays nothing");
				Assert.Contains("The animation state missing could not be played because it couldn't be found!\nPlease attach the an animation clip with name missing or call this function only for existing animations.", Native.EndConsoleCapture());
				Assert.IsFalse(animation.isPlaying, "nothing plays");
				Assert.IsTrue(animation.Play("run"), "run is played");
				Assert.IsTrue(animation.INTERNAL_CALL_IsPlaying("run"), "run plays");

				string names = "";
				foreach (AnimationState state in animation)
					names += state.name + " ";
				Assert.AreEqual("walk run ", names);
			}
		}

		// Layer sync keeps a layer once; a state moved to a higher layer takes
		// its targets at the next sample.
		[Test]
		public static void LayersAndLayerSync()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("layered");
				Animation animation = AddAnimation(go, MoveClip("low", 1), MoveClip("high", 3));
				animation.INTERNAL_CALL_SyncLayer(2);
				animation.INTERNAL_CALL_SyncLayer(2);
				Assert.AreEqual("2", string.Join(",", Array.ConvertAll(Native.SyncedLayers(animation), l => l.ToString())));

				foreach (string name in new string[] { "low", "high" })
				{
					animation[name].enabled = true;
					animation[name].weight = 1;
				}
				animation.INTERNAL_CALL_Sample();
				Assert.AreEqual(2f, X(go));
				animation["high"].layer = 1;
				animation.INTERNAL_CALL_Sample();
				Assert.AreEqual(3f, X(go));
			}
		}

		// The states of a synced layer fire their events like any others,
		// although the sync sets their time in every update.
		[Test]
		public static void StatesOfASyncedLayerFireTheirEvents()
		{
			AnimationEventRecorder.Log.Clear();
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create<AnimationEventRecorder>("listener").gameObject;
				AnimationClip clip = MoveClip("step", float.NaN);
				foreach (float time in new float[] { 0.11f, 0.23f })
				{
					AnimationEvent e = new AnimationEvent();
					e.time = time;
					e.functionName = "Step";
					e.data = "at";
					clip.INTERNAL_CALL_AddEvent(e);
				}
				Native.RunFrames(1);
				Animation animation = AddAnimation(go, clip);
				animation.INTERNAL_CALL_SyncLayer(0);
				Assert.IsTrue(animation.Play("step"), "step plays");
				Native.RunFrames(20);
				Assert.AreEqual("Step:at@0.11 Step:at@0.23", string.Join(" ", AnimationEventRecorder.Log.ToArray()));
			}
			AnimationEventRecorder.Log.Clear();
		}

		// An event handler of the first of three animated objects destroys,
		// deactivates or changes what the manager is updating: nothing
		// touches freed memory, and the objects after it are still updated
		// in that frame (the second unless it was destroyed).
		[Test]
		public static void EventHandlersMayDestroyWhatIsAnimated()
		{
			string[] cases = { "DestroyTheObject", "DestroyTheObjectNow", "DestroyTheAnimation", "DestroyTheClip", "DestroyTheOther", "DestroyTheOthersAnimation",
				"RemoveTheClipByName", "RemoveTheClip", "AddTheClip", "StopAll", "DeactivateTheObject" };
			foreach (string handler in cases)
			{
				AnimationVandal.Log.Clear();
				using (TestScene scene = new TestScene())
				{
					GameObject first = scene.Create("first");
					scene.Add<AnimationVandal>(first);
					AnimationClip clip = MoveClip("vandal", float.NaN);
					AnimationEvent e = new AnimationEvent();
					e.time = 0.045f;
					e.functionName = handler;
					clip.INTERNAL_CALL_AddEvent(e);
					// A second event in the same frame: it fires only while its
					// receiver and the clip exist.
					AnimationEvent after = new AnimationEvent();
					after.time = 0.046f;
					after.functionName = "After";
					clip.INTERNAL_CALL_AddEvent(after);
					AnimationVandal.Clip = clip;
					GameObject second = scene.Create("second");
					GameObject third = scene.Create("third");
					AnimationVandal.Other = second;

					// The clock starts: the first frame of a run is at time 0.
					Native.RunFrames(1);
					Animation vandal = AddAnimation(first, clip);
					vandal.wrapMode = 2;
					Assert.IsTrue(vandal.Play("vandal"), "the vandal plays");
					foreach (GameObject go in new GameObject[] { second, third })
					{
						Animation animation = AddAnimation(go, MoveClip("move", float.NaN));
						animation.wrapMode = 2;
						Assert.IsTrue(animation.Play("move"), go.name);
					}

					// Two frames before the event, then its frame.
					Native.RunFrames(2);
					Assert.AreEqual("", string.Join(" ", AnimationVandal.Log.ToArray()));
					float secondBefore = X(second);
					float thirdBefore = X(third);
					Native.RunFrames(1);
					string logged = string.Join(" ", AnimationVandal.Log.ToArray());
					if (handler == "DestroyTheObjectNow" || handler == "DestroyTheAnimation" || handler == "DestroyTheClip")
						Assert.AreEqual(handler, logged);
					else
						Assert.StartsWith(handler, logged);
					Assert.IsTrue(X(third) > thirdBefore, handler + ": the third is updated");
					if (handler != "DestroyTheOther" && handler != "DestroyTheOthersAnimation")
						Assert.IsTrue(X(second) > secondBefore, handler + ": the second is updated");
					Native.RunFrames(2);
				}
			}
		}
	}
}
