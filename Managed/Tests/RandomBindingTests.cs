using VorlanEngine;

namespace VorlanTests
{
	// The scripts' shared random generator: seed = seed * 214013 + 2531011,
	// each draw's value (seed >> 16) & 0x7FFF, a float draw value / 32767.
	public static class RandomBindingTests
	{
		// Seeds whose next draw is 0 and 32767.
		const int kSeedBeforeZero = -1586432447;
		const int kSeedBeforeTop = -266602943;

		static float Length(Vector3 v)
		{
			return (float)System.Math.Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
		}

		[Test]
		public static void SeedFortyTwoGivesTheGeneratorsSequence()
		{
			int[] values = { 175, 400, 17869, 30056, 16083, 12879 };
			int[] states = { 11519557, 26255348, 1171099367, 1969769998, 1054043289, -1303380744 };
			Random.seed = 42;
			for (int i = 0; i < values.Length; ++i)
			{
				Assert.AreEqual(values[i] * (1.0f / 32767.0f), Random.value);
				Assert.AreEqual(states[i], Random.seed);
			}
			// The int form draws the same values.
			Random.seed = 42;
			for (int i = 0; i < values.Length; ++i)
				Assert.AreEqual(values[i], Random.Range(0, 32768));
		}

		[Test]
		public static void FloatRangeGivesMaxForADrawOfZeroAndMinForADrawOfOne()
		{
			Random.seed = kSeedBeforeZero;
			Assert.AreEqual(4.0f, Random.Range(2.0f, 4.0f));
			Random.seed = kSeedBeforeTop;
			Assert.AreEqual(2.0f, Random.Range(2.0f, 4.0f));
			Random.seed = kSeedBeforeTop;
			Assert.AreEqual(1.0f, Random.value);
		}

		[Test]
		public static void IntRangeWorksUpToTheIntLimits()
		{
			// { seed, min, max, expected }: 175 and 32767 are the next draws.
			int[,] cases = {
				{ 42, int.MinValue, int.MaxValue, int.MinValue + 175 },
				{ kSeedBeforeTop, int.MinValue, int.MaxValue, int.MinValue + 32767 },
				{ 42, int.MaxValue, int.MinValue, int.MaxValue - 175 },
				{ kSeedBeforeTop, int.MaxValue, int.MinValue, int.MaxValue - 32767 },
				{ 42, int.MinValue, int.MinValue + 1, int.MinValue },
				{ 42, int.MaxValue - 1, int.MaxValue, int.MaxValue - 1 },
				{ 42, 0, 1, 0 },
				{ 42, 0, 100000, 175 },
				{ 42, 10, 0, 5 },
			};
			for (int i = 0; i < cases.GetLength(0); ++i)
			{
				Random.seed = cases[i, 0];
				Assert.AreEqual(cases[i, 3], Random.Range(cases[i, 1], cases[i, 2]));
				Assert.IsTrue(Random.seed != cases[i, 0], "case " + i + " advances the generator");
			}
		}

		[Test]
		public static void IntRangeStaysInsideItsBoundsAndEqualBoundsDrawNothing()
		{
			Random.seed = 3;
			for (int i = 0; i < 1000; ++i)
			{
				int up = Random.Range(0, 100000);
				Assert.IsTrue(up >= 0 && up <= 32767, "0 to 100000 gave " + up);
				int down = Random.Range(10, 0);
				Assert.IsTrue(down >= 1 && down <= 10, "10 to 0 gave " + down);
			}
			Random.seed = 42;
			Assert.AreEqual(5, Random.Range(5, 5));
			Assert.AreEqual(42, Random.seed);
		}

		[Test]
		public static void TheSameSeedGivesTheSameMixedSequence()
		{
			Random.seed = 42;
			float range = Random.Range(-3.0f, 3.0f);
			Vector3 onSphere = Random.onUnitSphere;
			Quaternion rotation = Random.rotation;
			Vector3 inside = Random.insideUnitSphere;
			Vector2 circle = Random.insideUnitCircle;
			int after = Random.seed;

			Random.seed = 42;
			Assert.AreEqual(range, Random.Range(-3.0f, 3.0f));
			Assert.AreEqual(onSphere, Random.onUnitSphere);
			Assert.AreEqual(rotation, Random.rotation);
			Assert.AreEqual(inside, Random.insideUnitSphere);
			Assert.AreEqual(circle, Random.insideUnitCircle);
			// One draw, two, four, three and two.
			Random.seed = 42;
			for (int i = 0; i < 12; ++i)
				Random.Range(0, 2);
			Assert.AreEqual(after, Random.seed);

			Assert.IsTrue(Mathf.Abs(Length(onSphere) - 1.0f) < 1e-5f, "on the unit sphere");
			Assert.IsTrue(Length(inside) <= 1.0f + 1e-5f, "inside the unit sphere");
			Assert.IsTrue(circle.sqrMagnitude <= 1.0f + 1e-5f, "inside the unit circle");
			Assert.IsTrue(rotation.w >= 0.0f, "a rotation with w >= 0");
		}
	}
}
