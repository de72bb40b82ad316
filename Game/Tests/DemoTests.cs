using System;
using System.Collections;
using VorlanEngine;
using VorlanTests;

// The demonstration played through from the title's start to its end on the
// scene's player: at every step's time the flags and button visuals change
// within a few milliseconds, and only as that step says; the captions, the
// zombie, the house visit, the weapon switch and the way back to the title
// each at their step.
public static class DemoTests
{
	// When each step starts, in seconds from StartGame (the waits are the
	// differences).
	static readonly float[] kStarts = {
		0.0f, 4.0f, 4.3f, 7.5f, 11.3f, 12.0f, 13.0f, 13.8f, 14.4f, 17.9f,
		18.9f, 20.7f, 21.4f, 23.5f, 24.0f, 27.9f, 31.4f, 35.3f, 36.3f, 36.7f,
		40.6f, 42.1f, 42.2f, 43.2f, 43.3f, 45.3f, 46.3f, 49.0f, 50.2f,
	};

	// The flags after each step: walk forward, walk back, fire held, then
	// whether each button visual shows pressed (R, L, F, r, l; '.' off).
	static readonly string[] kFlags = {
		"R....", ".....", ".....", ".....", "R..r.", ".L..l", "R..r.", ".....", ".....", ".....",
		"..F..", ".....", "R..r.", ".....", ".....", ".....", ".....", "R..r.", ".....", ".....",
		".....", "..F..", ".....", "..F..", ".....", "R....", "R....", "R....", ".....",
	};

	// The steps that show a caption: its number and its offset from the
	// camera.
	static readonly int[] kCaptionSteps = { 3, 4, 9, 15, 17, 20, 27 };
	static readonly Vector3[] kCaptionOffsets = {
		new Vector3(0.0f, 0.0f, -16.5f), new Vector3(0.0f, -0.3f, -16.5f), new Vector3(0.0f, -0.5f, -16.5f), new Vector3(0.0f, 0.0f, -16.5f),
		new Vector3(-0.2f, 0.4f, -16.5f), new Vector3(0.2f, 0.4f, -16.5f), new Vector3(0.0f, 0.0f, -16.5f),
	};

	// How far either side of a step's time the frames end.
	const float kAround = 0.004f;
	const float kHeld = -2.37f;
	const float kRest = -4.37f;

	static string Flags(Playercontrol p)
	{
		char[] flags = {
			p.moveRightInput == 1 ? 'R' : p.moveRightInput == 0 ? '.' : '?',
			p.moveLeftInput == 1 ? 'L' : p.moveLeftInput == 0 ? '.' : '?',
			p.fireInput != 0 ? 'F' : '.',
			Visual(p.rightButtonVisual, 'r'),
			Visual(p.leftButtonVisual, 'l'),
		};
		return new string(flags);
	}

	static char Visual(Transform visual, char pressed)
	{
		float y = visual.localPosition.y;
		return y == kHeld ? pressed : y == kRest ? '.' : '?';
	}

	static GameObject Caption(Playercontrol p, int number)
	{
		Transform[] prefabs = { p.demoOverlay1, p.demoOverlay2, p.demoOverlay3, p.demoOverlay4, p.demoOverlay5, p.demoOverlay6, p.demoOverlay7 };
		return GameObject.Find(prefabs[number - 1].gameObject.name + "(Clone)");
	}

	// The demonstration from StartGame to its end, frames of 1/60 s between
	// the steps and frames ending just before and just after each step.
	sealed class Run
	{
		public readonly Playercontrol p = PlayercontrolTests.ScenePlayer();
		public float now;
		public float stepAt;
		public string console = "";
		public Vector3 stillCamera;
		public bool cameraHeld;

		public void Frame(float seconds)
		{
			console += GameTest.Captured(delegate { GameTest.Frame(seconds); });
			now += seconds;
			if (cameraHeld && p.isDemo)
				Assert.AreEqual(stillCamera, p.cameraTransform.position, "the camera after the switch to the shotgun, at " + now);
		}

		// Runs up to just after step's time, checking the flags of the step
		// before in every frame until just before it.
		public void To(int step)
		{
			string before = kFlags[step - 2];
			float target = stepAt + (kStarts[step - 1] - kStarts[step - 2]);
			while (now + GameTest.kFrame < target - kAround)
			{
				Frame(GameTest.kFrame);
				Assert.AreEqual(before, Flags(p), "flags at " + now + " before step " + step);
			}
			Frame(target - kAround - now);
			Assert.AreEqual(before, Flags(p), "flags just before step " + step);
			Frame(2.0f * kAround);
			Assert.AreEqual(kFlags[step - 1], Flags(p), "flags just after step " + step);
			stepAt = now;
		}
	}

