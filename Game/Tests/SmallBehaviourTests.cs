using System;
using VorlanEngine;
using VorlanTests;

// The small behaviours that scene objects and prefabs carry: timed
// destruction, the scale pulse, the one-pass scroll and the device set-up.
public static class SmallBehaviourTests
{
	// A destroyer on a fresh object, frames of the given lengths, and
	// whether the object is still there after each.
	sealed class DestroyCase
	{
		public string name;
		public Type script;
		public bool removeScript;
		public float[] frames;
		public bool[] alive;
	}

	static readonly DestroyCase[] kDestroyCases = {
		new DestroyCase { name = "short, one 0.6 s frame", script = typeof(DestroyAfterShortDelay), frames = new[] { 0.6f }, alive = new[] { false } },
		new DestroyCase { name = "short, exactly 0.5 s", script = typeof(DestroyAfterShortDelay), frames = new[] { 0.25f, 0.25f, GameTest.kFrame }, alive = new[] { true, true, false } },
		new DestroyCase { name = "long, exactly 4 s", script = typeof(DestroyAfterLongDelay), frames = new[] { 4.0f, GameTest.kFrame }, alive = new[] { true, false } },
		new DestroyCase { name = "long, 3.9 s then 0.2 s", script = typeof(DestroyAfterLongDelay), frames = new[] { 3.9f, 0.2f }, alive = new[] { true, false } },
		new DestroyCase { name = "long, its component removed", script = typeof(DestroyAfterLongDelay), removeScript = true, frames = new[] { 4.0f, 1.0f, 1.0f }, alive = new[] { true, true, true } },
	};

	[Test]
	public static void DestroyersRemoveTheirObjectStrictlyAfterTheirLifetime()
	{
		GameTest.Begin();
		foreach (DestroyCase c in kDestroyCases)
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create(c.name);
				Native.RegisterScript(c.script.Name);
				Component script = Native.AddComponent(go, c.script.Name);
				Assert.IsNotNull(script);
				if (c.removeScript)
					VorlanEngine.Object.Destroy(script);
				for (int i = 0; i < c.frames.Length; ++i)
				{
					GameTest.Frame(c.frames[i]);
					if (Native.IsAlive(go) != c.alive[i])
						Assert.Fail(c.name + ": after frame " + (i + 1) + " the object is " + (Native.IsAlive(go) ? "there" : "gone"));
				}
			}
		}
	}

	sealed class PulseCase
	{
		public string name;
		public Vector3 scale;
		public float frame;
		public Vector3 expected;
	}

	static readonly PulseCase[] kPulseCases = {
		// x at exactly 1 is at rest, whatever y and z are.
		new PulseCase { name = "x 1, y 2", scale = new Vector3(1.0f, 2.0f, 1.0f), frame = GameTest.kFrame, expected = new Vector3(1.0f, 2.0f, 1.0f) },
		// 8 x 1/60 of the way back to 1.
		new PulseCase { name = "popped to 1.4", scale = new Vector3(1.4f, 1.4f, 1.4f), frame = GameTest.kFrame,
			expected = Vector3.Lerp(new Vector3(1.4f, 1.4f, 1.4f), new Vector3(1.0f, 1.0f, 1.0f), 8.0f * GameTest.kFrame) },
		new PulseCase { name = "shrunk to 0.5", scale = new Vector3(0.5f, 0.5f, 0.5f), frame = GameTest.kFrame,
			expected = Vector3.Lerp(new Vector3(0.5f, 0.5f, 0.5f), new Vector3(1.0f, 1.0f, 1.0f), 8.0f * GameTest.kFrame) },
		// A frame of 1/8 s or more lands on 1 exactly.
		new PulseCase { name = "a frame of 0.125 s", scale = new Vector3(1.4f, 0.7f, 2.0f), frame = 0.125f, expected = new Vector3(1.0f, 1.0f, 1.0f) },
	};

	[Test]
	public static void ScalePulseEasesBackToOneUnlessXIsOne()
	{
		GameTest.Begin();
		foreach (PulseCase c in kPulseCases)
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create(c.name);
				go.transform.localScale = c.scale;
				scene.Add<ScalePulse>(go);
				GameTest.Frame(c.frame);
				Vector3 scale = go.transform.localScale;
				GameTest.AreNear(c.expected.x, scale.x, 1e-6f, c.name + ", x");
				GameTest.AreNear(c.expected.y, scale.y, 1e-6f, c.name + ", y");
				GameTest.AreNear(c.expected.z, scale.z, 1e-6f, c.name + ", z");
				// At rest it stays exactly where it is.
				if (c.expected.x == 1.0f)
				{
					GameTest.Frames(3);
					Assert.AreEqual(c.expected, go.transform.localScale);
				}
			}
		}
	}

	[Test]
	public static void ScrollingObjectMovesAlongItsOwnXAndParksAtTheEnd()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			// At -10.8 already: parked at 10.8 and off in its first frame.
			GameObject done = scene.Create("at the end");
			done.transform.localPosition = new Vector3(-10.8f, 2.0f, 3.0f);
			scene.Add<ScrollingObject>(done);
			// Turned half round about y: its own x runs toward decreasing x.
			GameObject moving = scene.Create("on its way");
			moving.transform.localRotation = Quaternion.Euler(0.0f, 180.0f, 0.0f);
			scene.Add<ScrollingObject>(moving);
			GameTest.Frames(1);
			Assert.AreEqual(new Vector3(10.8f, 2.0f, 3.0f), done.transform.localPosition);
			Assert.IsFalse(done.active, "the object at the end is still on");
			GameTest.AreNear(-26.0f * GameTest.kFrame, moving.transform.localPosition.x, 1e-5f, "one frame's move");
			Assert.IsTrue(moving.active, "the moving object is off");
		}
	}

	[Test]
	public static void DeviceSetupTurnsTheScreenAndRemovesItself()
	{
		// Begin starts upright and runs the scene's first frame.
		GameTest.Begin();
		Assert.AreEqual(480, Screen.width);
		Assert.AreEqual(320, Screen.height);
		Assert.IsFalse(iPhoneSettings.verticalOrientation, "still upright");
		Assert.IsFalse(iPhoneSettings.screenCanDarken, "the screen may darken");
		Assert.AreEqual(0, Native.FindObjectsOfType(typeof(DeviceSetup), 2).Length);
		// Its object stays.
		Assert.IsNotNull(GameObject.Find(SceneNames.DeviceSetupObject));
	}
}
