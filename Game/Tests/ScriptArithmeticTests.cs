using VorlanEngine;
using VorlanTests;

// The scripts' float arithmetic in the engine's runtime is single precision
// at every step, as the game's exact comparisons of positions and timers
// need: a value held in double between two additions would round otherwise.
public static class ScriptArithmeticTests
{
	// Fields, so that the compiler folds nothing.
	static float s_big = 16777216.0f;
	static float s_one = 1.0f;
	static float s_tenth = 0.1f;

	static float AddTwice(float value, float step)
	{
		return value + step + step;
	}

	[Test]
	public static void EveryFloatOperationRoundsToSinglePrecision()
	{
		// 2^24 + 1 rounds back to 2^24 in single precision; in double the two
		// additions give 2^24 + 2, which a float holds exactly.
		Assert.AreEqual(16777216.0f, s_big + s_one + s_one);
		Assert.AreEqual(16777216.0f, AddTwice(s_big, s_one));
		// Ten steps of 0.1 as a float timer counts them.
		float timer = 0.0f;
		for (int i = 0; i < 10; ++i)
			timer += s_tenth;
		Assert.AreEqual(1.0000001f, timer);
	}
}
