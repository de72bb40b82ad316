using System;
using VorlanEngine;

namespace VorlanTests
{
	// Curves on scripts' fields.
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
	}
}
