using System;

namespace VorlanEngine
{
	// Float and integer arithmetic for scripts. Comparisons are written so
	// that their NaN behaviour is fixed: Min(NaN, 1) is 1, Min(1, NaN) NaN.
	public static partial class Mathf
	{
		public static float Abs(float f)
		{
			return Math.Abs(f);
		}

		public static float Min(float a, float b)
		{
			return a < b ? a : b;
		}

		public static int Min(int a, int b)
		{
			return a < b ? a : b;
		}

		public static float Max(float a, float b)
		{
			return a > b ? a : b;
		}

		public static int Max(int a, int b)
		{
			return a > b ? a : b;
		}

		// To the nearest whole number, halves to the even neighbour.
		public static float Round(float f)
		{
			return (float)Math.Round((double)f);
		}

		public static int RoundToInt(float f)
		{
			return (int)Math.Round((double)f);
		}

		// A NaN value comes back unchanged.
		public static float Clamp(float value, float min, float max)
		{
			if (value < min)
				return min;
			if (value > max)
				return max;
			return value;
		}

		public static int Clamp(int value, int min, int max)
		{
			if (value < min)
				return min;
			if (value > max)
				return max;
			return value;
		}

		public static float Clamp01(float value)
		{
			if (value < 0.0f)
				return 0.0f;
			if (value > 1.0f)
				return 1.0f;
			return value;
		}

		public static float Lerp(float from, float to, float t)
		{
			return from + (to - from) * Clamp01(t);
		}

		// From from to to along the cubic that starts and ends with zero
		// slope; t is clamped to 0..1.
		public static float SmoothStep(float from, float to, float t)
		{
			t = Clamp01(t);
			t = -2.0f * t * t * t + 3.0f * t * t;
			return to * t + from * (1.0f - t);
		}
	}
}
