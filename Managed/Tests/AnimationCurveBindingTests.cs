using System;
using VorlanEngine;

namespace VorlanTests
{
	// The script's AnimationCurve over its engine curve: keys read and
	// replaced, index checks, and evaluation of curves too short to have a
	// segment.
	public static class AnimationCurveBindingTests
	{
		static Keyframe Key(float time, float value)
		{
			Keyframe key = new Keyframe();
			key.m_Time = time;
			key.m_Value = value;
			return key;
		}

		[Test]
		public static void AnIndexThatNamesNoKeyRaisesWithAnEmptyMessage()
		{
			AnimationCurve curve = new AnimationCurve();
			curve.INTERNAL_CALL_SetKeys(new Keyframe[] { Key(0, 0), Key(1, 1) });
			Action[] calls = {
				delegate { curve.INTERNAL_CALL_GetKey_Internal(-1); },
				delegate { curve.INTERNAL_CALL_GetKey_Internal(curve.length); },
				delegate { curve.INTERNAL_CALL_RemoveKey(curve.length); },
				delegate { Keyframe key = Key(5, 5); curve.INTERNAL_CALL_MoveKey(-1, ref key); },
				delegate { curve.INTERNAL_CALL_SmoothTangents(2, 0); },
			};
			foreach (Action call in calls)
			{
				IndexOutOfRangeException raised = Assert.Throws<IndexOutOfRangeException>(call);
				Assert.AreEqual("", raised.Message);
			}
			Assert.AreEqual(2, curve.length);
			Assert.AreEqual(1f, curve.INTERNAL_CALL_GetKey_Internal(1).m_Value);
		}

		[Test]
		public static void SetKeysSortsByTimeKeepingEqualTimes()
		{
			AnimationCurve curve = new AnimationCurve();
			curve.INTERNAL_CALL_SetKeys(new Keyframe[] { Key(2, 20), Key(0, 0), Key(1, 10), Key(1, 11) });
			Keyframe[] keys = curve.INTERNAL_CALL_GetKeys();
			Assert.AreEqual(4, keys.Length);
			float[] times = { 0, 1, 1, 2 };
			for (int i = 0; i < 4; ++i)
				Assert.AreEqual(times[i], keys[i].m_Time);
			Assert.AreEqual(10f, keys[1].m_Value);

			curve.INTERNAL_CALL_SetKeys(null);
			Assert.AreEqual(0, curve.length);
			Assert.AreEqual(0, curve.INTERNAL_CALL_GetKeys().Length);
		}

		[Test]
		public static void AddingKeys()
		{
			AnimationCurve curve = new AnimationCurve();
			Assert.AreEqual(0, curve.INTERNAL_CALL_AddKey(1, 5));
			Assert.AreEqual(-1, curve.INTERNAL_CALL_AddKey(1, 5));
			Keyframe key = Key(1, 9);
			Assert.AreEqual(-1, curve.INTERNAL_CALL_AddKey_Internal(ref key));
			key = Key(3, 1);
			Assert.AreEqual(1, curve.INTERNAL_CALL_AddKey_Internal(ref key));
			Assert.AreEqual(0f, curve.INTERNAL_CALL_GetKey_Internal(0).m_OutTangent);
			curve.INTERNAL_CALL_SmoothTangents(0, 0);
			Assert.AreEqual(-2f, curve.INTERNAL_CALL_GetKey_Internal(0).m_OutTangent);
			key = Key(2, 4);
			Assert.AreEqual(0, curve.INTERNAL_CALL_MoveKey(0, ref key));
			Assert.AreEqual(2f, curve.INTERNAL_CALL_GetKey_Internal(0).m_Time);
			curve.INTERNAL_CALL_RemoveKey(0);
			Assert.AreEqual(1, curve.length);
		}

		[Test]
		public static void EvaluatingCurvesOfNoneOneAndTwoKeys()
		{
			AnimationCurve curve = new AnimationCurve();
			Assert.AreEqual(0f, curve.INTERNAL_CALL_Evaluate(0.5f));
			curve.INTERNAL_CALL_AddKey(1, 7);
			Assert.AreEqual(7f, curve.INTERNAL_CALL_Evaluate(-3f));
			Assert.AreEqual(7f, curve.INTERNAL_CALL_Evaluate(3f));
			curve.INTERNAL_CALL_SetKeys(new Keyframe[] { Key(0, 0), Key(1, 1) });
			Assert.AreEqual(0.5f, curve.INTERNAL_CALL_Evaluate(0.5f));
			curve.postWrapMode = 2;
			Assert.AreEqual(curve.INTERNAL_CALL_Evaluate(0.25f), curve.INTERNAL_CALL_Evaluate(1.25f));
		}

		[Test]
		public static void WrapModesReadBackAsTheirModes()
		{
			AnimationCurve curve = new AnimationCurve();
			int[,] cases = { { 2, 2 }, { 4, 4 }, { 1, 8 }, { 0, 8 }, { 8, 8 } };
			for (int i = 0; i < cases.GetLength(0); ++i)
			{
				curve.preWrapMode = cases[i, 0];
				curve.postWrapMode = cases[i, 0];
				Assert.AreEqual(cases[i, 1], curve.preWrapMode);
				Assert.AreEqual(cases[i, 1], curve.postWrapMode);
			}
		}
	}
}
