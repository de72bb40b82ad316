namespace VorlanEngine
{
	// Random numbers from the engine's one shared script generator: every
	// draw advances it, so after setting seed the same calls give the same
	// values.
	public partial class Random
	{
		// A float from min to max, both included; the bounds may come in
		// either order.
		public static float Range(float min, float max)
		{
			return INTERNAL_CALL_Range(min, max);
		}

		// An int from min to max - 1 (min > max: from max + 1 to min); min
		// itself, without a draw, when both are equal.
		public static int Range(int min, int max)
		{
			return INTERNAL_CALL_RandomRangeInt(min, max);
		}

		// A point inside the circle of radius 1.
		public static Vector2 insideUnitCircle
		{
			get
			{
				Vector2 point;
				INTERNAL_CALL_GetRandomUnitCircle(out point);
				return point;
			}
		}
	}
}
