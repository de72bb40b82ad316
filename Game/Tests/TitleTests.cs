using System;
using VorlanEngine;
using VorlanTests;

// The title screen as the scene loads it: its timeline, the menu's touches,
// the three choices with their start, and a whole round from a new game to
// its death and back to a continue.
public static class TitleTests
{
	// The targets' middles on the landscape screen.
	const float kTargetsY = 63.0f;
	const float kNewGameX = 92.0f;
	const float kContinueX = 240.0f;
	const float kDemoX = 388.0f;

	static Playercontrol Player()
	{
		return PlayercontrolTests.ScenePlayer();
	}

	// Until the timer reads that value (frames of 1/60 s); the seconds.
	static float UntilTimer(TitleScreenManager title, float timer, int limit)
	{
		float seconds = GameTest.FramesUntil(delegate { return title.titleTimer == timer; }, limit);
		Assert.IsTrue(seconds > 0.0f, "the title's timer never reads " + timer + " (" + title.titleTimer + ")");
		return seconds;
	}

	static void Tap(int finger, float x, float y)
	{
		GameTest.Touch(finger, iPhoneTouchPhase.Began, x, y);
		GameTest.Frames(1);
		GameTest.Touch(finger, iPhoneTouchPhase.Ended, x, y);
		GameTest.Frames(1);
	}

	// The title waiting for its first touch, its fade cleared.
	static TitleScreenManager Waiting()
	{
		GameTest.BeginAtTitle();
		TitleScreenManager title = GameTest.Title();
		GameTest.FramesUntil(delegate { return !title.titleFade.gameObject.active; }, 200);
		title.titleTimer = 15.0f;
		return title;
	}

	// Opens the menu with one finger, lets it go and waits for the menu to
	// come up.
	static void OpenMenu(TitleScreenManager title)
	{
		string log = GameTest.Captured(delegate { Tap(1, 400.0f, 250.0f); });
		Assert.AreEqual(20.0f, title.titleTimer);
		Assert.Contains("title: menu open", log);
		GameTest.Frames(40);
	}

	[Test]
	public static void TheSceneLoadsAtTheTitleAndItsTimelinePlays()
	{
		GameTest.BeginAtTitle();
		TitleScreenManager title = GameTest.Title();
		Playercontrol p = Player();
		Assert.IsTrue(title.gameObject.active, "the title is off at load");
		Assert.IsTrue(title.titleFade.gameObject.active, "the title's fade is off at load");
		Assert.AreEqual(1.0f, title.titleFade.renderer.material.color.a);
		Assert.IsFalse(p.cameraTransform.gameObject.active, "the street camera is on at load");
		Assert.IsFalse(title.enableOnStart.enabled, "the HUD's camera is on at load");
		Assert.IsTrue(title.disableOnStart.enabled, "the title's light is off at load");
		Assert.IsTrue(Camera.main == null, "a main camera at the title");

		GameTest.FramesUntil(delegate { return title.titleTimer >= 1.0f; }, 100);
		Assert.IsTrue(title.titleMusic.isPlaying, "no music after 1 s");
		// A touch before 15 does nothing.
		GameTest.Touch(1, iPhoneTouchPhase.Began, kNewGameX, kTargetsY);
		GameTest.Frames(30);
		Assert.IsTrue(title.titleTimer < 4.0f, "the timer left the intro early");
		Assert.IsFalse(title.titleSound.isPlaying, "the title's sound before 4 s");
		GameTest.Touch(1, iPhoneTouchPhase.Ended, kNewGameX, kTargetsY);
		GameTest.Frames(1);

		PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, 12);
		float seconds = UntilTimer(title, 10.0f, 300);
		Assert.IsTrue(title.titleSound.isPlaying, "no title sound at 4 s");
		Transform best = p.bestDayDisplay.Find(GameNames.BestDaySlotName + 2);
		Assert.IsTrue(best != null && best.childCount == 1, "the best day is not shown at 4 s");
		Assert.IsTrue(title.titleAnimation[GameNames.TitleClipIntro].enabled, "the intro clip does not play");