	[Test]
	public static void TheDemonstrationPlaysItsStepsAtTheirTimes()
	{
		GameTest.Begin();
		PlayerPrefs.SetInt(GameNames.SaveKeyDay, 4);
		PlayerPrefs.SetInt(GameNames.SaveKeyMoney, 321);
		string file = Native.SyncedPreferencesFile();
		byte[] saved = System.IO.File.ReadAllBytes(file);

		Run run = new Run();
		Playercontrol p = run.p;
		p.isDemo = true;
		run.console += GameTest.Captured(p.StartGame);
		// The first step ran inside StartGame; it does not move the visual.
		Assert.AreEqual(kFlags[0], Flags(p), "flags when StartGame returns");

		Vector3 playerAtZombie = new Vector3(0.0f, 0.0f, 0.0f);
		for (int step = 2; step <= kStarts.Length; ++step)
		{
			if (step == 10)
			{
				// Just before the zombie rises: where it will stand.
				playerAtZombie = p.myTransform.position;
				Assert.AreEqual(0, p.zombies.Length, "zombies before step 10");
			}
			run.To(step);
			int caption = Array.IndexOf(kCaptionSteps, step);
			if (caption >= 0)
			{
				GameObject shown = Caption(p, caption + 1);
				Assert.IsTrue(shown != null, "the caption of step " + step);
				Assert.AreEqual(p.cameraTransform.position + kCaptionOffsets[caption], shown.transform.position, "caption of step " + step);
				// The one before has gone: they never overlap.
				if (caption > 0)
					Assert.IsFalse(Caption(p, caption), "caption " + caption + " still shown at step " + step);
			}
			switch (step)
			{
			case 10:
			{
				Assert.AreEqual(1, p.zombies.Length, "the demonstration's zombie");
				Transform zombie = p.zombies[0].transform;
				ZombieScript z = (ZombieScript)zombie.GetComponent(typeof(ZombieScript));
				Assert.AreEqual(playerAtZombie.x - 2.7f, zombie.position.x, "zombie x");
				Assert.AreEqual(-1.0f, zombie.localScale.x);
				Assert.IsTrue(z.emerging, "the zombie rises");
				Assert.AreEqual(6, z.health);
				Assert.AreEqual(0.75f, z.speed);
				Assert.AreEqual(18, z.reward);
				break;
			}
			case 11:
				Assert.IsFalse(Caption(p, 3), "caption 3 after step 10");
				Assert.IsTrue(p.automaticFire, "automatic fire from step 11");
				break;
			case 13:
				Assert.AreEqual(0, p.zombies.Length, "the zombie is dead");
				Assert.AreEqual(18, p.money, "money after the kill");
				break;
			case 16:
				Assert.IsTrue(p.enteringHouse, "entering the house");
				Assert.AreEqual(GameObject.FindWithTag(GameNames.TagHouse).transform.Find(GameNames.DoorChildName), p.houseDoor);
				break;
			case 17:
				Assert.IsFalse(p.myRenderer.enabled, "the player inside the house");
				Assert.AreEqual(53, p.money, "money after the house");
				break;
			case 18:
				Assert.IsFalse(p.enteringHouse, "out of the house");
				Assert.IsTrue(p.myRenderer.enabled, "the player shown again");
				Assert.AreEqual(1.0f, p.myTransform.localScale.x);
				break;
			case 21:
				Assert.AreEqual(GameNames.WeaponNameB, p.currentWeapon);
				run.stillCamera = p.cameraTransform.position;
				run.cameraHeld = true;
				break;
			case 28:
				Assert.IsTrue(p.screenFade.active, "the fade on");
				Assert.AreEqual(GameNames.FadeModeDarken, ((FadeOverlay)p.screenFade.GetComponent(typeof(FadeOverlay))).fadeMode);
				break;
			}
			Assert.AreEqual(step < kStarts.Length, p.isDemo, "isDemo after step " + step);
		}
		// Back at the title.
		Assert.IsFalse(p.isPlaying, "a run playing after the demonstration");
		Assert.IsTrue(p.titleScreenObject.active, "the title shown");
		Assert.IsFalse(p.screenFade.active, "the street's fade");
		Assert.Contains(GameNames.LogBackToTitle, run.console);
		Assert.IsFalse(p.audio.isPlaying, "the player's own sound at the end");
		Assert.IsFalse(run.console.Contains("Exception"), "a step raised: " + run.console);
		Assert.Contains(string.Format(GameNames.LogHouseSearched, GameNames.SaveKeyMoney, 35), run.console);
		// The saved run is left as it was, to the byte.
		Native.SyncedPreferencesFile();
		Assert.AreEqual(BitConverter.ToString(saved), BitConverter.ToString(System.IO.File.ReadAllBytes(file)));
	}

	// Driven by hand, the routine yields each step's wait, and once its last
	// step has run it stays finished: later calls do nothing.
	[Test]
	public static void TheRoutineWaitsBetweenItsStepsAndThenStaysFinished()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		p.isDemo = true;
		p.SpawnDemoHouses();
		IEnumerator routine = p.RunDemo();
		for (int step = 1; step < kStarts.Length; ++step)
		{
			Assert.IsTrue(routine.MoveNext(), "step " + step + " is not the last");
			WaitForSeconds wait = routine.Current as WaitForSeconds;
			Assert.IsTrue(wait != null, "step " + step + " waits");
			GameTest.AreNear(kStarts[step] - kStarts[step - 1], wait.m_Seconds, 0.00001f, "the wait after step " + step);
		}
		Assert.IsFalse(routine.MoveNext(), "the last step");
		Assert.IsNull(routine.Current);
		Assert.IsFalse(p.isDemo, "the demonstration is over");
		p.isDemo = true;
		p.moveRightInput = 1;
		Assert.IsFalse(routine.MoveNext(), "a finished routine steps again");
		Assert.IsTrue(p.isDemo && p.moveRightInput == 1, "a finished routine acts again");
	}

	// The first caption over the street, the player standing after its walk.
	[Test]
	public static void TheFirstCaptionMatchesTheGoldenFrame()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		p.isDemo = true;
		p.StartGame();
		GameTest.Frames(270);
		Assert.IsTrue(Caption(p, 1) != null, "the first caption is shown");
		GameTest.MatchesGolden("Game/Tests/DemoCaption.golden.png", "DemoCaption");
	}
}