		seconds = UntilTimer(title, 15.0f, 120);
		GameTest.AreNear(1.2f, seconds, 1.5f * GameTest.kFrame, "the idle clip's time after the best values");
		Assert.IsTrue(title.titleAnimation[GameNames.TitleClipIdle].enabled, "no idle clip at 11.2");
		GameTest.Frames(30);
		Assert.AreEqual(15.0f, title.titleTimer);
	}

	sealed class Choice
	{
		public string name;
		public float x;
		public string log;
	}

	static readonly Choice[] kChoices = {
		new Choice { name = "new game", x = kNewGameX, log = "title: chose new game" },
		new Choice { name = "continue", x = kContinueX, log = "title: chose continue" },
		new Choice { name = "demo", x = kDemoX, log = "title: chose demo" },
	};

	static GameObject Screen(TitleScreenManager title, string name)
	{
		return name == "new game" ? title.newGameScreen : name == "continue" ? title.continueScreen : title.demoScreen;
	}

	[Test]
	public static void AFreshTouchOnATargetChoosesShowsItsScreenAndDarkens()
	{
		foreach (Choice c in kChoices)
		{
			TitleScreenManager title = Waiting();
			Playercontrol p = Player();
			PlayerPrefs.SetInt(GameNames.SaveKeyDay, 7);
			PlayerPrefs.SetInt(GameNames.SaveKeyMoney, 450);

			// The finger that opens the menu does not choose, however long it
			// stays on a target.
			GameTest.Touch(1, iPhoneTouchPhase.Began, c.x, kTargetsY);
			GameTest.Frames(1);
			Assert.AreEqual(20.0f, title.titleTimer);
			Assert.IsTrue(title.titleAnimation2[GameNames.TitleClipSaved].enabled, c.name + ": the saved run's menu");
			GameTest.Frames(45);
			Assert.AreEqual(20.0f, title.titleTimer);
			GameTest.Touch(1, iPhoneTouchPhase.Ended, c.x, kTargetsY);
			GameTest.Frames(2);
			Assert.AreEqual(20.0f, title.titleTimer);

			string log = GameTest.Captured(delegate { GameTest.Touch(2, iPhoneTouchPhase.Began, c.x, kTargetsY); GameTest.Frames(1); });
			GameTest.Touch(2, iPhoneTouchPhase.Ended, c.x, kTargetsY);
			Assert.AreEqual(25.0f, title.titleTimer);
			Assert.Contains(c.log, log);
			foreach (Choice other in kChoices)
				Assert.AreEqual(other == c, Screen(title, other.name).active);
			Assert.IsTrue(title.titleFade.gameObject.active, c.name + ": no fade");
			Assert.AreEqual(GameNames.FadeModeDarken, title.titleFade.fadeMode);
			Assert.AreEqual(c.name == "demo", p.isDemo);
			for (int i = 0; i < SavedProgress.Count; ++i)
			{
				int kept = SavedProgress.Key(i) == GameNames.SaveKeyDay ? 7 : SavedProgress.Key(i) == GameNames.SaveKeyMoney ? 450 : 0;
				int expected = c.name == "new game" ? SavedProgress.NewGameValue(i) : kept;
				Assert.AreEqual(expected, PlayerPrefs.GetInt(SavedProgress.Key(i)));
			}

			// Dark at 0.8 a second: 30 as the fade is complete.
			float seconds = UntilTimer(title, 30.0f, 120);
			GameTest.AreNear(1.25f, seconds, 2.5f * GameTest.kFrame, c.name + ": the start after the darkening");
			Assert.IsTrue(title.titleFade.renderer.material.color.a >= 1.0f, c.name + ": not dark at 30");
		}
	}

	[Test]
	public static void ANewGameWritesTheNewGamesValues()
	{
		TitleScreenManager title = Waiting();
		title.WriteNewGameDefaults();
		int[] values = { 100, 30, 100, 10, 100, 1, 0, 0, 100, 100, 1, 1, 0, 0, 0, 0 };
		for (int i = 0; i < values.Length; ++i)
			Assert.AreEqual(values[i], PlayerPrefs.GetInt(SavedProgress.Key(i)));
		Assert.AreEqual(GameNames.SaveKeyAmmo1, SavedProgress.Key(0));
		Assert.AreEqual(GameNames.SaveKeyUpgrade5, SavedProgress.Key(15));
	}

	// The first start of the program waits 2 s with the intro effects; a
	// later one starts as soon as the screen is dark.
	[Test]
	public static void TheFirstStartWaitsWithItsEffectsAndLaterOnesStartAtOnce()
	{
		TitleScreenManager title = Waiting();
		Playercontrol p = Player();
		title.gameStarted = false;
		OpenMenu(title);
		Tap(2, kNewGameX, kTargetsY);
		UntilTimer(title, 30.0f, 120);
		GameTest.Frames(12);
		Assert.AreEqual(2, GameObject.FindGameObjectsWithTag(GameNames.TagTitleLeftover).Length);
		Assert.IsFalse(p.isPlaying, "the run started before its 2 s");
		float seconds = GameTest.FramesUntil(delegate { return p.isPlaying; }, 200);
		GameTest.AreNear(2.0f - 12 * GameTest.kFrame, seconds, 1.5f * GameTest.kFrame, "the first start's wait");
		Assert.IsTrue(title.gameStarted, "the start is not marked");
		Assert.IsFalse(title.gameObject.active, "the title stays on");
		Assert.IsFalse(title.newGameScreen.active, "the starting screen stays on");
		Assert.IsTrue(p.cameraTransform.gameObject.active, "the street camera is off");
		Assert.IsTrue(title.startObject2.active, "the HUD is off");
		Assert.IsTrue(title.enableOnStart.enabled, "the HUD's camera is off");
		Assert.IsFalse(title.disableOnStart.enabled, "the title's light is on");
		Assert.IsTrue(title.gameMusic.isPlaying, "no game music");
		Assert.IsTrue(Camera.main != null && Camera.main.transform == p.cameraTransform, "the street camera is not the main camera");
		GameTest.Frames(1);
		Assert.AreEqual(0, GameObject.FindGameObjectsWithTag(GameNames.TagTitleLeftover).Length);

		// Back at the title, the next choice starts at once.
		p.ReturnToTitle();
		GameTest.FramesUntil(delegate { return !title.titleFade.gameObject.active; }, 200);
		title.titleTimer = 15.0f;
		OpenMenu(title);
		Tap(2, kContinueX, kTargetsY);
		UntilTimer(title, 30.0f, 120);
		seconds = GameTest.FramesUntil(delegate { return p.isPlaying; }, 200);
		Assert.IsTrue(seconds > 0.0f && seconds <= 2.5f * GameTest.kFrame, "a later start waited " + seconds + " s");
		Assert.AreEqual(0, GameObject.FindGameObjectsWithTag(GameNames.TagTitleLeftover).Length);
	}

	// "[" forgets everything saved; "]" saves a new game with two weapons.
	[Test]
	public static void TheDevelopmentKeysEraseOrWriteANewGame()
	{
		TitleScreenManager title = Waiting();
		PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, 9);
		try
		{
			Assert.IsTrue(Native.SetKeyHeld(GameNames.KeyDebugB, true), "no key " + GameNames.KeyDebugB);
			GameTest.Frames(1);
			Native.SetKeyHeld(GameNames.KeyDebugB, false);
			int[] values = { 100, 30, 100, 10, 100, 1, 0, 0, 100, 100, 2, 1, 1, 0, 0, 0 };
			for (int i = 0; i < values.Length; ++i)
				Assert.AreEqual(values[i], PlayerPrefs.GetInt(SavedProgress.Key(i)));
			Assert.AreEqual(9, PlayerPrefs.GetInt(GameNames.SaveKeyBestDay));
			// Held on, it does nothing more.
			PlayerPrefs.SetInt(GameNames.SaveKeyUpgrade0, 1);
			Native.SetKeyHeld(GameNames.KeyDebugB, true);
			GameTest.Frames(1);
			PlayerPrefs.SetInt(GameNames.SaveKeyUpgrade0, 3);
			GameTest.Frames(2);
			Assert.AreEqual(3, PlayerPrefs.GetInt(GameNames.SaveKeyUpgrade0));
			Native.SetKeyHeld(GameNames.KeyDebugB, false);

			Native.SetKeyHeld(GameNames.KeyDebugA, true);
			GameTest.Frames(1);
			Assert.IsFalse(PlayerPrefs.HasKey(GameNames.SaveKeyDay) || PlayerPrefs.HasKey(GameNames.SaveKeyBestDay), "keys kept");
			Assert.AreEqual(15.0f, title.titleTimer);
		}
		finally
		{
			Native.SetKeyHeld(GameNames.KeyDebugA, false);
			Native.SetKeyHeld(GameNames.KeyDebugB, false);
		}
	}

	// A new game that dies leaves no run to continue: continuing then starts
	// a new game that plays.
	[Test]
	public static void ContinuingAfterADeathStartsAPlayableNewGame()
	{
		TitleScreenManager title = Waiting();
		Playercontrol p = Player();
		OpenMenu(title);
		Tap(2, kNewGameX, kTargetsY);
		Assert.IsTrue(GameTest.FramesUntil(delegate { return p.isPlaying; }, 400) > 0.0f, "the new game did not start");
		GameTest.Frames(30);
		p.kills = 3;
		p.TakeDamage(1000);
		Assert.IsTrue(GameTest.FramesUntil(delegate { return !p.isPlaying; }, 600) > 0.0f, "the death did not end the run");
		Assert.AreEqual(0, PlayerPrefs.GetInt(GameNames.SaveKeyDay));
		Assert.AreEqual(3, PlayerPrefs.GetInt(GameNames.SaveKeyBestKills));

		GameTest.FramesUntil(delegate { return !title.titleFade.gameObject.active; }, 200);
		Assert.IsTrue(title.gameObject.active, "the title is off after the death");
		title.titleTimer = 15.0f;
		OpenMenu(title);
		Assert.IsTrue(title.titleAnimation2[GameNames.TitleClipNoSave].enabled, "the menu offers a saved run");
		Tap(2, kContinueX, kTargetsY);
		Assert.IsTrue(GameTest.FramesUntil(delegate { return p.isPlaying; }, 200) > 0.0f, "continuing did not start");
		Assert.AreEqual(100, p.health);
		Assert.AreEqual(1, p.day);
		Assert.AreEqual(0, p.kills);
		Assert.IsTrue(GameObject.FindGameObjectsWithTag(GameNames.TagHouse).Length > 0, "the new run has no house");
		Assert.IsTrue(p.cameraTransform.gameObject.active && p.disableOnTitle.enabled, "the street is not shown");
		// It plays: the frame update runs (the bar catches up with the new
		// health) and a bite hurts.
		GameTest.Frames(2);
		Assert.AreEqual(100, p.shownHealth);
		Assert.AreEqual(1.0f, p.healthBarFill.localScale.x);
		p.TakeDamage(5);
		Assert.AreEqual(95, p.health);
	}
}
